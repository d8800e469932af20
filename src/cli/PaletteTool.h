// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Exit codes: 0 success, 1 nothing found, 2 bad usage or input.
inline constexpr int ExitOk = 0;
inline constexpr int ExitNotFound = 1;
inline constexpr int ExitBadInput = 2;

// Runs one command of quillo-palette (the arguments after the program's name): words from `in`
// where the command line says "-", plain lines (or JSON objects) on `out` once the command has
// succeeded, a one-line message on `err` for a failure or a note.
int runPaletteTool(const std::vector<std::string> &args, std::istream &in, std::ostream &out, std::ostream &err);

} // namespace cli
