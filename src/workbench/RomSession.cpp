// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/RomSession.h"

#include "color/WordText.h"
#include "files/AtomicSave.h"
#include "forms/Dialogs.h"
#include "workbench/BackgroundTask.h"
#include "workbench/LocalPath.h"

#include <QDir>
#include <QFileInfo>

namespace workbench {

namespace {

// Keeps one ROM file open for editing and carries its bytes between the disk and an editor, on a
// background task that the calling method waits for. Opening puts in a new editor only once the
// file has been read and parsed. Save and Save As both end in saveTo, which writes a snapshot and
// takes over the path only after the write succeeded. Save and patch export first compare the file
// on disk with what the editor knows, and can carry the edits onto a changed file. The last disk
// state told is remembered, so that noticeDiskChange does not repeat it.
const QString PatchFilter = QStringLiteral("IPS patch (*.ips)|*.ips|BPS patch (*.bps)|*.bps");

// The messages of the rom and files code are std::string; fromStdString reads them as UTF-8.
QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

// The file task is a child of the parent widget, and the session keeps only a plain pointer to it.
// The session gives itself no QObject parent, so its maker has to own it, and both the dialogs and
// the parent widget must outlive it.
RomSession::RomSession(forms::Dialogs &dialogs, QWidget &parent)
    : m_dialogs(dialogs), m_parent(parent),
      m_tell(dialogs, &parent, QStringLiteral("ROM"), [this](const QString &text) { emit told(text); }),
      m_files(new BackgroundTask(&parent))
{
    m_files->setObjectName(QStringLiteral("romFileTask"));
}

RomSession::~RomSession() = default;

// Built at the first call and kept until the program ends, so the returned reference stays valid.
const QString &RomSession::romFilter()
{
    static const QString filter
        = QStringLiteral("ROM files (*.sfc;*.smc;*.swc;*.fig;*.bin)|*.sfc;*.smc;*.swc;*.fig;*.bin|"
                         "All files (*.*)|*");
    return filter;
}

QString RomSession::fileName() const
{
    return QFileInfo(m_path).fileName();
}

// No signal is emitted, so the caller has to refresh what it shows. The disk state last told is
// left alone: nothing reads it while no editor is there, and the next open clears it.
void RomSession::close()
{
    m_files->cancel(); // a ROM being read is not opened after all
    m_editor.reset();
    m_path.clear();
}

bool RomSession::confirmDiscard()
{
    if (!isModified())
        return true;
    const forms::Dialogs::SaveAnswer answer = m_dialogs.askSaveChanges(&m_parent,
        QStringLiteral("The ROM \"%1\" has unsaved changes. Save them?").arg(fileName()), QStringLiteral("Save ROM"));
    switch (answer) {
    case forms::Dialogs::SaveAnswer::Save:
        // A save that fails or is cancelled gives false, so the caller keeps the ROM and its
        // edits.
        return save();
    case forms::Dialogs::SaveAnswer::Discard:
        return true;
    case forms::Dialogs::SaveAnswer::Cancel:
        break;
    }
    return false;
}

// Edits already there at the start are not asked about here; a caller that cares calls
// confirmDiscard first. Only a ROM that was unmodified at the start and modified after the read is
// asked about, as when one byte is edited while the new file loads.
bool RomSession::open(const QString &path)
{
    // Edits to the ROM open now, made while the other is read, are asked about before they go.
    const bool modifiedBefore = isModified();
    // The path is converted before the task starts and the lambda holds its own copy, so the
    // reading touches nothing of the session.
    const std::optional<rom::RomParse> read
        = m_files->runAndWait<rom::RomParse>(QStringLiteral("Opening %1...").arg(QFileInfo(path).fileName()),
            [file = localPath(path)](files::Progress &) { return rom::readRomFile(file); });
    if (!read)
        return false; // cancelled: the ROM open before stays
    if (!modifiedBefore && isModified() && !confirmDiscard())
        return false;
    rom::RomParse parsed = std::move(*read);
    // The editor and the path have not been touched yet, so the ROM open before simply goes on.
    if (!parsed.rom) {
        m_tell.failure(text(parsed.message));
        return false;
    }
    // The old editor is destroyed here, and pointers got earlier from editor() are dead. Editor,
    // path and told state all change before opened() is emitted, so that its receivers find the
    // new ROM complete.
    m_editor = std::make_unique<rom::RomEditor>(std::move(*parsed.rom), parsed.stamp);
    m_path = path;
    m_diskChangeTold.reset();
    emit opened();
    // Whole KiB, rounded down: 1049088 bytes are shown as 1024 KiB.
    m_tell.status(
        QStringLiteral("Opened %1: %2 KiB.").arg(QFileInfo(path).fileName()).arg(m_editor->image().data.size() / 1024));
    if (m_editor->image().header.mapping == rom::Mapping::None)
        m_tell.note(
            QStringLiteral("No internal header of \"%1\" scores as LoROM, HiROM or ExHiROM. It is open with file "
                           "offsets only, without SNES addresses, and saving it writes no checksum.")
                .arg(QFileInfo(path).fileName()));
    return true;
}

// Needs an open editor; save and saveAs check for one before they call.
bool RomSession::saveTo(const QString &path)
{
    // The bytes as they are now are written off the window's thread; edits made meanwhile go
    // on in the editor and stay unsaved.
    rom::RomEditor *editor = m_editor.get();
    // Shared between the writing lambda and this method, which needs the very same snapshot again
    // for noteSaved, to tell the written bytes from later edits.
    auto snapshot = std::make_shared<const rom::RomEditor::SaveSnapshot>(editor->saveSnapshot());
    rom::RomEditor::Saved saved;
    saved.checksumWritten = snapshot->checksumWritten;
    saved.result = m_files
                       ->runAndWait<rom::SaveResult>(
                           QStringLiteral("Saving %1...").arg(QFileInfo(path).fileName()),
                           [snapshot, file = localPath(path)](
                               files::Progress &) { return rom::saveFileAtomically(file, snapshot->file); },
                           BackgroundTask::Stop::Never)
                       .value_or(rom::SaveResult {});
    if (m_editor.get() != editor)
        return false; // never so: nothing drops the ROM while its file is written
    // Called after a failed write too, with the result passed along, and so ahead of the test
    // below.
    editor->noteSaved(*snapshot, saved.result);
    if (!saved.result.saved) {
        m_tell.failure(text(saved.result.message));
        return false;
    }
    // Changed only after success: when Save As fails, the next Save still goes to the old file.
    m_path = path;
    m_diskChangeTold.reset();
    emit wroteFile();
    // A message along with a successful write is a warning, and the save still counts as done.
    if (!saved.result.message.empty())
        m_tell.warning(text(saved.result.message));
    const rom::HeaderInfo &h = m_editor->image().header;
    // Both texts go into one arg call, which fills the places in a single pass. With chained
    // calls, a file name containing %2 would have the checksum put into it.
    m_tell.status(saved.checksumWritten
            ? QStringLiteral("Saved %1, checksum %2.")
                  .arg(QFileInfo(path).fileName(), text(rom::wordText(h.storedChecksum)))
            : QStringLiteral("Saved %1, without a checksum.").arg(QFileInfo(path).fileName()));
    if (!saved.checksumWritten)
        m_tell.note(QStringLiteral("\"%1\" was saved without a checksum: it has no internal header that says where the "
                                   "checksum goes.")
                        .arg(QFileInfo(path).fileName()));
    return true;
}

// Every state other than Gone gets the text for a changed file, so callers rule out Unchanged
// first.
QString RomSession::diskChangeText(files::FileIdentity::Now now) const
{
    const QString name = fileName();
    if (now == files::FileIdentity::Now::Gone)
        return QStringLiteral("\"%1\" was deleted or renamed since Quillo opened it. Save ROM As saves your edits "
                              "to a file you choose.")
            .arg(name);
    return QStringLiteral("\"%1\" was changed on disk by another program since Quillo opened it. Saving asks "
                          "whether to apply your edits to the file as it is now.")
        .arg(name);
}

void RomSession::noticeDiskChange()
{
    // While the file is written it is ours that changes it.
    if (!m_editor || m_files->busyWriting())
        return;
    const files::FileIdentity::Check now = m_editor->checkDisk(localPath(m_path));
    // State and stamp are compared together: a file changed twice has two stamps and is told
    // twice, while a second look at the same change stays silent. An empty m_diskChangeTold equals
    // no state, so the first change is told.
    if (now.now == files::FileIdentity::Now::Unchanged || m_diskChangeTold == toldOf(now))
        return;
    // Remembered before the warning, so that a call arriving while the warning is up finds this
    // change already told.
    m_diskChangeTold = toldOf(now);
    m_tell.warning(diskChangeText(now.now));
}

// Works on the bytes and the stamp that the caller's check brought, without reading the file
// again, so the edits land on the same state the user was asked about. Only the editor changes
// here; writing the file is left to the caller.
bool RomSession::applyEditsToFileOnDisk(const files::FileIdentity::Check &now)
{
    const QString name = fileName();
    if (now.failure) {
        m_tell.failure(QStringLiteral("\"%1\" cannot be read as it is now: %2.")
                           .arg(name, text(files::describe(now.failure, false))));
        return false;
    }
    const rom::RomEditor::Rebased rebased = m_editor->rebaseOnto(now.bytes, now.stamp);
    if (!rebased.applied) {
        // With no message there must be at least one conflict, as front() needs one. The first
        // offset is named and the rest counted: three conflicts add "and 2 more bytes", a single
        // one adds nothing.
        const QString why = !rebased.message.empty()
            ? text(rebased.message)
            : QStringLiteral("the other program changed bytes you edited too (ROM offset %1%2).")
                  .arg(text(rom::offsetText(rebased.conflicts.front())),
                      rebased.conflicts.size() > 1
                          ? QStringLiteral(" and %1 more bytes").arg(rebased.conflicts.size() - 1)
                          : QString());
        m_tell.failure(
            QStringLiteral("Your edits cannot be applied to \"%1\" as it is now: %2\nSave ROM As keeps them in "
                           "another file.")
                .arg(name, why));
        return false;
    }
    // The editor now stands on the file as it is, so any later change is a new one to tell. The
    // edits stay carried over even if the caller's write then fails or is cancelled.
    m_diskChangeTold.reset();
    emit carriedOntoDisk();
    return true;
}

bool RomSession::save()
{
    if (!m_editor)
        return false;
    const files::FileIdentity::Check now = m_editor->checkDisk(localPath(m_path));
    switch (now.now) {
    case files::FileIdentity::Now::Unchanged:
        return saveTo(m_path);
    // The file is not silently made again at its old path; the user picks where the edits go.
    case files::FileIdentity::Now::Gone:
        m_tell.warning(diskChangeText(now.now));
        return saveAs();
    case files::FileIdentity::Now::Changed:
        break;
    }
    // Noted before asking, so that noticeDiskChange does not warn of the same change on top of the
    // question.
    m_diskChangeTold = toldOf(now);
    const int answer = m_dialogs.askChoice(&m_parent,
        QStringLiteral("\"%1\" was changed on disk by another program since Quillo opened it.\n\nApply your edits "
                       "to the file as it is now (where the bytes you edited are still as they were), save them as "
                       "another file, or cancel?")
            .arg(fileName()),
        QStringLiteral("Save ROM"),
        { QStringLiteral("Apply My Edits to the File as It Is Now"), QStringLiteral("Save As..."),
            QStringLiteral("Cancel") });
    // Answers count from 0 in the order of the buttons: 0 applies the edits, 1 saves elsewhere,
    // and anything else leaves the file unwritten.
    if (answer == 1)
        return saveAs();
    if (answer != 0 || !applyEditsToFileOnDisk(now))
        return false;
    return saveTo(m_path);
}

bool RomSession::saveAs()
{
    if (!m_editor)
        return false;
    // Starts from the current path. Without an answer nothing changes, and false tells
    // confirmDiscard that the edits are still unsaved.
    const std::optional<QString> path
        = m_dialogs.showSave(&m_parent, QStringLiteral("Save ROM As"), romFilter(), m_path);
    if (!path)
        return false;
    return saveTo(*path);
}

// Writes only the patch: the ROM's own file and path stay as they are, and no signal but told
// comes from the export itself.
void RomSession::exportPatch()
{
    if (!m_editor)
        return;
    // A patch is made from the file as Quillo knows it: made from old bytes, it would not apply to
    // the file as another program left it.
    const files::FileIdentity::Check now = m_editor->checkDisk(localPath(m_path));
    if (now.now == files::FileIdentity::Now::Changed) {
        m_diskChangeTold = toldOf(now);
        const int answer = m_dialogs.askChoice(&m_parent,
            QStringLiteral("\"%1\" was changed on disk by another program since Quillo opened it, so a patch made "
                           "now would not fit it.\n\nApply your edits to the file as it is now (where the bytes you "
                           "edited are still as they were) and make the patch from that, or cancel?")
                .arg(fileName()),
            QStringLiteral("Export Patch"),
            { QStringLiteral("Apply My Edits to the File as It Is Now"), QStringLiteral("Cancel") });
        // Once applied, the edits stay on the new bytes in the editor, even if the file dialog
        // below is then cancelled.
        if (answer != 0 || !applyEditsToFileOnDisk(now))
            return;
    } else if (now.now == files::FileIdentity::Now::Gone && m_diskChangeTold != toldOf(now)) {
        m_diskChangeTold = toldOf(now);
        m_tell.warning(
            diskChangeText(now.now) + QStringLiteral(" The patch is made from the file as Quillo opened it."));
    }
    // Suggests a name beside the ROM. completeBaseName drops only the last suffix, so game.v2.sfc
    // becomes game.v2.ips.
    const QFileInfo info(m_path);
    const std::optional<QString> path = m_dialogs.showSave(&m_parent, QStringLiteral("Export Patch"), PatchFilter,
        info.dir().filePath(info.completeBaseName() + QStringLiteral(".ips")));
    if (!path)
        return;
    // Made and written off the window's thread from the bytes as they are now.
    struct Exported {
        // The task returns a single value, so the outcome of the write and the counts travel
        // together.
        rom::SaveResult written;
        rom::ChangeCount changes;
    };
    auto snapshot = std::make_shared<const rom::RomEditor::PatchSnapshot>(m_editor->patchSnapshot());
    const Exported exported = m_files
                                  ->runAndWait<Exported>(
                                      QStringLiteral("Exporting %1...").arg(QFileInfo(*path).fileName()),
                                      [snapshot, file = localPath(*path)](files::Progress &) {
                                          // Counted from the snapshot the patch is written from,
                                          // so the numbers told fit the patch even when editing
                                          // went on meanwhile.
                                          return Exported { rom::RomEditor::writePatch(*snapshot, file),
                                              rom::countChanges(snapshot->opened, snapshot->now) };
                                      },
                                      BackgroundTask::Stop::Never)
                                  .value_or(Exported {});
    const rom::SaveResult &written = exported.written;
    if (!written.saved) {
        m_tell.failure(text(written.message));
        return;
    }
    // Written, with a loss (an owner that could not be kept), as a save tells it.
    if (!written.message.empty())
        m_tell.warning(text(written.message));
    const rom::ChangeCount &changes = exported.changes;
    // Runs and bytes are counted apart: three neighbouring bytes edited in one run read "1 change,
    // 3 bytes".
    m_tell.status(
        QStringLiteral("Patch %1 written: %2, %3.")
            .arg(QFileInfo(*path).fileName(),
                changes.runs == 1 ? QStringLiteral("1 change") : QStringLiteral("%1 changes").arg(changes.runs),
                changes.bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(changes.bytes)));
}

} // namespace workbench
