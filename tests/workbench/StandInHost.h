// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "workbench/ColorHost.h"

#include <vector>

// The main window as a test plays it: a current colour and a picture that the test sets, and a
// record of the colours the workbench made current.
class StandInHost final : public workbench::ColorHost {
public:
    ColorValue currentColor() const override { return color; }
    void makeCurrent(ColorValue c) override
    {
        made.push_back(c);
        set(c);
    }
    QImage picture() const override { return shownPicture; }
    QRect hostFrame() const override { return frame; }
    QRect hostGeometry() const override { return frame; }
    void set(ColorValue c)
    {
        color = c;
        emit currentColorChanged(c);
    }

    ColorValue color = 0;
    std::vector<ColorValue> made;
    // Where the main window stands; none unless a test says.
    QRect frame;
    // The picture the main window's viewer shows; none unless a test says.
    QImage shownPicture;
};
