// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/TextBox.h"

#include "TestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using forms::TextBox;

namespace {

// Records what each Change saw.
struct ChangeLog {
    // Both lists grow by one entry per Change, so the same index in each belongs to the same
    // Change.
    QStringList texts;
    QList<int> carets;
    void attach(TextBox &box)
    {
        // The lambda holds this log's address and reads the box during the signal, so the log must
        // outlive the box's last Change.
        QObject::connect(&box, &TextBox::Change, &box, [this, &box] {
            texts << box.Text();
            carets << box.SelStart();
        });
    }
};

} // namespace

TEST(TextBox, AssignmentRaisesChangeSynchronouslyOnlyWhenTheTextChanges)
{
    TextBox box;
    ChangeLog log;
    log.attach(box);

    box.assignText(QStringLiteral("123"));
    ASSERT_EQ(log.texts, QStringList { QStringLiteral("123") }); // before assignText returned
    // An assignment leaves the caret at 0 with nothing selected, so a caret at 1 and two selected
    // characters would show whether the next one touched them.
    box.setSelStart(1);
    box.setSelLength(2);

    box.assignText(QStringLiteral("123"));
    EXPECT_EQ(log.texts.size(), 1);
    // The same text leaves caret and selection alone (Qt's own setText would move them).
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 2);
}

TEST(TextBox, CaretStandsAtTheStartAfterAChangingAssignmentAlreadyInChange)
{
    TextBox box;
    ChangeLog log;
    log.attach(box);
    box.assignText(QStringLiteral("hello"));
    // QLineEdit::setText alone would leave the caret at 5, behind the last letter. The log reads
    // it inside Change, so it must be at 0 before the signal goes out.
    EXPECT_EQ(log.carets, QList<int> { 0 });
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 0);
}

TEST(TextBox, MaxLengthCutsAssignedTextAndChangeSeesTheCutText)
{
    TextBox box;
    box.setMaxLength(6);
    ChangeLog log;
    log.attach(box);
    box.assignText(QStringLiteral("80000010"));
    EXPECT_EQ(box.Text(), QStringLiteral("800000"));
    EXPECT_EQ(log.texts, QStringList { QStringLiteral("800000") });
    // A longer text whose first six characters are already there changes nothing.
    box.assignText(QStringLiteral("8000001F"));
    EXPECT_EQ(log.texts.size(), 1);
}

TEST(TextBox, NestedAssignmentFromInsideChangeCompletesBeforeTheOuterGoesOn)
{
    TextBox box;
    QStringList order;
    QObject::connect(&box, &TextBox::Change, &box, [&] {
        order << QStringLiteral("change:") + box.Text();
        // The nested assignment makes the text ABC, which fails this test, so the handler goes
        // only one level deep.
        if (box.Text() == QLatin1String("abc"))
            box.assignText(QStringLiteral("ABC"));
        order << QStringLiteral("after:") + box.Text();
    });
    box.assignText(QStringLiteral("abc"));
    // The outer handler logs change:abc and assigns; the inner handler then runs whole, logging
    // change:ABC and after:ABC. When the outer goes on it reads the new text, hence the second
    // after:ABC.
    EXPECT_EQ(order,
        (QStringList { QStringLiteral("change:abc"), QStringLiteral("change:ABC"), QStringLiteral("after:ABC"),
            QStringLiteral("after:ABC") }));
    EXPECT_EQ(box.SelStart(), 0);
}

TEST(TextBox, UserEditsRaiseChangeAndMaxLengthRefusesExtraKeys)
{
    TextBox box;
    box.setMaxLength(6);
    ChangeLog log;
    log.attach(box);
    box.show();
    QTest::keyClicks(&box, QStringLiteral("12345678"));
    EXPECT_EQ(box.Text(), QStringLiteral("123456"));
    // The first six keys each raise one Change; 7 and 8 are refused and raise none.
    EXPECT_EQ(log.texts.size(), 6);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(log.texts.last(), QStringLiteral("12345"));
}

TEST(TextBox, SelStartAndSelLengthSelectFromTheCaret)
{
    TextBox box;
    box.assignText(QStringLiteral("FF8040"));
    box.setSelStart(2);
    EXPECT_EQ(box.SelStart(), 2);
    EXPECT_EQ(box.SelLength(), 0);
    // Three characters from index 2 of FF8040 are 804. SelStart still reports 2, the start of the
    // selection, though the line edit's own cursor stands at its end.
    box.setSelLength(3);
    EXPECT_EQ(box.selectedText(), QStringLiteral("804"));
    EXPECT_EQ(box.SelStart(), 2);
    box.setSelStart(0);
    box.setSelLength(6);
    EXPECT_EQ(box.selectedText(), QStringLiteral("FF8040"));
}

TEST(TextBox, GotFocusFollowsTheFocus)
{
    QWidget window;
    auto *first = new TextBox(&window);
    auto *second = new TextBox(&window);
    second->move(0, 40);
    int focused = 0;
    QObject::connect(second, &TextBox::GotFocus, second, [&] { ++focused; });
    window.show();
    // The first box is given the focus beforehand, so that the second gains it just once, from its
    // own setFocus.
    first->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    second->setFocus();
    EXPECT_TRUE(waitUntil([&] { return focused == 1; }));
}

TEST(TextBox, WindowShortcutsWinOverTheBoxesOwnKeys)
{
    QMainWindow window;
    QAction *about = window.menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("&About"));
    // Ctrl+A is also select-all in QLineEdit, which claims such keys ahead of shortcuts, so the
    // action triggers only if the box lets the key go.
    about->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    int triggered = 0;
    QObject::connect(about, &QAction::triggered, &window, [&] { ++triggered; });
    auto *box = new TextBox(&window);
    window.setCentralWidget(box);
    box->assignText(QStringLiteral("123"));
    window.show();
    // Shortcuts are matched in the active window, so an exposed window would not be enough.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();

    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(box->SelLength(), 0); // not the line edit's select-all
    // Keys that are no menu shortcut keep their usual meaning in the box.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
    // Shift+Home from the end selects back over all of 123.
    EXPECT_EQ(box->SelLength(), 3);
}

// A text assigned while the box has no focus is the line edit's, caret and all, for whatever
// comes next, without another Change.
TEST(TextBox, ATextAssignedWithoutTheFocusIsTheLineEditsForWhateverComesNext)
{
    // Each case acts on a box that holds 12 with the caret at 2 and the focus elsewhere; the
    // fields after act say what must be found then.
    struct Case {
        const char *name;
        std::function<void(TextBox &)> act;
        QString text; // as the line edit itself holds it afterwards
        int caret;
        QString selected;
        int changes; // Changes after the assignment's own
    };
    const std::vector<Case> cases {
        { "the focus, then a key at the caret",
            [](TextBox &box) {
                // Taking the focus must leave the caret at 2 and select nothing, so that the key
                // gives 123 instead of replacing the 12.
                box.setFocus();
                QTest::keyClick(&box, Qt::Key_3);
            },
            QStringLiteral("123"), 3, {}, 1 },
        { "a key sent without the focus", [](TextBox &box) { QTest::keyClick(&box, Qt::Key_Backspace); },
            QStringLiteral("1"), 1, {}, 1 },
        { "a press at the start", [](TextBox &box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(3, 10)); },
            QStringLiteral("12"), 0, {}, 0 },
        { "a selection",
            [](TextBox &box) {
                // The line edit's cursor ends behind the selected character, so the caret expected
                // is 1, not 0.
                box.setSelStart(0);
                box.setSelLength(1);
            },
            QStringLiteral("12"), 1, QStringLiteral("1"), 0 },
        { "a paste at the caret",
            [](TextBox &box) {
                // This replaces what the clipboard held. The 9 goes in at the caret, making 129
                // with the caret at 3, in one Change.
                QGuiApplication::clipboard()->setText(QStringLiteral("9"));
                box.setFocus();
                QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            },
            QStringLiteral("129"), 3, {}, 1 },
        { "a text set through the line edit itself",
            [](TextBox &box) { static_cast<QLineEdit &>(box).setText(QStringLiteral("7")); }, QStringLiteral("7"), 1,
            {}, 1 },
        { "an undo, which has nothing to undo after an assignment", [](TextBox &box) { box.undo(); },
            QStringLiteral("12"), 2, {}, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto *other = new TextBox(&window);
        auto *box = new TextBox(&window);
        box->setGeometry(0, 40, 80, 22);
        window.show();
        // The focus takes effect only in an active window, and the cases depend on which box has
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        box->assignText(QStringLiteral("0"));
        // The second assignment gives the undo case an earlier text, 0, that must not come back.
        box->assignText(QStringLiteral("12"));
        // Attached after both assignments, so the log counts only what the case itself raises.
        ChangeLog log;
        log.attach(*box);
        // The assignment left the caret at 0; the cases start from behind the 2.
        box->setSelStart(2);
        processEventsFor(20); // painted as it is
        c.act(*box);
        // QLineEdit's getters are not virtual, so reading through the base class gives what the
        // line edit itself holds, which Text() must then match.
        const QLineEdit &lineEdit = *box;
        EXPECT_EQ(lineEdit.text(), c.text);
        EXPECT_EQ(lineEdit.cursorPosition(), c.caret);
        EXPECT_EQ(lineEdit.selectedText(), c.selected);
        EXPECT_EQ(box->Text(), c.text);
        EXPECT_EQ(log.texts.size(), c.changes);
    }
}
