// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "customcolors/Centring.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the workbench window stands: beside the main window within a screen's available area,
// and the small file that keeps its place and layout from one run to the next. Rectangles are
// in the screen's logical pixels, right and bottom just past the last pixel.
namespace workbench {

using modColorDialog::WindowRect;

struct FrameSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const FrameSize &, const FrameSize &) = default;
};

// The frame for a window that wants `wanted` (and needs at least `least`) beside `main`, in
// `area`: on the side with more room (the right one on a tie), as wide as wanted where that
// side has the room, else as wide as the room or `least`; its top level with the main window's
// where it fits, and always inside the area. Without room for `least` on either side, it stands
// at the area's edge on the roomier side and covers as little of the main window as it can.
WindowRect placeBeside(const WindowRect &main, const WindowRect &area, FrameSize wanted, FrameSize least);

// Whether `frame` lies wholly inside one of `areas`.
bool liesWithinOne(const WindowRect &frame, const std::vector<WindowRect> &areas);

// What is kept of the window between runs.
struct WindowState {
    // The frame's top-left corner and the client area's size (the frame's margins belong to the
    // window manager, and may differ at the next run).
    std::optional<WindowRect> place;
    bool maximized = false;
    // The section shown last, by its title.
    std::string section;
    // With room for it the row's section stands beside (or above) the others: its share of the
    // room, in thousandths, as the user last set it.
    std::optional<int> rowShare;
    friend bool operator==(const WindowState &, const WindowState &) = default;
};

// The state file: a first line "Quillo workbench window 1", then "place X Y WIDTH HEIGHT",
// "maximized 0|1", "section TITLE" and "row-share 1..999" lines. Lines of other keys are skipped on reading (a newer
// version's); line ends of either kind are accepted.
std::string writeWindowState(const WindowState &state);
// The state a file holds, or nothing when it is not such a file or a value is out of range.
std::optional<WindowState> readWindowState(std::string_view contents);

} // namespace workbench
