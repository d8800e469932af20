// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/RomPanel.h"

#include "forms/Dialogs.h"
#include "palette/SnesLevels.h"
#include "rom/WordText.h"
#include "workbench/ColorHost.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace workbench {

namespace {

const QString RomFilter = QStringLiteral("ROM files (*.sfc;*.smc;*.swc;*.fig;*.bin)|*.sfc;*.smc;*.swc;*.fig;*.bin|"
                                         "All files (*.*)|*");
const QString PatchFilter = QStringLiteral("IPS patch (*.ips)|*.ips|BPS patch (*.bps)|*.bps");
constexpr std::size_t PaletteWords = 16;

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}
QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

QColor qColor(ColorValue c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A swatch's look: its colour, and a thick frame when it is the selected ROM colour.
QString swatchStyle(ColorValue c, bool selected)
{
    const QColor q = qColor(c);
    return QStringLiteral("QPushButton { background-color: %1; border: %2px solid %3; min-width: 22px; "
                          "min-height: 22px; }")
        .arg(q.name(), selected ? QStringLiteral("3") : QStringLiteral("1"),
            selected ? QStringLiteral("#FF00FF") : QStringLiteral("#404040"));
}

} // namespace

RomPanel::RomPanel(ColorHost &host, forms::Dialogs &dialogs, RowColors rowColors, QWidget *parent)
    : QWidget(parent), m_host(host), m_dialogs(dialogs), m_rowColors(std::move(rowColors))
{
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
    make(m_writeRow, QStringLiteral("Write Row to ROM"), {}, "actionWriteRowToRom");
    make(m_undo, QStringLiteral("Undo ROM Edit"), {}, "actionUndoRomEdit");
    make(m_redo, QStringLiteral("Redo ROM Edit"), {}, "actionRedoRomEdit");
    make(m_save, QStringLiteral("Save ROM"), QKeySequence(QStringLiteral("Ctrl+S")), "actionSaveRom");
    make(m_saveAs, QStringLiteral("Save ROM As"), QKeySequence(QStringLiteral("Ctrl+Shift+S")), "actionSaveRomAs");
    make(m_exportPatch, QStringLiteral("Export Patch"), QKeySequence(QStringLiteral("Ctrl+E")), "actionExportPatch");
    connect(m_open, &QAction::triggered, this, &RomPanel::openFromDialog);
    connect(m_find, &QAction::triggered, this, &RomPanel::find);
    connect(m_setFromCurrent, &QAction::triggered, this, &RomPanel::setFromCurrent);
    connect(m_writeRow, &QAction::triggered, this, &RomPanel::writeRow);
    connect(m_undo, &QAction::triggered, this, [this] {
        m_editor->undo();
        afterEdit();
    });
    connect(m_redo, &QAction::triggered, this, [this] {
        m_editor->redo();
        afterEdit();
    });
    connect(m_save, &QAction::triggered, this, [this] { save(); });
    connect(m_saveAs, &QAction::triggered, this, [this] { saveAs(); });
    connect(m_exportPatch, &QAction::triggered, this, &RomPanel::exportPatch);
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
    layout->addWidget(m_hits, 1);

    page = m_palettePage;
    QWidget *paletteBox = m_palettePage;
    auto *paletteLayout = new QVBoxLayout(paletteBox);
    m_paletteLabel = new QLabel(paletteBox);
    m_paletteLabel->setObjectName(QStringLiteral("romPaletteLabel"));
    paletteLayout->addWidget(m_paletteLabel);
    auto *swatches = new QGridLayout;
    swatches->setSpacing(2);
    for (int i = 0; i < static_cast<int>(PaletteWords); ++i) {
        auto *swatch = new QPushButton(paletteBox);
        swatch->setObjectName(QStringLiteral("romSwatch%1").arg(i));
        swatch->setFlat(true);
        connect(swatch, &QPushButton::clicked, this, [this, i] {
            selectSwatch(i);
            if (const std::optional<std::uint16_t> w
                = m_editor ? m_editor->wordAt(m_paletteStart + 2 * i) : std::nullopt)
                m_host.makeCurrent(palette::colorOf(*w));
        });
        swatches->addWidget(swatch, i / 8, i % 8);
        m_swatches[static_cast<std::size_t>(i)] = swatch;
    }
    paletteLayout->addLayout(swatches);
    auto *moves = new QHBoxLayout;
    struct Move {
        const char *caption;
        const char *name;
        long long bytes;
    };
    for (const Move &m : { Move { "<< Palette", "romPalettePrevious", -2LL * static_cast<long long>(PaletteWords) },
             Move { "< 2 Bytes", "romPaletteBack", -2 }, Move { "2 Bytes >", "romPaletteForward", 2 },
             Move { "Palette >>", "romPaletteNext", 2LL * static_cast<long long>(PaletteWords) } }) {
        auto *b = new QPushButton(QLatin1String(m.caption), paletteBox);
        b->setObjectName(QLatin1String(m.name));
        const long long bytes = m.bytes;
        connect(b, &QPushButton::clicked, this, [this, bytes] { movePalette(bytes); });
        moves->addWidget(b);
    }
    moves->addStretch();
    paletteLayout->addLayout(moves);
    auto *edits = new QGridLayout;
    int place = 0;
    for (QAction *a : { m_setFromCurrent, m_writeRow, m_undo, m_redo }) {
        edits->addWidget(button(a), place / 2, place % 2);
        ++place;
    }
    edits->setColumnStretch(2, 1);
    paletteLayout->addLayout(edits);
    paletteLayout->addStretch();
}

QList<QAction *> RomPanel::romActions() const
{
    return { m_open, m_find, m_setFromCurrent, m_writeRow, m_undo, m_redo, m_save, m_saveAs, m_exportPatch };
}

bool RomPanel::isModified() const
{
    return m_editor && m_editor->isModified();
}

QString RomPanel::titleText() const
{
    if (!m_editor)
        return {};
    return QFileInfo(m_path).fileName() + (isModified() ? QStringLiteral(" *") : QString());
}

bool RomPanel::confirmDiscard()
{
    if (!isModified())
        return true;
    const forms::Dialogs::SaveAnswer answer = m_dialogs.askSaveChanges(this,
        QStringLiteral("The ROM \"%1\" has unsaved changes. Save them?").arg(QFileInfo(m_path).fileName()),
        QStringLiteral("Save ROM"));
    switch (answer) {
    case forms::Dialogs::SaveAnswer::Save:
        return save();
    case forms::Dialogs::SaveAnswer::Discard:
        return true;
    case forms::Dialogs::SaveAnswer::Cancel:
        break;
    }
    return false;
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
    m_editor.reset();
    m_path.clear();
    showNewRom();
}

void RomPanel::showNewRom()
{
    m_result = {};
    m_paletteStart = 0;
    m_selected = -1;
    showInfo();
    showHits();
    showPalette();
    updateActions();
    updateTitle();
}

void RomPanel::tell(const QString &message, int icon)
{
    m_dialogs.messageBox(this, message, QStringLiteral("ROM"), static_cast<forms::Dialogs::Icon>(icon));
}

void RomPanel::openFromDialog()
{
    if (!confirmDiscard())
        return;
    const std::optional<QString> path = m_dialogs.showOpen(this, QStringLiteral("Open ROM"), RomFilter);
    if (path)
        openRom(*path);
}

bool RomPanel::openRom(const QString &path)
{
    rom::RomParse parsed = rom::readRomFile(fsPath(path));
    if (!parsed.rom) {
        tell(text(parsed.message), static_cast<int>(forms::Dialogs::Icon::Critical));
        return false;
    }
    m_editor = std::make_unique<rom::RomEditor>(std::move(*parsed.rom));
    m_path = path;
    showNewRom();
    if (m_editor->image().header.mapping == rom::Mapping::None)
        tell(QStringLiteral("No internal header of \"%1\" scores as LoROM, HiROM or ExHiROM. It is open with file "
                            "offsets only, without SNES addresses, and saving it writes no checksum.")
                 .arg(QFileInfo(path).fileName()),
            static_cast<int>(forms::Dialogs::Icon::Information));
    return true;
}

void RomPanel::refreshRow()
{
    m_row = m_rowColors ? m_rowColors() : std::vector<ColorValue> {};
    m_picks->clear();
    for (const ColorValue c : m_row) {
        const std::uint16_t w = palette::wordOf(c);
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
            picks.push_back(palette::wordOf(m_row[static_cast<std::size_t>(i)]));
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
    if (!m_editor)
        return;
    // The row may have changed since the list was filled: a new row is searched whole.
    if (m_rowColors && m_rowColors() != m_row)
        refreshRow();
    const std::vector<std::uint16_t> picks = chosenPicks();
    if (picks.empty()) {
        tell(QStringLiteral("There are no colors to find: add colors to the row, or check some in the list."),
            static_cast<int>(forms::Dialogs::Icon::Information));
        return;
    }
    m_result = rom::searchPalette(m_editor->image().data, picks, searchOptions());
    showHits();
    if (!m_result.hits.empty())
        m_hits->setCurrentItem(m_hits->topLevelItem(0)); // shows the best hit, its first word selected
}

void RomPanel::showInfo()
{
    if (!m_editor) {
        m_info->setText(QStringLiteral("No ROM is open."));
        return;
    }
    const rom::RomImage &r = m_editor->image();
    const rom::HeaderInfo &h = r.header;
    const QString size = QStringLiteral("%1 KiB").arg(r.data.size() / 1024);
    const QString copier = r.copierHeader.empty() ? QString() : QStringLiteral(", copier header");
    if (h.mapping == rom::Mapping::None) {
        m_info->setText(QStringLiteral("%1: no internal header found (file offsets only); %2%3")
                            .arg(QFileInfo(m_path).fileName(), size, copier));
        return;
    }
    const auto hex
        = [](std::uint16_t v) { return QString::number(v, 16).toUpper().rightJustified(4, QLatin1Char('0')); };
    const QString checksum = r.checksumIsRight()
        ? QStringLiteral("checksum $%1 right").arg(hex(h.storedChecksum))
        : QStringLiteral("checksum $%1 wrong (computed $%2)").arg(hex(h.storedChecksum), hex(r.computedChecksum()));
    m_info->setText(QStringLiteral("\"%1\": %2, %3, %4%5; %6")
                        .arg(text(h.title), QLatin1String(rom::mappingName(h.mapping)),
                            h.fastRom ? QStringLiteral("FastROM") : QStringLiteral("SlowROM"), size, copier, checksum));
}

void RomPanel::showHits()
{
    m_hits->clear();
    if (!m_editor) {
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
    const rom::HeaderInfo &h = m_editor->image().header;
    for (const rom::SearchHit &hit : m_result.hits) {
        const std::optional<std::uint32_t> address = rom::snesAddress(hit.offset, h.mapping, h.fastRom);
        QStringList words;
        for (std::size_t i = 0; i < hit.span; ++i) {
            if (const std::optional<std::uint16_t> w = m_editor->wordAt(hit.offset + 2 * i))
                words << text(rom::wordText(*w));
        }
        auto *item = new QTreeWidgetItem(m_hits,
            { text(rom::offsetText(hit.offset)), address ? text(rom::snesAddressText(*address)) : QStringLiteral("-"),
                QString::number(hit.matched), words.join(QLatin1Char(' ')) });
        item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(hit.offset));
    }
}

void RomPanel::hitChosen()
{
    QTreeWidgetItem *item = m_hits->currentItem();
    if (!item)
        return;
    m_paletteStart = static_cast<std::size_t>(item->data(0, Qt::UserRole).toULongLong());
    m_selected = 0;
    showPalette();
    updateActions();
}

void RomPanel::setPaletteStart(std::size_t offset)
{
    if (!m_editor || offset + 2 > m_editor->image().data.size())
        return;
    m_paletteStart = offset;
    showPalette();
    updateActions();
}

void RomPanel::movePalette(long long bytes)
{
    if (!m_editor)
        return;
    const long long to = static_cast<long long>(m_paletteStart) + bytes;
    if (to < 0 || static_cast<std::size_t>(to) + 2 > m_editor->image().data.size()) {
        m_dialogs.beep();
        return;
    }
    setPaletteStart(static_cast<std::size_t>(to));
}

void RomPanel::selectSwatch(int index)
{
    if (!m_editor || index < 0 || index >= static_cast<int>(PaletteWords)
        || !m_editor->wordAt(m_paletteStart + 2 * index))
        return;
    m_selected = index;
    showPalette();
    updateActions();
}

void RomPanel::showPalette()
{
    for (std::size_t i = 0; i < PaletteWords; ++i) {
        QPushButton *swatch = m_swatches[i];
        const std::optional<std::uint16_t> w = m_editor ? m_editor->wordAt(m_paletteStart + 2 * i) : std::nullopt;
        swatch->setEnabled(w.has_value());
        if (!w) {
            swatch->setStyleSheet(QString());
            swatch->setToolTip(QString());
            continue;
        }
        swatch->setStyleSheet(swatchStyle(palette::colorOf(*w), static_cast<int>(i) == m_selected));
        swatch->setToolTip(
            text(rom::offsetText(m_paletteStart + 2 * i) + "  " + rom::wordText(*w) + "  " + rom::wordBytesText(*w)));
    }
    if (!m_editor) {
        m_paletteLabel->setText(QStringLiteral("No ROM is open."));
        return;
    }
    const rom::HeaderInfo &h = m_editor->image().header;
    const std::optional<std::uint32_t> address = rom::snesAddress(m_paletteStart, h.mapping, h.fastRom);
    m_paletteLabel->setText(
        QStringLiteral("16 colors from %1%2")
            .arg(text(rom::offsetText(m_paletteStart)),
                address ? QStringLiteral(" (%1)").arg(text(rom::snesAddressText(*address))) : QString()));
}

void RomPanel::setFromCurrent()
{
    if (!m_editor || m_selected < 0) {
        m_dialogs.beep();
        return;
    }
    const std::size_t at = m_paletteStart + 2 * static_cast<std::size_t>(m_selected);
    const std::optional<std::uint16_t> old = m_editor->wordAt(at);
    if (!old) {
        m_dialogs.beep();
        return;
    }
    // Bit 15 is no part of the colour: a game that set it keeps it.
    const std::uint16_t word[]
        = { static_cast<std::uint16_t>(palette::wordOf(m_host.currentColor()) | (*old & 0x8000)) };
    m_editor->writeWords(at, word);
    afterEdit();
}

void RomPanel::writeRow()
{
    if (!m_editor)
        return;
    std::vector<std::uint16_t> words;
    for (const ColorValue c : m_rowColors ? m_rowColors() : std::vector<ColorValue> {})
        words.push_back(palette::wordOf(c));
    if (words.empty()) {
        m_dialogs.beep();
        return;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (const std::optional<std::uint16_t> old = m_editor->wordAt(m_paletteStart + 2 * i))
            words[i] = static_cast<std::uint16_t>(words[i] | (*old & 0x8000));
    }
    if (!m_editor->writeWords(m_paletteStart, words)) {
        tell(QStringLiteral("The row's %1 colors do not fit between %2 and the end of the ROM.")
                 .arg(words.size())
                 .arg(text(rom::offsetText(m_paletteStart))),
            static_cast<int>(forms::Dialogs::Icon::Warning));
        return;
    }
    afterEdit();
}

void RomPanel::afterEdit()
{
    showPalette();
    showHits();
    // The list was rebuilt: keep the palette where it is rather than jump back to a hit.
    updateActions();
    updateTitle();
}

bool RomPanel::saveTo(const QString &path)
{
    const rom::RomEditor::Saved saved = m_editor->save(fsPath(path));
    if (!saved.result.saved) {
        tell(text(saved.result.message), static_cast<int>(forms::Dialogs::Icon::Critical));
        return false;
    }
    m_path = path;
    showInfo();
    updateActions();
    updateTitle();
    if (!saved.checksumWritten)
        tell(QStringLiteral("\"%1\" was saved without a checksum: it has no internal header that says where the "
                            "checksum goes.")
                 .arg(QFileInfo(path).fileName()),
            static_cast<int>(forms::Dialogs::Icon::Information));
    return true;
}

bool RomPanel::save()
{
    if (!m_editor)
        return false;
    return saveTo(m_path);
}

bool RomPanel::saveAs()
{
    if (!m_editor)
        return false;
    const std::optional<QString> path = m_dialogs.showSave(this, QStringLiteral("Save ROM As"), RomFilter, m_path);
    if (!path)
        return false;
    return saveTo(*path);
}

void RomPanel::exportPatch()
{
    if (!m_editor)
        return;
    const QFileInfo info(m_path);
    const std::optional<QString> path = m_dialogs.showSave(this, QStringLiteral("Export Patch"), PatchFilter,
        info.dir().filePath(info.completeBaseName() + QStringLiteral(".ips")));
    if (!path)
        return;
    const rom::SaveResult written = m_editor->exportPatch(fsPath(*path));
    if (!written.saved)
        tell(text(written.message), static_cast<int>(forms::Dialogs::Icon::Critical));
}

void RomPanel::updateActions()
{
    const bool open = m_editor != nullptr;
    m_find->setEnabled(open);
    m_setFromCurrent->setEnabled(open && m_selected >= 0);
    m_writeRow->setEnabled(open);
    m_undo->setEnabled(open && m_editor->canUndo());
    m_redo->setEnabled(open && m_editor->canRedo());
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
