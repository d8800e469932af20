// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "savestate/ColorMemory.h"

#include <filesystem>
#include <optional>
#include <span>

namespace rom {
struct RomImage;
}

// Reading the colour memory out of any file that holds it, the format told by the file's
// content (its signature, a dump by its size), never by its name.
namespace savestate {

// Every format read, in the order their signatures are tried (the dump, known by its size
// alone, last).
std::span<const StateFormat *const> stateFormats();

// The format whose signature `bytes` carry; nullptr for none.
const StateFormat *recogniseState(Bytes bytes);

// The colour memory of a file's bytes by the format they carry; refused, naming the formats
// known, when they carry none.
ColorMemoryRead readColorMemory(Bytes bytes, const StateContext &context);

// readColorMemory of a file's bytes, refusing what is not a regular file or is larger than
// MaxStateBytes before reading it.
ColorMemoryRead readColorMemoryFile(const std::filesystem::path &file, const StateContext &context);

// The format whose signature the file's bytes carry (a dump by its size); nullptr for none, or
// for a file that cannot be read or is larger than MaxStateBytes.
const StateFormat *stateFormatOfFile(const std::filesystem::path &file);

// A file that carries a state's signature (not a dump's size alone) read as that state;
// nothing for any other file or one that cannot be read, which the caller's other readers
// (palette files, pictures) then take and tell about.
std::optional<ColorMemoryRead> readSavedStateFile(const std::filesystem::path &file, const StateContext &context);

// What a ROM tells the readers: the cartridge RAM that its header declares (RAM-size byte n:
// 1 KiB << n for n from 1 to 7, none for 0); nothing without a header or for another byte.
StateContext contextOf(const rom::RomImage &rom);

} // namespace savestate
