// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// quillo-palette: the ROM palette commands for scripts, on the core and the picture loader.
#include "cli/PaletteTool.h"
#include "platform/Console.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <iostream>

int main(int argc, char **argv)
{
    // Qt's image readers log what they meet in a picture ("libpng warning: ..."): each message
    // is one plain line on standard error, which the tool takes while it reads a picture and
    // folds into its own line when the picture cannot be used.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        QString line = message;
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    });
    // Qt finds its image readers other than PNG and BMP (JPEG, GIF, ICO...) through an
    // application's plugin paths, on Windows the folder beside the program: the tool makes one
    // (no display needed), given its name alone so that it takes none of the arguments.
    int qtArgc = 1;
    const QCoreApplication application(qtArgc, argv);
    // Names and messages in UTF-8 from the command line to the console.
    std::vector<std::string> args = platform::programArguments(argc, argv);
    if (!args.empty())
        args.erase(args.begin());
    const platform::ConsoleText console;
    // A closed pipe is a failed write the tool answers with its own exit status, not a signal.
    platform::reportClosedPipes();
    cli::StreamFacts facts;
    facts.outputClosed = platform::standardOutputClosed;
    facts.errorIsTerminal = platform::standardErrorIsTerminal();
    return cli::runPaletteTool(args, std::cin, std::cout, std::cerr, facts);
}
