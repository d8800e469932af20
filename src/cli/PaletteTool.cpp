// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/PaletteTool.h"

#include "cli/ErrorOutputCapture.h"
#include "color/WordText.h"
#include "palette/PaletteFiles.h"
#include "palette/PictureColors.h"
#include "palette/ScreenCurve.h"
#include "palette/SnesLevels.h"
#include "rom/PaletteScan.h"
#include "rom/PaletteSearch.h"
#include "rom/RomEditor.h"
#include "viewer/PictureLoader.h"
#include "viewer/PicturePixels.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <limits>
#include <optional>
#include <string_view>

namespace cli {

namespace {

constexpr const char *Usage = R"(Usage: quillo-palette COMMAND ...
Finds, shows and changes colour words in SNES ROM files (.sfc .smc .swc .fig .bin).
OFFSET is a ROM offset without a copier header (0x-prefixed hex, $-prefixed hex or decimal)
or, for show and set, a SNES address $BB:AAAA as find prints it, read back through the ROM's
mapping. WORD is a 15-bit colour word $7FFF, 0x7FFF or 7FFF, or a colour #RRGGBB; a word
above $7FFF is refused unless --keep-bit15 is given.
"-" as a WORD reads words from standard input (the same forms, between blanks, commas or line
ends), and --from FILE adds the colours of a palette file (GIMP .gpl, JASC .pal, raw RGB .pal,
Adobe .act, SNES words .bin) after the command line's words.
A colour (#RRGGBB given, on standard input or from --from; a .bin file holds words) becomes a
word through a screen curve, each channel to the level whose shown value is nearest (a half to
the lower level): --curve replicate, shift, scaled, gamma or a curve FILE; auto (the default)
takes the built-in curve under which the most of the given colours are exact, bit replication
on a tie, and tells it on standard error unless it is bit replication. find and set read
colours alike.
Every option that takes a value takes it as the next argument or after "=": --window=8.

  quillo-palette info ROM [--json]
      Title, mapping, speed, size, copier header yes/no, checksum stored and computed, ok or bad.
  quillo-palette find ROM WORD... [--any-order] [--window N] [--tolerance T] [--ignore-bit15]
                 [--at-least N] [--keep-bit15] [--from FILE] [--curve C] [--limit N] [--json]
      One line per hit, best first: offset, SNES address (- without a header), words matched.
      In order by default (the words one after the other; matched counts every word of the
      run). --any-order finds them in any order inside a window of N words (4, 8, 16 or 256;
      16 by default), at least N of them with --at-least; its hit is the first matched word of
      the tightest run, and matched counts picks matched to ROM words one to one (a ROM word
      stands for one pick at most, also where a tolerance or --ignore-bit15 lets it match
      several). Both byte alignments, even first.
      --tolerance allows T levels (0, 1 or 2) per 5-bit channel. A ROM word's bit 15 must be
      clear (or set, for a --keep-bit15 word) unless --ignore-bit15. --limit lists the best N
      hits (1000 by default, 0 for all of them); when there are more, their total is told.
  quillo-palette scan ROM PICTURE [--curve C] [--window N] [--at-least K] [--limit N] [--json]
      Every palette of the ROM that the picture shows: each window of N words (16 for 4-bit
      graphics, 8, or 4 for 2-bit graphics) at every offset of both alignments holding at
      least K (3 by default) distinct words of the picture's colours, colour 0 not counted.
      One line per hit, best first: offset, SNES address (- without a header), words
      matched, share of the picture's pixels those words explain. Best first: the share of the window's distinct
      words other than $0000 that the picture shows, then the pixels, then the words matched,
      then a colour 0 of $0000, then the offset; windows explaining the same pixels are one
      hit. --limit as for find. The curve (--curve as above; auto from the picture's distinct
      colours) is told first on standard error. Pictures: PNG, BMP, DIB, JPEG, GIF, ICO, PCX
      and what else the viewer reads; one it cannot read exits 2 with the loader's reason
      (and the decoder's words).
  quillo-palette show ROM OFFSET [COUNT] [--json]
      COUNT words (16 by default) from OFFSET: offset, word, bytes, colour by bit replication.
  quillo-palette set ROM OFFSET WORD... (-o OUT | --in-place) [--ips PATCH] [--bps PATCH]
                 [--keep-bit15] [--no-checksum] [--from FILE] [--curve C] [--json]
      Writes the words from OFFSET, fixes the checksum, saves the ROM atomically (the copier
      header kept) and writes the patches asked for; then prints "offset old -> new" for each
      word. -o is also spelled --output. Patch names must end in .ips or .bps; a patch turns
      the file as it was into the file as saved, as they stand on disk, copier header
      included. OUT and the patches may not be the ROM or each other, by any name or link.
      A file whose internal header scores nowhere has no checksum to fix and is written only
      with --no-checksum.
  quillo-palette fix-checksum ROM (-o OUT | --in-place) [--json]
      Stores the right checksum and complement.
  quillo-palette --help | --version

--json prints one JSON object a line instead of each text line (info: one object); the keys
are listed in the man page. Nothing is printed on standard output unless the command
succeeds; each failure is one line on standard error.
Exit status: 0 success, 1 not found, 2 bad usage or input.
)";

// A failure: the one-line message and the exit code.
struct Failure {
    int code;
    std::string message;
};

constexpr const char *VersionText = "quillo-palette " QUILLO_VERSION "\n";

Failure usage(const std::string &what)
{
    return { ExitBadInput, what + "; see quillo-palette --help" };
}

std::optional<std::size_t> parseNumber(std::string_view text)
{
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    } else if (text.starts_with('$')) {
        text.remove_prefix(1);
        base = 16;
    }
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The commands, as bits, so that an option's row can say which commands take it.
enum Command : unsigned {
    Info = 1U << 0,
    Find = 1U << 1,
    Show = 1U << 2,
    Set = 1U << 3,
    FixChecksum = 1U << 4,
    Scan = 1U << 5,
};
constexpr unsigned EveryCommand = Info | Find | Show | Set | FixChecksum | Scan;
constexpr unsigned Writing = Set | FixChecksum;

// Everything the options of a command line ask for, and its plain arguments in order.
struct Settings {
    bool help = false;
    bool version = false;
    bool json = false;
    std::size_t limit = rom::HitListLimit;
    std::vector<std::string> from;
    std::string curve = "auto";
    bool anyOrder = false;
    bool ignoreBit15 = false;
    std::size_t window = 16;
    int tolerance = 0;
    std::size_t atLeast = 0;
    bool keepBit15 = false;
    bool noChecksum = false;
    bool inPlace = false;
    std::string output;
    std::string ips;
    std::string bps;
    std::vector<std::string> plain;
};

// One option: its name, a short alias, the name of its value, the commands that take it, and
// either the switch it raises or what it makes of its value (a message when the value will not
// do). A new option is one more row.
struct Option {
    std::string_view name;
    std::string_view alias;
    std::string_view value; // empty for a switch
    unsigned commands;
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

constexpr std::array Options {
    Option { "--help", "-h", "", EveryCommand, &Settings::help },
    Option { "--version", "", "", EveryCommand, &Settings::version },
    Option { "--json", "", "", EveryCommand, &Settings::json },
    Option { "--from", "", "FILE", Find | Set, nullptr,
        [](Settings &s, std::string_view v) -> std::optional<std::string> {
            if (v.empty())
                return "--from takes a palette file's name";
            s.from.emplace_back(v);
            return std::nullopt;
        } },
    Option { "--curve", "", "C", Find | Scan | Set, nullptr,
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
    Option { "--tolerance", "", "T", Find, nullptr,
        [](Settings &s, std::string_view v) -> std::optional<std::string> {
            const std::optional<std::size_t> n = parseNumber(v);
            if (!n || *n > 2)
                return "--tolerance takes 0, 1 or 2";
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
    Option { "--output", "-o", "OUT", Writing, nullptr,
        [](Settings &s, std::string_view v) { return takeFileName(s.output, v, "-o"); } },
    Option { "--in-place", "", "", Writing, &Settings::inPlace },
    Option { "--ips", "", "PATCH", Set, nullptr,
        [](Settings &s, std::string_view v) { return takeFileName(s.ips, v, "--ips"); } },
    Option { "--bps", "", "PATCH", Set, nullptr,
        [](Settings &s, std::string_view v) { return takeFileName(s.bps, v, "--bps"); } },
};

// Reads the arguments after the command into settings: "--name", "--name=value", "--name value"
// or the alias; "--" ends the options, and "-" alone is a plain argument.
std::optional<Failure> parseArguments(
    std::string_view commandName, unsigned command, const std::vector<std::string> &args, Settings &settings)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            settings.plain.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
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
        std::string_view value;
        if (option->flag) {
            if (equals != std::string::npos)
                return usage(std::string(option->name) + " takes no value");
            settings.*option->flag = true;
            continue;
        }
        if (equals != std::string::npos) {
            value = std::string_view(a).substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return usage(std::string(name) + " takes " + std::string(option->value));
        }
        if (std::optional<std::string> why = option->take(settings, value))
            return usage(*why);
    }
    return std::nullopt;
}

// Where a name leads: symbolic links followed, also a dangling one, and the rest of the path
// made absolute and plain ("." and ".." gone).
std::filesystem::path placeOf(std::filesystem::path path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(path, ec); ++hops) {
        const fs::path target = fs::read_symlink(path, ec);
        if (ec)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    const fs::path place = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : place;
}

// Whether two names reach one file: the same file on disk (by its identity, so also through
// another spelling, a symbolic link or a hard link), or for files not there yet, one place.
bool sameFile(const std::string &aName, const std::string &bName)
{
    namespace fs = std::filesystem;
    const fs::path a = files::pathFromUtf8(aName);
    const fs::path b = files::pathFromUtf8(bName);
    std::error_code ec;
    const bool aThere = fs::exists(a, ec);
    const bool bThere = fs::exists(b, ec);
    if (aThere && bThere)
        return fs::equivalent(a, b, ec);
    return !aThere && !bThere && placeOf(a) == placeOf(b);
}

// A message as one line: control characters (a line break in a file's name) written as escapes.
std::string oneLine(std::string_view text)
{
    std::string line;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            line += "\\n";
        else if (c == '\t')
            line += "\\t";
        else if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            line += hex;
        } else {
            line += c;
        }
    }
    return line;
}

// One JSON object on one line, its keys in the order they are added.
class JsonLine {
public:
    JsonLine &text(std::string_view key, std::string_view value)
    {
        this->key(key);
        quote(value);
        return *this;
    }
    // The text, or null for none.
    JsonLine &maybeText(std::string_view key, const std::optional<std::string> &value)
    {
        return value ? text(key, std::string_view(*value)) : null(key);
    }
    JsonLine &number(std::string_view key, std::uint64_t value)
    {
        this->key(key);
        m_body += std::to_string(value);
        return *this;
    }
    JsonLine &flag(std::string_view key, std::optional<bool> value)
    {
        if (!value)
            return null(key);
        this->key(key);
        m_body += *value ? "true" : "false";
        return *this;
    }
    JsonLine &null(std::string_view key)
    {
        this->key(key);
        m_body += "null";
        return *this;
    }
    std::string str() const { return "{" + m_body + "}"; }

private:
    void key(std::string_view name)
    {
        if (!m_body.empty())
            m_body += ',';
        quote(name);
        m_body += ':';
    }
    void quote(std::string_view value)
    {
        m_body += '"';
        for (const char c : value) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                m_body += '\\';
                m_body += c;
            } else if (u < 0x20 || u == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", u);
                m_body += escape;
            } else {
                m_body += c;
            }
        }
        m_body += '"';
    }

    std::string m_body;
};

// Most words a command takes in all (a text palette's most colours), and most bytes read from
// standard input.
constexpr std::size_t MaxWords = palette::MaxPaletteColors;
constexpr std::size_t MaxInputBytes = palette::MaxPaletteFileBytes;

class Tool {
public:
    Tool(std::istream &in, std::ostream &out, std::ostream &err) : m_in(in), m_out(out), m_err(err) { }

    int run(const std::vector<std::string> &args)
    {
        if (args.empty()) {
            tell("no command given; see quillo-palette --help");
            return ExitBadInput;
        }
        const std::string &name = args[0];
        if (name == "--help" || name == "-h" || name == "help") {
            m_out << Usage;
            return delivered();
        }
        if (name == "--version") {
            m_out << VersionText;
            return delivered();
        }
        std::optional<Failure> failure;
        const CommandRow *command = commandNamed(name);
        Settings settings;
        if (!command)
            failure = Failure { ExitBadInput, "unknown command \"" + name + "\"; see quillo-palette --help" };
        else
            failure = parseArguments(name, command->bit, { args.begin() + 1, args.end() }, settings);
        if (!failure && (settings.help || settings.version)) {
            m_out << (settings.help ? Usage : VersionText);
            return delivered();
        }
        m_json = settings.json;
        if (!failure)
            failure = (this->*command->run)(settings);
        if (failure) {
            tell(failure->message);
            return failure->code;
        }
        // Standard output only once the whole command succeeded: a script reads nothing from a
        // command that failed, and a change's lines only once it is saved.
        for (const std::string &line : m_lines)
            m_out << line << "\n";
        return delivered();
    }

private:
    // The exit code once the output is written: output that cannot be written (a full disk, a
    // closed pipe) is a failure a script must see.
    int delivered()
    {
        m_out.flush();
        if (m_out)
            return ExitOk;
        tell(std::string("standard output cannot be written") + (m_saved ? ", though the change was saved" : ""));
        return ExitBadInput;
    }

    // One line on standard error.
    void tell(std::string_view message) { m_err << "quillo-palette: " << oneLine(message) << "\n"; }
    // One line for standard output, printed once the command has succeeded: the text, or with
    // --json the object.
    void print(std::string line, const JsonLine &json) { m_lines.push_back(m_json ? json.str() : std::move(line)); }
    // A line printed only as text; with --json the command prints one object instead.
    void printText(std::string line)
    {
        if (!m_json)
            m_lines.push_back(std::move(line));
    }

    struct CommandRow {
        std::string_view name;
        unsigned bit;
        std::optional<Failure> (Tool::*run)(const Settings &);
    };
    // The commands, one row each: a new command is one more row and its function.
    static const CommandRow *commandNamed(std::string_view name)
    {
        static constexpr std::array<CommandRow, 6> Commands { {
            { "info", Info, &Tool::info },
            { "find", Find, &Tool::find },
            { "scan", Scan, &Tool::scan },
            { "show", Show, &Tool::show },
            { "set", Set, &Tool::set },
            { "fix-checksum", FixChecksum, &Tool::fixChecksum },
        } };
        for (const CommandRow &row : Commands)
            if (name == row.name)
                return &row;
        return nullptr;
    }

    std::optional<Failure> open(const std::string &path)
    {
        rom::RomParse parsed = rom::readRomFile(files::pathFromUtf8(path));
        if (!parsed.rom)
            return Failure { ExitBadInput, parsed.message };
        m_path = path;
        m_editor.emplace(std::move(*parsed.rom));
        return std::nullopt;
    }
    const rom::RomImage &image() const { return m_editor->image(); }

    std::optional<std::string> addressOf(std::size_t offset) const
    {
        const std::optional<std::uint32_t> address
            = rom::snesAddress(offset, image().header.mapping, image().header.fastRom);
        if (!address)
            return std::nullopt;
        return rom::snesAddressText(*address);
    }

    // An OFFSET argument: a ROM offset, or a SNES address read back through the ROM's mapping.
    static bool isOffsetText(const std::string &text) { return parseNumber(text) || rom::parseSnesAddress(text); }
    std::optional<Failure> offsetOf(const std::string &text, std::size_t &offset) const
    {
        if (const std::optional<std::size_t> n = parseNumber(text)) {
            offset = *n;
            return std::nullopt;
        }
        const std::optional<std::uint32_t> address = rom::parseSnesAddress(text);
        if (!address)
            return usage("\"" + text + "\" is not an offset or a SNES address");
        const rom::Mapping mapping = image().header.mapping;
        const std::string written = rom::snesAddressText(*address);
        if (mapping == rom::Mapping::None)
            return Failure { ExitBadInput,
                noHeaderText() + ", so " + written + " means nothing there; give a ROM offset" };
        const std::optional<std::size_t> at = rom::romOffset(*address, mapping);
        if (!at)
            return Failure { ExitBadInput,
                written + " is not ROM in a " + rom::mappingName(mapping) + " image (work RAM, registers or RAM)" };
        if (*at >= image().data.size())
            return Failure { ExitBadInput,
                written + " lies past the end of the ROM (offset " + rom::offsetText(*at) + ", "
                    + std::to_string(image().data.size()) + " bytes)" };
        offset = *at;
        return std::nullopt;
    }

    std::string noHeaderText() const
    {
        return "\"" + m_path + "\" has no internal header that scores as LoROM, HiROM or ExHiROM";
    }

    // The words given from `first` on: each a colour word, none above $7FFF unless asked for.
    // A colour #RRGGBB (given, on standard input or from a palette file) becomes its word
    // through the screen curve of --curve, the one way the tool reads a colour.
    std::optional<Failure> collectWords(const Settings &s, std::size_t first, std::vector<std::uint16_t> &words)
    {
        std::vector<std::pair<std::size_t, ColorValue>> colors; // a colour's place in `words`
        bool inputRead = false;
        for (std::size_t i = first; i < s.plain.size(); ++i) {
            if (s.plain[i] == "-") {
                if (inputRead)
                    return usage("\"-\" (the words on standard input) may be given once");
                inputRead = true;
                if (auto f = readInputWords(words, colors))
                    return f;
                continue;
            }
            const std::optional<std::uint16_t> w = rom::parseWord(s.plain[i]);
            if (!w)
                return Failure { ExitBadInput,
                    "\"" + s.plain[i] + "\" is not a colour word ($7FFF, 0x7FFF, 7FFF or #RRGGBB)" };
            if (const std::optional<ColorValue> c = rom::parseColor(s.plain[i]))
                colors.emplace_back(words.size(), *c);
            words.push_back(*w);
        }
        for (const std::string &file : s.from) {
            const palette::PaletteReadResult read = palette::readPaletteFile(files::pathFromUtf8(file));
            if (!read)
                return Failure { ExitBadInput, "palette \"" + file + "\" cannot be used: " + read.message };
            // A file of SNES words holds words, not colours that a screen showed.
            for (const ColorValue color : read.colors) {
                if (read.kind != palette::PaletteFileKind::SnesWords)
                    colors.emplace_back(words.size(), color);
                words.push_back(palette::wordOf(color));
            }
        }
        if (words.size() > MaxWords)
            return Failure { ExitBadInput,
                std::to_string(words.size()) + " words given, more than the " + std::to_string(MaxWords)
                    + " a command takes" };
        if (!colors.empty() || s.curve != "auto") {
            std::vector<ColorValue> given;
            for (const auto &[at, color] : colors)
                given.push_back(color);
            std::optional<palette::ScreenCurve> curve;
            if (auto f = chooseCurve(s.curve, given, false, curve))
                return f;
            for (const auto &[at, color] : colors)
                words[at] = curve->wordOf(color);
        }
        if (!s.keepBit15)
            for (const std::uint16_t w : words)
                if (w > 0x7FFF)
                    return Failure { ExitBadInput,
                        rom::wordText(w)
                            + " has bit 15 set, which is not part of a colour; give --keep-bit15 to use it as it is" };
        return std::nullopt;
    }

    static std::string hex4(std::uint16_t value)
    {
        char text[8];
        std::snprintf(text, sizeof text, "$%04X", static_cast<unsigned>(value));
        return text;
    }

    // The words on standard input, as parseWordList reads them.
    std::optional<Failure> readInputWords(
        std::vector<std::uint16_t> &words, std::vector<std::pair<std::size_t, ColorValue>> &colors) const
    {
        std::string text(MaxInputBytes + 1, '\0');
        m_in.read(text.data(), static_cast<std::streamsize>(text.size()));
        if (m_in.bad())
            return Failure { ExitBadInput, "standard input cannot be read" };
        text.resize(static_cast<std::size_t>(m_in.gcount()));
        if (text.size() > MaxInputBytes)
            return Failure { ExitBadInput,
                "standard input holds more than the " + std::to_string(MaxInputBytes) + " bytes read for words" };
        const rom::WordList list = rom::parseWordList(text, MaxWords);
        if (!list.words)
            return Failure { ExitBadInput, "standard input: " + list.message };
        for (const auto &[at, color] : list.colors)
            colors.emplace_back(words.size() + at, color);
        words.insert(words.end(), list.words->begin(), list.words->end());
        return std::nullopt;
    }

    std::optional<Failure> info(const Settings &s)
    {
        if (s.plain.size() != 1)
            return usage("info takes one ROM");
        if (auto f = open(s.plain[0]))
            return f;
        const rom::RomImage &r = image();
        const rom::HeaderInfo &h = r.header;
        const bool found = h.mapping != rom::Mapping::None;
        const auto known = [found](auto value) { return found ? std::optional(value) : std::nullopt; };
        const std::optional<std::string> title = known(h.title);
        const std::optional<std::string> stored = known(hex4(h.storedChecksum));
        const std::optional<std::string> complement = known(hex4(h.storedComplement));
        const std::optional<std::string> computed = known(hex4(r.computedChecksum()));
        const std::optional<bool> right = known(r.checksumIsRight());
        const std::optional<bool> fast = known(h.fastRom);
        printText("title: " + title.value_or("-"));
        printText(std::string("mapping: ") + rom::mappingName(h.mapping));
        printText(std::string("speed: ") + (fast ? (*fast ? "FastROM (3.58 MHz)" : "SlowROM (2.68 MHz)") : "-"));
        printText("size: " + std::to_string(r.data.size()) + " bytes");
        printText(std::string("copier header: ") + (r.copierHeader.empty() ? "no" : "yes"));
        printText("checksum stored: " + stored.value_or("-") + (found ? " (complement " + *complement + ")" : ""));
        printText("checksum computed: " + computed.value_or("-"));
        printText(std::string("checksum: ") + (right ? (*right ? "ok" : "bad") : "-"));
        if (m_json)
            m_lines.push_back(JsonLine()
                                  .maybeText("title", title)
                                  .text("mapping", rom::mappingName(h.mapping))
                                  .flag("fast_rom", fast)
                                  .number("size", r.data.size())
                                  .flag("copier_header", !r.copierHeader.empty())
                                  .maybeText("checksum_stored", stored)
                                  .maybeText("complement_stored", complement)
                                  .maybeText("checksum_computed", computed)
                                  .flag("checksum_ok", right)
                                  .str());
        if (!found)
            tell(noHeaderText() + ": offsets only");
        return std::nullopt;
    }

    std::optional<Failure> find(const Settings &s)
    {
        const rom::SearchOptions options { .anyOrder = s.anyOrder,
            .window = s.window,
            .tolerance = s.tolerance,
            .ignoreBit15 = s.ignoreBit15,
            .minimumMatched = s.atLeast,
            .limit = s.limit };
        if (s.plain.empty())
            return usage("find takes a ROM and at least one WORD");
        std::vector<std::uint16_t> picks;
        if (auto f = collectWords(s, 1, picks))
            return f;
        if (picks.empty())
            return usage("find takes a ROM and at least one WORD");
        if (options.anyOrder && options.minimumMatched > picks.size())
            return usage("--at-least asks for more words than were given");
        if (auto f = open(s.plain[0]))
            return f;
        const rom::SearchResult found = rom::searchPalette(image().data, picks, options);
        if (found.total == 0)
            return Failure { ExitNotFound, "not found" };
        const std::size_t listed = found.hits.size();
        for (const rom::SearchHit &hit : found.hits) {
            const std::optional<std::string> address = addressOf(hit.offset);
            print(rom::offsetText(hit.offset) + " " + address.value_or("-") + " " + std::to_string(hit.matched),
                JsonLine()
                    .number("offset", hit.offset)
                    .maybeText("address", address)
                    .number("matched", hit.matched)
                    .number("span", hit.span));
        }
        if (found.total > listed)
            tell(std::to_string(found.total) + " hits; the best " + std::to_string(listed) + " are listed");
        return std::nullopt;
    }

    // The curve asked for: a built-in one by name, a curve file, or on "auto" the built-in one
    // under which the most of `colors` are exact (told, when `always` or when it is not bit
    // replication).
    std::optional<Failure> chooseCurve(const std::string &asked, const std::vector<ColorValue> &colors, bool always,
        std::optional<palette::ScreenCurve> &curve)
    {
        if (asked == "auto") {
            std::vector<ColorValue> distinct(colors);
            std::sort(distinct.begin(), distinct.end());
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            const palette::CurveGuess guess = palette::guessCurve(distinct);
            curve = palette::builtInCurve(guess.curve);
            if (always || guess.curve != palette::BuiltInCurve::BitReplication) {
                char share[32];
                std::snprintf(share, sizeof share, "%.1f%%", 100.0 * guess.share());
                tell("curve: " + std::string(palette::builtInCurveName(guess.curve))
                    + " (auto: " + std::to_string(guess.exact) + " of " + std::to_string(guess.colors)
                    + " colours exact, " + share + ")");
            }
            return std::nullopt;
        }
        if (const std::optional<palette::BuiltInCurve> which = palette::builtInCurveNamed(asked)) {
            curve = palette::builtInCurve(*which);
        } else {
            const palette::CurveParse parsed = palette::readCurveFile(files::pathFromUtf8(asked));
            if (!parsed.curve)
                return Failure { ExitBadInput, "curve \"" + asked + "\" cannot be used: " + parsed.message };
            curve = *parsed.curve;
        }
        if (always)
            tell("curve: " + asked);
        return std::nullopt;
    }

    std::optional<Failure> scan(const Settings &s)
    {
        if (s.plain.size() != 2)
            return usage("scan takes a ROM and a PICTURE");
        if (s.window != 4 && s.window != 8 && s.window != 16)
            return usage("scan's --window takes 4, 8 or 16");
        const std::size_t atLeast = s.atLeast == 0 ? 3 : s.atLeast;
        if (atLeast > s.window - 1)
            return usage("--at-least asks for more words than a window of " + std::to_string(s.window)
                + " holds beside its colour 0");
        // What the decoder writes on standard error goes into the one line that tells why
        // the picture cannot be used, and is dropped when it can.
        ErrorOutputCapture decoderOutput;
        const viewer::LoadResult loaded = viewer::loadPicture(QString::fromStdString(s.plain[1]));
        const std::string decoderSaid = decoderOutput.finish();
        if (!loaded.ok())
            return Failure { ExitBadInput,
                "picture \"" + s.plain[1] + "\" cannot be used: " + loaded.reason().toStdString() + " (Err number "
                    + std::to_string(loaded.number()) + ")" + (decoderSaid.empty() ? "" : "; " + decoderSaid) };
        if (auto f = open(s.plain[0]))
            return f;
        const std::vector<palette::ColorCount> counts = viewer::countPictureColors(loaded.picture());
        std::optional<palette::ScreenCurve> curve;
        if (auto f = chooseCurve(s.curve, palette::colorsOf(counts), true, curve))
            return f;
        const palette::PictureWords words = palette::wordsUnder(*curve, counts);
        const rom::ScanResult found = rom::scanPalettes(
            image().data, words.words, { .window = s.window, .atLeast = atLeast, .limit = s.limit });
        if (found.total == 0)
            return Failure { ExitNotFound, "not found" };
        for (const rom::ScanHit &hit : found.hits) {
            const std::optional<std::string> address = addressOf(hit.offset);
            const double share
                = words.pixels ? 100.0 * static_cast<double>(hit.pixels) / static_cast<double>(words.pixels) : 0.0;
            char shareText[32];
            std::snprintf(shareText, sizeof shareText, "%.1f%%", share);
            print(rom::offsetText(hit.offset) + " " + address.value_or("-") + " " + std::to_string(hit.matched) + " "
                    + shareText,
                JsonLine()
                    .number("offset", hit.offset)
                    .maybeText("address", address)
                    .number("matched", hit.matched)
                    .number("distinct", hit.distinct)
                    .number("window", hit.window)
                    .number("pixels", hit.pixels)
                    .text("share", std::string(shareText, std::strlen(shareText) - 1)));
        }
        if (found.total > found.hits.size())
            tell(std::to_string(found.total) + " hits; the best " + std::to_string(found.hits.size()) + " are listed");
        return std::nullopt;
    }

    std::optional<Failure> show(const Settings &s)
    {
        if (s.plain.size() < 2 || s.plain.size() > 3)
            return usage("show takes a ROM, an OFFSET and an optional COUNT");
        if (!isOffsetText(s.plain[1]))
            return usage("\"" + s.plain[1] + "\" is not an offset or a SNES address");
        std::size_t count = 16;
        if (s.plain.size() == 3) {
            const std::optional<std::size_t> n = parseNumber(s.plain[2]);
            if (!n || *n == 0)
                return usage("\"" + s.plain[2] + "\" is not a count of words");
            count = *n;
        }
        if (auto f = open(s.plain[0]))
            return f;
        std::size_t offset = 0;
        if (auto f = offsetOf(s.plain[1], offset))
            return f;
        const std::size_t size = image().data.size();
        if (offset >= size || (size - offset) / 2 < count)
            return Failure { ExitBadInput,
                std::to_string(count) + " words from " + rom::offsetText(offset) + " run past the end of the ROM ("
                    + std::to_string(size) + " bytes)" };
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = offset + 2 * i;
            const std::uint16_t w = *m_editor->wordAt(at);
            const std::string color = rom::colorText(palette::colorOf(w));
            print(rom::offsetText(at) + " " + rom::wordText(w) + " " + rom::wordBytesText(w) + " " + color,
                JsonLine()
                    .number("offset", at)
                    .maybeText("address", addressOf(at))
                    .text("word", rom::wordText(w))
                    .text("bytes", rom::wordBytesText(w))
                    .text("color", color));
        }
        return std::nullopt;
    }

    // The output choice (-o OUT | --in-place) and the patch names, checked: no two of the ROM,
    // the output and the patches may be one file, whatever names reach it.
    std::optional<Failure> checkOutput(const Settings &s, std::string &path)
    {
        if (s.inPlace == !s.output.empty())
            return usage("give either -o OUT or --in-place");
        if (s.plain.empty())
            return usage("no ROM given");
        path = s.inPlace ? s.plain[0] : s.output;
        if (!s.ips.empty() && rom::patchKindOf(files::pathFromUtf8(s.ips)) != rom::PatchKind::Ips)
            return usage("--ips takes a file name ending in .ips");
        if (!s.bps.empty() && rom::patchKindOf(files::pathFromUtf8(s.bps)) != rom::PatchKind::Bps)
            return usage("--bps takes a file name ending in .bps");
        const std::array<std::pair<std::string_view, const std::string *>, 4> files { {
            { "the ROM", &s.plain[0] },
            { "-o", s.inPlace ? nullptr : &s.output },
            { "--ips", s.ips.empty() ? nullptr : &s.ips },
            { "--bps", s.bps.empty() ? nullptr : &s.bps },
        } };
        for (std::size_t i = 0; i < files.size(); ++i)
            for (std::size_t j = i + 1; j < files.size(); ++j)
                if (files[i].second && files[j].second && sameFile(*files[i].second, *files[j].second))
                    return usage(std::string(files[j].first) + " and " + std::string(files[i].first)
                        + " name the same file, \"" + *files[j].second + "\""
                        + (i == 0 && j == 1 ? "; to change the ROM itself give --in-place" : ""));
        return std::nullopt;
    }

    // A checksum is fixed on every save; a file without a header is written only when asked.
    std::optional<Failure> checkChecksum(const Settings &s) const
    {
        const bool hasHeader = image().header.mapping != rom::Mapping::None;
        if (!hasHeader && !s.noChecksum)
            return Failure { ExitBadInput,
                noHeaderText() + ", so no checksum can be fixed; give --no-checksum to write it without one" };
        if (hasHeader && s.noChecksum)
            return Failure { ExitBadInput,
                "--no-checksum is for a file without an internal header; \"" + m_path + "\" has a "
                    + rom::mappingName(image().header.mapping) + " header, whose checksum every save fixes" };
        return std::nullopt;
    }

    std::optional<Failure> saveAndPatch(const Settings &s, const std::string &path)
    {
        // The patches first: they are made from the edited bytes with the checksum as the save
        // stores it, and a patch that cannot be written leaves the ROM as it was.
        std::string written;
        for (const std::string &patch : { s.ips, s.bps }) {
            if (patch.empty())
                continue;
            const rom::SaveResult result = m_editor->exportPatch(files::pathFromUtf8(patch));
            if (!result.saved)
                return Failure { ExitBadInput, result.message + written };
            if (!result.message.empty())
                tell(result.message); // what the save could not keep, an owner
            written += (written.empty() ? " (written: \"" : ", \"") + patch + "\"";
        }
        const rom::RomEditor::Saved saved = m_editor->save(files::pathFromUtf8(path));
        if (!saved.result.saved)
            return Failure { ExitBadInput, saved.result.message + (written.empty() ? "" : written + ")") };
        if (!saved.result.message.empty())
            tell(saved.result.message);
        m_saved = true;
        return std::nullopt;
    }

    std::optional<Failure> set(const Settings &s)
    {
        std::string path;
        if (auto f = checkOutput(s, path))
            return f;
        if (s.plain.size() < 2)
            return usage("set takes a ROM, an OFFSET and at least one WORD");
        if (!isOffsetText(s.plain[1]))
            return usage("\"" + s.plain[1] + "\" is not an offset or a SNES address");
        std::vector<std::uint16_t> words;
        if (auto f = collectWords(s, 2, words))
            return f;
        if (words.empty())
            return usage("set takes a ROM, an OFFSET and at least one WORD");
        if (auto f = open(s.plain[0]))
            return f;
        std::size_t offset = 0;
        if (auto f = offsetOf(s.plain[1], offset))
            return f;
        if (auto f = checkChecksum(s))
            return f;
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::size_t at = offset + 2 * i;
            const std::optional<std::uint16_t> old = m_editor->wordAt(at);
            if (!old)
                break;
            print(rom::offsetText(at) + " " + rom::wordText(*old) + " -> " + rom::wordText(words[i]),
                JsonLine()
                    .number("offset", at)
                    .maybeText("address", addressOf(at))
                    .text("old", rom::wordText(*old))
                    .text("new", rom::wordText(words[i])));
        }
        if (!m_editor->writeWords(offset, words))
            return Failure { ExitBadInput,
                std::to_string(words.size()) + " words from " + rom::offsetText(offset)
                    + " run past the end of the ROM (" + std::to_string(image().data.size()) + " bytes)" };
        return saveAndPatch(s, path);
    }

    std::optional<Failure> fixChecksum(const Settings &s)
    {
        std::string path;
        if (auto f = checkOutput(s, path))
            return f;
        if (s.plain.size() != 1)
            return usage("fix-checksum takes one ROM");
        if (auto f = open(s.plain[0]))
            return f;
        if (image().header.mapping == rom::Mapping::None)
            return Failure { ExitBadInput, noHeaderText() + ": no checksum to fix" };
        if (auto f = saveAndPatch(s, path))
            return f;
        const std::string checksum = hex4(image().header.storedChecksum);
        print("checksum: " + checksum, JsonLine().text("checksum", checksum));
        return std::nullopt;
    }

    std::istream &m_in;
    std::ostream &m_out;
    std::ostream &m_err;
    bool m_json = false;
    bool m_saved = false; // a file was changed: told when the output after it fails
    std::vector<std::string> m_lines;
    std::string m_path;
    std::optional<rom::RomEditor> m_editor;
};

} // namespace

int runPaletteTool(const std::vector<std::string> &args, std::istream &in, std::ostream &out, std::ostream &err)
{
    return Tool(in, out, err).run(args);
}

} // namespace cli
