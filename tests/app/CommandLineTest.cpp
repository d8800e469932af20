// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The program's command line: what each form asks for, and the real program's answers and
// exit codes.
#include "app/CommandLine.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <cctype>
#include <gtest/gtest.h>

namespace {

using Outcome = CommandLine::Outcome;

// One row of the table below. The test compares expected in three ways, chosen by outcome: as a
// path for Run, as a prefix for Answer and as the whole text for Refuse. An empty expected in a
// Run row means that no file may be set.
struct ParseCase {
    const char *what;
    QStringList arguments; // after the program's name
    Outcome outcome;
    // The file, relative to the working folder; or the start of the text.
    QString expected;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside ParseCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.what;
}

class Parse : public ::testing::TestWithParam<ParseCase> { };

TEST_P(Parse, GivesTheOutcomeItsFileOrItsText)
{
    const ParseCase &c = GetParam();
    // The parser takes the list with the program's name in front. The version is handed in, so the
    // rows can expect 1.2.3 whatever version is being built.
    const CommandLine line
        = parseCommandLine(QStringList { QStringLiteral("/usr/bin/quillo") } + c.arguments, QStringLiteral("1.2.3"));
    // A wrong outcome ends the test here, because the switch picks its checks by the expected one.
    // The text is printed to show why a row was refused.
    ASSERT_EQ(line.outcome, c.outcome) << line.text.toStdString();
    switch (c.outcome) {
    case Outcome::Run:
        // A relative name is expected to be resolved against the working folder: in /work,
        // shots/mario.png becomes /work/shots/mario.png. value_or turns a file that was not set
        // into a failed comparison instead of an access to nothing.
        if (c.expected.isEmpty())
            EXPECT_FALSE(line.file.has_value());
        else
            EXPECT_EQ(line.file.value_or(QString()), QDir::current().absoluteFilePath(c.expected));
        break;
    case Outcome::Answer:
        // The help goes on after its usage line, so a prefix is enough. The version rows end in a
        // line feed, so that "quillo 1.2.30" would not pass for 1.2.3.
        EXPECT_TRUE(line.text.startsWith(c.expected)) << line.text.toStdString();
        EXPECT_FALSE(line.file.has_value());
        break;
    case Outcome::Refuse:
        // A refusal is a single line without its line feed; the RunCase rows expect that line feed
        // at the end of what the program prints.
        EXPECT_EQ(line.text, c.expected);
        EXPECT_FALSE(line.text.contains(QLatin1Char('\n')));
        break;
    }
}

// The rows of the Program test spell this tail out, so a change of wording has to be made there
// too.
const QString SeeHelp = QStringLiteral(" (see quillo --help)");

// The last row's QString() is still one argument, unlike the empty list of the first row: the one
// is refused, the other runs without a file.
INSTANTIATE_TEST_SUITE_P(CommandLine, Parse,
    ::testing::Values(ParseCase { "nothing", {}, Outcome::Run, {} },
        ParseCase {
            "a relative file", { QStringLiteral("shots/mario.png") }, Outcome::Run, QStringLiteral("shots/mario.png") },
        ParseCase {
            "an absolute file", { QStringLiteral("/tmp/a b.bmp") }, Outcome::Run, QStringLiteral("/tmp/a b.bmp") },
        ParseCase { "a file named like an option after --", { QStringLiteral("--"), QStringLiteral("-odd.png") },
            Outcome::Run, QStringLiteral("-odd.png") },
        ParseCase { "--help", { QStringLiteral("--help") }, Outcome::Answer,
            QStringLiteral("Usage: quillo [options] [FILE]\n") },
        ParseCase { "-h with a file", { QStringLiteral("x.png"), QStringLiteral("-h") }, Outcome::Answer,
            QStringLiteral("Usage: quillo [options] [FILE]\n") },
        ParseCase { "--version", { QStringLiteral("--version") }, Outcome::Answer, QStringLiteral("quillo 1.2.3\n") },
        ParseCase { "-v", { QStringLiteral("-v") }, Outcome::Answer, QStringLiteral("quillo 1.2.3\n") },
        ParseCase { "an unknown long option", { QStringLiteral("--fullscreen") }, Outcome::Refuse,
            QStringLiteral("quillo: unknown option 'fullscreen'") + SeeHelp },
        ParseCase { "an unknown short option", { QStringLiteral("-x"), QStringLiteral("a.png") }, Outcome::Refuse,
            QStringLiteral("quillo: unknown option 'x'") + SeeHelp },
        ParseCase { "a value for --help", { QStringLiteral("--help=all") }, Outcome::Refuse,
            QStringLiteral("quillo: unexpected value after '--help'") + SeeHelp },
        ParseCase { "two files", { QStringLiteral("a.png"), QStringLiteral("b.png") }, Outcome::Refuse,
            QStringLiteral("quillo: only one picture file can be opened") + SeeHelp },
        ParseCase { "an empty name", { QString() }, Outcome::Refuse,
            QStringLiteral("quillo: the picture file's name is empty") + SeeHelp }),
    [](const auto &param) {
        // GoogleTest wants unique names of letters, digits and underscores. "-h with a file"
        // becomes "_h_with_a_file"; two rows that differ only in punctuation would collide.
        std::string name;
        // The cast matters because isalnum is undefined for a negative char.
        for (const char ch : std::string(param.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

struct RunCase {
    const char *what;
    QStringList arguments;
    // Without a display the program can still answer: no X server to connect to.
    bool display;
    // Also selects the checks: with 0, out is a prefix of standard output and standard error must
    // be empty; otherwise standard output must be empty and err is the end of standard error.
    int exitCode;
    QString out;
    QString err;
};

// The installed program as a user runs it.
TEST(Program, AnswersHelpAndVersionAndRefusesOtherOptionsWithExitCode2)
{
    const QString version = QStringLiteral(QUILLO_VERSION);
    const std::vector<RunCase> cases {
        { "--help without a display", { QStringLiteral("--help") }, false, 0, QStringLiteral("Usage: quillo"), {} },
        { "--version without a display", { QStringLiteral("--version") }, false, 0,
            QStringLiteral("quillo ") + version + QLatin1Char('\n'), {} },
        { "an unknown option without a display", { QStringLiteral("--bogus") }, false, 2, {},
            QStringLiteral("quillo: unknown option 'bogus' (see quillo --help)\n") },
        { "two files without a display", { QStringLiteral("a.png"), QStringLiteral("b.png") }, false, 2, {},
            QStringLiteral("quillo: only one picture file can be opened (see quillo --help)\n") },
        // Qt's own option is Qt's; the program refuses only what is left.
        { "Qt's option and an unknown one",
            { QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--bogus") }, true, 2, {},
            QStringLiteral("quillo: unknown option 'bogus' (see quillo --help)\n") },
        { "an unknown single-dash option", { QStringLiteral("-zoom") }, true, 2, {},
            QStringLiteral("quillo: unknown option 'zoom' (see quillo --help)\n") },
    };
    for (const RunCase &c : cases) {
        QProcess program;
        // Starting from the test's own environment keeps the paths the program may need to load
        // its libraries.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With xcb forced and no display named, Qt cannot start its graphical side, so these rows
        // pass only if the answer needs no connection to a screen.
        if (!c.display) {
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        // The environment is read at the start, so it must be set before it.
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QUILLO_EXECUTABLE), c.arguments);
        // False both when the program could not be started and when it still runs after 20
        // seconds, as it would if it opened its window instead of refusing.
        ASSERT_TRUE(program.waitForFinished(20000)) << c.what;
        // The exit code means something only after a normal exit, not after a crash.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(program.exitCode(), c.exitCode) << c.what;
        // Lines as written in text mode: CR LF on Windows.
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput())
                                .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QString err = QString::fromLocal8Bit(program.readAllStandardError())
                                .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (c.exitCode == 0) {
            EXPECT_TRUE(out.startsWith(c.out)) << c.what << ": " << out.toStdString();
            EXPECT_TRUE(err.isEmpty()) << c.what << ": " << err.toStdString();
        } else {
            EXPECT_TRUE(out.isEmpty()) << c.what << ": " << out.toStdString();
            // One line, whatever Qt itself may have logged before it.
            EXPECT_TRUE(err.endsWith(c.err)) << c.what << ": " << err.toStdString();
            // The check of the ending alone would miss a refusal printed twice. The "quillo
            // --help" in the tail has no colon and is not counted.
            EXPECT_EQ(err.count(QStringLiteral("quillo: ")), 1) << c.what;
        }
    }
}

} // namespace
