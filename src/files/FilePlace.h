// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <filesystem>

// Which file a name reaches, so that a command never reads and writes one file under two names.
namespace files {

// Where a name leads: symbolic links followed, also a dangling one, and the rest of the path
// made absolute and plain ("." and ".." gone).
std::filesystem::path placeOf(std::filesystem::path path);

// Whether two names reach one file: the same file on disk (by its identity, so also through
// another spelling, a symbolic link or a hard link), or for files not there yet, one place.
bool sameFile(const std::filesystem::path &a, const std::filesystem::path &b);

} // namespace files
