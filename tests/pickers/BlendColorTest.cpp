// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "pickers/BlendColor.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using modHSL::BlendColor;
using modHSL::ComposeColor;

constexpr ColorValue Yellow = 0x0000FFFF;
constexpr ColorValue DarkRed = 0x000000C0;
constexpr ColorValue ButtonShadowRef = static_cast<ColorValue>(0x80000010);

TEST(BlendColorTest, HalfwayChannelsGoToTheEvenNeighbour)
{
    struct Case {
        Int16 from, to;
        int k; // t = k / 16
        Int16 expected;
    };
    const Case cases[] = {
        { 0, 8, 1, 0 }, // 0.5
        { 0, 24, 1, 2 }, // 1.5
        { 0, 40, 1, 2 }, // 2.5
        { 0, 56, 1, 4 }, // 3.5
        { 255, 192, 8, 224 }, // 223.5
        { 255, 0, 8, 128 }, // 127.5
        { 1, 0, 8, 0 }, // 0.5
        { 3, 0, 8, 2 }, // 1.5
        { 0, 255, 15, 239 }, // 239.0625
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " at " << c.k << "/16");
        const float t = static_cast<float>(c.k) / 16.0F;
        // The same blend in each channel on its own, the others held at 0.
        EXPECT_EQ(BlendColor(ComposeColor(c.from, 0, 0), ComposeColor(c.to, 0, 0), t), ComposeColor(c.expected, 0, 0));
        EXPECT_EQ(BlendColor(ComposeColor(0, c.from, 0), ComposeColor(0, c.to, 0), t), ComposeColor(0, c.expected, 0));
        EXPECT_EQ(BlendColor(ComposeColor(0, 0, c.from), ComposeColor(0, 0, c.to), t), ComposeColor(0, 0, c.expected));
    }
}

TEST(BlendColorTest, AWeightOfOneOrMoreGivesTheSecondColourWholeAndNoneOrLessOrNaNTheFirst)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float t : { 1.0F, 1.5F, 1e30F, inf }) {
        SCOPED_TRACE(t);
        EXPECT_EQ(BlendColor(Yellow, ButtonShadowRef, t), ButtonShadowRef);
        EXPECT_EQ(BlendColor(ButtonShadowRef, DarkRed, t), DarkRed);
    }
    for (float t : { 0.0F, -0.0F, -0.5F, -1e30F, -inf, nan, -nan }) {
        SCOPED_TRACE(t);
        EXPECT_EQ(BlendColor(ButtonShadowRef, Yellow, t), ButtonShadowRef);
        EXPECT_EQ(BlendColor(DarkRed, ButtonShadowRef, t), DarkRed);
        // Whatever the second colour holds, it is not read.
        EXPECT_EQ(BlendColor(Yellow, 0x01FFFFFF, t), Yellow);
    }
}

TEST(BlendColorTest, TheBarsWeightsBetweenTheDesignAnchorsGiveTheStartUpTable)
{
    const int expected[15][3] = {
        { 251, 239, 0 },
        { 247, 223, 0 },
        { 243, 207, 0 },
        { 239, 191, 0 },
        { 235, 175, 0 },
        { 231, 159, 0 },
        { 227, 143, 0 },
        { 224, 128, 0 },
        { 220, 112, 0 },
        { 216, 96, 0 },
        { 212, 80, 0 },
        { 208, 64, 0 },
        { 204, 48, 0 },
        { 200, 32, 0 },
        { 196, 16, 0 },
    };
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const float t = static_cast<float>(i + 1) / 16.0F;
        const ColorValue c = BlendColor(Yellow, DarkRed, t);
        EXPECT_EQ(modHSL::RedOf(c), expected[i][0]);
        EXPECT_EQ(modHSL::GreenOf(c), expected[i][1]);
        EXPECT_EQ(modHSL::BlueOf(c), expected[i][2]);
    }
}

TEST(BlendColorTest, WeightsJustInsideTheEndsStayWithinTheChannelsAndDropTheHighByte)
{
    const float justAboveZero = std::numeric_limits<float>::denorm_min();
    const float justBelowOne = std::nextafter(1.0F, 0.0F);
    EXPECT_EQ(BlendColor(0x00FF00FF, 0x0000FF00, justAboveZero), 0x00FF00FF);
    EXPECT_EQ(BlendColor(0x00FF00FF, 0x0000FF00, justBelowOne), 0x0000FF00);
    // Between the ends a system-colour reference is read as its plain channel bytes.
    EXPECT_EQ(BlendColor(ButtonShadowRef, ButtonShadowRef, 0.5F), 0x00000010);
}

TEST(BlendColorTest, AColourWithBit24SetFailsWithOverflowBetweenTheEnds)
{
    EXPECT_THROW(BlendColor(0x01000000, 0, 0.5F), OverflowError);
}

} // namespace
