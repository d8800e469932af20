// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The readouts as a screen reader hears them while the eyedropper picks for real on an X server.
// A stand-in for what a screen reader starts (StandInScreenReader.cpp) comes on the test's own
// session bus while the program runs, and Qt's accessibility turns on as it would for a real
// one. What the reader knows of a box is its text when the reader came, with every text event
// Qt sent since applied in turn: at every moment that is the text the box shows, and the text
// its own accessor, QLineEdit::text() through a QLineEdit pointer, the text property and the
// accessibility interface give. Runs at Qt's scale factor 1 and 2.
#include "EyedropperX11Fixture.h"
#include "PrivateBus.h"

#include <QAccessible>
#include <QProcess>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

// Qt's accessibility looks for the desktop's accessibility bus on the session bus it finds
// when first asked, which is before the first widget: the bus is the test's own from the start.
class SessionBusOfItsOwn final : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_bus = std::make_unique<PrivateBus>();
        ASSERT_FALSE(m_bus->address.isEmpty()) << "no dbus-daemon";
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address.toUtf8());
    }
    void TearDown() override { m_bus.reset(); }

private:
    std::unique_ptr<PrivateBus> m_bus;
};
[[maybe_unused]] ::testing::Environment *const sessionBus = ::testing::AddGlobalTestEnvironment(new SessionBusOfItsOwn);

// What the screen reader knows of each box, and every moment it knew another text than the
// box held.
struct Listener {
    std::map<const QObject *, std::string> names;
    std::map<const QObject *, QString> heard;
    std::map<const QObject *, int> events;
    std::vector<std::string> faults;

    void check(const QObject *box, const char *when)
    {
        const QString held = static_cast<const QLineEdit *>(box)->text();
        if (held != heard[box])
            faults.push_back(std::string(when) + ": " + names[box] + " holds " + held.toStdString()
                + ", the reader heard " + heard[box].toStdString());
    }
};
// Qt's update handler is a plain function: the test's listener, while a test runs.
Listener *listener = nullptr;

void hear(QAccessibleEvent *event)
{
    if (!listener || !listener->heard.count(event->object()))
        return;
    QString &text = listener->heard[event->object()];
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *e = static_cast<const QAccessibleTextInsertEvent *>(event);
        text.insert(e->changePosition(), e->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        const auto *e = static_cast<const QAccessibleTextRemoveEvent *>(event);
        text.remove(e->changePosition(), e->textRemoved().size());
        break;
    }
    case QAccessible::TextUpdated: {
        const auto *e = static_cast<const QAccessibleTextUpdateEvent *>(event);
        text.replace(e->changePosition(), e->textRemoved().size(), e->textInserted());
        break;
    }
    default:
        return;
    }
    ++listener->events[event->object()];
    // Told as it happens: the box holds the new text already, no later.
    listener->check(event->object(), "at an event");
}

// A box paints the text it holds; the reader has heard it by then.
class PaintWatch final : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && listener)
            listener->check(watched, "at a paint");
        return false;
    }
};

class ReadoutsHeard : public EyedropperOnX11 {
protected:
    void SetUp() override
    {
        EyedropperOnX11::SetUp();
        if (HasFatalFailure())
            return;
        boxes = { window->txtR, window->txtG, window->txtB, window->txtVB, window->Text1 };
        // The screen reader starts while the program runs.
        m_reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_reader.start(QStringLiteral(QUILLO_STAND_IN_SCREEN_READER), QStringList());
        ASSERT_TRUE(m_reader.waitForStarted(stretchedMs(DefaultWaitMs)));
        ASSERT_TRUE(waitUntil([&] { return m_reader.canReadLine(); }));
        ASSERT_EQ(m_reader.readLine().trimmed(), QByteArray("ready"));
        ASSERT_TRUE(waitUntil([] { return QAccessible::isActive(); })) << "Qt's accessibility did not turn on";
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            forms::TextBox *box = boxes[i];
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(accessible, nullptr);
            m_listener.names[box] = names[i];
            m_listener.heard[box] = accessible->text(QAccessible::Value);
            box->installEventFilter(&m_paints);
        }
        listener = &m_listener;
        m_previousHandler = QAccessible::installUpdateHandler(hear);
    }
    void TearDown() override
    {
        QAccessible::installUpdateHandler(m_previousHandler);
        listener = nullptr;
        m_reader.kill();
        m_reader.waitForFinished(stretchedMs(DefaultWaitMs));
        EyedropperOnX11::TearDown();
    }

    // Every reader of every box reads the text it shows, the screen reader's too.
    void expectEveryReaderAgrees(const std::string &when)
    {
        SCOPED_TRACE(when);
        for (forms::TextBox *box : boxes) {
            const QString shown = box->Text();
            SCOPED_TRACE(m_listener.names[box] + " shows " + shown.toStdString());
            EXPECT_EQ(static_cast<const QLineEdit *>(box)->text(), shown);
            EXPECT_EQ(box->property("text").toString(), shown);
            EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), shown);
            EXPECT_EQ(m_listener.heard[box], shown);
        }
    }

    std::array<forms::TextBox *, 5> boxes {};
    static constexpr std::array<const char *, 5> names { "txtR", "txtG", "txtB", "txtVB", "Text1" };
    Listener m_listener;

private:
    QProcess m_reader;
    PaintWatch m_paints;
    QAccessible::UpdateHandler m_previousHandler = nullptr;
};

TEST_F(ReadoutsHeard, AScreenReaderHearsEveryTextTheReadoutsShowDuringPickingAndAfter)
{
    startPickingByClick();
    // New colours in every box, a step that changes the red box alone, a colour seen before.
    for (const QPoint p : { QPoint(10, 20), QPoint(11, 20), QPoint(37, 51), QPoint(99, 3), QPoint(10, 20) }) {
        const std::string at = "at " + std::to_string(p.x()) + "," + std::to_string(p.y());
        ASSERT_TRUE(followsTo(p));
        EXPECT_EQ(window->txtR->Text(), QString::number(p.x())) << at;
        EXPECT_EQ(window->txtG->Text(), QString::number(p.y())) << at;
        expectEveryReaderAgrees(at);
        // Ticks over the same pixel, and the repaints.
        processEventsFor(120);
        expectEveryReaderAgrees(at + ", painted");
    }
    EXPECT_GE(m_listener.events[window->txtR], 4);
    EXPECT_GE(m_listener.events[window->txtG], 3);

    // Picking ends over the pixel last sampled.
    ASSERT_TRUE(followsTo(QPoint(40, 41)));
    click(paletteOrigin + QPoint(40, 41));
    ASSERT_TRUE(waitUntil([&] { return !picking(); }));
    EXPECT_EQ(window->currentColor(), PaletteWindow::colourAt(QPoint(40, 41)));
    processEventsFor(120);
    expectEveryReaderAgrees("after picking");
    EXPECT_EQ(window->txtR->Text(), QStringLiteral("40"));

    std::string faults;
    for (const std::string &fault : m_listener.faults)
        faults += fault + "\n";
    EXPECT_TRUE(m_listener.faults.empty()) << faults;
}

} // namespace
