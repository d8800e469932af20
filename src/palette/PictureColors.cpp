// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "palette/PictureColors.h"

#include <algorithm>
#include <array>

namespace palette {

namespace {

// Counts per colour in an open-addressed table that grows with the distinct colours, not with
// the picture: a screenshot has a few hundred colours among hundreds of thousands of pixels.
class ColorTable {
public:
    ColorTable() : m_slots(1024) { }

    void add(std::uint32_t rgb, std::uint64_t pixels)
    {
        const std::uint32_t key = rgb + 1; // 0 marks an empty slot
        std::size_t at = slotOf(key);
        while (m_slots[at].key != 0 && m_slots[at].key != key)
            at = (at + 1) & (m_slots.size() - 1);
        if (m_slots[at].key == 0) {
            m_slots[at].key = key;
            if (++m_used * 2 > m_slots.size()) {
                m_slots[at].pixels = pixels;
                grow();
                return;
            }
        }
        m_slots[at].pixels += pixels;
    }

    std::vector<ColorCount> counts() const
    {
        std::vector<ColorCount> out;
        out.reserve(m_used);
        for (const Slot &s : m_slots) {
            if (s.key == 0)
                continue;
            const std::uint32_t rgb = s.key - 1;
            const auto color = static_cast<ColorValue>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
            out.push_back({ color, s.pixels });
        }
        std::sort(out.begin(), out.end(), [](const ColorCount &a, const ColorCount &b) { return a.color < b.color; });
        return out;
    }

private:
    struct Slot {
        std::uint32_t key = 0;
        std::uint64_t pixels = 0;
    };
    std::size_t slotOf(std::uint32_t key) const { return (key * 2654435761u) & (m_slots.size() - 1); }
    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot &s : old) {
            if (s.key == 0)
                continue;
            std::size_t at = slotOf(s.key);
            while (m_slots[at].key != 0)
                at = (at + 1) & (m_slots.size() - 1);
            m_slots[at] = s;
        }
    }
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

} // namespace

std::vector<ColorCount> countColors(const PixelView &picture)
{
    ColorTable table;
    for (std::size_t y = 0; y < picture.height; ++y) {
        const std::uint32_t *row = picture.pixels + y * picture.stride;
        // Neighbouring pixels mostly share their colour: count a run before asking the table.
        std::uint32_t run = 0;
        std::uint64_t length = 0;
        for (std::size_t x = 0; x < picture.width; ++x) {
            const std::uint32_t p = row[x];
            if ((p >> 24) == 0)
                continue;
            const std::uint32_t rgb = p & 0xFFFFFF;
            if (length != 0 && rgb == run) {
                ++length;
                continue;
            }
            if (length != 0)
                table.add(run, length);
            run = rgb;
            length = 1;
        }
        if (length != 0)
            table.add(run, length);
    }
    return table.counts();
}

std::vector<ColorValue> colorsOf(std::span<const ColorCount> counts)
{
    std::vector<ColorValue> colors;
    colors.reserve(counts.size());
    for (const ColorCount &c : counts)
        colors.push_back(c.color);
    return colors;
}

PictureWords wordsUnder(const ScreenCurve &curve, std::span<const ColorCount> counts)
{
    std::vector<std::uint64_t> perWord(32768, 0);
    PictureWords out;
    for (const ColorCount &c : counts) {
        perWord[curve.wordOf(c.color)] += c.pixels;
        out.pixels += c.pixels;
    }
    for (std::size_t w = 0; w < perWord.size(); ++w) {
        if (perWord[w] != 0)
            out.words.push_back({ static_cast<SnesWord>(w), perWord[w] });
    }
    return out;
}

} // namespace palette
