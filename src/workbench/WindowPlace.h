// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "forms/Placement.h"
#include "gfx/Tiles.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The small file that keeps the workbench window's place and layout from one run to the next.
// Rectangles are in the screen's logical pixels, right and bottom just past the last pixel.
namespace workbench {

using forms::FrameSize;
using forms::WindowRect;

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
    // Where the Graphics section reads its tiles: the ROM offset of the first, and their format.
    std::optional<std::size_t> graphicsOffset;
    std::optional<gfx::TileFormat> graphicsFormat;
    friend bool operator==(const WindowState &, const WindowState &) = default;
};

// The state file: a first line "Quillo workbench window 1", then "place X Y WIDTH HEIGHT",
// "maximized 0|1", "section TITLE", "row-share 1..999", "graphics-offset N" (decimal, below 64 MiB) and
// "graphics-format 2|4|8|mode7|mode7-interleaved" lines. Lines of other keys are skipped on reading (a newer
// version's); line ends of either kind are accepted.
std::string writeWindowState(const WindowState &state);
// The state a file holds, or nothing when it is not such a file or a value is out of range.
std::optional<WindowState> readWindowState(std::string_view contents);

} // namespace workbench
