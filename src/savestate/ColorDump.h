// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "savestate/ColorMemory.h"

// A colour-memory dump as emulators' debuggers export it: the 512 bytes alone.
namespace savestate {

extern const StateFormat colorDumpFormat;

// True for a file of exactly 512 bytes.
bool isColorDump(Bytes bytes);
ColorMemoryRead readColorDump(Bytes bytes, const StateContext &context);

} // namespace savestate
