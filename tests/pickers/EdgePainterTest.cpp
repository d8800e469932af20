// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "pickers/EdgePainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace modEdges;

// Draws onto a small image and reads it back as text: L light, S shadow, . untouched.
std::vector<std::string> drawn(int width, int height, EdgeRect rect, unsigned edge, unsigned flags)
{
    QPalette palette;
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Shadow, Qt::black);
    // Format_RGB32 keeps colours exact, so the readback can compare whole pixel values.
    QImage image(width, height, QImage::Format_RGB32);
    // The grey differs from both palette colours set above, so an untouched pixel can't be read as
    // L or S.
    image.fill(Qt::gray);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter painter(&image);
        DrawEdge(painter, rect, edge, flags, palette);
    }
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const QRgb p = image.pixel(x, y);
            row += p == qRgb(255, 255, 255) ? 'L' : p == qRgb(0, 0, 0) ? 'S' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(EdgePainterTest, ABumpIsARaisedOuterRingAroundASunkenInnerRingInsideTheRectangle)
{
    // Right and bottom are exclusive: { 1, 1, 9, 7 } covers columns 1 to 8 and rows 1 to 6. The
    // top-right and bottom-left corners belong to the right and bottom sides.
    const std::vector<std::string> expected {
        "..........",
        ".LLLLLLLS.",
        ".LSSSSSLS.",
        ".LS....LS.",
        ".LS....LS.",
        ".LLLLLLLS.",
        ".SSSSSSSS.",
        "..........",
    };
    EXPECT_EQ(drawn(10, 8, { 1, 1, 9, 7 }, EDGE_BUMP, BF_RECT), expected);
    EXPECT_EQ(EDGE_BUMP, 9U);
    EXPECT_EQ(BF_RECT, 15U);
}

TEST(EdgePainterTest, OnlyTheChosenSidesAreDrawnAndARectangleOutsideTheSurfaceIsClipped)
{
    // Top and left still stop one pixel short of the far corners, although the right and bottom
    // sides are not drawn.
    const std::vector<std::string> topAndLeft {
        "LLLLL.",
        "LSSS..",
        "LS....",
        "L.....",
        "......",
    };
    EXPECT_EQ(drawn(6, 5, { 0, 0, 6, 5 }, EDGE_BUMP, BF_TOP | BF_LEFT), topAndLeft);
    const std::vector<std::string> nothing(4, "....");
    EXPECT_EQ(drawn(4, 4, { 10, 10, 20, 20 }, EDGE_BUMP, BF_RECT), nothing);
}

TEST(EdgePainterTest, InflatingGrowsEverySideAndANegativeAmountShrinksIt)
{
    EXPECT_EQ(InflateRect({ 0, 0, 35, 36 }, 2, 2), (EdgeRect { -2, -2, 37, 38 }));
    // Left 5 + 1 = 6, top 5 + 2 = 7, right 9 - 1 = 8, bottom 9 - 2 = 7: the height may reach zero.
    EXPECT_EQ(InflateRect({ 5, 5, 9, 9 }, -1, -2), (EdgeRect { 6, 7, 8, 7 }));
}

} // namespace
