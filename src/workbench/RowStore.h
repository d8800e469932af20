// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "files/FileAccess.h"
#include "palette/PaletteRow.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace workbench {

// Where the workbench's row lives between runs, in the user's state folder; written whole and
// atomically on every change, so that it survives however the program ends. Several programs
// may share it: each change is made under a lock, on the row as the file holds it then.
class RowStore {
public:
    explicit RowStore(QString path) : m_path(std::move(path)) { }
    // palette-row.txt in the program's state folder ($XDG_STATE_HOME/quillo when XDG_STATE_HOME
    // is an absolute path, else ~/.local/state/quillo).
    static QString defaultPath();

    const QString &path() const { return m_path; }

    struct Loaded {
        palette::RowEntries entries;
        // Empty unless the file was there but could not be used; says what happened to it.
        QString problem;
    };
    // A missing file is an empty row. A damaged one is an empty row and a problem; the damaged
    // file is kept beside, as palette-row.txt.damaged (or .damaged-2 and on, so that no earlier
    // copy is lost), so that the next save does not destroy it.
    Loaded load();

    // A change in progress: the lock on the row file, and the row as the file holds it now when
    // another program saved it since this one last read or wrote it.
    struct Change {
        std::unique_ptr<files::FileLock> lock;
        std::optional<palette::RowEntries> theirs;
        QString problem; // the row could not be locked or re-read: what was done instead
    };
    // Takes the lock and re-reads the file; the caller applies `theirs`, makes its change and
    // calls save() before the Change ends.
    Change beginChange();
    // The row as another program saved it since this one last read or wrote it (no lock taken):
    // for showing, when the window comes back to the front.
    std::optional<palette::RowEntries> theirs();

    // An empty text when saved, else the reason for the user.
    QString save(const palette::RowEntries &entries);

private:
    struct Read {
        bool exists = false;
        std::optional<palette::RowEntries> entries;
        QString reason; // why the file cannot be used, when it exists and entries is empty
    };
    Read read() const;
    // Sets a damaged file aside without replacing an earlier one; the name it got, or nothing.
    std::optional<QString> setAside();

    QString m_path;
    // The row as this program last read or wrote the file.
    std::optional<palette::RowEntries> m_known;
    // Set when a damaged file could not be set aside: saving would destroy it.
    bool m_saveRefused = false;
};

} // namespace workbench
