// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "pickers/EyedropperFeed.h"

#include "platform/ScreenServices.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <optional>

namespace pickers {

namespace {

// The device-pixel step of an arrow key; none for any other key.
std::optional<QPoint> arrowStep(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Left:
        return QPoint(-1, 0);
    case Qt::Key_Right:
        return QPoint(1, 0);
    case Qt::Key_Up:
        return QPoint(0, -1);
    case Qt::Key_Down:
        return QPoint(0, 1);
    default:
        return std::nullopt;
    }
}

} // namespace

void EyedropperFeed::tellSampled(QPoint devicePixel)
{
    // Nobody listening costs this check alone.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&EyedropperFeed::sampled);
    if (isSignalConnected(signal))
        emit sampled(devicePixel);
}

void EyedropperFeed::startPicking(platform::Pointer *pointer)
{
    const bool was = isPicking();
    m_pointer = pointer;
    if (!pointer) {
        endPicking();
        return;
    }
    // On the application, so that the keys are taken whichever of the program's windows or
    // widgets has the focus, before any of them sees them.
    QCoreApplication::instance()->installEventFilter(this);
    if (!was)
        emit pickingChanged(true);
}

void EyedropperFeed::endPicking()
{
    const bool was = isPicking();
    m_pointer = nullptr;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    if (was)
        emit pickingChanged(false);
}

bool EyedropperFeed::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!m_pointer || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        // Escape ends picking as a press would, the colour sampled last kept; no dialog or
        // menu sees it meanwhile.
        event->accept();
        if (type == QEvent::KeyPress)
            emit endRequested();
        return true;
    }
    const std::optional<QPoint> step = arrowStep(*key);
    if (!step)
        return QObject::eventFilter(watched, event);
    // An accepted override keeps the arrow from any shortcut; the press moves the pointer
    // (each repeat of a held key once more); the widget with the focus sees none of them.
    event->accept();
    if (type == QEvent::KeyPress) {
        if (const std::optional<QPoint> at = m_pointer->position())
            m_pointer->moveTo(*at + *step);
    }
    return true;
}

} // namespace pickers
