// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/ScreenServices.h"

#include "platform/DesktopColorPortal.h"
#include "platform/QtScreen.h"
#ifdef QUILLO_HAVE_X11
#include "platform/X11Screen.h"
#endif

#include <QGuiApplication>

namespace platform {

ScreenServices ScreenServices::forThisSession()
{
    ScreenServices services;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        services.colorPortal = std::make_unique<DesktopColorPortal>();
        return services;
    }
#ifdef QUILLO_HAVE_X11
    if (Display *display = qtX11Display()) {
        services.pointer = std::make_unique<X11Pointer>(display);
        services.screenReader = std::make_unique<X11ScreenReader>(display);
        return services;
    }
#endif
    services.pointer = std::make_unique<QtPointer>();
    services.screenReader = std::make_unique<QtScreenReader>();
    return services;
}

} // namespace platform
