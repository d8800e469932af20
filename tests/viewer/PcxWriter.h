// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

// Writes small PCX files for the tests, from colour indices (or 0xRRGGBB colours for 24-bit
// pictures), and gives the colours a correct reader must show.
struct PcxPicture {
    int width = 1;
    int height = 1;
    int bits = 8;
    int planes = 1;
    // 0: the smallest even number of bytes that holds a line.
    int bytesPerLine = 0;
    int encoding = 1;
    int version = 5;
    // Runs go on into the next scan line where the data allows it, as some writers do.
    bool runsCrossLines = false;
    // Only 8-bit one-plane pictures: the 256-colour palette at the end, or grey levels.
    bool vgaPalette = true;
    std::array<std::uint8_t, 48> headerPalette {};
    std::array<std::uint8_t, 768> palette {};
    // Per pixel, rows top first.
    std::vector<std::uint32_t> values;

    int lineBytes() const
    {
        if (bytesPerLine)
            return bytesPerLine;
        const int need = (width * bits + 7) / 8;
        return need + (need & 1);
    }

    static std::uint32_t opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b)
    {
        return 0xFF000000u | (r << 16) | (g << 8) | b;
    }

    // The colour a reader must show for the pixel at index i.
    std::uint32_t expected(std::size_t i) const
    {
        const std::uint32_t v = values[i];
        if (bits == 8 && planes == 3)
            return 0xFF000000u | v;
        if (bits == 1 && planes == 1)
            return v ? opaque(255, 255, 255) : opaque(0, 0, 0);
        if (bits == 8) {
            if (!vgaPalette)
                return opaque(v, v, v);
            return opaque(palette[3 * v], palette[3 * v + 1], palette[3 * v + 2]);
        }
        return opaque(headerPalette[3 * v], headerPalette[3 * v + 1], headerPalette[3 * v + 2]);
    }

    // Random values and palettes of the right range.
    void fillRandomly(std::uint32_t seed)
    {
        std::mt19937 random(seed);
        for (auto &c : headerPalette)
            c = static_cast<std::uint8_t>(random());
        for (auto &c : palette)
            c = static_cast<std::uint8_t>(random());
        const std::uint32_t range = bits == 8 && planes == 3 ? 0x1000000u : 1u << (bits * planes);
        values.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // Runs of equal values, so that the encoder writes runs as well as single bytes.
        std::uint32_t v = 0;
        for (auto &value : values) {
            if (random() % 3 == 0)
                v = static_cast<std::uint32_t>(random()) % range;
            value = v;
        }
    }

    // One scan line's bytes, all planes.
    std::vector<std::uint8_t> line(int y) const
    {
        const auto bpl = static_cast<std::size_t>(lineBytes());
        std::vector<std::uint8_t> out(bpl * static_cast<std::size_t>(planes), 0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = values[static_cast<std::size_t>(y * width + x)];
            const auto ux = static_cast<std::size_t>(x);
            if (bits == 8 && planes == 3) {
                out[ux] = static_cast<std::uint8_t>(v >> 16);
                out[bpl + ux] = static_cast<std::uint8_t>(v >> 8);
                out[2 * bpl + ux] = static_cast<std::uint8_t>(v);
            } else if (planes == 1) {
                const std::size_t bit = ux * static_cast<std::size_t>(bits);
                const int shift = 8 - bits - static_cast<int>(bit % 8);
                out[bit / 8] = static_cast<std::uint8_t>(out[bit / 8] | (v << shift));
            } else {
                for (int p = 0; p < planes; ++p)
                    if ((v >> p) & 1u)
                        out[static_cast<std::size_t>(p) * bpl + ux / 8] |= static_cast<std::uint8_t>(0x80u >> (ux % 8));
            }
        }
        return out;
    }

    std::vector<std::uint8_t> file() const
    {
        std::vector<std::uint8_t> out(128, 0);
        auto word = [&out](std::size_t at, int v) {
            out[at] = static_cast<std::uint8_t>(v);
            out[at + 1] = static_cast<std::uint8_t>(v >> 8);
        };
        out[0] = 0x0A;
        out[1] = static_cast<std::uint8_t>(version);
        out[2] = static_cast<std::uint8_t>(encoding);
        out[3] = static_cast<std::uint8_t>(bits);
        // Starts at 3, 5 as the header allows; the size is max - min + 1.
        word(4, 3);
        word(6, 5);
        word(8, 3 + width - 1);
        word(10, 5 + height - 1);
        word(12, 72);
        word(14, 72);
        for (std::size_t i = 0; i < 48; ++i)
            out[16 + i] = headerPalette[i];
        out[65] = static_cast<std::uint8_t>(planes);
        word(66, lineBytes());
        word(68, 1);

        std::vector<std::uint8_t> raw;
        std::vector<std::size_t> lineEnds;
        for (int y = 0; y < height; ++y) {
            const std::vector<std::uint8_t> l = line(y);
            raw.insert(raw.end(), l.begin(), l.end());
            lineEnds.push_back(raw.size());
        }
        if (encoding == 0) {
            out.insert(out.end(), raw.begin(), raw.end());
        } else {
            std::size_t i = 0, nextEnd = 0;
            while (i < raw.size()) {
                while (!runsCrossLines && lineEnds[nextEnd] <= i)
                    ++nextEnd;
                const std::size_t limit = runsCrossLines ? raw.size() : lineEnds[nextEnd];
                std::size_t run = 1;
                while (i + run < limit && run < 63 && raw[i + run] == raw[i])
                    ++run;
                if (run > 1 || raw[i] >= 0xC0)
                    out.push_back(static_cast<std::uint8_t>(0xC0 | run));
                out.push_back(raw[i]);
                i += run;
            }
        }
        if (bits == 8 && planes == 1 && vgaPalette) {
            out.push_back(0x0C);
            out.insert(out.end(), palette.begin(), palette.end());
        }
        return out;
    }
};
