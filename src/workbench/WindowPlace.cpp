// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/WindowPlace.h"

#include <algorithm>
#include <charconv>

namespace workbench {

namespace {

// Turns a window state into a small text and back: a fixed first line, then one line per value, a
// key, a space and the value. The writer leaves out values that are not set, and the reader leaves
// those at their defaults. The reader takes lines in any order after the first, and a later line
// with the same key replaces the earlier one. A bad value under a known key rejects the whole
// text, so a caller never gets a half-read state.
constexpr std::string_view FirstLine = "Quillo workbench window 1";
// Far beyond any screen, small enough that sums of them stay far inside 32 bits.
constexpr long long LargestCoordinate = 1'000'000;
constexpr std::size_t LongestTitle = 200;
// Beyond any ROM's size.
constexpr std::size_t LargestOffset = 64 * 1024 * 1024;

int widthOf(const WindowRect &r)
{
    return r.right - r.left;
}
int heightOf(const WindowRect &r)
{
    return r.bottom - r.top;
}

// Takes one decimal number off the front of `rest`, after any spaces, so that calls in a row read
// a list. Text after the digits stays in `rest`, and the caller must check that nothing is left
// over.
std::optional<long long> number(std::string_view &rest)
{
    while (rest.starts_with(' '))
        rest.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || value < -LargestCoordinate || value > LargestCoordinate)
        return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return value;
}

} // namespace

std::string writeWindowState(const WindowState &state)
{
    std::string text(FirstLine);
    text += '\n';
    if (state.place) {
        const WindowRect &p = *state.place;
        // Stored as corner and size, not as two corners: edges 10, 20, 810, 620 are written as
        // "place 10 20 800 600".
        text += "place " + std::to_string(p.left) + ' ' + std::to_string(p.top) + ' ' + std::to_string(widthOf(p)) + ' '
            + std::to_string(heightOf(p)) + '\n';
    }
    text += state.maximized ? "maximized 1\n" : "maximized 0\n";
    if (!state.section.empty())
        text += "section " + state.section + '\n';
    if (state.rowShare)
        text += "row-share " + std::to_string(*state.rowShare) + '\n';
    if (state.graphicsOffset)
        text += "graphics-offset " + std::to_string(*state.graphicsOffset) + '\n';
    if (state.graphicsFormat)
        text += "graphics-format " + std::string(gfx::tileFormatName(*state.graphicsFormat)) + '\n';
    return text;
}

std::optional<WindowState> readWindowState(std::string_view contents)
{
    WindowState state;
    bool first = true;
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        // A last line without a newline is taken whole; adding 1 to npos would wrap to 0 and the
        // loop would never end.
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (first) {
            if (line != FirstLine)
                return std::nullopt;
            first = false;
            continue;
        }
        if (line.empty())
            continue;
        const std::size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        if (key == "place") {
            // The declarators are evaluated from left to right, so each call goes on where the one
            // before it stopped.
            const auto x = number(rest), y = number(rest), w = number(rest), h = number(rest);
            if (!x || !y || !w || !h || *w <= 0 || *h <= 0 || !rest.empty())
                return std::nullopt;
            state.place = WindowRect { static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*x + *w),
                static_cast<int>(*y + *h) };
        } else if (key == "maximized") {
            if (rest != "0" && rest != "1")
                return std::nullopt;
            state.maximized = rest == "1";
        } else if (key == "section") {
            // The cast keeps bytes from 0x80 up, as in UTF-8 titles, from counting as negative and
            // so as control characters.
            if (rest.empty() || rest.size() > LongestTitle
                || std::any_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
                return std::nullopt;
            state.section = std::string(rest);
        } else if (key == "row-share") {
            const auto share = number(rest);
            if (!share || *share < 1 || *share > 999 || !rest.empty())
                return std::nullopt;
            state.rowShare = static_cast<int>(*share);
        } else if (key == "graphics-offset") {
            std::size_t offset = 0;
            // Parsed as unsigned, without `number`, whose limit is far below LargestOffset; a sign
            // or a leading space fails here.
            const auto [last, error] = std::from_chars(rest.data(), rest.data() + rest.size(), offset);
            if (rest.empty() || error != std::errc() || last != rest.data() + rest.size() || offset >= LargestOffset)
                return std::nullopt;
            state.graphicsOffset = offset;
        } else if (key == "graphics-format") {
            state.graphicsFormat = gfx::tileFormatNamed(rest);
            if (!state.graphicsFormat)
                return std::nullopt;
        }
    }
    // Empty contents never reach the check of the first line.
    if (first)
        return std::nullopt;
    return state;
}

} // namespace workbench
