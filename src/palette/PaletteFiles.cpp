// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "palette/PaletteFiles.h"
#include "color/WordText.h"
#include "palette/SnesLevels.h"

#include "files/AtomicSave.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace palette {

namespace {

constexpr std::string_view GimpSignature = "GIMP Palette";
constexpr std::string_view JascSignature = "JASC-PAL";
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t RgbTableBytes = FixedPaletteColors * 3;
constexpr std::size_t ActWithCountBytes = RgbTableBytes + 4;
constexpr std::size_t MaxSnesWordBytes = FixedPaletteColors * 2;

ColorValue rgb(unsigned r, unsigned g, unsigned b)
{
    return static_cast<ColorValue>(r | (g << 8) | (b << 16));
}

// The channels by mask, so that any value, a system-colour reference included, has three.
unsigned red(ColorValue c)
{
    return static_cast<std::uint32_t>(c) & 0xFFu;
}
unsigned green(ColorValue c)
{
    return (static_cast<std::uint32_t>(c) >> 8) & 0xFFu;
}
unsigned blue(ColorValue c)
{
    return (static_cast<std::uint32_t>(c) >> 16) & 0xFFu;
}

char lowerAscii(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// The name's suffix from its last '.', lowercase, ".gpl"; empty when the last part has none.
std::string suffixOf(std::string_view fileName)
{
    const std::size_t slash = fileName.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = base.find_last_of('.');
    if (dot == std::string_view::npos)
        return {};
    std::string suffix(base.substr(dot));
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), lowerAscii);
    return suffix;
}

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// True when every byte could stand in a plain text file: printable ASCII, blanks and line
// breaks, or bytes of a non-ASCII encoding.
bool looksLikeText(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char ch) {
        const auto b = static_cast<unsigned char>(ch);
        return b >= 0x20 || ch == '\t' || ch == '\n' || ch == '\r';
    });
}

PaletteReadResult refused(PaletteFileKind kind, std::string message)
{
    PaletteReadResult result;
    result.kind = kind;
    result.message = std::move(message);
    return result;
}

std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// The lines of a text file, each without its line break (LF or CR LF); a last line without a
// break counts. Refuses a NUL byte and over-long lines, with the line's number.
class TextLines {
public:
    explicit TextLines(std::string_view text) : m_rest(text) { }

    // The next line, or nothing at the end or on a fault (then message() says which).
    std::optional<std::string_view> next()
    {
        if (m_rest.empty() || !m_message.empty())
            return std::nullopt;
        const std::size_t end = m_rest.find('\n');
        std::string_view line = m_rest.substr(0, end);
        m_rest = end == std::string_view::npos ? std::string_view() : m_rest.substr(end + 1);
        ++m_number;
        if (line.size() > MaxPaletteLineLength) {
            m_message = "Line " + std::to_string(m_number) + " is longer than " + std::to_string(MaxPaletteLineLength)
                + " characters.";
            return std::nullopt;
        }
        if (line.find('\0') != std::string_view::npos) {
            m_message = "Line " + std::to_string(m_number) + " holds a NUL byte: this is not a text file.";
            return std::nullopt;
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }
    std::size_t number() const { return m_number; }
    const std::string &message() const { return m_message; }

private:
    std::string_view m_rest;
    std::size_t m_number = 0;
    std::string m_message;
};

// Splits off the next run of non-blank characters.
std::string_view nextField(std::string_view &line)
{
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    std::size_t end = 0;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end);
    return field;
}

// A decimal number of digits only, nothing when it has other characters or exceeds `limit`.
std::optional<unsigned> decimal(std::string_view field, unsigned limit)
{
    if (field.empty())
        return std::nullopt;
    unsigned value = 0;
    for (char ch : field) {
        if (!isDigit(ch))
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(ch - '0');
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

// Three channel numbers from the start of `line`, leaving the rest (a GIMP colour's name).
std::optional<ColorValue> channelTriplet(std::string_view &line)
{
    std::array<unsigned, 3> channels {};
    for (unsigned &c : channels) {
        const std::optional<unsigned> value = decimal(nextField(line), 255);
        if (!value)
            return std::nullopt;
        c = *value;
    }
    return rgb(channels[0], channels[1], channels[2]);
}

std::string lineFault(std::size_t number, std::string_view what)
{
    return "Line " + std::to_string(number) + " " + std::string(what);
}

std::string tooManyColors()
{
    return "It holds more than " + std::to_string(MaxPaletteColors) + " colors, more than Quillo reads.";
}

// A GIMP field line: a word of letters, digits and '_' ending in ':' ("Name:", "Columns:").
bool isFieldLine(std::string_view line, std::string_view &value)
{
    std::size_t i = 0;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_'))
        ++i;
    if (i == 0 || i >= line.size() || line[i] != ':' || isDigit(line[0]))
        return false;
    value = trimmed(line.substr(i + 1));
    return true;
}

PaletteReadResult parseGimp(std::string_view text)
{
    TextLines lines(text);
    (void)lines.next(); // The signature, checked by the caller.
    PaletteReadResult result;
    result.kind = PaletteFileKind::Gimp;
    while (const std::optional<std::string_view> read = lines.next()) {
        std::string_view line = trimmed(*read);
        std::string_view value;
        if (line.empty() || line.front() == '#')
            continue;
        if (isFieldLine(line, value)) {
            if (line.starts_with("Name:"))
                result.name = std::string(value);
            continue;
        }
        const std::optional<ColorValue> color = channelTriplet(line);
        if (!color)
            return refused(PaletteFileKind::Gimp,
                lineFault(
                    lines.number(), "is not a color: a color is three numbers from 0 to 255, then an optional name."));
        if (result.colors.size() == MaxPaletteColors)
            return refused(PaletteFileKind::Gimp, tooManyColors());
        result.colors.push_back(*color);
    }
    if (!lines.message().empty())
        return refused(PaletteFileKind::Gimp, lines.message());
    if (result.colors.empty())
        return refused(PaletteFileKind::Gimp, "The GIMP palette holds no colors.");
    return result;
}

PaletteReadResult parseJasc(std::string_view text)
{
    TextLines lines(text);
    (void)lines.next(); // The signature, checked by the caller.
    const std::optional<std::string_view> version = lines.next();
    if (!version || trimmed(*version) != "0100") {
        if (!lines.message().empty())
            return refused(PaletteFileKind::Jasc, lines.message());
        return refused(PaletteFileKind::Jasc,
            "Line 2 should be the version 0100 of the JASC palette, but it is "
                + (version ? quoted(trimmed(*version).substr(0, 20)) : std::string("missing")) + ".");
    }
    const std::optional<std::string_view> countLine = lines.next();
    if (!countLine)
        return refused(PaletteFileKind::Jasc,
            lines.message().empty() ? "Line 3, the number of colors, is missing." : lines.message());
    const std::string_view countText = trimmed(*countLine);
    const bool digitsOnly = !countText.empty() && std::all_of(countText.begin(), countText.end(), isDigit);
    const std::optional<unsigned> count = decimal(countText, MaxPaletteColors);
    if (digitsOnly && !count)
        return refused(PaletteFileKind::Jasc,
            "It says it holds " + std::string(countText.substr(0, 20)) + " colors, more than the "
                + std::to_string(MaxPaletteColors) + " Quillo reads.");
    if (!count || *count == 0)
        return refused(PaletteFileKind::Jasc,
            "Line 3 should be the number of colors, but it is " + quoted(countText.substr(0, 20)) + ".");

    PaletteReadResult result;
    result.kind = PaletteFileKind::Jasc;
    result.colors.reserve(*count);
    while (result.colors.size() < *count) {
        const std::optional<std::string_view> read = lines.next();
        if (!read) {
            if (!lines.message().empty())
                return refused(PaletteFileKind::Jasc, lines.message());
            return refused(PaletteFileKind::Jasc,
                "It says it holds " + std::to_string(*count) + " colors, but it ends after "
                    + std::to_string(result.colors.size()) + ".");
        }
        std::string_view line = *read;
        std::optional<ColorValue> color = channelTriplet(line);
        // Some writers add a fourth number, the alpha, which a row has no use for.
        const std::string_view alpha = nextField(line);
        if (color && !alpha.empty() && !decimal(alpha, 255))
            color.reset();
        if (!color || !trimmed(line).empty())
            return refused(PaletteFileKind::Jasc,
                lineFault(lines.number(), "is not a color: a color is three numbers from 0 to 255."));
        result.colors.push_back(*color);
    }
    return result;
}

PaletteReadResult parseRgbTable(std::string_view bytes, PaletteFileKind kind, std::size_t count)
{
    PaletteReadResult result;
    result.kind = kind;
    result.colors.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i * 3 + k]); };
        result.colors.push_back(rgb(at(0), at(1), at(2)));
    }
    return result;
}

PaletteReadResult parseActWithCount(std::string_view bytes)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
    const unsigned count = (byte(RgbTableBytes) << 8) | byte(RgbTableBytes + 1);
    if (count == 0)
        return refused(PaletteFileKind::AdobeColorTable, "The Adobe color table says it holds no colors.");
    if (count > FixedPaletteColors)
        return refused(PaletteFileKind::AdobeColorTable,
            "The Adobe color table says it holds " + std::to_string(count) + " colors, but it has room for "
                + std::to_string(FixedPaletteColors) + ".");
    // The transparent index that follows has no meaning for a row and is not read.
    return parseRgbTable(bytes, PaletteFileKind::AdobeColorTable, count);
}

PaletteReadResult parseSnesWords(std::string_view bytes)
{
    if (bytes.size() % 2 != 0)
        return refused(PaletteFileKind::SnesWords,
            "It holds " + std::to_string(bytes.size())
                + " bytes, an odd number: SNES palette words are two bytes each.");
    if (bytes.size() > MaxSnesWordBytes)
        return refused(PaletteFileKind::SnesWords,
            "It holds " + std::to_string(bytes.size()) + " bytes, but a file of SNES palette words holds at most "
                + std::to_string(MaxSnesWordBytes) + " (the console's " + std::to_string(FixedPaletteColors)
                + " colors).");
    PaletteReadResult result;
    result.kind = PaletteFileKind::SnesWords;
    result.colors.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const unsigned word = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (word & 0x8000u)
            ++result.wordsWithBit15;
        result.colors.push_back(colorOf(static_cast<SnesWord>(word & 0x7FFFu)));
    }
    return result;
}

std::string sizeFault(std::string_view bytes, std::string_view expected)
{
    return "It holds " + std::to_string(bytes.size()) + " bytes, but " + std::string(expected) + ".";
}

} // namespace

std::string_view paletteKindName(PaletteFileKind kind)
{
    switch (kind) {
    case PaletteFileKind::Gimp:
        return "GIMP palette";
    case PaletteFileKind::Jasc:
        return "JASC palette";
    case PaletteFileKind::AdobeColorTable:
        return "Adobe color table";
    case PaletteFileKind::RawRgb:
        return "raw RGB palette";
    case PaletteFileKind::SnesWords:
        return "file of SNES palette words";
    }
    return "palette";
}

PaletteReadResult parsePalette(std::string_view bytes, std::string_view fileName)
{
    const std::string suffix = suffixOf(fileName);
    const PaletteFileKind suffixKind = suffix == ".gpl" ? PaletteFileKind::Gimp
        : suffix == ".act"                              ? PaletteFileKind::AdobeColorTable
        : suffix == ".bin"                              ? PaletteFileKind::SnesWords
        : suffix == ".pal"                              ? PaletteFileKind::Jasc
                                                        : PaletteFileKind::RawRgb;
    if (bytes.empty())
        return refused(suffixKind, "The file is empty.");
    if (bytes.size() > MaxPaletteFileBytes)
        return refused(suffixKind,
            "It holds " + std::to_string(bytes.size()) + " bytes, more than the " + std::to_string(MaxPaletteFileBytes)
                + " a palette file may have.");

    std::string_view text = bytes;
    if (text.starts_with(Utf8Bom))
        text.remove_prefix(Utf8Bom.size());
    if (text.starts_with(GimpSignature))
        return parseGimp(text);
    if (text.starts_with(JascSignature))
        return parseJasc(text);
    if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "PAL ")
        return refused(suffixKind, "It is a RIFF palette, a kind Quillo does not read.");

    if (suffix == ".gpl")
        return refused(PaletteFileKind::Gimp, "It does not start with \"GIMP Palette\", as a GIMP palette does.");
    if (suffix == ".act") {
        if (bytes.size() == ActWithCountBytes)
            return parseActWithCount(bytes);
        if (bytes.size() == RgbTableBytes)
            return parseRgbTable(bytes, PaletteFileKind::AdobeColorTable, FixedPaletteColors);
        return refused(PaletteFileKind::AdobeColorTable, sizeFault(bytes, "an Adobe color table holds 768 or 772"));
    }
    if (suffix == ".bin")
        return parseSnesWords(bytes);
    if (bytes.size() == ActWithCountBytes)
        return parseActWithCount(bytes);
    if (bytes.size() == RgbTableBytes)
        return parseRgbTable(bytes, PaletteFileKind::RawRgb, FixedPaletteColors);
    if (suffix == ".pal")
        return refused(PaletteFileKind::Jasc,
            looksLikeText(bytes) ? "It does not start with \"JASC-PAL\", as a JASC palette does."
                                 : sizeFault(bytes, "a raw RGB palette holds 768"));
    if (looksLikeText(bytes))
        return refused(PaletteFileKind::RawRgb, "It is text, but neither a GIMP nor a JASC palette.");
    if (bytes.size() % 2 == 0 && bytes.size() <= MaxSnesWordBytes)
        return parseSnesWords(bytes);
    return refused(PaletteFileKind::RawRgb,
        sizeFault(bytes,
            "a raw RGB palette holds 768, an Adobe color table 768 or 772, and a file of SNES palette words an even "
            "number up to 512: Quillo cannot tell what kind of palette it is"));
}

namespace {

PaletteReadResult readAndParse(const fs::path &file, const files::ReadResult &read)
{
    switch (read.failure.fault) {
    case files::Fault::None:
        return parsePalette(*read.bytes, file.filename().string());
    case files::Fault::NotFound:
        return refused(PaletteFileKind::RawRgb, "The file does not exist or cannot be reached.");
    case files::Fault::NotAFile:
        return refused(PaletteFileKind::RawRgb, "It is not a regular file.");
    case files::Fault::TooLarge:
        return refused(PaletteFileKind::RawRgb,
            "It holds " + std::to_string(read.stamp.size) + " bytes, more than the "
                + std::to_string(MaxPaletteFileBytes) + " a palette file may have.");
    case files::Fault::NotPermitted:
        return refused(PaletteFileKind::RawRgb, "It cannot be read: you may not read it.");
    default:
        return refused(PaletteFileKind::RawRgb, "Reading it failed: " + files::describe(read.failure, false) + ".");
    }
}

} // namespace

PaletteReadResult readPaletteFile(const fs::path &file)
{
    const files::ReadResult read = files::readFile(file, MaxPaletteFileBytes);
    PaletteReadResult result = readAndParse(file, read);
    result.fault = read.failure.fault;
    return result;
}

std::vector<PaletteFileKind> kindsForFileName(std::string_view fileName)
{
    const std::string suffix = suffixOf(fileName);
    if (suffix == ".gpl")
        return { PaletteFileKind::Gimp };
    if (suffix == ".pal")
        return { PaletteFileKind::Jasc, PaletteFileKind::RawRgb };
    if (suffix == ".act")
        return { PaletteFileKind::AdobeColorTable };
    if (suffix == ".bin")
        return { PaletteFileKind::SnesWords };
    return {};
}

std::optional<std::string> paletteFileBytes(
    PaletteFileKind kind, std::span<const ColorValue> colors, std::string_view name)
{
    const bool text = kind == PaletteFileKind::Gimp || kind == PaletteFileKind::Jasc;
    if (colors.size() > (text ? MaxPaletteColors : FixedPaletteColors))
        return std::nullopt;
    std::string out;
    switch (kind) {
    case PaletteFileKind::Gimp: {
        // At most 200 bytes, cut before a UTF-8 sequence rather than inside it.
        std::size_t length = std::min<std::size_t>(name.size(), 200);
        while (length < name.size() && length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
        std::string field(name.substr(0, length));
        std::replace_if(
            field.begin(), field.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }, ' ');
        out = "GIMP Palette\nName: " + field + "\nColumns: " + std::to_string(PaletteRowLength) + "\n#\n";
        for (ColorValue c : colors) {
            std::array<char, 16> line {};
            std::snprintf(line.data(), line.size(), "%3u %3u %3u\t", red(c), green(c), blue(c));
            // Each colour is named by its SNES word, as the workbench and the tool write it.
            out += line.data() + rom::wordText(wordOf(c)) + "\n";
        }
        return out;
    }
    case PaletteFileKind::Jasc:
        // CR LF, as the format's first writer had it.
        out = std::string(JascSignature) + "\r\n0100\r\n" + std::to_string(colors.size()) + "\r\n";
        for (ColorValue c : colors)
            out += std::to_string(red(c)) + " " + std::to_string(green(c)) + " " + std::to_string(blue(c)) + "\r\n";
        return out;
    case PaletteFileKind::AdobeColorTable:
    case PaletteFileKind::RawRgb:
        out.assign(RgbTableBytes, '\0');
        for (std::size_t i = 0; i < colors.size(); ++i) {
            out[i * 3] = static_cast<char>(red(colors[i]));
            out[i * 3 + 1] = static_cast<char>(green(colors[i]));
            out[i * 3 + 2] = static_cast<char>(blue(colors[i]));
        }
        if (kind == PaletteFileKind::AdobeColorTable) {
            // The number of colours used, high byte first, then no transparent index.
            out += static_cast<char>(colors.size() >> 8);
            out += static_cast<char>(colors.size() & 0xFF);
            out += "\xFF\xFF";
        }
        return out;
    case PaletteFileKind::SnesWords:
        for (ColorValue c : colors) {
            const unsigned word = wordOf(c);
            out += static_cast<char>(word & 0xFF);
            out += static_cast<char>(word >> 8);
        }
        return out;
    }
    return std::nullopt;
}

std::vector<ColorValue> paletteRow(std::span<const ColorValue> colors, std::size_t index)
{
    if (index >= paletteRowCount(colors.size()))
        return {};
    const std::size_t from = index * PaletteRowLength;
    const std::size_t length = std::min(PaletteRowLength, colors.size() - from);
    const std::span<const ColorValue> row = colors.subspan(from, length);
    return { row.begin(), row.end() };
}

std::size_t paletteRowCount(std::size_t colorCount)
{
    return (colorCount + PaletteRowLength - 1) / PaletteRowLength;
}

} // namespace palette
