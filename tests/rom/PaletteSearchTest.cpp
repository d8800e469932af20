// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Finding picked colours in ROM data: in order and in any order, both alignments, tolerance,
// bit 15, the ranking and the limit of the list; the fast search against the plain one first
// written; stopping when asked.
#include "rom/PaletteSearch.h"
#include "GameDataRom.h"
#include "ReferenceSearch.h"
#include "RomMaker.h"

#include <gtest/gtest.h>
#include <limits>

#include <algorithm>

using namespace romtest;

namespace rom {

void PrintTo(const SearchHit &hit, std::ostream *os)
{
    *os << "{" << hit.offset << " span " << hit.span << " matched " << hit.matched << "}";
}

bool operator==(const SearchHit &a, const SearchHit &b)
{
    return a.offset == b.offset && a.span == b.span && a.matched == b.matched;
}

} // namespace rom

namespace {

// A 256 KiB ROM with two palettes: one at an even offset and, with the same colours, one at an
// odd offset, plus a colour-corrected copy of a third palette (red one level off).
struct PaletteRom {
    static constexpr std::size_t EvenAt = 0x12340;
    static constexpr std::size_t OddAt = 0x23451;
    static constexpr std::size_t ShiftedAt = 0x30000;
    Bytes data = makeRom({ Map::Lo, 0x40000 });
    std::vector<std::uint16_t> palette = spritePalette(0x1084);
    // Shades two levels apart in red and green, so that a one-level tolerance cannot slide
    // from one colour to its neighbour.
    std::vector<std::uint16_t> third = [] {
        std::vector<std::uint16_t> words;
        for (int i = 0; i < 16; ++i)
            words.push_back(static_cast<std::uint16_t>((i << 10) | ((31 - 2 * i) << 5) | (2 * i)));
        return words;
    }();

    PaletteRom()
    {
        putWords(data, EvenAt, palette);
        putWords(data, OddAt, palette);
        std::vector<std::uint16_t> shifted = third;
        for (std::uint16_t &w : shifted)
            w = static_cast<std::uint16_t>(w + 1); // one level more red
        putWords(data, ShiftedAt, shifted);
    }
};

rom::SearchOptions anyOrder(std::size_t window = 16, int tolerance = 0)
{
    rom::SearchOptions o;
    o.anyOrder = true;
    o.window = window;
    o.tolerance = tolerance;
    return o;
}

TEST(PaletteSearch, InOrderFindsTheSequenceAtBothAlignmentsEvenFirst)
{
    const PaletteRom r;
    const std::vector<std::uint16_t> picks(r.palette.begin() + 3, r.palette.begin() + 7);
    const rom::SearchResult found = rom::searchPalette(r.data, picks, {});
    ASSERT_EQ(found.total, 2u);
    EXPECT_EQ(found.hits[0].offset, PaletteRom::EvenAt + 6);
    EXPECT_EQ(found.hits[1].offset, PaletteRom::OddAt + 6);
    EXPECT_EQ(found.hits[0].matched, 4u);
    EXPECT_EQ(found.hits[0].span, 4u);
    // Out of order the sequence is not there.
    const std::vector<std::uint16_t> shuffled { picks[2], picks[0], picks[3], picks[1] };
    EXPECT_EQ(rom::searchPalette(r.data, shuffled, {}).total, 0u);
}

TEST(PaletteSearch, AnyOrderFindsShuffledPicksInsideOnePaletteWindow)
{
    const PaletteRom r;
    const std::vector<std::uint16_t> picks { r.palette[9], r.palette[2], r.palette[14], r.palette[5] };
    const rom::SearchResult found = rom::searchPalette(r.data, picks, anyOrder());
    ASSERT_EQ(found.total, 2u);
    EXPECT_EQ(found.hits[0].offset, PaletteRom::EvenAt + 2 * 2); // the first matched word
    EXPECT_EQ(found.hits[0].span, 13u); // words 2 to 14
    EXPECT_EQ(found.hits[0].matched, 4u);
    EXPECT_EQ(found.hits[1].offset, PaletteRom::OddAt + 2 * 2);
    // Spread over 13 words, they do not fit a window of 8.
    EXPECT_EQ(rom::searchPalette(r.data, picks, anyOrder(8)).total, 0u);
    // Close together they do, and a window of 4 takes words 2 to 5.
    const std::vector<std::uint16_t> near { r.palette[5], r.palette[3], r.palette[2], r.palette[4] };
    const rom::SearchResult tight = rom::searchPalette(r.data, near, anyOrder(4));
    ASSERT_EQ(tight.total, 2u);
    EXPECT_EQ(tight.hits[0].span, 4u);
}

TEST(PaletteSearch, ToleranceFindsColoursFromAColourCorrectedScreenshot)
{
    const PaletteRom r;
    const std::vector<std::uint16_t> picks { r.third[4], r.third[1], r.third[7], r.third[3] };
    EXPECT_EQ(rom::searchPalette(r.data, picks, anyOrder(16, 0)).total, 0u);
    const rom::SearchResult found = rom::searchPalette(r.data, picks, anyOrder(16, 1));
    ASSERT_GE(found.total, 1u);
    EXPECT_EQ(found.hits[0].offset, PaletteRom::ShiftedAt + 2 * 1);
    EXPECT_EQ(found.hits[0].span, 7u);
}

TEST(PaletteSearch, WordMatchingComparesEachChannelAndBit15)
{
    struct Case {
        std::uint16_t word;
        std::uint16_t pick;
        int tolerance;
        bool ignoreBit15;
        bool matches;
    };
    const std::vector<Case> cases {
        { 0x7FFF, 0x7FFF, 0, true, true }, { 0xFFFF, 0x7FFF, 0, true, true }, { 0xFFFF, 0x7FFF, 0, false, false },
        { 0x7BDE, 0x7FFF, 1, true, true }, // each channel 30 against 31
        { 0x7BDE, 0x7FFF, 0, true, false }, { 0x001D, 0x001F, 1, true, false }, // red 29 against 31: two levels
        { 0x001D, 0x001F, 2, true, true }, { 0x0400, 0x0000, 1, true, true }, // blue off by one
        { 0x0001, 0x001F, 2, true, false }, // no wrap from 31 to 0
        { 0x03E0, 0x0000, 2, true, false }, // green 31 against 0
        { 0x0800, 0x0000, 1, true, false }, { 0x7C1F, 0x001F, 0, true, false }, // only blue apart
    };
    for (const Case &c : cases) {
        rom::SearchOptions o;
        o.tolerance = c.tolerance;
        o.ignoreBit15 = c.ignoreBit15;
        EXPECT_EQ(rom::wordMatches(c.word, c.pick, o), c.matches)
            << std::hex << c.word << " " << c.pick << " t" << c.tolerance << " ignore " << c.ignoreBit15;
    }
}

TEST(PaletteSearch, AWordApartInBlueAloneIsNoHit)
{
    // The third palette again, each word two levels bluer: red and green agree, so only the
    // blue channel tells these words from the picks.
    PaletteRom r;
    const std::size_t at = 0x38000;
    std::vector<std::uint16_t> bluer = r.third;
    for (std::uint16_t &w : bluer)
        w = static_cast<std::uint16_t>(w + (2 << 10));
    putWords(r.data, at, bluer);
    for (const rom::SearchOptions &o : { rom::SearchOptions {}, anyOrder(16, 0), anyOrder(16, 1) }) {
        const rom::SearchResult found = rom::searchPalette(r.data, r.third, o);
        for (const rom::SearchHit &hit : found.hits)
            EXPECT_FALSE(hit.offset >= at && hit.offset < at + 32)
                << "hit at " << std::hex << hit.offset << " any order " << o.anyOrder << " t" << o.tolerance;
    }
    // Within the tolerance the same words are found.
    const rom::SearchResult near = rom::searchPalette(r.data, r.third, anyOrder(16, 2));
    EXPECT_TRUE(std::any_of(near.hits.begin(), near.hits.end(),
        [&](const rom::SearchHit &hit) { return hit.offset == at && hit.matched == 16; }));
}

TEST(PaletteSearch, Bit15SetInTheRomIsFoundUnlessItMustAgree)
{
    PaletteRom r;
    const std::size_t at = 0x38000;
    putWords(r.data, at, { 0xCAFE, 0xBEEF }); // 0x4AFE and 0x3EEF with bit 15 set
    const std::vector<std::uint16_t> picks { 0x4AFE, 0x3EEF };
    EXPECT_EQ(rom::searchPalette(r.data, picks, {}).hits.at(0).offset, at);
    rom::SearchOptions strict;
    strict.ignoreBit15 = false;
    EXPECT_EQ(rom::searchPalette(r.data, picks, strict).total, 0u);
}

TEST(PaletteSearch, RanksMostMatchedThenTightestThenEvenThenLowest)
{
    Bytes data(0x8000, 0xEE);
    // Three of four picks over 12 words at 0x100; all four over 16 at the odd 0x801; all four
    // over 6 at 0x2000 and at the odd 0x3001.
    putWords(data, 0x100, { 0x0001, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x0002 });
    putWords(data, 0x116, { 0x0003 });
    data[0x800] = 0x11;
    putWords(data, 0x801,
        { 0x0001, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x0002, 0x1111, 0x1111, 0x1111, 0x1111,
            0x1111, 0x0003, 0x0004 });
    putWords(data, 0x2000, { 0x0004, 0x0003, 0x1111, 0x1111, 0x0002, 0x0001 });
    putWords(data, 0x3001, { 0x0001, 0x0002, 0x1111, 0x1111, 0x0003, 0x0004 });
    rom::SearchOptions o = anyOrder();
    o.minimumMatched = 3;
    const rom::SearchResult found = rom::searchPalette(data, { 1, 2, 3, 4 }, o);
    ASSERT_EQ(found.total, 4u);
    EXPECT_EQ(found.hits[0].offset, 0x2000u);
    EXPECT_EQ(found.hits[1].offset, 0x3001u);
    EXPECT_EQ(found.hits[2].offset, 0x801u);
    EXPECT_EQ(found.hits[3].offset, 0x100u);
    EXPECT_EQ(found.hits[3].matched, 3u);
    EXPECT_EQ(found.hits[2].span, 16u);
    // Asking for all four leaves out the three-colour run.
    EXPECT_EQ(rom::searchPalette(data, { 1, 2, 3, 4 }, anyOrder()).total, 3u);
}

TEST(PaletteSearch, AnyOrderCountsEachRomWordForOnePickAtMost)
{
    // One word, $1234, in a ROM of zeros: picks that a tolerance or an ignored bit 15 lets it
    // match all stand for that one word.
    Bytes lone(0x20000, 0x00);
    putWord(lone, 0x10000, 0x1234);
    struct Case {
        std::vector<std::uint16_t> picks;
        std::size_t window;
        int tolerance;
        bool ignoreBit15;
    };
    for (const Case &c : {
             Case { { 0x1234, 0x1233, 0x1235, 0x1232, 0x1236 }, 4, 2, false }, // red 18 to 22
             Case { { 0x1234, 0x9234 }, 16, 0, true },
             Case { { 0x1234, 0x1254, 0x9235 }, 256, 1, true }, // green and red one off, bit 15
         }) {
        rom::SearchOptions o = anyOrder(c.window, c.tolerance);
        o.ignoreBit15 = c.ignoreBit15;
        o.minimumMatched = 1;
        const rom::SearchResult found = rom::searchPalette(lone, c.picks, o);
        ASSERT_EQ(found.total, 1u) << c.picks.size() << " picks";
        EXPECT_EQ(found.hits[0].offset, 0x10000u);
        EXPECT_EQ(found.hits[0].matched, 1u);
        EXPECT_EQ(found.hits[0].span, 1u);
        // All of them asked for: not there.
        o.minimumMatched = 0;
        EXPECT_EQ(rom::searchPalette(lone, c.picks, o).total, 0u);
    }

    // A maximum matching, not the first fit: pick $0421 matches both words within a level, pick
    // $0000 only the first; taking $0421 for the first word would leave $0000 without one.
    Bytes two(0x100, 0xEE);
    putWords(two, 0x40, { 0x0000, 0x0842 });
    rom::SearchOptions o = anyOrder(4, 1);
    const rom::SearchResult both = rom::searchPalette(two, { 0x0421, 0x0000 }, o);
    ASSERT_EQ(both.total, 1u);
    EXPECT_EQ(both.hits[0].offset, 0x40u);
    EXPECT_EQ(both.hits[0].matched, 2u);
    EXPECT_EQ(both.hits[0].span, 2u);
}

TEST(PaletteSearch, ListsTheBestThousandAndCountsEveryHit)
{
    // A word that stands at every even offset of 64 KiB, and at odd ones too: 65,535 hits.
    Bytes data(0x10000, 0x00);
    const rom::SearchResult found = rom::searchPalette(data, { 0x0000 }, {});
    EXPECT_EQ(found.total, 0xFFFFu);
    ASSERT_EQ(found.hits.size(), rom::HitListLimit);
    for (std::size_t i = 0; i < found.hits.size(); ++i)
        ASSERT_EQ(found.hits[i].offset, 2 * i); // even offsets first, lowest first
    // In any order each word is a run of its own: runs that do not overlap are hits of their own.
    EXPECT_EQ(rom::searchPalette(data, { 0x0000 }, anyOrder()).total, 0xFFFFu);
}

TEST(PaletteSearch, NoPicksOrTooLittleDataFindNothing)
{
    EXPECT_EQ(rom::searchPalette(Bytes(64, 0), {}, {}).total, 0u);
    EXPECT_EQ(rom::searchPalette(Bytes(1, 0), { 0 }, {}).total, 0u);
    EXPECT_EQ(rom::searchPalette(Bytes(1, 0), { 0 }, anyOrder()).total, 0u);
    EXPECT_EQ(rom::searchPalette(Bytes(4, 0), { 0, 0, 0 }, {}).total, 0u);
}

// Picks as a user takes them: words that stand in the data (so that they compete for the same
// places), a few that are nowhere, $0000 often, and now and then one picked twice.
std::vector<std::uint16_t> picksFrom(const Bytes &data, std::size_t count, GameDataMaker &random)
{
    std::vector<std::uint16_t> picks;
    while (picks.size() < count) {
        const std::size_t kind = random.below(8);
        if (kind == 0)
            picks.push_back(0x0000);
        else if (kind == 1)
            picks.push_back(static_cast<std::uint16_t>(random.next()));
        else if (kind == 2 && !picks.empty())
            picks.push_back(picks[random.below(picks.size())]);
        else
            picks.push_back(getWord(data, random.below(data.size() - 1)));
    }
    return picks;
}

TEST(PaletteSearch, AnswersAsThePlainSearchOnRandomAndGameLikeRoms)
{
    // Many seeds over both kinds of data, every option: each answer hit for hit, all hits listed.
    const std::size_t windows[] = { 1, 3, 4, 8, 16, 64 };
    const std::size_t counts[] = { 1, 2, 4, 7, 16, 40 };
    for (std::uint32_t seed = 0; seed < 600; ++seed) {
        GameDataMaker random(seed + 1000);
        const std::size_t size = 2048 + random.below(12 * 1024);
        const Bytes data = seed % 2 == 0 ? filler(size, seed) : gameData(size, seed).bytes;
        rom::SearchOptions o;
        o.anyOrder = seed % 5 != 0;
        o.window = windows[random.below(std::size(windows))];
        o.tolerance = static_cast<int>(random.below(3));
        o.ignoreBit15 = random.below(3) != 0;
        o.limit = random.below(4) == 0 ? 7 : std::numeric_limits<std::size_t>::max();
        // Pieces searched side by side: small ones so that runs cross their borders.
        const std::size_t pieces[] = { 0, 2, 64, 300, 1000, 4096 };
        o.pieceBytes = pieces[random.below(std::size(pieces))];
        std::vector<std::uint16_t> picks;
        if (o.anyOrder) {
            picks = picksFrom(data, counts[random.below(std::size(counts))], random);
            o.minimumMatched = random.below(picks.size() + 1);
        } else {
            // A run that stands in the data, or one that stands there no more than by chance.
            const std::size_t n = 1 + random.below(4);
            const std::size_t at = random.below(data.size() - 2 * n);
            for (std::size_t k = 0; k < n; ++k)
                picks.push_back(getWord(data, at + 2 * k));
            if (random.below(3) == 0)
                picks[0] = 0x0000;
        }
        const rom::SearchResult fast = rom::searchPalette(data, picks, o);
        const rom::SearchResult plain = reference::searchPalette(data, picks, o);
        ASSERT_EQ(fast.total, plain.total) << "seed " << seed;
        ASSERT_EQ(fast.hits, plain.hits) << "seed " << seed;
        EXPECT_FALSE(fast.cancelled);
    }
}

TEST(PaletteSearch, AnswersAsThePlainSearchForAWholeBigPaletteInAWindowOf256)
{
    for (std::uint32_t seed = 0; seed < 6; ++seed) {
        const GameData game = gameData(12 * 1024, seed);
        GameDataMaker random(seed);
        rom::SearchOptions o;
        o.anyOrder = true;
        o.window = 256;
        o.tolerance = static_cast<int>(seed % 3);
        o.minimumMatched = seed % 2 == 0 ? 4 : 0;
        o.limit = std::numeric_limits<std::size_t>::max();
        o.pieceBytes = seed < 2 ? 0 : 1000 * seed;
        const std::vector<std::uint16_t> picks = seed < 3 ? game.bigPalette : picksFrom(game.bytes, 256, random);
        const rom::SearchResult fast = rom::searchPalette(game.bytes, picks, o);
        const rom::SearchResult plain = reference::searchPalette(game.bytes, picks, o);
        ASSERT_EQ(fast.total, plain.total) << "seed " << seed;
        ASSERT_EQ(fast.hits, plain.hits) << "seed " << seed;
    }
}

TEST(PaletteSearch, AHitsMatchedCountIsMatchedOneToOneAgain)
{
    // Counted again over the same words, each hit's count is the search's: one word within the
    // tolerance of two picks stands for one of them.
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        const Bytes data = gameData(16 * 1024, seed).bytes;
        GameDataMaker random(seed);
        rom::SearchOptions o;
        o.anyOrder = true;
        o.window = 16;
        o.tolerance = static_cast<int>(seed % 3);
        o.minimumMatched = 2;
        const std::vector<std::uint16_t> picks = picksFrom(data, 8, random);
        for (const rom::SearchHit &hit : rom::searchPalette(data, picks, o).hits)
            ASSERT_EQ(rom::matchedIn(data, hit.offset, hit.span, picks, o), hit.matched) << "seed " << seed;
    }
}

// Stops when told to, after a number of questions; notes what it was told.
class StopAfter final : public files::Progress {
public:
    explicit StopAfter(std::size_t calls) : m_calls(calls) { }
    bool stopAt(std::uint64_t done, std::uint64_t total) override
    {
        EXPECT_LE(done, total);
        EXPECT_GE(done, m_lastDone);
        m_lastDone = done;
        ++asked;
        return asked > m_calls;
    }
    std::size_t asked = 0;

private:
    std::size_t m_calls;
    std::uint64_t m_lastDone = 0;
};

TEST(PaletteSearch, StopsWhenAskedAndSaysSoAndOtherwiseAnswersAlike)
{
    const Bytes data = gameData(4 * 1024 * 1024, 7).bytes;
    for (const bool anyOrder : { true, false }) {
        for (const int tolerance : { 0, 1 }) {
            rom::SearchOptions o;
            o.anyOrder = anyOrder;
            o.tolerance = tolerance;
            const std::vector<std::uint16_t> picks { 0x0000, 0x0000 };
            StopAfter never(std::numeric_limits<std::size_t>::max());
            const rom::SearchResult told = rom::searchPalette(data, picks, o, &never);
            const rom::SearchResult alone = rom::searchPalette(data, picks, o);
            EXPECT_GE(never.asked, 1u);
            EXPECT_FALSE(told.cancelled);
            EXPECT_EQ(told.total, alone.total);
            EXPECT_EQ(told.hits, alone.hits);
            StopAfter soon(0);
            const rom::SearchResult stopped = rom::searchPalette(data, picks, o, &soon);
            EXPECT_TRUE(stopped.cancelled);
            EXPECT_EQ(soon.asked, 1u) << "stopped at once";
            EXPECT_LT(stopped.total, alone.total);
        }
    }
}

} // namespace

TEST(PaletteSearch, MatchedCountsTheDistinctPicksStandingInAHitNow)
{
    Bytes data(0x100, 0);
    putWords(data, 0x10, { 0x1111, 0x2222, 0x1111, 0x3333 });
    const rom::SearchOptions exact;
    struct Case {
        std::size_t offset;
        std::size_t span;
        std::vector<std::uint16_t> picks;
        std::size_t expected;
    };
    for (const Case &c : {
             Case { 0x10, 4, { 0x1111, 0x2222, 0x3333 }, 3 },
             Case { 0x10, 2, { 0x1111, 0x2222, 0x3333 }, 2 },
             Case { 0x10, 4, { 0x1111, 0x1111 }, 1 }, // one word picked twice counts once
             Case { 0x11, 4, { 0x1111, 0x2222 }, 0 }, // the other alignment reads other words
             Case { 0xFC, 8, { 0x0000 }, 1 }, // words past the end count as none
             Case { 0x200, 4, { 0x0000 }, 0 },
         }) {
        EXPECT_EQ(rom::matchedIn(data, c.offset, c.span, c.picks, exact), c.expected) << c.offset << "+" << c.span;
    }
    // One to one: within a level, $1111 stands for $1111 or $1112, not both.
    rom::SearchOptions near;
    near.tolerance = 1;
    EXPECT_EQ(rom::matchedIn(data, 0x10, 1, { 0x1111, 0x1112 }, near), 1u);
    EXPECT_EQ(rom::matchedIn(data, 0x10, 3, { 0x1111, 0x1112 }, near), 2u);
}
