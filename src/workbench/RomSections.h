// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "palette/PaletteRow.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QMainWindow;
class QMenu;
class QTabWidget;
class QWidget;

namespace forms {
class Dialogs;
}

namespace workbench {

class ColorHost;
class PictureScanPanel;
class PictureSections;
class StateScanPanel;
class RomPanel;
class ScreenColors;

// The ROM's part of the workbench: the ROM panel's find and palette pages, Find Palettes of
// Picture and Find Palettes of State, made for a window and put in its sections, their commands in a ROM menu of their
// own, and which section each command shows. The window keeps its Undo, its title and its leaving.
class RomSections final : public QObject {
    Q_OBJECT
public:
    // What the sections need of the window they stand in.
    struct Window {
        QMainWindow &window;
        ColorHost &host;
        forms::Dialogs &dialogs;
        ScreenColors &screenColors;
        QTabWidget &sections;
        // The row's colours as shown, and the row replaced as one undoable change (false:
        // refused) by entries that keep their kind (a ROM's words stay words).
        std::function<std::vector<ColorValue>()> rowColors;
        std::function<bool(const palette::RowEntries &)> replaceRow;
        // A page added as a section, and a section shown by its title.
        std::function<void(QWidget *, const QString &)> addSection;
        std::function<void(const QString &)> showSection;
        // What a command did, for the window's status line.
        std::function<void(const QString &)> tell;
    };
    explicit RomSections(const Window &window);

    RomPanel *romPanel() const { return m_romPanel; }
    PictureScanPanel *pictureScan() const { return m_pictureScan; }
    // The Preview and Graphics sections, drawn with the ROM's words.
    PictureSections *pictureSections() const { return m_pictureSections; }
    StateScanPanel *stateScan() const { return m_stateScan; }
    // The ROM menu: the ROM's commands, the hits, the moves of the view and the scans of a
    // picture and of a saved state.
    QMenu *menu() const { return m_menu; }

private:
    RomPanel *m_romPanel = nullptr;
    PictureScanPanel *m_pictureScan = nullptr;
    PictureSections *m_pictureSections = nullptr;
    StateScanPanel *m_stateScan = nullptr;
    QMenu *m_menu = nullptr;
};

} // namespace workbench
