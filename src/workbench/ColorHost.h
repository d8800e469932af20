// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"

#include <QImage>
#include <QObject>
#include <QRect>

namespace workbench {

/// What the windows beyond the main one see of it: its current colour and the change of it.
/// The main window gives the real one; tests give a stand-in.
class ColorHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// The main window's current colour (the viewport's background), 0x00BBGGRR.
    virtual ColorValue currentColor() const = 0;
    /// Makes `color` the main window's current colour, as a click on a blend cell does: the
    /// readouts refresh.
    virtual void makeCurrent(ColorValue color) = 0;
    /// The picture open in the main window's viewer; a null picture when none is.
    virtual QImage picture() const { return {}; }
    /// Where the main window stands, in the screen's logical pixels: its frame (the window
    /// manager's decorations included) and its client area; empty where there is none.
    virtual QRect hostFrame() const { return {}; }
    virtual QRect hostGeometry() const { return {}; }

signals:
    /// After the current colour changed, by any means.
    void currentColorChanged(ColorValue color);
    // Another picture is shown (picture() gives it).
    void pictureChanged();
};

} // namespace workbench
