// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The readouts shown straight on the window, on a real X server: the screen shows exactly what
// the toolkit paints for the same state (each widget rendered by Qt from its state), for a table
// of colours, after the window is exposed, after disengaging, under widgets that cover a box,
// and where the surface cannot draw. The changes are shown at the next turn of the event loop. Run at Qt's scale factor
// 1 and 2.
#include "WindowFixture.h"
#include "forms/Controls.h"
#include "forms/DirectRepaint.h"
#include "forms/TextBox.h"
#include "platform/X11Screen.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <array>
#include <vector>

using forms::DirectRepaint;

namespace {

// Colours that give every box a new text and the channel boxes new tints, both text colours
// of the green box, and the ends of each channel.
constexpr std::array<ColorValue, 7> Colours { 0x00000000, 0x00FFFFFF, 0x00FF8040, 0x0000AC00, 0x0000AD00, 0x009A20E8,
    0x00010203 };

// Paint events, the toolkit's way of drawing a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A surface that draws nothing, or stops drawing after a number of drawings, as a display
// that refuses the requests would.
class FailingSurface final : public platform::WindowSurface {
public:
    explicit FailingSurface(platform::WindowSurface &real, int drawings) : m_real(real), m_left(drawings) { }
    bool accepts(QWindow *window) override { return m_real.accepts(window); }
    bool usable(QWindow *window) override { return m_left > 0 && m_real.usable(window); }
    void fill(QWindow *window, const QRegion &region, QRgb rgb) override { m_real.fill(window, region, rgb); }
    QImage *canvas(QSize size) override { return m_real.canvas(size); }
    void put(QWindow *window, const QRect &source, QPoint at) override { m_real.put(window, source, at); }
    void flush() override
    {
        --m_left;
        m_real.flush();
    }
    void finish() override { m_real.finish(); }
    void waitForToolkit() override { m_real.waitForToolkit(); }

private:
    platform::WindowSurface &m_real;
    int m_left;
};

// Each test with the pixels put from memory shared with the server, and sent through the socket.
class DirectRepaintOnX11 : public WindowFixture,
                           public ::testing::WithParamInterface<platform::X11WindowSurface::Transfer> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // A caret that blinks would make two shots of one state differ.
        QApplication::setCursorFlashTime(0);
        WindowFixture::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        shown = { window->picColor, window->txtR, window->txtG, window->txtB, window->txtVB, window->Text1 };
        for (QWidget *w : shown)
            w->installEventFilter(w == window->txtG ? &greenCounter : &counter);
        settle();
        ASSERT_TRUE(surface.accepts(window->windowHandle()));
    }

    static void settle() { processEventsFor(150); }

    void refresh(ColorValue colour)
    {
        window->setCurrentColor(colour);
        window->Update_Readouts();
    }

    // The screen over the readouts against what it shows once the toolkit has painted them
    // all again in the same state (disengaged for it, engaged again after).
    ::testing::AssertionResult showsWhatTheToolkitShows(const char *when, DirectRepaint *repaint = nullptr)
    {
        // What the surface sent is on the screen before the toolkit's connection reads it.
        surface.finish();
        std::vector<QImage> before;
        for (const QWidget *w : shown)
            before.push_back(onScreen(w));
        const bool engaged = repaint && repaint->engaged();
        if (engaged)
            repaint->disengage();
        for (QWidget *w : shown)
            w->update();
        settle();
        if (engaged)
            repaint->engage();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const QImage after = onScreen(shown[i]);
            if (before[i] != after) {
                int differing = 0;
                QPoint first;
                for (int y = 0; y < after.height() && after.size() == before[i].size(); ++y)
                    for (int x = 0; x < after.width(); ++x)
                        if (after.pixel(x, y) != before[i].pixel(x, y) && differing++ == 0)
                            first = QPoint(x, y);
                return ::testing::AssertionFailure()
                    << when << ": readout " << i << " showed " << differing
                    << " pixels that the toolkit does not, the first at " << first.x() << "," << first.y() << ": "
                    << std::hex << before[i].pixel(first) << " for " << after.pixel(first);
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Covers and uncovers the window with another one: the toolkit shows its backing store.
    void expose()
    {
        QWidget cover;
        cover.setGeometry(window->geometry());
        cover.setAutoFillBackground(true);
        cover.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
        settle();
        cover.hide();
        settle();
    }

    platform::X11WindowSurface surface { platform::qtX11Display(), GetParam() };
    std::vector<QWidget *> shown;
    PaintCounter counter, greenCounter;
};

TEST_P(DirectRepaintOnX11, TheScreenShowsWhatTheToolkitPaintsForEveryColourWithoutAToolkitPaint)
{
    DirectRepaint repaint(window.get(), surface);
    repaint.engage();
    for (const ColorValue colour : Colours) {
        counter.paints = 0;
        greenCounter.paints = 0;
        const ColorValue textColour = window->txtG->ForeColor();
        const bool selected = window->txtVB->hasSelectedText();
        refresh(colour);
        settle();
        // The hex box selects its text at black, and a selection is the line edit's to draw.
        if (!selected && !window->txtVB->hasSelectedText()) {
            EXPECT_EQ(counter.paints, 0) << "the toolkit painted a readout";
        }
        // A new text colour is a new palette, which the toolkit paints.
        if (window->txtG->ForeColor() == textColour) {
            EXPECT_EQ(greenCounter.paints, 0) << "the toolkit painted the green box";
        }
        EXPECT_TRUE(
            showsWhatTheToolkitShows(QStringLiteral("colour %1").arg(colour, 6, 16).toLatin1().constData(), &repaint));
    }
}

TEST_P(DirectRepaintOnX11, AnExposedWindowAndADisengagedOneShowTheCurrentColour)
{
    DirectRepaint repaint(window.get(), surface);
    repaint.engage();
    refresh(0x00FF8040);
    expose();
    EXPECT_TRUE(showsWhatTheToolkitShows("exposed while engaged", &repaint));
    refresh(0x009A20E8);
    settle();
    EXPECT_TRUE(showsWhatTheToolkitShows("shown again after the exposure", &repaint));
    repaint.disengage();
    settle();
    // The toolkit's own store holds the current look again: it is what an exposure shows.
    expose();
    EXPECT_TRUE(showsWhatTheToolkitShows("exposed after disengaging"));
}

TEST_P(DirectRepaintOnX11, ABoxUnderAnOpaqueOrATranslucentWidgetShowsAsTheToolkitPaintsIt)
{
    // Over the red box's left half, an opaque panel; over the blue box's top, a label that
    // lets the box show through.
    QWidget opaque(window->txtR->parentWidget());
    opaque.setAutoFillBackground(true);
    opaque.setGeometry(QRect(window->txtR->pos(), QSize(window->txtR->width() / 2, window->txtR->height())));
    opaque.show();
    QLabel translucent(QStringLiteral("~"), window->txtB->parentWidget());
    translucent.setGeometry(QRect(window->txtB->pos() + QPoint(2, 0), QSize(window->txtB->width(), 8)));
    translucent.show();
    settle();
    DirectRepaint repaint(window.get(), surface);
    repaint.engage();
    for (const ColorValue colour : { 0x00FF8040u, 0x00010203u }) {
        refresh(colour);
        settle();
        EXPECT_TRUE(showsWhatTheToolkitShows("covered boxes", &repaint));
    }
}

TEST_P(DirectRepaintOnX11, WhereTheSurfaceCannotDrawTheToolkitPaintsEverything)
{
    for (const int drawings : { 0, 1 }) {
        FailingSurface failing(surface, drawings);
        DirectRepaint repaint(window.get(), failing);
        repaint.engage();
        refresh(0x00FF8040);
        settle();
        counter.paints = 0;
        refresh(0x0000AD00);
        settle();
        EXPECT_GT(counter.paints, 0) << "after " << drawings << " drawings";
        EXPECT_TRUE(
            showsWhatTheToolkitShows(drawings ? "a surface that failed after a drawing" : "a surface that fails"));
    }
}

INSTANTIATE_TEST_SUITE_P(Transfers, DirectRepaintOnX11,
    ::testing::Values(
        platform::X11WindowSurface::Transfer::SharedMemoryWherePossible, platform::X11WindowSurface::Transfer::Socket));

} // namespace
