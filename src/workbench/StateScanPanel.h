// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "palette/PaletteRow.h"
#include "savestate/StatePalettes.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace forms {
class Dialogs;
}

namespace workbench {

class HitSwatches;
class RomPanel;
class ScreenColors;

// Find Palettes of State: the colour memory of an emulator's saved state (or of a dump of it),
// each of its palettes found at its ROM offset in the open ROM (savestate/StatePalettes), listed
// in colour-memory order with its place there, the ROM offset, the SNES address and the words
// matched. A hit shows the ROM's words there and becomes the ROM panel's palette, for the edits
// that follow a Find; Add Palette to Row puts its colours in the row.
class StateScanPanel final : public QWidget {
    Q_OBJECT
public:
    // Replaces the row with colours as one undoable change; false when it refused them.
    using PutRow = std::function<bool(const palette::RowEntries &)>;
    StateScanPanel(
        forms::Dialogs &dialogs, RomPanel &rom, ScreenColors &screenColors, PutRow putRow, QWidget *parent = nullptr);
    ~StateScanPanel() override;

    QAction *findAction() const { return m_findAction; }
    // Asks for a state file, then finds its palettes; tells why when there is no ROM.
    void findPalettes();
    // Finds the palettes of the state `path` in the open ROM; false (told) when it cannot.
    bool findPalettesOf(const QString &path);
    const savestate::StatePaletteResult &result() const { return m_result; }
    // Chooses a hit of the list: its ROM words, the ROM panel's palette.
    void chooseHit(int index);
    // The ROM's words of the chosen hit.
    const std::vector<std::uint16_t> &chosenWords() const { return m_words; }
    void addPaletteToRow();

    QTreeWidget *hitList = nullptr;
    QLabel *summary = nullptr;
    QPushButton *addButton = nullptr;

signals:
    void told(const QString &text);
    // After a hit is chosen: the section that shows it is this one.
    void hitShown();

private:
    void tell(const QString &text);

    forms::Dialogs &m_dialogs;
    RomPanel &m_rom;
    ScreenColors &m_screenColors;
    PutRow m_putRow;
    QAction *m_findAction = nullptr;
    savestate::StatePaletteResult m_result;
    std::vector<std::uint16_t> m_words;
    std::unique_ptr<HitSwatches> m_swatches;
};

} // namespace workbench
