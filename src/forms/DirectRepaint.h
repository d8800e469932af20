// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <optional>
#include <vector>

class QPainter;
class QWindow;

namespace platform {
class WindowSurface;
}

namespace forms {

// Whether a widget paints every pixel of its rectangle, so that nothing beneath it shows.
bool paintsEveryPixel(const QWidget *widget);

// A box that can paint its whole look onto a given painter, without a paint event.
class PaintsDirectly {
public:
    // Paints the box onto `painter`, whose origin is the box's top-left, as its paint event
    // would; false when only the paint event can paint it now.
    virtual bool paintDirectly(QPainter &painter) = 0;

protected:
    ~PaintsDirectly() = default;
};

// While engaged on a window, the changes its text boxes and picture boxes would repaint
// through the toolkit are shown straight on the display through a window surface: a plain
// colour filled by the display, the boxes painted by their own paint code on one canvas and
// their parts put where they show. A pass of the toolkit's repaint costs several times that
// drawing (its backing store waits for the display at every pass, on a connection whose
// replies another thread reads), which the eyedropper pays for at every tick with a new
// colour.
//
// What the display shows is what the toolkit would have painted: the same paint code renders
// each box, only the part no other widget covers is drawn (the rest is repainted through the
// toolkit), and a surface drawing lands after whatever the toolkit drew before it. The
// toolkit's backing store still holds the old pixels of what was shown this way; they are
// painted again through the toolkit when the window is exposed and when disengaged, so the
// toolkit never shows them. Where the surface cannot draw on the window (not shown, a scale
// that is not whole, a visual it does not write, a refused request) every change goes to the
// toolkit as before.
class DirectRepaint final : public QObject {
public:
    DirectRepaint(QWidget *window, platform::WindowSurface &surface);
    ~DirectRepaint() override;
    DirectRepaint(const DirectRepaint &) = delete;
    DirectRepaint &operator=(const DirectRepaint &) = delete;

    void engage();
    // Everything shown directly is painted again through the toolkit.
    void disengage();
    bool engaged() const { return s_engaged == this; }

    // What a box calls instead of update(region), in its own pixels: true when the change
    // will be shown directly. The box must paint every pixel of its rectangle. takeFill: the
    // region shows nothing but the opaque colour `rgb`.
    static bool take(QWidget *widget, const QRegion &region);
    static bool takeFill(QWidget *widget, const QRegion &region, QRgb rgb);

    // Shows the changes taken so far. Run at the next turn of the event loop after a change
    // is taken, as the toolkit's own repaint would be, so that the changes of one refresh are
    // shown together.
    void present();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Change {
        QPointer<QWidget> widget;
        QRegion region;
        // Set while every region taken for the widget was a plain fill: the latest colour.
        std::optional<QRgb> fill;
    };
    bool add(QWidget *widget, const QRegion &region, std::optional<QRgb> fill);
    // The part of `region` (the widget's pixels) that no other widget covers, in the window's
    // pixels; the part under translucent widgets, in the widget's.
    QRegion uncovered(QWidget *widget, const QRegion &region, QRegion &underTranslucent) const;
    // The boxes of m_bands on a canvas of `size` (logical pixels), and their shown parts on
    // the window.
    void paintBands(QWindow *handle, QSize size, int ratio);
    // The changes and the stale boxes, through the toolkit.
    void repaintByToolkit();
    void repaintStale();

    static inline DirectRepaint *s_engaged = nullptr;

    QWidget *m_window;
    platform::WindowSurface &m_surface;
    QPointer<QWindow> m_filtered;
    std::vector<Change> m_changes;
    // Shown directly since the toolkit last painted them.
    std::vector<QPointer<QWidget>> m_stale;
    bool m_scheduled = false;
    bool m_rendering = false;
    // The toolkit painted the window since the last drawing of the surface.
    bool m_toolkitPainted = true;
    // A box painted whole at `top` of the canvas, and its shown part in the window's pixels.
    struct Band {
        QPointer<QWidget> widget;
        QRegion shown;
        int top;
    };
    std::vector<Band> m_bands;
};

} // namespace forms
