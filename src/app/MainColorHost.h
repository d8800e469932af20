// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "workbench/ColorHost.h"

class frmColorRef;

// The main window as the workbench sees it: its viewport's background, made current as a
// blend cell makes its colour current, and told whenever that background takes another colour.
class MainColorHost final : public workbench::ColorHost {
    Q_OBJECT
public:
    explicit MainColorHost(frmColorRef &window);

    ColorValue currentColor() const override;
    void makeCurrent(ColorValue color) override;
    QImage picture() const override;
    QRect hostFrame() const override;
    QRect hostGeometry() const override;

private:
    frmColorRef &m_window;
    ColorValue m_told;
};
