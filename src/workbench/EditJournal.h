// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace workbench {

// The order in which changes were made in the workbench's two histories, the row's and the
// ROM's, so that one Undo and one Redo take back the last change of either. The histories keep
// the changes; the journal keeps only which one came when. An entry whose change is gone from its
// history (a ROM closed, the ROM's own Undo used) is passed over; with no entry left, a history
// that can still step is taken.
class EditJournal {
public:
    enum class Source { Row, Rom };
    // Whether a source's history can undo (or redo) now.
    using Possible = std::function<bool(Source)>;

    // A new change of `source`: what could be redone is dropped.
    void note(Source source);
    // The source that Undo (Redo) would step next, nothing when none can.
    std::optional<Source> nextUndo(const Possible &canUndo) const;
    std::optional<Source> nextRedo(const Possible &canRedo) const;
    // The source to undo (redo) now, its entry moved to the other list; the caller steps it.
    std::optional<Source> undo(const Possible &canUndo);
    std::optional<Source> redo(const Possible &canRedo);

private:
    static std::optional<Source> lastOf(std::vector<Source> &journal, const Possible &possible);
    static std::optional<Source> step(std::vector<Source> &from, std::vector<Source> &to, const Possible &possible);

    std::vector<Source> m_done;
    std::vector<Source> m_undone;
};

} // namespace workbench
