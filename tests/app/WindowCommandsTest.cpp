// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The help panel and the About box, on the real window.
#include "WindowFixture.h"
#include "app/HelpText.h"
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/TextBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using Icon = forms::Dialogs::Icon;

// The final CR LF is cut off before splitting, so that it leaves no empty entry at the end:
// "a\r\nb\r\n" gives a and b. The check is an EXPECT because an ASSERT can't be used in a function
// that returns a value.
QStringList helpLines()
{
    QString text = helpText();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

TEST(HelpTextTest, EveryLineEndsWithCarriageReturnAndLineFeedAndNoOtherBreakOccurs)
{
    const QString text = helpText();
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // Every CR is followed by an LF and every LF preceded by a CR.
    EXPECT_EQ(text.count(QLatin1Char('\r')), text.count(QStringLiteral("\r\n")));
    // A lone CR raises only the first count above the number of pairs, a lone LF only this one:
    // "a\r\nb\n" has two LFs but one pair.
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
}

TEST(HelpTextTest, OpensWithTheBannerTheTitleAndTheTwoSectionsAndClosesWithTheLastLine)
{
    const QStringList lines = helpLines();
    // Twelve lines are read by index from the start and two from the end. Stopping here keeps
    // those reads within the list.
    ASSERT_GE(lines.size(), 14);
    const QStringList head { QStringLiteral("::::::::::::::"), QStringLiteral("Quillo (Tintwork)"),
        QStringLiteral("::::::::::::::"), QString(), QString(), QStringLiteral("INTRODUCTION"),
        QStringLiteral("-------------") };
    EXPECT_EQ(lines.mid(0, 7), head);
    EXPECT_FALSE(lines[7].isEmpty()); // the introduction's one paragraph
    EXPECT_TRUE(lines[8].isEmpty());
    EXPECT_EQ(lines[9], QStringLiteral("HOW TO USE"));
    EXPECT_EQ(lines[10], QStringLiteral("-----------"));
    EXPECT_FALSE(lines[11].isEmpty());
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList { QString(), QStringLiteral("DOUBLE CLICK TO CLOSE HELP") }));
}

TEST(HelpTextTest, TheTopicParagraphsFollowInOrderEachOneLineAfterAnEmptyLineWithItsExactOpening)
{
    struct Topic {
        const char *opening;
        // When false, the opening must be followed by a space and more text in the same paragraph.
        bool whole; // the opening is the whole paragraph
    };
    // The order of the rows is the order the help must keep, since the loop walks both in step.
    const Topic topics[] = {
        { "ZOOM IN- To zoom in on the image simply left click on the image. ", true },
        { "ZOOM OUT- To zoom out on the image simply right click on the image. ", true },
        { "EYE DROPPER- The eye dropper tool is used to select a color in the image or even outside of the image.",
            false },
        { "BLEND BAR- The blend bar is great for rom hacking.", false },
        { "CUSTOM COLOR- The custom color button is handy for inputting your own custom colors into a Snes rom.",
            false },
        { "FILE OPEN- Use this to open another image file to work with.", true },
        { "ALWAYS ON TOP- Use this to keep Quillo always on top of other windows. Handy when you have a hex editor "
          "open at the same time.",
            true },
        { "NOT ALWAYS ON TOP- This returns Quillo back to its normal state of not being on top all the time.", true },
        { "Quillo HELP- This opens up the help menu text box which contains this document. To close help just "
          "double click the text box.",
            true },
    };
    const QStringList lines = helpLines();
    // After the HOW TO USE paragraph (line 11): empty line, topic, empty line, topic...
    qsizetype at = 12;
    for (const Topic &topic : topics) {
        SCOPED_TRACE(topic.opening);
        // Guards both reads of this round, the empty line at "at" and the topic after it.
        ASSERT_LT(at + 1, lines.size());
        EXPECT_TRUE(lines[at].isEmpty());
        const QString opening = QString::fromLatin1(topic.opening);
        if (topic.whole) {
            EXPECT_EQ(lines[at + 1], opening);
        } else {
            EXPECT_TRUE(lines[at + 1].startsWith(opening + QLatin1Char(' '))) << lines[at + 1].toStdString();
            // More than 20 characters must follow the opening, so a paragraph cut short after its
            // first sentence fails.
            EXPECT_GT(lines[at + 1].size(), opening.size() + 20);
        }
        at += 2;
    }
    // Nine topics of two lines each move at from 12 to 30, so the help has 32 lines, the last two
    // being 30 and 31. A topic added to the help but not to the table fails here.
    EXPECT_EQ(at + 2, lines.size()); // then only the closing empty line and the last line
}

TEST(HelpTextTest, TheBlendBarParagraphTellsOfTheRightClickOnTheAnchors)
{
    const QStringList lines = helpLines();
    // Searched by its opening and not by its index, so this test holds wherever the paragraph
    // stands.
    const auto blend = std::find_if(
        lines.begin(), lines.end(), [](const QString &l) { return l.startsWith(QStringLiteral("BLEND BAR- ")); });
    ASSERT_NE(blend, lines.end());
    EXPECT_TRUE(blend->contains(QStringLiteral("right click")));
}

// Adds an active window to the fixture, because focus and menu shortcuts depend on it. Activation
// is answered by the window system later, hence the wait before a test begins.
class WindowCommandsTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    }

    // The widget a user would reach at this point of the client area.
    QWidget *widgetAt(QPoint clientPoint) const { return window->clientArea()->childAt(clientPoint); }
    // childAt gives the innermost widget, which over the panel may be the text box or a part of
    // it. isAncestorOf is false for the widget itself, so the panel is compared separately.
    bool insidePanel(const QWidget *w) const { return w == window->Frame1 || window->Frame1->isAncestorOf(w); }
};

TEST_F(WindowCommandsTest, Text2HoldsTheHelpTextOneParagraphABlockWithTheFinalEmptyLine)
{
    const QString shown = window->Text2->toPlainText();
    // The box keeps each CR LF as one line break; read back with CR LF it is the designed text.
    EXPECT_FALSE(shown.contains(QLatin1Char('\r')));
    QString readBack = shown;
    readBack.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_EQ(readBack, helpText());
    // Each break starts a new block, so n breaks make n + 1 blocks; the final CR LF accounts for
    // the empty last one.
    EXPECT_EQ(window->Text2->blockCount(), helpText().count(QStringLiteral("\r\n")) + 1);
    EXPECT_EQ(window->Text2->document()->firstBlock().text(), QStringLiteral("::::::::::::::"));
    EXPECT_TRUE(window->Text2->document()->lastBlock().text().isEmpty());
    EXPECT_FALSE(window->Text2->isReadOnly());
}

TEST_F(WindowCommandsTest, ThePanelIsHiddenAtStartAndTheHelpCommandShowsItOverEveryOtherControl)
{
    EXPECT_FALSE(window->Frame1->isVisible());
    window->mnuQuilloHelp->trigger();
    ASSERT_TRUE(window->Frame1->isVisible());
    EXPECT_EQ(window->Frame1->geometry(), QRect(0, 0, 393, 265));

    // At the centre of each control in the client area the user reaches the panel.
    int checked = 0;
    // Only direct children have their geometry in the client area's coordinates, which widgetAt
    // expects.
    for (QWidget *control : window->clientArea()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A control covered by the panel still counts as visible; only those that are hidden
        // themselves are passed over.
        if (control == window->Frame1 || !control->isVisible())
            continue;
        const QPoint centre = control->geometry().center();
        // No child can be found at a point outside the client area, so such a control would fail
        // without telling anything about the panel.
        if (!window->clientArea()->rect().contains(centre))
            continue;
        SCOPED_TRACE(control->metaObject()->className());
        EXPECT_TRUE(insidePanel(widgetAt(centre)));
        ++checked;
    }
    // Without a lower bound the loop could pass by skipping its controls.
    EXPECT_GE(checked, 15);

    // A real click where a blend cell and the viewport stand reaches neither.
    const ColorValue current = window->currentColor();
    // The clicks go to the native window, so that Qt looks up the receiver as it does for a user.
    // Sent straight to the blend cell, they would bypass the panel.
    QWindow *handle = window->windowHandle();
    // The window's coordinates also take in what lies outside the client area, such as the menu
    // bar, so client points are shifted by its origin.
    const QPoint offset = window->clientArea()->mapTo(window.get(), QPoint(0, 0));
    QTest::mouseClick(handle, Qt::LeftButton, {}, offset + window->lblBlend[5]->geometry().center());
    QTest::mouseClick(handle, Qt::LeftButton, {}, offset + QPoint(100, 100));
    processEventsFor(50);
    EXPECT_EQ(window->currentColor(), current);
    EXPECT_TRUE(window->Frame1->isVisible());
}

TEST_F(WindowCommandsTest, ShowingThePanelLeavesTheFocusWhereItWas)
{
    window->txtG->setFocus();
    ASSERT_TRUE(waitUntil([&] { return window->txtG->hasFocus(); }));
    window->mnuQuilloHelp->trigger();
    // Gives a focus change that was only queued the time to take place; checked at once, the focus
    // could still look unchanged.
    processEventsFor(20);
    EXPECT_TRUE(window->txtG->hasFocus());
}

TEST_F(WindowCommandsTest, ADoubleClickInTheTextHidesThePanelAndSelectsTheWordUnderThePointer)
{
    window->mnuQuilloHelp->trigger();
    ASSERT_TRUE(window->Frame1->isVisible());
    QPlainTextEdit *text = window->Text2;
    // The first word of the title line ("Quillo").
    QTextCursor line(text->document()->findBlockByNumber(1));
    // cursorRect marks the narrow cursor at the start of the line, in the viewport's coordinates.
    // Six pixels to the right the point lies within the first word.
    const QPoint at = text->cursorRect(line).center() + QPoint(6, 0);
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(window->Frame1->isVisible());
    // Hiding the panel must not swallow the text box's own answer to a double click, which is to
    // select the word.
    EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("Quillo"));
}

TEST_F(WindowCommandsTest, EditsAndTheScrollPositionSurviveHidingAndShowingThePanelAgain)
{
    window->mnuQuilloHelp->trigger();
    QPlainTextEdit *text = window->Text2;
    text->setFocus();
    text->moveCursor(QTextCursor::Start);
    QTest::keyClicks(text, QStringLiteral("my notes "));
    // Set after the typing, because typing scrolls the cursor back into view and would undo it.
    text->verticalScrollBar()->setValue(5);
    const QString edited = text->toPlainText();
    ASSERT_TRUE(edited.startsWith(QStringLiteral("my notes ::::")));

    text->selectAll(); // nothing to hide with
    // Called directly, since a real double click would change the selection and could move the
    // view.
    window->Text2_DblClick();
    ASSERT_FALSE(window->Frame1->isVisible());
    window->mnuQuilloHelp->trigger();
    EXPECT_TRUE(window->Frame1->isVisible());
    EXPECT_EQ(text->toPlainText(), edited);
    EXPECT_EQ(text->verticalScrollBar()->value(), 5);
}

TEST_F(WindowCommandsTest, TheAboutBoxIsOneLineTitledQuilloWithOkOnlyAndNoIcon)
{
    window->mnuAbout->trigger();
    // The fake keeps what it was asked to show; stopping here keeps front() from reading an empty
    // list.
    ASSERT_EQ(dialogs.messages.size(), 1U);
    const FakeDialogs::Message &box = dialogs.messages.front();
    EXPECT_EQ(box.title, QStringLiteral("Quillo"));
    EXPECT_EQ(box.icon, Icon::None);
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("Quillo (Tintwork)")));
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("The Quillo developers")));
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("2026")));
    EXPECT_FALSE(box.prompt.contains(QLatin1Char('\n')));
}

// Ctrl+A through the window's input path, as the platform delivers a key press.
TEST_F(WindowCommandsTest, CtrlAShowsTheAboutBoxEvenWhileATextBoxHasTheFocus)
{
    struct Case {
        const char *name;
        QWidget *box;
    };
    const Case cases[] = { { "txtR", window->txtR }, { "txtVB", window->txtVB }, { "Text1", window->Text1 } };
    // Messages of earlier rounds stay in the list, so the count must go 1, 2, 3: one box for each
    // press, neither none nor two.
    size_t expected = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.box->setFocus();
        ASSERT_TRUE(waitUntil([&] { return c.box->hasFocus(); }));
        // Sent to the native window, so that shortcuts are tried before the focused box sees the
        // key. Ctrl+A is also a text box's own Select All.
        QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(dialogs.messages.size(), ++expected);
    }
}

TEST_F(WindowCommandsTest, TheMenuShortcutsWorkWhileThePanelIsShownAndItsTextHasTheFocus)
{
    window->mnuQuilloHelp->trigger();
    QPlainTextEdit *text = window->Text2;
    text->setFocus();
    ASSERT_TRUE(waitUntil([&] { return text->hasFocus(); }));

    QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(dialogs.messages.size(), 1U);
    // The shortcut won: the text box did not select all.
    EXPECT_FALSE(text->textCursor().hasSelection());

    // Hidden first, so that the panel seen after Ctrl+H can only come from that shortcut.
    window->Text2_DblClick();
    ASSERT_FALSE(window->Frame1->isVisible());
    QTest::keyClick(window->windowHandle(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(window->Frame1->isVisible());
    // Ctrl+H did not reach the text box as a key of its own.
    EXPECT_EQ(text->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")), helpText());
}

TEST_F(WindowCommandsTest, TheMenusStayUsableWhileThePanelIsShown)
{
    window->mnuQuilloHelp->trigger();
    EXPECT_TRUE(window->menuBar()->isVisible());
    EXPECT_TRUE(window->mnufile->menuAction()->isEnabled());
    EXPECT_TRUE(window->mnuHelp->menuAction()->isEnabled());
    // The menu bar lies outside the panel.
    EXPECT_FALSE(window->Frame1->isAncestorOf(window->menuBar()));
    // Both rectangles are in the window's coordinates. The panel starts at the client area's
    // origin, so mapping that point places the panel too.
    EXPECT_FALSE(window->menuBar()->geometry().intersects(
        QRect(window->clientArea()->mapTo(window.get(), QPoint(0, 0)), window->Frame1->size())));
}

// The real message box, as the user sees it.
TEST(AboutBoxTest, TheAboutCommandOpensAModalBoxWithOkOnlyNoIconAndTheTitleQuillo)
{
    // Declared before the window, and so destroyed after it: the services hold only a pointer to
    // these dialogs.
    forms::QtDialogs real;
    Services realServices;
    realServices.dialogs = &real;
    frmColorRef window(realServices);
    // Load shows the real Open dialog first: cancel it as a user would.
    QTimer cancelOpen;
    // The Open dialog runs an event loop of its own inside Load, and this timer fires there. It
    // keeps looking until the active modal widget is a file dialog, so it must be started before
    // Load is called.
    QObject::connect(&cancelOpen, &QTimer::timeout, [&] {
        if (auto *open = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            cancelOpen.stop();
            open->reject();
        }
    });
    cancelOpen.start(10);
    window.Load();
    window.showCentred();

    // Copies of what the box showed, to be checked once it is gone. The icon and modality start
    // with values the checks reject, so fields left unfilled can't pass.
    struct Seen {
        bool found = false;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::Information;
        QMessageBox::StandardButtons buttons;
        Qt::WindowModality modality = Qt::NonModal;
        QWidget *parent = nullptr;
    } seen;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Read before the click, which ends the box.
        seen = { true, box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->windowModality(),
            box->parentWidget() };
        // Stopped first, so that a later tick can't answer a box a second time.
        answer.stop();
        box->button(QMessageBox::Ok)->click();
    });
    answer.start();
    // Ends the wait if the answering timer finds no message box, for instance because another kind
    // of dialog came up; found then stays false and the test fails.
    QTimer::singleShot(5000, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close(); // never hang the suite
    });
    window.mnuAbout->trigger(); // returns when the box is dismissed
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, QStringLiteral("Quillo"));
    EXPECT_EQ(seen.text, aboutText());
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Modal to its window or to the whole program, either will do.
    EXPECT_NE(seen.modality, Qt::NonModal);
    EXPECT_EQ(seen.parent, &window);
}

} // namespace
