// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "palette/ScreenCurve.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class QGridLayout;
class QLabel;
class QWidget;

namespace rom {
struct RomImage;
}

namespace workbench {

// The colours of a scan's chosen hit: sixteen swatches in two lines of eight, each painted in
// its word's colour under the screen colours, its word and bytes as the tooltip. The scans of a
// picture and of a saved state show their hits alike.
class HitSwatches {
public:
    // The swatches, made as children of `parent`, in a grid for the caller's layout.
    explicit HitSwatches(QWidget *parent);
    QGridLayout *grid() const { return m_grid; }
    // The first sixteen of `words` shown; the other swatches left blank.
    void show(const std::vector<std::uint16_t> &words, const palette::ScreenCurve &curve);

private:
    QGridLayout *m_grid = nullptr;
    std::array<QLabel *, 16> m_swatches {};
};

// The `count` words of the ROM from `offset`, fewer where the ROM ends.
std::vector<std::uint16_t> romWordsAt(const rom::RomImage &image, std::size_t offset, std::size_t count);

// The words' colours under the screen colours, for the row.
std::vector<ColorValue> colorsOf(const std::vector<std::uint16_t> &words, const palette::ScreenCurve &curve);

} // namespace workbench
