// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "gfx/Recolor.h"
#include "palette/ScreenCurve.h"
#include "rom/PaletteScan.h"

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace forms {
class Dialogs;
}

namespace workbench {

class ZoomedImage;

// The picture that Find Palettes of Picture scanned, drawn with the ROM's words as they are now,
// edited and not yet saved: every pixel that a ticked hit explains (its colour's word under the
// picture's curve at a place of the hit) takes the colour of the word that place holds now, the
// rest stays as it was. Redrawn at every change of the ROM's words, repainting only the pixels
// it changed; Before shows the picture itself. The recolouring is the core's (gfx/Recolor).
class PreviewSection final : public QWidget {
    Q_OBJECT
public:
    // The ROM's bytes as they are now; empty without a ROM.
    using CurrentBytes = std::function<rom::ByteView()>;
    PreviewSection(forms::Dialogs &dialogs, CurrentBytes current, QWidget *parent = nullptr);
    ~PreviewSection() override;

    // After a scan: the picture scanned, the curve it was read through, the hits best first with
    // the text each is listed with, and the ROM's bytes the scan read (the hits' words are taken
    // now, so that an edit later is seen as one). The first hit is ticked.
    void setScan(const QImage &picture, const palette::ScreenCurve &curve, const std::vector<rom::ScanHit> &hits,
        const QStringList &labels, rom::ByteView scanned);
    // No scan: nothing shown (another ROM, or none).
    void clearScan();
    bool hasScan() const { return !m_hits.empty() || !m_before.isNull(); }

    // The hit chosen in the scan's list: until the user ticks hits of their own, the tick
    // follows the chosen hit.
    void chooseHit(int index);
    void setTicked(int index, bool ticked);
    std::vector<int> tickedHits() const;

    // The ROM's words changed (an edit, Undo, Redo, another ROM's bytes): redrawn.
    void romChanged();

    // Before (the picture as it is) or After (redrawn from the ROM's words).
    void setShowingBefore(bool before);
    bool showingBefore() const { return m_showingBefore; }
    // 1 to 4, or 0 to fit the picture to the section.
    void setZoom(int zoom);
    int zoom() const;

    const QImage &beforeImage() const { return m_before; }
    const QImage &afterImage() const { return m_after; }
    // The pixels a ticked hit explains.
    std::uint64_t explainedPixels() const { return m_recolor ? m_recolor->explained() : 0; }

    QAction *beforeAfterAction() const { return m_beforeAfter; }
    QAction *exportAction() const { return m_export; }
    // File > Export Preview...: the redrawn picture as PNG, in a file the user names; true when
    // it was saved. A failed save is told and leaves any earlier file as it was.
    bool exportPreview();

    ZoomedImage *view() const { return m_view; }
    QListWidget *hitList() const { return m_hitList; }
    QPushButton *beforeAfterButton() const { return m_beforeAfterButton; }
    QComboBox *zoomBox() const { return m_zoomBox; }
    QLabel *summary() const { return m_summary; }

signals:
    void told(const QString &text);

private:
    // The hits ticked, their places tied to the picture's pixels anew, drawn whole.
    void retie();
    void showSummary();
    void showImage();

    forms::Dialogs &m_dialogs;
    CurrentBytes m_current;
    std::optional<palette::ScreenCurve> m_curve;
    QImage m_before; // the picture, in the core's pixel format
    QImage m_after;
    std::vector<rom::ScanHit> m_hits;
    // Per hit, its places and the words they held at the scan.
    std::vector<std::vector<gfx::PlacedWord>> m_hitWords;
    std::unique_ptr<gfx::PictureRecolor> m_recolor;
    gfx::PictureRecolor::PlaceColours m_colours; // as drawn last
    bool m_ticksByHand = false;
    bool m_showingBefore = false;
    bool m_filling = false; // the list is being filled: its ticks are not the user's

    QAction *m_beforeAfter = nullptr;
    QAction *m_export = nullptr;
    QListWidget *m_hitList = nullptr;
    QPushButton *m_beforeAfterButton = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QLabel *m_summary = nullptr;
    QScrollArea *m_scroll = nullptr;
    ZoomedImage *m_view = nullptr;
};

} // namespace workbench
