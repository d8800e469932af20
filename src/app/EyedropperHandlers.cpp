// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The screen eyedropper: a click on the pick button captures the pointer to the viewport and
// starts a 50 ms timer whose ticks sample the screen pixel under the pointer whenever it has
// moved; the next press that reaches the viewport ends picking. Where the screen cannot be
// read, the button asks the desktop's colour picker for one colour instead, and so does a
// picking whose read fails.
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "pickers/EyedropperFeed.h"
#include "platform/ScreenServices.h"

#include <QTimer>
#include <QToolButton>

namespace {

// The timer's Interval as the handlers see it: 0 is stopped, and picking is on exactly while
// it is above 0.
void setInterval(QTimer *timer, int ms)
{
    if (ms > 0) {
        timer->start(ms);
    } else {
        timer->stop();
        timer->setInterval(0);
    }
}

} // namespace

void frmColorRef::wireEyedropper()
{
    setInterval(tmrPick, 0);
    m_eyedropperFeed = new pickers::EyedropperFeed(this);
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
    if (!m_services.pointer)
        return;
    m_services.pointer->capture(picColor);
    setInterval(tmrPick, 50);
    m_eyedropperFeed->startPicking(m_services.pointer);
}

void frmColorRef::tmrPick_Timer()
{
    // The pointer's place in device pixels. Without one there is no pixel to take, and the
    // place last sampled stays as it was.
    const std::optional<QPoint> at = m_services.pointer ? m_services.pointer->position() : std::nullopt;
    if (!at)
        return;
    // A still pointer costs this one query and nothing else.
    if (at->x() == LastPickX && at->y() == LastPickY)
        return;
    LastPickX = at->x();
    LastPickY = at->y();
    // The one pixel under the pointer. The current colour never takes a colour nobody saw.
    const std::optional<ColorValue> colour
        = m_services.screenReader ? m_services.screenReader->pixelAt(*at) : std::nullopt;
    if (!colour) {
        pickThroughDesktop();
        return;
    }
    setCurrentColor(*colour);
    Update_Readouts();
    m_eyedropperFeed->tellSampled(*at);
}

void frmColorRef::pickThroughDesktop()
{
    // A pixel of the screen could not be read: this display does not let programs read it
    // (rootless XWayland refuses every read of the root window), so every later tick would
    // fail too. Picking ends as a press would end it, which also gives
    // the pointer back to the desktop's picker, and the desktop is asked instead; without
    // one, the user is told why nothing can be picked.
    if (m_services.pointer)
        m_services.pointer->release();
    setInterval(tmrPick, 0);
    m_eyedropperFeed->endPicking();
    Update_Readouts();
    if (m_services.colorPortal)
        m_services.colorPortal->pickColor(this);
    else
        tellNoColorPicker();
}

void frmColorRef::picColor_MouseDown(Int16, Int16, float, float)
{
    if (tmrPick->interval() <= 0)
        return;
    if (m_services.pointer)
        m_services.pointer->release();
    setInterval(tmrPick, 0);
    m_eyedropperFeed->endPicking();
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
