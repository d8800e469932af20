// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/Controls.h"
#include "forms/SystemColors.h"

#include "TestSupport.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

TEST(PictureBox, HoldsSystemColourReferencesAndShowsThePalettesColour)
{
    PictureBox box;
    box.resize(10, 10);
    box.setBackColor(SysButtonShadow);
    // The box gives back the reference it was given, not the colour it resolves to; the pixel
    // grabbed next shows the resolved one.
    EXPECT_EQ(box.BackColor(), static_cast<ColorValue>(0x80000010));
    EXPECT_EQ(box.grab().toImage().pixel(5, 5), box.palette().color(QPalette::Dark).rgb());

    // A plain colour holds red in its lowest byte and blue in its third: 0x00FF8040 is red 0x40,
    // green 0x80, blue 0xFF.
    box.setBackColor(0x00FF8040);
    EXPECT_EQ(box.BackColor(), 0x00FF8040);
    EXPECT_EQ(box.grab().toImage().pixel(5, 5), qRgb(0x40, 0x80, 0xFF));
}

TEST(SystemColors, ResolveTheDesignsReferences)
{
    // Both sides of each comparison below use this one palette, so the result does not depend on
    // the desktop's theme.
    const QPalette p;
    EXPECT_EQ(toQColor(SysWindowText, p), p.color(QPalette::WindowText));
    EXPECT_EQ(toQColor(SysButtonShadow, p), p.color(QPalette::Dark));
    EXPECT_EQ(toQColor(SysTooltipBack, p), p.color(QPalette::ToolTipBase));
    EXPECT_EQ(toQColor(0x000000C0, p), QColor(0xC0, 0, 0));
    // The way back packs red lowest: 1 + 2 * 0x100 + 3 * 0x10000 = 0x030201.
    EXPECT_EQ(fromQColor(QColor(1, 2, 3)), 0x030201);
}

TEST(ClickableControls, ClickWithTheLeftOrTheRightButtonButNotTheMiddle)
{
    QWidget window;
    auto *label = new Label(&window);
    label->setGeometry(0, 0, 30, 30);
    auto *box = new PictureBox(&window);
    box->setGeometry(40, 0, 30, 30);
    int labelClicks = 0, boxClicks = 0;
    QList<Int16> buttons;
    QObject::connect(label, &Label::Click, label, [&] { ++labelClicks; });
    QObject::connect(box, &PictureBox::Click, box, [&] { ++boxClicks; });
    // MouseDown is recorded apart from Click because it comes for the middle button as well: three
    // presses on the box give three entries here but only two clicks.
    QObject::connect(box, &PictureBox::MouseDown, box, [&](Int16 button, Int16, float, float) { buttons << button; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    for (Qt::MouseButton b : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton }) {
        QTest::mouseClick(label, b, {}, QPoint(5, 5));
        QTest::mouseClick(box, b, {}, QPoint(5, 5));
    }
    EXPECT_EQ(labelClicks, 2);
    EXPECT_EQ(boxClicks, 2);
    EXPECT_EQ(buttons, (QList<Int16> { LeftButton, RightButton, MiddleButton }));
}

TEST(Screen, LogicalDotsPerInchGiveFifteenTwipsPerPixel)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // An inch has 1440 twips, so 96 dots per inch give 1440 / 96 = 15, while 120 would give 12.
    // Rounding lets a density slightly off 96 still pass.
    EXPECT_EQ(modMisc::NearestInt32(1440.0 / screen->logicalDotsPerInchX()), 15);
    EXPECT_EQ(modMisc::NearestInt32(1440.0 / screen->logicalDotsPerInchY()), 15);
}
