// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "palette/PaletteRow.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using palette::PaletteRow;
using palette::RowEntries;
using palette::RowEntry;
using Colors = std::vector<ColorValue>;

namespace {

PaletteRow rowOf(const Colors &colors)
{
    PaletteRow row;
    row.replace(palette::pickedEntries(colors));
    row.resetHistory();
    return row;
}

// The row's picked colours (the tests of its changes hold no words).
Colors colorsOf(const PaletteRow &row)
{
    Colors colors;
    for (const RowEntry &e : row.entries())
        colors.push_back(e.pickedColor());
    return colors;
}

RowEntry p(ColorValue c)
{
    return RowEntry::picked(c);
}

} // namespace

TEST(PaletteRow, EveryChangeGivesItsRowAndUndoesAndRedoes)
{
    struct Case {
        const char *name;
        std::function<bool(PaletteRow &)> change;
        Colors after;
    };
    const Colors start { 1, 2, 3, 4 };
    const std::vector<Case> cases {
        { "append", [](PaletteRow &r) { return r.append(p(9)); }, { 1, 2, 3, 4, 9 } },
        { "append all",
            [](PaletteRow &r) {
                return r.appendAll({ p(7), p(8) });
            },
            { 1, 2, 3, 4, 7, 8 } },
        { "remove first", [](PaletteRow &r) { return r.remove(0); }, { 2, 3, 4 } },
        { "remove last", [](PaletteRow &r) { return r.remove(3); }, { 1, 2, 3 } },
        { "move forward", [](PaletteRow &r) { return r.move(0, 2); }, { 2, 3, 1, 4 } },
        { "move back", [](PaletteRow &r) { return r.move(3, 1); }, { 1, 4, 2, 3 } },
        { "move to the end", [](PaletteRow &r) { return r.move(1, 3); }, { 1, 3, 4, 2 } },
        { "clear", [](PaletteRow &r) { return r.clear(); }, {} },
        { "replace", [](PaletteRow &r) { return r.replace({ p(5) }); }, { 5 } },
        { "splice grows",
            [](PaletteRow &r) {
                return r.splice(1, 2, { p(6), p(6), p(6) });
            },
            { 1, 6, 6, 6, 4 } },
        { "splice shrinks", [](PaletteRow &r) { return r.splice(1, 2, {}); }, { 1, 4 } },
        { "splice at the end", [](PaletteRow &r) { return r.splice(4, 0, { p(5) }); }, { 1, 2, 3, 4, 5 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PaletteRow row = rowOf(start);
        ASSERT_TRUE(c.change(row));
        EXPECT_EQ(colorsOf(row), c.after);
        ASSERT_TRUE(row.undo());
        EXPECT_EQ(colorsOf(row), start);
        EXPECT_FALSE(row.canUndo());
        ASSERT_TRUE(row.redo());
        EXPECT_EQ(colorsOf(row), c.after);
        EXPECT_FALSE(row.canRedo());
    }
}

TEST(PaletteRow, ChangesThatDoNotFitOrChangeNothingAreNotRecorded)
{
    struct Case {
        const char *name;
        Colors start;
        std::function<bool(PaletteRow &)> change;
    };
    Colors full(PaletteRow::Capacity, 0x123456);
    const std::vector<Case> cases {
        { "append to a full row", full, [](PaletteRow &r) { return r.append(p(1)); } },
        { "append two with room for one", Colors(15, 1),
            [](PaletteRow &r) {
                return r.appendAll({ p(2), p(3) });
            } },
        { "append nothing", { 1 }, [](PaletteRow &r) { return r.appendAll({}); } },
        { "remove past the end", { 1, 2 }, [](PaletteRow &r) { return r.remove(2); } },
        { "move past the end", { 1, 2 }, [](PaletteRow &r) { return r.move(0, 2); } },
        { "move onto itself", { 1, 2 }, [](PaletteRow &r) { return r.move(1, 1); } },
        { "clear an empty row", {}, [](PaletteRow &r) { return r.clear(); } },
        { "replace by seventeen", { 1 }, [](PaletteRow &r) { return r.replace(RowEntries(17, p(2))); } },
        { "replace by the same", { 1, 2 },
            [](PaletteRow &r) {
                return r.replace({ p(1), p(2) });
            } },
        { "splice past the end", { 1, 2 }, [](PaletteRow &r) { return r.splice(1, 2, { p(3) }); } },
        { "splice beyond the capacity", Colors(15, 1),
            [](PaletteRow &r) {
                return r.splice(0, 1, { p(1), p(2), p(3) });
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PaletteRow row = rowOf(c.start);
        EXPECT_FALSE(c.change(row));
        EXPECT_EQ(colorsOf(row), c.start);
        EXPECT_FALSE(row.canUndo());
    }
}

TEST(PaletteRow, AChangeAfterUndoDropsTheRedoAndUndoWalksBackEveryStep)
{
    PaletteRow row;
    row.append(p(1));
    row.append(p(2));
    row.append(p(3));
    ASSERT_TRUE(row.undo());
    EXPECT_EQ(colorsOf(row), (Colors { 1, 2 }));
    row.append(p(4));
    EXPECT_FALSE(row.canRedo());
    EXPECT_FALSE(row.redo());
    EXPECT_EQ(colorsOf(row), (Colors { 1, 2, 4 }));
    for (const Colors &earlier : { Colors { 1, 2 }, Colors { 1 }, Colors {} }) {
        ASSERT_TRUE(row.undo());
        EXPECT_EQ(colorsOf(row), earlier);
    }
    EXPECT_FALSE(row.undo());
    EXPECT_EQ(row.room(), PaletteRow::Capacity);
}

// A picked colour's word follows the screen curve it is read with; a word stays the word under
// every curve, and only the colour it shows follows the curve.
TEST(RowEntry, APickedColorsWordFollowsTheCurveAndAWordNeverChanges)
{
    const ColorValue yellow = 0x0000E8FF; // #FFE800 as 0x00BBGGRR
    const RowEntries entries { RowEntry::picked(yellow), RowEntry::ofWord(0x0213) };
    std::vector<palette::SnesWord> pickedWords;
    for (const palette::BuiltInCurve which : palette::BuiltInCurves) {
        const palette::ScreenCurve &curve = palette::builtInCurve(which);
        SCOPED_TRACE(curve.name());
        const std::vector<palette::SnesWord> words = palette::wordsUnder(entries, curve);
        EXPECT_EQ(words[0], curve.wordOf(yellow));
        EXPECT_EQ(words[1], 0x0213);
        const std::vector<ColorValue> shown = palette::colorsUnder(entries, curve);
        EXPECT_EQ(shown[0], yellow);
        EXPECT_EQ(shown[1], curve.colorOf(0x0213));
        pickedWords.push_back(words[0]);
    }
    // The curves do tell this colour apart, so the word above did follow them.
    EXPECT_NE(std::count(pickedWords.begin(), pickedWords.end(), pickedWords.front()),
        static_cast<std::ptrdiff_t>(pickedWords.size()));
}

// The row shared with another program: the other's row is taken in as no step of this one's,
// and undo and redo apply this program's own steps to the row as it is now, so the other's
// entries stay.
TEST(PaletteRow, UndoAndRedoApplyOwnStepsToTheRowAnotherProgramChanged)
{
    struct Case {
        const char *name;
        Colors start;
        std::function<bool(PaletteRow &)> own;
        Colors theirs; // the row as the other program left it after the own step
        Colors undone;
        Colors redone;
    };
    const std::vector<Case> cases {
        { "they add after an own add", {}, [](PaletteRow &r) { return r.append(p(0xFF)); }, { 0xFF, 0xFF00 },
            { 0xFF00 }, { 0xFF, 0xFF00 } },
        { "they add in front of an own add", { 1 }, [](PaletteRow &r) { return r.append(p(2)); }, { 9, 1, 2 }, { 9, 1 },
            { 9, 1, 2 } },
        { "an own removal goes back after its neighbour", { 1, 2, 3 }, [](PaletteRow &r) { return r.remove(1); },
            { 9, 1, 3 }, { 9, 1, 2, 3 }, { 9, 1, 3 } },
        { "an own move", { 1, 2, 3 }, [](PaletteRow &r) { return r.move(0, 2); }, { 2, 3, 1, 9 }, { 1, 2, 3, 9 },
            { 2, 3, 1, 9 } },
        { "an own replacement of the whole row", { 1, 2 },
            [](PaletteRow &r) {
                return r.replace({ p(5), p(6) });
            },
            { 5, 6, 9 }, { 1, 2, 9 }, { 5, 6, 9 } },
        { "an own clear", { 1, 2 }, [](PaletteRow &r) { return r.clear(); }, { 9 }, { 1, 2, 9 }, { 9 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PaletteRow row = rowOf(c.start);
        ASSERT_TRUE(c.own(row));
        ASSERT_TRUE(row.takeIn(palette::pickedEntries(c.theirs)));
        ASSERT_TRUE(row.undo());
        EXPECT_EQ(colorsOf(row), c.undone);
        EXPECT_FALSE(row.canUndo()) << "taking their row in became a step";
        ASSERT_TRUE(row.redo());
        EXPECT_EQ(colorsOf(row), c.redone);
    }
}

TEST(PaletteRow, TheirRowIsNoStepAndAnOwnStepTheyUndidIsDropped)
{
    PaletteRow row;
    EXPECT_TRUE(row.takeIn({ p(1), p(2) }));
    EXPECT_FALSE(row.canUndo());
    EXPECT_FALSE(row.takeIn({ p(1), p(2) }));
    // More than fits: what fits is taken.
    EXPECT_TRUE(row.takeIn(RowEntries(20, p(3))));
    EXPECT_EQ(row.size(), PaletteRow::Capacity);

    // The other program removed the colour this one added: nothing to take back.
    row = rowOf({ 1 });
    ASSERT_TRUE(row.append(p(7)));
    ASSERT_TRUE(row.append(p(8)));
    ASSERT_TRUE(row.takeIn({ p(1), p(8) }));
    ASSERT_TRUE(row.undo());
    EXPECT_EQ(colorsOf(row), (Colors { 1 }));
    EXPECT_FALSE(row.undo());
    EXPECT_EQ(colorsOf(row), (Colors { 1 }));
    EXPECT_FALSE(row.canUndo());
    // A redo that no longer fits changes nothing either.
    ASSERT_TRUE(row.takeIn(RowEntries(16, p(4))));
    EXPECT_FALSE(row.redo());
    EXPECT_EQ(row.size(), PaletteRow::Capacity);
}

// Where the row's words differ from the ones last seen, place by place: a changed word, and a
// place only one of the two rows has (the row grew or shrank since).
TEST(WordChanges, ListEachPlaceWhoseWordDiffersFromTheOneSeen)
{
    using palette::WordChange;
    using Words = std::vector<palette::SnesWord>;
    struct Case {
        const char *name;
        Words seen;
        Words now;
        std::vector<WordChange> changes;
    };
    for (const Case &c : {
             Case { "the same", { 0x0213, 0x7FFF }, { 0x0213, 0x7FFF }, {} },
             Case { "both empty", {}, {}, {} },
             Case { "one changed", { 0x0213, 0x7FFF }, { 0x0212, 0x7FFF }, { { 0, 0x0213, 0x0212 } } },
             Case { "grown", { 0x0213 }, { 0x0213, 0x03E0 }, { { 1, std::nullopt, 0x03E0 } } },
             Case { "shrunk and changed", { 0x0001, 0x0002, 0x0003 }, { 0x0002 },
                 { { 0, 0x0001, 0x0002 }, { 1, 0x0002, std::nullopt }, { 2, 0x0003, std::nullopt } } },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(palette::wordChanges(c.seen, c.now), c.changes);
    }
}
