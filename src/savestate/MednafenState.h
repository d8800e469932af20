// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "savestate/ColorMemory.h"

// mednafen 1.29's save states (NAME.<hash>.mc0 to .mc9), gzip-compressed or plain, of either of
// its SNES modules. The stream: "MDFNSVST", the save time, the version, the total length (bit
// 31: written by a big-endian host), a preview picture, then sections of named variables, each
// found by its name: snes_faust keeps the colour memory as variable CGRAM of section PPU;
// the module "snes" keeps its core's own serialization as variable OmniCat of section DATA,
// the colour memory at a fixed place inside it. docs/savestates.md gives the layout and its
// sources.
namespace savestate {

extern const StateFormat mednafenFormat;

// The version this reader knows: 1.29.0.
inline constexpr std::uint32_t MednafenVersion = 0x00102900;

// True for a gzip member or a stream that starts with either of mednafen's signatures.
bool looksLikeMednafenState(Bytes bytes);
ColorMemoryRead readMednafenState(Bytes bytes, const StateContext &context);

} // namespace savestate
