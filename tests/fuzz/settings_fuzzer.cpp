// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// libFuzzer target: any bytes as the settings file, read and decoded as at start-up, then
// the colours written back and read again.
#include "customcolors/CustomColors.h"
#include "customcolors/ProfileFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path &settingsFile()
{
    static const std::filesystem::path file = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-fuzz.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern) / "kolri.ini";
    }();
    return file;
}

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::filesystem::path &file = settingsFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    const std::string text = modINI::ReadIniString(file, "Settings", "CustomColors", "");
    check(text.size() <= 254);
    modINI::DecodeCustomColors(text);
    check(text.empty() ? modINI::CustomColorBuffer.empty() : modINI::CustomColorBuffer.size() >= 64);

    const std::string stored = modINI::EncodeCustomColors(modINI::CustomColorBuffer);
    const modINI::SaveResult saved = modINI::WriteIniString(file, "Settings", "CustomColors", "\"" + stored + "\"");
    check(saved.Saved);
    check(modINI::ReadIniString(file, "Settings", "CustomColors", "") == stored.substr(0, 254));
    return 0;
}
