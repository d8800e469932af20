// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/ImageControl.h"
#include "forms/Controls.h"

#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace forms;

namespace {

// Background of the box: a colour that no test picture holds.
constexpr ColorValue Background = 0x00000000;

// Every pixel its own colour: red and green from the column and row, blue fixed.
QImage distinctPicture(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, 200));
    return picture.convertToFormat(format);
}

// The source pixel a screen pixel p shows, or -1 where the picture does not cover it:
// floor((p + 0.5 - start) * count / size), in extended precision.
int expectedSource(int p, float start, float size, int count)
{
    const long double n = static_cast<long double>(p) + 0.5L - static_cast<long double>(start);
    if (n < 0 || n >= static_cast<long double>(size))
        return -1;
    return static_cast<int>(std::floor(n * count / static_cast<long double>(size)));
}

struct DrawCase {
    const char *name;
    int pictureW, pictureH;
    float left, top, width, height;
    QImage::Format format;
    QRect region; // empty: the whole box
};

void PrintTo(const DrawCase &c, std::ostream *os)
{
    *os << c.name;
}

class Drawing : public ::testing::TestWithParam<DrawCase> { };

TEST_P(Drawing, EveryShownPixelIsThePictureSourcePixelAtItsCentre)
{
    const DrawCase &c = GetParam();
    PictureBox box;
    box.resize(281, 241);
    box.setBackColor(Background);
    ImageControl image(&box);
    const QImage picture = distinctPicture(c.pictureW, c.pictureH, c.format);
    image.setPicture(picture);
    image.setStretch(true);
    image.setLeft(c.left);
    image.setTop(c.top);
    image.setWidth(c.width);
    image.setHeight(c.height);

    QImage shown(box.size(), QImage::Format_RGB32);
    shown.fill(Qt::magenta);
    const QRect region = c.region.isEmpty() ? box.rect() : c.region;
    // The region is drawn at its own place in the target.
    box.render(&shown, region.topLeft(), QRegion(region));

    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            QRgb expected = qRgb(255, 0, 255); // outside the repainted region nothing is drawn
            if (region.contains(x, y)) {
                const int sx = expectedSource(x, c.left, c.width, c.pictureW);
                const int sy = expectedSource(y, c.top, c.height, c.pictureH);
                expected = sx < 0 || sy < 0 ? qRgb(0, 0, 0) : picture.pixel(sx, sy);
            }
            if (shown.pixel(x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " shows " << std::hex << shown.pixel(x, y)
                              << " instead of " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Drawing,
    ::testing::Values(
        // 1.25^10, the deepest zoom, with fractional offsets.
        DrawCase {
            "zoom_9_31", 37, 29, -13.375f, -7.8125f, 37 * 9.313225746f, 29 * 9.313225746f, QImage::Format_RGB32, {} },
        DrawCase { "zoom_9_31_partial_region", 37, 29, -100.5f, -41.25f, 37 * 9.313225746f, 29 * 9.313225746f,
            QImage::Format_RGB32, QRect(33, 17, 71, 45) },
        // Zoomed out: fewer screen pixels than picture pixels.
        DrawCase { "zoom_0_9375", 300, 250, -1.0f, -1.0f, 281.25f, 234.375f, QImage::Format_RGB32, {} },
        DrawCase { "half_pixel_size", 400, 350, -8.0f, -9.0f, 300.0f, 262.5f, QImage::Format_ARGB32, {} },
        // A picture smaller than the box, placed at a fractional offset.
        DrawCase { "smaller_than_box", 30, 20, 10.6f, 3.5f, 37.5f, 25.0f, QImage::Format_RGB32, {} },
        // A paletted picture goes through the colour table.
        DrawCase { "paletted", 37, 29, -3.0f, -2.0f, 37 * 1.5625f, 29 * 1.5625f, QImage::Format_Indexed8, {} },
        DrawCase { "premultiplied", 50, 40, 0.0f, 0.0f, 50 * 4.768371582f, 40 * 4.768371582f,
            QImage::Format_ARGB32_Premultiplied, {} }),
    [](const auto &p) { return std::string(p.param.name); });

TEST(ImageControl, KeepsItsRealPlaceAndSizeAndTakesTheNaturalSizeOnlyWhenNotStretched)
{
    ImageControl image;
    image.setLeft(-0.25f);
    image.setTop(-13.375f);
    image.setWidth(300.0f);
    image.setHeight(262.5f);
    EXPECT_EQ(image.Left(), -0.25f);
    EXPECT_EQ(image.Top(), -13.375f);
    EXPECT_EQ(image.Width(), 300.0f);
    EXPECT_EQ(image.Height(), 262.5f);
    image.setWidth(224.8f);
    EXPECT_EQ(image.Width(), 224.8f);

    image.setStretch(false);
    image.setPicture(distinctPicture(256, 224));
    EXPECT_EQ(image.Width(), 256.0f);
    EXPECT_EQ(image.Height(), 224.0f);
    // Stretching keeps the size; a picture assigned while stretched keeps it too.
    image.setStretch(true);
    EXPECT_EQ(image.Width(), 256.0f);
    image.setPicture(distinctPicture(10, 10));
    EXPECT_EQ(image.Width(), 256.0f);
    EXPECT_EQ(image.Height(), 224.0f);
}

TEST(ImageControl, GetsPressesOnTheDrawnPixelsOnlyWhileEnabled)
{
    QWidget window;
    window.resize(281, 241);
    auto *box = new PictureBox(&window);
    box->resize(281, 241);
    auto *image = new ImageControl(box);
    image->setPicture(distinctPicture(40, 30));
    image->setStretch(true);
    image->setLeft(10.6f); // pixel 10's centre lies left of the picture
    image->setTop(5.0f);
    image->setEnabled(false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Press {
        int button;
        float x, y;
    };
    std::vector<Press> onImage, onBox;
    // QTest holds a pressed button down for every later test of the program, where a scroll
    // bar then takes a left press as one made while another button was held, and ignores it
    // (test programs built with MinGW run their files' tests in another order): let them go.
    const auto releaseButtons = qScopeGuard([box] {
        for (const Qt::MouseButton b : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton })
            QTest::mouseRelease(box, b, {}, QPoint(51, 20));
    });
    QObject::connect(image, &ImageControl::MouseDown, box, [&](Int16 b, Int16, float x, float y) {
        onImage.push_back({ b, x, y });
    });
    QObject::connect(box, &PictureBox::MouseDown, box, [&](Int16 b, Int16, float x, float y) {
        onBox.push_back({ b, x, y });
    });

    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(onImage.empty());
    ASSERT_EQ(onBox.size(), 1u);

    image->setEnabled(true);
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mousePress(box, Qt::RightButton, {}, QPoint(11, 5));
    QTest::mousePress(box, Qt::MiddleButton, {}, QPoint(49, 34));
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(10, 20)); // beside the picture
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(50, 20)); // 10.6 + 40 = 50.6: covered
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(51, 20)); // not covered
    ASSERT_EQ(onImage.size(), 4u);
    EXPECT_EQ(onImage[0].button, 1);
    EXPECT_FLOAT_EQ(onImage[0].x, 20 - 10.6f);
    EXPECT_FLOAT_EQ(onImage[0].y, 15.0f);
    EXPECT_EQ(onImage[1].button, 2);
    EXPECT_EQ(onImage[2].button, 4);
    EXPECT_EQ(onBox.size(), 3u);
}

TEST(ImageControl, InABorderedBoxStandsInTheDrawingAreaAndNeverGetsPressesOnTheBorder)
{
    QWidget window;
    window.resize(100, 80);
    auto *box = new PictureBox(&window);
    box->resize(100, 80);
    box->setBorder(true);
    auto *image = new ImageControl(box);
    image->setPicture(distinctPicture(120, 100));
    image->setStretch(true);
    // As after a load: the picture's first column and row lie left of and above the area.
    image->setLeft(-1);
    image->setTop(-1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(box->drawingArea(), QRect(2, 2, 96, 76));

    std::vector<QPointF> onImage, onBox;
    QObject::connect(image, &ImageControl::MouseDown, box, [&](Int16, Int16, float x, float y) {
        onImage.push_back({ x, y });
    });
    QObject::connect(box, &PictureBox::MouseDown, box, [&](Int16, Int16, float x, float y) {
        onBox.push_back({ x, y });
    });
    for (const QPoint at : { QPoint(1, 1), QPoint(50, 0), QPoint(98, 40), QPoint(2, 2), QPoint(97, 77) })
        QTest::mouseClick(box, Qt::LeftButton, {}, at);
    // On the border: the box's, in the drawing area's pixels.
    EXPECT_EQ(onBox, (std::vector<QPointF> { { -1, -1 }, { 48, -2 }, { 96, 38 } }));
    // Inside: the image's, from its corner one pixel up and left of the area's.
    EXPECT_EQ(onImage, (std::vector<QPointF> { { 1, 1 }, { 96, 76 } }));
}

} // namespace

namespace {

// What a box repaints, gathered from its paint events.
class PaintedRegion final : public QObject {
public:
    explicit PaintedRegion(QWidget *widget) { widget->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

struct CoverCase {
    const char *name;
    float left, top, width, height;
    QImage::Format format;
    bool visible;
    QRegion repainted; // in the box's pixels, the box being 40 x 30
};

void PrintTo(const CoverCase &c, std::ostream *os)
{
    *os << c.name;
}

class BackgroundUnderPicture : public ::testing::TestWithParam<CoverCase> { };

} // namespace

TEST_P(BackgroundUnderPicture, ANewBackColorRepaintsOnlyWhatThePictureLeavesUncovered)
{
    const CoverCase &c = GetParam();
    PictureBox box;
    box.resize(40, 30);
    ImageControl image(&box);
    image.setStretch(true);
    image.setPicture(distinctPicture(8, 6, c.format));
    image.setLeft(c.left);
    image.setTop(c.top);
    image.setWidth(c.width);
    image.setHeight(c.height);
    image.setVisible(c.visible);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    processEventsFor(50);
    PaintedRegion painted(&box);

    box.setBackColor(0x00123456);
    processEventsFor(50);
    EXPECT_EQ(painted.region, c.repainted);
    // What shows beside a picture that covers part of the box is the new colour.
    if (!c.repainted.isEmpty() && c.repainted != QRegion(box.rect())) {
        const QImage shot = box.grab().toImage();
        const QPoint uncovered = c.repainted.boundingRect().bottomRight() * shot.devicePixelRatio();
        EXPECT_EQ(shot.pixel(uncovered), qRgb(0x56, 0x34, 0x12));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BackgroundUnderPicture,
    ::testing::Values(CoverCase { "covering_the_box", -3.2f, -1.0f, 80.0f, 60.0f, QImage::Format_RGB32, true, {} },
        // Pixel 20's centre, 20.5, lies before the end at 20.6; pixel 21's does not.
        CoverCase {
            "covering_the_left_half", 0.0f, 0.0f, 20.6f, 30.0f, QImage::Format_RGB32, true, QRegion(21, 0, 19, 30) },
        // The first row's centre, 0.5, lies before the start at 0.6.
        CoverCase { "below_the_first_row", 0.0f, 0.6f, 40.0f, 40.0f, QImage::Format_RGB32, true, QRegion(0, 0, 40, 1) },
        CoverCase { "with_transparency", 0.0f, 0.0f, 40.0f, 30.0f, QImage::Format_ARGB32, true, QRegion(0, 0, 40, 30) },
        CoverCase { "hidden", 0.0f, 0.0f, 40.0f, 30.0f, QImage::Format_RGB32, false, QRegion(0, 0, 40, 30) }),
    [](const auto &p) { return std::string(p.param.name); });
