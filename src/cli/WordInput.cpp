// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/WordInput.h"

#include "cli/PaletteTool.h"
#include "color/WordText.h"
#include "files/FileAccess.h"
#include "palette/PaletteFiles.h"
#include "palette/SnesLevels.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace cli {

namespace {

// Most words a command takes in all (a text palette's most colours), and most bytes read from
// standard input.
constexpr std::size_t MaxWords = palette::MaxPaletteColors;
constexpr std::size_t MaxInputBytes = palette::MaxPaletteFileBytes;

// The first byte of `text` that no text holds: a control character other than a line's end or
// a tab, or a byte that is not part of a UTF-8 character. Nothing for text.
std::optional<std::size_t> firstBinaryByte(std::string_view text)
{
    // The loop header has no increment: each pass moves i past one whole character, so i always
    // stands on a first byte.
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            const bool blank = byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' || byte == '\v';
            if ((byte < 0x20 && !blank) || byte == 0x7F)
                return i;
            ++i;
            continue;
        }
        // A lead byte and its continuation bytes: shortest forms only, no surrogates.
        std::size_t length = 0;
        // These bounds apply to the second byte only, the one place where the lead byte can narrow
        // the range; later bytes are checked against the plain 80 to BF pattern.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // 80 to BF are continuation bytes, and C0 and C1 could only start overlong forms. They
        // match no branch, as do F5 and above, so length stays 0 and the byte is refused.
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            // E0 followed by less than A0 would be an overlong form, and ED followed by more than
            // 9F would be a surrogate (ED A0 80 is U+D800).
            low = byte == 0xE0 ? 0xA0 : 0x80;
            high = byte == 0xED ? 0x9F : 0xBF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            // F0 followed by less than 90 would be overlong, and F4 followed by more than 8F would
            // pass U+10FFFF, the last code point.
            low = byte == 0xF0 ? 0x90 : 0x80;
            high = byte == 0xF4 ? 0x8F : 0xBF;
        }
        // A character cut off by the end of the text is refused here, which also keeps the reads
        // of text[i + 1] and beyond inside the view.
        if (length == 0 || text.size() - i < length)
            return i;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high)
            return i;
        for (std::size_t k = 2; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return i;
        i += length;
    }
    return std::nullopt;
}

// The words on standard input, as parseWordList reads them.
std::optional<Failure> readInputWords(
    std::istream &in, std::vector<std::uint16_t> &words, std::vector<std::pair<std::size_t, ColorValue>> &colors)
{
    // Room for one byte more than the limit: if that byte gets filled, the input is too long, and
    // no more of it has to be read to know so.
    std::string text(MaxInputBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Input shorter than the buffer sets eofbit and failbit, which is the normal case here, so
    // only badbit counts as a read error.
    if (in.bad())
        return Failure { ExitBadInput, "standard input cannot be read" };
    // Drops the unused zeros at the end; left in, they would be refused below as control
    // characters.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MaxInputBytes)
        return Failure { ExitBadInput,
            "standard input holds more than the " + std::to_string(MaxInputBytes) + " bytes read for words" };
    std::string_view given = text;
    // A byte-order mark, as some editors write before UTF-8 text.
    if (given.starts_with("\xEF\xBB\xBF"))
        given.remove_prefix(3);
    if (const std::optional<std::size_t> at = firstBinaryByte(given))
        return Failure { ExitBadInput,
            "standard input is not text (byte " + std::to_string(*at + 1)
                + " is no character of UTF-8 text); give "
                  "the words as text: $7FFF, 0x7FFF, 7FFF or #RRGGBB" };
    const rom::WordList list = rom::parseWordList(given, MaxWords);
    if (!list.words)
        return Failure { ExitBadInput, "standard input: " + list.message };
    // Places in list.colors count from the start of this list, so they are shifted by the words
    // already collected: with 3 words there, a colour at place 1 is noted at place 4. This has to
    // come before the insert, which changes words.size().
    for (const auto &[at, color] : list.colors)
        colors.emplace_back(words.size() + at, color);
    words.insert(words.end(), list.words->begin(), list.words->end());
    return std::nullopt;
}

} // namespace

// Gathers words in the order given, arguments first and then the --from files, with "-" replaced
// by standard input where it stands. Each colour gets a provisional word and has its place noted;
// once all are known, one curve is chosen for them together and their words are rewritten. After a
// failure `words` may be partly filled and should not be used.
std::optional<Failure> collectWords(
    Session &session, const Settings &s, std::size_t first, std::vector<std::uint16_t> &words)
{
    std::vector<std::pair<std::size_t, ColorValue>> colors; // a colour's place in `words`
    bool inputRead = false;
    for (std::size_t i = first; i < s.plain.size(); ++i) {
        if (s.plain[i] == "-") {
            if (inputRead)
                return usage("\"-\" (the words on standard input) may be given once");
            inputRead = true;
            if (auto f = readInputWords(session.input(), words, colors))
                return f;
            continue;
        }
        // parseWord accepts #RRGGBB too, so a colour passes this test and pushes a word like the
        // others; that word only holds its place until the curve is applied.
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
            return fileFailure(read.fault, "palette \"" + file + "\" cannot be used: " + read.message);
        // A file of SNES words holds words, not colours that a screen showed.
        for (const ColorValue color : read.colors) {
            if (read.kind != palette::PaletteFileKind::SnesWords)
                colors.emplace_back(words.size(), color);
            words.push_back(palette::wordOf(color));
        }
    }
    // The sum over all sources is tested here; the limit handed to parseWordList covers standard
    // input alone.
    if (words.size() > MaxWords)
        return Failure { ExitBadInput,
            std::to_string(words.size()) + " words given, more than the " + std::to_string(MaxWords)
                + " a command takes" };
    // Plain words need no curve. A curve asked for by name is still looked up when there are no
    // colours, so a wrong name or an unusable curve file is refused and not silently ignored.
    if (!colors.empty() || s.curve != "auto") {
        std::vector<ColorValue> given;
        for (const auto &[at, color] : colors)
            given.push_back(color);
        std::optional<palette::ScreenCurve> curve;
        if (auto f = chooseCurve(session, s.curve, given, false, curve))
            return f;
        // chooseCurve has filled `curve` whenever it returns no failure, so it can be
        // dereferenced. The places stay valid because words were only ever appended.
        for (const auto &[at, color] : colors)
            words[at] = curve->wordOf(color);
    }
    // Comes after the conversion, so it judges the final words. The first one above $7FFF stops
    // the command: $8000 is refused, $7FFF passes.
    if (!s.keepBit15)
        for (const std::uint16_t w : words)
            if (w > 0x7FFF)
                return Failure { ExitBadInput,
                    rom::wordText(w)
                        + " has bit 15 set, which is not part of a colour; give --keep-bit15 to use it as it is" };
    return std::nullopt;
}

std::string curveGuessText(const palette::CurveGuess &guess)
{
    char share[32];
    std::snprintf(share, sizeof share, "%.1f%%", 100.0 * guess.share());
    return "curve: " + std::string(palette::builtInCurveName(guess.curve)) + " (auto: " + std::to_string(guess.exact)
        + " of " + countText(guess.colors, "colour") + " exact, " + share + ")";
}

// `curve` is set on each path that returns nothing and left untouched on failure. A built-in name
// is tried before a file, so a file of the same name is not read.
std::optional<Failure> chooseCurve(Session &session, const std::string &asked, const std::vector<ColorValue> &colors,
    bool always, std::optional<palette::ScreenCurve> &curve)
{
    if (asked == "auto") {
        // Each colour votes once, however often it occurs, so one repeated colour cannot outweigh
        // the rest. The sort is needed because std::unique drops only neighbouring equals; it
        // works on a copy, as callers match `colors` to places.
        std::vector<ColorValue> distinct(colors);
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        const palette::CurveGuess guess = palette::guessCurve(distinct);
        curve = palette::builtInCurve(guess.curve);
        // Bit replication is the quiet default: with `always` false, the user hears of the guess
        // only when another curve was picked.
        if (always || guess.curve != palette::BuiltInCurve::BitReplication)
            session.tell(curveGuessText(guess));
        return std::nullopt;
    }
    if (const std::optional<palette::BuiltInCurve> which = palette::builtInCurveNamed(asked)) {
        curve = palette::builtInCurve(*which);
    } else {
        const palette::CurveParse parsed = palette::readCurveFile(files::pathFromUtf8(asked));
        if (!parsed.curve)
            return fileFailure(parsed.fault, "curve \"" + asked + "\" cannot be used: " + parsed.message);
        curve = *parsed.curve;
    }
    if (always)
        session.tell("curve: " + asked);
    return std::nullopt;
}

} // namespace cli
