// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The palette view's arithmetic: palettes shown at both parities, the moves of the view and of the
// selection by a word, a palette and a page, and the ROM's ends.
#include "rom/PaletteView.h"

#include <gtest/gtest.h>

namespace {

using rom::PaletteView;
using Outcome = PaletteView::Outcome;
constexpr std::size_t Size = 0x10000;
constexpr long long Line = static_cast<long long>(PaletteView::LineBytes);
constexpr long long Page = static_cast<long long>(PaletteView::ViewBytes);

// A palette shown from its first word (a hit of any search) starts a line, at either parity,
// with two lines above it where the ROM has them; the lines go on a palette's length apart.
TEST(PaletteView, APaletteShownStartsALineWithTwoLinesAboveItWhereTheRomHasThem)
{
    struct Case {
        std::size_t offset;
        std::size_t start;
        int cell;
    };
    for (const Case &c :
        {
            Case { 0x0236, 0x01F6, 32 }, // the third line's first word
            Case { 0x02B5, 0x0275, 32 }, // odd
            Case { 0x1006, 0x0FC6, 32 }, Case { 0x8021, 0x7FE1, 32 },
            Case { 0x0025, 0x0005, 16 }, // one line above it only
            Case { 0x0004, 0x0004, 0 }, Case { Size - 2, Size - 66, 32 }, // the last word: lines past the end hold none
        }) {
        PaletteView v(Size);
        ASSERT_EQ(v.showPaletteAt(c.offset), Outcome::Moved);
        EXPECT_EQ(v.start(), c.start) << std::hex << c.offset;
        EXPECT_EQ(v.selectedCell(), c.cell) << std::hex << c.offset;
        EXPECT_TRUE(v.placeChosen());
        // The view a palette on (Alt+Down): the hit a line higher, still at column 0; in the
        // first line, carried along.
        ASSERT_EQ(v.moveView(Line), Outcome::Moved);
        EXPECT_EQ(v.start(), c.start + PaletteView::LineBytes);
        EXPECT_EQ(v.selectedCell(), c.cell >= 16 ? c.cell - 16 : c.cell) << std::hex << c.offset;
    }
    PaletteView v(Size);
    EXPECT_EQ(v.showPaletteAt(Size - 1), Outcome::Ignored); // half a word
    EXPECT_FALSE(v.placeChosen());
}

// The view moves; a selected word stays where it is in the ROM while in view, else moves along.
TEST(PaletteView, MovingTheViewKeepsOrCarriesTheSelection)
{
    struct Step {
        long long bytes;
        Outcome outcome;
        std::size_t start;
        std::optional<std::size_t> selected;
    };
    PaletteView v(Size);
    ASSERT_EQ(v.setStart(0x100), Outcome::Moved);
    ASSERT_EQ(v.selectCell(1), Outcome::Moved); // 0x102
    for (const Step &s : {
             Step { 2, Outcome::Moved, 0x102, 0x102 }, // forward a word: still in view
             Step { 2, Outcome::Moved, 0x104, 0x104 }, // out of view at 0x102: carried along
             Step { -2, Outcome::Moved, 0x102, 0x104 }, // in view again where it is
             Step { Line, Outcome::Moved, 0x122, 0x124 },
             Step { Page, Outcome::Moved, 0x222, 0x224 },
             Step { -Page, Outcome::Moved, 0x122, 0x124 },
             Step { -Line, Outcome::Moved, 0x102, 0x124 },
             Step { -0x103, Outcome::Refused, 0x102, 0x124 }, // before the start
             Step { -0x102, Outcome::Moved, 0x000, 0x022 },
         }) {
        SCOPED_TRACE(s.bytes);
        EXPECT_EQ(v.moveView(s.bytes), s.outcome);
        EXPECT_EQ(v.start(), s.start);
        EXPECT_EQ(v.selected(), s.selected);
    }
    // At the end: the last word may start the view, the byte after it may not.
    EXPECT_EQ(v.moveView(static_cast<long long>(Size) - 2), Outcome::Moved);
    EXPECT_EQ(v.selected(), std::nullopt) << "no word to carry the selection to";
    EXPECT_EQ(v.moveView(1), Outcome::Refused);
    EXPECT_EQ(v.setStart(Size - 1), Outcome::Ignored);
    EXPECT_EQ(v.start(), Size - 2);
}

// The selection moves by a word, a line and a page; the view follows by whole lines, and a page
// moves the view with it.
TEST(PaletteView, MovingTheSelectionMovesTheViewByWholeLines)
{
    struct Step {
        long long words;
        Outcome outcome;
        long long selected; // words from 0x101
        long long start; // lines from 0x101
    };
    PaletteView v(Size);
    ASSERT_EQ(v.setStart(0x101), Outcome::Moved);
    EXPECT_EQ(v.selected(), std::nullopt);
    for (const Step &s : {
             Step { 1, Outcome::Moved, 0, 0 }, // nothing selected: the first cell
             Step { 16, Outcome::Moved, 16, 0 },
             Step { 127 - 16, Outcome::Moved, 127, 0 },
             Step { 1, Outcome::Moved, 128, 1 }, // past the view: one line on
             Step { -129, Outcome::Moved, -1, -1 }, // before it: one line back
             Step { 128, Outcome::Moved, 127, 7 }, // a page: the view with it
             Step { -128, Outcome::Moved, -1, -1 },
             Step { -0x80, Outcome::Refused, -1, -1 }, // before the ROM's start
             Step { -0x7F, Outcome::Moved, -0x80, -8 },
         }) {
        SCOPED_TRACE(s.words);
        EXPECT_EQ(v.moveSelection(s.words), s.outcome);
        EXPECT_EQ(v.selected(), 0x101 + 2 * s.selected);
        EXPECT_EQ(static_cast<long long>(v.start()), 0x101 + Line * s.start);
        EXPECT_EQ(v.selectedCell(), static_cast<int>((*v.selected() - v.start()) / 2));
    }
    // Lines stand at the view's offsets: the start cannot go below the first line (at 1), where
    // the selection at 1 is its first cell.
    EXPECT_EQ(v.start(), 1u);
    // Past the ROM's end.
    ASSERT_EQ(v.showPaletteAt(Size - 2), Outcome::Moved);
    EXPECT_EQ(v.moveSelection(1), Outcome::Refused);
    EXPECT_EQ(v.selected(), Size - 2);
}

TEST(PaletteView, CellsOutOfTheRomOrTheViewSelectNothing)
{
    PaletteView v(Size);
    ASSERT_EQ(v.setStart(Size - 4), Outcome::Moved);
    EXPECT_EQ(v.selectCell(2), Outcome::Ignored); // past the end
    EXPECT_EQ(v.selectCell(-1), Outcome::Ignored);
    EXPECT_EQ(v.selectCell(1), Outcome::Moved);
    EXPECT_EQ(v.selected(), Size - 2);
    // Out of view (another start) the selection has no cell; a new start drops it.
    EXPECT_EQ(v.setStart(0), Outcome::Moved);
    EXPECT_EQ(v.selected(), std::nullopt);
    EXPECT_EQ(v.selectedCell(), -1);
    EXPECT_TRUE(v.placeChosen());
    // An odd view holds no word at an even offset.
    ASSERT_EQ(v.setStart(1), Outcome::Moved);
    EXPECT_FALSE(v.inView(2));
    EXPECT_TRUE(v.inView(3));
    EXPECT_FALSE(v.inView(1 + PaletteView::ViewBytes));
    v.reset(0);
    EXPECT_FALSE(v.placeChosen());
    EXPECT_EQ(v.moveView(2), Outcome::Refused);
    EXPECT_EQ(v.moveSelection(1), Outcome::Ignored);
}

} // namespace
