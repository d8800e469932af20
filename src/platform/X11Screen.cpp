// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/X11Screen.h"

#include <QGuiApplication>
#include <QSysInfo>
#include <QWidget>
#include <QWindow>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The 8-bit channel that `mask` selects in a pixel of the root visual.
int channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long max = mask >> shift;
    // Eight bits already, as on every usual screen: no division per pixel.
    if (max == 255)
        return static_cast<int>(value);
    return static_cast<int>((value * 255 + max / 2) / max);
}

// The colour value of a pixel of a true-colour visual.
ColorValue colourOf(unsigned long pixel, const Visual &visual)
{
    const int r = channel(pixel, visual.red_mask);
    const int g = channel(pixel, visual.green_mask);
    const int b = channel(pixel, visual.blue_mask);
    return r | g << 8 | b << 16;
}

template <typename T> struct Freed {
    void operator()(T *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, Freed<T>>;

} // namespace

class OwnX11Connection {
public:
    explicit OwnX11Connection(Display *display)
    {
        int screen = 0;
        m_connection = xcb_connect(DisplayString(display), &screen);
        if (!usable())
            return;
        // The screen Qt's connection works on.
        xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; roots.rem > 0 && i < DefaultScreen(display); ++i)
            xcb_screen_next(&roots);
        if (roots.rem == 0)
            return;
        m_root = roots.data->root;
        // How the server lays out the root window's pixels in an image: looked up once here,
        // not at every read.
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f))
            if (f.data->depth == roots.data->root_depth)
                m_format = *f.data;
        m_lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    }
    ~OwnX11Connection()
    {
        // Made even when connecting failed, and freed the same way.
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    OwnX11Connection(const OwnX11Connection &) = delete;
    OwnX11Connection &operator=(const OwnX11Connection &) = delete;

    bool usable() const { return m_connection && !xcb_connection_has_error(m_connection); }
    bool hasRoot() const { return m_root != 0; }

    // False when the connection broke, and the caller asks on Qt's connection instead; else
    // the answer is in `position`: nothing where the pointer is on another X screen, as its
    // position there means nothing here.
    bool pointer(std::optional<QPoint> &position)
    {
        if (!usable())
            return false;
        const Reply<xcb_query_pointer_reply_t> reply(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
        if (!reply)
            return false;
        position.reset();
        if (reply->same_screen)
            position = QPoint(reply->root_x, reply->root_y);
        return true;
    }

    // The pixel values of a rectangle inside the root window, row by row, as the server holds
    // them; nothing when the server refused the request or sent pixels of a kind not handled.
    std::optional<std::vector<unsigned long>> rootPixels(const QRect &inside)
    {
        if (!usable())
            return std::nullopt;
        xcb_generic_error_t *error = nullptr;
        const Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<int16_t>(inside.x()),
                static_cast<int16_t>(inside.y()), static_cast<uint16_t>(inside.width()),
                static_cast<uint16_t>(inside.height()), ~0u),
            &error));
        std::free(error);
        // Whole bytes a pixel, as every true-colour screen has.
        const int bits = m_format.bits_per_pixel;
        if (!reply || reply->depth != m_format.depth || bits % 8 != 0 || bits == 0 || bits > 32
            || m_format.scanline_pad == 0)
            return std::nullopt;
        const int bytes = bits / 8;
        const int pad = m_format.scanline_pad;
        const std::size_t stride
            = static_cast<std::size_t>((inside.width() * bits + pad - 1) / pad) * static_cast<std::size_t>(pad) / 8;
        const auto length = static_cast<std::size_t>(xcb_get_image_data_length(reply.get()));
        if (length < stride * static_cast<std::size_t>(inside.height()))
            return std::nullopt;
        const uint8_t *data = xcb_get_image_data(reply.get());
        // 32-bit pixels in this machine's byte order, as on nearly every screen, are read whole.
        const bool native = bytes == 4 && m_lsbFirst == (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
        std::vector<unsigned long> pixels;
        pixels.reserve(static_cast<std::size_t>(inside.width()) * static_cast<std::size_t>(inside.height()));
        for (int y = 0; y < inside.height(); ++y) {
            const uint8_t *p = data + stride * static_cast<std::size_t>(y);
            for (int x = 0; x < inside.width(); ++x, p += bytes) {
                unsigned long value = 0;
                if (native) {
                    std::uint32_t word = 0;
                    std::memcpy(&word, p, sizeof word);
                    value = word;
                } else {
                    for (int k = 0; k < bytes; ++k)
                        value = m_lsbFirst ? value | static_cast<unsigned long>(p[k]) << (8 * k) : value << 8 | p[k];
                }
                pixels.push_back(value);
            }
        }
        return pixels;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    // The root window's image format; a depth of 0 where the server named none for it.
    xcb_format_t m_format {};
    bool m_lsbFirst = true;
};

std::shared_ptr<OwnX11Connection> ownX11Connection(Display *display)
{
    // The GUI thread's alone, like Qt's connection.
    static Display *sharedFor = nullptr;
    static std::weak_ptr<OwnX11Connection> shared;
    if (!display)
        return nullptr;
    if (sharedFor == display)
        if (std::shared_ptr<OwnX11Connection> connection = shared.lock(); connection && connection->usable())
            return connection;
    auto connection = std::make_shared<OwnX11Connection>(display);
    if (!connection->usable() || !connection->hasRoot())
        return nullptr;
    sharedFor = display;
    shared = connection;
    return connection;
}

Display *qtX11Display()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

X11Pointer::X11Pointer(Display *display) : m_display(display), m_own(ownX11Connection(display)) { }

std::optional<QPoint> X11Pointer::position()
{
    if (std::optional<QPoint> position; m_own && m_own->pointer(position))
        return position;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    // False when the pointer is on another X screen: its position there means nothing here.
    if (!XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return std::nullopt;
    return QPoint(rootX, rootY);
}

void X11Pointer::capture(QWidget *widget)
{
    QtPointer::capture(widget);
    if (!widget || QWidget::mouseGrabber() != widget)
        return;
    QWindow *top = widget->window()->windowHandle();
    if (!top)
        return;
    // Qt's grab asks the server for every motion too. Its widget grab stays, so that presses
    // on this window still go to the widget; the server's grab is made again for button
    // events alone. If the server refuses, Qt's grab is put back.
    top->setMouseGrabEnabled(false);
    const int status = XGrabPointer(m_display, static_cast<Window>(top->winId()), False,
        ButtonPressMask | ButtonReleaseMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (status != GrabSuccess)
        top->setMouseGrabEnabled(true);
    m_ownGrab = status == GrabSuccess;
}

void X11Pointer::release()
{
    if (m_ownGrab) {
        XUngrabPointer(m_display, CurrentTime);
        XFlush(m_display);
        m_ownGrab = false;
    }
    QtPointer::release();
}

bool X11Pointer::moveTo(QPoint devicePixel)
{
    // Absolute, on the root window: a warp relative to the pointer would land wrong if the
    // user moved the mouse since its position was read.
    XWarpPointer(m_display, None, DefaultRootWindow(m_display), 0, 0, 0, 0, devicePixel.x(), devicePixel.y());
    // Done when this returns, for every client that asks where the pointer is.
    XSync(m_display, False);
    return true;
}

X11ScreenReader::X11ScreenReader(Display *display) : m_display(display), m_own(ownX11Connection(display)) { }

std::optional<std::vector<unsigned long>> X11ScreenReader::rootPixels(const QRect &inside)
{
    if (m_own && m_own->usable())
        return m_own->rootPixels(inside);
    XImage *image = XGetImage(m_display, RootWindow(m_display, DefaultScreen(m_display)), inside.x(), inside.y(),
        static_cast<unsigned>(inside.width()), static_cast<unsigned>(inside.height()), AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    std::vector<unsigned long> pixels;
    pixels.reserve(static_cast<std::size_t>(inside.width()) * static_cast<std::size_t>(inside.height()));
    for (int y = 0; y < inside.height(); ++y)
        for (int x = 0; x < inside.width(); ++x)
            pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}

std::optional<ColorValue> X11ScreenReader::readRoot(QPoint devicePixel)
{
    const int screen = DefaultScreen(m_display);
    // A request outside the root window is an error on the server: keep away from it.
    if (devicePixel.x() < 0 || devicePixel.y() < 0 || devicePixel.x() >= DisplayWidth(m_display, screen)
        || devicePixel.y() >= DisplayHeight(m_display, screen))
        return std::nullopt;
    const std::optional<std::vector<unsigned long>> pixels = rootPixels(QRect(devicePixel, QSize(1, 1)));
    if (!pixels || pixels->empty())
        return std::nullopt;
    const Visual *visual = DefaultVisual(m_display, screen);
    // Only a true-colour visual holds the channels in the pixel itself.
    if (!visual || visual->c_class != TrueColor)
        return std::nullopt;
    return colourOf(pixels->front(), *visual);
}

QImage X11ScreenReader::readRootRegion(const QRect &devicePixels)
{
    const int screen = DefaultScreen(m_display);
    const Visual *visual = DefaultVisual(m_display, screen);
    // Only a true-colour visual holds the channels in the pixel itself.
    if (!visual || visual->c_class != TrueColor || devicePixels.isEmpty())
        return {};
    // A request reaching outside the root window is an error on the server: ask for the part
    // inside it, and leave the rest transparent.
    const QRect root(0, 0, DisplayWidth(m_display, screen), DisplayHeight(m_display, screen));
    const QRect inside = devicePixels & root;
    QImage result = unreadRegion(devicePixels.size());
    if (result.isNull())
        return {};
    if (inside.isEmpty())
        return result;
    const std::optional<std::vector<unsigned long>> pixels = rootPixels(inside);
    if (!pixels)
        return {};
    const QPoint at = inside.topLeft() - devicePixels.topLeft();
    auto pixel = pixels->cbegin();
    for (int y = 0; y < inside.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(at.y() + y));
        for (int x = 0; x < inside.width(); ++x)
            line[at.x() + x] = rgbOf(colourOf(*pixel++, *visual));
    }
    return result;
}

std::optional<ColorValue> X11ScreenReader::pixelAt(QPoint devicePixel)
{
    // Qt's grab copies the root window into a pixmap on the server, a copy that never fails:
    // where the server refuses to hand out the root window's pixels (rootless XWayland answers
    // every image request with BadMatch) the copy comes back black, a colour nobody saw. So it
    // stands in only where the direct read cannot decode a pixel, on a visual that is not
    // true-colour; a refused read stays a failed read.
    const Visual *visual = DefaultVisual(m_display, DefaultScreen(m_display));
    if (!visual || visual->c_class != TrueColor)
        return m_fallback.pixelAt(devicePixel);
    return readRoot(devicePixel);
}

QImage X11ScreenReader::regionAt(const QRect &devicePixels)
{
    // As for one pixel: Qt's grab only for a visual the direct read cannot decode.
    const Visual *visual = DefaultVisual(m_display, DefaultScreen(m_display));
    if (!visual || visual->c_class != TrueColor)
        return m_fallback.regionAt(devicePixels);
    return readRootRegion(devicePixels);
}

} // namespace platform
