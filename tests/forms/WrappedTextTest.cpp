// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/WrappedText.h"

#include "TestSupport.h"

#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using forms::WrappedText;

namespace {

// Counts the events of one type that reach an object.
class EventCount final : public QObject {
public:
    EventCount(QObject *watched, QEvent::Type type) : m_type(type) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

} // namespace

// A new text repaints the line alone; the window's layout is asked again only when the text
// takes more lines than the line has room for, and the room stays for shorter texts, so that
// what stands below does not jump from one colour to the next.
TEST(WrappedText, ANewTextRepaintsTheLineAndAsksTheLayoutOnlyForMoreLines)
{
    // Lines wrap by the widths of real glyphs.
    if (QFontDatabase::families().isEmpty())
        GTEST_SKIP() << "no fonts on this platform (Qt's offscreen platform on Windows)";
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *line = new WrappedText(&window);
    auto *below = new QLabel(QStringLiteral("below"), &window);
    layout->addWidget(line);
    layout->addWidget(below);
    layout->addStretch();
    line->setText(QStringLiteral("Current color: SNES 1234."));
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    processEventsFor(20);
    const int oneLine = line->height();

    EventCount layoutRequests(&window, QEvent::LayoutRequest);
    EventCount paints(line, QEvent::Paint);
    EventCount paintsBelow(below, QEvent::Paint);
    EventCount paintsBeneath(&window, QEvent::Paint);
    struct Step {
        const char *text;
        int requests, paints; // so far
        bool laidOut = false;
    };
    const Step steps[] = {
        { "Current color: SNES 5678.", 0, 1 },
        { "Current color: SNES 5678.", 0, 1 }, // the same text: nothing at all
        { "Current color: SNES 9ABC. Not an exact SNES color: the nearest by bit replication is R 1, "
          "G 2, B 3, off by 4, 5, 6.",
            1, 2, true },
        { "Current color: SNES DEF0. Not an exact SNES color: the nearest by bit replication is R 6, "
          "G 5, B 4, off by 3, 2, 1.",
            1, 3 },
        { "Current color: SNES 1234.", 1, 4 },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.text);
        line->setText(QString::fromLatin1(s.text));
        EXPECT_EQ(line->text(), QString::fromLatin1(s.text));
        processEventsFor(20);
        EXPECT_EQ(layoutRequests.count, s.requests);
        EXPECT_EQ(paints.count, s.paints);
        // Opaque: the window beneath is painted again only for a new layout.
        if (s.laidOut)
            paintsBeneath.count = 0;
        else
            EXPECT_EQ(paintsBeneath.count, 0);
    }
    EXPECT_GT(line->height(), oneLine);
    EXPECT_EQ(line->height(), line->heightForWidth(line->width()));
    EXPECT_EQ(paintsBelow.count, 1) << "moved down once, for the line's new height";

    // At another width the room is what the text takes there.
    window.resize(600, 200);
    processEventsFor(20);
    EXPECT_EQ(line->height(), oneLine);
}

// Around its text the line shows what the window shows where it stands (here the frame of a tab
// widget's page), though the widgets beneath it are not painted with it.
TEST(WrappedText, ShowsWhatLiesBeneathItAroundItsText)
{
    QTabWidget window;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *line = new WrappedText(page);
    layout->addWidget(line);
    layout->addStretch();
    window.addTab(page, QStringLiteral("Row"));
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    processEventsFor(20);
    const QRect place(line->mapTo(&window, QPoint()), line->size());
    const QImage shown = window.grab(place).toImage();
    line->hide();
    processEventsFor(20);
    EXPECT_EQ(shown, window.grab(place).toImage());
}
