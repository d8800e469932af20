// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "app/MainColorHost.h"

#include "app/frmColorRef.h"
#include "forms/ImageControl.h"

MainColorHost::MainColorHost(frmColorRef &window) : m_window(window), m_told(window.currentColor())
{
    connect(&m_window, &frmColorRef::currentColorSet, this, [this](ColorValue color) {
        if (color == m_told)
            return;
        m_told = color;
        emit currentColorChanged(color);
    });
    connect(&m_window, &frmColorRef::pictureShown, this, &MainColorHost::pictureChanged);
}

ColorValue MainColorHost::currentColor() const
{
    return m_window.currentColor();
}

void MainColorHost::makeCurrent(ColorValue color)
{
    // As a click on a blend cell: the colour, then every readout from it.
    m_window.setCurrentColor(color);
    m_window.Update_Readouts();
}

QRect MainColorHost::hostFrame() const
{
    return m_window.isVisible() ? m_window.frameGeometry() : QRect();
}

QRect MainColorHost::hostGeometry() const
{
    return m_window.isVisible() ? m_window.geometry() : QRect();
}

QImage MainColorHost::picture() const
{
    // Before the first picture the viewer holds a null one.
    return m_window.Image1 ? m_window.Image1->Picture() : QImage();
}
