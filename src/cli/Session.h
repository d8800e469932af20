// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "cli/JsonLine.h"
#include "cli/Options.h"
#include "cli/PaletteTool.h"
#include "cli/Progress.h"
#include "rom/RomEditor.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// One run of the tool: its standard streams, the lines it prints once the command has
// succeeded, and the ROM the command opened.
class Session {
public:
    Session(std::istream &in, std::ostream &out, std::ostream &err, const StreamFacts &facts)
        : m_in(in), m_out(out), m_err(err), m_facts(facts), m_progress(err, facts.errorIsTerminal)
    { }

    std::istream &input() const { return m_in; }
    // Where long work tells how it goes.
    Progress &progress() { return m_progress; }

    // With --json, objects instead of text lines.
    void setJson(bool json) { m_json = json; }
    bool json() const { return m_json; }

    // One line on standard error.
    void tell(std::string_view message);
    // One line for standard output, printed once the command has succeeded: the text, or with
    // --json the object.
    void print(std::string line, const JsonLine &json) { m_lines.push_back(m_json ? json.str() : std::move(line)); }
    // A line printed only as text; with --json the command prints one object instead.
    void printText(std::string line)
    {
        if (!m_json)
            m_lines.push_back(std::move(line));
    }
    // That the best `listed` of `total` hits are listed, when those are not all.
    void tellListed(std::size_t total, std::size_t listed);
    // An object printed only with --json.
    void printJson(const JsonLine &json)
    {
        if (m_json)
            m_lines.push_back(json.str());
    }

    // `text` on standard output, then the exit code as delivered() tells it.
    int answer(std::string_view text);
    // The lines printed, on standard output, then the exit code as delivered() tells it.
    int finish();
    // A file was changed: told when the output after it fails.
    void markSaved() { m_saved = true; }

    // Reads the ROM at `path` (UTF-8) for the command.
    std::optional<Failure> open(const std::string &path);
    const rom::RomImage &image() const { return m_editor->image(); }
    rom::RomEditor &editor() { return *m_editor; }
    const rom::RomEditor &editor() const { return *m_editor; }

    // The SNES address of a ROM offset as find prints it; nothing without a header.
    std::optional<std::string> addressOf(std::size_t offset) const;
    // An OFFSET argument: a ROM offset, or a SNES address read back through the ROM's mapping.
    static bool isOffsetText(const std::string &text);
    std::optional<Failure> offsetOf(const std::string &text, std::size_t &offset) const;
    // That the ROM opened has no internal header, naming it.
    std::string noHeaderText() const;
    const std::string &path() const { return m_path; }
    // The ROM's name in quotes, as messages name it.
    std::string romName() const { return "\"" + m_path + "\""; }
    // That `count` words from `offset` do not fit in the ROM.
    Failure pastTheEnd(std::size_t count, std::size_t offset) const;

private:
    // The exit code once the output is written: output that cannot be written (a full disk, a
    // closed pipe) is a failure a script must see, told unless the reader has gone (it asked for
    // no more).
    int delivered();

    std::istream &m_in;
    std::ostream &m_out;
    std::ostream &m_err;
    const StreamFacts &m_facts;
    Progress m_progress;
    bool m_json = false;
    bool m_saved = false;
    std::vector<std::string> m_lines;
    std::string m_path;
    std::optional<rom::RomEditor> m_editor;
};

} // namespace cli
