// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/PanelLook.h"

#include <QBackingStore>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace forms {

namespace {

const QRgb *row(const QImage &image, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y));
}

} // namespace

PanelLook::PanelLook(const QImage &beneath, const std::function<void(QPainter &, QColor)> &draw)
{
    // Pixels are read and written as 32-bit values below.
    const QImage base = beneath.depth() == 32 ? beneath : beneath.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<QImage> greys;
    greys.reserve(256);
    for (int v = 0; v < 256; ++v) {
        QImage image = base.copy();
        image.setDevicePixelRatio(base.devicePixelRatio());
        {
            QPainter painter(&image);
            draw(painter, QColor(v, v, v));
        }
        greys.push_back(std::move(image));
    }

    // Begins as the panel over black: the fixed pixels stay as they are there.
    m_composed = greys[0].copy();
    m_composed.setDevicePixelRatio(base.devicePixelRatio());
    const int width = m_composed.width();
    for (int y = 0; y < m_composed.height(); ++y) {
        int runStart = -1;
        for (int x = 0; x <= width; ++x) {
            bool fixed = true, background = x < width;
            for (int v = 0; x < width && v < 256 && (fixed || background); ++v) {
                const QRgb pixel = row(greys[v], y)[x];
                fixed = fixed && pixel == row(greys[0], y)[x];
                background = background && pixel == qRgb(v, v, v);
            }
            if (background) {
                if (runStart < 0)
                    runStart = x;
                continue;
            }
            if (runStart >= 0) {
                m_background.push_back({ y, runStart, x - runStart });
                runStart = -1;
            }
            if (x == width || fixed)
                continue;
            m_blends.push_back({ y, x });
        }
    }
    // By channel and by the background's value in it, the blended pixels' values one after the
    // other: composing for a colour reads three short runs, not three bytes from each pixel's
    // own tables (which the cache of a tick that comes every 50 ms no longer holds).
    const std::size_t n = m_blends.size();
    m_blendValues.resize(3 * 256 * n);
    for (int v = 0; v < 256; ++v) {
        uchar *red = &m_blendValues[(0 * 256 + static_cast<std::size_t>(v)) * n];
        uchar *green = &m_blendValues[(1 * 256 + static_cast<std::size_t>(v)) * n];
        uchar *blue = &m_blendValues[(2 * 256 + static_cast<std::size_t>(v)) * n];
        for (std::size_t i = 0; i < n; ++i) {
            const QRgb pixel = row(greys[static_cast<std::size_t>(v)], m_blends[i].y)[m_blends[i].x];
            red[i] = static_cast<uchar>(qRed(pixel));
            green[i] = static_cast<uchar>(qGreen(pixel));
            blue[i] = static_cast<uchar>(qBlue(pixel));
        }
    }
}

const QImage &PanelLook::compose(QRgb background)
{
    const QRgb opaque = background | 0xFF000000u;
    if (m_composedValid && m_composedFor == opaque)
        return m_composed;
    // The fixed pixels keep what they were given at the start; only the others are written.
    for (const Run &run : m_background) {
        auto *line = reinterpret_cast<QRgb *>(m_composed.scanLine(run.y));
        std::fill_n(line + run.x, run.length, opaque);
    }
    const std::size_t n = m_blends.size();
    const uchar *red = m_blendValues.data() + (0 * 256 + static_cast<std::size_t>(qRed(opaque))) * n;
    const uchar *green = m_blendValues.data() + (1 * 256 + static_cast<std::size_t>(qGreen(opaque))) * n;
    const uchar *blue = m_blendValues.data() + (2 * 256 + static_cast<std::size_t>(qBlue(opaque))) * n;
    for (std::size_t i = 0; i < n; ++i) {
        auto *line = reinterpret_cast<QRgb *>(m_composed.scanLine(m_blends[i].y));
        line[m_blends[i].x] = qRgb(red[i], green[i], blue[i]);
    }
    m_composedFor = opaque;
    m_composedValid = true;
    return m_composed;
}

const QImage &BoxBackdrop::beneath(const QWidget &box)
{
    if (m_beneath.isNull() || m_beneath.deviceIndependentSize() != QSizeF(box.size())
        || m_beneath.devicePixelRatio() != box.devicePixelRatioF())
        take(box);
    return m_beneath;
}

void BoxBackdrop::forget()
{
    m_beneath = QImage();
    m_drawn = {};
    m_looks.clear();
}

void BoxBackdrop::take(const QWidget &box)
{
    forget();
    if (!box.parentWidget())
        return;
    const qreal ratio = box.devicePixelRatioF();
    // In the window's own pixel format: blending rounds differently in another.
    QImage::Format format = QImage::Format_RGB32;
    if (QBackingStore *store = box.window()->backingStore())
        if (QPaintDevice *device = store->paintDevice(); device && device->devType() == QInternal::Image)
            format = static_cast<QImage *>(device)->format();
    QImage image(
        QSize(static_cast<int>(std::ceil(box.width() * ratio)), static_cast<int>(std::ceil(box.height() * ratio))),
        format);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    // Each widget the box stands in, from the window down, as the window paints them: the
    // window's background and its own painting, then each one's own painting over it (a tab
    // widget's frame, a group box's), and at each of them the children below the one on the
    // way to the box that reach under it, from the bottom of the z-order up.
    std::vector<const QWidget *> way { &box };
    while (!way.back()->isWindow() && way.back()->parentWidget())
        way.push_back(way.back()->parentWidget());
    for (std::size_t i = way.size() - 1; i >= 1; --i) {
        const QWidget *holder = way[i];
        const QWidget *next = way[i - 1];
        const QRect under(box.mapTo(holder, QPoint()), box.size());
        const_cast<QWidget *>(holder)->render(&image, QPoint(), QRegion(under),
            holder->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        for (QObject *child : holder->children()) {
            if (child == next)
                break;
            auto *sibling = qobject_cast<QWidget *>(child);
            if (!sibling || sibling->isWindow() || !sibling->isVisibleTo(holder))
                continue;
            if (!sibling->geometry().intersects(under))
                continue;
            // The whole sibling, as the window paints it, of which the image keeps the shared part.
            sibling->render(&image, sibling->pos() - under.topLeft(), QRegion(sibling->rect()), QWidget::DrawChildren);
        }
    }
    m_beneath = image;
}

bool BoxBackdrop::drawPanel(
    const QWidget &box, const QStyleOptionFrame &option, const QColor &base, QPainter &painter, const QStyle &style)
{
    // Only without the focus (a focused box is drawn by the style, caret and all), over a
    // known picture of what lies beneath, in whole device pixels, on a solid background.
    if ((option.state & QStyle::State_HasFocus) || option.rect != box.rect() || base.alpha() != 255)
        return false;
    const QImage &under = beneath(box);
    if (under.isNull())
        return false;
    const QTransform device = painter.deviceTransform();
    const qreal ratio = under.devicePixelRatio();
    if (device.type() > QTransform::TxScale || device.m11() != ratio || device.m22() != ratio
        || device.dx() != std::round(device.dx()) || device.dy() != std::round(device.dy()))
        return false;

    const QStyle::State state = option.state;
    const QRgb background = base.rgb();
    auto drawOver = [&](QPainter &p, QColor colour) {
        QStyleOptionFrame coloured = option;
        coloured.palette.setColor(QPalette::Base, colour);
        style.drawPrimitive(QStyle::PE_PanelLineEdit, &coloured, &p, &box);
    };
    auto look = std::find_if(m_looks.begin(), m_looks.end(), [&](const auto &l) { return l.first == state; });
    if (look == m_looks.end()) {
        // A box whose background never changes is drawn once by the style and kept; the look
        // is learnt when the background changes in the same state.
        if (m_drawn.image.isNull() || m_drawn.state != state) {
            m_drawn = { state, background, under.copy() };
            m_drawn.image.setDevicePixelRatio(ratio);
            QPainter p(&m_drawn.image);
            drawOver(p, base);
        }
        if (m_drawn.background == background) {
            painter.drawImage(option.rect.topLeft(), m_drawn.image);
            return true;
        }
        if (m_looks.size() >= 4)
            m_looks.erase(m_looks.begin());
        m_looks.emplace_back(state, PanelLook(under, drawOver));
        look = m_looks.end() - 1;
    }
    painter.drawImage(option.rect.topLeft(), look->second.compose(background));
    return true;
}

} // namespace forms
