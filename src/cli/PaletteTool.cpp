// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/PaletteTool.h"

#include "cli/Commands.h"
#include "cli/HelpText.h"
#include "cli/Options.h"
#include "cli/Session.h"

#include <array>
#include <string_view>

namespace cli {

namespace {

struct CommandRow {
    std::string_view name;
    unsigned bit;
    std::optional<Failure> (*run)(Session &, const Settings &);
};

// The commands, one row each: a new command is one more row and its function.
const CommandRow *commandNamed(std::string_view name)
{
    static constexpr std::array<CommandRow, 8> Commands { {
        { "info", Info, &info },
        { "find", Find, &find },
        { "scan", Scan, &scan },
        { "preview", Preview, &preview },
        { "tiles", Tiles, &tiles },
        { "show", Show, &show },
        { "set", Set, &set },
        { "fix-checksum", FixChecksum, &fixChecksum },
    } };
    for (const CommandRow &row : Commands)
        if (name == row.name)
            return &row;
    return nullptr;
}

} // namespace

int runPaletteTool(const std::vector<std::string> &args, std::istream &in, std::ostream &out, std::ostream &err,
    const StreamFacts &facts)
{
    Session session(in, out, err, facts);
    if (args.empty()) {
        session.tell("no command given; see quillo-palette --help");
        return ExitBadInput;
    }
    const std::string &name = args[0];
    if (name == "--help" || name == "-h" || name == "help")
        return session.answer(HelpText);
    if (name == "--version")
        return session.answer(VersionText);
    std::optional<Failure> failure;
    const CommandRow *command = commandNamed(name);
    Settings settings;
    if (!command)
        failure = Failure { ExitBadInput, "unknown command \"" + name + "\"; see quillo-palette --help" };
    else
        failure = parseArguments(name, command->bit, { args.begin() + 1, args.end() }, settings);
    if (!failure && (settings.help || settings.version))
        return session.answer(settings.help ? HelpText : VersionText);
    session.setJson(settings.json);
    if (!failure)
        failure = command->run(session, settings);
    if (failure) {
        session.tell(failure->message);
        return failure->code;
    }
    // Standard output only once the whole command succeeded: a script reads nothing from a
    // command that failed, and a change's lines only once it is saved.
    return session.finish();
}

} // namespace cli
