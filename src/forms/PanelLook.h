// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QImage>
#include <array>
#include <functional>
#include <vector>

class QPainter;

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

} // namespace forms
