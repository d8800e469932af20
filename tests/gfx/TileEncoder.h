// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// The tests' own tile encoder, written from the layouts as video memory holds them, pixel by
// pixel: bit plane b of row y stands at byte 16 * (b / 2) + 2 * y + (b % 2), the leftmost pixel
// in bit 7; Mode 7 is a byte per pixel, interleaved with the map's bytes at the even places.

#include "gfx/Tiles.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tiletest {

using Grid = std::array<std::uint8_t, 64>; // colour indices, row by row

inline std::vector<std::uint8_t> encode(gfx::TileFormat format, const Grid &grid)
{
    std::vector<std::uint8_t> bytes;
    const auto planar = [&](int planes) {
        bytes.assign(static_cast<std::size_t>(8 * planes), 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                for (int b = 0; b < planes; ++b)
                    if ((grid[static_cast<std::size_t>(8 * y + x)] >> b) & 1)
                        bytes[static_cast<std::size_t>(16 * (b / 2) + 2 * y + b % 2)]
                            |= static_cast<std::uint8_t>(0x80 >> x);
    };
    switch (format) {
    case gfx::TileFormat::Planar2:
        planar(2);
        break;
    case gfx::TileFormat::Planar4:
        planar(4);
        break;
    case gfx::TileFormat::Planar8:
        planar(8);
        break;
    case gfx::TileFormat::Mode7:
        bytes.assign(grid.begin(), grid.end());
        break;
    case gfx::TileFormat::Mode7Interleaved:
        for (std::size_t k = 0; k < 64; ++k) {
            bytes.push_back(static_cast<std::uint8_t>(0xA0 + k)); // a map byte, never a pixel
            bytes.push_back(grid[k]);
        }
        break;
    }
    return bytes;
}

// Puts the tile's bytes into a ROM at `at`.
template <typename Bytes> void putTile(Bytes &rom, std::size_t at, gfx::TileFormat format, const Grid &grid)
{
    const std::vector<std::uint8_t> bytes = encode(format, grid);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        rom[at + i] = bytes[i];
}

} // namespace tiletest
