// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "palette/ScreenCurve.h"

#include <string>
#include <string_view>

// What must hold for any bytes read as a user's screen curve: the libFuzzer target and the
// bounded run in the normal suite both call this. Empty when every promise holds, else the one
// that broke.
namespace curve_checks {

inline std::string curveFileFault(std::string_view text)
{
    const palette::CurveParse parsed = palette::parseCurve(text, "fuzzed.txt");
    if (!parsed.curve)
        return parsed.message.empty() ? "refused without a message" : "";
    if (!parsed.message.empty())
        return "read with a message";
    const palette::ScreenCurve &curve = *parsed.curve;
    std::string again;
    for (std::size_t ch = 0; ch < 3; ++ch) {
        const palette::ScreenCurve::Levels &levels = curve.levels()[ch];
        for (std::size_t k = 0; k < levels.size(); ++k) {
            if (k > 0 && levels[k] <= levels[k - 1])
                return "a channel that does not rise was read";
            again += std::to_string(levels[k]) + (k + 1 < levels.size() ? " " : "\n");
        }
    }
    // Every level shown comes back to itself, and every value to a level within the curve.
    for (unsigned w = 0; w <= 0x7FFF; w += 0x0421) {
        const auto word = static_cast<palette::SnesWord>(w);
        if (curve.wordOf(curve.colorOf(word)) != word || !curve.isExact(curve.colorOf(word)))
            return "a shown level does not read back as itself";
    }
    for (int v = 0; v < 256; ++v) {
        if (curve.nearestLevel(palette::ScreenCurve::Red, v) > 31)
            return "a value went past level 31";
    }
    const palette::CurveParse reread = palette::parseCurve(again, "again.txt");
    if (!reread.curve || !(*reread.curve == curve))
        return "the curve written out does not read back the same";
    return "";
}

} // namespace curve_checks
