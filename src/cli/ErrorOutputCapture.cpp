// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/ErrorOutputCapture.h"

#include <unistd.h> // dup and dup2, also in MinGW's C runtime

namespace cli {

namespace {

// The most of the decoder's text kept: a line or two in practice.
constexpr std::size_t MaxCapturedBytes = 4096;

} // namespace

ErrorOutputCapture::ErrorOutputCapture()
{
    std::fflush(stderr);
    m_file = std::tmpfile();
    if (!m_file)
        return;
    m_saved = ::dup(2);
    if (m_saved < 0 || ::dup2(::fileno(m_file), 2) < 0) {
        if (m_saved >= 0)
            ::close(m_saved);
        m_saved = -1;
        std::fclose(m_file);
        m_file = nullptr;
    }
}

ErrorOutputCapture::~ErrorOutputCapture()
{
    finish();
}

std::string ErrorOutputCapture::finish()
{
    if (!m_file)
        return {};
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
    m_saved = -1;
    std::string text(MaxCapturedBytes, '\0');
    std::rewind(m_file);
    text.resize(std::fread(text.data(), 1, text.size(), m_file));
    std::fclose(m_file);
    m_file = nullptr;
    // One line: the lines joined, blank ones and line ends dropped.
    std::string joined;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            joined += (joined.empty() ? "" : "; ") + line;
        at = end + 1;
    }
    return joined;
}

} // namespace cli
