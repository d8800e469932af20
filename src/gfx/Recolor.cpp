// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "gfx/Recolor.h"

#include "gfx/Tiles.h"

#include <algorithm>
#include <limits>

namespace gfx {

namespace {

constexpr std::uint16_t NoPlace = std::numeric_limits<std::uint16_t>::max();

std::uint16_t wordAt(rom::ByteView bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

} // namespace

void PixelBox::add(std::size_t x, std::size_t y)
{
    if (empty()) {
        *this = { x, y, x + 1, y + 1 };
        return;
    }
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + 1);
    bottom = std::max(bottom, y + 1);
}

void PixelBox::add(const PixelBox &other)
{
    if (other.empty())
        return;
    if (empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

PictureRecolor::PictureRecolor(const palette::PixelView &picture, const palette::ScreenCurve &curve,
    rom::ByteView scanned, std::span<const PaletteRange> ranges)
    : m_curve(curve), m_width(picture.width), m_height(picture.height)
{
    // Each colour word to the first place holding it; the place list grows only with places
    // that some word reaches first (a later duplicate explains nothing).
    std::vector<std::uint16_t> placeOfWord(32768, NoPlace);
    std::vector<std::size_t> candidates;
    for (const PaletteRange &range : ranges) {
        for (std::size_t k = 1; k < range.window; ++k) {
            const std::size_t at = range.offset + 2 * k;
            if (at + 1 >= scanned.size() || at < range.offset)
                break;
            const std::uint16_t word = wordAt(scanned, at) & 0x7FFF;
            if (word == 0 || placeOfWord[word] != NoPlace || candidates.size() >= NoPlace - 1)
                continue;
            placeOfWord[word] = static_cast<std::uint16_t>(candidates.size());
            candidates.push_back(at);
        }
    }

    m_original.resize(m_width * m_height);
    m_placeOf.assign(m_width * m_height, 0);
    std::vector<std::uint64_t> pixels(candidates.size(), 0);
    std::vector<PixelBox> boxes(candidates.size());
    // Neighbouring pixels mostly share their colour: its word is looked up once per run.
    std::uint32_t lastRgb = 0;
    std::uint16_t lastPlace = NoPlace;
    bool haveLast = false;
    for (std::size_t y = 0; y < m_height; ++y) {
        const std::uint32_t *row = picture.pixels + y * picture.stride;
        std::copy_n(row, m_width, m_original.data() + y * m_width);
        for (std::size_t x = 0; x < m_width; ++x) {
            const std::uint32_t p = row[x];
            if ((p >> 24) == 0)
                continue;
            const std::uint32_t rgb = p & 0xFFFFFF;
            if (!haveLast || rgb != lastRgb) {
                const auto color
                    = static_cast<ColorValue>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
                lastPlace = placeOfWord[m_curve.wordOf(color)];
                lastRgb = rgb;
                haveLast = true;
            }
            if (lastPlace == NoPlace)
                continue;
            m_placeOf[y * m_width + x] = static_cast<std::uint16_t>(lastPlace + 1);
            ++pixels[lastPlace];
            boxes[lastPlace].add(x, y);
        }
    }

    // Only the places that explain a pixel are kept, in their order; the pixels renumbered.
    std::vector<std::uint16_t> renumber(candidates.size() + 1, 0);
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        if (pixels[c] == 0)
            continue;
        m_places.push_back(candidates[c]);
        m_pixels.push_back(pixels[c]);
        m_boxes.push_back(boxes[c]);
        m_explained += pixels[c];
        renumber[c + 1] = static_cast<std::uint16_t>(m_places.size());
    }
    for (std::uint16_t &p : m_placeOf)
        p = renumber[p];
}

std::optional<std::size_t> PictureRecolor::placeAt(std::size_t x, std::size_t y) const
{
    if (x >= m_width || y >= m_height)
        return std::nullopt;
    const std::uint16_t p = m_placeOf[y * m_width + x];
    if (p == 0)
        return std::nullopt;
    return std::size_t { p } - 1;
}

std::uint32_t PictureRecolor::colourAt(rom::ByteView bytes, std::size_t place) const
{
    const std::size_t at = m_places[place];
    if (at + 1 >= bytes.size())
        return 0; // a place the other reading does not reach: see draw()
    return argbOf(m_curve.colorOf(wordAt(bytes, at))) & 0xFFFFFF;
}

void PictureRecolor::draw(rom::ByteView current, std::uint32_t *out, std::size_t stride) const
{
    // Per place: what is kept of the pixel (its alpha) and what is added (the place's colour);
    // place 0 keeps the whole pixel. A place past the end of `current` keeps its pixels too.
    std::vector<std::uint32_t> keep(m_places.size() + 1, 0xFFFFFFFFu);
    std::vector<std::uint32_t> add(m_places.size() + 1, 0);
    for (std::size_t p = 0; p < m_places.size(); ++p) {
        if (m_places[p] + 1 >= current.size())
            continue;
        keep[p + 1] = 0xFF000000u;
        add[p + 1] = colourAt(current, p);
    }
    for (std::size_t y = 0; y < m_height; ++y) {
        const std::uint32_t *from = m_original.data() + y * m_width;
        const std::uint16_t *place = m_placeOf.data() + y * m_width;
        std::uint32_t *to = out + y * stride;
        for (std::size_t x = 0; x < m_width; ++x)
            to[x] = (from[x] & keep[place[x]]) | add[place[x]];
    }
}

PixelBox PictureRecolor::changedBox(rom::ByteView before, rom::ByteView after) const
{
    PixelBox box;
    for (std::size_t p = 0; p < m_places.size(); ++p) {
        const std::size_t at = m_places[p];
        const bool inBefore = at + 1 < before.size();
        const bool inAfter = at + 1 < after.size();
        if (inBefore != inAfter || (inBefore && colourAt(before, p) != colourAt(after, p)))
            box.add(m_boxes[p]);
    }
    return box;
}

} // namespace gfx
