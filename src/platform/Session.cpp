// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/Session.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

bool isWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

bool preferXcbInWaylandSession()
{
    if (!isWaylandSession() || qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    return true;
}

void announceRunning()
{
#ifdef _WIN32
    // Held, never closed: the handle ends with the process. A second instance opens the same
    // mutex, which is as good.
    CreateMutexW(nullptr, FALSE, L"Global\\QuilloRunning");
#endif
}

} // namespace platform
