// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QString>
#include <filesystem>

namespace workbench {

// A path the user chose, as the file service takes it (UTF-8 on POSIX, UTF-16 on Windows).
inline std::filesystem::path localPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace workbench
