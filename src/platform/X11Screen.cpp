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
#ifdef QUILLO_HAVE_XCB_SHM
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#endif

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
        releaseCanvas();
        if (m_target.gc && usable())
            xcb_free_gc(m_connection, m_target.gc);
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
        m_putPending = false;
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
        // Answered, or refused: either way after everything sent before.
        if (reply || error)
            m_putPending = false;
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

    // Drawing on a window of this display. The window's visual and depth are looked up once per
    // window; a depth of 0 where it cannot be drawn on.
    struct Target {
        xcb_window_t window = 0;
        xcb_gcontext_t gc = 0;
        uint8_t depth = 0;
        bool refused = false;
    };
    Target &target(xcb_window_t window)
    {
        if (m_target.window == window)
            return m_target;
        if (m_target.gc)
            xcb_free_gc(m_connection, m_target.gc);
        m_target = Target { window, 0, 0, false };
        if (!usable())
            return m_target;
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        if (!attributes)
            return m_target;
        // Opaque true colour, eight bits a channel, each pixel one 32-bit word in this
        // machine's byte order: the layout of QImage::Format_RGB32.
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const bool native
            = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) == (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
        for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(setup); s.rem > 0; xcb_screen_next(&s))
            for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(s.data); d.rem > 0; xcb_depth_next(&d))
                for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0;
                     xcb_visualtype_next(&v))
                    if (v.data->visual_id == attributes->visual && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR
                        && v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF
                        && (d.data->depth == 24 || d.data->depth == 32) && native && bitsPerPixel(d.data->depth) == 32)
                        m_target.depth = d.data->depth;
        if (m_target.depth == 0)
            return m_target;
        m_target.gc = xcb_generate_id(m_connection);
        const uint32_t noExposures = 0;
        xcb_create_gc(m_connection, m_target.gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        return m_target;
    }

    // Refusals of drawing requests come back as errors among the events, which this
    // connection reads only here.
    bool refusedSince()
    {
        bool refused = false;
        while (xcb_generic_event_t *event = xcb_poll_for_queued_event(m_connection)) {
            refused = refused || event->response_type == 0;
            std::free(event);
        }
        return refused;
    }

    void fill(Target &t, const QRegion &region, QRgb rgb)
    {
        const uint32_t pixel = rgb | 0xFF000000u;
        xcb_change_gc(m_connection, t.gc, XCB_GC_FOREGROUND, &pixel);
        std::vector<xcb_rectangle_t> rects;
        rects.reserve(static_cast<std::size_t>(region.rectCount()));
        for (const QRect &r : region)
            rects.push_back({ static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height()) });
        xcb_poly_fill_rectangle(m_connection, t.window, t.gc, static_cast<uint32_t>(rects.size()), rects.data());
    }

    // The canvas the boxes are painted on. In memory shared with the server where it can
    // be: a put then names a rectangle of it instead of carrying its pixels through the
    // socket (a system call and a copy a box). The server reads it while carrying out a put,
    // so it is painted on again only after a reply to a later request (the next tick's
    // pointer query, or a round trip of its own).
    QImage *canvas(QSize size, bool share)
    {
        if (m_putPending)
            finish();
        if ((share && m_shareable) != (m_segment != 0))
            releaseCanvas();
        if (m_canvas.width() >= size.width() && m_canvas.height() >= size.height())
            return &m_canvas;
        size = size.expandedTo(m_canvas.size());
        releaseCanvas();
        if (!share || !shareCanvas(size))
            m_canvas = QImage(size, QImage::Format_RGB32);
        return m_canvas.isNull() ? nullptr : &m_canvas;
    }

    void put(Target &t, const QRect &source, QPoint at)
    {
        if (!m_canvas.rect().contains(source))
            return;
#ifdef QUILLO_HAVE_XCB_SHM
        if (m_segment) {
            xcb_shm_put_image(m_connection, t.window, t.gc, static_cast<uint16_t>(m_canvas.width()),
                static_cast<uint16_t>(m_canvas.height()), static_cast<uint16_t>(source.x()),
                static_cast<uint16_t>(source.y()), static_cast<uint16_t>(source.width()),
                static_cast<uint16_t>(source.height()), static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()),
                t.depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_segment, 0);
            m_putPending = true;
            return;
        }
#endif
        putPixels(t, m_canvas, source, at);
    }

    void putPixels(Target &t, const QImage &image, const QRect &source, QPoint at)
    {
        // Rows one after the other, as the request carries them: straight from the image
        // where its rows are the rectangle's, else copied.
        const auto stride = static_cast<std::size_t>(source.width()) * 4;
        const bool whole = source.x() == 0 && static_cast<std::size_t>(image.bytesPerLine()) == stride;
        // As many rows a request as the server takes (its limit counts 4-byte words).
        const std::size_t limit = static_cast<std::size_t>(xcb_get_maximum_request_length(m_connection)) * 4
            - sizeof(xcb_put_image_request_t);
        const int rowsAtOnce = static_cast<int>(std::max<std::size_t>(1, limit / std::max<std::size_t>(1, stride)));
        for (int y = 0; y < source.height(); y += rowsAtOnce) {
            const int rows = std::min(rowsAtOnce, source.height() - y);
            const uint8_t *data = image.constScanLine(source.y() + y);
            if (!whole) {
                m_rows.resize(stride * static_cast<std::size_t>(rows));
                for (int row = 0; row < rows; ++row)
                    std::memcpy(m_rows.data() + stride * static_cast<std::size_t>(row),
                        image.constScanLine(source.y() + y + row) + source.x() * 4, stride);
                data = m_rows.data();
            }
            xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, t.window, t.gc,
                static_cast<uint16_t>(source.width()), static_cast<uint16_t>(rows), static_cast<int16_t>(at.x()),
                static_cast<int16_t>(at.y() + y), 0, t.depth,
                static_cast<uint32_t>(stride * static_cast<std::size_t>(rows)), data);
        }
    }

    void flush()
    {
        if (usable())
            xcb_flush(m_connection);
    }

    // A round trip: the reply comes after every request sent before it was carried out.
    void finish()
    {
        if (usable())
            std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        m_putPending = false;
    }

private:
    bool shareCanvas(QSize size)
    {
#ifdef QUILLO_HAVE_XCB_SHM
        const xcb_query_extension_reply_t *shm = xcb_get_extension_data(m_connection, &xcb_shm_id);
        if (!m_shareable || !shm || !shm->present || !usable())
            return false;
        const auto bytes = static_cast<std::size_t>(size.width()) * 4 * static_cast<std::size_t>(size.height());
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id < 0) {
            m_shareable = false;
            return false;
        }
        void *address = shmat(id, nullptr, 0);
        const xcb_shm_seg_t segment = xcb_generate_id(m_connection);
        xcb_generic_error_t *error = address == reinterpret_cast<void *>(-1)
            ? nullptr
            : xcb_request_check(
                m_connection, xcb_shm_attach_checked(m_connection, segment, static_cast<uint32_t>(id), 1));
        // Gone once both sides have let go of it, whatever happens to this program.
        shmctl(id, IPC_RMID, nullptr);
        if (address == reinterpret_cast<void *>(-1) || error) {
            // A server on another machine, or one that may not read this memory: the pixels go
            // through the socket from now on.
            std::free(error);
            if (address != reinterpret_cast<void *>(-1))
                shmdt(address);
            m_shareable = false;
            return false;
        }
        m_address = address;
        m_segment = segment;
        m_canvas = QImage(
            static_cast<uchar *>(address), size.width(), size.height(), size.width() * 4, QImage::Format_RGB32);
        return true;
#else
        Q_UNUSED(size);
        return false;
#endif
    }

    void releaseCanvas()
    {
        m_canvas = QImage();
#ifdef QUILLO_HAVE_XCB_SHM
        if (m_segment) {
            if (usable())
                xcb_shm_detach(m_connection, m_segment);
            shmdt(m_address);
            m_segment = 0;
            m_address = nullptr;
        }
#endif
    }

    int bitsPerPixel(uint8_t depth) const
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f))
            if (f.data->depth == depth)
                return f.data->bits_per_pixel;
        return 0;
    }

    xcb_connection_t *m_connection = nullptr;
    Target m_target;
    // The rows of a rectangle narrower than its image, for a request.
    std::vector<uint8_t> m_rows;
    QImage m_canvas;
    // The shared memory under m_canvas, where there is some.
    uint32_t m_segment = 0;
    void *m_address = nullptr;
    bool m_shareable = true;
    // A put from the shared canvas that the server may not have carried out yet.
    bool m_putPending = false;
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

X11WindowSurface::X11WindowSurface(Display *display, Transfer transfer)
    : m_display(display), m_own(ownX11Connection(display)), m_transfer(transfer)
{ }

namespace {

// The window as the connection draws on it; null where it cannot.
OwnX11Connection::Target *drawable(OwnX11Connection *own, QWindow *window)
{
    if (!own || !window || !own->usable())
        return nullptr;
    OwnX11Connection::Target &t = own->target(static_cast<xcb_window_t>(window->winId()));
    return t.depth != 0 && !t.refused ? &t : nullptr;
}

} // namespace

bool X11WindowSurface::accepts(QWindow *window)
{
    return window && window->handle() && window->isExposed() && drawable(m_own.get(), window);
}

bool X11WindowSurface::usable(QWindow *window)
{
    OwnX11Connection::Target *t = drawable(m_own.get(), window);
    // The refusals read so far belong to the window drawn on last: there is one at a time.
    if (t && m_own->refusedSince())
        t->refused = true;
    return t && !t->refused;
}

void X11WindowSurface::fill(QWindow *window, const QRegion &region, QRgb rgb)
{
    if (OwnX11Connection::Target *t = drawable(m_own.get(), window); t && !region.isEmpty())
        m_own->fill(*t, region, rgb);
}

QImage *X11WindowSurface::canvas(QSize size)
{
    return m_own ? m_own->canvas(size, m_transfer == Transfer::SharedMemoryWherePossible) : nullptr;
}

void X11WindowSurface::put(QWindow *window, const QRect &source, QPoint at)
{
    if (OwnX11Connection::Target *t = drawable(m_own.get(), window); t && !source.isEmpty())
        m_own->put(*t, source, at);
}

void X11WindowSurface::flush()
{
    if (m_own)
        m_own->flush();
}

void X11WindowSurface::finish()
{
    if (m_own)
        m_own->finish();
}

void X11WindowSurface::waitForToolkit()
{
    // The toolkit's requests go on Qt's connection, in order: a round trip on it returns after
    // the server has carried them all out.
    XSync(m_display, False);
}

} // namespace platform
