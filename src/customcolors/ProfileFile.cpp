// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "customcolors/ProfileFile.h"
#include "files/AtomicSave.h"
#include "files/FileAccess.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace modINI {

namespace {

// The value as the profile format reads it is at most this long.
constexpr std::size_t MaxValueLength = 254;

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char asciiLower(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// One line of the file: [begin, end) its text without the line break, next where the next
// line starts (the file's size after the last line).
struct Line {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

std::vector<Line> splitLines(std::string_view content)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t lf = content.find('\n', pos);
        const std::size_t stop = lf == std::string_view::npos ? content.size() : lf;
        std::size_t end = stop;
        if (end > pos && content[end - 1] == '\r')
            --end;
        lines.push_back({ pos, end, lf == std::string_view::npos ? content.size() : lf + 1 });
        pos = lines.back().next;
    }
    return lines;
}

// The section a line opens, if it is a section line.
std::optional<std::string_view> sectionName(std::string_view line)
{
    const std::string_view t = trimmed(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimmed(t.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
    // Offset of the value's first character within the line, past the '='.
    std::size_t afterEquals;
};

std::optional<KeyLine> keyLine(std::string_view line)
{
    const std::string_view t = trimmed(line);
    if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[')
        return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return KeyLine { trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)), equals + 1 };
}

// Where a key stands in a profile text, and where its section ends.
struct Found {
    std::optional<std::size_t> sectionLine; // index of the section's line
    std::optional<std::size_t> keyLine; // index of the key's line
    std::size_t lastContentLine = 0; // last non-blank line of the section (its own line at least)
};

Found find(std::string_view content, const std::vector<Line> &lines, std::string_view section, std::string_view key)
{
    Found found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = content.substr(lines[i].begin, lines[i].end - lines[i].begin);
        const auto name = sectionName(text);
        if (found.sectionLine) {
            if (name)
                break;
            if (!trimmed(text).empty())
                found.lastContentLine = i;
            if (!found.keyLine) {
                const auto k = keyLine(text);
                if (k && sameName(k->key, key))
                    found.keyLine = i;
            }
        } else if (name && sameName(*name, section)) {
            found.sectionLine = i;
            found.lastContentLine = i;
        }
    }
    return found;
}

std::string cutValue(std::string_view value)
{
    const std::size_t nul = value.find('\0');
    if (nul != std::string_view::npos)
        value = value.substr(0, nul);
    return std::string(value.substr(0, MaxValueLength));
}

std::string_view withoutQuotes(std::string_view value)
{
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        return value.substr(1, value.size() - 2);
    return value;
}

SaveResult failure(const fs::path &file, const std::string &reason)
{
    return { false, "The settings file \"" + file.string() + "\" could not be saved: " + reason + ".", {} };
}

// A settings file is a few lines; one this large is not one, and is not read whole.
constexpr std::size_t LargestSettingsFile = 1024 * 1024;

// The whole file, or nothing when it does not exist; the failure when it cannot be read.
struct Contents {
    bool exists = false;
    std::string bytes;
    files::Failure failure;
};

Contents readAll(const fs::path &file)
{
    Contents c;
    files::ReadResult read = files::readFile(file, LargestSettingsFile);
    if (read.failure.fault == files::Fault::NotFound)
        return c;
    c.exists = true;
    c.failure = read.failure;
    if (read.bytes)
        c.bytes = std::move(*read.bytes);
    return c;
}

// The line break the file already uses, "\n" for a new file.
std::string_view lineBreakOf(std::string_view content)
{
    const std::size_t lf = content.find('\n');
    return lf != std::string_view::npos && lf > 0 && content[lf - 1] == '\r' ? "\r\n" : "\n";
}

std::string withValue(std::string_view content, std::string_view section, std::string_view key, std::string_view value)
{
    const std::vector<Line> lines = splitLines(content);
    const Found found = find(content, lines, section, key);
    const std::string_view br = lineBreakOf(content);
    std::string out;
    out.reserve(content.size() + section.size() + key.size() + value.size() + 8);

    if (found.keyLine) {
        // Everything up to and including the '=' stays; the old value gives way to the new one.
        const Line &line = lines[*found.keyLine];
        const std::string_view text = content.substr(line.begin, line.end - line.begin);
        const std::size_t valueStart = line.begin + keyLine(text)->afterEquals;
        out.append(content.substr(0, valueStart));
        out.append(value);
        out.append(content.substr(line.end));
        return out;
    }
    const std::string newKeyLine = std::string(key) + "=" + std::string(value);
    if (found.sectionLine) {
        // A new key goes after the section's last line that is not blank.
        const Line &last = lines[found.lastContentLine];
        out.append(content.substr(0, last.end));
        if (last.next == last.end) {
            // The file ends on that line without a line break.
            out.append(br);
            out.append(newKeyLine);
            return out;
        }
        out.append(content.substr(last.end, last.next - last.end));
        out.append(newKeyLine);
        out.append(br);
        out.append(content.substr(last.next));
        return out;
    }
    out.append(content);
    if (!content.empty() && content.back() != '\n')
        out.append(br);
    out.append("[");
    out.append(section);
    out.append("]");
    out.append(br);
    out.append(newKeyLine);
    out.append(br);
    return out;
}

bool hasLineBreakOrNul(std::string_view s)
{
    return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

} // namespace

fs::path SettingsLocation(std::string_view bareName)
{
    return files::platformFiles().settingsFolder() / fs::path(std::string(bareName));
}

std::string ReadIniString(
    const fs::path &file, std::string_view section, std::string_view key, std::string_view defaultValue)
{
    const Contents c = readAll(file);
    if (c.exists && !c.failure) {
        const std::vector<Line> lines = splitLines(c.bytes);
        const Found found = find(c.bytes, lines, section, key);
        if (found.keyLine) {
            const Line &line = lines[*found.keyLine];
            const auto k = keyLine(std::string_view(c.bytes).substr(line.begin, line.end - line.begin));
            return cutValue(withoutQuotes(k->value));
        }
    }
    return cutValue(defaultValue);
}

SaveResult WriteIniString(const fs::path &given, std::string_view section, std::string_view key, std::string_view value)
{
    if (hasLineBreakOrNul(section) || hasLineBreakOrNul(key) || hasLineBreakOrNul(value))
        return failure(given, "the text to store holds a line break");

    const fs::path folder = given.parent_path();
    if (!folder.empty()) {
        if (const files::Failure f = files::platformFiles().makeFolders(folder))
            return failure(given, "its folder could not be made (" + files::describe(f, true) + ")");
    }
    // The other lines of the file stay as they are, so it is read first (a link followed).
    const Contents c = readAll(given);
    if (c.failure)
        return failure(given, "the file could not be read (" + files::describe(c.failure, false) + ")");
    const files::SaveOutcome saved = files::saveFile(given, withValue(c.bytes, section, key, value));
    if (!saved.saved) {
        SaveResult result = failure(given, files::describe(saved.failure, true));
        if (!saved.damage.empty())
            result.Message += " " + saved.damage;
        return result;
    }
    SaveResult result;
    for (const std::string &note : saved.notes)
        result.Note += (result.Note.empty() ? "" : " ") + note;
    return result;
}

std::string ReadIniString(std::string_view section, std::string_view key, std::string_view defaultValue)
{
    return ReadIniString(SettingsFileToRead(SettingsLocation(SettingsFileName),
                             files::platformFiles().earlierSettingsFiles(SettingsFileName)),
        section, key, defaultValue);
}

std::string SettingsFileProblem(const fs::path &file)
{
    const Contents c = readAll(file);
    if (!c.failure)
        return {};
    return "The settings file \"" + file.string() + "\" cannot be read: " + files::describe(c.failure, false) + ".";
}

std::string SettingsFileProblem()
{
    return SettingsFileProblem(SettingsFileToRead(
        SettingsLocation(SettingsFileName), files::platformFiles().earlierSettingsFiles(SettingsFileName)));
}

fs::path SettingsFileToRead(const fs::path &own, const std::vector<fs::path> &earlier)
{
    const files::FileAccess &access = files::platformFiles();
    files::FileFacts facts;
    // Only a file that is certainly not there gives way: one that cannot be looked at is read
    // (and fails to read) as the program's own.
    if (access.inspect(own, facts) || facts.exists)
        return own;
    for (const fs::path &file : earlier)
        if (!access.inspect(file, facts) && facts.regular)
            return file;
    return own;
}

SaveResult WriteIniString(std::string_view section, std::string_view key, std::string_view value)
{
    return WriteIniString(SettingsLocation(SettingsFileName), section, key, value);
}

} // namespace modINI
