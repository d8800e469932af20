// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Where the workbench stands beside the main window, and the file that keeps its place.
#include "workbench/WindowPlace.h"

#include <gtest/gtest.h>

using namespace workbench;

namespace forms {
void PrintTo(const WindowRect &r, std::ostream *os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
} // namespace forms

namespace {

// The main window's frame centred in an area, as it stands at start-up: 392 x 263 client
// pixels, a menu bar of 25 and a frame of 1 around a title bar of 22.
WindowRect centredMain(const WindowRect &area)
{
    const int w = 392 + 2;
    const int h = 263 + 25 + 22 + 1;
    const int left = area.left + (area.right - area.left - w) / 2;
    const int top = area.top + (area.bottom - area.top - h) / 2;
    return { left, top, left + w, top + h };
}

bool overlaps(const WindowRect &a, const WindowRect &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

TEST(PlaceBeside, TheWorkbenchStandsBesideTheMainWindowWithinTheArea)
{
    struct Case {
        const char *what;
        WindowRect area;
        FrameSize wanted;
        FrameSize least;
        WindowRect expected;
    };
    const FrameSize least { 430, 560 };
    for (const Case &c : {
             // 1366 x 768: 486 pixels on the right; it takes them and the whole height.
             Case { "1366 x 768", { 0, 0, 1366, 768 }, { 600, 900 }, least, { 880, 0, 1366, 768 } },
             // 1280 x 720 with a panel of 30 at the top: 443 on the right.
             Case { "1280 x 720, panel", { 0, 30, 1280, 720 }, { 600, 900 }, least, { 837, 30, 1280, 720 } },
             // A window that wants less than the room keeps its width, level with the main one.
             Case { "room to spare", { 0, 0, 1920, 1080 }, { 500, 600 }, least, { 1157, 384, 1657, 984 } },
             // A second screen to the right of the first.
             Case { "second screen", { 1920, 0, 3286, 768 }, { 600, 900 }, least, { 2800, 0, 3286, 768 } },
         }) {
        SCOPED_TRACE(c.what);
        const WindowRect main = centredMain(c.area);
        const WindowRect frame = placeBeside(main, c.area, c.wanted, c.least);
        EXPECT_EQ(frame, c.expected);
        EXPECT_FALSE(overlaps(frame, main));
        EXPECT_TRUE(liesWithinOne(frame, { c.area }));
    }
}

TEST(PlaceBeside, TakesTheRoomierSideAndWithoutRoomCoversAsLittleAsItCan)
{
    const WindowRect area { 0, 0, 1366, 768 };
    // A main window moved to the right: the left side has the room.
    const WindowRect right { 900, 100, 1294, 411 };
    EXPECT_EQ(placeBeside(right, area, { 600, 500 }, { 430, 400 }), (WindowRect { 300, 100, 900, 600 }));
    // No side has room for the least width: at the roomier (left) side's edge of the area.
    const WindowRect wide { 300, 100, 1100, 400 };
    const WindowRect frame = placeBeside(wide, area, { 600, 500 }, { 430, 400 });
    EXPECT_EQ(frame, (WindowRect { 0, 100, 430, 600 }));
    EXPECT_TRUE(liesWithinOne(frame, { area }));
    // Larger than the whole area: the area.
    EXPECT_EQ(placeBeside(wide, area, { 3000, 3000 }, { 2000, 2000 }), area);
}

TEST(WindowStateFile, WhatIsWrittenIsReadBack)
{
    for (const WindowState &state : {
             WindowState {},
             WindowState { WindowRect { 880, 0, 1366, 700 }, false, "Palette", std::nullopt, {}, {} },
             WindowState { WindowRect { -1200, -20, -100, 600 }, true, "Screen Colors", std::nullopt, {}, {} },
             WindowState { WindowRect { 0, 0, 1366, 740 }, false, "Palette", 420, {}, {} },
             WindowState { std::nullopt, false, "Graphics", std::nullopt, 0x3FFFFF, gfx::TileFormat::Mode7Interleaved },
             WindowState { std::nullopt, false, "", std::nullopt, 0, gfx::TileFormat::Planar2 },
         }) {
        const std::string text = writeWindowState(state);
        EXPECT_EQ(readWindowState(text), state) << text;
    }
    EXPECT_EQ(writeWindowState({ WindowRect { 10, 20, 410, 620 }, false, "ROM", std::nullopt, {}, {} }),
        "Quillo workbench window 1\nplace 10 20 400 600\nmaximized 0\nsection ROM\n");
}

TEST(WindowStateFile, OtherKeysAndLineEndsAreAcceptedAndAnythingElseIsRefused)
{
    const std::optional<WindowState> crlf
        = readWindowState("Quillo workbench window 1\r\n\r\nplace 1 2 3 4\r\nzoom 3\r\nsection Row\r\n");
    ASSERT_TRUE(crlf);
    EXPECT_EQ(crlf->place, (WindowRect { 1, 2, 4, 6 }));
    EXPECT_EQ(crlf->section, "Row");
    for (const char *bad : {
             "",
             "Quillo palette row 1\nFF8040\n",
             "Quillo workbench window 2\n",
             "Quillo workbench window 1\nplace 1 2 3\n",
             "Quillo workbench window 1\nplace 1 2 0 4\n",
             "Quillo workbench window 1\nplace 1 2 3 -4\n",
             "Quillo workbench window 1\nplace 1 2 3 4 5\n",
             "Quillo workbench window 1\nplace 99999999999 2 3 4\n",
             "Quillo workbench window 1\nplace x 2 3 4\n",
             "Quillo workbench window 1\nmaximized yes\n",
             "Quillo workbench window 1\nsection \n",
             "Quillo workbench window 1\nsection a\tb\n",
             "Quillo workbench window 1\nrow-share 0\n",
             "Quillo workbench window 1\nrow-share 1000\n",
             "Quillo workbench window 1\nrow-share 40%\n",
             "Quillo workbench window 1\ngraphics-offset 0x100\n",
             "Quillo workbench window 1\ngraphics-offset 67108864\n",
             "Quillo workbench window 1\ngraphics-offset -1\n",
             "Quillo workbench window 1\ngraphics-offset \n",
             "Quillo workbench window 1\ngraphics-format 16\n",
             "Quillo workbench window 1\ngraphics-format Mode7\n",
         }) {
        EXPECT_FALSE(readWindowState(bad)) << bad;
    }
}
