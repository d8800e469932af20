// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/WindowsScreen.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace platform {

namespace {

// The parts of `wanted` that lie on a monitor, in virtual-screen pixels.
std::vector<RECT> monitorParts(const RECT &wanted)
{
    std::vector<RECT> parts;
    const auto collect = [](HMONITOR, HDC, LPRECT clipped, LPARAM data) -> BOOL {
        reinterpret_cast<std::vector<RECT> *>(data)->push_back(*clipped);
        return TRUE;
    };
    // Without a device context the monitors come in virtual-screen coordinates, each clipped
    // to the rectangle given.
    EnumDisplayMonitors(nullptr, &wanted, collect, reinterpret_cast<LPARAM>(&parts));
    return parts;
}

// Releases the screen's device context in the scope that took it.
class ScreenDc final {
public:
    ScreenDc() : m_dc(GetDC(nullptr)) { }
    ~ScreenDc()
    {
        if (m_dc)
            ReleaseDC(nullptr, m_dc);
    }
    ScreenDc(const ScreenDc &) = delete;
    ScreenDc &operator=(const ScreenDc &) = delete;
    HDC get() const { return m_dc; }

private:
    HDC m_dc;
};

} // namespace

std::optional<QPoint> WindowsPointer::position()
{
    POINT p;
    if (!GetCursorPos(&p))
        return std::nullopt;
    return QPoint(p.x, p.y);
}

bool WindowsPointer::moveTo(QPoint devicePixel)
{
    return SetCursorPos(devicePixel.x(), devicePixel.y()) != 0;
}

std::optional<ColorValue> WindowsScreenReader::pixelAt(QPoint devicePixel)
{
    const QImage one = regionAt(QRect(devicePixel, QSize(1, 1)));
    if (one.isNull() || qAlpha(one.pixel(0, 0)) == 0)
        return std::nullopt;
    return colorOfRgb(one.pixel(0, 0));
}

QImage WindowsScreenReader::regionAt(const QRect &devicePixels)
{
    QImage image = unreadRegion(devicePixels.size());
    if (image.isNull())
        return image;
    const RECT wanted { devicePixels.left(), devicePixels.top(), devicePixels.left() + devicePixels.width(),
        devicePixels.top() + devicePixels.height() };
    const std::vector<RECT> parts = monitorParts(wanted);
    if (parts.empty())
        return image;

    const ScreenDc screen;
    if (!screen.get())
        return image;
    HDC memory = CreateCompatibleDC(screen.get());
    if (!memory)
        return image;
    // A top-down 32-bit DIB: its rows lie in memory as QImage's do, blue, green, red, unused.
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = devicePixels.width();
    info.bmiHeader.biHeight = -devicePixels.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // CAPTUREBLT takes layered windows too, as the user sees them.
        if (BitBlt(memory, 0, 0, devicePixels.width(), devicePixels.height(), screen.get(), devicePixels.left(),
                devicePixels.top(), SRCCOPY | CAPTUREBLT)) {
            GdiFlush();
            const auto *pixels = static_cast<const std::uint32_t *>(bits);
            for (const RECT &part : parts) {
                for (LONG y = part.top; y < part.bottom; ++y) {
                    const LONG row = y - wanted.top;
                    auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
                    for (LONG x = part.left; x < part.right; ++x) {
                        const LONG column = x - wanted.left;
                        line[column] = 0xFF000000u | (pixels[row * devicePixels.width() + column] & 0x00FFFFFFu);
                    }
                }
            }
        }
        SelectObject(memory, old);
    }
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(memory);
    return image;
}

} // namespace platform
