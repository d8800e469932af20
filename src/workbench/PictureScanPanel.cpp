// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/PictureScanPanel.h"

#include "color/WordText.h"
#include "forms/Dialogs.h"
#include "rom/RomHeader.h"
#include "viewer/PicturePixels.h"
#include "workbench/BackgroundTask.h"
#include "workbench/ColorHost.h"
#include "workbench/HitSwatches.h"
#include "workbench/RomPanel.h"
#include "workbench/ScreenColors.h"
#include "workbench/SwatchStrip.h"
#include "workbench/Teller.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <bit>
#include <optional>

namespace workbench {

namespace {

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// The preview's largest size in pixels, the console's screen: a picture larger than that is
// shown scaled down, so that the workbench still fits beside the main window on a laptop.
constexpr int PreviewWidth = 256;
constexpr int PreviewHeight = 224;

} // namespace

PictureScanPanel::~PictureScanPanel() = default;

PictureScanPanel::PictureScanPanel(
    ColorHost &host, forms::Dialogs &dialogs, RomPanel &rom, ScreenColors &screenColors, PutRow putRow, QWidget *parent)
    : QWidget(parent), m_host(host), m_dialogs(dialogs), m_rom(rom), m_screenColors(screenColors),
      m_putRow(std::move(putRow))
{
    m_findAction = new QAction(QStringLiteral("Find Palettes of &Picture"), this);
    m_findAction->setObjectName(QStringLiteral("actionFindPalettesOfPicture"));
    m_findAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    m_findAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_findAction, &QAction::triggered, this, &PictureScanPanel::findPalettes);

    auto *layout = new QVBoxLayout(this);
    auto *options = new QHBoxLayout;
    auto *windowLabel = new QLabel(QStringLiteral("&Palette size:"), this);
    windowBox = new QComboBox(this);
    windowBox->addItem(QStringLiteral("16 colors (4-bit graphics)"), 16);
    windowBox->addItem(QStringLiteral("8 colors"), 8);
    windowBox->addItem(QStringLiteral("4 colors (2-bit graphics)"), 4);
    windowLabel->setBuddy(windowBox);
    auto *atLeastLabel = new QLabel(QStringLiteral("&At least:"), this);
    atLeastBox = new QSpinBox(this);
    atLeastBox->setRange(1, 15);
    atLeastBox->setValue(3);
    atLeastBox->setSuffix(QStringLiteral(" colors"));
    atLeastBox->setToolTip(
        QStringLiteral("The fewest of the picture's colors a palette must hold (color 0 not counted)"));
    atLeastLabel->setBuddy(atLeastBox);
    auto *findButton = new QPushButton(QStringLiteral("Find"), this);
    connect(findButton, &QPushButton::clicked, this, &PictureScanPanel::findPalettes);
    // Two lines, so that the section fits the workbench's width beside the main window.
    options->addWidget(windowLabel);
    options->addWidget(windowBox);
    options->addStretch();
    layout->addLayout(options);
    auto *least = new QHBoxLayout;
    least->addWidget(atLeastLabel);
    least->addWidget(atLeastBox);
    least->addWidget(findButton);
    least->addStretch();
    layout->addLayout(least);

    summary = new QLabel(QStringLiteral("Open a picture in the main window and a ROM, then Find."), this);
    summary->setWordWrap(true);
    layout->addWidget(summary);
    m_task = new BackgroundTask(this);
    layout->addWidget(m_task);
    connect(&m_rom, &RomPanel::romReplaced, m_task, &BackgroundTask::cancel);

    // The hits above the chosen one's colours and preview: the section stays narrow.
    auto *body = new QVBoxLayout;
    hitList = new QTreeWidget(this);
    hitList->setObjectName(QStringLiteral("pictureHits"));
    hitList->setRootIsDecorated(false);
    hitList->setHeaderLabels({ QStringLiteral("Offset"), QStringLiteral("SNES address"), QStringLiteral("Words"),
        QStringLiteral("Palettes"), QStringLiteral("Pixels") });
    hitList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    hitList->setMinimumWidth(0);
    connect(hitList, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *item) { chooseHit(item ? hitList->indexOfTopLevelItem(item) : -1); });
    // Return or a double click on a hit: its palette, to edit its words.
    connect(hitList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        chooseHit(hitList->indexOfTopLevelItem(item));
        if (!m_words.empty())
            emit hitActivated();
    });
    body->addWidget(hitList, 1);

    auto *side = new QVBoxLayout;
    auto *paletteLine = new QHBoxLayout;
    auto *paletteLabel = new QLabel(QStringLiteral("Pa&lette:"), this);
    paletteBox = new QComboBox(this);
    paletteBox->setObjectName(QStringLiteral("pictureHitPalette"));
    paletteBox->setToolTip(QStringLiteral("The palette of the hit that the colors, the preview, the ROM section "
                                          "and Add Palette to Row take"));
    paletteBox->setEnabled(false);
    paletteLabel->setBuddy(paletteBox);
    connect(paletteBox, &QComboBox::activated, this, &PictureScanPanel::choosePalette);
    paletteLine->addWidget(paletteLabel);
    paletteLine->addWidget(paletteBox, 1);
    side->addLayout(paletteLine);
    auto *colors = new QHBoxLayout;
    m_swatches = std::make_unique<HitSwatches>(this);
    colors->addLayout(m_swatches->grid());
    addButton = new QPushButton(QStringLiteral("Add Palette to &Row"), this);
    addButton->setEnabled(false);
    connect(addButton, &QPushButton::clicked, this, &PictureScanPanel::addPaletteToRow);
    colors->addWidget(addButton, 0, Qt::AlignTop);
    colors->addStretch();
    side->addLayout(colors);
    previewLabel = new QLabel(this);
    previewLabel->setObjectName(QStringLiteral("picturePreview"));
    previewLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    previewLabel->setToolTip(QStringLiteral("The picture; pixels the chosen palette's colors do not cover are dimmed"));
    side->addWidget(previewLabel);
    body->addLayout(side);
    layout->addLayout(body, 1);
}

void PictureScanPanel::findPalettes()
{
    const rom::RomImage *image = m_rom.romImage();
    const QImage picture = m_host.picture();
    if (!image || picture.isNull()) {
        m_dialogs.beep();
        const QString why = !image ? QStringLiteral("Open a ROM first (ROM > Open ROM).")
                                   : QStringLiteral("Open a picture in the main window first.");
        summary->setText(why);
        emit told(why);
        return;
    }
    m_screenColors.followPicture(picture);
    // On Auto the scan guesses the picture's curve itself, from the colours it surveys anyway,
    // and the screen colors take that guess.
    std::optional<palette::ScreenCurve> chosen;
    if (!m_screenColors.isAuto())
        chosen = m_screenColors.curve();
    rom::PictureScanOptions options;
    options.scan.window = static_cast<std::size_t>(windowBox->currentData().toInt());
    options.scan.atLeast = static_cast<std::size_t>(atLeastBox->value());
    // The picture and a copy of the ROM's bytes go to the scan: edits made meanwhile change the
    // ROM, not what is scanned.
    auto bytes = std::make_shared<const rom::Bytes>(image->data);
    struct Scanned {
        QImage pixels;
        rom::PictureScan scan;
    };
    m_task->start<Scanned>(
        QStringLiteral("Finding the picture's palettes..."),
        [picture, chosen, options, bytes](files::Progress &progress) {
            rom::PictureScanOptions own = options;
            own.curve = chosen ? &*chosen : nullptr;
            Scanned out { viewer::corePixels(picture), {} };
            out.scan = rom::scanPicture(*bytes, viewer::pixelView(out.pixels), own, &progress);
            return out;
        },
        [this, picture, chosen](Scanned scanned) {
            // Another ROM opened meanwhile cancelled the scan.
            if (scanned.scan.result.cancelled || !m_rom.romImage())
                return;
            if (!chosen)
                m_screenColors.takePictureGuess(picture, scanned.scan.guess);
            const palette::ScreenCurve curve = chosen ? *chosen : palette::builtInCurve(scanned.scan.guess.curve);
            showScan(std::move(scanned.pixels), std::move(scanned.scan), curve);
        });
}

void PictureScanPanel::showScan(QImage picture, rom::PictureScan scan, const palette::ScreenCurve &curve)
{
    const rom::RomImage *image = m_rom.romImage();
    m_picture = std::move(picture);
    m_picturePixels = scan.pixels;
    m_result = std::move(scan.result);
    m_hit = nullptr;
    m_hitIndex = -1;

    hitList->clear();
    for (const rom::ScanHit &hit : m_result.hits) {
        const std::optional<std::uint32_t> address
            = rom::snesAddress(hit.offset, image->header.mapping, image->header.fastRom);
        auto *item = new QTreeWidgetItem(hitList);
        item->setText(0, text(rom::offsetText(hit.offset)));
        item->setText(1, address ? text(rom::snesAddressText(*address)) : QStringLiteral("-"));
        item->setText(2, QStringLiteral("%1 of %2").arg(hit.matched).arg(hit.window));
        item->setText(3,
            hit.palettes() == 1 ? QStringLiteral("1")
                                : QStringLiteral("%1 of %2 colors").arg(hit.palettes()).arg(hit.palette));
        item->setText(4,
            QStringLiteral("%1%").arg(
                m_picturePixels ? 100.0 * static_cast<double>(hit.pixels) / static_cast<double>(m_picturePixels) : 0.0,
                0, 'f', 1));
    }
    // A lossy copy is told, with how its colours were matched.
    const QString reading = scan.fewExact()
        ? QStringLiteral("%1; %2 of its %3 %4 exact (a JPEG or a scaled copy?): the others matched within %5")
              .arg(curveName(curve))
              .arg(scan.guess.exact)
              .arg(counted(scan.guess.colors, "color", "colors"))
              .arg(scan.guess.exact == 1 ? QStringLiteral("is") : QStringLiteral("are"))
              .arg(counted(scan.tolerance, "level", "levels"))
        : curveName(curve);
    const QString found = m_result.total == 0
        ? QStringLiteral("No palette of the picture's %1 is in the ROM (read through %2).")
              .arg(counted(scan.colors, "color", "colors"))
              .arg(reading)
        : (m_result.total == 1 ? QStringLiteral("%1 holds the picture's colors (%2, read through %3)%4.")
                               : QStringLiteral("%1 hold the picture's colors (%2, read through %3)%4."))
              .arg(counted(m_result.total, "palette", "palettes"))
              .arg(counted(scan.colors, "color", "colors"))
              .arg(reading)
              .arg(m_result.total > m_result.hits.size()
                      ? QStringLiteral("; the best %1 are listed").arg(m_result.hits.size())
                      : QString());
    summary->setText(found);
    emit told(found);
    emit scanned();
    if (!m_result.hits.empty())
        hitList->setCurrentItem(hitList->topLevelItem(0));
    else
        chooseHit(-1);
}

void PictureScanPanel::chooseHit(int index)
{
    m_hit = index >= 0 && static_cast<std::size_t>(index) < m_result.hits.size()
        ? &m_result.hits[static_cast<std::size_t>(index)]
        : nullptr;
    m_hitIndex = m_hit ? index : -1;
    paletteBox->clear();
    int first = -1;
    if (m_hit) {
        // A group's palettes, each with what the picture shows of it; the first one shown chosen.
        for (std::size_t p = 0; p < m_hit->palettes(); ++p) {
            const int shown = std::popcount(m_hit->shown[p]);
            paletteBox->addItem(QStringLiteral("%1 of %2 at %3: %4 of %5 colors shown")
                                    .arg(p + 1)
                                    .arg(m_hit->palettes())
                                    .arg(text(rom::offsetText(m_hit->offset + 2 * m_hit->palette * p)))
                                    .arg(shown)
                                    .arg(m_hit->palette));
            if (first < 0 && shown > 0)
                first = static_cast<int>(p);
        }
    }
    paletteBox->setEnabled(m_hit && m_hit->palettes() > 1);
    if (first >= 0)
        paletteBox->setCurrentIndex(first);
    choosePalette(first < 0 ? (m_hit ? 0 : -1) : first);
}

void PictureScanPanel::choosePalette(int index)
{
    m_words.clear();
    m_paletteAt.reset();
    const rom::RomImage *image = m_rom.romImage();
    if (image && m_hit && index >= 0 && static_cast<std::size_t>(index) < m_hit->palettes()) {
        const std::size_t at = m_hit->offset + 2 * m_hit->palette * static_cast<std::size_t>(index);
        m_words = romWordsAt(*image, at, m_hit->palette);
        m_paletteAt = at;
        // The ROM panel shows this palette from its first word, at the start of a line and
        // selected: Set ROM Color from Current and Write Row to ROM work on it as after a Find.
        m_rom.showPaletteAt(at);
    }
    m_swatches->show(m_words, m_screenColors.curve());
    addButton->setEnabled(!m_words.empty());
    showPreview();
    emit hitChosen(m_words.empty() ? -1 : m_hitIndex);
    if (!m_words.empty())
        emit hitShown();
}

void PictureScanPanel::showPreview()
{
    if (m_picture.isNull()) {
        m_preview = QImage();
        previewLabel->clear();
        return;
    }
    m_preview = m_picture.convertToFormat(QImage::Format_RGB32);
    if (!m_words.empty()) {
        // Which of the picture's words the palette holds (bit 15 not part of a colour).
        std::vector<bool> covered(32768, false);
        for (const std::uint16_t w : m_words)
            if ((w & 0x7FFF) != 0)
                covered[w & 0x7FFF] = true;
        const palette::ScreenCurve &curve = m_screenColors.curve();
        for (int y = 0; y < m_preview.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(m_preview.scanLine(y));
            for (int x = 0; x < m_preview.width(); ++x) {
                const QRgb p = row[x];
                const auto color = static_cast<ColorValue>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
                if (!covered[curve.wordOf(color)])
                    row[x] = qRgb(64 + qGray(p) / 4, 64 + qGray(p) / 4, 64 + qGray(p) / 4);
            }
        }
    }
    const QImage shown = m_preview.width() > PreviewWidth || m_preview.height() > PreviewHeight
        ? m_preview.scaled(PreviewWidth, PreviewHeight, Qt::KeepAspectRatio, Qt::FastTransformation)
        : m_preview;
    previewLabel->setPixmap(QPixmap::fromImage(shown));
}

void PictureScanPanel::addPaletteToRow()
{
    if (m_words.empty()) {
        m_dialogs.beep();
        return;
    }
    // The ROM's words, kept as words: no screen curve changes them later.
    const palette::RowEntries entries = palette::wordEntries(m_words);
    if (m_putRow(entries))
        emit told(QStringLiteral("The row holds the %1 of the palette; Undo takes it back.")
                      .arg(counted(entries.size(), "color", "colors")));
    else
        m_dialogs.beep();
}

} // namespace workbench
