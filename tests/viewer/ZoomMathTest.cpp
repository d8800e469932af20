// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "viewer/ZoomMath.h"

#include <gtest/gtest.h>

using namespace viewer;

TEST(ZoomSteps, GrowAndShrinkByAQuarterWithOneRoundingIntoSinglePrecision)
{
    EXPECT_EQ(grownSize(256.0f), 320.0f);
    EXPECT_EQ(shrunkSize(320.0f), 240.0f); // in and out again is 0.9375 of the size
    EXPECT_EQ(shrunkSize(350.0f), 262.5f);
    EXPECT_EQ(shrunkSize(11.0f), 8.25f);
    // 224.8 is not a float; its nearest float grown by a quarter rounds to exactly 281.
    EXPECT_EQ(grownSize(224.8f), 281.0f);
    // 2^24 - 1 grown is 20971518.75, between floats 2 apart: the store rounds to the nearer.
    EXPECT_EQ(grownSize(16777215.0f), 20971518.0f);
}

struct NudgeCase {
    const char *name;
    Int16 value;
    Int16 max;
    float click;
    Int16 in;
    Int16 out;
};

void PrintTo(const NudgeCase &c, std::ostream *os)
{
    *os << c.name;
}

class Nudge : public ::testing::TestWithParam<NudgeCase> { };

TEST_P(Nudge, MovesTheValueByAQuarterOfTheClickInTwipsRoundedToEven)
{
    const NudgeCase &c = GetParam();
    EXPECT_EQ(nudgedIn(c.value, c.max, c.click, 15), c.in);
    EXPECT_EQ(nudgedOut(c.value, c.max, c.click, 15), c.out);
}

// At 15 twips per pixel a click X pixels in moves the value by X / 60.
INSTANTIATE_TEST_SUITE_P(Cases, Nudge,
    ::testing::Values(NudgeCase { "200px_from_1", 1, 39, 200.0f, 4, 1 }, // 4.33; -2.33 goes to 1
        NudgeCase { "100px_from_1", 1, 39, 100.0f, 3, 1 }, // 2.67
        NudgeCase { "120px_from_10", 10, 119, 120.0f, 12, 8 }, // 12 and 8 exactly
        NudgeCase { "half_up_to_even", 1, 39, 30.0f, 2, 1 }, // 1.5 -> 2; 0.5 -> 1
        NudgeCase { "half_down_to_even", 2, 39, 30.0f, 2, 2 }, // 2.5 -> 2; 1.5 -> 2
        NudgeCase { "three_and_a_half", 3, 39, 30.0f, 4, 2 }, // 3.5 -> 4; 2.5 -> 2
        NudgeCase { "capped_at_max", 38, 39, 120.0f, 39, 36 }, // 40 > 39
        NudgeCase { "above_max_already", 50, 39, 60.0f, 39, 39 }, // both above Max
        NudgeCase { "max_below_min", 1, 0, 0.0f, 0, 0 }), // 1 > Max 0
    [](const auto &p) { return std::string(p.param.name); });

TEST(OverhangMax, RoundsTheExactDifferenceToEvenAndOverflowsFrom32767AndAHalf)
{
    EXPECT_EQ(overhangMax(320.0f, 281.0f), 39);
    EXPECT_EQ(overhangMax(262.5f, 241.0f), 22); // 21.5
    EXPECT_EQ(overhangMax(303.5f, 281.0f), 22); // 22.5
    EXPECT_EQ(overhangMax(281.25f, 281.0f), 0);
    EXPECT_EQ(overhangMax(33048.49f, 281.0f), 32767);
    EXPECT_THROW(overhangMax(33048.5f, 281.0f), OverflowError);
    EXPECT_THROW(overhangMax(76293.945f, 281.0f), OverflowError);
}

// A notch is `lines` twentieths of the viewport; a turn moves at least a pixel, never past the
// range, and no turn moves nothing.
TEST(WheeledValue, MovesBackByLinesOfATwentiethOfTheViewportWithinTheRange)
{
    struct Case {
        const char *name;
        Int16 value, min, max;
        int delta, lines;
        float extent;
        Int16 expected;
    };
    for (const Case &c : {
             Case { "a notch down", 10, 1, 500, -120, 3, 200.0f, 40 },
             Case { "a notch up", 40, 1, 500, 120, 3, 200.0f, 10 },
             Case { "one line a notch", 10, 1, 500, -120, 1, 200.0f, 20 },
             Case { "half a pixel rounds away from zero", 10, 1, 500, -4, 3, 100.0f, 11 }, // 0.5
             Case { "less than a pixel moves one", 10, 1, 500, 1, 3, 100.0f, 9 },
             Case { "no turn", 10, 1, 500, 0, 3, 100.0f, 10 },
             Case { "held at Max", 490, 1, 500, -1200, 3, 200.0f, 500 },
             Case { "held at Min", 5, 1, 500, 1200, 3, 200.0f, 1 },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wheeledValue(c.value, c.min, c.max, c.delta, c.lines, c.extent), c.expected);
    }
}
