// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QObject>
#include <QPoint>

namespace platform {
class Pointer;
}

namespace pickers {

// What the eyedropper tells the views that follow it, such as a magnifier: when picking
// starts and ends, and each pointer position a tick sampled. While picking it also takes the
// arrow keys of every window of the program: each press moves the pointer by one device
// pixel, so that a user can land on the exact pixel, and does nothing else.
class EyedropperFeed final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isPicking() const { return m_pointer != nullptr; }
    // Where a tick sampled, in global device pixels; to the listeners of sampled(), if any.
    void tellSampled(QPoint devicePixel);

    // The eyedropper's side: picking starts with the pointer the arrow keys move, and ends.
    void startPicking(platform::Pointer *pointer);
    void endPicking();

signals:
    void pickingChanged(bool picking);
    // Escape was pressed while picking: the window ends picking.
    void endRequested();
    // After a tick sampled the screen at `devicePixel` and refreshed the readouts.
    void sampled(QPoint devicePixel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::Pointer *m_pointer = nullptr;
};

} // namespace pickers
