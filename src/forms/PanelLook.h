// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QImage>
#include <QStyle>
#include <array>
#include <functional>
#include <vector>

class QPainter;
class QStyleOptionFrame;
class QWidget;

namespace forms {

// The pixels a style draws for a text box's frame and background, over a fixed picture of what
// lies beneath the box, learnt once for every opaque background colour. Drawn over each of the
// 256 greys, every device pixel turns out to be one of three kinds: the same for every grey (the
// frame, and the corners that show what lies beneath); the background colour itself; or a blend
// of the two (antialiased corners, the inner shadow), whose red, green and blue each depend on
// the background's own red, green or blue alone, as source-over blending computes each channel
// apart: a table of 256 values per channel holds it. compose() then gives, for any background
// colour, exactly the pixels the style would have drawn, without drawing.
class PanelLook {
public:
    // `draw` paints the panel with the given background colour over a copy of `beneath`, whose
    // format and device pixel ratio the composed pixels keep.
    PanelLook(const QImage &beneath, const std::function<void(QPainter &, QColor)> &draw);

    // The panel for an opaque background colour (alpha ignored).
    const QImage &compose(QRgb background);

private:
    struct Run {
        int y, x, length;
    };
    struct Blend {
        int y, x;
    };

    std::vector<Run> m_background;
    // The blended pixels, and their red, green and blue for each value of the background's
    // red, green and blue: [(channel * 256 + value) * blends + blend].
    std::vector<Blend> m_blends;
    std::vector<uchar> m_blendValues;
    QImage m_composed;
    QRgb m_composedFor = 0;
    bool m_composedValid = false;
};

// What the window shows beneath an opaque child box (the backgrounds and own painting of the
// widgets it stands in, and the widgets below it), and the box's frame and background drawn over it for any background
// colour: by the style once while the colour stays, from a PanelLook learnt for a state whose colour changes. It
// applies to a box that paints every pixel of its rectangle itself and has no focus, painted in whole device pixels on
// an opaque background; what lies beneath is taken again once forgotten (the box moved or was resized, the parent's
// look changed) or when the box's size or scale no longer match it.
class BoxBackdrop {
public:
    // What lies beneath `box`, in device pixels.
    const QImage &beneath(const QWidget &box);
    void forget();
    // Draws the frame of `option` and a background of `base` for `box` with `painter`, as
    // `style` would draw them; false when it cannot do so exactly.
    bool drawPanel(const QWidget &box, const QStyleOptionFrame &option, const QColor &base, QPainter &painter,
        const QStyle &style);

private:
    void take(const QWidget &box);

    QImage m_beneath;
    // The panel the style drew last, kept for a box whose background does not change.
    struct DrawnPanel {
        QStyle::State state;
        QRgb background = 0;
        QImage image;
    } m_drawn;
    // Looks learnt for the states the box has been drawn in (focus aside: active window or
    // not, enabled or not).
    std::vector<std::pair<QStyle::State, PanelLook>> m_looks;
};

} // namespace forms
