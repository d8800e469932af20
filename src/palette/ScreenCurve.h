// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "files/FileAccess.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Screen curves: which 8-bit value a screen (an emulator's output, a screenshot) shows for each
// of the console's 5-bit levels, per channel. A picked colour goes back to its word through the
// curve it was shown with: each channel to the level whose shown value is nearest.
namespace palette {

using SnesWord = std::uint16_t;

class ScreenCurve {
public:
    using Levels = std::array<std::uint8_t, 32>;
    enum Channel : std::size_t { Red = 0, Green = 1, Blue = 2 };

    // `levels` per channel (red, green, blue), each rising strictly from level 0 to level 31;
    // parseCurve and the built-in curves make sure of it.
    ScreenCurve(std::string name, const std::array<Levels, 3> &levels);

    // "replicate", "shift", "scaled", "gamma", or the file a user's curve came from.
    const std::string &name() const { return m_name; }
    const std::array<Levels, 3> &levels() const { return m_levels; }

    // The 8-bit value shown for a 5-bit level.
    int shown(Channel channel, int level) const { return m_levels[channel][static_cast<std::size_t>(level)]; }
    // The level whose shown value is nearest to an 8-bit value; a value exactly halfway between
    // two shown values goes to the lower level.
    int nearestLevel(Channel channel, int value) const { return m_nearest[channel][static_cast<std::size_t>(value)]; }
    bool isExact(Channel channel, int value) const { return m_exact[channel][static_cast<std::size_t>(value)] != 0; }

    // A picked colour (0x00BBGGRR; the top byte is not looked at) and its word, each channel
    // to its nearest level.
    SnesWord wordOf(ColorValue color) const;
    // True when all three channels are values the curve shows.
    bool isExact(ColorValue color) const;
    // The colour the screen shows for a word (bit 15 not looked at).
    ColorValue colorOf(SnesWord word) const;

    bool operator==(const ScreenCurve &other) const { return m_levels == other.m_levels; }

private:
    std::string m_name;
    std::array<Levels, 3> m_levels;
    // Per channel and 8-bit value: the nearest level, and whether the value is shown.
    std::array<std::array<std::uint8_t, 256>, 3> m_nearest {};
    std::array<std::array<std::uint8_t, 256>, 3> m_exact {};
};

enum class BuiltInCurve {
    BitReplication, // (c << 3) | (c >> 2), the plain output of most emulators
    Shift, // c << 3
    Scaled, // round(c * 255 / 31)
    Gamma, // an emulator's colour correction: dark levels darker, the top half linear
};
// In the order in which a tie between them goes: bit replication first.
inline constexpr std::array<BuiltInCurve, 4> BuiltInCurves {
    BuiltInCurve::BitReplication,
    BuiltInCurve::Shift,
    BuiltInCurve::Scaled,
    BuiltInCurve::Gamma,
};

const ScreenCurve &builtInCurve(BuiltInCurve which);
// The name a command line takes: "replicate", "shift", "scaled", "gamma".
std::string_view builtInCurveName(BuiltInCurve which);
// The name a window shows: "Bit replication", "Shift", "Scaled", "Gamma ramp".
std::string_view builtInCurveTitle(BuiltInCurve which);
std::optional<BuiltInCurve> builtInCurveNamed(std::string_view name);

// A user's curve file: 32 values 0 to 255 for all three channels, or three lines of 32 for red,
// green and blue; values are separated by blanks, tabs or commas, and "#" starts a comment to
// the end of its line (a line of its own or after the values); a UTF-8 byte-order mark may come
// first. Each channel must rise strictly from its first value to its last.
struct CurveParse {
    std::optional<ScreenCurve> curve;
    // Why the text was refused, with the line; empty when it was read.
    std::string message;
    // Why the file could not be read (readCurveFile); None where it was read, its text refused
    // or not.
    files::Fault fault = files::Fault::None;
};
inline constexpr std::size_t MaxCurveFileBytes = 64 * 1024;
CurveParse parseCurve(std::string_view text, std::string name);
// parseCurve of a file's bytes, the curve named after the file; a file that is not a regular
// file or is larger than MaxCurveFileBytes is refused unread.
CurveParse readCurveFile(const std::filesystem::path &file);

// Which built-in curve the colours of a picture (or a row of picks) were shown with: the one
// under which the most of the distinct colours are exact, bit replication winning ties.
struct CurveGuess {
    BuiltInCurve curve = BuiltInCurve::BitReplication;
    std::size_t exact = 0; // distinct colours exact under it
    std::size_t colors = 0; // distinct colours looked at
    double share() const { return colors == 0 ? 0.0 : static_cast<double>(exact) / static_cast<double>(colors); }
};
// `distinct` holds each colour once (repeats would count again).
CurveGuess guessCurve(std::span<const ColorValue> distinct);

} // namespace palette
