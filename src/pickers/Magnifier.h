// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QImage>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace pickers {
class EyedropperFeed;
}
namespace platform {
class NeighbourhoodSource;
}

namespace pickers {

// The screen's pixels around the eyedropper's pointer, each device pixel drawn as a square of
// Cell x Cell logical pixels in a grid, the sampled pixel in the middle outlined, and beside
// the grid that pixel's colour as #RRGGBB and its SNES word as $7FFF. While shown it follows
// the eyedropper: each tick that sampled reads the square around the sampled pixel, in the same
// request as the eyedropper's own read, and repaints the grid and the two lines alone; hidden,
// it reads nothing and the tick costs what it did without it.
class Magnifier final : public QWidget {
    Q_OBJECT
public:
    // Device pixels across and down; odd, so that one of them is the middle.
    static constexpr int Side = 15;
    // Logical pixels a square spans, and the grid's lines between the squares.
    static constexpr int Cell = 8;
    static constexpr int Line = 1;

    explicit Magnifier(platform::NeighbourhoodSource &reader, QWidget *parent = nullptr);
    ~Magnifier() override;

    // Follows `feed` while this widget is shown; null follows nothing.
    void follow(EyedropperFeed *feed);
    // The word shown for a colour (0x00BBGGRR): the main window's rule (the low bits of each
    // channel dropped) unless the window it stands in reads colours otherwise.
    using WordOf = std::function<std::uint16_t(std::int32_t color)>;
    void setWordOf(WordOf wordOf) { m_wordOf = std::move(wordOf); }
    // Reads and shows the Side x Side device pixels centred on `devicePixel`.
    void showAround(QPoint devicePixel);

    // What is shown: the pixels read last (transparent where off the screen or unread; null
    // before the first read) and the global device pixel in their middle.
    const QImage &pixels() const { return m_pixels; }
    QPoint centre() const { return m_centre; }
    // The square, in this widget's logical pixels, that shows the pixel at (x, y) of pixels().
    QRect cellRect(int x, int y) const;
    // The middle pixel's colour and word as shown beside the grid ("#RRGGBB", "$7FFF"); empty
    // while it is unread or off the screen.
    QString colourText() const { return m_colourText; }
    QString wordText() const { return m_wordText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void listen(bool on);
    QRect gridRect() const;
    QRect textRect() const;

    platform::NeighbourhoodSource &m_reader;
    QPointer<EyedropperFeed> m_feed;
    QMetaObject::Connection m_listening;
    bool m_sharing = false;
    QImage m_pixels;
    QPoint m_centre;
    QString m_colourText;
    QString m_wordText;
    WordOf m_wordOf;
};

} // namespace pickers
