// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/EditJournal.h"

namespace workbench {

void EditJournal::note(Source source)
{
    m_done.push_back(source);
    m_undone.clear();
}

// Entries at the end whose history cannot step are popped from the given list for good; the entry
// found stays in it, for step() to move.
std::optional<EditJournal::Source> EditJournal::lastOf(std::vector<Source> &journal, const Possible &possible)
{
    while (!journal.empty() && !possible(journal.back()))
        journal.pop_back();
    if (!journal.empty())
        return journal.back();
    // With no entry left the row's history is asked before the ROM's.
    for (Source s : { Source::Row, Source::Rom })
        if (possible(s))
            return s;
    return std::nullopt;
}

std::optional<EditJournal::Source> EditJournal::nextUndo(const Possible &canUndo) const
{
    // lastOf() pops what it passes over, so a mere question works on a copy.
    std::vector<Source> done = m_done;
    return lastOf(done, canUndo);
}

std::optional<EditJournal::Source> EditJournal::nextRedo(const Possible &canRedo) const
{
    std::vector<Source> undone = m_undone;
    return lastOf(undone, canRedo);
}

std::optional<EditJournal::Source> EditJournal::step(
    std::vector<Source> &from, std::vector<Source> &to, const Possible &possible)
{
    const std::optional<Source> source = lastOf(from, possible);
    if (!source)
        return std::nullopt;
    // The list is empty here when the source came from the fallback, and pop_back() on an empty
    // vector is undefined.
    if (!from.empty())
        from.pop_back();
    // With done { Row, Rom } and a ROM that cannot undo, Rom is dropped and Row ends up in the
    // other list.
    to.push_back(*source);
    return source;
}

std::optional<EditJournal::Source> EditJournal::undo(const Possible &canUndo)
{
    return step(m_done, m_undone, canUndo);
}

std::optional<EditJournal::Source> EditJournal::redo(const Possible &canRedo)
{
    return step(m_undone, m_done, canRedo);
}

} // namespace workbench
