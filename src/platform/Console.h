// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <memory>
#include <string>
#include <vector>

// The program's command line and console, as both programs meet them. Every text inside the
// program is UTF-8; these turn the platform's own forms into it and back.
namespace platform {

/// The program's arguments, its name first, in UTF-8. On Windows they are read from the wide
/// command line (`argv` holds them in the ANSI code page, which cannot hold every file name:
/// "パレット.sfc" under code page 1252); on POSIX they are `argv` as it is.
std::vector<std::string> programArguments(int argc, char **argv);

/// While it lives, the UTF-8 written to std::cout and std::cerr reaches a Windows console as
/// the characters it stands for (WriteConsoleW), whatever the console's code page; into a file
/// or a pipe it goes as the UTF-8 bytes. Nothing changes on POSIX, whose terminals read UTF-8.
class ConsoleText final {
public:
    ConsoleText();
    ~ConsoleText();
    ConsoleText(const ConsoleText &) = delete;
    ConsoleText &operator=(const ConsoleText &) = delete;

private:
    struct Streams;
    std::unique_ptr<Streams> m_streams;
};

/// From now on a write to a pipe whose reader has gone fails (EPIPE) instead of ending the
/// program by SIGPIPE, so that the program can end as it means to. Nothing to do on Windows.
void reportClosedPipes();

/// Whether standard output leads to a pipe whose reader has gone (a program that read enough,
/// as head does); asked after a write to it failed.
bool standardOutputClosed();

/// Whether standard error is a terminal (a console on Windows) rather than a file or a pipe.
bool standardErrorIsTerminal();

/// Before the program prints an answer of its command line (--help, --version, a refusal): a
/// Windows program of the GUI subsystem has no console of its own, so that what it prints would
/// be lost when it was started from one; its output then goes to the console of the program
/// that started it, unless it was redirected. Elsewhere nothing to do.
void useParentConsoleForOutput();

} // namespace platform
