// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/StateScanPanel.h"

#include "color/WordText.h"
#include "forms/Dialogs.h"
#include "rom/RomHeader.h"
#include "savestate/StateFile.h"
#include "workbench/HitSwatches.h"
#include "workbench/LocalPath.h"
#include "workbench/RomPanel.h"
#include "workbench/ScreenColors.h"
#include "workbench/Teller.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace workbench {

namespace {

const QString OpenTitle = QStringLiteral("Find Palettes of State");

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// "0-15": the colour-memory words a hit covers.
QString placeText(const savestate::StatePaletteHit &hit)
{
    // The last word is included, hence the minus one: a hit at 16 with 16 words reads "16-31".
    return QStringLiteral("%1-%2").arg(hit.cgram).arg(hit.cgram + hit.words - 1);
}

// Each number is the first word of a palette of 16, so 0 and 32 read "0-15, 32-47".
QString placesText(const std::vector<std::size_t> &firsts)
{
    QStringList places;
    for (const std::size_t first : firsts)
        places << QStringLiteral("%1-%2").arg(first).arg(first + 15);
    return places.join(QStringLiteral(", "));
}

} // namespace

// The dialogs, the ROM panel and the screen colors are held by reference and must outlive this
// panel.
StateScanPanel::StateScanPanel(
    forms::Dialogs &dialogs, RomPanel &rom, ScreenColors &screenColors, PutRow putRow, QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_rom(rom), m_screenColors(screenColors), m_putRow(std::move(putRow))
{
    m_findAction = new QAction(QStringLiteral("Find Palettes of &State..."), this);
    m_findAction->setObjectName(QStringLiteral("actionFindPalettesOfState"));
    m_findAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+T")));
    // With this context the shortcut works only while the window holding the action is active. The
    // action is not added to any widget here; that is left to whoever takes it from findAction().
    m_findAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_findAction, &QAction::triggered, this, &StateScanPanel::findPalettes);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *findButton = new QPushButton(QStringLiteral("Open State..."), this);
    connect(findButton, &QPushButton::clicked, this, &StateScanPanel::findPalettes);
    top->addWidget(findButton);
    top->addStretch();
    layout->addLayout(top);

    summary = new QLabel(QStringLiteral("Open a ROM, then a state that an emulator saved of it (or a dump of its "
                                        "color memory)."),
        this);
    summary->setWordWrap(true);
    layout->addWidget(summary);

    hitList = new QTreeWidget(this);
    hitList->setObjectName(QStringLiteral("stateHits"));
    hitList->setRootIsDecorated(false);
    hitList->setHeaderLabels({ QStringLiteral("Color memory"), QStringLiteral("Offset"), QStringLiteral("SNES address"),
        QStringLiteral("Words") });
    hitList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    hitList->setMinimumWidth(0);
    // The row number in the list is also the index into m_result.hits. That holds because
    // findPalettesOf() appends one item per hit in order and the list is not sorted. No current
    // item, as in an emptied list, becomes -1.
    connect(hitList, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *item) { chooseHit(item ? hitList->indexOfTopLevelItem(item) : -1); });
    layout->addWidget(hitList, 1);

    auto *colors = new QHBoxLayout;
    m_swatches = std::make_unique<HitSwatches>(this);
    colors->addLayout(m_swatches->grid());
    addButton = new QPushButton(QStringLiteral("Add Palette to &Row"), this);
    addButton->setEnabled(false);
    connect(addButton, &QPushButton::clicked, this, &StateScanPanel::addPaletteToRow);
    colors->addWidget(addButton, 0, Qt::AlignTop);
    colors->addStretch();
    layout->addLayout(colors);
}

// Defined here because the header only declares HitSwatches, and the unique_ptr needs the complete
// type to delete it.
StateScanPanel::~StateScanPanel() = default;

// The message goes both to the panel's own label and, through the signal, to whoever listens
// outside.
void StateScanPanel::tell(const QString &message)
{
    summary->setText(message);
    emit told(message);
}

void StateScanPanel::findPalettes()
{
    // Checked before the dialog, so that the user does not pick a file in vain. findPalettesOf()
    // checks again because it can be called directly with a path.
    if (!m_rom.romImage()) {
        m_dialogs.beep();
        tell(QStringLiteral("Open a ROM first (ROM > Open ROM)."));
        return;
    }
    const std::optional<QString> path = m_dialogs.showOpen(this, OpenTitle,
        QStringLiteral("Emulator Save States (*.mc?;*.state*;*.bst)|*.mc?;*.state*;*.bst|"
                       "Color Memory Dumps (*.bin)|*.bin|All Files (*)|*"));
    if (path)
        findPalettesOf(*path);
}

// Reads the state's color memory, searches the ROM for its palettes and refills the list. The ROM
// and the file are both checked before anything is replaced, so a failure leaves the earlier
// result and its list in place.
bool StateScanPanel::findPalettesOf(const QString &path)
{
    const rom::RomImage *image = m_rom.romImage();
    if (!image) {
        m_dialogs.beep();
        tell(QStringLiteral("Open a ROM first (ROM > Open ROM)."));
        return false;
    }
    const savestate::ColorMemoryRead read
        = savestate::readColorMemoryFile(localPath(path), savestate::contextOf(*image));
    if (!read) {
        Teller(m_dialogs, this, OpenTitle)
            .warning(QStringLiteral("Quillo cannot read the color memory of \"") + QDir::toNativeSeparators(path)
                + QStringLiteral("\".\n\n") + text(read.message));
        return false;
    }
    m_result = savestate::findStatePalettes(image->data, *read.words, {});

    hitList->clear();
    m_words.clear();
    for (const savestate::StatePaletteHit &hit : m_result.hits) {
        // Not every offset need have an address under the ROM's mapping; one without is shown as a
        // dash.
        const std::optional<std::uint32_t> address
            = rom::snesAddress(hit.offset, image->header.mapping, image->header.fastRom);
        auto *item = new QTreeWidgetItem(hitList);
        item->setText(0, placeText(hit));
        item->setText(1, text(rom::offsetText(hit.offset)));
        item->setText(2, address ? text(rom::snesAddressText(*address)) : QStringLiteral("-"));
        // A partial hit is measured against its distinct words, a full one against all its words.
        // A partial hit with 12 matched and 14 distinct reads "12 of 14, partial".
        item->setText(3,
            hit.partial ? QStringLiteral("%1 of %2, partial").arg(hit.matched).arg(hit.distinct)
                        : QStringLiteral("%1 of %2").arg(hit.matched).arg(hit.words));
    }
    // total can be larger than the list. With a total of 300 and 200 hits held, the text ends in
    // "; the first 200 are listed"; when all are listed the last placeholder is filled with
    // nothing.
    QString found = m_result.total == 0
        ? QStringLiteral("No palette of the %1 is in the ROM.").arg(text(read.format))
        : (m_result.total == 1 ? QStringLiteral("%1 of the %2 stands in the ROM%3.")
                               : QStringLiteral("%1 of the %2 stand in the ROM%3."))
              .arg(counted(m_result.total, "palette", "palettes"))
              .arg(text(read.format))
              .arg(m_result.total > m_result.hits.size()
                      ? QStringLiteral("; the first %1 are listed").arg(m_result.hits.size())
                      : QString());
    if (!m_result.notFound.empty())
        found += QStringLiteral(" Not found: color memory %1.").arg(placesText(m_result.notFound));
    tell(found);
    // Making the first item current fires currentItemChanged, which calls chooseHit(0). With no
    // hits there is no item to do that, so chooseHit(-1) is called directly to empty the swatches
    // and disable the button.
    if (!m_result.hits.empty())
        hitList->setCurrentItem(hitList->topLevelItem(0));
    else
        chooseHit(-1);
    return true;
}

// Reads the words anew from the ROM that is open now, at the hit's offset. An index of -1, one
// past the end, or no open ROM is not an error: it leaves no words chosen.
void StateScanPanel::chooseHit(int index)
{
    m_words.clear();
    const rom::RomImage *image = m_rom.romImage();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (image && index >= 0 && static_cast<std::size_t>(index) < m_result.hits.size()) {
        const savestate::StatePaletteHit &hit = m_result.hits[static_cast<std::size_t>(index)];
        m_words = romWordsAt(*image, hit.offset, hit.words);
        // The ROM panel shows this palette, its colour 0 chosen: Set ROM Color from Current and
        // Write Row to ROM work on it as after a Find.
        m_rom.showPaletteAt(hit.offset);
    }
    // This also runs when nothing is chosen, so the colors and button of an earlier hit do not
    // linger.
    m_swatches->show(m_words, m_screenColors.curve());
    addButton->setEnabled(!m_words.empty());
    if (!m_words.empty())
        emit hitShown();
}

void StateScanPanel::addPaletteToRow()
{
    // The button is disabled without words, but this method is public and can be called without
    // it.
    if (m_words.empty()) {
        m_dialogs.beep();
        return;
    }
    // The state's words, kept as words: no screen curve changes them later.
    const palette::RowEntries entries = palette::wordEntries(m_words);
    // The signal is emitted directly and not through tell(), so the summary label keeps the result
    // of the search. When the row refuses the colors, a beep is the only answer.
    if (m_putRow(entries))
        emit told(QStringLiteral("The row holds the %1 of the palette; Undo takes it back.")
                      .arg(counted(entries.size(), "color", "colors")));
    else
        m_dialogs.beep();
}

} // namespace workbench
