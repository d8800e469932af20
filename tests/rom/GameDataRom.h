// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// ROM bytes built the way game data is, for the palette search's tests and benchmarks: random
// bytes hide what makes a search slow on real ROMs, which repeat words, hold long runs of $0000
// (and $FF), and keep their palettes (colour 0 $0000, colours shared between palettes) in
// tables and again and again beside the graphics that use them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace romtest {

struct GameData {
    std::vector<std::uint8_t> bytes;
    // A full 256-colour palette written many times over (the picture's palette of a title screen).
    std::vector<std::uint16_t> bigPalette;
    // 16-colour palettes written in tables and beside graphics, $0000 first.
    std::vector<std::vector<std::uint16_t>> palettes;
};

class GameDataMaker {
public:
    explicit GameDataMaker(std::uint32_t seed) : m_x(seed * 2654435761u + 12345u) { }

    std::uint32_t next()
    {
        m_x ^= m_x << 13;
        m_x ^= m_x >> 17;
        m_x ^= m_x << 5;
        return m_x;
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : next() % n; }

    GameData make(std::size_t size)
    {
        GameData g;
        // Colours of one game: a few ramps that its palettes share.
        std::vector<std::uint16_t> colours;
        for (int ramp = 0; ramp < 12; ++ramp) {
            const int r = static_cast<int>(below(32)), gr = static_cast<int>(below(32)),
                      b = static_cast<int>(below(32));
            for (int k = 0; k < 8; ++k) {
                colours.push_back(static_cast<std::uint16_t>(((b * k / 7) << 10) | ((gr * k / 7) << 5) | (r * k / 7)));
            }
        }
        colours.push_back(0x7FFF);
        for (int p = 0; p < 24; ++p) {
            std::vector<std::uint16_t> pal { 0x0000 };
            while (pal.size() < 16)
                pal.push_back(colours[below(colours.size())]);
            g.palettes.push_back(pal);
        }
        for (int k = 0; k < 256; ++k)
            g.bigPalette.push_back(k % 16 == 0 ? 0x0000 : colours[below(colours.size())]);

        std::vector<std::uint8_t> &b = g.bytes;
        b.reserve(size + 0x10000);
        while (b.size() < size) {
            switch (below(10)) {
            case 0: // a long run of $0000: empty tiles, unused space
                b.insert(b.end(), 256 + below(0x8000), 0x00);
                break;
            case 1: // $FF fill
                b.insert(b.end(), 256 + below(0x2000), 0xFF);
                break;
            case 2: { // a table of palettes
                const std::size_t n = 1 + below(8);
                for (std::size_t k = 0; k < n; ++k)
                    putWords(b, g.palettes[below(g.palettes.size())]);
                break;
            }
            case 3: // the big palette again
                putWords(b, g.bigPalette);
                break;
            case 4: { // tiles: two bit planes, mostly empty rows
                const std::size_t n = 512 + below(0x4000);
                for (std::size_t k = 0; k < n; ++k)
                    b.push_back(below(3) == 0 ? static_cast<std::uint8_t>(next()) : 0x00);
                break;
            }
            case 5: { // a run of one repeated word: a fill colour, a map of one tile
                const std::uint16_t w
                    = below(2) == 0 ? colours[below(colours.size())] : static_cast<std::uint16_t>(next());
                const std::size_t n = 16 + below(2048);
                for (std::size_t k = 0; k < n; ++k)
                    putWord(b, w);
                break;
            }
            case 6: { // a tile map: few distinct words
                std::uint16_t tiles[6];
                for (std::uint16_t &t : tiles)
                    t = static_cast<std::uint16_t>(next() & 0x03FF);
                const std::size_t n = 256 + below(2048);
                for (std::size_t k = 0; k < n; ++k)
                    putWord(b, tiles[below(6)]);
                break;
            }
            default: { // code and compressed data: random bytes
                const std::size_t n = 256 + below(0x4000);
                for (std::size_t k = 0; k < n; ++k)
                    b.push_back(static_cast<std::uint8_t>(next()));
                break;
            }
            }
            if (below(3) == 0)
                b.push_back(static_cast<std::uint8_t>(next())); // the next block at the other alignment
        }
        b.resize(size);
        return g;
    }

private:
    static void putWord(std::vector<std::uint8_t> &b, std::uint16_t w)
    {
        b.push_back(static_cast<std::uint8_t>(w & 0xFF));
        b.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    static void putWords(std::vector<std::uint8_t> &b, const std::vector<std::uint16_t> &words)
    {
        for (const std::uint16_t w : words)
            putWord(b, w);
    }

    std::uint32_t m_x;
};

inline GameData gameData(std::size_t size, std::uint32_t seed)
{
    return GameDataMaker(seed).make(size);
}

} // namespace romtest
