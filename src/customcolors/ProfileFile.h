// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The settings file: a text file of "[section]" lines, each followed by "key=value" lines.
// Section and key names match without regard to ASCII case; lines starting with ';' or '#' are
// comments. Reading never fails; writing replaces the file atomically and keeps every other
// byte of it as it was.
namespace modINI {

// The program's settings file, a bare name resolved by SettingsLocation.
inline constexpr std::string_view SettingsFileName = "kolri.ini";

// Where a bare settings file name lives: in the user's settings folder (FileAccess::settingsFolder:
// $XDG_CONFIG_HOME/quillo, ~/.config/quillo, or %APPDATA%\Quillo on Windows). The folder is
// made by the first save.
std::filesystem::path SettingsLocation(std::string_view bareName);

// The file the settings are read from: the program's own, `own`, once it exists; before that,
// at the first start, the first of `earlier` that is a file (where an earlier program kept
// them), which is only read: the first save writes `own`.
std::filesystem::path SettingsFileToRead(
    const std::filesystem::path &own, const std::vector<std::filesystem::path> &earlier);

// The outcome of a save. A failed save has left the old file as it was (unless Message says
// that it may be damaged); Message names the file and the reason, ready to be shown to the
// user. A save that succeeded with a loss (an owner or group that could not be kept) says so
// in Note.
struct SaveResult {
    bool Saved = true;
    std::string Message;
    std::string Note;
    explicit operator bool() const { return Saved; }
};

// The value of key in section, one pair of enclosing double or single quotes dropped, cut to
// its first 254 characters (and at a code-0 character); the default, cut the same way, when
// the file, the section or the key is missing or the file cannot be read.
std::string ReadIniString(
    const std::filesystem::path &file, std::string_view section, std::string_view key, std::string_view defaultValue);

// Sets key in section to value exactly as given (quotes included), creating the folder, the
// file, the section and the key where they are missing; the first matching key of the first
// matching section is the one replaced. A text with a line break or a code-0 character is
// refused, since it would change the file's other lines.
SaveResult WriteIniString(
    const std::filesystem::path &file, std::string_view section, std::string_view key, std::string_view value);

// Why the settings file `file` cannot be read, as a sentence naming it ("... is not a regular
// file."); empty when it can be, or is not there. ReadIniString then gives the defaults, and
// every WriteIniString fails the same way.
std::string SettingsFileProblem(const std::filesystem::path &file);

// The same on the program's settings file, SettingsLocation(SettingsFileName); read from an
// earlier program's file at the first start (SettingsFileToRead, files::earlierSettingsFiles).
std::string ReadIniString(std::string_view section, std::string_view key, std::string_view defaultValue);
SaveResult WriteIniString(std::string_view section, std::string_view key, std::string_view value);
std::string SettingsFileProblem();

} // namespace modINI
