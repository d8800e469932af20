// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "gfx/Recolor.h"

#include "gfx/Tiles.h"

#include <algorithm>
#include <limits>

namespace gfx {

namespace {

// Ties each pixel of a picture to the first palette place whose word has that pixel's colour, then
// redraws the picture from the words those places hold later. The constructors run tie() once,
// which fills the copy of the picture, the place number per pixel and the lists per place; the
// const methods after that only read them. placeColours() turns the current bytes into a mask and
// a colour per place, draw() applies these to pixels, and changedBox() compares two such sets to
// bound what needs redrawing. Place numbers stored per pixel are one above the index in the place
// lists, so that 0 can mean no place.
constexpr std::uint16_t NoPlace = std::numeric_limits<std::uint16_t>::max();

// Low byte first: the bytes 34 12 give 0x1234. The caller checks that at + 1 is inside the data.
std::uint16_t wordAt(rom::ByteView bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

} // namespace

void PixelBox::add(std::size_t x, std::size_t y)
{
    // An empty box is replaced, not widened: its zero left and top would win every min() and
    // stretch the box to the picture's corner. Adding (3, 5) to an empty box gives 3, 5, 4, 6.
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
    // Skipped for the same reason: the zeros of an empty box would pull left and top to 0.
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

std::vector<PlacedWord> paletteWords(rom::ByteView data, std::span<const PaletteRange> ranges)
{
    std::vector<PlacedWord> places;
    for (const PaletteRange &range : ranges) {
        for (std::size_t k = range.backdrop ? 0 : 1; k < range.window; ++k) {
            const std::size_t at = range.offset + 2 * k;
            // The first test catches an offset so large that the sum wraps round, the second a
            // word whose high byte lies past the end. Later words lie further on, so the range
            // ends here. With 10 bytes of data and offset 4, words 1 and 2 (at 6 and 8) are taken
            // and word 3 is not.
            if (at < range.offset || at + 1 >= data.size())
                break;
            places.push_back({ at, wordAt(data, at) });
        }
    }
    return places;
}

PaletteRange rangeOf(const rom::ScanHit &hit)
{
    return { hit.offset, hit.window, (hit.matchedMask & 1u) != 0 };
}

PictureRecolor::PictureRecolor(const palette::PixelView &picture, const palette::ScreenCurve &curve,
    rom::ByteView scanned, std::span<const PaletteRange> ranges)
    : m_curve(curve), m_width(picture.width), m_height(picture.height)
{
    // The temporary list lives until tie() returns, and tie() keeps only the offsets from it.
    tie(picture, paletteWords(scanned, ranges));
}

PictureRecolor::PictureRecolor(
    const palette::PixelView &picture, const palette::ScreenCurve &curve, std::span<const PlacedWord> places)
    : m_curve(curve), m_width(picture.width), m_height(picture.height)
{
    tie(picture, places);
}

// Works in three passes: index the words, walk the pixels, then drop the places no pixel uses. It
// appends to the member lists and adds to m_explained, so it must run just once, on a new object.
void PictureRecolor::tie(const palette::PixelView &picture, std::span<const PlacedWord> places)
{
    // Each colour word to the first place holding it; the place list grows only with places
    // that some word reaches first (a later duplicate explains nothing).
    std::vector<std::uint16_t> placeOfWord(32768, NoPlace);
    std::vector<std::size_t> candidates;
    for (const PlacedWord &place : places) {
        // Without bit 15 the word is always an index inside the table of 32768.
        const std::uint16_t word = place.word & 0x7FFF;
        // At most 32767 different words can pass, so a candidate's index plus one fits in 16 bits
        // and never meets NoPlace.
        if (word == 0 || placeOfWord[word] != NoPlace || candidates.size() >= NoPlace - 1)
            continue;
        placeOfWord[word] = static_cast<std::uint16_t>(candidates.size());
        candidates.push_back(place.offset);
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
            // A fully transparent pixel stays at place 0; it is already copied, so draw() gives it
            // back unchanged.
            if ((p >> 24) == 0)
                continue;
            const std::uint32_t rgb = p & 0xFFFFFF;
            // haveLast is needed because a first pixel that is black equals the initial lastRgb
            // and would otherwise skip its lookup.
            if (!haveLast || rgb != lastRgb) {
                // Red and blue change places, from 0xRRGGBB to 0x00BBGGRR: 0x112233 becomes
                // 0x332211.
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
        // The size after the push is the new index plus one. With three candidates of which the
        // middle one is unused, renumber is 0, 1, 0, 2.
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

PictureRecolor::PlaceColours PictureRecolor::placeColours(rom::ByteView current) const
{
    // Place 0 (no place) keeps the whole pixel; so does a place past the end of `current`.
    PlaceColours colours { std::vector<std::uint32_t>(m_places.size() + 1, 0xFFFFFFFFu),
        std::vector<std::uint32_t>(m_places.size() + 1, 0) };
    for (std::size_t p = 0; p < m_places.size(); ++p) {
        const std::size_t at = m_places[p];
        if (at + 1 >= current.size())
            continue;
        // Only the alpha is kept from the pixel, and the colour added has its alpha cleared, so
        // that draw() can join the two with a plain OR.
        colours.keep[p + 1] = 0xFF000000u;
        colours.add[p + 1] = argbOf(m_curve.colorOf(wordAt(current, at))) & 0xFFFFFFu;
    }
    return colours;
}

void PictureRecolor::draw(
    const PlaceColours &colours, const PixelBox &box, std::uint32_t *out, std::size_t stride) const
{
    // `out` is addressed in picture coordinates, so it must point at the picture's first pixel
    // even when the box is small. An explained pixel 0x80112233 whose place adds 0xAABBCC comes
    // out as 0x80AABBCC.
    const std::size_t right = std::min(box.right, m_width);
    const std::size_t bottom = std::min(box.bottom, m_height);
    for (std::size_t y = box.top; y < bottom; ++y) {
        const std::uint32_t *from = m_original.data() + y * m_width;
        const std::uint16_t *place = m_placeOf.data() + y * m_width;
        std::uint32_t *to = out + y * stride;
        for (std::size_t x = box.left; x < right; ++x)
            to[x] = (from[x] & colours.keep[place[x]]) | colours.add[place[x]];
    }
}

void PictureRecolor::draw(rom::ByteView current, std::uint32_t *out, std::size_t stride) const
{
    draw(placeColours(current), whole(), out, stride);
}

// Both sets must come from this object's placeColours(), one entry per place plus one. The result
// joins the whole boxes of changed places, so it can also cover pixels that stay the same.
PixelBox PictureRecolor::changedBox(const PlaceColours &before, const PlaceColours &after) const
{
    PixelBox box;
    for (std::size_t p = 0; p < m_places.size(); ++p) {
        // The mask is compared too: a place holding black and a place past the data's end both add
        // 0 and differ only in what they keep.
        if (before.keep[p + 1] != after.keep[p + 1] || before.add[p + 1] != after.add[p + 1])
            box.add(m_boxes[p]);
    }
    return box;
}

PixelBox PictureRecolor::changedBox(rom::ByteView before, rom::ByteView after) const
{
    return changedBox(placeColours(before), placeColours(after));
}

PixelBox differingBox(
    const std::uint32_t *a, const std::uint32_t *b, std::size_t width, std::size_t height, std::size_t stride)
{
    PixelBox box;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint32_t *ra = a + y * stride;
        const std::uint32_t *rb = b + y * stride;
        std::size_t x = 0;
        while (x < width && ra[x] == rb[x])
            ++x;
        // Also taken when the width is 0, before width - 1 could wrap round.
        if (x == width)
            continue;
        std::size_t last = width - 1;
        // Needs no bound, as it stops at column x at the latest, which is known to differ.
        while (ra[last] == rb[last])
            --last;
        // The two ends are enough for a row: differences at columns 3 and 7 of row 2 give left 3,
        // right 8, top 2, bottom 3.
        box.add(x, y);
        box.add(last, y);
    }
    return box;
}

} // namespace gfx
