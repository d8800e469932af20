// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/Controls.h"

#include "TestSupport.h"

#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace forms;

namespace {

// Where the style puts a part of the bar (arrow, trough, thumb), as QScrollBar computes it.
QRect partRect(const QScrollBar &bar, QStyle::SubControl part)
{
    // QScrollBar::initStyleOption is protected, so the option is filled here from the bar's public
    // getters. Range, position and page step decide where the thumb lies, so a rectangle holds
    // only until one of them changes.
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.singleStep = bar.singleStep();
    opt.pageStep = bar.pageStep();
    opt.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, &bar);
}

// Records the Value seen inside each Change, so a test can tell that Change ran before the
// assignment returned and saw the new Value.
struct ChangeLog {
    explicit ChangeLog(ScrollBar &bar)
    {
        // The lambda runs inside the emit and holds this log's address, so the log must stay where
        // it is and outlive the bar's last Change.
        QObject::connect(&bar, &ScrollBar::Change, &bar, [this, &bar] { values.push_back(bar.Value()); });
    }
    std::vector<int> values;
};

} // namespace

// What the layer stands on: Qt's own bar, as measured on Qt 6.4.
TEST(QtScrollBar, RangeChangeMovesTheValueAndEmitsValueChangedSynchronously)
{
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 100);
    bar.setValue(50);
    std::vector<QString> order;
    QObject::connect(&bar, &QAbstractSlider::rangeChanged, &bar, [&] { order.push_back(QStringLiteral("range")); });
    QObject::connect(&bar, &QAbstractSlider::valueChanged, &bar, [&](int v) { order.push_back(QString::number(v)); });
    // The value 50 no longer fits in 0 to 20, so the bar clamps it to 20; rangeChanged goes out
    // first, then valueChanged.
    bar.setMaximum(20);
    EXPECT_EQ(order, (std::vector<QString> { QStringLiteral("range"), QStringLiteral("20") }));

    // Disabling a bar stops the user's input only: a value set from code still moves it and
    // signals.
    bar.setEnabled(false);
    bar.setValue(5);
    EXPECT_EQ(order.back(), QStringLiteral("5"));
    const auto before = order.size();
    bar.setValue(5);
    EXPECT_EQ(order.size(), before);
    // Qt's own bar will not hold a minimum above its maximum: it raises the maximum.
    bar.setMinimum(30);
    EXPECT_EQ(bar.maximum(), 30);
}

TEST(ScrollBar, StartsAtTheDesignsDefaults)
{
    ScrollBar bar(Qt::Horizontal);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 32767);
    EXPECT_EQ(bar.SmallChange(), 1);
    EXPECT_EQ(bar.LargeChange(), 1);
}

TEST(ScrollBar, RangeAssignmentsPushTheValueAndRaiseChangeBeforeReturning)
{
    ScrollBar bar(Qt::Horizontal);
    ChangeLog log(bar);
    bar.setValue16(50);
    // 50 lies above the new Max, so the Value drops to 20 with one Change of its own.
    bar.setMax(20);
    EXPECT_EQ(log.values, (std::vector<int> { 50, 20 }));
    EXPECT_EQ(bar.Value(), 20);

    bar.setValue16(0);
    // The other end pushes too: 0 lies below the new Min, so the Value rises to 1.
    bar.setMin(1);
    EXPECT_EQ(log.values, (std::vector<int> { 50, 20, 0, 1 }));

    // A range that still holds the Value raises nothing.
    bar.setMax(39);
    bar.setMin(1);
    EXPECT_EQ(log.values.size(), 4u);
}

TEST(ScrollBar, DisabledBarTakesValuesAndRaisesChangeButTheSameValueRaisesNothing)
{
    ScrollBar bar(Qt::Vertical);
    ChangeLog log(bar);
    bar.setEnabled(false);
    bar.setValue16(1);
    bar.setValue16(1);
    // The Value 1 is above the new Max, so it falls to 0 and adds the log's second entry.
    bar.setMax(0);
    EXPECT_EQ(log.values, (std::vector<int> { 1, 0 }));
}

TEST(ScrollBar, HoldsAMinAboveItsMaxWithTheValueBetweenThem)
{
    ScrollBar bar(Qt::Horizontal);
    ChangeLog log(bar);
    bar.setValue16(1);
    bar.setMax(0);
    // Both ends are kept as assigned, and the Value 0 already lies between 0 and 1, so this raises
    // no Change.
    bar.setMin(1);
    EXPECT_EQ(bar.Max(), 0);
    EXPECT_EQ(bar.Min(), 1);
    EXPECT_EQ(bar.Value(), 0);
    // With the ends crossed, a Value is held between the smaller and the larger of them: 7 becomes
    // 1, and -3 below becomes 0.
    bar.setValue16(7);
    EXPECT_EQ(bar.Value(), 1);
    bar.setValue16(-3);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(log.values, (std::vector<int> { 1, 0, 1, 0 }));
    // And back to an ordinary range.
    bar.setMax(39);
    EXPECT_EQ(bar.Min(), 1);
    // The range is 1 to 39 again, so the Value 0 is pushed up to 1.
    EXPECT_EQ(bar.Value(), 1);
}

TEST(ScrollBar, ArrowClicksMoveBySmallChangeAndTroughClicksByLargeChange)
{
    ScrollBar bar(Qt::Horizontal);
    bar.resize(281, 17);
    bar.setMax(39);
    bar.setMin(1);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // Attached only now, so the Change from setMin, which moved the Value from 0 to 1, is not in
    // the log.
    ChangeLog log(bar);

    QTest::mouseClick(&bar, Qt::LeftButton, {}, partRect(bar, QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(bar.Value(), 2);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, partRect(bar, QStyle::SC_ScrollBarAddLine).center());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, partRect(bar, QStyle::SC_ScrollBarSubLine).center());
    EXPECT_EQ(bar.Value(), 2);
    // LargeChange still has its default of 1, so this click also moves by one, from 2 to 3. The
    // trough beyond the thumb shifts with the Value, so its place is worked out at the time of the
    // click.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, partRect(bar, QStyle::SC_ScrollBarAddPage).center());
    EXPECT_EQ(bar.Value(), 3);
    EXPECT_EQ(log.values, (std::vector<int> { 2, 3, 2, 3 }));
}

TEST(ScrollBar, DraggingTheThumbRaisesScrollAsItMovesAndChangeOnceAtTheEnd)
{
    ScrollBar bar(Qt::Horizontal);
    bar.resize(281, 17);
    bar.setMax(119);
    bar.setMin(1);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    std::vector<int> seen;
    QObject::connect(&bar, &ScrollBar::Scroll, &bar, [&] { seen.push_back(bar.Value()); });
    ChangeLog log(bar);

    // The press lands in the middle of the thumb, so the moves after it drag the thumb.
    QPoint at = partRect(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, at);
    for (int step = 0; step < 5; ++step) {
        // At most 281 pixels stand for the 118 steps from 1 to 119, under 2.4 pixels a step, so
        // each move of 20 is enough to bring a new Value.
        at += QPoint(20, 0);
        QTest::mouseMove(&bar, at);
        // Each move has already moved the Value, and Scroll saw it.
        ASSERT_EQ(static_cast<int>(seen.size()), step + 1);
        EXPECT_EQ(seen.back(), bar.Value());
    }
    // The Value has moved five times by now, yet Change waits for the button to be released.
    EXPECT_TRUE(log.values.empty());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, at);
    EXPECT_GT(bar.Value(), 1);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The whole drag counts as one Change, which sees the final Value.
    EXPECT_EQ(log.values, (std::vector<int> { bar.Value() }));
}
