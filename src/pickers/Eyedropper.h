// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"

#include <QPoint>
#include <cstdint>

class QTimer;
class QWidget;

namespace platform {
class Pointer;
class ScreenReader;
} // namespace platform

namespace pickers {

class EyedropperFeed;

// The screen eyedropper: while picking, the pointer's presses go to one widget and a 50 ms
// timer's ticks sample the screen pixel under the pointer whenever it has moved. Its timer's
// Interval says whether it picks: 0 is stopped, and picking is on exactly while it is above 0.
class Eyedropper {
public:
    // Any of `pointer` and `reader` may be missing; the timer and the feed are the caller's.
    Eyedropper(platform::Pointer *pointer, platform::ScreenReader *reader, QTimer *timer, EyedropperFeed *feed);

    // Whether there is a pointer to pick with.
    bool canPick() const { return m_pointer != nullptr; }
    bool picking() const;
    // Sends the presses to `captureTarget` and starts the ticks.
    void start(QWidget *captureTarget);
    // Gives the presses back and stops the ticks.
    void stop();

    // What one tick found.
    struct Sample {
        enum class Kind { Still, Sampled, Unreadable } kind = Kind::Still;
        ColorValue color = 0;
        QPoint at;
    };
    // One tick: the pointer's place in device pixels against the place last sampled
    // (`lastX`, `lastY`, updated when it moved), and the one pixel under it. Without a place
    // there is no pixel to take, and the last place stays as it was; a still pointer costs this
    // one query and nothing else.
    Sample sample(std::int32_t &lastX, std::int32_t &lastY);

private:
    platform::Pointer *m_pointer;
    platform::ScreenReader *m_reader;
    QTimer *m_timer;
    EyedropperFeed *m_feed;
};

} // namespace pickers
