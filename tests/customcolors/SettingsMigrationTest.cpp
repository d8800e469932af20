// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The first start reads the custom colours where an earlier program kept them, and changes
// nothing there; from then on the program's own settings file is the one.
#include "TempFolder.h"
#include "customcolors/ProfileFile.h"
#include "files/FileAccess.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(SettingsFileToRead, TheOwnFileOnceThereElseTheFirstEarlierFileThatIsAFile)
{
    TempFolder folder;
    const fs::path own = folder / "own.ini";
    const fs::path first = folder / "first.ini";
    const fs::path second = folder / "second.ini";
    struct Case {
        const char *name;
        bool own, first, second, firstIsFolder;
        fs::path expected;
    };
    const Case cases[] = {
        { "nothing anywhere", false, false, false, false, own },
        { "only the own file", true, false, false, false, own },
        { "own and earlier files", true, true, true, false, own },
        { "only the second earlier file", false, false, true, false, second },
        { "both earlier files", false, true, true, false, first },
        { "a folder by the first earlier name", false, true, true, true, second },
    };
    for (const Case &c : cases) {
        for (const fs::path &p : { own, first, second })
            fs::remove_all(p);
        if (c.own)
            writeBytes(own, "[Settings]\n");
        if (c.first && c.firstIsFolder)
            fs::create_directory(first);
        else if (c.first)
            writeBytes(first, "[Settings]\n");
        if (c.second)
            writeBytes(second, "[Settings]\n");
        EXPECT_EQ(modINI::SettingsFileToRead(own, { first, second }), c.expected) << c.name;
    }
}

// Where the system had a place for earlier programs' settings (the Windows folder, and the
// per-user copy that Windows' file virtualisation kept of a file written there): the start reads
// it, the close writes the program's own file and leaves the earlier one as it was.
TEST(SettingsMigration, TheFirstStartReadsTheEarlierCopyAndTheCloseWritesOnlyTheOwnFile)
{
    TempFolder folder;
    const ScopedEnv settings(SettingsBaseVariable, (folder / "roaming").string().c_str());
    const ScopedEnv local("LOCALAPPDATA", (folder / "local").string().c_str());
    const std::vector<fs::path> earlier = files::platformFiles().earlierSettingsFiles(modINI::SettingsFileName);
    if (earlier.empty())
        GTEST_SKIP() << "this system had no place for earlier programs' settings";
    // The virtualised copy comes first, under the user's own folder: the test can write there.
    ASSERT_EQ(earlier.size(), 2u);
    EXPECT_EQ(earlier[0].filename(), "kolri.ini");
    EXPECT_EQ(earlier[1].filename(), "kolri.ini");
    const fs::path virtualStore = folder / "local" / "VirtualStore";
    ASSERT_EQ(earlier[0].string().rfind(virtualStore.string(), 0), 0u) << earlier[0];
    EXPECT_EQ(earlier[0].parent_path().filename(), earlier[1].parent_path().filename())
        << "the copy stands at the Windows folder's path less the drive";

    const std::string classic = "[Settings]\r\nCustomColors=\"00FF00800000000000\"\r\n";
    fs::create_directories(earlier[0].parent_path());
    writeBytes(earlier[0], classic);
    EXPECT_EQ(modINI::ReadIniString("Settings", "CustomColors", ""), "00FF00800000000000");

    ASSERT_TRUE(modINI::WriteIniString("Settings", "CustomColors", "\"00FF00800000000000\""));
    const fs::path own = modINI::SettingsLocation(modINI::SettingsFileName);
    EXPECT_EQ(readBytes(own), "[Settings]\nCustomColors=\"00FF00800000000000\"\n");
    EXPECT_EQ(readBytes(earlier[0]), classic) << "the earlier file was changed";
    // From now on the own file is read, whatever the earlier one holds.
    writeBytes(earlier[0], "[Settings]\r\nCustomColors=\"0000\"\r\n");
    EXPECT_EQ(modINI::ReadIniString("Settings", "CustomColors", ""), "00FF00800000000000");
}

} // namespace
