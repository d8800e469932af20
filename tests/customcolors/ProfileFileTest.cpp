// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "customcolors/ProfileFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

// The cases that stand on what only POSIX has (file modes, symbolic links, XDG folders, fork,
// private mount namespaces) are built there alone; on Windows one skipped test names them.
#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace modINI;
namespace fs = std::filesystem;

namespace {

// One run of 256 characters serves both length cases below: as a quoted value and as a default, it
// has to come back as 254.
const std::string S256(256, 'x');

struct ReadCase {
    const char *name;
    std::optional<std::string> file; // nothing: no file at all
    std::string section;
    std::string key;
    std::string fallback;
    std::string expected;
};

// googletest finds this by argument-dependent lookup and prints a case by its name instead of
// dumping the bytes of the struct, so it has to stay in the namespace of ReadCase.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReadIniStringCases : public ::testing::TestWithParam<ReadCase> { };

// Each case gets a folder of its own, so no file of an earlier case can answer for a later one.
TEST_P(ReadIniStringCases, GivesTheStoredValueOrTheDefault)
{
    const ReadCase &c = GetParam();
    TempFolder dir;
    const fs::path file = dir / "kolri.ini";
    if (c.file)
        writeBytes(file, *c.file);
    // This overload takes the file's path, so the environment that decides the settings folder
    // plays no part here.
    EXPECT_EQ(ReadIniString(file, c.section, c.key, c.fallback), c.expected);
}

// Where a stored empty value is expected, the default is "d", so the two can't be confused: K=""
// gives "", not "d". One pair of equal quotes is dropped, so ""a"" gives "a" with its quotes,
// while a single quote character is no pair and stays. FirstOfTwoSectionsWins expects the default
// because K stands only in the second [Settings]. CodeZeroEndsTheValue passes the length 17, since
// a string built from the bare literal would end at the zero byte; 17 bytes reach to the c after
// it.
INSTANTIATE_TEST_SUITE_P(Profile, ReadIniStringCases,
    ::testing::Values(ReadCase { "NoFile", std::nullopt, "Settings", "CustomColors", "dflt", "dflt" },
        ReadCase { "NoSection", "[Other]\nCustomColors=1\n", "Settings", "CustomColors", "dflt", "dflt" },
        ReadCase { "NoKey", "[Settings]\nOther=1\n", "Settings", "CustomColors", "", "" },
        ReadCase { "KeyBeforeAnySection", "CustomColors=1\n[Settings]\n", "Settings", "CustomColors", "d", "d" },
        ReadCase {
            "KeyOfAnotherSection", "[Settings]\n[Other]\nCustomColors=1\n", "Settings", "CustomColors", "d", "d" },
        ReadCase {
            "DoubleQuotesDropped", "[Settings]\nCustomColors=\"00FF\"\n", "Settings", "CustomColors", "", "00FF" },
        ReadCase { "SingleQuotesDropped", "[Settings]\nCustomColors='00FF'\n", "Settings", "CustomColors", "", "00FF" },
        ReadCase { "OnlyOnePairDropped", "[Settings]\nK=\"\"a\"\"\n", "Settings", "K", "", "\"a\"" },
        ReadCase { "MismatchedQuotesKept", "[Settings]\nK=\"a'\n", "Settings", "K", "", "\"a'" },
        ReadCase { "LoneQuoteKept", "[Settings]\nK=\"\n", "Settings", "K", "", "\"" },
        ReadCase { "EmptyQuotesGiveEmpty", "[Settings]\nK=\"\"\n", "Settings", "K", "d", "" },
        ReadCase { "EmptyValueIsAValue", "[Settings]\nK=\n", "Settings", "K", "d", "" },
        ReadCase { "NamesIgnoreCase", "[sETTINGS]\ncustomCOLORS=v\n", "Settings", "CustomColors", "", "v" },
        ReadCase { "BlanksAroundNamesAndValue", " [ Settings ] \n\t CustomColors =  \"v w\"  \n", "Settings",
            "CustomColors", "", "v w" },
        ReadCase { "WindowsLineBreaks", "[Settings]\r\nK=\"v\"\r\nL=w\r\n", "Settings", "K", "", "v" },
        ReadCase { "LastLineWithoutBreak", "[Settings]\nK=v", "Settings", "K", "", "v" },
        ReadCase { "CommentIsNoKey", "[Settings]\n;K=v\n#K=w\n", "Settings", "K", "d", "d" },
        ReadCase { "FirstOfTwoKeysWins", "[Settings]\nK=1\nK=2\n", "Settings", "K", "", "1" },
        ReadCase { "FirstOfTwoSectionsWins", "[Settings]\nL=1\n[Settings]\nK=2\n", "Settings", "K", "d", "d" },
        ReadCase { "QuotedValueOf256CutTo254", "[Settings]\nK=\"" + S256 + "\"\n", "Settings", "K", "",
            std::string(254, 'x') },
        ReadCase { "LongDefaultCutTo254", std::nullopt, "Settings", "K", S256, std::string(254, 'x') },
        ReadCase { "CodeZeroEndsTheValue", std::string("[Settings]\nK=ab\0cd\n", 17), "Settings", "K", "", "ab" }),
    [](const auto &tested) { return std::string(tested.param.name); });

struct WriteCase {
    const char *name;
    std::optional<std::string> before;
    std::string value;
    std::string after;
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class WriteIniStringCases : public ::testing::TestWithParam<WriteCase> { };

// The whole file is compared after the save, so a changed comment, blank or line break elsewhere
// in it fails the case too.
TEST_P(WriteIniStringCases, ChangesOnlyTheKeysValue)
{
    const WriteCase &c = GetParam();
    TempFolder dir;
    const fs::path file = dir / "kolri.ini";
    if (c.before)
        writeBytes(file, *c.before);
    const SaveResult saved = WriteIniString(file, "Settings", "CustomColors", c.value);
    ASSERT_TRUE(saved) << saved.Message;
    // readBytes gives no value for a file it can't open, which compares unequal to the text
    // instead of throwing.
    EXPECT_EQ(readBytes(file), c.after);
}

// A new key goes after the last filled line of its section: with "A=1", a blank line and [Other],
// it lands before the blank line. A last line without a break gets one before the added text, and
// a key added to "[Settings]" alone again ends the file without a break. On replacement the text
// up to the equals sign stays, but the blanks around the old value go: `customcolors = "old"  `
// becomes `customcolors ="new"`.
INSTANTIATE_TEST_SUITE_P(Profile, WriteIniStringCases,
    ::testing::Values(WriteCase { "NewFile", std::nullopt, "\"00FF\"", "[Settings]\nCustomColors=\"00FF\"\n" },
        WriteCase { "EmptyValueInQuotes", std::nullopt, "\"\"", "[Settings]\nCustomColors=\"\"\n" },
        WriteCase { "NewSectionAfterOthers", "; mine\n[Other]\na = 1", "v",
            "; mine\n[Other]\na = 1\n[Settings]\nCustomColors=v\n" },
        WriteCase { "NewKeyAtTheEndOfItsSection", "[Settings]\nA=1\n\n[Other]\nCustomColors=x\n", "v",
            "[Settings]\nA=1\nCustomColors=v\n\n[Other]\nCustomColors=x\n" },
        WriteCase { "NewKeyInASectionThatEndsTheFile", "[Settings]", "v", "[Settings]\nCustomColors=v" },
        WriteCase { "ValueReplacedEverythingElseKept",
            "# top\r\n[other]\r\nCustomColors=keep\r\n[SETTINGS]\r\n;note\r\n  customcolors = \"old\"  \r\nz=9",
            "\"new\"",
            "# top\r\n[other]\r\nCustomColors=keep\r\n[SETTINGS]\r\n;note\r\n  customcolors =\"new\"\r\nz=9" },
        WriteCase { "NewKeyFollowsTheFilesLineBreaks", "[Settings]\r\nA=1\r\n", "v",
            "[Settings]\r\nA=1\r\nCustomColors=v\r\n" },
        WriteCase { "OnlyTheFirstOfTwoKeys", "[Settings]\nCustomColors=1\nCustomColors=2\n", "3",
            "[Settings]\nCustomColors=3\nCustomColors=2\n" }),
    [](const auto &tested) { return std::string(tested.param.name); });

// The quotes are the caller's: the writer stores the value as given, and the reader takes one pair
// off.
TEST(ProfileFile, AWrittenValueReadsBackWithoutItsQuotes)
{
    TempFolder dir;
    const fs::path file = dir / "kolri.ini";
    const std::string text = "00FF008000000000";
    ASSERT_TRUE(WriteIniString(file, "Settings", "CustomColors", "\"" + text + "\""));
    EXPECT_EQ(ReadIniString(file, "Settings", "CustomColors", ""), text);
    // Adding a second section must leave the first value readable; the lower-case lookup below
    // also finds the names in another case.
    ASSERT_TRUE(WriteIniString(file, "Other", "Name", "x"));
    EXPECT_EQ(ReadIniString(file, "Settings", "CustomColors", ""), text);
    EXPECT_EQ(ReadIniString(file, "other", "name", ""), "x");
}

#ifndef _WIN32
// A save that puts a new file in the old one's place has to carry the mode over. Under the common
// umask 022 a new file would get 0644, so 0640 shows the difference.
TEST(ProfileFile, TheSavedFileKeepsItsPermissionsAndNoTemporaryFileStays)
{
    TempFolder dir;
    const fs::path file = dir / "kolri.ini";
    writeBytes(file, "[Settings]\n");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(WriteIniString(file, "Settings", "CustomColors", "v"));
    struct stat st { };
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640U);
    // One entry means kolri.ini alone; a temporary file left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Renaming a new file onto the link's own path would replace the link and leave real.ini with its
// old text; the two checks at the end catch both.
TEST(ProfileFile, ASymbolicLinkStaysALinkToTheSavedFile)
{
    TempFolder dir;
    writeBytes(dir / "real.ini", "[Settings]\n");
    fs::create_symlink(dir / "real.ini", dir / "kolri.ini");
    ASSERT_TRUE(WriteIniString(dir / "kolri.ini", "Settings", "CustomColors", "v"));
    EXPECT_TRUE(fs::is_symlink(dir / "kolri.ini"));
    EXPECT_EQ(readBytes(dir / "real.ini"), "[Settings]\nCustomColors=v\n");
}

#endif

TEST(ProfileFile, ALineBreakInTheTextIsRefusedAndTheFileKept)
{
    TempFolder dir;
    const fs::path file = dir / "kolri.ini";
    writeBytes(file, "[Settings]\nCustomColors=1\n");
    // Written as it stands, the first value would open a section [Evil] in the file. The last one
    // needs its length of 3, or the string would end before the zero byte.
    for (const std::string &value : { std::string("a\n[Evil]"), std::string("a\rb"), std::string("a\0b", 3) }) {
        const SaveResult saved = WriteIniString(file, "Settings", "CustomColors", value);
        EXPECT_FALSE(saved);
        EXPECT_NE(saved.Message.find(file.string()), std::string::npos) << saved.Message;
    }
    // Section names are held to the same rule as values, since a break there would split the
    // header line.
    EXPECT_FALSE(WriteIniString(file, "Set\ntings", "CustomColors", "v"));
    EXPECT_EQ(readBytes(file), "[Settings]\nCustomColors=1\n");
}

TEST(ProfileFile, AReadOnlyFileIsNotReplacedAndTheFailureNamesIt)
{
    TempFolder dir;
    const fs::path file = dir / "kolri.ini";
    writeBytes(file, "[Settings]\nCustomColors=\"old\"\n");
    // No write permission for anyone; on Windows the read-only attribute.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder is still writable, and on POSIX a rename over a file asks for permission on the
    // folder, not on the file. So it is the file's own mode that has to make this save fail.
    const SaveResult saved = WriteIniString(file, "Settings", "CustomColors", "\"new\"");
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.Message.find("\"" + file.string() + "\""), std::string::npos) << saved.Message;
    EXPECT_NE(saved.Message.find("read-only"), std::string::npos) << saved.Message;
    EXPECT_EQ(readBytes(file), "[Settings]\nCustomColors=\"old\"\n");
}

TEST(ProfileFile, AFolderThatCannotBeMadeIsReported)
{
    TempFolder dir;
    writeBytes(dir / "plain", "not a folder");
    // "plain" is a regular file, so no folder can be made below it and the save fails before there
    // is a place to write to.
    const fs::path file = dir / "plain" / "quillo" / "kolri.ini";
    const SaveResult saved = WriteIniString(file, "Settings", "CustomColors", "v");
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.Message.find(file.string()), std::string::npos) << saved.Message;
    EXPECT_NE(saved.Message.find("folder"), std::string::npos) << saved.Message;
}

#ifndef _WIN32
TEST(SettingsLocation, IsTheQuilloFolderOfTheUsersConfiguration)
{
    {
        // The inner block ends this setting, and restores the old value, before the cases below
        // set the variable their own way.
        ScopedEnv xdg("XDG_CONFIG_HOME", "/x/config");
        EXPECT_EQ(SettingsLocation("kolri.ini"), fs::path("/x/config/quillo/kolri.ini"));
    }
    ScopedEnv home("HOME", "/home/u");
    // Unset, empty and relative values all fall back to .config under HOME. The cast gives the
    // list a single element type, which a bare nullptr beside string literals would not allow.
    for (const char *xdg : { static_cast<const char *>(nullptr), "", "relative/config" }) {
        ScopedEnv unset("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(SettingsLocation("kolri.ini"), fs::path("/home/u/.config/quillo/kolri.ini"));
    }
}

#endif

TEST(SettingsLocation, TheFirstSaveMakesTheFolder)
{
    TempFolder dir;
    // Declared after the folder, so the variable is restored before the folder it names is
    // removed.
    ScopedEnv base(SettingsBaseVariable, dir.path().string().c_str());
    EXPECT_EQ(ReadIniString("Settings", "CustomColors", "none"), "none");
    // The base folder exists but the program's own folder under it does not, so this save has to
    // make it first.
    ASSERT_TRUE(WriteIniString("Settings", "CustomColors", "\"\""));
    EXPECT_EQ(readBytes(settingsFolderUnder(dir.path()) / "kolri.ini"), "[Settings]\nCustomColors=\"\"\n");
    // The stored empty value now wins over the default that the same call gave before the save.
    EXPECT_EQ(ReadIniString("Settings", "CustomColors", "none"), "");
}

#ifndef _WIN32
// A child process in a private mount namespace runs body, which reports through its text;
// exit code 77 means the namespace or the mount was refused here.
struct ChildOutcome {
    // Stays -1 when no pipe could be made, and is also -1 when the child ended by a signal;
    // neither counts as a skip.
    int code = -1;
    std::string text;
};

// Assertions that fail in the child would not reach the parent's test run, so body returns a code
// and fills a text, and the parent does the checking. Mounts made by body vanish with the child's
// namespace, so whatever has to be known about files on them must be in that text.
ChildOutcome inPrivateMountNamespace(const std::function<int(std::string &)> &body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string out;
        int code = 0;
        // A new namespace starts as a copy whose mounts may still be shared with the old one.
        // Making "/" private, with everything below it, keeps the child's mounts from spreading to
        // the rest of the system.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            out = std::string("no private mount namespace: ") + std::strerror(errno);
            code = 77;
        } else {
            code = body(out);
        }
        const char *p = out.data();
        std::size_t left = out.size();
        while (left > 0) {
            // A write to a pipe may take fewer bytes than asked, so the loop goes on from where it
            // stopped. The child then leaves by _exit, so it neither flushes buffers copied from
            // the parent nor unwinds into the test and removes its folder.
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0)
                break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    ChildOutcome outcome;
    char chunk[4096];
    ssize_t n;
    // The read gives 0 only when no write end is open, which is why the parent closes its own
    // first. Reading comes before waitpid because a child with more text than the pipe holds would
    // otherwise block while the parent waits for it.
    while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0)
        outcome.text.append(chunk, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// What a save in the child left: the result, the message, the folder's names, the file.
std::string reportOf(const SaveResult &saved, const fs::path &file)
{
    std::string names;
    for (const auto &entry : fs::directory_iterator(file.parent_path()))
        names += entry.path().filename().string() + ",";
    // The contents come last because they hold line breaks themselves; the message and the names
    // must not, or parse would cut in the wrong places.
    return std::string(saved ? "saved" : "failed") + "\n" + saved.Message + "\n" + names + "\n"
        + readBytes(file).value_or("<none>");
}

struct Report {
    std::string result, message, names, contents;
};

// Undoes reportOf by cutting at the first three line breaks and taking all the rest as contents.
// "failed\nM\nkolri.ini,\n[Settings]\n" has them at 6, 8 and 19, so the contents start at 20. Text
// with fewer breaks is not a valid input.
Report parse(const std::string &text)
{
    Report r;
    std::size_t a = text.find('\n');
    std::size_t b = text.find('\n', a + 1);
    std::size_t c = text.find('\n', b + 1);
    r.result = text.substr(0, a);
    r.message = text.substr(a + 1, b - a - 1);
    r.names = text.substr(b + 1, c - b - 1);
    r.contents = text.substr(c + 1);
    return r;
}

TEST(ProfileFile, AFullDiskLeavesTheOldFileWholeAndTellsWhy)
{
    TempFolder dir;
    const fs::path mnt = dir / "disk";
    fs::create_directory(mnt);
    const fs::path file = mnt / "quillo" / "kolri.ini";
    // The mount point was made before the fork, but the small disk over it is seen by the child
    // alone, so the save and its report both run in there.
    const ChildOutcome outcome = inPrivateMountNamespace([&](std::string &out) {
        if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) {
            out = std::string("tmpfs refused: ") + std::strerror(errno);
            return 77;
        }
        // The old file and its folder have to exist before the disk is filled; code 1 makes the
        // test fail, where 77 would skip it.
        if (!WriteIniString(file, "Settings", "CustomColors", "\"old\"")) {
            out = "the first save failed";
            return 1;
        }
        // Fill the disk to its last byte.
        const int fd = ::open((mnt / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'f');
        // Whole blocks take most of the space and single bytes the remainder; each loop ends when
        // a write is refused. A block written in part still counts as progress.
        while (::write(fd, block.data(), block.size()) > 0) { }
        while (::write(fd, block.data(), 1) > 0) { }
        ::close(fd);
        const SaveResult saved = WriteIniString(file, "Settings", "CustomColors", "\"" + std::string(300, 'A') + "\"");
        out = reportOf(saved, file);
        return 0;
    });
    if (outcome.code == 77)
        GTEST_SKIP() << outcome.text;
    ASSERT_EQ(outcome.code, 0) << outcome.text;
    const Report r = parse(outcome.text);
    EXPECT_EQ(r.result, "failed");
    EXPECT_NE(r.message.find("\"" + file.string() + "\""), std::string::npos) << r.message;
    // The system's own text for a full disk must be in the message, so a failure for another
    // reason does not pass.
    EXPECT_NE(r.message.find(std::strerror(ENOSPC)), std::string::npos) << r.message;
    // The filler stands one folder higher, so any further name here would be a leftover of the
    // failed save.
    EXPECT_EQ(r.names, "kolri.ini,");
    EXPECT_EQ(r.contents, "[Settings]\nCustomColors=\"old\"\n");
}

// Two saves are tried: one over an existing file, one whose folder "other" would first have to be
// made. Both must fail and name their own file.
TEST(ProfileFile, AReadOnlyFolderLeavesTheOldFileWholeAndTellsWhy)
{
    TempFolder dir;
    const fs::path folder = dir / "ro";
    const fs::path file = folder / "quillo" / "kolri.ini";
    const fs::path missing = folder / "other" / "kolri.ini";
    ASSERT_TRUE(WriteIniString(file, "Settings", "CustomColors", "\"old\""));

    Report existing, fresh;
    if (::geteuid() != 0) {
        // Without privileges a folder without write permission is read-only.
        ::chmod(folder.c_str(), 0555);
        ::chmod(file.parent_path().c_str(), 0555);
        existing = parse(reportOf(WriteIniString(file, "Settings", "CustomColors", "\"new\""), file));
        const SaveResult saved = WriteIniString(missing, "Settings", "CustomColors", "\"new\"");
        // reportOf can't be used here: it lists the file's folder, which was never made, and the
        // directory iterator would throw. Write permission is then given back so that the test's
        // folder can be removed.
        fresh = { saved ? "saved" : "failed", saved.Message, "", "" };
        ::chmod(file.parent_path().c_str(), 0755);
        ::chmod(folder.c_str(), 0755);
    } else {
        // Root writes anywhere a permission allows it: a read-only mount refuses even root.
        const ChildOutcome outcome = inPrivateMountNamespace([&](std::string &out) {
            // It takes two calls because Linux ignores the read-only flag on the first bind. The
            // first makes the folder a mount of its own, the second makes just that mount
            // read-only.
            if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0
                || ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
                out = std::string("read-only bind mount refused: ") + std::strerror(errno);
                return 77;
            }
            const SaveResult saved = WriteIniString(missing, "Settings", "CustomColors", "\"new\"");
            // Byte 1 separates the three parts because the report itself is full of line breaks:
            // first the report, then the result and the message of the other save.
            out = reportOf(WriteIniString(file, "Settings", "CustomColors", "\"new\""), file) + "\x01"
                + (saved ? "saved" : "failed") + "\x01" + saved.Message;
            return 0;
        });
        if (outcome.code == 77)
            GTEST_SKIP() << outcome.text;
        ASSERT_EQ(outcome.code, 0) << outcome.text;
        const std::size_t s1 = outcome.text.find('\x01');
        const std::size_t s2 = outcome.text.find('\x01', s1 + 1);
        existing = parse(outcome.text.substr(0, s1));
        fresh = { outcome.text.substr(s1 + 1, s2 - s1 - 1), outcome.text.substr(s2 + 1), "", "" };
    }
    EXPECT_EQ(existing.result, "failed");
    EXPECT_NE(existing.message.find("\"" + file.string() + "\""), std::string::npos) << existing.message;
    EXPECT_EQ(existing.names, "kolri.ini,");
    EXPECT_EQ(existing.contents, "[Settings]\nCustomColors=\"old\"\n");
    EXPECT_EQ(fresh.result, "failed");
    EXPECT_NE(fresh.message.find("\"" + missing.string() + "\""), std::string::npos) << fresh.message;
    // Read once more after permissions are back or the child's mount is gone, so the check sees
    // the file as it really lies on the disk.
    EXPECT_EQ(readBytes(file), "[Settings]\nCustomColors=\"old\"\n");
}
#else
TEST(ProfileFileOnPosix, IsNotRunOnWindows)
{
    GTEST_SKIP() << "these cases stand on POSIX alone (file modes, symbolic links, XDG folders, fork, private mount "
                    "namespaces): permissions kept, a symbolic link kept, the XDG location, a full disk, a read-only "
                    "folder";
}
#endif

} // namespace
