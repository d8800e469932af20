// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Which file a name reaches: two names of one file are one file however they are spelled or
// linked, and two names of files not there yet are one file where they lead to one place.
#include "files/FilePlace.h"
#include "../customcolors/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(FilePlace, NamesOfOneFileOrOnePlaceAreTheSameFile)
{
    const TempFolder folder;
    const fs::path base = folder.path();
    fs::create_directory(base / "sub");
    writeBytes(base / "a.smc", "a");
    writeBytes(base / "b.smc", "b");
    fs::create_hard_link(base / "a.smc", base / "hard.smc");
    struct Case {
        fs::path one;
        fs::path other;
        bool same;
    };
    std::vector<Case> cases {
        { base / "a.smc", base / "a.smc", true },
        { base / "a.smc", base / "." / "a.smc", true },
        { base / "a.smc", base / "sub" / ".." / "a.smc", true },
        { base / "a.smc", base / "hard.smc", true },
        { base / "a.smc", base / "b.smc", false },
        // Not there yet: the place decides.
        { base / "new.ips", base / "sub" / ".." / "new.ips", true },
        { base / "new.ips", base / "sub" / "new.ips", false },
        // One there, one not: two files.
        { base / "a.smc", base / "new.ips", false },
    };
#ifndef _WIN32
    // Symbolic links (made on POSIX; Windows asks a privilege for them): followed to their
    // target, also a dangling one to a file that a save would make.
    fs::create_symlink(base / "a.smc", base / "link.smc");
    fs::create_symlink("new.ips", base / "dangling.ips");
    fs::create_symlink(base / "sub", base / "sublink");
    cases.insert(cases.end(),
        { { base / "a.smc", base / "link.smc", true }, { base / "new.ips", base / "dangling.ips", true },
            { base / "sub" / "x.bps", base / "sublink" / "x.bps", true },
            { base / "b.smc", base / "link.smc", false } });
#endif
    for (const Case &c : cases) {
        EXPECT_EQ(files::sameFile(c.one, c.other), c.same) << c.one << " " << c.other;
        EXPECT_EQ(files::sameFile(c.other, c.one), c.same) << c.other << " " << c.one;
    }
}

} // namespace
