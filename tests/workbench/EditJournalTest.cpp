// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The workbench's one Undo over two histories: the order of changes of the row and of the ROM,
// entries whose change is gone passed over, and a history that steps without an entry.
#include "workbench/EditJournal.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using workbench::EditJournal;
using Source = EditJournal::Source;

// Two histories as steps done and undone, played through the journal as the window plays them.
struct Histories {
    std::array<int, 2> done {};
    std::array<int, 2> undone {};
    EditJournal journal;

    static std::size_t at(Source s) { return s == Source::Row ? 0 : 1; }
    bool canUndo(Source s) const { return done[at(s)] > 0; }
    bool canRedo(Source s) const { return undone[at(s)] > 0; }
    void edit(Source s)
    {
        ++done[at(s)];
        undone[at(s)] = 0;
        journal.note(s);
    }
    // 'u' or 'r': the source stepped, '-' for none.
    char step(bool undo)
    {
        const auto can = [this, undo](Source s) { return undo ? canUndo(s) : canRedo(s); };
        const std::optional<Source> s = undo ? journal.undo(can) : journal.redo(can);
        if (!s)
            return '-';
        (undo ? done : undone)[at(*s)]--;
        (undo ? undone : done)[at(*s)]++;
        return *s == Source::Row ? 'R' : 'M';
    }
};

// Each script: R and M a change of the row and of the ROM, u and r the workbench's Undo and
// Redo, m the ROM's own Undo, x the ROM closed; `stepped` is what each u and r took back or
// forth, in turn (R the row, M the ROM, - nothing).
TEST(EditJournal, UndoAndRedoFollowTheOrderOfChangesOfBothHistories)
{
    struct Case {
        const char *script;
        const char *stepped;
    };
    for (const Case &c : {
             Case { "RMRuuu", "RMR" },
             Case { "RMuurr", "MRRM" },
             Case { "RMuuu", "MR-" },
             Case { "RMurR r", "MM-" }, // a new change drops the redo list
             Case { "RMmu", "R" }, // the ROM's own Undo: its entry is passed over
             Case { "MRxuu", "R-" }, // the ROM closed: nothing of it to take back
             Case { "Mmr", "M" }, // nothing noted to redo, but the ROM can: it is stepped
             Case { "", "" },
         }) {
        SCOPED_TRACE(c.script);
        Histories h;
        std::string stepped;
        for (const char *p = c.script; *p; ++p) {
            switch (*p) {
            case 'R':
                h.edit(Source::Row);
                break;
            case 'M':
                h.edit(Source::Rom);
                break;
            case 'm':
                --h.done[1];
                ++h.undone[1];
                break;
            case 'x':
                h.done[1] = h.undone[1] = 0;
                break;
            case 'u':
            case 'r':
                stepped += h.step(*p == 'u');
                break;
            default:
                break;
            }
        }
        EXPECT_EQ(stepped, c.stepped);
    }
}

// What the Edit menu's captions say comes next, and asking it changes nothing.
TEST(EditJournal, TheNextStepIsToldWithoutTakingIt)
{
    Histories h;
    h.edit(Source::Row);
    h.edit(Source::Rom);
    const auto canUndo = [&](Source s) { return h.canUndo(s); };
    const auto canRedo = [&](Source s) { return h.canRedo(s); };
    EXPECT_EQ(h.journal.nextUndo(canUndo), Source::Rom);
    EXPECT_EQ(h.journal.nextUndo(canUndo), Source::Rom);
    EXPECT_EQ(h.journal.nextRedo(canRedo), std::nullopt);
    EXPECT_EQ(h.step(true), 'M');
    EXPECT_EQ(h.journal.nextUndo(canUndo), Source::Row);
    EXPECT_EQ(h.journal.nextRedo(canRedo), Source::Rom);
}

} // namespace
