// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Exit codes: 0 done (or found), 1 nothing found, 2 a mistake in the command line or its input
// (a file of the wrong kind or content too), 3 a file that could not be read or written
// (standard output too).
inline constexpr int ExitOk = 0;
inline constexpr int ExitNotFound = 1;
inline constexpr int ExitBadInput = 2;
inline constexpr int ExitFileFailed = 3;

// What the tool asks of the process's standard streams beyond reading and writing them.
struct StreamFacts {
    // Whether standard output's reader has gone (a pipe's reader that read enough), asked after
    // a write to it failed: the tool then ends quietly.
    std::function<bool()> outputClosed = [] { return false; };
    // Whether standard error is a terminal, where progress is shown.
    bool errorIsTerminal = false;
};

// Runs one command of quillo-palette (the arguments after the program's name): words from `in`
// where the command line says "-", plain lines (or JSON objects) on `out` once the command has
// succeeded, a one-line message on `err` for a failure or a note.
int runPaletteTool(const std::vector<std::string> &args, std::istream &in, std::ostream &out, std::ostream &err,
    const StreamFacts &facts = {});

} // namespace cli
