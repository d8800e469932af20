// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "workbench/WindowKeeper.h"

#include <QObject>
#include <functional>
#include <vector>

namespace forms {
class Dialogs;
}

namespace workbench {

class GraphicsSection;
class PictureScanPanel;
class PreviewSection;
class RomPanel;
class ScreenColors;

// The sections that draw with the ROM's words as they are now, edited and not yet saved: the
// Preview of the picture Find Palettes of Picture scanned, and the Graphics of the ROM's tiles.
// They follow the scan's hits, every change of the ROM's words, the row and the screen colours.
class PictureSections final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget &window;
        forms::Dialogs &dialogs;
        RomPanel &rom;
        PictureScanPanel &scan;
        ScreenColors &screenColors;
        std::function<std::vector<ColorValue>()> rowColors;
    };
    explicit PictureSections(const Parts &parts, QObject *parent = nullptr);

    PreviewSection *preview() const { return m_preview; }
    GraphicsSection *graphics() const { return m_graphics; }

    // Another ROM, or none: the scan's preview is dropped, the tiles read from the new bytes.
    void romReplaced();
    // The row changed: the tiles drawn with its colours follow.
    void rowChanged();
    // Where the Graphics section reads, kept with the window's state and set from it.
    void keep(WindowKeeper::Sections &sections) const;
    void restore(const WindowKeeper::Sections &sections);

signals:
    void told(const QString &text);

private:
    void scanned();
    void hitChosen(int index);

    Parts m_parts;
    PreviewSection *m_preview = nullptr;
    GraphicsSection *m_graphics = nullptr;
};

} // namespace workbench
