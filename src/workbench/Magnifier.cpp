// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/Magnifier.h"

#include "pickers/EyedropperFeed.h"
#include "platform/NeighbourhoodReader.h"

#include <QPainter>
#include <algorithm>

namespace workbench {

namespace {

// Logical pixels a shown device pixel spans at the size the widget asks for.
constexpr int PreferredCell = 9;
constexpr int SmallestCell = 4;

// The pixels as opaque ones when every one of them was read (alpha 255): the same bits in a
// format without alpha, drawn without blending; else a null image.
QImage readWhole(const QImage &pixels)
{
    if (pixels.isNull())
        return {};
    if (!pixels.hasAlphaChannel())
        return pixels;
    if (pixels.format() != QImage::Format_ARGB32 && pixels.format() != QImage::Format_ARGB32_Premultiplied)
        return {};
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        if (!std::all_of(line, line + pixels.width(), [](QRgb p) { return qAlpha(p) == 255; }))
            return {};
    }
    // At alpha 255 both formats hold exactly the bits of the opaque one.
    return QImage(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), QImage::Format_RGB32);
}

} // namespace

Magnifier::Magnifier(platform::NeighbourhoodReader &reader, QWidget *parent) : QWidget(parent), m_reader(reader)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setToolTip(QStringLiteral("The screen's pixels around the eyedropper, the sampled one outlined. "
                              "While picking, the arrow keys move the pointer by one pixel."));
}

Magnifier::~Magnifier()
{
    listen(false);
}

void Magnifier::follow(pickers::EyedropperFeed *feed)
{
    listen(false);
    m_feed = feed;
    if (isVisible())
        listen(true);
}

void Magnifier::listen(bool on)
{
    // The connection also ends by itself when the feed goes; the reader's neighbourhood is
    // this widget's to give back either way.
    disconnect(m_listening);
    m_listening = {};
    if (m_sharing) {
        m_reader.setNeighbourhood(0);
        m_sharing = false;
    }
    if (on && m_feed) {
        m_listening = connect(m_feed, &pickers::EyedropperFeed::sampled, this, &Magnifier::showAround);
        m_reader.setNeighbourhood(Side);
        m_sharing = true;
    }
}

void Magnifier::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    listen(true);
}

void Magnifier::hideEvent(QHideEvent *event)
{
    listen(false);
    QWidget::hideEvent(event);
}

void Magnifier::showAround(QPoint devicePixel)
{
    const int half = Side / 2;
    m_centre = devicePixel;
    m_pixels = m_reader.regionAt(QRect(devicePixel - QPoint(half, half), QSize(Side, Side)));
    update();
}

int Magnifier::cellSize() const
{
    return std::max(1, std::min(width(), height()) / Side);
}

QPoint Magnifier::gridOrigin() const
{
    const int grid = cellSize() * Side;
    return { (width() - grid) / 2, (height() - grid) / 2 };
}

QRect Magnifier::cellRect(int x, int y) const
{
    const int cell = cellSize();
    return { gridOrigin() + QPoint(x * cell, y * cell), QSize(cell, cell) };
}

QSize Magnifier::sizeHint() const
{
    return { Side * PreferredCell, Side * PreferredCell };
}

QSize Magnifier::minimumSizeHint() const
{
    return { Side * SmallestCell, Side * SmallestCell };
}

void Magnifier::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect grid(gridOrigin(), QSize(cellSize() * Side, cellSize() * Side));
    // Each pixel written once where it can be (this runs at every sampled tick): the margins
    // around the grid, then the grid.
    for (const QRect &margin : QRegion(rect()) - QRegion(grid))
        painter.fillRect(margin, palette().window());
    // Off the screen, unread, or nothing read yet: a hatch, never a colour nobody saw. The
    // pixels read cover it, each scaled to its square without smoothing, in one drawing; a
    // square read whole hides all of it.
    const QImage whole = readWhole(m_pixels);
    if (!whole.isNull()) {
        painter.drawImage(grid, whole);
    } else {
        // The hatch's lines over the background.
        painter.fillRect(grid, palette().window());
        painter.fillRect(grid, QBrush(palette().color(QPalette::Mid), Qt::DiagCrossPattern));
        if (!m_pixels.isNull())
            painter.drawImage(grid, m_pixels);
    }
    // The sampled pixel: a black ring around a white one, seen on any colour, both drawn
    // inside the cell so that the neighbours stay whole.
    const QRect middle = cellRect(Side / 2, Side / 2);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(middle.adjusted(0, 0, -1, -1));
    if (middle.width() > 4) {
        painter.setPen(QPen(Qt::white, 0));
        painter.drawRect(middle.adjusted(1, 1, -2, -2));
    }
}

} // namespace workbench
