// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The eyedropper's handlers over fake platform services, offscreen.
#include "FakeDialogs.h"
#include "FakeScreen.h"
#include "TestSupport.h"
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/TextBox.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class Eyedropper : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.dialogs = &dialogs;
        services.pointer = &pointer;
        services.screenReader = &reader;
        window = std::make_unique<frmColorRef>(services);
        window->Load();
        window->showCentred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override { window.reset(); }

    bool picking() const { return window->tmrPick->interval() > 0; }
    // A tick as the timer gives it, with the pointer at `at`.
    void tickAt(QPoint at)
    {
        pointer.at = at;
        window->tmrPick_Timer();
    }
    static ColorValue colourAt(QPoint p) { return (p.x() & 0xFF) | (p.y() & 0xFF) << 8 | 0x42 << 16; }

    FakeDialogs dialogs;
    FakePointer pointer;
    FakeScreenReader reader;
    Services services;
    std::unique_ptr<frmColorRef> window;
};

TEST_F(Eyedropper, TheButtonCapturesThePointerOnTheViewportAndStartsTheTimerAt50ms)
{
    window->LastPickX = 7;
    window->LastPickY = 9;
    const ColorValue before = window->currentColor();
    const int refreshes = window->refreshCount();

    static_cast<QAbstractButton *>(window->cmdPick)->click();
    EXPECT_EQ(pointer.captured, window->picColor);
    EXPECT_EQ(window->tmrPick->interval(), 50);
    EXPECT_TRUE(window->tmrPick->isActive());

    // A second click while picking repeats the two steps and changes nothing else.
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    EXPECT_EQ(pointer.captures, 2);
    EXPECT_EQ(window->tmrPick->interval(), 50);
    EXPECT_EQ(window->LastPickX, 7);
    EXPECT_EQ(window->LastPickY, 9);
    EXPECT_EQ(window->currentColor(), before);
    EXPECT_EQ(window->refreshCount(), refreshes);
    EXPECT_EQ(pointer.queries, 0);
}

TEST_F(Eyedropper, TheTimerSamplesThePixelUnderAMovedPointerAndTheReadoutsFollow)
{
    pointer.at = QPoint(0x40, 0x80);
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    ASSERT_TRUE(waitUntil([&] { return window->currentColor() == colourAt(QPoint(0x40, 0x80)); }, 2000))
        << "no tick came from the timer";
    EXPECT_EQ(reader.lastRead, QPoint(0x40, 0x80));
    EXPECT_EQ(window->txtVB->Text(), QStringLiteral("428040"));
    EXPECT_EQ(window->txtR->Text(), QStringLiteral("64"));
    EXPECT_EQ(window->txtG->Text(), QStringLiteral("128"));
    EXPECT_EQ(window->txtB->Text(), QStringLiteral("66"));
    EXPECT_EQ(window->LastPickX, 0x40);
    EXPECT_EQ(window->LastPickY, 0x80);
}

TEST_F(Eyedropper, AStillPointerCostsOneQueryPerTickAndNothingElse)
{
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    tickAt(QPoint(10, 20));
    ASSERT_EQ(reader.reads, 1);
    const int queries = pointer.queries;
    const int refreshes = window->refreshCount();

    // The screen under the still pointer changes: the colour does not follow until it moves.
    reader.pixel = [](QPoint) { return std::optional<ColorValue>(0x00123456); };
    for (int i = 0; i < 3; ++i)
        tickAt(QPoint(10, 20));
    EXPECT_EQ(pointer.queries, queries + 3);
    EXPECT_EQ(reader.reads, 1);
    EXPECT_EQ(window->refreshCount(), refreshes);
    EXPECT_EQ(window->currentColor(), colourAt(QPoint(10, 20)));

    // Both coordinates must match: a move along one axis samples.
    tickAt(QPoint(10, 21));
    EXPECT_EQ(reader.reads, 2);
    EXPECT_EQ(window->currentColor(), 0x00123456);
}

TEST_F(Eyedropper, APointerAtTheTopLeftOnTheFirstTickIsNotSampledUntilItMoves)
{
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    tickAt(QPoint(0, 0));
    tickAt(QPoint(0, 0));
    EXPECT_EQ(reader.reads, 0);
    tickAt(QPoint(1, 0));
    EXPECT_EQ(reader.reads, 1);
    EXPECT_EQ(window->currentColor(), colourAt(QPoint(1, 0)));
}

TEST_F(Eyedropper, TheLastSampledPlaceCarriesOverToTheNextPicking)
{
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    tickAt(QPoint(5, 6));
    window->picColor_MouseDown(forms::LeftButton, 0, 0, 0);
    ASSERT_FALSE(picking());

    static_cast<QAbstractButton *>(window->cmdPick)->click();
    tickAt(QPoint(5, 6));
    EXPECT_EQ(reader.reads, 1);
    tickAt(QPoint(6, 6));
    EXPECT_EQ(reader.reads, 2);
}

// Escape ends picking as the press on the viewport does: the colour sampled last stays, the
// pointer is released and the readouts are refreshed once more; idle, Escape is the focus's.
TEST_F(Eyedropper, EscapeEndsPickingWithTheLastSampledColourKept)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    tickAt(QPoint(5, 6));
    const ColorValue sampled = window->currentColor();
    const int refreshes = window->refreshCount();
    // Wherever the focus is: a readout box of the window.
    window->txtR->setFocus();
    QTest::keyClick(window->txtR, Qt::Key_Escape);
    EXPECT_FALSE(picking());
    EXPECT_EQ(pointer.releases, 1);
    EXPECT_EQ(pointer.captured, nullptr);
    EXPECT_EQ(window->currentColor(), sampled);
    EXPECT_EQ(window->refreshCount(), refreshes + 1);
    EXPECT_FALSE(window->tmrPick->isActive());
    // Idle, Escape does nothing of the eyedropper's.
    QTest::keyClick(window->txtR, Qt::Key_Escape);
    EXPECT_EQ(pointer.releases, 1);
    EXPECT_EQ(window->refreshCount(), refreshes + 1);
}

// A read that fails (as every read of the screen does on rootless XWayland) ends picking and
// turns to the desktop's colour picker where there is one, else tells the user, once a run.
class EyedropperReadFails : public Eyedropper, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (withPortal())
            services.colorPortal = &portal;
        Eyedropper::SetUp();
    }
    bool withPortal() const { return GetParam(); }
    FakeColorPortal portal;
};

TEST_P(EyedropperReadFails, PickingEndsTheColourStaysAndTheDesktopIsAskedOrTheUserToldOnce)
{
    // With a readable screen the button picks by reading it, portal or not.
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    EXPECT_TRUE(picking());
    EXPECT_EQ(pointer.captured, window->picColor);
    tickAt(QPoint(3, 4));
    EXPECT_EQ(portal.requests, 0);
    const ColorValue sampled = window->currentColor();
    const int refreshes = window->refreshCount();

    reader.pixel = [](QPoint) { return std::optional<ColorValue>(); };
    tickAt(QPoint(30, 40));
    EXPECT_FALSE(picking());
    EXPECT_FALSE(window->tmrPick->isActive());
    EXPECT_EQ(pointer.releases, 1) << "the desktop's picker needs the pointer back";
    EXPECT_EQ(pointer.captured, nullptr);
    EXPECT_EQ(window->currentColor(), sampled) << "a failed read must not store a colour";
    EXPECT_EQ(window->txtVB->Text(), QStringLiteral("420403"));
    EXPECT_EQ(window->refreshCount(), refreshes + 1);
    EXPECT_EQ(window->LastPickX, 30);
    EXPECT_EQ(window->LastPickY, 40);
    if (withPortal()) {
        EXPECT_EQ(portal.requests, 1);
        EXPECT_EQ(portal.lastParent, window.get());
        EXPECT_TRUE(dialogs.messages.empty());
        emit portal.picked(0x00FF8040);
        EXPECT_EQ(window->currentColor(), 0x00FF8040);
    } else {
        EXPECT_EQ(dialogs.messages.size(), 1u);
    }

    // The next picking fails the same way: the desktop is asked again, the user not told twice.
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    tickAt(QPoint(31, 40));
    EXPECT_FALSE(picking());
    EXPECT_EQ(portal.requests, withPortal() ? 2 : 0);
    EXPECT_EQ(dialogs.messages.size(), withPortal() ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(PortalOrNone, EyedropperReadFails, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool> &p) { return p.param ? "WithPortal" : "WithoutPortal"; });

TEST_F(Eyedropper, APointerThatCannotBeReadSamplesNothing)
{
    window->LastPickX = 8;
    window->LastPickY = 9;
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    const int refreshes = window->refreshCount();
    pointer.at = std::nullopt;
    window->tmrPick_Timer();
    EXPECT_EQ(reader.reads, 0);
    EXPECT_EQ(window->refreshCount(), refreshes);
    EXPECT_EQ(window->LastPickX, 8);
    EXPECT_EQ(window->LastPickY, 9);
}

class EyedropperEnding : public Eyedropper, public ::testing::WithParamInterface<Qt::MouseButton> { };

TEST_P(EyedropperEnding, APressOnTheViewportEndsPickingReleasesAndRefreshesOnce)
{
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    tickAt(QPoint(11, 12));
    tickAt(QPoint(13, 14));
    const int refreshes = window->refreshCount();

    // The press lands on another pixel: the colour stays the one the last tick sampled.
    pointer.at = QPoint(200, 200);
    QTest::mousePress(window->picColor, GetParam(), {}, QPoint(150, 150));
    EXPECT_FALSE(picking());
    EXPECT_FALSE(window->tmrPick->isActive());
    EXPECT_EQ(pointer.releases, 1);
    EXPECT_EQ(pointer.captured, nullptr);
    EXPECT_EQ(window->refreshCount(), refreshes + 1);
    EXPECT_EQ(window->currentColor(), colourAt(QPoint(13, 14)));
    QTest::mouseRelease(window->picColor, GetParam(), {}, QPoint(150, 150));

    // Idle again: the next press does nothing here.
    QTest::mousePress(window->picColor, GetParam(), {}, QPoint(150, 150));
    EXPECT_EQ(pointer.releases, 1);
    EXPECT_EQ(window->refreshCount(), refreshes + 1);
    QTest::mouseRelease(window->picColor, GetParam(), {}, QPoint(150, 150));
}

INSTANTIATE_TEST_SUITE_P(
    EveryButton, EyedropperEnding, ::testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton));

// Every way of reading a readout box gives the text it shows, at every moment of picking and
// after it: through the line edit, its text property, and the interface a screen reader asks
// (also one that starts while the program runs).
TEST_F(Eyedropper, EveryReaderOfAReadoutReadsTheTextTheBoxShowsDuringPickingAndAfter)
{
    const std::array<forms::TextBox *, 5> boxes { window->txtR, window->txtG, window->txtB, window->txtVB,
        window->Text1 };
    const auto readersAgree = [&](const char *when) {
        SCOPED_TRACE(when);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            forms::TextBox *box = boxes[i];
            const QString shown = box->Text();
            SCOPED_TRACE("box " + std::to_string(i) + " shows " + shown.toStdString());
            EXPECT_EQ(static_cast<const QLineEdit *>(box)->text(), shown);
            EXPECT_EQ(static_cast<const QLineEdit *>(box)->displayText(), shown);
            EXPECT_EQ(box->property("text").toString(), shown);
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->text(QAccessible::Value), shown);
        }
    };
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    tickAt(QPoint(0x21, 0x43));
    processEventsFor(20); // painted as they are
    EXPECT_EQ(window->txtR->Text(), QStringLiteral("33"));
    readersAgree("picking");
    for (const QPoint p : { QPoint(0x10, 0x20), QPoint(0xFE, 0x01), QPoint(0x10, 0x20) }) {
        tickAt(p);
        readersAgree("at a tick");
        processEventsFor(10);
        readersAgree("painted");
    }
    QTest::mousePress(window->picColor, Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseRelease(window->picColor, Qt::LeftButton, {}, QPoint(150, 150));
    ASSERT_FALSE(picking());
    processEventsFor(20);
    readersAgree("after picking");
    EXPECT_EQ(window->txtVB->Text(), QStringLiteral("422010"));
}

TEST_F(Eyedropper, APressOnTheViewportWhileIdleDoesNothing)
{
    const ColorValue before = window->currentColor();
    const int refreshes = window->refreshCount();
    QTest::mouseClick(window->picColor, Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_EQ(pointer.releases, 0);
    EXPECT_EQ(window->refreshCount(), refreshes);
    EXPECT_EQ(window->currentColor(), before);
    EXPECT_FALSE(picking());
}

// Where the screen cannot be read, the button asks the desktop for one colour per click.
class EyedropperWithPortal : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.dialogs = &dialogs;
        services.colorPortal = &portal;
        window = std::make_unique<frmColorRef>(services);
        window->Load();
    }

    FakeDialogs dialogs;
    FakeColorPortal portal;
    Services services;
    std::unique_ptr<frmColorRef> window;
};

TEST_F(EyedropperWithPortal, EachClickAsksForOneColourWhichBecomesCurrentAsATickWouldMakeIt)
{
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    EXPECT_EQ(portal.requests, 1);
    EXPECT_EQ(portal.lastParent, window.get());
    EXPECT_EQ(window->tmrPick->interval(), 0);
    EXPECT_FALSE(window->tmrPick->isActive());

    const int refreshes = window->refreshCount();
    emit portal.picked(0x00FF8040);
    EXPECT_EQ(window->currentColor(), 0x00FF8040);
    EXPECT_EQ(window->refreshCount(), refreshes + 1);
    EXPECT_EQ(window->txtVB->Text(), QStringLiteral("FF8040"));
    EXPECT_EQ(window->Text1->Text(), QStringLiteral("087E"));
    EXPECT_EQ(window->LastPickX, 0);
    EXPECT_EQ(window->LastPickY, 0);

    static_cast<QAbstractButton *>(window->cmdPick)->click();
    EXPECT_EQ(portal.requests, 2);
}

TEST_F(EyedropperWithPortal, WithoutAnAnsweringPickerTheUserIsToldOnce)
{
    const ColorValue before = window->currentColor();
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    emit portal.unavailable();
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    emit portal.unavailable();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(dialogs.messages[0].prompt.isEmpty());
    EXPECT_EQ(window->currentColor(), before) << "no colour was picked: nothing may turn black";
}

} // namespace
