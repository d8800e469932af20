// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "files/FileAccess.h"
#include "gfx/Tiles.h"
#include "rom/PaletteSearch.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command line of quillo-palette: its options, what they ask for, and the mistakes in it.
namespace cli {

// A failure: the one-line message and the exit code.
struct Failure {
    int code;
    std::string message;
};

// A usage mistake: the message with the way to the help.
Failure usage(const std::string &what);

// A file that was refused or could not be read or written, by the file service's `fault`: a
// file of the wrong kind, too large or of the wrong content (None) is a mistake in the input;
// any other fault is the file's.
Failure fileFailure(files::Fault fault, std::string message);

// "1 word", "2 words": a count and its noun, the plural made with an "s".
std::string countText(std::size_t count, std::string_view noun);

// A count or offset: 0x-prefixed hex, $-prefixed hex or decimal; nothing for any other text.
std::optional<std::size_t> parseNumber(std::string_view text);

// The commands, as bits, so that an option's row can say which commands take it.
enum Command : unsigned {
    Info = 1U << 0,
    Find = 1U << 1,
    Show = 1U << 2,
    Set = 1U << 3,
    FixChecksum = 1U << 4,
    Scan = 1U << 5,
    Preview = 1U << 6,
    Tiles = 1U << 7,
};
constexpr unsigned EveryCommand = Info | Find | Show | Set | FixChecksum | Scan | Preview | Tiles;
// The commands that write a picture with -o.
constexpr unsigned Drawing = Preview | Tiles;
constexpr unsigned Writing = Set | FixChecksum;

// Everything the options of a command line ask for, and its plain arguments in order.
struct Settings {
    bool help = false;
    bool version = false;
    bool json = false;
    std::size_t limit = rom::HitListLimit;
    std::vector<std::string> from;
    std::string curve = "auto";
    bool anyOrder = false;
    bool ignoreBit15 = false;
    std::size_t window = 16;
    int tolerance = 0;
    std::size_t atLeast = 0;
    bool keepBit15 = false;
    bool noChecksum = false;
    bool inPlace = false;
    std::string output;
    std::string ips;
    std::string bps;
    // tiles: the format, how many tiles and how many to a row, the palette's offset.
    std::optional<gfx::TileFormat> tileFormat;
    std::size_t count = 1024;
    std::size_t columns = 16;
    std::optional<std::string> paletteOffset;
    std::vector<std::string> plain;
    // The options given, by their long names.
    std::vector<std::string_view> given;
    bool wasGiven(std::string_view option) const;
};

// Reads the arguments after the command into settings: "--name", "--name=value", "--name value"
// or the alias; "--" ends the options, and "-" alone is a plain argument. `command` is the
// command's bit: an option of another command is refused.
std::optional<Failure> parseArguments(
    std::string_view commandName, unsigned command, const std::vector<std::string> &args, Settings &settings);

} // namespace cli
