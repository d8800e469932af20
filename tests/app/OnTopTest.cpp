// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Always on top under a real window manager: the state the window manager keeps on the window,
// and that nothing else about the window changes.
#include "FakeDialogs.h"
#include "TestSupport.h"
#include "app/clsOnTop.h"
#include "app/frmColorRef.h"
#include "forms/TextBox.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <vector>

namespace {

// A connection of the test's own, so that what it reads is the server's state, not Qt's.
class XReader {
public:
    XReader() : m_display(XOpenDisplay(nullptr)) { }
    ~XReader()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XReader(const XReader &) = delete;
    XReader &operator=(const XReader &) = delete;

    bool ok() const { return m_display != nullptr; }

    std::vector<unsigned long> windowProperty(unsigned long window, const char *name, Atom type) const
    {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(
                m_display, window, atom(name), 0, 1024, False, type, &actualType, &format, &count, &after, &data)
                == Success
            && data && format == 32) {
            // Format 32 comes back as an array of longs whatever the server's word size.
            const auto *items = reinterpret_cast<const unsigned long *>(data);
            values.assign(items, items + count);
        }
        if (data)
            XFree(data);
        return values;
    }

    bool isAbove(unsigned long window) const
    {
        const auto state = windowProperty(window, "_NET_WM_STATE", XA_ATOM);
        return std::find(state.begin(), state.end(), atom("_NET_WM_STATE_ABOVE")) != state.end();
    }

    // Where the window's client area stands on the root window, its size, and whether it is mapped.
    struct Placement {
        int x = 0, y = 0;
        unsigned width = 0, height = 0;
        int mapState = IsUnmapped;
        bool operator==(const Placement &) const = default;
    };
    Placement placement(unsigned long window) const
    {
        Placement p;
        XWindowAttributes attributes {};
        XGetWindowAttributes(m_display, window, &attributes);
        p.width = static_cast<unsigned>(attributes.width);
        p.height = static_cast<unsigned>(attributes.height);
        p.mapState = attributes.map_state;
        Window child = 0;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &p.x, &p.y, &child);
        return p;
    }

    // Top-level client windows from the bottom of the stacking order up.
    std::vector<unsigned long> stacking() const
    {
        return windowProperty(DefaultRootWindow(m_display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    }

    void sync() const { XSync(m_display, False); }

private:
    Atom atom(const char *name) const { return XInternAtom(m_display, name, False); }
    Display *m_display;
};

// Counts the events that would show that a window was hidden, shown, moved or resized.
class WindowEventCounter final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Hide:
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WinIdChange:
            ++count;
            break;
        default:
            break;
        }
        return false;
    }
};

class OnTopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ok());
        services.dialogs = &dialogs;
        window = std::make_unique<frmColorRef>(services);
        window->Load();
        window->showCentred();
        ASSERT_TRUE(waitUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
        ASSERT_TRUE(waitUntil([&] { return x.placement(window->winId()).mapState == IsViewable; }));
        // Let the window manager finish framing and placing the window.
        processEventsFor(300);
        window->installEventFilter(&events);
    }

    // The native window as the server knows it now.
    unsigned long id() const { return window->windowHandle()->winId(); }

    // Runs the event loop long enough for the window manager to have answered a request.
    void settle()
    {
        processEventsFor(300);
        x.sync();
    }

    XReader x;
    FakeDialogs dialogs;
    Services services;
    std::unique_ptr<frmColorRef> window;
    WindowEventCounter events;
};

TEST_F(OnTopTest, MakeTopMostSetsTheAboveStateAndMakeNormalClearsItLeavingThePlacementAlone)
{
    const WId before = id();
    const auto start = x.placement(id());
    const QRect frame = window->frameGeometry();
    ASSERT_FALSE(x.isAbove(id()));

    const clsOnTop onTop;
    onTop.MakeTopMost(window->winId());
    EXPECT_TRUE(waitUntil([&] { return x.isAbove(id()); }));
    settle();
    EXPECT_EQ(x.placement(id()), start);
    EXPECT_EQ(window->frameGeometry(), frame);
    EXPECT_TRUE(window->isVisible());

    onTop.MakeNormal(window->winId());
    EXPECT_TRUE(waitUntil([&] { return !x.isAbove(id()); }));
    settle();
    EXPECT_EQ(x.placement(id()), start);
    EXPECT_EQ(window->frameGeometry(), frame);
    EXPECT_TRUE(window->isVisible());
    // The same native window throughout: nothing was re-created, hidden, shown, moved or resized.
    EXPECT_EQ(id(), before);
    EXPECT_EQ(events.count, 0);
}

TEST_F(OnTopTest, ATopMostWindowStaysAboveAWindowActivatedAfterIt)
{
    const clsOnTop onTop;
    onTop.MakeTopMost(window->winId());
    ASSERT_TRUE(waitUntil([&] { return x.isAbove(id()); }));

    QWidget other;
    other.setGeometry(window->geometry());
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return other.windowHandle() && other.windowHandle()->isExposed(); }));
    settle();
    auto indexOf = [&](unsigned long w) {
        const auto order = x.stacking();
        return std::find(order.begin(), order.end(), w) - order.begin();
    };
    EXPECT_GT(indexOf(id()), indexOf(other.winId()));

    onTop.MakeNormal(window->winId());
    ASSERT_TRUE(waitUntil([&] { return !x.isAbove(id()); }));
    other.raise();
    other.activateWindow();
    EXPECT_TRUE(waitUntil([&] { return indexOf(id()) < indexOf(other.winId()); }));
}

TEST_F(OnTopTest, RepeatingACommandWhoseStateAlreadyHoldsChangesNothing)
{
    const auto start = x.placement(id());
    const clsOnTop onTop;
    onTop.MakeNormal(window->winId());
    settle();
    EXPECT_FALSE(x.isAbove(id()));

    onTop.MakeTopMost(window->winId());
    ASSERT_TRUE(waitUntil([&] { return x.isAbove(id()); }));
    onTop.MakeTopMost(window->winId());
    settle();
    EXPECT_TRUE(x.isAbove(id()));
    EXPECT_EQ(x.placement(id()), start);
    EXPECT_EQ(events.count, 0);
}

// Qt re-creates the native window at the next show after the hint changed, and QWidget::winId()
// then still names the old one; the commands must reach the new window all the same.
TEST_F(OnTopTest, TheHintSurvivesHidingAndShowingAndTheCommandsStillReachTheNewNativeWindow)
{
    window->mnuTop->trigger();
    ASSERT_TRUE(waitUntil([&] { return x.isAbove(id()); }));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    window->hide();
    processEventsFor(100);
    window->show();
    ASSERT_TRUE(waitUntil([&] { return x.placement(id()).mapState == IsViewable; }));
    EXPECT_TRUE(waitUntil([&] { return x.isAbove(id()); }));

    window->mnuNotTop->trigger();
    EXPECT_TRUE(waitUntil([&] { return !x.isAbove(id()); }));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(OnTopTest, AlwaysOnTopAsTheFirstCommandCreatesOnTopThenBothMenuCommandsWork)
{
    ASSERT_EQ(window->OnTop, nullptr);
    const auto start = x.placement(id());

    window->mnuTop->trigger();
    ASSERT_NE(window->OnTop, nullptr);
    const clsOnTop *created = window->OnTop.get();
    EXPECT_TRUE(waitUntil([&] { return x.isAbove(id()); }));

    window->mnuNotTop->trigger();
    EXPECT_EQ(window->OnTop.get(), created);
    EXPECT_TRUE(waitUntil([&] { return !x.isAbove(id()); }));
    settle();
    EXPECT_EQ(x.placement(id()), start);
    EXPECT_EQ(events.count, 0);
}

TEST_F(OnTopTest, NotAlwaysOnTopAsTheFirstCommandCreatesOnTopToo)
{
    ASSERT_EQ(window->OnTop, nullptr);
    window->mnuNotTop->trigger();
    EXPECT_NE(window->OnTop, nullptr);
    settle();
    EXPECT_FALSE(x.isAbove(id()));
}

TEST_F(OnTopTest, TheShortcutsReachTheCommandsFromTheKeyboard)
{
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    window->txtR->setFocus();
    ASSERT_TRUE(waitUntil([&] { return window->txtR->hasFocus(); }));

    QTest::keyClick(window->txtR, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return x.isAbove(id()); }));
    QTest::keyClick(window->txtR, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return !x.isAbove(id()); }));
}

} // namespace

namespace {

// Keys typed through the X server's test extension reach the window as a user's keys do.
bool typeKeys(const char *keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), { QStringLiteral("key"), QString::fromLatin1(keys) });
    return xdotool.waitForFinished(5000) && xdotool.exitCode() == 0;
}

TEST_F(OnTopTest, CtrlATypedOnTheKeyboardShowsTheAboutBoxWhileATextBoxHasTheFocus)
{
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    for (QWidget *box : { static_cast<QWidget *>(window->txtB), static_cast<QWidget *>(window->Text2) }) {
        SCOPED_TRACE(box->metaObject()->className());
        window->Frame1->setVisible(box == window->Text2);
        box->setFocus();
        ASSERT_TRUE(waitUntil([&] { return box->hasFocus(); }));
        const size_t before = dialogs.messages.size();
        ASSERT_TRUE(typeKeys("ctrl+a"));
        EXPECT_TRUE(waitUntil([&] { return dialogs.messages.size() == before + 1; }));
    }
    EXPECT_FALSE(window->Text2->textCursor().hasSelection());
}

} // namespace
