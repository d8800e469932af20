// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/ScreenServices.h"

#include "platform/NeighbourhoodReader.h"
#include "platform/QtScreen.h"
#include "platform/Session.h"

#include <QGuiApplication>

#ifdef QUILLO_HAVE_DBUS
#include "platform/DesktopColorPortal.h"
#endif
#ifdef QUILLO_HAVE_X11
#include "platform/X11Screen.h"
#endif
#ifdef QUILLO_HAVE_WIN32
#include "platform/WindowsScreen.h"
#endif

namespace platform {

QImage unreadRegion(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

QImage ScreenReader::regionAt(const QRect &devicePixels)
{
    QImage image = unreadRegion(devicePixels.size());
    if (image.isNull())
        return image;
    for (int y = 0; y < devicePixels.height(); ++y)
        for (int x = 0; x < devicePixels.width(); ++x)
            if (const std::optional<ColorValue> c = pixelAt(devicePixels.topLeft() + QPoint(x, y)))
                image.setPixel(x, y, rgbOf(*c));
    return image;
}

namespace {

void shareReads(ScreenServices &services, std::unique_ptr<ScreenReader> backend)
{
    auto reader = std::make_unique<NeighbourhoodReader>(std::move(backend));
    services.neighbourhood = reader.get();
    services.screenReader = std::move(reader);
}

} // namespace

ScreenServices::ScreenServices() = default;
ScreenServices::ScreenServices(ScreenServices &&) noexcept = default;
ScreenServices &ScreenServices::operator=(ScreenServices &&) noexcept = default;
ScreenServices::~ScreenServices() = default;

ScreenServices ScreenServices::forThisSession()
{
    ScreenServices services;
#ifdef QUILLO_HAVE_WIN32
    // Windows lets every program read the screen and capture the pointer; it has no portal.
    // (On Qt's offscreen platform the screen is Qt's own, read through Qt below.)
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        services.pointer = std::make_unique<WindowsPointer>();
        shareReads(services, std::make_unique<WindowsScreenReader>());
        return services;
    }
#endif
#ifdef QUILLO_HAVE_DBUS
    // Every session has the desktop's picker; it reaches the session bus only when first asked.
    services.colorPortal = std::make_unique<DesktopColorPortal>();
#endif
    // Chosen by the session, not by Qt's platform: on XWayland too the root window cannot be
    // read, so a Wayland session never takes the X11 path, nor grabs the pointer there.
    if (isWaylandSession())
        return services;
#ifdef QUILLO_HAVE_X11
    if (Display *display = qtX11Display()) {
        services.pointer = std::make_unique<X11Pointer>(display);
        shareReads(services, std::make_unique<X11ScreenReader>(display));
        return services;
    }
#endif
    services.pointer = std::make_unique<QtPointer>();
    shareReads(services, std::make_unique<QtScreenReader>());
    return services;
}

} // namespace platform
