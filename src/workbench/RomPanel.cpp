// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/RomPanel.h"

#include "color/WordText.h"
#include "forms/Dialogs.h"
#include "palette/PaletteRow.h"
#include "palette/SnesLevels.h"
#include "workbench/BackgroundTask.h"
#include "workbench/ColorHost.h"
#include "workbench/LocalPath.h"
#include "workbench/RomFindPage.h"
#include "workbench/RomPalettePage.h"
#include "workbench/WordEditor.h"
#include "workbench/WordGrid.h"

#include <QAction>
#include <QFileInfo>
#include <QVBoxLayout>
#include <algorithm>

namespace workbench {

namespace {

// Turns commands, clicks and finished searches into changes of the session's editor or of the
// palette view, then fills both pages anew from that state. The editor is null while no ROM is
// open, so handlers test it or rely on their action being disabled. Changes of the data end in
// afterEdit, which refreshes grid, hits, info, actions and title together. The last search's picks
// and options are kept with its result, since marks and match counts are worked out again after
// each edit. m_liveAt ties the values typed into the word editor to one undo step, so other edits
// clear it before they write.
constexpr std::size_t PaletteWords = rom::PaletteView::LineWords;
static_assert(PaletteWords == WordGrid::Columns && rom::PaletteView::Cells == WordGrid::Cells,
    "the grid shows the palette view cell for cell");

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

// The order in the body matters: the pages are built from the actions, and the first fill needs
// the pages. No screen curve can have been set yet, so this first fill reads words by bit
// replication. The title needs no update, as it starts empty and no ROM is open.
RomPanel::RomPanel(ColorHost &host, forms::Dialogs &dialogs, RowColors rowColors, QWidget *parent)
    : QWidget(parent), m_host(host), m_dialogs(dialogs), m_tell(dialogs, this, QStringLiteral("ROM")),
      m_rowColors(std::move(rowColors)), m_session(dialogs, *this)
{
    m_tell.setStatusLine([this](const QString &text) { emit told(text); });
    connect(&m_session, &RomSession::told, this, &RomPanel::told);
    connect(&m_session, &RomSession::opened, this, &RomPanel::showNewRom);
    connect(&m_session, &RomSession::wroteFile, this, [this] {
        showInfo();
        updateActions();
        updateTitle();
    });
    // The data may have another length now, so the view learns the size before showPalette reads
    // words through it. The search result is kept: showHits reads the words and counts the matches
    // again over the new data.
    connect(&m_session, &RomSession::carriedOntoDisk, this, [this] {
        m_view.setDataSize(m_session.editor()->image().data.size());
        showInfo();
        showHits();
        showPalette();
        updateActions();
        updateTitle();
        emit edited();
    });
    buildActions();
    buildLayout();
    refreshRow();
    showInfo();
    showHits();
    showPalette();
    updateActions();
}

RomPanel::~RomPanel() = default;

void RomPanel::buildActions()
{
    // The action is taken by reference to its pointer, so the same helper fills the members and
    // the local pointer of the view moves below. Empty keys leave an action without a shortcut, as
    // for undo and redo.
    const auto make = [this](QAction *&action, const QString &caption, const QKeySequence &keys, const char *name) {
        action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        if (!keys.isEmpty())
            action->setShortcut(keys);
        addAction(action);
    };
    make(m_open, QStringLiteral("Open ROM"), QKeySequence(QStringLiteral("Ctrl+Shift+O")), "actionOpenRom");
    make(m_find, QStringLiteral("Find in ROM"), QKeySequence(QStringLiteral("Ctrl+F")), "actionFindInRom");
    make(m_setFromCurrent, QStringLiteral("Set ROM Color from Current"), QKeySequence(QStringLiteral("Ctrl+Shift+R")),
        "actionSetRomColorFromCurrent");
    make(m_writeRow, QStringLiteral("Write Row to ROM"), QKeySequence(QStringLiteral("Ctrl+Shift+W")),
        "actionWriteRowToRom");
    make(m_undo, QStringLiteral("Undo ROM Edit"), {}, "actionUndoRomEdit");
    make(m_redo, QStringLiteral("Redo ROM Edit"), {}, "actionRedoRomEdit");
    make(m_save, QStringLiteral("Save ROM"), QKeySequence(QStringLiteral("Ctrl+S")), "actionSaveRom");
    make(m_saveAs, QStringLiteral("Save ROM As"), QKeySequence(QStringLiteral("Ctrl+Shift+S")), "actionSaveRomAs");
    make(m_exportPatch, QStringLiteral("Export Patch"), QKeySequence(QStringLiteral("Ctrl+Shift+E")),
        "actionExportPatch");
    make(m_nextHit, QStringLiteral("Next Hit"), QKeySequence(Qt::Key_F3), "actionNextHit");
    make(m_previousHit, QStringLiteral("Previous Hit"), QKeySequence(Qt::SHIFT | Qt::Key_F3), "actionPreviousHit");
    connect(m_nextHit, &QAction::triggered, this, [this] { stepHit(1); });
    connect(m_previousHit, &QAction::triggered, this, [this] { stepHit(-1); });
    struct Move {
        const char *caption;
        const char *name;
        QKeySequence keys;
        long long bytes;
    };
    // Made signed before they are negated below: a move back is a negative count of bytes, and an
    // unsigned size would wrap to a huge one instead.
    const long long line = static_cast<long long>(rom::PaletteView::LineBytes);
    const long long page = static_cast<long long>(rom::PaletteView::ViewBytes);
    for (const Move &m : {
             Move { "Back a Word", "actionViewBackWord", QKeySequence(Qt::ALT | Qt::Key_Left), -2 },
             Move { "Forward a Word", "actionViewForwardWord", QKeySequence(Qt::ALT | Qt::Key_Right), 2 },
             Move { "Previous Palette", "actionViewPreviousPalette", QKeySequence(Qt::ALT | Qt::Key_Up), -line },
             Move { "Next Palette", "actionViewNextPalette", QKeySequence(Qt::ALT | Qt::Key_Down), line },
             Move { "Previous Page", "actionViewPreviousPage", QKeySequence(Qt::ALT | Qt::Key_PageUp), -page },
             Move { "Next Page", "actionViewNextPage", QKeySequence(Qt::ALT | Qt::Key_PageDown), page },
         }) {
        QAction *a = nullptr;
        make(a, QLatin1String(m.caption), m.keys, m.name);
        // Copied out of the loop's element, because the list of moves is gone after the loop while
        // the lambda runs at each later trigger.
        const long long bytes = m.bytes;
        connect(a, &QAction::triggered, this, [this, bytes] { moveView(bytes); });
        m_viewMoves.push_back(a);
    }
    connect(m_open, &QAction::triggered, this, &RomPanel::openFromDialog);
    connect(m_find, &QAction::triggered, this, &RomPanel::find);
    connect(m_setFromCurrent, &QAction::triggered, this, &RomPanel::setFromCurrent);
    connect(m_writeRow, &QAction::triggered, this, &RomPanel::writeRow);
    // No test for an editor here: updateActions enables this action only while canUndo holds,
    // which includes an open ROM. The live edit is ended first; otherwise the next value from the
    // word editor would undo one more step, taking it for its own.
    connect(m_undo, &QAction::triggered, this, [this] {
        m_liveAt.reset();
        m_session.editor()->undo();
        afterEdit();
        m_tell.status(QStringLiteral("Undid a ROM edit."));
    });
    connect(m_redo, &QAction::triggered, this, [this] {
        m_liveAt.reset();
        m_session.editor()->redo();
        afterEdit();
        m_tell.status(QStringLiteral("Redid a ROM edit."));
    });
    connect(m_save, &QAction::triggered, &m_session, &RomSession::save);
    connect(m_saveAs, &QAction::triggered, &m_session, &RomSession::saveAs);
    connect(m_exportPatch, &QAction::triggered, &m_session, &RomSession::exportPatch);
}

void RomPanel::buildLayout()
{
    // The braces fill Commands by position, so their order must follow the struct: open, save,
    // save as, export patch, find. A swapped pair would compile and put the wrong command on a
    // button.
    m_findPage = new RomFindPage({ m_open, m_save, m_saveAs, m_exportPatch, m_find }, this);
    m_palettePage = new RomPalettePage(m_viewMoves, { m_setFromCurrent, m_writeRow, m_undo, m_redo }, this);
    auto *pages = new QVBoxLayout(this);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->addWidget(m_findPage, 1);
    pages->addWidget(m_palettePage);
    m_searchTask = new BackgroundTask(m_findPage);
    m_searchTask->setObjectName(QStringLiteral("romSearchTask"));
    m_findPage->placeWork(m_session.fileTask(), m_searchTask);
    // The file commands are disabled while a file is read or written, so the actions are looked at
    // again whenever that work starts or ends.
    connect(m_session.fileTask(), &BackgroundTask::runningChanged, this, &RomPanel::updateActions);
    connect(m_findPage, &RomFindPage::hitChosen, this, [this](std::size_t offset) {
        if (m_session.editor())
            showPaletteAt(offset);
    });
    connect(m_findPage, &RomFindPage::hitActivated, this, &RomPanel::hitActivated);
    WordGrid *grid = m_palettePage->grid();
    // The selection moves first, so the word read afterwards is the one now selected. Its colour
    // under the screen curve becomes the current colour; where no word can be read, the current
    // colour stays as it was.
    connect(grid, &WordGrid::clicked, this, [this](int index) {
        selectSwatch(index);
        if (const std::optional<std::uint16_t> w
            = m_view.selected() ? m_session.editor()->wordAt(*m_view.selected()) : std::nullopt)
            m_host.makeCurrent(curve().colorOf(*w));
    });
    connect(grid, &WordGrid::moveRequested, this, &RomPanel::moveSelection);
    connect(wordEditor(), &WordEditor::edited, this, &RomPanel::editSelected);
    // Once the editor reports the end of an edit, the next value typed at the same word makes an
    // undo step of its own.
    connect(wordEditor(), &WordEditor::finished, this, [this] { m_liveAt.reset(); });
}

QWidget *RomPanel::findPage() const
{
    return m_findPage;
}

QWidget *RomPanel::palettePage() const
{
    return m_palettePage;
}

WordEditor *RomPanel::wordEditor() const
{
    return m_palettePage->wordEditor();
}

QList<QAction *> RomPanel::romActions() const
{
    return { m_open, m_find, m_setFromCurrent, m_writeRow, m_undo, m_redo, m_save, m_saveAs, m_exportPatch };
}

QList<QAction *> RomPanel::hitActions() const
{
    return { m_nextHit, m_previousHit };
}

QList<QAction *> RomPanel::viewActions() const
{
    return m_viewMoves;
}

bool RomPanel::isModified() const
{
    return m_session.editor() && m_session.editor()->isModified();
}

QString RomPanel::titleText() const
{
    if (!m_session.editor())
        return {};
    return QFileInfo(m_session.path()).fileName() + (isModified() ? QStringLiteral(" *") : QString());
}

// After confirmDiscard has agreed, edits can still be unsaved only because the user chose to
// discard them. Closing the ROM then clears the modified state, so a second close does not ask
// again; a saved or unchanged ROM stays open.
bool RomPanel::confirmClose()
{
    // A file being written is waited for: closing now would leave it half done.
    if (fileTask()->busyWriting())
        return false;
    if (!confirmDiscard())
        return false;
    if (isModified())
        closeRom();
    return true;
}

// The session drops its editor before the pages are filled, so showNewRom finds none and shows the
// empty state.
void RomPanel::closeRom()
{
    m_session.close();
    showNewRom();
}

bool RomPanel::confirmDiscard()
{
    return m_session.confirmDiscard();
}

bool RomPanel::openRom(const QString &path)
{
    return m_session.open(path);
}

void RomPanel::noticeDiskChange()
{
    m_session.noticeDiskChange();
}

// Serves both a newly opened ROM and a closed one, for which the view gets size 0. The old result,
// picks and live edit are cleared before anything is shown, or the new words would be marked and
// counted by the old search. The signal goes out last, when listeners can already read the new
// state.
void RomPanel::showNewRom()
{
    // A search of the ROM before is of no use now.
    m_searchTask->cancel();
    m_result = {};
    m_searched = false;
    m_searchPicks.clear();
    m_view.reset(m_session.editor() ? m_session.editor()->image().data.size() : 0);
    m_liveAt.reset();
    showInfo();
    showHits();
    showPalette();
    updateActions();
    updateTitle();
    emit romReplaced();
}

void RomPanel::openFromDialog()
{
    // Unsaved edits are settled before a file is asked for. The open ROM is not dropped by this
    // answer, so cancelling the file dialog afterwards still leaves it open.
    if (!confirmDiscard())
        return;
    const std::optional<QString> path = m_dialogs.showOpen(this, QStringLiteral("Open ROM"), RomSession::romFilter());
    if (path)
        openRom(*path);
}

// Asked for at each use and not kept in the panel, so a change of the screen curve counts from the
// next word converted.
const palette::ScreenCurve &RomPanel::curve() const
{
    return m_curve ? m_curve() : palette::builtInCurve(palette::BuiltInCurve::BitReplication);
}

// m_row and the list of picks are filled together and in the same order: chosenPicks uses the
// index of a check box to look up its colour in m_row. Changing one without the other would search
// for the wrong colours.
void RomPanel::refreshRow()
{
    m_row = m_rowColors ? m_rowColors() : std::vector<ColorValue> {};
    std::vector<RomFindPage::Pick> picks;
    for (const ColorValue c : m_row)
        picks.push_back({ text(rom::wordText(curve().wordOf(c)) + "  " + rom::colorText(c)), c });
    m_findPage->showPicks(picks);
}

std::vector<std::uint16_t> RomPanel::chosenPicks() const
{
    std::vector<std::uint16_t> picks;
    // Bounded by both the list and the row, so an index is valid in each. The word is worked out
    // now, not taken from the list's text, so it follows the curve in use when Find is started.
    for (int i = 0; i < m_findPage->pickCount() && i < static_cast<int>(m_row.size()); ++i) {
        if (m_findPage->pickChecked(i))
            picks.push_back(curve().wordOf(m_row[static_cast<std::size_t>(i)]));
    }
    return picks;
}

void RomPanel::find()
{
    if (!m_session.editor())
        return;
    // The row may have changed since the list was filled: a new row is searched whole.
    if (m_rowColors && m_rowColors() != m_row)
        refreshRow();
    // An empty row and a row with each pick unchecked both end here as no picks, which is why the
    // note offers both remedies.
    const std::vector<std::uint16_t> picks = chosenPicks();
    if (picks.empty()) {
        m_tell.note(QStringLiteral("There are no colors to find: add colors to the row, or check some in the list."));
        return;
    }
    const rom::SearchOptions options = m_findPage->searchOptions();
    // The bytes are copied: edits made during the search change the ROM, not what is searched,
    // and the hits' matched counts are counted again over the words as they are by then.
    auto bytes = std::make_shared<const rom::Bytes>(m_session.editor()->image().data);
    // The first function does the search and touches only what it captured, so the user can go on
    // editing meanwhile. The second takes the result back into the panel. Picks and options are
    // captured by both, so that what is stored is what was searched, even if the checks or options
    // on the page have changed by then.
    m_searchTask->start<rom::SearchResult>(
        QStringLiteral("Finding %1...").arg(counted(picks.size(), "color", "colors")),
        [bytes, picks, options](
            files::Progress &progress) { return rom::searchPalette(*bytes, picks, options, &progress); },
        [this, picks, options](rom::SearchResult result) {
            // A cancelled search, or one whose ROM has been closed, leaves the result before it in
            // place. Opening another ROM cancels the search too, so its hits are not listed for
            // the wrong data.
            if (result.cancelled || !m_session.editor())
                return;
            // All four members are set before anything is shown: showHits counts matches with the
            // picks and options, and showPalette marks words with them. The list must be filled
            // before its first hit can be chosen below.
            m_searchPicks = picks;
            m_searchOptions = options;
            m_result = std::move(result);
            m_searched = true;
            showHits();
            showPalette();
            m_tell.status(m_findPage->hitCountText());
            if (!m_result.hits.empty())
                m_findPage->chooseHit(0); // shows the best hit, its first word selected
        });
}

void RomPanel::showInfo()
{
    if (!m_session.editor()) {
        m_findPage->setInfo(QStringLiteral("No ROM is open."));
        return;
    }
    const rom::RomImage &r = m_session.editor()->image();
    const rom::HeaderInfo &h = r.header;
    // Whole KiB, rounded down: 1049088 bytes are shown as 1024 KiB.
    const QString size = QStringLiteral("%1 KiB").arg(r.data.size() / 1024);
    const QString copier = r.copierHeader.empty() ? QString() : QStringLiteral(", copier header");
    // Without a mapping, no title, speed or checksum is shown; the file's name takes the title's
    // place.
    if (h.mapping == rom::Mapping::None) {
        m_findPage->setInfo(QStringLiteral("%1: no internal header found (file offsets only); %2%3")
                                .arg(QFileInfo(m_session.path()).fileName(), size, copier));
        return;
    }
    // Edited, the stored checksum no longer says anything about the data: a save fixes it.
    const QString checksum = isModified() ? QStringLiteral("checksum will be fixed on save")
        : r.checksumIsRight()
        ? QStringLiteral("checksum %1 right").arg(text(rom::wordText(h.storedChecksum)))
        : QStringLiteral("checksum %1 wrong (computed %2)")
              .arg(text(rom::wordText(h.storedChecksum)), text(rom::wordText(r.computedChecksum())));
    m_findPage->setInfo(
        QStringLiteral("\"%1\": %2, %3, %4%5; %6")
            .arg(text(h.title), QLatin1String(rom::mappingName(h.mapping)),
                h.fastRom ? QStringLiteral("FastROM") : QStringLiteral("SlowROM"), size, copier, checksum));
}

void RomPanel::showHits()
{
    // Before the first search the count is left blank, which differs from a search that found
    // nothing: that one reaches the text "No hits." below.
    if (!m_session.editor() || !m_searched) {
        m_findPage->showHits({}, {});
        return;
    }
    // The total can be larger than the list. With 500 hits found and 100 kept, the text reads "500
    // hits; the best 100 are listed."; with a total of 1 it uses the singular.
    QString count;
    if (m_result.total == 0)
        count = QStringLiteral("No hits.");
    else if (m_result.total > m_result.hits.size())
        count = QStringLiteral("%1 hits; the best %2 are listed.").arg(m_result.total).arg(m_result.hits.size());
    else
        count = m_result.total == 1 ? QStringLiteral("1 hit.") : QStringLiteral("%1 hits.").arg(m_result.total);
    const rom::RomEditor &editor = *m_session.editor();
    const rom::HeaderInfo &h = editor.image().header;
    std::vector<RomFindPage::HitRow> rows;
    rows.reserve(m_result.hits.size());
    for (const rom::SearchHit &hit : m_result.hits) {
        const std::optional<std::uint32_t> address = rom::snesAddress(hit.offset, h.mapping, h.fastRom);
        QStringList words;
        // The span counts words of two bytes: a hit at 0x200 with span 3 reads 0x200, 0x202 and
        // 0x204. The words are read from the editor, so the row shows the data as edited, and a
        // place without a word is left out.
        for (std::size_t i = 0; i < hit.span; ++i) {
            if (const std::optional<std::uint16_t> w = editor.wordAt(hit.offset + 2 * i))
                words << text(rom::wordText(*w));
        }
        // Counted again: edits since the search may have changed what stands there.
        const std::size_t matched
            = rom::matchedIn(editor.image().data, hit.offset, hit.span, m_searchPicks, m_searchOptions);
        // The texts must stand in the order of the page's columns: offset, SNES address, matched,
        // colors. An offset that the mapping gives no address for shows a dash.
        rows.push_back({ hit.offset,
            { text(rom::offsetText(hit.offset)), address ? text(rom::snesAddressText(*address)) : QStringLiteral("-"),
                QString::number(matched), words.join(QLatin1Char(' ')) } });
    }
    m_findPage->showHits(count, rows);
}

void RomPanel::showPaletteAt(std::size_t offset)
{
    if (m_session.editor())
        followView(m_view.showPaletteAt(offset));
}

// Steps without wrapping round: with 5 hits and index 4 chosen, the next would be 5, which beeps
// and changes nothing. With none chosen the index is -1, and a step in either direction goes to
// the first hit.
void RomPanel::stepHit(int by)
{
    const int count = m_findPage->hitCount();
    if (count == 0) {
        m_dialogs.beep();
        return;
    }
    const int current = m_findPage->chosenHit();
    const int next = current < 0 ? 0 : current + by;
    if (next < 0 || next >= count) {
        m_dialogs.beep();
        return;
    }
    m_findPage->chooseHit(next);
    m_tell.status(QStringLiteral("Hit %1 of %2 at %3.").arg(next + 1).arg(count).arg(m_findPage->hitOffsetText(next)));
}

// Unlike the moves that go through followView, a start that changes nothing is passed over without
// a beep, and the live edit is kept.
void RomPanel::setViewStart(std::size_t offset)
{
    if (!m_session.editor() || m_view.setStart(offset) != rom::PaletteView::Outcome::Moved)
        return;
    // The word being edited stays the one edited: the view only shows another part of the ROM.
    showPalette();
    updateActions();
}

// A refused move beeps and any outcome but Moved leaves the page untouched. The live edit is ended
// before showPalette, which would otherwise compare it with the selection and might leave the old
// text in the editor.
void RomPanel::followView(rom::PaletteView::Outcome outcome)
{
    if (outcome == rom::PaletteView::Outcome::Refused)
        m_dialogs.beep();
    if (outcome != rom::PaletteView::Outcome::Moved)
        return;
    m_liveAt.reset();
    showPalette();
    updateActions();
}

void RomPanel::moveView(long long bytes)
{
    if (m_session.editor())
        followView(m_view.moveView(bytes));
}

void RomPanel::moveSelection(long long words)
{
    if (m_session.editor())
        followView(m_view.moveSelection(words));
}

void RomPanel::selectSwatch(int index)
{
    if (m_session.editor())
        followView(m_view.selectCell(index));
}

int RomPanel::selectedSwatch() const
{
    return m_view.selectedCell();
}

// Rebuilds the grid, the word editor and both labels from the view and the editor's present data,
// so it can be called after any change of either. With no ROM open it shows empty cells and
// returns before the header is read.
void RomPanel::showPalette()
{
    WordGrid::CellArray cells {};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        WordGrid::Cell &c = cells[i];
        // Two bytes a cell: from a start of 0x100, cell 17 is the word at 0x122. Where no word can
        // be read the cell stays empty.
        c.word = m_session.editor() ? m_session.editor()->wordAt(m_view.start() + 2 * i) : std::nullopt;
        if (!c.word)
            continue;
        c.color = curve().colorOf(*c.word);
        // Marked by the last finished search, not by the picks checked now. Before a search there
        // are no picks, so nothing is marked.
        c.matched = std::any_of(m_searchPicks.begin(), m_searchPicks.end(),
            [&](std::uint16_t pick) { return rom::wordMatches(*c.word, pick, m_searchOptions); });
    }
    const int selected = selectedSwatch();
    m_palettePage->grid()->show(m_view.start(), cells, selected >= 0 ? std::optional<int>(selected) : std::nullopt);
    const std::optional<std::uint16_t> word
        = m_view.selected() && m_session.editor() ? m_session.editor()->wordAt(*m_view.selected()) : std::nullopt;
    wordEditor()->setCurve(curve());
    // While the selected word's edit is going on, the editor keeps what the user is typing;
    // setting the word again would overwrite it. The second test is needed because two empty
    // optionals compare equal: with nothing selected and no live edit, the editor must still be
    // cleared.
    if (m_liveAt != m_view.selected() || !word)
        wordEditor()->setWord(word);
    if (!m_session.editor()) {
        m_palettePage->setPlaceText(QStringLiteral("No ROM is open."));
        m_palettePage->setSelectedText({});
        return;
    }
    const rom::HeaderInfo &h = m_session.editor()->image().header;
    const auto placeText = [&](std::size_t offset) -> QString {
        const std::optional<std::uint32_t> address = rom::snesAddress(offset, h.mapping, h.fastRom);
        return text(rom::offsetText(offset))
            + (address ? QStringLiteral(" (%1)").arg(text(rom::snesAddressText(*address))) : QString());
    };
    m_palettePage->setPlaceText(QStringLiteral("8 palettes of 16 colors from %1; the search's words are marked.")
                                    .arg(placeText(m_view.start())));
    if (!word) {
        m_palettePage->setSelectedText(QStringLiteral("Click a color, or use the arrow keys, to choose one to edit."));
        return;
    }
    // From a start of 0x100, a selection at 0x146 is 35 words on: color 3 of the line at 0x140.
    // The view can move past its selection, and a selection before the start works as well: the
    // unsigned difference wraps, but the remainder by 16 survives it. One word before the start
    // gives color 15 of the line above.
    const std::size_t fromLine = (*m_view.selected() - m_view.start()) / 2;
    m_palettePage->setSelectedText(QStringLiteral("Selected: color %1 of the line at %2: %3, bytes %4, %5.")
                                       .arg(fromLine % PaletteWords)
                                       .arg(placeText(*m_view.selected() - 2 * (fromLine % PaletteWords)))
                                       .arg(text(rom::wordText(*word)), text(rom::wordBytesText(*word)),
                                           text(rom::colorText(curve().colorOf(*word)))));
}

// Called for each value the word editor sends, so typing one color can bring many calls. The first
// writes a step; the later ones undo that step and write their own in its place, until something
// clears m_liveAt.
void RomPanel::editSelected(std::uint16_t word)
{
    if (!m_session.editor() || !m_view.selected())
        return;
    const std::size_t at = *m_view.selected();
    // The edits of one box at one word make one step: the step before is taken back first.
    const bool going = m_liveAt == at;
    // Say the word was 0x1000 and 0x1234 has been typed, then 0x1235 comes. The undo brings back
    // 0x1000, so the old word below is the one from before the whole edit, and a single undo later
    // returns to it.
    if (going) {
        m_session.editor()->undo();
        m_liveAt.reset();
    }
    const std::optional<std::uint16_t> old = m_session.editor()->wordAt(at);
    if (!old)
        return;
    // A value typed back to the original writes nothing. The live edit then stays ended, and the
    // next different value counts as a new edit.
    if (*old != word) {
        const std::uint16_t words[] = { word };
        m_session.editor()->writeWords(at, words);
        m_liveAt = at;
    }
    // m_liveAt is set by now, and has to be: showPalette reads it to leave the text in the editor
    // alone.
    afterEdit();
    // Announced for the first value of an edit only; a value that replaced the one before it is
    // the same edit going on.
    if (m_liveAt && !going)
        emit newEdit();
    m_tell.status(QStringLiteral("The color at %1 is %2 now (it was %3).")
                      .arg(text(rom::offsetText(at)), text(rom::wordText(word)), text(rom::wordText(*old))));
}

void RomPanel::setFromCurrent()
{
    if (!m_session.editor() || !m_view.selected()) {
        m_dialogs.beep();
        m_tell.status(QStringLiteral("Choose a ROM color first: open a ROM, find a palette and click a color."));
        return;
    }
    const std::size_t at = *m_view.selected();
    const std::optional<std::uint16_t> old = m_session.editor()->wordAt(at);
    if (!old) {
        m_dialogs.beep();
        return;
    }
    // Ended before the write, or the next value typed into the editor at this word would undo this
    // command's step as if it were its own.
    m_liveAt.reset();
    // The editor works out the word for this place from the current colour's word, and the
    // comparison below uses that outcome. The result is dereferenced without a test, relying on
    // the read above having found a word here.
    const std::uint16_t word[] = { *m_session.editor()->colorWordAt(at, curve().wordOf(m_host.currentColor())) };
    if (word[0] == *old) {
        m_tell.status(
            QStringLiteral("The color at %1 is %2 already.").arg(text(rom::offsetText(at)), text(rom::wordText(*old))));
        return;
    }
    // Reached only for a word that differs, so setting the same color twice adds no empty undo
    // step.
    m_session.editor()->writeWords(at, word);
    afterEdit();
    emit newEdit();
    m_tell.status(QStringLiteral("Set the color at %1 from %2 to %3.")
                      .arg(text(rom::offsetText(at)), text(rom::wordText(*old)), text(rom::wordText(word[0]))));
}

// The fallback asks for the row's colours afresh and does not use m_row, which belongs to the list
// on the find page and may be older. Equal lists give confirmChangedWords no difference to ask
// about.
RomPanel::RowWords RomPanel::rowWords() const
{
    if (m_rowWords)
        return m_rowWords();
    RowWords words;
    for (const ColorValue c : m_rowColors ? m_rowColors() : std::vector<ColorValue> {})
        words.shown.push_back(curve().wordOf(c));
    words.seen = words.shown;
    return words;
}

bool RomPanel::confirmChangedWords(const RowWords &words, std::size_t at)
{
    const std::vector<palette::WordChange> changes = palette::wordChanges(words.seen, words.shown);
    if (changes.empty())
        return true;
    // Either side of a change can be without a word, as when the row has grown or shrunk since it
    // was last seen.
    const auto wordOrNone
        = [](std::optional<std::uint16_t> w) { return w ? text(rom::wordText(*w)) : QStringLiteral("(none)"); };
    QStringList lines;
    for (const palette::WordChange &c : changes)
        lines << QStringLiteral("color %1: %2 -> %3").arg(c.index).arg(wordOrNone(c.seen), wordOrNone(c.now));
    // A picked colour's word follows the screen colors, and another program may have changed
    // the shared row: what would be written is not what the user last saw.
    const int answer = m_dialogs.askChoice(this,
        QStringLiteral("The row's words are not all the ones it showed when you last saw it (the screen colors or "
                       "another program changed them since):\n\n%1\n\nWrite the words the row shows now at %2?")
            .arg(lines.join(QLatin1Char('\n')), text(rom::offsetText(at))),
        QStringLiteral("Write Row to ROM"), { QStringLiteral("Write"), QStringLiteral("Cancel") });
    // The answer is the index of the button, so 0 is Write; anything else counts as a refusal.
    return answer == 0;
}

void RomPanel::writeRow()
{
    if (!m_session.editor() || !m_view.placeChosen() || !m_view.selected()) {
        m_dialogs.beep();
        return;
    }
    // Fetched once, before the question: the words the user is asked about are then the very ones
    // written, even if the row changes while the dialog is open. The reference below points into
    // this copy, which must outlive it.
    const RowWords row = rowWords();
    const std::vector<std::uint16_t> &words = row.shown;
    if (words.empty()) {
        m_dialogs.beep();
        m_tell.status(QStringLiteral("The row is empty: there is nothing to write."));
        return;
    }
    // The place is fixed along with the words, so the offset named in the question is the one
    // written to.
    const std::size_t at = *m_view.selected();
    if (!confirmChangedWords(row, at)) {
        m_tell.status(QStringLiteral("Nothing was written."));
        return;
    }
    m_liveAt.reset();
    // A refused write ends here, before the row is noted as seen and before anything is announced
    // as an edit.
    if (!m_session.editor()->writeColors(at, words)) {
        m_tell.warning(
            (words.size() == 1 ? QStringLiteral("The row's %1 does not fit between %2 and the end of the ROM.")
                               : QStringLiteral("The row's %1 do not fit between %2 and the end of the ROM."))
                .arg(counted(words.size(), "color", "colors"))
                .arg(text(rom::offsetText(at))));
        return;
    }
    // The words just written count as seen from now on, so the next Write Row asks only about
    // changes made after this one.
    if (m_rowSeenNow)
        m_rowSeenNow();
    afterEdit();
    emit newEdit();
    m_tell.status(
        QStringLiteral("Wrote %1 at %2.").arg(counted(words.size(), "color", "colors")).arg(text(rom::offsetText(at))));
}

// To be called once the data has been changed, by an edit, an undo or a redo. The hits are listed
// before updateActions, which enables the hit steps by the length of that list, and the signal
// goes last, when the pages agree with the data.
void RomPanel::afterEdit()
{
    showPalette();
    // The list is filled again, the chosen hit kept: the palette stays where it is.
    showHits();
    showInfo();
    updateActions();
    updateTitle();
    emit edited();
}

// The one place where the commands are enabled. Several handlers use the editor without testing it
// and rely on this, so it has to run after each change of the ROM, the selection, the undo steps
// or the file work.
void RomPanel::updateActions()
{
    const bool open = m_session.editor() != nullptr;
    m_find->setEnabled(open);
    m_setFromCurrent->setEnabled(hasSelectedColor());
    // Writing needs a place the user chose: a hit or a word, never the ROM's first byte by default.
    m_writeRow->setEnabled(open && m_view.placeChosen() && m_view.selected().has_value());
    for (QAction *a : m_viewMoves)
        a->setEnabled(open);
    // The count is the page's own, not the search result's, because stepHit moves through the rows
    // listed there.
    m_nextHit->setEnabled(open && m_findPage->hitCount() > 0);
    m_previousHit->setEnabled(open && m_findPage->hitCount() > 0);
    m_undo->setEnabled(canUndo());
    m_redo->setEnabled(canRedo());
    // One file read or written at a time.
    const bool files = !fileTask()->running();
    m_open->setEnabled(files);
    m_save->setEnabled(open && files);
    m_saveAs->setEnabled(open && files);
    m_exportPatch->setEnabled(open && files);
}

// Run after each edit, even for each value typed, but it signals only when the text differs: the
// first unsaved edit adds the mark, and further ones stay silent.
void RomPanel::updateTitle()
{
    const QString title = titleText();
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(title);
}

} // namespace workbench
