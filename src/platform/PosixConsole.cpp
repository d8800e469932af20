// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/Console.h"

#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace platform {

std::vector<std::string> programArguments(int argc, char **argv)
{
    // The bytes as the shell handed them: UTF-8 in every locale Quillo supports.
    return std::vector<std::string>(argv, argv + argc);
}

struct ConsoleText::Streams { };

ConsoleText::ConsoleText() = default;
ConsoleText::~ConsoleText() = default;

void reportClosedPipes()
{
    std::signal(SIGPIPE, SIG_IGN);
}

bool standardOutputClosed()
{
    // A pipe without a reader polls as an error, a socket whose peer has gone as hung up.
    pollfd out { STDOUT_FILENO, POLLOUT, 0 };
    return ::poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

void useParentConsoleForOutput()
{
    // A POSIX program writes to the terminal it was started from.
}

} // namespace platform
