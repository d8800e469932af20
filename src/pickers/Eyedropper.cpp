// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "pickers/Eyedropper.h"

#include "pickers/EyedropperFeed.h"
#include "platform/ScreenServices.h"

#include <QTimer>

namespace pickers {

namespace {

// Keeps the picking state in the timer's interval alone: start() captures the pointer, sets 50 ms
// and tells the feed, stop() undoes this, and sample() does the work of one tick.
void setInterval(QTimer *timer, int ms)
{
    if (ms > 0) {
        timer->start(ms);
    } else {
        // QTimer::stop() leaves the interval as it was, so without the reset to 0 picking() would
        // stay true.
        timer->stop();
        timer->setInterval(0);
    }
}

} // namespace

Eyedropper::Eyedropper(platform::Pointer *pointer, platform::ScreenReader *reader, QTimer *timer, EyedropperFeed *feed)
    : m_pointer(pointer), m_reader(reader), m_timer(timer), m_feed(feed)
{
    setInterval(m_timer, 0);
}

bool Eyedropper::picking() const
{
    return m_timer->interval() > 0;
}

void Eyedropper::start(QWidget *captureTarget)
{
    // Used unchecked, so canPick() must hold before the call.
    m_pointer->capture(captureTarget);
    setInterval(m_timer, 50);
    m_feed->startPicking(m_pointer);
}

void Eyedropper::stop()
{
    if (m_pointer)
        m_pointer->release();
    setInterval(m_timer, 0);
    m_feed->endPicking();
}

Eyedropper::Sample Eyedropper::sample(std::int32_t &lastX, std::int32_t &lastY)
{
    const std::optional<QPoint> at = m_pointer ? m_pointer->position() : std::nullopt;
    if (!at)
        return {};
    if (at->x() == lastX && at->y() == lastY)
        return {};
    // Stored before the read, so a failed read is not retried in place: moving from (10, 20) to
    // (11, 20) gives Unreadable once, then Still.
    lastX = at->x();
    lastY = at->y();
    // The current colour never takes a colour nobody saw.
    const std::optional<ColorValue> colour = m_reader ? m_reader->pixelAt(*at) : std::nullopt;
    if (!colour)
        return { Sample::Kind::Unreadable, 0, *at };
    return { Sample::Kind::Sampled, *colour, *at };
}

} // namespace pickers
