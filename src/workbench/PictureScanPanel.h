// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "palette/PaletteRow.h"
#include "rom/PaletteScan.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace forms {
class Dialogs;
}

namespace workbench {

class BackgroundTask;
class ColorHost;
class HitSwatches;
class RomPanel;
class ScreenColors;

// Find Palettes of Picture: every palette of the open ROM that the main window's picture shows,
// found at once from the words of all its colours (read through the workbench's screen
// colours), each whole at its first word, best first. A hit of several palettes (a group as a
// game loads it) offers them in the palette box; the palette chosen shows its colours and, in a
// preview of the picture, which pixels they cover; it becomes the ROM panel's palette from its
// first word, for the edits that follow a Find, and Add Palette to Row puts its colours in the
// row. The scan is the core's (rom/PaletteScan).
class PictureScanPanel final : public QWidget {
    Q_OBJECT
public:
    // Replaces the row with colours as one undoable change; false when it refused them.
    using PutRow = std::function<bool(const palette::RowEntries &)>;
    PictureScanPanel(ColorHost &host, forms::Dialogs &dialogs, RomPanel &rom, ScreenColors &screenColors, PutRow putRow,
        QWidget *parent = nullptr);
    ~PictureScanPanel() override;

    QAction *findAction() const { return m_findAction; }
    // Scans the ROM for the picture's palettes; tells why when there is no ROM or no picture.
    void findPalettes();
    // The long work of the panel: the scan, off the window's thread.
    BackgroundTask *task() const { return m_task; }
    const rom::ScanResult &result() const { return m_result; }
    // Chooses a hit of the list (its first palette the picture shows, the preview, the ROM
    // panel's palette).
    void chooseHit(int index);
    // Chooses a palette of the chosen hit, 0 its first.
    void choosePalette(int index);
    // The chosen palette's first word and its words, its colour 0 first.
    std::optional<std::size_t> chosenPaletteAt() const { return m_paletteAt; }
    const std::vector<std::uint16_t> &chosenWords() const { return m_words; }
    // The preview: the picture with every pixel that the chosen hit's colours do not cover
    // dimmed; the picture itself before a hit is chosen.
    const QImage &preview() const { return m_preview; }
    // The picture scanned last, in the core's pixel format; null before the first scan.
    const QImage &scannedPicture() const { return m_picture; }
    void addPaletteToRow();

    QComboBox *windowBox = nullptr;
    QComboBox *paletteBox = nullptr;
    QSpinBox *atLeastBox = nullptr;
    QTreeWidget *hitList = nullptr;
    QLabel *summary = nullptr;
    QLabel *previewLabel = nullptr;
    QPushButton *addButton = nullptr;

signals:
    void told(const QString &text);
    // After a hit is chosen: the section that shows it is this one.
    void hitShown();
    // After a scan, before its best hit is chosen: its picture and hits are there to be read,
    // the curve they were read through is the screen colours' now.
    void scanned();
    // A hit of the list or a palette of it was chosen, by the hit's index (-1 for none).
    void hitChosen(int index);
    // A hit activated (Return, a double click): its palette is to be shown for editing.
    void hitActivated();

private:
    void showScan(QImage picture, rom::PictureScan scan, const palette::ScreenCurve &curve);
    void showPreview();

    ColorHost &m_host;
    forms::Dialogs &m_dialogs;
    RomPanel &m_rom;
    ScreenColors &m_screenColors;
    PutRow m_putRow;
    QAction *m_findAction = nullptr;
    BackgroundTask *m_task = nullptr;
    rom::ScanResult m_result;
    QImage m_picture; // the picture scanned, in the core's pixel format
    std::uint64_t m_picturePixels = 0;
    const rom::ScanHit *m_hit = nullptr; // the chosen hit, in m_result
    int m_hitIndex = -1;
    std::optional<std::size_t> m_paletteAt;
    std::vector<std::uint16_t> m_words;
    QImage m_preview;
    std::unique_ptr<HitSwatches> m_swatches;
};

} // namespace workbench
