// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Progress of the command-line tool: told on a terminal once the work has run long enough,
// cleared at its end, never told into a file or a pipe.
#include "cli/Progress.h"

#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(ToolProgress, IsToldOnATerminalOnlyOnceTheWorkRunsLong)
{
    struct Case {
        bool terminal;
        std::chrono::milliseconds work;
        bool told;
    };
    // The threshold is 50 ms here (a second in the tool), the long work ten times that.
    for (const Case &c : { Case { true, 500ms, true }, Case { false, 500ms, false }, Case { true, 0ms, false } }) {
        std::ostringstream err;
        cli::Progress progress(err, c.terminal, 50ms);
        const int result = progress.run("searching \"game.sfc\"", [&] {
            std::this_thread::sleep_for(c.work);
            return 42;
        });
        EXPECT_EQ(result, 42);
        const std::string told = err.str();
        SCOPED_TRACE(told);
        if (!c.told) {
            EXPECT_EQ(told, "");
            continue;
        }
        // The line rewritten in place, then blanked out: no line break is left behind.
        EXPECT_EQ(told.rfind("\rquillo-palette: searching \"game.sfc\"... 0 s", 0), 0u);
        EXPECT_EQ(told.find('\n'), std::string::npos);
        const std::size_t last = told.rfind('\r', told.size() - 2);
        ASSERT_NE(last, std::string::npos);
        EXPECT_EQ(told.back(), '\r');
        EXPECT_EQ(told.find_first_not_of(' ', last + 1), told.size() - 1);
    }
}

} // namespace
