// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "app/CommandLine.h"
#include "app/frmColorRef.h"
#include "customcolors/ColorDialog.h"
#include "forms/Dialogs.h"
#include "platform/Console.h"
#include "platform/ScreenServices.h"
#include "platform/Session.h"

#include <QApplication>
#include <algorithm>
#include <clocale>
#include <iostream>
#include <memory>

namespace {

// Prints what the command line answers or why it is refused; the exit code to end with.
int tell(const CommandLine &command)
{
    platform::useParentConsoleForOutput();
    const platform::ConsoleText console;
    const bool refused = command.outcome == CommandLine::Outcome::Refuse;
    (refused ? std::cerr : std::cout) << command.text.toStdString() << (refused ? "\n" : "") << std::flush;
    return refused ? CommandLine::RefusedExitCode : 0;
}

} // namespace

int main(int argc, char **argv)
{
    // --help and --version answer before anything needs a display.
    QStringList rawArguments;
    for (const std::string &argument : platform::programArguments(argc, argv))
        rawArguments << QString::fromStdString(argument);
    const QString version = QStringLiteral(QUILLO_VERSION);
    // A refusal is told here too, unless an argument may be one of Qt's own options (a single
    // dash and a word, such as -platform), which QApplication takes away first.
    const bool mayHoldQtOptions = std::any_of(rawArguments.cbegin() + 1, rawArguments.cend(),
        [](const QString &a) { return a.size() > 1 && a[0] == QLatin1Char('-') && a[1] != QLatin1Char('-'); });
    if (const CommandLine early = parseCommandLine(rawArguments, version); early.outcome == CommandLine::Outcome::Answer
        || (early.outcome == CommandLine::Outcome::Refuse && !mayHoldQtOptions))
        return tell(early);

    // Always-on-top needs X11 in a Wayland session: through XWayland, unless the user chose.
    platform::preferXcbInWaylandSession();
    QApplication app(argc, argv);
    platform::announceRunning();
    // Read again without the options that Qt itself takes (-platform, -display, ...).
    const CommandLine command = parseCommandLine(QApplication::arguments(), version);
    if (command.outcome != CommandLine::Outcome::Run)
        return tell(command);
    QApplication::setApplicationName(QStringLiteral("quillo"));
    // Numbers are read and written with "." whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");

    forms::QtDialogs dialogs;
    Services services;
    services.dialogs = &dialogs;
    const std::unique_ptr<modColorDialog::ColorChooser> colorChooser = modColorDialog::makeSystemColorChooser();
    services.colorChooser = colorChooser.get();
    const platform::ScreenServices screen = platform::ScreenServices::forThisSession();
    services.lendScreen(screen);

    frmColorRef window(services);
    window.Load(command.file);
    window.showCentred();
    // The program ends with its only window, or at once through File > Exit.
    QObject::connect(&window, &frmColorRef::unloaded, &app, &QApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
