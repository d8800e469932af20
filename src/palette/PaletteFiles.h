// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "files/FileAccess.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Palette files: reading and writing the five kinds a palette row is exchanged in. Colours are
// colour values 0x00BBGGRR. Reading never throws and never trusts the file: every refusal comes
// back as a message for the user saying what is wrong, without the file's name (the caller
// names the file).
namespace palette {

enum class PaletteFileKind {
    // Text: "GIMP Palette", optional "Name:" and "Columns:" fields, "#" comments, then one
    // colour a line as three decimal numbers 0 to 255 and an optional name.
    Gimp,
    // Text: "JASC-PAL", "0100", the number of colours, then one colour a line as "r g b".
    Jasc,
    // 768 bytes of 256 RGB triplets, optionally followed by the number of colours used and the
    // transparent index, each two bytes, high byte first (772 bytes in all).
    AdobeColorTable,
    // 768 bytes of 256 RGB triplets and nothing else.
    RawRgb,
    // The console's own form: two bytes a colour, low byte first, 15 bits of BGR. A dump of the
    // whole colour memory is 512 bytes, 256 colours.
    SnesWords,
};

// A file larger than this is refused before it is read.
inline constexpr std::size_t MaxPaletteFileBytes = 1024 * 1024;
// The most colours a text palette may hold (256 rows of 16).
inline constexpr std::size_t MaxPaletteColors = 4096;
// A text palette's line may have at most this many characters.
inline constexpr std::size_t MaxPaletteLineLength = 1024;
// The colours of a fixed-size form (Adobe colour table, raw RGB) and the most a file of SNES
// words holds: the console's colour memory.
inline constexpr std::size_t FixedPaletteColors = 256;
// A palette row of the console.
inline constexpr std::size_t PaletteRowLength = 16;

// The kind's name as the program's messages write it, "GIMP palette".
std::string_view paletteKindName(PaletteFileKind kind);

struct PaletteReadResult {
    // The file's colours in its order; empty when it was refused.
    std::vector<ColorValue> colors;
    PaletteFileKind kind = PaletteFileKind::Gimp;
    // A GIMP palette's "Name:" field; empty for the other kinds.
    std::string name;
    // SNES words with bit 15 set. The console ignores that bit (an emulator's dump may hold
    // whatever the bus left there), so such words are read without it and this only counts them.
    std::size_t wordsWithBit15 = 0;
    // Why the file was refused; empty when it was read.
    std::string message;
    // Why the file could not be read (readPaletteFile); None where it was read, its bytes
    // refused or not.
    files::Fault fault = files::Fault::None;
    explicit operator bool() const { return message.empty(); }
};

// Reads a palette from a file's bytes. Text signatures decide first ("GIMP Palette",
// "JASC-PAL"); then the name's suffix (.gpl, .pal, .act, .bin, any case) and the size decide
// among the binary forms; a file without a telling suffix is taken by its size (768 bytes raw
// RGB, 772 an Adobe colour table, an even size up to 512 SNES words unless it is text).
PaletteReadResult parsePalette(std::string_view bytes, std::string_view fileName);

// parsePalette of the file's bytes, refusing what is not a regular file or is larger than
// MaxPaletteFileBytes before reading it.
PaletteReadResult readPaletteFile(const std::filesystem::path &file);

// The kinds a file named so is written as: one for .gpl, .act and .bin; JASC and raw RGB for
// .pal, which both use it; none for any other suffix.
std::vector<PaletteFileKind> kindsForFileName(std::string_view fileName);

// The bytes of a palette file of `kind` holding `colors`; `name` goes into a GIMP palette's
// "Name:" field, its control characters made blanks. A fixed-size form pads with black to 256
// colours (an Adobe colour table records how many are used); SNES words keep each channel's
// five high bits. Nothing when the kind cannot hold that many colours (more than 256 for the
// binary forms, more than MaxPaletteColors for the text ones).
std::optional<std::string> paletteFileBytes(
    PaletteFileKind kind, std::span<const ColorValue> colors, std::string_view name);

// Row `index` of a palette cut into rows of PaletteRowLength: up to 16 colours, the last row
// possibly shorter; empty past the end.
std::vector<ColorValue> paletteRow(std::span<const ColorValue> colors, std::size_t index);
// How many rows of PaletteRowLength the colours fill, the last one possibly partial.
std::size_t paletteRowCount(std::size_t colorCount);

} // namespace palette
