// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "files/Progress.h"
#include "palette/PictureColors.h"
#include "rom/RomHeader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Every palette of a picture at once: the palettes of ROM words that hold the picture's words,
// each at its first word, whole (a group of palettes that stand side by side is one hit), ranked
// by how completely the picture shows them.
namespace rom {

struct ScanOptions {
    // Words of one palette: 16 for 4-bit graphics, 8, or 4 for 2-bit ones.
    std::size_t window = 16;
    // The fewest distinct words of the picture a palette must hold beside its colour 0.
    std::size_t atLeast = 3;
    // The most hits listed; every hit is counted.
    std::size_t limit = 1000;
    // The words are a lossy copy's, gathered (PictureReading::lossy): a word needs
    // fewer pixels to count as strong evidence.
    bool lossy = false;
};

// The most words a hit holds: a palette group as the console holds it at most, 256 colours.
inline constexpr std::size_t MaxHitWords = 256;

struct ScanHit {
    std::size_t offset = 0; // ROM offset of the first word of its first colour
    std::size_t window = 16; // its length in words: `palette` words a palette, one or more palettes
    std::size_t palette = 16; // words of each of its palettes
    // The hit's distinct words other than $0000 and how many of them the picture shows: each
    // palette's colour 0 counted only where the picture shows it (the backdrop, the first
    // palette's colour 0, is the one such colour a screen shows); a word with bit 15 set is no
    // colour and never shown.
    std::size_t distinct = 0;
    std::size_t matched = 0;
    // The picture's pixels whose words those are.
    std::uint64_t pixels = 0;
    // Bit k set: word k of the first palette is one the picture shows.
    std::uint32_t matchedMask = 0;
    // The same for each palette of the hit, the first one first.
    std::vector<std::uint32_t> shown;
    // The first colour 0 is $0000, as palettes commonly store their transparent colour.
    bool zeroFirst = false;

    std::size_t palettes() const { return palette == 0 ? 0 : window / palette; }
};

struct ScanResult {
    std::vector<ScanHit> hits; // best first
    std::size_t total = 0; // every hit, also those past the limit
    bool cancelled = false; // stopped when `progress` asked: no hits
};

// Finds the palettes of `options.window` words, at any offset of both byte alignments, that hold
// at least `atLeast` of `words` beside their colour 0 ($0000 never counts; a word with bit 15
// set is no colour, and no palette starts at one). Where windows overlap, the set of palettes
// that do not overlap and show the most of the picture's words stands: each palette worth the
// words it shows at its places 1 on (words of few pixels less), half a word for a shown colour 0
// (the backdrop), less a cost of two words each; then, on a tie, a colour 0 of $0000 first and
// the first shown word nearest the start. So a window straddling two shown palettes, or a
// palette moved by a word, loses to the palettes at their first words, and the palettes of a
// group stand a palette's length apart. Palettes that follow one another, each showing at
// least half of its words by words of many pixels, are one hit, up to 256 words; a lone 16- or
// 8-word palette whose shown words all stand in its first 4 or 8 places is a hit of that
// length when the word after those places is $0000 or its colour 0 again. `progress`, when
// given, is told of the bytes passed and can stop the scan.
ScanResult scanPalettes(ByteView data, std::span<const palette::WordCount> words, const ScanOptions &options,
    files::Progress *progress = nullptr);

// The offsets, in order, of the windows of `window` words (2 to 16) whose places 1 to window - 1
// hold at least `atLeast` of `words` (each place counted; $0000 and words with bit 15 set
// never): the windows that scanPalettes looks at.
std::vector<std::size_t> windowsHolding(
    ByteView data, std::span<const palette::WordCount> words, std::size_t window, std::size_t atLeast);

// True when `hit` is listed before `other`: the larger share of the hit's distinct words that the
// picture shows, matched / (distinct + 2) (a few words all shown rank beside a large palette
// shown nearly whole, not above it), then more words matched, then more pixels explained, then a colour 0 of $0000,
// then the lower offset.
bool scanRanksBefore(const ScanHit &hit, const ScanHit &other);

// A picture scanned, from its pixels: its colours surveyed (in bounded memory), read through a
// curve, matched within a tolerance, and the palettes that hold them found.
struct PictureScanOptions {
    ScanOptions scan;
    // The curve to read the picture through; none: the built-in curve under which the most of
    // its colours are exact (bit replication on a tie; for a lossy picture, scanPicture tries
    // each built-in curve, see chooseCurveByScan).
    const palette::ScreenCurve *curve = nullptr;
    // The tolerance for colours off the curve (0 to palette::MaxPictureTolerance); none: as
    // palette::toleranceFor chooses, 0 for a picture whose colours are mostly exact, 1 otherwise.
    std::optional<int> tolerance;
};

// What a picture's colours come to: the curve, the tolerance, and the words it shows.
struct PictureReading {
    // The curve read through: a built-in one by `guess.curve` when none was given; `guess`
    // counts the colours exact under the curve used either way.
    palette::CurveGuess guess;
    bool curveGuessed = false;
    int tolerance = 0;
    std::size_t colors = 0; // distinct colours of the picture
    std::size_t betweenColors = 0; // of those, the colours only ever between two neighbours
    std::uint64_t pixels = 0;
    std::uint64_t exactPixels = 0;
    std::uint64_t droppedPixels = 0;
    std::vector<palette::WordCount> words;
    // Fewer than half of the colours that count are exact under the curve.
    bool fewExact() const { return 2 * guess.exact < guess.colors; }
    // A lossy copy's colours, gathered to their words (palette::SurveyWords::gathered).
    bool gathered = false;
    bool lossy() const { return gathered; }
    // `options` for a scan of these words.
    ScanOptions scanOptions(ScanOptions options) const
    {
        options.lossy = lossy();
        return options;
    }
};

// The picture's colours surveyed (in bounded memory, freed on return), read through the curve
// of `options` and matched within its tolerance.
PictureReading readPicture(const palette::PixelView &picture, const PictureScanOptions &options);

struct PictureScan : PictureReading {
    ScanResult result;
};

// The most distinct colours of a lossy picture whose curve chooseCurveByScan looks for.
inline constexpr std::size_t MaxColorsForCurveScan = std::size_t { 1 } << 20;

// For a lossy picture (fewExact) whose curve was guessed, of no more than MaxColorsForCurveScan
// colours: its colours tell the curve poorly, so each built-in curve is tried and `scan` (its
// reading and result) becomes that of the curve under which the ROM's palettes explain the
// picture best (the sum, over the 16 best hits, of the words matched times the share of its
// words each shows). True when the curve changed. `progress` as for scanPalettes; a scan
// stopped leaves `scan` cancelled.
bool chooseCurveByScan(ByteView data, const palette::PixelView &picture, const PictureScanOptions &options,
    PictureScan &scan, files::Progress *progress = nullptr);

// readPicture, then scanPalettes of its words, then chooseCurveByScan.
// `progress`, when given, is told of the scan's bytes and can stop it.
PictureScan scanPicture(ByteView data, const palette::PixelView &picture, const PictureScanOptions &options,
    files::Progress *progress = nullptr);

} // namespace rom
