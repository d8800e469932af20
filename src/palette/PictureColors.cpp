// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "palette/PictureColors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <numeric>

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

// Calls `take(rgb, length)` for each run of shown pixels of one colour in a row (0xRRGGBB):
// neighbouring pixels mostly share their colour, so a run is counted before it is looked up.
template <typename Take> void forEachRun(const PixelView &picture, Take take)
{
    for (std::size_t y = 0; y < picture.height; ++y) {
        const std::uint32_t *row = picture.pixels + y * picture.stride;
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
                take(run, length);
            run = rgb;
            length = 1;
        }
        if (length != 0)
            take(run, length);
    }
}

} // namespace

std::vector<ColorCount> countColors(const PixelView &picture)
{
    ColorTable table;
    forEachRun(picture, [&](std::uint32_t rgb, std::uint64_t length) { table.add(rgb, length); });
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

namespace palette {

namespace {

constexpr std::size_t ColorBits = std::size_t { 1 } << 24;

// Whether `p` is a blend of `left` and `right`: in each channel the same share of the way from
// the one to the other (to the rounding of one value and a half), strictly between them, the
// two being different colours and neither of them `p`. The mean of two neighbours is the blend
// a filter of neighbouring pixels ("colour bleed") makes most; some weigh one neighbour more.
bool isBetween(std::uint32_t p, std::uint32_t left, std::uint32_t right)
{
    if (p == left || p == right || left == right)
        return false;
    std::array<int, 3> pv {};
    std::array<int, 3> lv {};
    std::array<int, 3> rv {};
    std::size_t widest = 0;
    for (std::size_t ch = 0; ch < 3; ++ch) {
        const int shift = static_cast<int>(8 * ch);
        pv[ch] = static_cast<int>((p >> shift) & 0xFF);
        lv[ch] = static_cast<int>((left >> shift) & 0xFF);
        rv[ch] = static_cast<int>((right >> shift) & 0xFF);
        if (std::abs(rv[ch] - lv[ch]) > std::abs(rv[widest] - lv[widest]))
            widest = ch;
    }
    const int span = rv[widest] - lv[widest];
    // The share, in the widest channel: strictly inside, a value or more from either end.
    const int along = pv[widest] - lv[widest];
    if (span > 0 ? (along < 1 || along > span - 1) : (along > -1 || along < span + 1))
        return false;
    for (std::size_t ch = 0; ch < 3; ++ch) {
        // p - l == share * (r - l), the share along / span; compared times 2 * span.
        const int off = 2 * ((pv[ch] - lv[ch]) * span - along * (rv[ch] - lv[ch]));
        if (std::abs(off) > 3 * std::abs(span))
            return false;
    }
    return true;
}

void setBit(std::vector<std::uint64_t> &bits, std::uint32_t rgb)
{
    bits[rgb >> 6] |= std::uint64_t { 1 } << (rgb & 63);
}

std::size_t popcountOf(const std::vector<std::uint64_t> &bits)
{
    std::size_t n = 0;
    for (const std::uint64_t b : bits)
        n += static_cast<std::size_t>(std::popcount(b));
    return n;
}

// Per channel and 8-bit value, the levels a colour with that value counts for: a bit per level.
using LevelMasks = std::array<std::array<std::uint32_t, 256>, 3>;

std::uint32_t levelRange(int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, 31);
    std::uint32_t mask = 0;
    for (int l = from; l <= to; ++l)
        mask |= 1u << l;
    return mask;
}

LevelMasks levelMasks(const ScreenCurve &curve, int tolerance, bool exactOnes)
{
    LevelMasks masks {};
    const int widen = std::max(tolerance - 1, 0);
    for (std::size_t ch = 0; ch < 3; ++ch) {
        const auto channel = static_cast<ScreenCurve::Channel>(ch);
        for (int v = 0; v < 256; ++v) {
            const auto at = static_cast<std::size_t>(v);
            if (curve.isExact(channel, v)) {
                const int l = curve.nearestLevel(channel, v);
                masks[ch][at] = exactOnes ? 1u << l : levelRange(l - widen, l + widen);
                continue;
            }
            if (tolerance == 0 || exactOnes)
                continue;
            // The levels whose shown values lie either side of v (one of them past an end).
            int below = -1;
            int above = 32;
            for (int l = 0; l < 32; ++l) {
                if (curve.shown(channel, l) < v)
                    below = l;
                else if (above == 32)
                    above = l;
            }
            int from = below >= 0 ? below : above;
            int to = above < 32 ? above : below;
            // Of the two, the farther one too only when v lies nearly halfway between them (no
            // more than 1 nearer to one of them): a lossy copy's colour counts for the level it
            // most likely was.
            if (from != to) {
                const int toFrom = v - curve.shown(channel, from);
                const int toTo = curve.shown(channel, to) - v;
                if (toFrom + 1 < toTo)
                    to = from;
                else if (toTo + 1 < toFrom)
                    from = to;
            }
            masks[ch][at] = levelRange(from - widen, to + widen);
        }
    }
    return masks;
}

} // namespace

namespace {

// The width of the picture's pixels: the greatest common divisor of its runs of one colour in a
// row (the runs that reach the right edge left out), 2 or 3 for a copy scaled so, 1 otherwise.
std::size_t pixelWidth(const PixelView &picture)
{
    std::size_t width = 0;
    for (std::size_t y = 0; y < picture.height && width != 1; ++y) {
        const std::uint32_t *row = picture.pixels + y * picture.stride;
        std::size_t from = 0;
        for (std::size_t x = 1; x < picture.width && width != 1; ++x) {
            if (row[x] != row[x - 1]) {
                width = std::gcd(width, x - from);
                from = x;
            }
        }
    }
    return width == 0 || width > 3 ? 1 : width;
}

// A lossy copy's noise spreads the pixels of each colour over the words around its own (a level
// off in a channel or more) while its own word keeps the most of them: a word outnumbered more
// than PeakShare to 1 by one of the 26 words a level or none from it in each channel gives its
// pixels to the word of the most pixels among those, followed on to a word that none
// outnumbers so, and is marked (1) as no colour of the picture.
constexpr std::uint64_t PeakShare = 4;
// A picture is that noisy when fewer than one in NoisyShare of its colours that count are exact
// (a JPEG copy: under 1 in 100; a blend of neighbours leaves a quarter or more exact).
constexpr std::size_t NoisyShare = 8;

std::vector<std::uint8_t> gatherToPeaks(std::vector<std::uint64_t> &perWord)
{
    constexpr std::size_t Words = 32768;
    constexpr std::uint16_t Itself = 0xFFFF;
    std::vector<std::uint16_t> towards(Words, Itself);
    for (std::size_t w = 0; w < Words; ++w) {
        const int r = static_cast<int>(w & 31);
        const int g = static_cast<int>((w >> 5) & 31);
        const int b = static_cast<int>(w >> 10);
        std::uint64_t most = 0;
        std::size_t mostAt = w;
        for (int nb = std::max(b - 1, 0); nb <= std::min(b + 1, 31); ++nb)
            for (int ng = std::max(g - 1, 0); ng <= std::min(g + 1, 31); ++ng)
                for (int nr = std::max(r - 1, 0); nr <= std::min(r + 1, 31); ++nr) {
                    const auto n = static_cast<std::size_t>(nr | (ng << 5) | (nb << 10));
                    if (perWord[n] > most) {
                        most = perWord[n];
                        mostAt = n;
                    }
                }
        if (mostAt != w && most > PeakShare * perWord[w])
            towards[w] = static_cast<std::uint16_t>(mostAt);
    }
    // Each step leads to a word of more pixels, so every path ends; the pixels move after all
    // the paths are known.
    std::vector<std::uint8_t> gathered(Words, 0);
    std::vector<std::uint64_t> moved(Words, 0);
    for (std::size_t w = 0; w < Words; ++w) {
        if (towards[w] == Itself)
            continue;
        gathered[w] = 1;
        std::size_t to = towards[w];
        while (towards[to] != Itself)
            to = towards[to];
        moved[to] += perWord[w];
    }
    for (std::size_t w = 0; w < Words; ++w)
        perWord[w] = gathered[w] ? 0 : perWord[w] + moved[w];
    return gathered;
}

} // namespace

PictureSurvey::PictureSurvey(const PixelView &picture) : m_seen(ColorBits / 64, 0), m_kept(ColorBits / 64, 0)
{
    // A pixel between two others of different colours may be a blend of them, as a filter of
    // neighbouring pixels makes; in a scaled copy, a run of one colour as long as a pixel of the
    // copy. A longer run is a colour of its own.
    const std::size_t blend = pixelWidth(picture);
    for (std::size_t y = 0; y < picture.height; ++y) {
        const std::uint32_t *row = picture.pixels + y * picture.stride;
        const auto shown = [&](std::size_t x) { return (row[x] >> 24) != 0; };
        for (std::size_t x = 0; x < picture.width;) {
            if (!shown(x)) {
                ++x;
                continue;
            }
            // The run of shown pixels of one colour from x.
            const std::uint32_t rgb = row[x] & 0xFFFFFF;
            std::size_t end = x + 1;
            while (end < picture.width && shown(end) && (row[end] & 0xFFFFFF) == rgb)
                ++end;
            m_pixels += end - x;
            setBit(m_seen, rgb);
            if (end - x == blend && x > 0 && end < picture.width && shown(x - 1) && shown(end)
                && isBetween(rgb, row[x - 1] & 0xFFFFFF, row[end] & 0xFFFFFF))
                m_betweenPixels += end - x;
            else
                setBit(m_kept, rgb);
            x = end;
        }
    }
    m_colors = popcountOf(m_seen);
    m_keptColors = popcountOf(m_kept);
}

std::size_t exactColors(const PictureSurvey &survey, const ScreenCurve &curve)
{
    const std::vector<std::uint64_t> &kept = survey.kept();
    // A colour's bit is (red << 16 | green << 8 | blue): the 256 blues of a red and green are
    // four words, masked by the blues the curve shows.
    std::array<std::uint64_t, 4> blues {};
    for (int b = 0; b < 256; ++b)
        if (curve.isExact(ScreenCurve::Blue, b))
            blues[static_cast<std::size_t>(b) / 64] |= std::uint64_t { 1 } << (b % 64);
    std::size_t exact = 0;
    for (int r = 0; r < 256; ++r) {
        if (!curve.isExact(ScreenCurve::Red, r))
            continue;
        for (int g = 0; g < 256; ++g) {
            if (!curve.isExact(ScreenCurve::Green, g))
                continue;
            const std::size_t at = (static_cast<std::size_t>(r) << 10) | (static_cast<std::size_t>(g) << 2);
            for (std::size_t k = 0; k < 4; ++k)
                exact += static_cast<std::size_t>(std::popcount(kept[at + k] & blues[k]));
        }
    }
    return exact;
}

CurveGuess guessCurve(const PictureSurvey &survey)
{
    CurveGuess best;
    best.colors = survey.keptColors();
    bool first = true;
    for (const BuiltInCurve which : BuiltInCurves) {
        const std::size_t exact = exactColors(survey, builtInCurve(which));
        // Strictly more: on a tie the earlier curve, bit replication first, stays.
        if (first || exact > best.exact) {
            best.curve = which;
            best.exact = exact;
            first = false;
        }
    }
    if (2 * best.exact >= best.colors)
        return best;
    // Mostly inexact (a lossy copy): the curve whose values lie within 2 of the most colours in
    // every channel, bit replication kept unless another is clearly nearer (a sixteenth more
    // colours), as the curves that differ by a value or two cannot be told apart that way.
    std::array<std::size_t, BuiltInCurves.size()> near {};
    for (std::size_t c = 0; c < BuiltInCurves.size(); ++c) {
        const ScreenCurve &curve = builtInCurve(BuiltInCurves[c]);
        std::array<std::array<bool, 256>, 3> close {};
        for (std::size_t ch = 0; ch < 3; ++ch)
            for (int v = 0; v < 256; ++v) {
                const int l = curve.nearestLevel(static_cast<ScreenCurve::Channel>(ch), v);
                close[ch][static_cast<std::size_t>(v)]
                    = std::abs(curve.shown(static_cast<ScreenCurve::Channel>(ch), l) - v) <= 2;
            }
        std::array<std::uint64_t, 4> blues {};
        for (std::size_t b = 0; b < 256; ++b)
            if (close[2][b])
                blues[b / 64] |= std::uint64_t { 1 } << (b % 64);
        const std::vector<std::uint64_t> &kept = survey.kept();
        for (std::size_t r = 0; r < 256; ++r) {
            if (!close[0][r])
                continue;
            for (std::size_t g = 0; g < 256; ++g) {
                if (!close[1][g])
                    continue;
                const std::size_t at = (r << 10) | (g << 2);
                for (std::size_t k = 0; k < 4; ++k)
                    near[c] += static_cast<std::size_t>(std::popcount(kept[at + k] & blues[k]));
            }
        }
    }
    std::size_t chosen = 0;
    for (std::size_t c = 1; c < near.size(); ++c)
        if (near[c] > near[chosen] + near[0] / 16)
            chosen = c;
    best.curve = BuiltInCurves[chosen];
    best.exact = exactColors(survey, builtInCurve(best.curve));
    return best;
}

int toleranceFor(const CurveGuess &guess)
{
    return 2 * guess.exact >= guess.colors ? 0 : 1;
}

SurveyWords wordsUnder(const ScreenCurve &curve, const PixelView &picture, const PictureSurvey &survey, int tolerance)
{
    tolerance = std::clamp(tolerance, 0, MaxPictureTolerance);
    // The words shown: a mask of blue levels per red and green level.
    std::array<std::uint32_t, 32 * 32> shown {};
    const LevelMasks exactLevels = levelMasks(curve, tolerance, true);
    const LevelMasks levels = levelMasks(curve, tolerance, false);
    const std::vector<std::uint64_t> &kept = survey.kept();
    const auto addProduct = [&](std::uint32_t reds, std::uint32_t greens, std::uint32_t blues) {
        if (blues == 0)
            return;
        for (; reds != 0; reds &= reds - 1)
            for (std::uint32_t g = greens; g != 0; g &= g - 1)
                shown[static_cast<std::size_t>(std::countr_zero(reds)) * 32
                    + static_cast<std::size_t>(std::countr_zero(g))]
                    |= blues;
    };
    for (std::size_t r = 0; r < 256; ++r) {
        for (std::size_t g = 0; g < 256; ++g) {
            const std::size_t at = (r << 10) | (g << 2);
            if ((kept[at] | kept[at + 1] | kept[at + 2] | kept[at + 3]) == 0)
                continue;
            const bool exactRedGreen = curve.isExact(ScreenCurve::Red, static_cast<int>(r))
                && curve.isExact(ScreenCurve::Green, static_cast<int>(g));
            // The colours of this red and green, the exact ones (their own word alone) apart.
            std::uint32_t exactBlues = 0;
            std::uint32_t offBlues = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                for (std::uint64_t bits = kept[at + k]; bits != 0; bits &= bits - 1) {
                    const std::size_t b = 64 * k + static_cast<std::size_t>(std::countr_zero(bits));
                    if (exactRedGreen && curve.isExact(ScreenCurve::Blue, static_cast<int>(b)))
                        exactBlues |= exactLevels[2][b];
                    else
                        offBlues |= levels[2][b];
                }
            }
            addProduct(exactLevels[0][r], exactLevels[1][g], exactBlues);
            if (tolerance > 0)
                addProduct(levels[0][r], levels[1][g], offBlues);
        }
    }

    SurveyWords out;
    std::vector<std::uint64_t> perWord(32768, 0);
    std::vector<std::uint64_t> support(32768, 0);
    const auto wordOf = [&](std::uint32_t rgb) {
        return curve.nearestLevel(ScreenCurve::Red, static_cast<int>(rgb >> 16))
            | (curve.nearestLevel(ScreenCurve::Green, static_cast<int>((rgb >> 8) & 0xFF)) << 5)
            | (curve.nearestLevel(ScreenCurve::Blue, static_cast<int>(rgb & 0xFF)) << 10);
    };
    const auto isExact = [&](std::uint32_t rgb) {
        return curve.isExact(ScreenCurve::Red, static_cast<int>(rgb >> 16))
            && curve.isExact(ScreenCurve::Green, static_cast<int>((rgb >> 8) & 0xFF))
            && curve.isExact(ScreenCurve::Blue, static_cast<int>(rgb & 0xFF));
    };
    const auto take = [&](std::uint32_t rgb, std::uint64_t pixels) {
        const bool exact = isExact(rgb);
        if (!survey.counts(rgb) || (!exact && tolerance == 0)) {
            out.droppedPixels += pixels;
            return;
        }
        const auto nearest = static_cast<std::size_t>(wordOf(rgb));
        perWord[nearest] += pixels;
        if (exact) {
            out.exactPixels += pixels;
            support[nearest] += pixels;
            return;
        }
        for (std::uint32_t reds = levels[0][rgb >> 16]; reds != 0; reds &= reds - 1)
            for (std::uint32_t greens = levels[1][(rgb >> 8) & 0xFF]; greens != 0; greens &= greens - 1)
                for (std::uint32_t blues = levels[2][rgb & 0xFF]; blues != 0; blues &= blues - 1)
                    support[static_cast<std::size_t>(std::countr_zero(reds))
                        | (static_cast<std::size_t>(std::countr_zero(greens)) << 5)
                        | (static_cast<std::size_t>(std::countr_zero(blues)) << 10)]
                        += pixels;
    };
    forEachRun(picture, take);
    std::vector<std::uint8_t> gathered;
    if (tolerance > 0 && exactColors(survey, curve) * NoisyShare < survey.keptColors()) {
        gathered = gatherToPeaks(perWord);
        out.gathered = true;
    }
    out.words.pixels = survey.pixels();
    for (std::size_t w = 0; w < perWord.size(); ++w) {
        const bool isShown = (shown[(w & 31) * 32 + ((w >> 5) & 31)] >> (w >> 10)) & 1;
        if (!gathered.empty() && gathered[w])
            continue;
        if (isShown || perWord[w] != 0)
            out.words.words.push_back(
                { static_cast<SnesWord>(w), perWord[w], gathered.empty() ? support[w] : perWord[w] });
    }
    return out;
}

} // namespace palette
