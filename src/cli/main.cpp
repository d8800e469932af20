// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// quillo-palette: the ROM palette commands for scripts, on the core and the picture loader.
#include "cli/PaletteTool.h"
#include "platform/Console.h"

#include <QtGlobal>
#include <iostream>

int main(int argc, char **argv)
{
    // Qt's image readers log what they meet in a damaged picture ("libpng error: ..."); the
    // tool tells the loader's reason in its own one line instead.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Names and messages in UTF-8 from the command line to the console.
    std::vector<std::string> args = platform::programArguments(argc, argv);
    if (!args.empty())
        args.erase(args.begin());
    const platform::ConsoleText console;
    return cli::runPaletteTool(args, std::cin, std::cout, std::cerr);
}
