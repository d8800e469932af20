// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <optional>

namespace workbench {

// An image shown at a whole zoom (each pixel a square of zoom x zoom logical pixels) or fitted
// to the room it is given, from the top-left corner; a paint draws only the part it exposes,
// and a change of some pixels repaints their squares alone.
class ZoomedImage final : public QWidget {
    Q_OBJECT
public:
    explicit ZoomedImage(QWidget *parent = nullptr);

    // Shows the image at `image` (the owner keeps it, and changes its pixels in place, then
    // calls changed() with their box); another image or size is repainted whole. Null for none.
    void setImage(const QImage *image);
    const QImage &image() const { return m_image ? *m_image : m_none; }
    void changed(const QRect &box);

    // 1 and up; 0 fits the image to the widget's room, keeping its shape.
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }
    // Logical pixels a pixel of the image spans now.
    double scale() const;
    // The widget's rectangle that shows a box of the image's pixels.
    QRect shownRect(const QRect &box) const;
    // The image's pixel under a point of the widget, if any.
    std::optional<QPoint> pixelAt(QPoint point) const;

    QSize sizeHint() const override;

signals:
    // The pointer moved over a pixel of the image, or off it (nothing).
    void pointerOver(std::optional<QPoint> pixel);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void fitSize();

    const QImage *m_image = nullptr;
    QImage m_none;
    int m_zoom = 1;
};

} // namespace workbench
