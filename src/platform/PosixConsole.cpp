// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/Console.h"

namespace platform {

std::vector<std::string> programArguments(int argc, char **argv)
{
    // The bytes as the shell handed them: UTF-8 in every locale Quillo supports.
    return std::vector<std::string>(argv, argv + argc);
}

struct ConsoleText::Streams { };

ConsoleText::ConsoleText() = default;
ConsoleText::~ConsoleText() = default;

void useParentConsoleForOutput()
{
    // A POSIX program writes to the terminal it was started from.
}

} // namespace platform
