// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/DirectRepaint.h"

#include "platform/WindowSurface.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace forms {

namespace {

QRegion scaled(const QRegion &region, int ratio)
{
    if (ratio == 1)
        return region;
    QRegion result;
    for (const QRect &r : region)
        result += QRect(r.topLeft() * ratio, r.size() * ratio);
    return result;
}

} // namespace

bool paintsEveryPixel(const QWidget *widget)
{
    if (widget->testAttribute(Qt::WA_OpaquePaintEvent) || widget->autoFillBackground())
        return true;
    // A scroll bar does unless the style draws it over the content (transient bars), though
    // styles do not mark it opaque.
    return qobject_cast<const QScrollBar *>(widget)
        && !widget->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, widget);
}

DirectRepaint::DirectRepaint(QWidget *window, platform::WindowSurface &surface) : m_window(window), m_surface(surface)
{ }

DirectRepaint::~DirectRepaint()
{
    disengage();
}

void DirectRepaint::engage()
{
    if (engaged())
        return;
    if (s_engaged)
        s_engaged->disengage();
    s_engaged = this;
    m_toolkitPainted = true;
    m_window->installEventFilter(this);
    m_filtered = m_window->windowHandle();
    if (m_filtered)
        m_filtered->installEventFilter(this);
}

void DirectRepaint::disengage()
{
    if (!engaged())
        return;
    s_engaged = nullptr;
    m_window->removeEventFilter(this);
    if (m_filtered)
        m_filtered->removeEventFilter(this);
    m_filtered = nullptr;
    repaintByToolkit();
}

bool DirectRepaint::take(QWidget *widget, const QRegion &region)
{
    return s_engaged && s_engaged->add(widget, region, std::nullopt);
}

bool DirectRepaint::takeFill(QWidget *widget, const QRegion &region, QRgb rgb)
{
    return s_engaged && s_engaged->add(widget, region, rgb);
}

bool DirectRepaint::add(QWidget *widget, const QRegion &region, std::optional<QRgb> fill)
{
    if (m_rendering || !widget || widget->window() != m_window || !widget->testAttribute(Qt::WA_OpaquePaintEvent))
        return false;
    const auto same
        = std::find_if(m_changes.begin(), m_changes.end(), [&](const Change &c) { return c.widget == widget; });
    if (same != m_changes.end()) {
        same->region += region;
        // A fill of the latest colour is right wherever the widget shows nothing but its colour.
        same->fill = same->fill && fill ? fill : std::nullopt;
    } else {
        m_changes.push_back({ widget, region, fill });
    }
    if (!m_scheduled) {
        m_scheduled = true;
        QMetaObject::invokeMethod(this, &DirectRepaint::present, Qt::QueuedConnection);
    }
    return true;
}

QRegion DirectRepaint::uncovered(QWidget *widget, const QRegion &region, QRegion &underTranslucent) const
{
    // Where an opaque widget lies over the box the display keeps showing that widget; where
    // a translucent one does, the toolkit paints both.
    QRegion shown = region & widget->rect();
    QRegion translucent;
    const auto cover = [&](const QWidget *above) {
        if (!above->isWindow() && above->isVisible() && above->geometry().intersects(shown.boundingRect())) {
            if (!paintsEveryPixel(above))
                translucent += shown & above->geometry();
            shown -= above->geometry();
        }
    };
    for (const QObject *child : widget->children())
        if (child->isWidgetType())
            cover(static_cast<const QWidget *>(child));
    // Up to the window: clipped by every parent, and below every later sibling.
    QPoint origin;
    for (const QWidget *w = widget; w != m_window; w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            return {};
        shown.translate(w->pos());
        translucent.translate(w->pos());
        origin += w->pos();
        shown &= parent->rect();
        const QObjectList &siblings = parent->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i >= 1 && i < siblings.size(); ++i)
            if (siblings[i]->isWidgetType())
                cover(static_cast<const QWidget *>(siblings[i]));
    }
    underTranslucent = translucent.translated(-origin);
    return shown;
}

void DirectRepaint::present()
{
    m_scheduled = false;
    if (m_changes.empty())
        return;
    QWindow *handle = m_window->windowHandle();
    const qreal dpr = handle ? handle->devicePixelRatio() : 0.0;
    const int ratio = static_cast<int>(std::lround(dpr));
    if (!engaged() || !handle || ratio < 1 || dpr != static_cast<qreal>(ratio) || !m_surface.accepts(handle)
        || !m_surface.usable(handle)) {
        // What was shown directly may not have been drawn: the toolkit paints it all again.
        repaintByToolkit();
        return;
    }
    if (m_toolkitPainted) {
        m_surface.waitForToolkit();
        m_toolkitPainted = false;
    }
    // Plain colours are filled at once; the boxes are painted one below the other on one
    // canvas, each whole in a band of its own, and their shown parts put from there.
    m_bands.clear();
    QSize canvas(0, 0);
    for (const Change &c : m_changes) {
        QWidget *widget = c.widget;
        // A hidden widget is painted whole when shown.
        if (!widget || !widget->isVisible())
            continue;
        QRegion underTranslucent;
        const QRegion shown = uncovered(widget, c.region, underTranslucent);
        if (!underTranslucent.isEmpty())
            widget->update(underTranslucent);
        if (shown.isEmpty())
            continue;
        if (c.fill) {
            m_surface.fill(handle, scaled(shown, ratio), *c.fill);
        } else {
            m_bands.push_back({ widget, shown, canvas.height() });
            canvas = QSize(std::max(canvas.width(), widget->width()), canvas.height() + widget->height());
        }
        if (std::find(m_stale.cbegin(), m_stale.cend(), widget) == m_stale.cend())
            m_stale.emplace_back(widget);
    }
    m_changes.clear();
    if (!m_bands.empty())
        paintBands(handle, canvas, ratio);
    m_surface.flush();
}

void DirectRepaint::paintBands(QWindow *handle, QSize size, int ratio)
{
    QImage *canvas = m_surface.canvas(size * ratio);
    if (!canvas) {
        for (const Band &band : m_bands)
            if (band.widget)
                band.widget->update();
        return;
    }
    canvas->setDevicePixelRatio(ratio);
    m_rendering = true;
    std::vector<const Band *> byToolkit;
    {
        QPainter painter(canvas);
        for (const Band &band : m_bands) {
            auto *direct = dynamic_cast<PaintsDirectly *>(band.widget.data());
            painter.save();
            painter.translate(0, band.top);
            if (!direct || !direct->paintDirectly(painter))
                byToolkit.push_back(&band);
            painter.restore();
        }
    }
    for (const Band *band : byToolkit)
        band->widget->render(canvas, QPoint(0, band->top), QRegion(band->widget->rect()), QWidget::RenderFlags());
    m_rendering = false;
    for (const Band &band : m_bands) {
        const QPoint origin = band.widget->mapTo(m_window, QPoint());
        for (const QRect &r : band.shown) {
            const QRect inBand = r.translated(-origin).translated(0, band.top);
            m_surface.put(handle, QRect(inBand.topLeft() * ratio, inBand.size() * ratio), r.topLeft() * ratio);
        }
    }
}

void DirectRepaint::repaintByToolkit()
{
    for (const Change &c : m_changes)
        if (c.widget)
            c.widget->update(c.region);
    m_changes.clear();
    repaintStale();
}

void DirectRepaint::repaintStale()
{
    for (const QPointer<QWidget> &widget : m_stale)
        if (widget)
            widget->update();
    m_stale.clear();
}

bool DirectRepaint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::UpdateRequest) {
        m_toolkitPainted = true;
    } else if (watched == m_filtered && event->type() == QEvent::Expose) {
        // The toolkit shows its backing store where the window is exposed, with the old
        // pixels of the boxes shown directly: they are painted first.
        m_toolkitPainted = true;
        repaintStale();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace forms
