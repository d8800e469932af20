// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "files/FilePlace.h"

namespace files {

std::filesystem::path placeOf(std::filesystem::path path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Links that point at each other would go round for ever, so the walk ends after 40 hops.
    for (int hops = 0; hops < 40 && fs::is_symlink(path, ec); ++hops) {
        const fs::path target = fs::read_symlink(path, ec);
        if (ec)
            break;
        // A relative target counts from the link's own folder: /a/l pointing to b gives /a/b.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    const fs::path place = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : place;
}

bool sameFile(const std::filesystem::path &a, const std::filesystem::path &b)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const bool aThere = fs::exists(a, ec);
    const bool bThere = fs::exists(b, ec);
    if (aThere && bThere)
        return fs::equivalent(a, b, ec);
    // With just one of the two present they cannot be one file, so the places are compared only
    // when both are missing.
    return !aThere && !bThere && placeOf(a) == placeOf(b);
}

} // namespace files
