// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "savestate/ColorMemory.h"

// The .state files that retroarch 1.14 (Debian 12) writes: the core's own state in block MEM of
// a container ("RASTATE", version 1, blocks of a tag, a size and the bytes, each block padded
// to 8 bytes, up to block END), the whole compressed by default as chunks of zlib streams
// ("#RZIPv", version 1). The core's state inside is read by its own reader (bsnes-mercury's).
// docs/savestates.md gives the layout as measured.
namespace savestate {

extern const StateFormat retroArchFormat;

// True for bytes that start with "#RZIPv" or "RASTATE".
bool looksLikeRetroArchState(Bytes bytes);
ColorMemoryRead readRetroArchState(Bytes bytes, const StateContext &context);

} // namespace savestate
