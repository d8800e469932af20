// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"

#include <QColor>
#include <QPalette>

namespace forms {

// System colour indexes that the window's design refers to (0x80000000 + index).
inline constexpr ColorValue SysWindowText = static_cast<ColorValue>(0x80000008);
inline constexpr ColorValue SysButtonShadow = static_cast<ColorValue>(0x80000010);
inline constexpr ColorValue SysTooltipBack = static_cast<ColorValue>(0x80000018);

// The colour of a colour value 0x00BBGGRR (the high byte ignored).
inline QColor qColor(ColorValue rgb)
{
    const auto v = static_cast<std::uint32_t>(rgb);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

// The colour a control shows for a colour value: 0x00BBGGRR as it stands, a system-colour
// reference as the palette's current colour of that index.
QColor toQColor(ColorValue value, const QPalette &palette);

// The colour value of an ordinary colour (alpha ignored).
ColorValue fromQColor(const QColor &color);

} // namespace forms
