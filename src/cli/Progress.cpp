// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/Progress.h"

#include <algorithm>

namespace cli {

// Keeps one progress line on the error stream, redrawn after a carriage return; the width show
// returns must be passed to the next show or clear, so that the whole old line is covered.
std::size_t Progress::show(const std::string &what, long long seconds, std::size_t shown)
{
    std::string line = "quillo-palette: " + what + "... " + std::to_string(seconds) + " s";
    const std::size_t length = line.size();
    // Spaces overwrite the tail of a longer earlier line.
    if (length < shown)
        line.append(shown - length, ' ');
    m_err << '\r' << line << std::flush;
    return std::max(length, shown);
}

void Progress::clear(std::size_t shown)
{
    m_err << '\r' << std::string(shown, ' ') << '\r' << std::flush;
}

} // namespace cli
