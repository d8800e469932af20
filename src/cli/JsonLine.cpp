// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/JsonLine.h"

#include <cstdio>

namespace cli {

// Builds a JSON object piece by piece in one string, without its braces. Each adder writes the
// key, which brings its own comma, then the value, and returns the object so that calls can be
// chained. Repeated keys are not detected.
JsonLine &JsonLine::text(std::string_view key, std::string_view value)
{
    this->key(key);
    quote(value);
    return *this;
}

JsonLine &JsonLine::maybeText(std::string_view key, const std::optional<std::string> &value)
{
    return value ? text(key, std::string_view(*value)) : null(key);
}

JsonLine &JsonLine::number(std::string_view key, std::uint64_t value)
{
    this->key(key);
    m_body += std::to_string(value);
    return *this;
}

JsonLine &JsonLine::flag(std::string_view key, std::optional<bool> value)
{
    if (!value)
        return null(key);
    this->key(key);
    m_body += *value ? "true" : "false";
    return *this;
}

JsonLine &JsonLine::null(std::string_view key)
{
    this->key(key);
    m_body += "null";
    return *this;
}

void JsonLine::key(std::string_view name)
{
    if (!m_body.empty())
        m_body += ',';
    quote(name);
    m_body += ':';
}

void JsonLine::quote(std::string_view value)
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

} // namespace cli
