// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "gfx/Tiles.h"
#include "palette/ScreenCurve.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;

namespace workbench {

class ZoomedImage;

// The ROM's bytes from an offset as the console's 8 x 8 tiles (2, 4 or 8 bits a pixel planar,
// or Mode 7's bytes alone or interleaved with its map), a page of 1024 of them, drawn with the
// chosen hit's palette as the ROM holds it now, the row's colours or greys. Redrawn at every
// change of the ROM's words or the row, repainting only the pixels that changed; the pointer
// over a pixel tells its tile's offset, its colour index and that index's word. The decoding is
// the core's (gfx/Tiles).
class GraphicsSection final : public QWidget {
    Q_OBJECT
public:
    using CurrentBytes = std::function<rom::ByteView()>;
    using RowColors = std::function<std::vector<ColorValue>()>;
    using CurveOf = std::function<const palette::ScreenCurve &()>;
    GraphicsSection(CurrentBytes current, RowColors row, CurveOf curve, QWidget *parent = nullptr);
    ~GraphicsSection() override;

    static constexpr std::size_t PageTiles = 1024;
    enum class Colors { Palette, Row, Greys };

    std::size_t offset() const { return m_offset; }
    // Moves to an offset (kept within the ROM); told as a change of the state.
    void setOffset(std::size_t offset);
    // The offset kept from the last run, as it was: no ROM may be open yet.
    void keepOffset(std::size_t offset);
    gfx::TileFormat format() const { return m_format; }
    void setFormat(gfx::TileFormat format);
    int columns() const;
    void setColumns(int columns); // 8 to 32
    int zoom() const;
    void setZoom(int zoom); // 1 to 8
    Colors colors() const;
    void setColors(Colors colors);
    // The palette's ROM offset (the chosen hit's colour 0), whose words draw the tiles.
    void setPaletteOffset(std::optional<std::size_t> offset);
    std::optional<std::size_t> paletteOffset() const { return m_paletteOffset; }

    // The moves: by bytes, tiles, rows of tiles and pages, back for a negative count.
    void moveBytes(long long bytes);
    void moveTiles(long long tiles);
    void moveRows(long long rows);
    void movePages(long long pages);
    // Go to Offset: the offset typed in the box (as "0x", "$" or decimal); a text that is not
    // one is told.
    void goToOffset();
    // Go to Offset (Ctrl+G): the offset box takes the keys.
    QAction *goToAction() const { return m_goTo; }
    void focusOffsetBox();

    // The ROM's words changed, or another ROM: redrawn.
    void romChanged();
    // The row's colours or the screen curve changed: redrawn when they draw the tiles.
    void colorsChanged();

    const gfx::TileSheet &sheet() const { return m_sheet; }
    const QImage &image() const { return m_image; }
    // The readout for a pixel of the sheet: its tile's offset, its colour index and word.
    QString readoutFor(QPoint pixel) const;
    QLabel *readout() const { return m_readout; }
    ZoomedImage *view() const { return m_view; }
    QComboBox *formatBox() const { return m_formatBox; }
    QSpinBox *columnsBox() const { return m_columnsBox; }
    QComboBox *zoomBox() const { return m_zoomBox; }
    QComboBox *colorsBox() const { return m_colorsBox; }
    QLineEdit *offsetBox() const { return m_offsetBox; }

signals:
    void told(const QString &text);
    // The offset or the format changed: the workbench keeps them.
    void placeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The tiles decoded anew and drawn; only the pixels that differ from those shown repainted.
    void redraw();
    gfx::ColorTable colorTable(std::vector<std::uint16_t> *words) const;
    void showOffset();

    CurrentBytes m_current;
    RowColors m_row;
    CurveOf m_curve;
    std::size_t m_offset = 0;
    gfx::TileFormat m_format = gfx::TileFormat::Planar4;
    std::optional<std::size_t> m_paletteOffset;
    gfx::TileSheet m_sheet;
    std::vector<std::uint16_t> m_words; // the words that drew the sheet, by colour index
    QImage m_image;
    QImage m_next;

    QAction *m_goTo = nullptr;
    ZoomedImage *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QComboBox *m_formatBox = nullptr;
    QSpinBox *m_columnsBox = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QComboBox *m_colorsBox = nullptr;
    QLineEdit *m_offsetBox = nullptr;
    QLabel *m_readout = nullptr;
};

} // namespace workbench
