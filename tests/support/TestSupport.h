// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

class QWidget;

// The deadlines below are stretched by QUILLO_TEST_TIME_FACTOR (a positive number, 1 unless
// set; see run-test.sh). The defaults are long enough for a heavily loaded machine: a wait
// ends as soon as its condition holds, so only a failing test pays for a long deadline.
constexpr int DefaultWaitMs = 20000;
// `ms` stretched by the time factor.
int stretchedMs(int ms);

// Runs the event loop until the condition holds or the time is up; returns the condition.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = DefaultWaitMs);
// Runs the event loop for the given time (not stretched: it is how long nothing may happen).
void processEventsFor(int ms);
// Runs the application's event loop until exit() or the timeout; true when exit() ended it.
bool runEventLoop(int timeoutMs);
// Runs act on the modal dialog named objectName once it is the active modal widget, from
// inside its modal loop; act answers it. A dialog that does not come within the time is left
// alone, and any other modal widget then is closed, so that the suite never hangs.
void whenModalOpens(const QString &objectName, std::function<void(QWidget *)> act, int timeoutMs = DefaultWaitMs);
// Real key presses through the X server (xdotool), to whichever window has the focus.
void pressKeys(const QStringList &keys);
// Text typed through the X server (xdotool), key by key, to whichever window has the focus.
void typeText(const QString &text);

// A picture from QWidget::grab() holds devicePixelRatio() device pixels per logical pixel on
// each axis. The colour of logical pixel p: the first device pixel of its block (p * ratio,
// rounded up).
QRgb logicalPixel(const QImage &shot, QPoint p);
// The picture's size in logical pixels.
QSize logicalSize(const QImage &shot);
// The device pixels the screen shows over `widget`, as the display holds them (not Qt's
// backing store), in QImage::Format_RGB32.
QImage onScreen(const QWidget *widget);

// Lets GoogleTest print QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
