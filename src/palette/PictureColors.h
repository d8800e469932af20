// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "palette/ScreenCurve.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The colours a picture shows, counted, and the console words they stand for under a screen
// curve.
namespace palette {

// A picture's pixels as the core reads them: 0xAARRGGBB each (the layout of Qt's 32-bit
// formats), rows `stride` pixels apart. A pixel whose alpha is 0 is not shown and not counted.
struct PixelView {
    const std::uint32_t *pixels = nullptr;
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t stride = 0;
};

struct ColorCount {
    ColorValue color = 0; // 0x00BBGGRR
    std::uint64_t pixels = 0;
    bool operator==(const ColorCount &) const = default;
};
// Each distinct shown colour once with its number of pixels, in order of colour value.
std::vector<ColorCount> countColors(const PixelView &picture);
std::vector<ColorValue> colorsOf(std::span<const ColorCount> counts);

struct WordCount {
    SnesWord word = 0;
    std::uint64_t pixels = 0;
    // The pixels of every colour that counts for the word (a colour off the curve counts for
    // several); 0 when not counted apart from `pixels`.
    std::uint64_t support = 0;
    bool operator==(const WordCount &) const = default;
};
struct PictureWords {
    // Each distinct word once, in order, with the pixels of all the colours that give it.
    std::vector<WordCount> words;
    // Every shown pixel of the picture.
    std::uint64_t pixels = 0;
};
PictureWords wordsUnder(const ScreenCurve &curve, std::span<const ColorCount> counts);

// The colours of a picture in bounded memory, whatever their number: a bit for each of the
// 2^24 colours (2 MiB) for those shown, and another for those that count as a palette's. A
// colour counts unless every pixel of it is a blend of its left and right neighbours (two
// different colours, neither of them its own; the same share of the way from one to the other
// in each channel, the mean or weighed to one side): the mixed colour a filter or a blend of
// neighbouring pixels ("colour bleed") puts between two colours of the screen, which no
// palette holds. In a copy scaled 2x or 3x without smoothing (every run of one colour in a row
// a multiple of 2 or 3 pixels long), a run as long as one of its pixels is looked at so.
class PictureSurvey {
public:
    explicit PictureSurvey(const PixelView &picture);

    // `rgb`: 0xRRGGBB, as in a pixel.
    bool shows(std::uint32_t rgb) const { return test(m_seen, rgb); }
    bool counts(std::uint32_t rgb) const { return test(m_kept, rgb); }
    std::uint64_t pixels() const { return m_pixels; }
    std::size_t colors() const { return m_colors; }
    // The colours that count, and the pixels that are the mean of their neighbours.
    std::size_t keptColors() const { return m_keptColors; }
    std::uint64_t betweenPixels() const { return m_betweenPixels; }
    // A bit per colour that counts, 0xRRGGBB the bit's number (64 to a word, the lowest first).
    const std::vector<std::uint64_t> &kept() const { return m_kept; }

private:
    static bool test(const std::vector<std::uint64_t> &bits, std::uint32_t rgb)
    {
        return (bits[(rgb & 0xFFFFFF) >> 6] >> (rgb & 63)) & 1;
    }
    std::vector<std::uint64_t> m_seen;
    std::vector<std::uint64_t> m_kept;
    std::uint64_t m_pixels = 0;
    std::size_t m_colors = 0;
    std::size_t m_keptColors = 0;
    std::uint64_t m_betweenPixels = 0;
};

// How many of the colours of a picture that count are exact under `curve`.
std::size_t exactColors(const PictureSurvey &survey, const ScreenCurve &curve);
// guessCurve over the colours of a picture that count.
CurveGuess guessCurve(const PictureSurvey &survey);

// How far a colour that no level of the curve gives exactly (a lossy copy, JPEG) may lie from
// the words it counts for, in levels per channel: 0 counts exact colours alone; 1 counts a
// colour off the curve for the nearest level of each channel's value, and for the level on the
// other side of it too where the value lies nearly halfway (no more than 1 nearer to one of
// them; a channel that is exact for its own level); 2 for one more level each way.
inline constexpr int MaxPictureTolerance = 2;
// The tolerance a picture needs: 0 when at least half of its colours that count are exact
// under the curve, 1 otherwise.
int toleranceFor(const CurveGuess &guess);

struct SurveyWords {
    // Every word a colour that counts stands for; the pixels of each colour go to its nearest
    // word (a word the tolerance reaches alone has none). With a tolerance, in a picture of
    // whose colours that count fewer than an eighth are exact (a lossy copy: its noise spreads
    // each colour's pixels over the words around its own, which keeps the most of them), a
    // word outnumbered more than 4 to 1 by a word a level or none from it in each channel gives
    // its pixels on to the word of the most pixels among those (until one that none outnumbers
    // so) and is not listed; each listed word's support is then its pixels.
    PictureWords words;
    // Of the picture's pixels: those of exact colours, and those counted for no word (a colour
    // that does not count, or off the curve by more than the tolerance).
    std::uint64_t exactPixels = 0;
    std::uint64_t droppedPixels = 0;
    // The words were gathered so.
    bool gathered = false;
};
// `survey` must be of `picture`.
SurveyWords wordsUnder(const ScreenCurve &curve, const PixelView &picture, const PictureSurvey &survey, int tolerance);

} // namespace palette
