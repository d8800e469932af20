// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The one save on the Windows file service: the bytes as they are, the old file's attributes
// kept, nothing left beside it, and no write where the user may not write.
#include "../customcolors/TempFolder.h"
#include "files/AtomicSave.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

namespace fs = std::filesystem;

// Directory iteration comes in no set order, so the names are sorted before they are compared with
// a literal list. Subfolders are listed too, since nothing filters the entries by kind.
std::vector<std::string> namesIn(const fs::path &folder)
{
    std::vector<std::string> names;
    // string() converts the native wide name to a narrow one, so this helper suits the plain ASCII
    // names of these tests; the test with a name in other scripts reads its file back instead.
    for (const fs::directory_entry &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Line ends and a byte 26, which a text-mode write would change or stop at.
const std::string Bytes = std::string("line\r\nnext\nend\x1a") + std::string(3, '\0') + "after";

TEST(WindowsSave, ANewFileAndAReplacedOneHoldTheBytesAsTheyAreAndNothingIsLeftBeside)
{
    TempFolder folder;
    const fs::path file = folder / "palette.gpl";
    // The first save finds no file of that name and the second finds one, so creating and
    // replacing are both covered. The list at the end would show a leftover of either.
    ASSERT_TRUE(files::saveFile(file, "old").saved);
    const files::SaveOutcome outcome = files::saveFile(file, Bytes);
    ASSERT_TRUE(outcome.saved) << outcome.failure.reason;
    EXPECT_EQ(readBytes(file), Bytes);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { "palette.gpl" });
}

TEST(WindowsSave, TheOldFilesAttributesAreKept)
{
    TempFolder folder;
    const fs::path file = folder / "game.sfc";
    writeBytes(file, "old");
    // Windows sets the archive attribute by itself when a file is written, so the check below
    // masks it out. The hidden attribute must survive, and the read-only one must not have
    // appeared.
    const DWORD wanted = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), wanted));
    const files::SaveOutcome outcome = files::saveFile(file, Bytes);
    ASSERT_TRUE(outcome.saved) << outcome.failure.reason;
    EXPECT_EQ(readBytes(file), Bytes);
    EXPECT_EQ(
        GetFileAttributesW(file.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { "game.sfc" });
}

TEST(WindowsSave, AReadOnlyFileAndAMissingFolderAreRefusedAndNothingIsWritten)
{
    TempFolder folder;
    const fs::path file = folder / "kolri.ini";
    writeBytes(file, "old");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    files::SaveOutcome outcome = files::saveFile(file, Bytes);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.failure.fault, files::Fault::ReadOnlyFile) << outcome.failure.reason;
    EXPECT_EQ(readBytes(file), "old");
    // DeleteFileW refuses a read-only file, so the attribute is cleared once the refusal has been
    // checked.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);

    // The folder "gone" is never created here. Had the save made it, or had either refused save
    // left a temporary in the outer folder, the list below would hold a second name.
    outcome = files::saveFile(folder / "gone" / "kolri.ini", Bytes);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.failure.fault, files::Fault::NotFound) << outcome.failure.reason;
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { "kolri.ini" });
}

TEST(WindowsSave, ANameInAnyScriptIsSavedAndReadBack)
{
    TempFolder folder;
    // A wide literal is the native form of a path on Windows, so the name reaches the save without
    // passing through a narrow code page that may lack some of its characters.
    const fs::path file = folder.path() / fs::path(L"caf\u00e9 \u65e5\u672c.pal");
    const files::SaveOutcome outcome = files::saveFile(file, Bytes);
    ASSERT_TRUE(outcome.saved) << outcome.failure.reason;
    const files::ReadResult read = files::readFile(file, 1024);
    ASSERT_TRUE(read.bytes) << read.failure.reason;
    EXPECT_EQ(*read.bytes, Bytes);
}

TEST(WindowsSave, ATemporaryOfAProgramThatIsGoneIsRemovedByTheNextSave)
{
    TempFolder folder;
    const fs::path file = folder / "row.txt";
    writeBytes(file, "old");
    // No process has an id this large.
    writeBytes(folder / files::temporaryName(file, 0xFFFFFFF0u, 0), "half");
    // This temporary carries the id of the test's own process, which is running, so the save must
    // leave it alone while it removes the one of the process that is gone.
    const std::string running = files::temporaryName(file, GetCurrentProcessId(), 7);
    writeBytes(folder / running, "still being written");
    ASSERT_TRUE(files::saveFile(file, Bytes).saved);
    // The list is sorted, so this order also relies on the temporary's name coming before
    // "row.txt".
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> { running, "row.txt" }));
}

} // namespace
