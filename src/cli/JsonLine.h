// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// One JSON object on one line, its keys in the order they are added.
class JsonLine {
public:
    JsonLine &text(std::string_view key, std::string_view value);
    // The text, or null for none.
    JsonLine &maybeText(std::string_view key, const std::optional<std::string> &value);
    JsonLine &number(std::string_view key, std::uint64_t value);
    JsonLine &flag(std::string_view key, std::optional<bool> value);
    JsonLine &null(std::string_view key);
    std::string str() const { return "{" + m_body + "}"; }

private:
    void key(std::string_view name);
    void quote(std::string_view value);

    std::string m_body;
};

} // namespace cli
