// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "cli/Options.h"
#include "cli/Session.h"
#include "color/ColorCodes.h"
#include "palette/ScreenCurve.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The words a command is given (on its command line, on standard input, from palette files) and
// the screen curve that turns a colour into its word.
namespace cli {

// The words given from plain argument `first` on: each a colour word, none above $7FFF unless
// asked for. A colour #RRGGBB (given, on standard input or from a palette file) becomes its word
// through the screen curve of --curve, the one way the tool reads a colour.
std::optional<Failure> collectWords(
    Session &session, const Settings &s, std::size_t first, std::vector<std::uint16_t> &words);

// The built-in curve that "auto" chose, as told: "curve: gamma (auto: 211 of 214 colours exact,
// 98.6%)".
std::string curveGuessText(const palette::CurveGuess &guess);

// The curve asked for: a built-in one by name, a curve file, or on "auto" the built-in one under
// which the most of `colors` are exact (told, when `always` or when it is not bit replication).
std::optional<Failure> chooseCurve(Session &session, const std::string &asked, const std::vector<ColorValue> &colors,
    bool always, std::optional<palette::ScreenCurve> &curve);

} // namespace cli
