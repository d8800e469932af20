// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "files/FileIdentity.h"
#include "rom/RomEditor.h"
#include "workbench/Teller.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace forms {
class Dialogs;
}

namespace workbench {

class BackgroundTask;

// The open ROM as a file: opening it, saving it (in place or as another file), exporting a
// patch, and another program's change of the file on disk, each asked and told as the user
// needs. What is shown of the ROM is the panel's; it follows the signals.
class RomSession final : public QObject {
    Q_OBJECT
public:
    RomSession(forms::Dialogs &dialogs, QWidget &parent);
    ~RomSession() override;

    // The ROM being edited; null when none is open.
    rom::RomEditor *editor() const { return m_editor.get(); }
    const QString &path() const { return m_path; }
    // Edits not yet saved.
    bool isModified() const { return m_editor && m_editor->isModified(); }

    // Opens a file as the ROM, the one before dropped; true when opened. A file that is no ROM
    // is told and the ROM open stays.
    bool open(const QString &path);
    // Drops the ROM and its edits without asking.
    void close();
    // With unsaved edits, asks Save / Discard / Cancel; true when saved or to be dropped.
    bool confirmDiscard();
    // Save ROM: in place, asking first when another program changed or removed the file.
    bool save();
    bool saveAs();
    void exportPatch();
    // Tells once for each change when another program changed, deleted or renamed the file.
    void noticeDiskChange();

    static const QString &romFilter();

    // The file read or written off the window's thread, waited for with the window going on: a
    // read can be cancelled, a write is never stopped halfway.
    BackgroundTask *fileTask() const { return m_files; }

signals:
    // Another ROM is open: everything shown of the ROM is shown anew.
    void opened();
    // The ROM was saved: its name, checksum and state are shown anew.
    void wroteFile();
    // The ROM is the file as another program left it, the edits carried onto it.
    void carriedOntoDisk();
    // What a command did, for the status line.
    void told(const QString &text);

private:
    bool saveTo(const QString &path);
    // The ROM as it is on disk now, given a change there: its edits carried onto it (asked first
    // by the caller); false, and told, when they cannot be.
    bool applyEditsToFileOnDisk(const files::FileIdentity::Check &now);
    QString diskChangeText(files::FileIdentity::Now now) const;
    QString fileName() const;

    forms::Dialogs &m_dialogs;
    QWidget &m_parent;
    Teller m_tell;
    std::unique_ptr<rom::RomEditor> m_editor;
    BackgroundTask *m_files = nullptr;
    QString m_path;
    // The state of the file on disk that the user was last told of (or asked about), so that
    // each change of it is told once: a file changed, then deleted, is told twice.
    struct Told {
        files::FileIdentity::Now now;
        files::FileStamp stamp;
        bool operator==(const Told &) const = default;
    };
    static Told toldOf(const files::FileIdentity::Check &check) { return { check.now, check.stamp }; }
    std::optional<Told> m_diskChangeTold;
};

} // namespace workbench
