// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "pickers/Magnifier.h"

#include "color/ColorCodes.h"
#include "color/WordText.h"
#include "pickers/EyedropperFeed.h"
#include "platform/ScreenServices.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace pickers {

namespace {

// From one square's start to the next.
constexpr int Pitch = Magnifier::Cell + Magnifier::Line;
// The grid's side, lines around it included; the room between it and the text beside it.
constexpr int GridSide = Magnifier::Side * Pitch + Magnifier::Line;
constexpr int TextGap = 8;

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

Magnifier::Magnifier(platform::NeighbourhoodSource &reader, QWidget *parent) : QWidget(parent), m_reader(reader)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Its squares keep their size: a layout gives it what it asks for.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("The screen's pixels around the eyedropper, the sampled one outlined. "
                              "While picking, the arrow keys move the pointer by one pixel."));
}

Magnifier::~Magnifier()
{
    listen(false);
}

void Magnifier::follow(EyedropperFeed *feed)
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
        m_listening = connect(m_feed, &EyedropperFeed::sampled, this, &Magnifier::showAround);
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
    m_colourText.clear();
    m_wordText.clear();
    if (!m_pixels.isNull()) {
        if (const QRgb middle = m_pixels.pixel(half, half); qAlpha(middle) == 255) {
            const auto r = static_cast<Int16>(qRed(middle));
            const auto g = static_cast<Int16>(qGreen(middle));
            const auto b = static_cast<Int16>(qBlue(middle));
            m_colourText = QString::fromStdString(rom::colorText(platform::colorOfRgb(middle)));
            const std::uint16_t word = m_wordOf ? m_wordOf(platform::colorOfRgb(middle))
                                                : static_cast<std::uint16_t>(modHSL::SnesWordOf(r, g, b));
            m_wordText = QString::fromStdString(rom::wordText(word));
        }
    }
    // The grid and the lines beside it; the rest of the widget stays as it is.
    update(gridRect());
    update(textRect());
}

QRect Magnifier::gridRect() const
{
    return { 0, 0, GridSide, GridSide };
}

QRect Magnifier::textRect() const
{
    // Room for the widest digits.
    const QFontMetrics metrics = fontMetrics();
    int digit = 0;
    for (const QChar c : QStringLiteral("0123456789ABCDEF"))
        digit = std::max(digit, metrics.horizontalAdvance(c));
    const int width = std::max(metrics.horizontalAdvance(QLatin1Char('#')), metrics.horizontalAdvance(QLatin1Char('$')))
        + 6 * digit;
    return { GridSide + TextGap, 0, width + 2, 2 * metrics.lineSpacing() };
}

QRect Magnifier::cellRect(int x, int y) const
{
    return { Line + x * Pitch, Line + y * Pitch, Cell, Cell };
}

QSize Magnifier::sizeHint() const
{
    const QRect text = textRect();
    return { text.right() + 1, std::max(GridSide, text.bottom() + 1) };
}

QSize Magnifier::minimumSizeHint() const
{
    return sizeHint();
}

void Magnifier::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect grid = gridRect();
    const QRegion around = QRegion(event->rect()) - QRegion(grid);
    for (const QRect &r : around)
        painter.fillRect(r, palette().window());
    if (event->rect().intersects(textRect())) {
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect text = textRect();
        const int line = fontMetrics().lineSpacing();
        painter.drawText(
            QRect(text.left(), text.top(), text.width(), line), Qt::AlignLeft | Qt::AlignVCenter, m_colourText);
        painter.drawText(
            QRect(text.left(), text.top() + line, text.width(), line), Qt::AlignLeft | Qt::AlignVCenter, m_wordText);
    }
    if (!event->rect().intersects(grid))
        return;
    // The squares: each pixel scaled to its square and its line without smoothing, in one
    // drawing, the lines drawn over them. Off the screen, unread, or nothing read yet: a hatch,
    // never a colour nobody saw; a square read whole hides all of it.
    const QRect squares(Line, Line, Side * Pitch, Side * Pitch);
    const QImage whole = readWhole(m_pixels);
    if (!whole.isNull()) {
        painter.drawImage(squares, whole);
    } else {
        painter.fillRect(squares, palette().window());
        painter.fillRect(squares, QBrush(palette().color(QPalette::Mid), Qt::DiagCrossPattern));
        if (!m_pixels.isNull())
            painter.drawImage(squares, m_pixels);
    }
    const QColor lines = palette().color(QPalette::Dark);
    for (int i = 0; i <= Side; ++i) {
        painter.fillRect(i * Pitch, 0, Line, GridSide, lines);
        painter.fillRect(0, i * Pitch, GridSide, Line, lines);
    }
    // The sampled pixel: a black ring around a white one, seen on any colour, both drawn
    // inside its square so that the neighbours stay whole.
    const QRect middle = cellRect(Side / 2, Side / 2);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(middle.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(middle.adjusted(1, 1, -2, -2));
}

} // namespace pickers
