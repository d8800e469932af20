// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The screen eyedropper's handlers: a click on the pick button captures the pointer to the
// viewport and starts the ticks that sample the screen under it; the next press that reaches
// the viewport ends picking. Where the screen cannot be read, the button asks the desktop's
// colour picker for one colour instead, and so does a picking whose read fails.
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "pickers/Eyedropper.h"
#include "pickers/EyedropperFeed.h"
#include "platform/ScreenServices.h"

#include <QTimer>
#include <QToolButton>

void frmColorRef::wireEyedropper()
{
    m_eyedropperFeed = new pickers::EyedropperFeed(this);
    m_eyedropper
        = std::make_unique<pickers::Eyedropper>(m_services.pointer, m_services.screenReader, tmrPick, m_eyedropperFeed);
    connect(static_cast<QToolButton *>(cmdPick), &QToolButton::clicked, this, &frmColorRef::cmdPick_Click);
    connect(tmrPick, &QTimer::timeout, this, &frmColorRef::tmrPick_Timer);
    connect(picColor, &forms::PictureBox::MouseDown, this, &frmColorRef::picColor_MouseDown);
    // Escape ends picking with the same steps as the press that reaches picColor.
    connect(m_eyedropperFeed, &pickers::EyedropperFeed::endRequested, this, [this] { picColor_MouseDown(0, 0, 0, 0); });
    if (platform::ColorPortal *portal = m_services.colorPortal) {
        connect(portal, &platform::ColorPortal::picked, this, &frmColorRef::takePickedColor);
        connect(portal, &platform::ColorPortal::unavailable, this, &frmColorRef::tellNoColorPicker);
    }
}

void frmColorRef::cmdPick_Click()
{
    // Without a readable screen the desktop picks: one colour per click.
    if (m_services.colorPortal && !m_services.screenReader) {
        m_services.colorPortal->pickColor(this);
        return;
    }
    if (!m_eyedropper->canPick())
        return;
    m_eyedropper->start(picColor);
}

void frmColorRef::tmrPick_Timer()
{
    const pickers::Eyedropper::Sample sample = m_eyedropper->sample(LastPickX, LastPickY);
    switch (sample.kind) {
    case pickers::Eyedropper::Sample::Kind::Still:
        return;
    case pickers::Eyedropper::Sample::Kind::Unreadable:
        pickThroughDesktop();
        return;
    case pickers::Eyedropper::Sample::Kind::Sampled:
        setCurrentColor(sample.color);
        Update_Readouts();
        m_eyedropperFeed->tellSampled(sample.at);
        return;
    }
}

void frmColorRef::pickThroughDesktop()
{
    // A pixel of the screen could not be read: this display does not let programs read it
    // (rootless XWayland refuses every read of the root window), so every later tick would
    // fail too. Picking ends as a press would end it, which also gives
    // the pointer back to the desktop's picker, and the desktop is asked instead; without
    // one, the user is told why nothing can be picked.
    m_eyedropper->stop();
    Update_Readouts();
    if (m_services.colorPortal)
        m_services.colorPortal->pickColor(this);
    else
        tellNoColorPicker();
}

void frmColorRef::picColor_MouseDown(Int16, Int16, float, float)
{
    if (!m_eyedropper->picking())
        return;
    m_eyedropper->stop();
    Update_Readouts();
}

void frmColorRef::takePickedColor(ColorValue color)
{
    // As a tick that sampled: the colour becomes current and every readout follows.
    setCurrentColor(color);
    Update_Readouts();
}

void frmColorRef::tellNoColorPicker()
{
    // Once a run: the answer does not change while the session lasts.
    if (m_toldNoColorPicker)
        return;
    m_toldNoColorPicker = true;
    m_services.dialogs->messageBox(this,
        QStringLiteral("No color picker of the desktop answered, so the colors of "
                       "the screen cannot be picked in this session."),
        QStringLiteral("Pick a color"), forms::Dialogs::Icon::Information);
}
