// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/Controls.h"
#include "forms/ImageControl.h"

#include "ViewerSteps.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QImage>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The viewer's state as a test reads it off the real controls.
struct ViewState {
    float width, height, left, top;
    int hValue, hMin, hMax;
    bool hEnabled;
    int vValue, vMin, vMax;
    bool vEnabled;
    int zoomLevel;
    int beeps;

    bool operator==(const ViewState &) const = default;
};

std::ostream &operator<<(std::ostream &os, const ViewState &s)
{
    return os << "size " << s.width << " x " << s.height << ", at " << s.left << ", " << s.top << "; H value "
              << s.hValue << " in " << s.hMin << ".." << s.hMax << (s.hEnabled ? " on" : " off") << "; V value "
              << s.vValue << " in " << s.vMin << ".." << s.vMax << (s.vEnabled ? " on" : " off") << "; zoom "
              << s.zoomLevel << "; beeps " << s.beeps;
}

struct Click {
    Int16 button;
    float x, y;
};

class Viewer : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Both at 96 dots per inch on the offscreen screen; the worked figures assume 15.
        ASSERT_EQ(window->TwipsX, 15);
        ASSERT_EQ(window->TwipsY, 15);
    }

    // A w x h picture shown as a successful load shows it.
    void load(int w, int h)
    {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(qRgb(10, 20, 30));
        showAsLoaded(*window, picture);
    }

    ViewState state() const
    {
        const frmColorRef &f = *window;
        return { f.Image1->Width(), f.Image1->Height(), f.Image1->Left(), f.Image1->Top(), f.HScroll1->Value(),
            f.HScroll1->Min(), f.HScroll1->Max(), f.HScroll1->isEnabled(), f.VScroll1->Value(), f.VScroll1->Min(),
            f.VScroll1->Max(), f.VScroll1->isEnabled(), f.ZoomLevel, dialogs.beeps };
    }
};

struct ZoomCase {
    const char *name;
    int pictureW, pictureH;
    // Run after the load, before the clicks.
    std::function<void(frmColorRef &)> setup;
    std::vector<Click> clicks;
    ViewState expected;
};

void PrintTo(const ZoomCase &c, std::ostream *os)
{
    *os << c.name;
}

// The screen's twips per pixel on each axis. The worked figures are for 15 on both; at other
// densities each click lies as many pixels further in, scaled by twips / 15, so the nudges and
// every figure stay the same. Unequal densities tell a nudge that divides by the wrong axis's
// twips.
struct Twips {
    std::int32_t x, y;
};

void PrintTo(const Twips &t, std::ostream *os)
{
    *os << "twips " << t.x << " x " << t.y;
}

std::string zoomCaseName(const ::testing::TestParamInfo<std::tuple<ZoomCase, Twips>> &param)
{
    const Twips twips = std::get<1>(param.param);
    return std::string(std::get<0>(param.param).name) + "_twips_" + std::to_string(twips.x) + "_"
        + std::to_string(twips.y);
}

class ZoomExamples : public Viewer, public ::testing::WithParamInterface<std::tuple<ZoomCase, Twips>> { };

TEST_P(ZoomExamples, LeaveThePictureTheBarsAndTheZoomLevelAsWorkedOut)
{
    const auto &[c, twips] = GetParam();
    window->TwipsX = twips.x;
    window->TwipsY = twips.y;
    load(c.pictureW, c.pictureH);
    if (c.setup)
        c.setup(*window);
    const float scaleX = static_cast<float>(twips.x) / 15;
    const float scaleY = static_cast<float>(twips.y) / 15;
    for (const Click &click : c.clicks)
        window->Image1_MouseDown(click.button, 0, click.x * scaleX, click.y * scaleY);
    EXPECT_EQ(state(), c.expected);
}

constexpr Int16 L = 1, R = 2, M = 4;
constexpr int Default = 32767;

// Figures for a 281 x 241 viewport box at 15 twips per pixel.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomExamples,
    ::testing::Combine(::testing::Values(
        // Smaller than the box: both bars off, both Values moved from 0 to 1.
        ZoomCase{"small_picture_loaded", 256, 224, {}, {},
                 {256, 224, -1, -1, 1, 0, Default, false, 1, 0, Default, false, 0, 0}},
        // Larger on one axis only: that bar runs from 1 to the overhang, the other is off.
        ZoomCase{"wider_than_the_box_only", 400, 200, {}, {},
            {400, 200, -1, -1, 1, 1, 119, true, 1, 0, Default, false, 0, 0}},
        // 320 x 280: bars 1..39; 1 + 200/60 = 4.33 gives 4, 1 + 100/60 = 2.67 gives 3.
        ZoomCase{"zoom_in_enables_both_bars_and_nudges", 256, 224, {}, {{L, 200, 100}},
                 {320, 280, -4, -3, 4, 1, 39, true, 3, 1, 39, true, 1, 0}},
        // 300 x 262.5: 10 - 2 = 8 and 10 - 1 = 9; then Max 19 and 22 (21.5 to even).
        ZoomCase{"zoom_out_nudges_then_refits",
                 400,
                 350,
                 [](frmColorRef &f) {
                     f.HScroll1->setValue16(10);
                     f.VScroll1->setValue16(10);
                 },
                 {{R, 120, 60}},
                 {300, 262.5, -8, -9, 8, 1, 19, true, 9, 1, 22, true, -1, 0}},
        // 2 - 2 = 0 is below 1.
        ZoomCase{"zoom_out_nudge_stops_at_1",
                 400,
                 350,
                 [](frmColorRef &f) {
                     f.HScroll1->setValue16(2);
                     f.VScroll1->setValue16(10);
                 },
                 {{R, 120, 60}},
                 {300, 262.5, -1, -9, 1, 1, 19, true, 9, 1, 22, true, -1, 0}},
        // 256 -> 320 -> 240: in and out is not the way back. Both offsets go to 0 on the way
        // out (the horizontal one by this program's choice), the bars keep their Values.
        ZoomCase{"in_then_out_shrinks_to_15_16", 256, 224, {}, {{L, 0, 0}, {R, 0, 0}},
                 {240, 210, 0, 0, 1, 1, 39, false, 1, 1, 39, false, 0, 0}},
        // At the cap only the beep: the bar disabled by hand stays so, as Set_Scrolls never runs.
        ZoomCase{"zoom_in_at_the_cap_only_beeps",
                 400,
                 350,
                 [](frmColorRef &f) {
                     f.ZoomLevel = 10;
                     f.HScroll1->setEnabled(false);
                 },
                 {{L, 100, 100}},
                 {400, 350, -1, -1, 1, 1, 119, false, 1, 1, 109, true, 10, 1}},
        // 16 * 1.25^10 = 149.01 (exact in single precision): ten steps in, the eleventh beeps;
        // still smaller than the box, so Left and Top are 0 throughout (the vertical one by
        // this program's choice).
        ZoomCase{"ten_steps_in_at_most",
                 16,
                 8,
                 {},
                 std::vector<Click>(11, Click{L, 5, 5}),
                 {149.01161193847656f, 74.50580596923828f, 0, 0, 1, 0, Default, false, 1, 0, Default, false, 10, 1}},
        // Each zoom-out gives back one zoom-in: ten in, one out, one in, and the next beeps.
        // The sizes are the single-precision stores of each step in turn.
        ZoomCase{"a_zoom_out_gives_back_one_step_in",
                 16,
                 8,
                 {},
                 [] {
                     std::vector<Click> clicks(10, Click{L, 5, 5});
                     clicks.push_back({R, 5, 5});
                     clicks.push_back({L, 5, 5});
                     clicks.push_back({L, 5, 5});
                     return clicks;
                 }(),
                 {139.69839477539062f, 69.84919738769531f, 0, 0, 1, 0, Default, false, 1, 0, Default, false, 10, 1}},
        // 11 wide: once out to 8.25, then the size before shrinking is at the floor.
        ZoomCase{"eleven_pixels_zoom_out_once", 11, 50, {}, {{R, 0, 0}, {R, 0, 0}},
                 {8.25, 37.5, 0, 0, 1, 0, Default, false, 1, 0, Default, false, -1, 1}},
        ZoomCase{"ten_pixels_wide_never_zoom_out", 10, 50, {}, {{R, 0, 0}},
                 {10, 50, -1, -1, 1, 0, Default, false, 1, 0, Default, false, 0, 1}},
        ZoomCase{"ten_pixels_high_never_zoom_out", 50, 10, {}, {{R, 0, 0}},
                 {50, 10, -1, -1, 1, 0, Default, false, 1, 0, Default, false, 0, 1}},
        // The middle button only runs Set_Scrolls, which turns the bars back on.
        ZoomCase{"middle_button_only_fits_the_bars",
                 400,
                 350,
                 [](frmColorRef &f) {
                     f.HScroll1->setEnabled(false);
                     f.VScroll1->setEnabled(false);
                 },
                 {{M, 50, 50}},
                 {400, 350, -1, -1, 1, 1, 119, true, 1, 1, 109, true, 0, 0}},
        // 224.8 grows to exactly 281: not narrower, so Set_Scrolls runs and disables the bar,
        // and the nudge 1 + 120/60 = 3 still moves it.
        ZoomCase{"exactly_as_wide_as_the_box_after_zoom_in",
                 224,
                 100,
                 [](frmColorRef &f) { f.Image1->setWidth(224.8f); },
                 {{L, 120, 0}},
                 {281, 125, -3, 0, 3, 0, Default, false, 1, 0, Default, false, 1, 0}},
        // 281.25 wide: Max is 0.25 to even, 0, and Min 1 lies above it; the Value goes to 0.
        ZoomCase{"overhang_below_half_a_pixel_gives_min_above_max", 225, 100, {}, {{L, 0, 0}},
                 {281.25, 125, 0, 0, 0, 1, 0, true, 1, 0, Default, false, 1, 0}},
        // 26500 grows to 33125: an overhang of 32844 does not fit 16 bits. Set_Scrolls stops at
        // the horizontal Max (old Max 26219 stays) and never reaches the vertical bar, which stays
        // on although the picture is lower than the box; the handler goes on: 26000 + 10.
        ZoomCase{"overflow_stops_set_scrolls_and_the_handler_goes_on",
                 100,
                 100,
                 [](frmColorRef &f) {
                     f.Image1->setWidth(26500);
                     f.Set_Scrolls();
                     f.HScroll1->setValue16(26000);
                     f.VScroll1->setEnabled(true);
                 },
                 {{L, 600, 0}},
                 {33125, 125, -26010, 0, 26010, 1, 26219, true, 1, 0, Default, true, 1, 0}},
        // The same, with a nudge past the old Max.
        ZoomCase{"overflow_then_nudge_capped_at_the_old_max",
                 100,
                 100,
                 [](frmColorRef &f) {
                     f.Image1->setWidth(26500);
                     f.Set_Scrolls();
                     f.HScroll1->setValue16(26000);
                 },
                 {{L, 24000, 0}},
                 {33125, 125, -26219, 0, 26219, 1, 26219, true, 1, 0, Default, false, 1, 0}},
        // The zoom-out nudges come before any Set_Scrolls: 100 - 2 = 98 within the old Max 119,
        // then the final Set_Scrolls brings Max down to 19 and the Value with it. Refitted
        // first, 19 - 2 would give 17.
        ZoomCase{"zoom_out_nudges_under_the_max_from_before",
                 400,
                 350,
                 [](frmColorRef &f) {
                     f.HScroll1->setValue16(100);
                     f.VScroll1->setValue16(10);
                 },
                 {{R, 120, 60}},
                 {300, 262.5, -19, -9, 19, 1, 19, true, 9, 1, 22, true, -1, 0}},
        // Max before Min, from the fresh range 0..32767 at Value 1: Max 0 (0.5 to even) first
        // squeezes the range to 0..0 and moves the Value to 0; Min 1 after it leaves 0. Min
        // first would keep the Value at 1.
        ZoomCase{"max_is_assigned_before_min",
                 225,
                 100,
                 [](frmColorRef &f) { f.Image1->setWidth(281.5f); },
                 {{M, 10, 10}},
                 {281.5, 100, 0, -1, 0, 1, 0, true, 1, 0, Default, false, 0, 0}}),
        ::testing::Values(Twips { 15, 15 }, Twips { 15, 30 }, Twips { 30, 15 })),
    zoomCaseName);

TEST_F(Viewer, SetScrollsFitsEachBarToTheOverhangRoundedToEven)
{
    struct Case {
        float width, height;
        int hMax, vMax;
    };
    // 262.5 - 241 = 21.5 and 303.5 - 281 = 22.5 both go to 22.
    for (const Case &c :
        { Case { 320, 280, 39, 39 }, Case { 303.5f, 262.5f, 22, 22 }, Case { 33048.49f, 241.5f, 32767, 0 } }) {
        load(10, 10);
        window->Image1->setWidth(c.width);
        window->Image1->setHeight(c.height);
        window->Set_Scrolls();
        EXPECT_EQ(window->HScroll1->Max(), c.hMax) << c.width;
        EXPECT_EQ(window->VScroll1->Max(), c.vMax) << c.height;
        EXPECT_EQ(window->HScroll1->Min(), 1);
        EXPECT_TRUE(window->HScroll1->isEnabled());
        EXPECT_TRUE(window->VScroll1->isEnabled());
    }
}

TEST_F(Viewer, SetScrollsOverflowsFrom32767AndAHalfAndLeavesTheOtherAxis)
{
    load(400, 350);
    window->HScroll1->setValue16(50);
    window->VScroll1->setValue16(60);
    // Vertical overflow: the horizontal bar is refitted, the vertical keeps its old range.
    window->Image1->setWidth(300);
    window->Image1->setHeight(241 + 32767.5f);
    EXPECT_THROW(window->Set_Scrolls(), OverflowError);
    EXPECT_EQ(window->HScroll1->Max(), 19);
    EXPECT_EQ(window->HScroll1->Value(), 19);
    EXPECT_EQ(window->Image1->Left(), -19);
    EXPECT_EQ(window->VScroll1->Max(), 109);
    EXPECT_EQ(window->VScroll1->Value(), 60);
    // Horizontal overflow: nothing of the vertical axis runs, not even disabling it.
    window->Image1->setWidth(281 + 32767.5f);
    window->Image1->setHeight(100);
    EXPECT_THROW(window->Set_Scrolls(), OverflowError);
    EXPECT_EQ(window->HScroll1->Max(), 19);
    EXPECT_TRUE(window->VScroll1->isEnabled());
    // Just below the limit fits.
    window->Image1->setWidth(281 + 32767.25f);
    EXPECT_NO_THROW(window->Set_Scrolls());
    EXPECT_EQ(window->HScroll1->Max(), 32767);
    EXPECT_FALSE(window->VScroll1->isEnabled());
}

TEST_F(Viewer, BarsMoveThePictureOnEveryValueChangeAlsoWhileDisabled)
{
    load(400, 350);
    window->HScroll1->setValue16(17);
    window->VScroll1->setValue16(23);
    EXPECT_EQ(window->Image1->Left(), -17);
    EXPECT_EQ(window->Image1->Top(), -23);
    window->HScroll1->setEnabled(false);
    window->HScroll1->setValue16(5);
    EXPECT_EQ(window->Image1->Left(), -5);
    // A Value that stays the same does not undo an offset set by the zoom handler.
    window->Image1->setLeft(0);
    window->HScroll1->setValue16(5);
    EXPECT_EQ(window->Image1->Left(), 0);
}

TEST_F(Viewer, DraggingTheThumbMovesThePictureLiveAndArrowsByOnePixel)
{
    load(400, 350);
    forms::ScrollBar *bar = window->HScroll1;
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = Qt::Horizontal;
    opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    const auto part = [&](QStyle::SubControl sc) {
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, bar).center();
    };

    QPoint at = part(QStyle::SC_ScrollBarSlider);
    const QPoint addLine = part(QStyle::SC_ScrollBarAddLine);
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    int lastValue = bar->Value();
    for (int step = 0; step < 4; ++step) {
        at += QPoint(25, 0);
        QTest::mouseMove(bar, at);
        EXPECT_GT(bar->Value(), lastValue);
        EXPECT_EQ(window->Image1->Left(), -bar->Value());
        lastValue = bar->Value();
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    QTest::mouseClick(bar, Qt::LeftButton, {}, addLine);
    EXPECT_EQ(bar->Value(), lastValue + 1);
    EXPECT_EQ(window->Image1->Left(), -(lastValue + 1));
}

// The wheel over the viewport moves the bars' Values, and their change handlers move the
// picture as a drag of the bars does: a notch is three lines of a twentieth of the viewport's
// drawing area (277 x 237 here), within the bars' range; Shift or a sideways wheel moves the
// horizontal bar. Where a bar is off (no overhang), the wheel leaves it.
TEST_F(Viewer, TheWheelOverTheViewportScrollsThePictureByTheBars)
{
    // The system's lines a notch, as most systems have it.
    const int lines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(3);
    const auto restore = qScopeGuard([lines] { QApplication::setWheelScrollLines(lines); });
    load(800, 600);
    ASSERT_EQ(window->HScroll1->Max(), 519);
    ASSERT_EQ(window->VScroll1->Max(), 359);
    struct Turn {
        const char *what;
        QPoint angle; // eighths of a degree, 120 a notch; positive away from the user
        Qt::KeyboardModifiers modifiers;
        int h, v;
    };
    for (const Turn &t : {
             Turn { "a notch down", { 0, -120 }, {}, 1, 37 }, // 35.55, from the load's 1
             Turn { "two notches down", { 0, -240 }, {}, 1, 108 }, // 71.1
             Turn { "a notch up", { 0, 120 }, {}, 1, 72 },
             Turn { "Shift: sideways", { 0, -120 }, Qt::ShiftModifier, 43, 72 }, // 41.55
             Turn { "a sideways wheel", { -120, 0 }, {}, 85, 72 }, Turn { "back left", { 240, 0 }, {}, 2, 72 },
             Turn { "past the start", { 120, 0 }, {}, 1, 72 }, // the bars' Min is 1
             Turn { "past the end", { 0, -12000 }, {}, 1, 359 },
             Turn { "a touchpad's small step", { 0, 8 }, {}, 1, 357 }, // 2.37
             Turn { "a touchpad's least step", { 0, 1 }, {}, 1, 356 }, // at least a pixel
         }) {
        SCOPED_TRACE(t.what);
        // Over the picture, as the window's screen hands the wheel on.
        const QPointF at = window->picColor->mapTo(window.get(), QPointF(40, 40));
        QWheelEvent wheel(
            at, window->mapToGlobal(at), {}, t.angle, Qt::NoButton, t.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window->windowHandle(), &wheel);
        EXPECT_EQ(window->HScroll1->Value(), t.h);
        EXPECT_EQ(window->VScroll1->Value(), t.v);
        EXPECT_EQ(window->Image1->Left(), -t.h);
        EXPECT_EQ(window->Image1->Top(), -t.v);
    }
    EXPECT_EQ(dialogs.beeps, 0);

    load(100, 100); // no overhang: both bars off
    ASSERT_FALSE(window->VScroll1->isEnabled());
    const int value = window->VScroll1->Value();
    QWheelEvent wheel(QPointF(20, 20), window->picColor->mapToGlobal(QPointF(20, 20)), {}, { 0, -120 }, Qt::NoButton,
        {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window->picColor, &wheel);
    EXPECT_EQ(window->VScroll1->Value(), value);
}

TEST_F(Viewer, PressesOnTheDisabledEmptyViewportNeverZoom)
{
    // As after a cancelled Open dialog at start-up.
    ASSERT_FALSE(window->Image1->Enabled());
    const float width = window->Image1->Width();
    QTest::mouseClick(window->picColor, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(window->picColor, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(window->Image1->Width(), width);
    EXPECT_EQ(window->ZoomLevel, 0);

    load(256, 224);
    QTest::mouseClick(window->picColor, Qt::LeftButton, {}, QPoint(201, 101));
    // The press at 201, 101 of the box is 199, 99 of its drawing area inside the 2-pixel
    // border, and 200, 100 from the picture's corner at -1, -1.
    EXPECT_EQ(window->ZoomLevel, 1);
    EXPECT_EQ(window->Image1->Width(), 320);
    EXPECT_EQ(window->HScroll1->Value(), 4); // 1 + 200/60 = 4.33
    EXPECT_EQ(window->VScroll1->Value(), 3); // 1 + 100/60 = 2.67
}

} // namespace
