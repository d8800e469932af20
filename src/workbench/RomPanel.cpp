// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/RomPanel.h"

#include "files/AtomicSave.h"
#include "forms/Dialogs.h"
#include "forms/SystemColors.h"
#include "palette/SnesLevels.h"
#include "rom/WordText.h"
#include "workbench/ColorHost.h"
#include "workbench/LocalPath.h"
#include "workbench/WordEditor.h"
#include "workbench/WordGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace workbench {

using forms::qColor;

namespace {

constexpr std::size_t PaletteWords = rom::PaletteView::LineWords;
static_assert(PaletteWords == WordGrid::Columns && rom::PaletteView::Cells == WordGrid::Cells,
    "the grid shows the palette view cell for cell");

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

RomPanel::RomPanel(ColorHost &host, forms::Dialogs &dialogs, RowColors rowColors, QWidget *parent)
    : QWidget(parent), m_host(host), m_dialogs(dialogs), m_tell(dialogs, *this, QStringLiteral("ROM")),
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
        const long long bytes = m.bytes;
        connect(a, &QAction::triggered, this, [this, bytes] { moveView(bytes); });
        m_viewMoves.push_back(a);
    }
    connect(m_open, &QAction::triggered, this, &RomPanel::openFromDialog);
    connect(m_find, &QAction::triggered, this, &RomPanel::find);
    connect(m_setFromCurrent, &QAction::triggered, this, &RomPanel::setFromCurrent);
    connect(m_writeRow, &QAction::triggered, this, &RomPanel::writeRow);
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
    m_findPage = new QWidget(this);
    m_palettePage = new QWidget(this);
    auto *pages = new QVBoxLayout(this);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->addWidget(m_findPage, 1);
    pages->addWidget(m_palettePage);
    QWidget *page = m_findPage;
    const auto button = [&page](QAction *action) {
        auto *b = new QToolButton(page);
        b->setDefaultAction(action);
        return b;
    };
    auto *layout = new QVBoxLayout(m_findPage);

    auto *file = new QHBoxLayout;
    for (QAction *a : { m_open, m_save, m_saveAs, m_exportPatch })
        file->addWidget(button(a));
    file->addStretch();
    layout->addLayout(file);

    m_info = new QLabel(m_findPage);
    m_info->setObjectName(QStringLiteral("romInfo"));
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_info->setWordWrap(true);
    layout->addWidget(m_info);

    auto *findBox = new QGroupBox(QStringLiteral("Find"), m_findPage);
    auto *findLayout = new QHBoxLayout(findBox);
    m_picks = new QListWidget(findBox);
    m_picks->setObjectName(QStringLiteral("romPicks"));
    m_picks->setMaximumHeight(120);
    m_picks->setToolTip(QStringLiteral("The row's colours; the checked ones are searched for"));
    findLayout->addWidget(m_picks, 1);
    auto *options = new QFormLayout;
    m_order = new QComboBox(findBox);
    m_order->setObjectName(QStringLiteral("romFindOrder"));
    m_order->addItems({ QStringLiteral("Any order"), QStringLiteral("In order") });
    options->addRow(QStringLiteral("Order:"), m_order);
    m_window = new QComboBox(findBox);
    m_window->setObjectName(QStringLiteral("romFindWindow"));
    for (const int n : { 4, 8, 16, 256 })
        m_window->addItem(QStringLiteral("%1 colors").arg(n), n);
    m_window->setCurrentIndex(2);
    options->addRow(QStringLiteral("Window:"), m_window);
    m_tolerance = new QComboBox(findBox);
    m_tolerance->setObjectName(QStringLiteral("romFindTolerance"));
    m_tolerance->addItems({ QStringLiteral("Exact"), QStringLiteral("1 level"), QStringLiteral("2 levels") });
    options->addRow(QStringLiteral("Tolerance:"), m_tolerance);
    m_ignoreBit15 = new QCheckBox(QStringLiteral("Ignore bit 15"), findBox);
    m_ignoreBit15->setObjectName(QStringLiteral("romFindIgnoreBit15"));
    m_ignoreBit15->setChecked(true);
    options->addRow(m_ignoreBit15);
    options->addRow(button(m_find));
    findLayout->addLayout(options);
    connect(m_order, &QComboBox::currentIndexChanged, this, [this](int index) { m_window->setEnabled(index == 0); });
    layout->addWidget(findBox);

    m_hitCount = new QLabel(m_findPage);
    m_hitCount->setObjectName(QStringLiteral("romHitCount"));
    layout->addWidget(m_hitCount);
    m_hits = new QTreeWidget(m_findPage);
    m_hits->setObjectName(QStringLiteral("romHits"));
    m_hits->setRootIsDecorated(false);
    m_hits->setUniformRowHeights(true);
    m_hits->setHeaderLabels({ QStringLiteral("Offset"), QStringLiteral("SNES Address"), QStringLiteral("Matched"),
        QStringLiteral("Colors") });
    m_hits->header()->setStretchLastSection(true);
    connect(m_hits, &QTreeWidget::currentItemChanged, this, &RomPanel::hitChosen);
    // Return or a double click on a hit: on to its palette.
    connect(m_hits, &QTreeWidget::itemActivated, this, &RomPanel::hitActivated);
    layout->addWidget(m_hits, 1);

    page = m_palettePage;
    auto *paletteLayout = new QVBoxLayout(m_palettePage);
    m_paletteLabel = new QLabel(m_palettePage);
    m_paletteLabel->setObjectName(QStringLiteral("romPaletteLabel"));
    m_paletteLabel->setWordWrap(true);
    paletteLayout->addWidget(m_paletteLabel);
    m_grid = new WordGrid(m_palettePage);
    m_grid->setObjectName(QStringLiteral("romWords"));
    // The page shown, the keys go to the words.
    m_palettePage->setFocusProxy(m_grid);
    connect(m_grid, &WordGrid::clicked, this, [this](int index) {
        selectSwatch(index);
        if (const std::optional<std::uint16_t> w
            = m_view.selected() ? m_session.editor()->wordAt(*m_view.selected()) : std::nullopt)
            m_host.makeCurrent(curve().colorOf(*w));
    });
    connect(m_grid, &WordGrid::moveRequested, this, &RomPanel::moveSelection);
    paletteLayout->addWidget(m_grid, 1);

    auto *moves = new QGridLayout;
    moves->setSpacing(2);
    int place = 0;
    for (QAction *a : m_viewMoves) {
        moves->addWidget(button(a), place % 2, place / 2);
        ++place;
    }
    moves->setColumnStretch(3, 1);
    paletteLayout->addLayout(moves);

    m_selectedLabel = new QLabel(m_palettePage);
    m_selectedLabel->setObjectName(QStringLiteral("romSelected"));
    m_selectedLabel->setWordWrap(true);
    m_selectedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    paletteLayout->addWidget(m_selectedLabel);
    m_wordEditor = new WordEditor(m_palettePage);
    connect(m_wordEditor, &WordEditor::edited, this, &RomPanel::editSelected);
    connect(m_wordEditor, &WordEditor::finished, this, [this] { m_liveAt.reset(); });
    paletteLayout->addWidget(m_wordEditor);

    auto *edits = new QGridLayout;
    edits->setSpacing(2);
    place = 0;
    for (QAction *a : { m_setFromCurrent, m_writeRow, m_undo, m_redo }) {
        edits->addWidget(button(a), place / 2, place % 2);
        ++place;
    }
    edits->setColumnStretch(2, 1);
    paletteLayout->addLayout(edits);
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

bool RomPanel::confirmClose()
{
    if (!confirmDiscard())
        return false;
    if (isModified())
        closeRom();
    return true;
}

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

void RomPanel::showNewRom()
{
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
}

void RomPanel::openFromDialog()
{
    if (!confirmDiscard())
        return;
    const std::optional<QString> path = m_dialogs.showOpen(this, QStringLiteral("Open ROM"), RomSession::romFilter());
    if (path)
        openRom(*path);
}

const palette::ScreenCurve &RomPanel::curve() const
{
    return m_curve ? m_curve() : palette::builtInCurve(palette::BuiltInCurve::BitReplication);
}

void RomPanel::refreshRow()
{
    m_row = m_rowColors ? m_rowColors() : std::vector<ColorValue> {};
    m_picks->clear();
    for (const ColorValue c : m_row) {
        const std::uint16_t w = curve().wordOf(c);
        auto *item = new QListWidgetItem(text(rom::wordText(w) + "  " + rom::colorText(c)), m_picks);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        item->setData(Qt::DecorationRole, qColor(c));
    }
}

std::vector<std::uint16_t> RomPanel::chosenPicks() const
{
    std::vector<std::uint16_t> picks;
    for (int i = 0; i < m_picks->count() && i < static_cast<int>(m_row.size()); ++i) {
        if (m_picks->item(i)->checkState() == Qt::Checked)
            picks.push_back(curve().wordOf(m_row[static_cast<std::size_t>(i)]));
    }
    return picks;
}

rom::SearchOptions RomPanel::searchOptions() const
{
    rom::SearchOptions o;
    o.anyOrder = m_order->currentIndex() == 0;
    o.window = static_cast<std::size_t>(m_window->currentData().toInt());
    o.tolerance = m_tolerance->currentIndex();
    o.ignoreBit15 = m_ignoreBit15->isChecked();
    return o;
}

void RomPanel::find()
{
    if (!m_session.editor())
        return;
    // The row may have changed since the list was filled: a new row is searched whole.
    if (m_rowColors && m_rowColors() != m_row)
        refreshRow();
    const std::vector<std::uint16_t> picks = chosenPicks();
    if (picks.empty()) {
        m_tell.note(QStringLiteral("There are no colors to find: add colors to the row, or check some in the list."));
        return;
    }
    m_searchPicks = picks;
    m_searchOptions = searchOptions();
    m_result = rom::searchPalette(m_session.editor()->image().data, picks, m_searchOptions);
    m_searched = true;
    showHits();
    showPalette();
    m_tell.status(m_hitCount->text());
    if (!m_result.hits.empty())
        m_hits->setCurrentItem(m_hits->topLevelItem(0)); // shows the best hit, its first word selected
}

void RomPanel::showInfo()
{
    if (!m_session.editor()) {
        m_info->setText(QStringLiteral("No ROM is open."));
        return;
    }
    const rom::RomImage &r = m_session.editor()->image();
    const rom::HeaderInfo &h = r.header;
    const QString size = QStringLiteral("%1 KiB").arg(r.data.size() / 1024);
    const QString copier = r.copierHeader.empty() ? QString() : QStringLiteral(", copier header");
    if (h.mapping == rom::Mapping::None) {
        m_info->setText(QStringLiteral("%1: no internal header found (file offsets only); %2%3")
                            .arg(QFileInfo(m_session.path()).fileName(), size, copier));
        return;
    }
    // Edited, the stored checksum no longer says anything about the data: a save fixes it.
    const QString checksum = isModified() ? QStringLiteral("checksum will be fixed on save")
        : r.checksumIsRight()
        ? QStringLiteral("checksum %1 right").arg(text(rom::wordText(h.storedChecksum)))
        : QStringLiteral("checksum %1 wrong (computed %2)")
              .arg(text(rom::wordText(h.storedChecksum)), text(rom::wordText(r.computedChecksum())));
    m_info->setText(QStringLiteral("\"%1\": %2, %3, %4%5; %6")
                        .arg(text(h.title), QLatin1String(rom::mappingName(h.mapping)),
                            h.fastRom ? QStringLiteral("FastROM") : QStringLiteral("SlowROM"), size, copier, checksum));
}

void RomPanel::showHits()
{
    // Keep the chosen hit chosen while the list is filled again.
    const int current = m_hits->currentItem() ? m_hits->indexOfTopLevelItem(m_hits->currentItem()) : -1;
    const QSignalBlocker quiet(m_hits);
    m_hits->clear();
    if (!m_session.editor() || !m_searched) {
        m_hitCount->clear();
        return;
    }
    if (m_result.total == 0) {
        m_hitCount->setText(QStringLiteral("No hits."));
    } else if (m_result.total > m_result.hits.size()) {
        m_hitCount->setText(
            QStringLiteral("%1 hits; the best %2 are listed.").arg(m_result.total).arg(m_result.hits.size()));
    } else {
        m_hitCount->setText(
            m_result.total == 1 ? QStringLiteral("1 hit.") : QStringLiteral("%1 hits.").arg(m_result.total));
    }
    const rom::HeaderInfo &h = m_session.editor()->image().header;
    for (const rom::SearchHit &hit : m_result.hits) {
        const std::optional<std::uint32_t> address = rom::snesAddress(hit.offset, h.mapping, h.fastRom);
        QStringList words;
        for (std::size_t i = 0; i < hit.span; ++i) {
            if (const std::optional<std::uint16_t> w = m_session.editor()->wordAt(hit.offset + 2 * i))
                words << text(rom::wordText(*w));
        }
        // Counted again: edits since the search may have changed what stands there.
        const std::size_t matched
            = rom::matchedIn(m_session.editor()->image().data, hit.offset, hit.span, m_searchPicks, m_searchOptions);
        auto *item = new QTreeWidgetItem(m_hits,
            { text(rom::offsetText(hit.offset)), address ? text(rom::snesAddressText(*address)) : QStringLiteral("-"),
                QString::number(matched), words.join(QLatin1Char(' ')) });
        item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(hit.offset));
    }
    if (current >= 0 && current < m_hits->topLevelItemCount())
        m_hits->setCurrentItem(m_hits->topLevelItem(current));
}

void RomPanel::hitChosen()
{
    QTreeWidgetItem *item = m_hits->currentItem();
    if (!item || !m_session.editor())
        return;
    showPlace(static_cast<std::size_t>(item->data(0, Qt::UserRole).toULongLong()));
}

void RomPanel::showPlace(std::size_t offset)
{
    if (m_session.editor())
        followView(m_view.showPlace(offset));
}

void RomPanel::stepHit(int by)
{
    const int count = m_hits->topLevelItemCount();
    if (count == 0) {
        m_dialogs.beep();
        return;
    }
    const int current = m_hits->currentItem() ? m_hits->indexOfTopLevelItem(m_hits->currentItem()) : -1;
    const int next = current < 0 ? 0 : current + by;
    if (next < 0 || next >= count) {
        m_dialogs.beep();
        return;
    }
    m_hits->setCurrentItem(m_hits->topLevelItem(next));
    m_tell.status(
        QStringLiteral("Hit %1 of %2 at %3.").arg(next + 1).arg(count).arg(m_hits->topLevelItem(next)->text(0)));
}

void RomPanel::setViewStart(std::size_t offset)
{
    if (!m_session.editor() || m_view.setStart(offset) != rom::PaletteView::Outcome::Moved)
        return;
    // The word being edited stays the one edited: the view only shows another part of the ROM.
    showPalette();
    updateActions();
}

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

void RomPanel::showPalette()
{
    WordGrid::CellArray cells {};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        WordGrid::Cell &c = cells[i];
        c.word = m_session.editor() ? m_session.editor()->wordAt(m_view.start() + 2 * i) : std::nullopt;
        if (!c.word)
            continue;
        c.color = curve().colorOf(*c.word);
        c.matched = std::any_of(m_searchPicks.begin(), m_searchPicks.end(),
            [&](std::uint16_t pick) { return rom::wordMatches(*c.word, pick, m_searchOptions); });
    }
    const int selected = selectedSwatch();
    m_grid->show(m_view.start(), cells, selected >= 0 ? std::optional<int>(selected) : std::nullopt);
    const std::optional<std::uint16_t> word
        = m_view.selected() && m_session.editor() ? m_session.editor()->wordAt(*m_view.selected()) : std::nullopt;
    m_wordEditor->setCurve(curve());
    if (m_liveAt != m_view.selected() || !word)
        m_wordEditor->setWord(word);
    if (!m_session.editor()) {
        m_paletteLabel->setText(QStringLiteral("No ROM is open."));
        m_selectedLabel->clear();
        return;
    }
    const rom::HeaderInfo &h = m_session.editor()->image().header;
    const auto placeText = [&](std::size_t offset) -> QString {
        const std::optional<std::uint32_t> address = rom::snesAddress(offset, h.mapping, h.fastRom);
        return text(rom::offsetText(offset))
            + (address ? QStringLiteral(" (%1)").arg(text(rom::snesAddressText(*address))) : QString());
    };
    m_paletteLabel->setText(QStringLiteral("8 palettes of 16 colors from %1; the search's words are marked.")
                                .arg(placeText(m_view.start())));
    if (!word) {
        m_selectedLabel->setText(QStringLiteral("Click a color, or use the arrow keys, to choose one to edit."));
        return;
    }
    const std::size_t fromLine = (*m_view.selected() - m_view.start()) / 2;
    m_selectedLabel->setText(QStringLiteral("Selected: color %1 of the line at %2: %3, bytes %4, %5.")
                                 .arg(fromLine % PaletteWords)
                                 .arg(placeText(*m_view.selected() - 2 * (fromLine % PaletteWords)))
                                 .arg(text(rom::wordText(*word)), text(rom::wordBytesText(*word)),
                                     text(rom::colorText(curve().colorOf(*word)))));
}

void RomPanel::editSelected(std::uint16_t word)
{
    if (!m_session.editor() || !m_view.selected())
        return;
    const std::size_t at = *m_view.selected();
    // The edits of one box at one word make one step: the step before is taken back first.
    const bool going = m_liveAt == at;
    if (going) {
        m_session.editor()->undo();
        m_liveAt.reset();
    }
    const std::optional<std::uint16_t> old = m_session.editor()->wordAt(at);
    if (!old)
        return;
    if (*old != word) {
        const std::uint16_t words[] = { word };
        m_session.editor()->writeWords(at, words);
        m_liveAt = at;
    }
    afterEdit();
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
    m_liveAt.reset();
    const std::uint16_t word[] = { *m_session.editor()->colorWordAt(at, curve().wordOf(m_host.currentColor())) };
    if (word[0] == *old) {
        m_tell.status(
            QStringLiteral("The color at %1 is %2 already.").arg(text(rom::offsetText(at)), text(rom::wordText(*old))));
        return;
    }
    m_session.editor()->writeWords(at, word);
    afterEdit();
    emit newEdit();
    m_tell.status(QStringLiteral("Set the color at %1 from %2 to %3.")
                      .arg(text(rom::offsetText(at)), text(rom::wordText(*old)), text(rom::wordText(word[0]))));
}

void RomPanel::writeRow()
{
    if (!m_session.editor() || !m_view.placeChosen() || !m_view.selected()) {
        m_dialogs.beep();
        return;
    }
    std::vector<std::uint16_t> words;
    for (const ColorValue c : m_rowColors ? m_rowColors() : std::vector<ColorValue> {})
        words.push_back(curve().wordOf(c));
    if (words.empty()) {
        m_dialogs.beep();
        m_tell.status(QStringLiteral("The row is empty: there is nothing to write."));
        return;
    }
    const std::size_t at = *m_view.selected();
    m_liveAt.reset();
    if (!m_session.editor()->writeColors(at, words)) {
        m_tell.warning(QStringLiteral("The row's %1 colors do not fit between %2 and the end of the ROM.")
                           .arg(words.size())
                           .arg(text(rom::offsetText(at))));
        return;
    }
    afterEdit();
    emit newEdit();
    m_tell.status(QStringLiteral("Wrote %1 colors at %2.").arg(words.size()).arg(text(rom::offsetText(at))));
}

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

void RomPanel::updateActions()
{
    const bool open = m_session.editor() != nullptr;
    m_find->setEnabled(open);
    m_setFromCurrent->setEnabled(open && m_view.selected().has_value());
    // Writing needs a place the user chose: a hit or a word, never the ROM's first byte by default.
    m_writeRow->setEnabled(open && m_view.placeChosen() && m_view.selected().has_value());
    for (QAction *a : m_viewMoves)
        a->setEnabled(open);
    m_nextHit->setEnabled(open && m_hits->topLevelItemCount() > 0);
    m_previousHit->setEnabled(open && m_hits->topLevelItemCount() > 0);
    m_undo->setEnabled(open && m_session.editor()->canUndo());
    m_redo->setEnabled(open && m_session.editor()->canRedo());
    m_save->setEnabled(open);
    m_saveAs->setEnabled(open);
    m_exportPatch->setEnabled(open);
}

void RomPanel::updateTitle()
{
    const QString title = titleText();
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(title);
}

} // namespace workbench
