// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/Options.h"

#include "cli/PaletteTool.h"
#include "color/WordText.h"

#include <algorithm>
#include <array>
#include <limits>

namespace cli {

// Turns a command's arguments into Settings and shapes the failures that commands return. Each
// option is a row in one table, which says which commands accept it and either names a switch to
// raise or gives a function that checks and stores its value. parseArguments finds the row,
// applies the rules common to all options and then hands the value over. It stops at the first
// mistake, so Settings may be partly filled when a failure comes back. Checks that involve several
// options or a file are left to the commands.
Failure usage(const std::string &what)
{
    return { ExitBadInput, what + "; see quillo-palette --help" };
}

// Chooses the exit status from the kind of fault. None counts as bad input, which covers a file
// that was read without trouble but whose content will not do; the remaining faults become
// ExitFileFailed.
Failure fileFailure(files::Fault fault, std::string message)
{
    const bool input
        = fault == files::Fault::None || fault == files::Fault::NotAFile || fault == files::Fault::TooLarge;
    return { input ? ExitBadInput : ExitFileFailed, std::move(message) };
}

// Adds a plain "s" for any count but 1: "1 word", "0 words", "4 words". Nouns with another plural
// do not fit.
std::string countText(std::size_t count, std::string_view noun)
{
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// Tells an option that was typed from a setting that merely has its default. The names kept are
// the table's main names, so ask for "--output" even when the user typed -o.
bool Settings::wasGiven(std::string_view option) const
{
    return std::find(given.begin(), given.end(), option) != given.end();
}

std::optional<std::size_t> parseNumber(std::string_view text)
{
    return rom::parseOffset(text);
}

namespace {

// One option: its name, a short alias, the name of its value, the commands that take it, and
// either the switch it raises or what it makes of its value (a message when the value will not
// do). A new option is one more row.
struct Option {
    std::string_view name;
    std::string_view alias;
    std::string_view value; // empty for a switch
    // A set of bits, one or more for each command, tested against the bit of the command being
    // run.
    unsigned commands;
    // A row sets either this or take. parseArguments treats a row without a flag as one that needs
    // a value and calls take without testing it, so a row with neither would call a null pointer.
    bool Settings::*flag = nullptr;
    std::optional<std::string> (*take)(Settings &settings, std::string_view value) = nullptr;
};

std::optional<std::string> takeFileName(std::string &into, std::string_view value, std::string_view option)
{
    if (value.empty())
        return std::string(option) + " takes a file name";
    into = value;
    return std::nullopt;
}

// The size is deduced from the rows. The lambdas capture nothing, which is what lets them convert
// to the plain function pointer in take.
constexpr std::array Options {
    Option { "--help", "-h", "", EveryCommand, &Settings::help },
    Option { "--version", "", "", EveryCommand, &Settings::version },
    Option { "--json", "", "", EveryCommand, &Settings::json },
    Option { "--from", "", "FILE", Find | Set | Tiles, nullptr,
        [](Settings &s, std::string_view v) -> std::optional<std::string> {
            if (v.empty())
                return "--from takes a palette file's name";
            s.from.emplace_back(v);
            return std::nullopt;
        } },
    Option { "--curve", "", "C", Find | Scan | Set | Drawing, nullptr,
        [](Settings &s, std::string_view v) -> std::optional<std::string> {
            if (v.empty())
                return "--curve takes auto, replicate, shift, scaled, gamma or a curve file";
            s.curve = v;
            return std::nullopt;
        } },
    Option { "--limit", "", "N", Find | Scan, nullptr,
        [](Settings &s, std::string_view v) -> std::optional<std::string> {
            const std::optional<std::size_t> n = parseNumber(v);
            if (!n)
                return "--limit takes a number of hits (0 for all of them)";
            // Zero stands for no limit and is stored as the largest number, so code that compares
            // against the limit needs no special case.
            s.limit = *n == 0 ? std::numeric_limits<std::size_t>::max() : *n;
            return std::nullopt;
        } },
    Option { "--any-order", "", "", Find, &Settings::anyOrder },
    Option { "--ignore-bit15", "", "", Find, &Settings::ignoreBit15 },
    Option { "--window", "", "N", Find | Scan, nullptr,
        [](Settings &s, std::string_view v) -> std::optional<std::string> {
            const std::optional<std::size_t> n = parseNumber(v);
            if (!n || (*n != 4 && *n != 8 && *n != 16 && *n != 256))
                return "--window takes 4, 8, 16 or 256";
            s.window = *n;
            return std::nullopt;
        } },
    Option { "--tolerance", "", "T", Find | Scan, nullptr,
        [](Settings &s, std::string_view v) -> std::optional<std::string> {
            const std::optional<std::size_t> n = parseNumber(v);
            if (!n || *n > 2)
                return "--tolerance takes 0, 1 or 2";
            // The cast cannot lose anything, since the value has just been held to 0, 1 or 2.
            s.tolerance = static_cast<int>(*n);
            return std::nullopt;
        } },
    Option { "--at-least", "", "N", Find | Scan, nullptr,
        [](Settings &s, std::string_view v) -> std::optional<std::string> {
            const std::optional<std::size_t> n = parseNumber(v);
            if (!n || *n == 0)
                return "--at-least takes a number of words from 1";
            s.atLeast = *n;
            return std::nullopt;
        } },
    Option { "--keep-bit15", "", "", Find | Set, &Settings::keepBit15 },
    Option { "--no-checksum", "", "", Set, &Settings::noChecksum },
    Option { "--output", "-o", "OUT", Writing | Drawing, nullptr,
        [](Settings &s, std::string_view v) { return takeFileName(s.output, v, "-o"); } },
    Option { "--bpp", "", "FORMAT", Tiles, nullptr,
        [](Settings &s, std::string_view v) -> std::optional<std::string> {
            // The result is stored before it is tested, so an unknown name leaves the setting
            // empty, but the failure returned next ends the parsing.
            s.tileFormat = gfx::tileFormatNamed(v);
            if (!s.tileFormat)
                return "--bpp takes 2, 4, 8, mode7 or mode7-interleaved";
            return std::nullopt;
        } },
    Option { "--count", "", "N", Tiles, nullptr,
        [](Settings &s, std::string_view v) -> std::optional<std::string> {
            const std::optional<std::size_t> n = parseNumber(v);
            if (!n || *n < 1 || *n > 65536)
                return "--count takes 1 to 65536";
            s.count = *n;
            return std::nullopt;
        } },
    Option { "--columns", "", "C", Tiles, nullptr,
        [](Settings &s, std::string_view v) -> std::optional<std::string> {
            const std::optional<std::size_t> n = parseNumber(v);
            if (!n || *n < 1 || *n > 256)
                return "--columns takes 1 to 256";
            s.columns = *n;
            return std::nullopt;
        } },
    Option { "--palette", "", "OFFSET", Tiles, nullptr,
        [](Settings &s, std::string_view v) -> std::optional<std::string> {
            if (v.empty())
                return "--palette takes an offset or a SNES address";
            // Kept as text because no ROM is open during parsing; the tiles command resolves it
            // once the mapping is known.
            s.paletteOffset = std::string(v);
            return std::nullopt;
        } },
    Option { "--in-place", "", "", Writing, &Settings::inPlace },
    Option { "--ips", "", "PATCH", Set, nullptr,
        [](Settings &s, std::string_view v) { return takeFileName(s.ips, v, "--ips"); } },
    Option { "--bps", "", "PATCH", Set, nullptr,
        [](Settings &s, std::string_view v) { return takeFileName(s.bps, v, "--bps"); } },
};

} // namespace

std::optional<Failure> parseArguments(
    std::string_view commandName, unsigned command, const std::vector<std::string> &args, Settings &settings)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // A lone "-" is shorter than two characters and so counts as a plain argument, which lets
        // it stand for standard input. After "--", arguments that start with a dash are plain too.
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            settings.plain.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // Only long options may carry a value after "=". In --window=8 the name ends at position
        // 8; without "=" the position is npos and substr takes the whole argument. A short form
        // such as -o=x is looked up whole and is therefore unknown.
        const std::size_t equals = a.starts_with("--") ? a.find('=') : std::string::npos;
        const std::string_view name = std::string_view(a).substr(0, equals);
        const Option *option = nullptr;
        for (const Option &o : Options)
            if (name == o.name || (!o.alias.empty() && name == o.alias))
                option = &o;
        if (!option)
            return usage("unknown option \"" + std::string(name) + "\"");
        if (!(option->commands & command))
            return usage(std::string(option->name) + " is not an option of " + std::string(commandName));
        // A value given twice would leave a script unsure which one counts; a switch may repeat,
        // and --from adds a file each time.
        if (!option->flag && option->name != "--from" && settings.wasGiven(option->name))
            return usage(std::string(option->alias.empty() ? option->name : option->alias) + " may be given once");
        // The main name is recorded, not the spelling typed, so -o followed by --output is caught
        // as a repeat. This happens before the value is checked.
        settings.given.push_back(option->name);
        std::string_view value;
        if (option->flag) {
            if (equals != std::string::npos)
                return usage(std::string(option->name) + " takes no value");
            settings.*option->flag = true;
            continue;
        }
        // An "=" with nothing after it passes on an empty value, which is left to the option's own
        // function to refuse.
        if (equals != std::string::npos) {
            value = std::string_view(a).substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Advancing the index consumes the next argument as the value, even when it starts
            // with a dash: in --ips --json, the patch name is "--json".
            value = args[++i];
        } else {
            return usage(std::string(name) + " takes " + std::string(option->value));
        }
        if (std::optional<std::string> why = option->take(settings, value))
            return usage(*why);
    }
    return std::nullopt;
}

} // namespace cli
