// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// What the ROM benchmarks measure their engine against: random bytes, a file of them in the
// temporary folder, and reading that file into memory.

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace romfloors {

// Pseudo-random bytes, as code and compressed data look.
inline std::vector<std::uint8_t> randomBytes(std::size_t size)
{
    std::vector<std::uint8_t> b(size);
    std::uint32_t x = 12345;
    for (std::uint8_t &v : b) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<std::uint8_t>(x >> 24);
    }
    return b;
}

// Writes `bytes` to a new file in the temporary folder and gives its path.
inline std::string temporaryFileOf(const std::vector<std::uint8_t> &bytes)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillo-bench.XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        std::abort();
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
    return pattern;
}

// Reads `size` bytes of the file into a new buffer, as a program that reads the file would.
inline std::vector<std::uint8_t> readWhole(const std::string &path, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::size_t got = 0;
    while (fd >= 0 && got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (fd >= 0)
        ::close(fd);
    return bytes;
}

} // namespace romfloors
