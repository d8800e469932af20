// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "palette/ScreenCurve.h"

#include "files/AtomicSave.h"

#include <charconv>
#include <cstdlib>
#include <vector>

namespace palette {

namespace {

constexpr std::array<std::uint8_t, 32> GammaRamp { 0, 1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 66, 78, 91, 105, 120, 136,
    144, 152, 160, 168, 176, 184, 192, 200, 208, 216, 224, 232, 240, 248, 255 };

// In the order of BuiltInCurve.
struct CurveName {
    std::string_view name;
    std::string_view title;
};
constexpr std::array<CurveName, 4> CurveNames { {
    { "replicate", "Bit replication" },
    { "shift", "Shift" },
    { "scaled", "Scaled" },
    { "gamma", "Gamma ramp" },
} };

ScreenCurve::Levels levelsBy(BuiltInCurve which)
{
    ScreenCurve::Levels levels {};
    for (int c = 0; c < 32; ++c) {
        int v = 0;
        switch (which) {
        case BuiltInCurve::BitReplication:
            v = (c << 3) | (c >> 2);
            break;
        case BuiltInCurve::Shift:
            v = c << 3;
            break;
        case BuiltInCurve::Scaled:
            // c * 255 / 31 is never exactly a half (31 is odd), so rounding up from .5 is moot.
            v = (c * 255 * 2 + 31) / 62;
            break;
        case BuiltInCurve::Gamma:
            v = GammaRamp[static_cast<std::size_t>(c)];
            break;
        }
        levels[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(v);
    }
    return levels;
}

ScreenCurve makeBuiltIn(BuiltInCurve which)
{
    const ScreenCurve::Levels levels = levelsBy(which);
    return ScreenCurve(std::string(builtInCurveName(which)), { levels, levels, levels });
}

bool risesStrictly(const ScreenCurve::Levels &levels)
{
    for (std::size_t k = 1; k < levels.size(); ++k) {
        if (levels[k] <= levels[k - 1])
            return false;
    }
    return true;
}

struct Line {
    std::size_t number; // from 1
    std::vector<int> values;
};

CurveParse refused(std::string message)
{
    return { std::nullopt, std::move(message) };
}

} // namespace

ScreenCurve::ScreenCurve(std::string name, const std::array<Levels, 3> &levels)
    : m_name(std::move(name)), m_levels(levels)
{
    for (std::size_t ch = 0; ch < 3; ++ch) {
        const Levels &shown = m_levels[ch];
        std::size_t level = 0;
        for (int v = 0; v < 256; ++v) {
            // Move on while the next level is strictly nearer: at a tie the lower level stays.
            while (level + 1 < shown.size() && std::abs(shown[level + 1] - v) < std::abs(shown[level] - v))
                ++level;
            m_nearest[ch][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(level);
        }
        for (const std::uint8_t v : shown)
            m_exact[ch][v] = 1;
    }
}

SnesWord ScreenCurve::wordOf(ColorValue color) const
{
    const int r = nearestLevel(Red, color & 0xFF);
    const int g = nearestLevel(Green, (color >> 8) & 0xFF);
    const int b = nearestLevel(Blue, (color >> 16) & 0xFF);
    return static_cast<SnesWord>(r | (g << 5) | (b << 10));
}

bool ScreenCurve::isExact(ColorValue color) const
{
    return isExact(Red, color & 0xFF) && isExact(Green, (color >> 8) & 0xFF) && isExact(Blue, (color >> 16) & 0xFF);
}

ColorValue ScreenCurve::colorOf(SnesWord word) const
{
    return static_cast<ColorValue>(
        shown(Red, word & 31) | (shown(Green, (word >> 5) & 31) << 8) | (shown(Blue, (word >> 10) & 31) << 16));
}

const ScreenCurve &builtInCurve(BuiltInCurve which)
{
    static const std::array<ScreenCurve, 4> curves { makeBuiltIn(BuiltInCurve::BitReplication),
        makeBuiltIn(BuiltInCurve::Shift), makeBuiltIn(BuiltInCurve::Scaled), makeBuiltIn(BuiltInCurve::Gamma) };
    return curves[static_cast<std::size_t>(which)];
}

std::string_view builtInCurveName(BuiltInCurve which)
{
    return CurveNames[static_cast<std::size_t>(which)].name;
}

std::string_view builtInCurveTitle(BuiltInCurve which)
{
    return CurveNames[static_cast<std::size_t>(which)].title;
}

std::optional<BuiltInCurve> builtInCurveNamed(std::string_view name)
{
    for (const BuiltInCurve which : BuiltInCurves) {
        if (builtInCurveName(which) == name)
            return which;
    }
    return std::nullopt;
}

CurveParse parseCurve(std::string_view text, std::string name)
{
    if (text.size() > MaxCurveFileBytes)
        return refused("It holds " + std::to_string(text.size()) + " bytes, more than the "
            + std::to_string(MaxCurveFileBytes) + " a curve file may have.");
    // A byte-order mark, as some editors write before UTF-8 text.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<Line> lines;
    std::size_t total = 0;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        // "#" starts a comment, on a line of its own or after the values.
        line = line.substr(0, line.find('#'));
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos)
            continue;
        Line parsed { number, {} };
        std::size_t at = 0;
        while (at < line.size()) {
            const char c = line[at];
            if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
                ++at;
                continue;
            }
            std::size_t stop = line.find_first_of(" \t\r,", at);
            if (stop == std::string_view::npos)
                stop = line.size();
            const std::string_view token = line.substr(at, stop - at);
            int value = -1;
            const auto [ptr, error] = std::from_chars(token.data(), token.data() + token.size(), value);
            if (error != std::errc() || ptr != token.data() + token.size() || value < 0 || value > 255) {
                std::string shownToken(token.substr(0, 16));
                for (char &ch : shownToken) {
                    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F)
                        ch = '?';
                }
                return refused(
                    "Line " + std::to_string(number) + ": \"" + shownToken + "\" is not a whole number from 0 to 255.");
            }
            parsed.values.push_back(value);
            if (++total > 3 * 32)
                return refused("It holds more than 96 values; a curve has 32 values, or 3 lines of 32 (red, "
                               "green, blue).");
            at = stop;
        }
        lines.push_back(std::move(parsed));
    }

    std::array<ScreenCurve::Levels, 3> levels {};
    const auto fill = [](ScreenCurve::Levels &out, const std::vector<int> &values, std::size_t from) {
        for (std::size_t k = 0; k < 32; ++k)
            out[k] = static_cast<std::uint8_t>(values[from + k]);
    };
    std::array<std::size_t, 3> lineOf {};
    if (total == 32) {
        std::vector<int> all;
        for (const Line &l : lines)
            all.insert(all.end(), l.values.begin(), l.values.end());
        fill(levels[0], all, 0);
        levels[1] = levels[2] = levels[0];
        lineOf.fill(lines.front().number);
    } else if (lines.size() == 3 && lines[0].values.size() == 32 && lines[1].values.size() == 32
        && lines[2].values.size() == 32) {
        for (std::size_t ch = 0; ch < 3; ++ch) {
            fill(levels[ch], lines[ch].values, 0);
            lineOf[ch] = lines[ch].number;
        }
    } else {
        std::string found = "It holds " + std::to_string(total) + (total == 1 ? " value" : " values");
        if (lines.size() > 1) {
            found += " on " + std::to_string(lines.size()) + " lines (";
            for (std::size_t k = 0; k < lines.size(); ++k)
                found += (k ? ", " : "") + std::to_string(lines[k].values.size());
            found += ")";
        }
        return refused(found + "; a curve has 32 values, or 3 lines of 32 (red, green, blue).");
    }
    static constexpr std::array<const char *, 3> ChannelNames { "red", "green", "blue" };
    for (std::size_t ch = 0; ch < 3; ++ch) {
        if (risesStrictly(levels[ch]))
            continue;
        std::size_t k = 1;
        while (levels[ch][k] > levels[ch][k - 1])
            ++k;
        const std::string where = total == 32 ? std::string("The curve")
                                              : "Line " + std::to_string(lineOf[ch]) + " (" + ChannelNames[ch] + ")";
        return refused(where + " does not rise at level " + std::to_string(k) + ": " + std::to_string(levels[ch][k - 1])
            + " then " + std::to_string(levels[ch][k]) + "; each value must be above the one before.");
    }
    return { ScreenCurve(std::move(name), levels), {} };
}

CurveParse readCurveFile(const std::filesystem::path &file)
{
    const files::ReadResult read = files::readFile(file, MaxCurveFileBytes);
    CurveParse parsed = [&] {
        switch (read.failure.fault) {
        case files::Fault::None:
            return parseCurve(*read.bytes, file.filename().string());
        case files::Fault::NotFound:
            return refused("The file does not exist or cannot be reached.");
        case files::Fault::NotAFile:
            return refused("It is not a regular file.");
        case files::Fault::TooLarge:
            return refused("It holds " + std::to_string(read.stamp.size) + " bytes, more than the "
                + std::to_string(MaxCurveFileBytes) + " a curve file may have.");
        case files::Fault::NotPermitted:
            return refused("It cannot be read: you may not read it.");
        default:
            return refused("Reading it failed: " + files::describe(read.failure, false) + ".");
        }
    }();
    parsed.fault = read.failure.fault;
    return parsed;
}

CurveGuess guessCurve(std::span<const ColorValue> distinct)
{
    CurveGuess best;
    best.colors = distinct.size();
    bool first = true;
    for (const BuiltInCurve which : BuiltInCurves) {
        const ScreenCurve &curve = builtInCurve(which);
        std::size_t exact = 0;
        for (const ColorValue c : distinct)
            exact += curve.isExact(c) ? 1 : 0;
        // Strictly more: on a tie the earlier curve, bit replication first, stays.
        if (first || exact > best.exact) {
            best.curve = which;
            best.exact = exact;
            first = false;
        }
    }
    return best;
}

} // namespace palette
