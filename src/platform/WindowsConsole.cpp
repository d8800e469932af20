// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/Console.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string_view>

#include <windows.h>

#include <io.h>
#include <shellapi.h>

namespace platform {

namespace {

std::string utf8(const wchar_t *wide)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    out.pop_back(); // the terminating zero
    return out;
}

// Why the last write to standard output failed, as the system told it.
std::atomic<DWORD> lastOutputError { ERROR_SUCCESS };

bool pipeClosedError(DWORD error)
{
    return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
}

// The bytes at the end of `text` that begin a UTF-8 sequence not yet complete (0 to 3).
std::size_t unfinishedTail(std::string_view text)
{
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead is further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// A stream buffer in front of a C stream: into a console the text goes as UTF-16 through
// WriteConsoleW, into anything else as the bytes through the C stream. Which one is decided at
// every write, so that a console attached later (useParentConsoleForOutput) is used too.
class ConsoleBuffer final : public std::streambuf {
public:
    explicit ConsoleBuffer(std::FILE *stream) : m_stream(stream)
    {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    ~ConsoleBuffer() override { writeOut(true); }
    ConsoleBuffer(const ConsoleBuffer &) = delete;
    ConsoleBuffer &operator=(const ConsoleBuffer &) = delete;

protected:
    int_type overflow(int_type c) override
    {
        if (!writeOut(false))
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return writeOut(false) ? 0 : -1; }

private:
    HANDLE console() const
    {
        const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(m_stream)));
        DWORD mode = 0;
        return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
    }

    // Writes what the buffer holds; into a console all but a character still unfinished,
    // unless `all`.
    bool writeOut(bool all)
    {
        std::string_view text(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        bool ok = true;
        if (const HANDLE handle = console()) {
            const std::size_t kept = all ? 0 : unfinishedTail(text);
            const std::string_view whole = text.substr(0, text.size() - kept);
            if (!whole.empty()) {
                // Bytes that are no UTF-8 become U+FFFD.
                std::array<wchar_t, std::tuple_size_v<decltype(m_buffer)>> wide {};
                const int n = MultiByteToWideChar(CP_UTF8, 0, whole.data(), static_cast<int>(whole.size()), wide.data(),
                    static_cast<int>(wide.size()));
                for (int done = 0; ok && done < n;) {
                    DWORD written = 0;
                    ok = WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(n - done), &written, nullptr)
                        && written > 0;
                    done += static_cast<int>(written);
                }
            }
            text = text.substr(whole.size());
        } else {
            ok = std::fwrite(text.data(), 1, text.size(), m_stream) == text.size() && std::fflush(m_stream) == 0;
            if (!ok && m_stream == stdout)
                lastOutputError.store(GetLastError());
            text = {};
        }
        std::memmove(m_buffer.data(), text.data(), text.size());
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        pbump(static_cast<int>(text.size()));
        return ok;
    }

    std::FILE *m_stream;
    std::array<char, 4096> m_buffer {};
};

} // namespace

std::vector<std::string> programArguments(int argc, char **argv)
{
    int count = 0;
    if (wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        std::vector<std::string> arguments;
        for (int i = 0; i < count; ++i)
            arguments.push_back(utf8(wide[i]));
        LocalFree(wide);
        return arguments;
    }
    // Without the wide command line, argv in the ANSI code page.
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        const int n = MultiByteToWideChar(CP_ACP, 0, argv[i], -1, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
        MultiByteToWideChar(CP_ACP, 0, argv[i], -1, wide.data(), n);
        arguments.push_back(utf8(wide.c_str()));
    }
    return arguments;
}

struct ConsoleText::Streams {
    ConsoleBuffer out { stdout };
    ConsoleBuffer err { stderr };
    std::streambuf *oldOut = nullptr;
    std::streambuf *oldErr = nullptr;
};

ConsoleText::ConsoleText() : m_streams(std::make_unique<Streams>())
{
    std::cout.flush();
    std::cerr.flush();
    m_streams->oldOut = std::cout.rdbuf(&m_streams->out);
    m_streams->oldErr = std::cerr.rdbuf(&m_streams->err);
}

ConsoleText::~ConsoleText()
{
    std::cout.flush();
    std::cerr.flush();
    std::cout.rdbuf(m_streams->oldOut);
    std::cerr.rdbuf(m_streams->oldErr);
}

namespace {

bool redirected(DWORD which)
{
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

} // namespace

void reportClosedPipes()
{
    // Windows has no SIGPIPE: a write to a pipe without a reader fails.
}

bool standardOutputClosed()
{
    if (pipeClosedError(lastOutputError.load()))
        return true;
    // A write of nothing to a pipe without a reader fails as a write of bytes does.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE || GetFileType(out) != FILE_TYPE_PIPE)
        return false;
    DWORD written = 0;
    return !WriteFile(out, "", 0, &written, nullptr) && pipeClosedError(GetLastError());
}

bool standardErrorIsTerminal()
{
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    return err != nullptr && err != INVALID_HANDLE_VALUE && GetConsoleMode(err, &mode);
}

void useParentConsoleForOutput()
{
    // Output handed to a pipe or a file (a script, a test) goes there as it is.
    const bool out = redirected(STD_OUTPUT_HANDLE);
    const bool err = redirected(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
}

} // namespace platform
