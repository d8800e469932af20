// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/Placement.h"
#include "color/ColorCodes.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace forms;

TEST(CentredOver, PutsTheDialogsCentreOnTheOwnersWithTiesToEven)
{
    struct Case {
        WindowRect owner;
        WindowRect dialog;
        WindowPos expected;
    };
    for (const Case &c : {
             // 401 wide, 200 wide: 200.5 goes to 200; from 101, 201.5 goes to 202.
             Case { { 100, 100, 501, 501 }, { 0, 0, 200, 200 }, { 200, 200 } },
             Case { { 101, 101, 502, 502 }, { 0, 0, 200, 200 }, { 202, 202 } },
             // Where the dialog stands before makes no difference, only its size.
             Case { { 101, 100, 502, 400 }, { 900, 700, 1100, 800 }, { 202, 200 } },
             Case { { 0, 0, 400, 300 }, { 0, 0, 200, 100 }, { 100, 100 } },
             // A dialog larger than the owner stands above and to the left of it.
             Case { { 10, 10, 110, 110 }, { 0, 0, 300, 301 }, { -90, -90 } },
             // Off the screen's left and top edges the position is not limited.
             Case { { -500, -300, -99, -100 }, { 0, 0, 200, 100 }, { -400, -250 } },
         }) {
        SCOPED_TRACE(testing::Message() << c.owner.left << ".." << c.owner.right);
        EXPECT_EQ(CentredOver(c.owner, c.dialog), c.expected);
    }
}

TEST(CentredOver, ASizeBeyondThe32BitRangeOverflows)
{
    EXPECT_THROW(CentredOver({ INT32_MIN, 0, INT32_MAX, 10 }, { 0, 0, 10, 10 }), OverflowError);
}

TEST(KeptWithin, MovesAWindowOnlyAsFarAsItsAreaNeeds)
{
    struct Case {
        WindowRect window;
        WindowRect area;
        WindowPos expected;
    };
    for (const Case &c : {
             // Inside already: where it stands.
             Case { { 100, 100, 300, 200 }, { 0, 0, 1366, 768 }, { 100, 100 } },
             // Past the right edge by 50 and the bottom by 10: back by just that much.
             Case { { 1216, 668, 1416, 778 }, { 0, 0, 1366, 768 }, { 1166, 658 } },
             // Past the left and top of an area that does not start at 0 (a panel above, a
             // second screen to the right).
             Case { { 1900, 10, 2100, 110 }, { 1920, 30, 3840, 1080 }, { 1920, 30 } },
             // Larger than the area: its top-left corner on the area's.
             Case { { 500, 500, 2000, 1500 }, { 0, 30, 1280, 720 }, { 0, 30 } },
             // Extents that use the whole 32-bit range do not overflow.
             Case { { INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX }, { 0, 0, 10, 10 }, { 0, 0 } },
         }) {
        SCOPED_TRACE(testing::Message() << c.window.left << "," << c.window.top);
        EXPECT_EQ(KeptWithin(c.window, c.area), c.expected);
    }
}
