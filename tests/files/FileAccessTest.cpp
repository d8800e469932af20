// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The platform's file service: what every reader refuses before reading, the names of the
// litter a killed save may leave, and the hash that tells a file changed on disk.
#include "../customcolors/TempFolder.h"
#include "files/AtomicSave.h"
#include "files/FileIdentity.h"
#include "palette/PaletteFiles.h"
#include "rom/RomFile.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>

// The things that only POSIX folders hold (named pipes, devices) are made where they exist;
// on Windows those cases are skipped, and a second lock is taken in this same process, since
// LockFileEx locks belong to a handle.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// Runs a read that must not wait for a writer; should it block in a named pipe, a writer is
// brought so that the test can end, and the test fails.
template <typename Read> auto readWithoutHanging(const fs::path &fifo, Read read)
{
    auto pending = std::async(std::launch::async, read);
    if (pending.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        ADD_FAILURE() << "reading " << fifo << " waits for a writer";
#ifndef _WIN32
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
#endif
    }
    return pending.get();
}

struct ReadCase {
    const char *name;
    // Makes the thing to read at `path` in `folder`; false where the system has no such thing.
    bool (*make)(const fs::path &path);
    files::Fault fault;
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class Reading : public testing::TestWithParam<ReadCase> { };

TEST_P(Reading, RefusesWhatIsNoRegularFileBeforeReadingAndHoldsToTheLimit)
{
    const ReadCase &c = GetParam();
    TempFolder folder;
    const fs::path path = folder / "thing";
    if (!c.make(path))
        GTEST_SKIP() << "no " << c.name << " on this system";
    const files::ReadResult read = readWithoutHanging(path, [&] { return files::readFile(path, 64 * 1024); });
    EXPECT_EQ(read.failure.fault, c.fault) << read.failure.reason;
    EXPECT_EQ(read.bytes.has_value(), c.fault == files::Fault::None);
    if (c.fault == files::Fault::None) {
        EXPECT_EQ(read.bytes->size(), 64u * 1024);
        EXPECT_EQ(read.bytes, readBytes(path)) << "not the bytes of the file";
    }
    // The core's own readers refuse it the same way, with a message.
    if (c.fault == files::Fault::NotAFile) {
        const rom::RomParse rom = readWithoutHanging(path, [&] { return rom::readRomFile(path); });
        EXPECT_FALSE(rom.rom);
        EXPECT_FALSE(rom.message.empty());
        const palette::PaletteReadResult palette
            = readWithoutHanging(path, [&] { return palette::readPaletteFile(path); });
        EXPECT_TRUE(palette.colors.empty());
        EXPECT_FALSE(palette.message.empty());
    }
}

const ReadCase ReadCases[] = {
    ReadCase { "AFileAtTheLimit",
        [](const fs::path &p) {
            writeBytes(p, std::string(64 * 1024, 'x'));
            return true;
        },
        files::Fault::None },
    ReadCase { "AFileOverTheLimit",
        [](const fs::path &p) {
            writeBytes(p, std::string(64 * 1024 + 1, 'x'));
            return true;
        },
        files::Fault::TooLarge },
    // Line ends and a byte 26, which text mode would change or stop at: read as they are.
    ReadCase { "BytesThatTextModeWouldChange",
        [](const fs::path &p) {
            std::string bytes;
            for (int i = 0; i < 64 * 1024; ++i)
                bytes += "\r\n\x1a\n"[i % 4];
            writeBytes(p, bytes);
            return true;
        },
        files::Fault::None },
#ifndef _WIN32
    ReadCase { "ANamedPipe", [](const fs::path &p) { return ::mkfifo(p.c_str(), 0600) == 0; }, files::Fault::NotAFile },
    ReadCase { "ALinkToANamedPipe",
        [](const fs::path &p) {
            ::mkfifo((p.string() + ".fifo").c_str(), 0600);
            fs::create_symlink(p.string() + ".fifo", p);
            return true;
        },
        files::Fault::NotAFile },
    // Endless: read whole, it would take all memory.
    ReadCase { "ALinkToDevZero",
        [](const fs::path &p) {
            fs::create_symlink("/dev/zero", p);
            return true;
        },
        files::Fault::NotAFile },
    ReadCase { "ALinkToNothing",
        [](const fs::path &p) {
            fs::create_symlink("gone", p);
            return true;
        },
        files::Fault::NotFound },
#endif
    ReadCase { "AFolder", [](const fs::path &p) { return fs::create_directory(p); }, files::Fault::NotAFile },
    ReadCase { "Nothing", [](const fs::path &) { return true; }, files::Fault::NotFound },
};

INSTANTIATE_TEST_SUITE_P(Things, Reading, testing::ValuesIn(ReadCases),
    [](const testing::TestParamInfo<ReadCase> &param) { return std::string(param.param.name); });

TEST(SaveLitterNames, OnlyThisProgramsNamesForTheFileNameAWriter)
{
    const fs::path target = "/x/game.sfc";
    EXPECT_EQ(files::temporaryName(target, 42, 3), ".game.sfc.tmp-42-3");
    EXPECT_EQ(files::backupName(target, 42, 0), ".game.sfc.old-42-0");
    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases {
        { ".game.sfc.tmp-42-3", 42 },
        { ".game.sfc.old-7-0", 7 },
        { ".game.sfc.tmp-42-", std::nullopt },
        { ".game.sfc.tmp--3", std::nullopt },
        { ".game.sfc.tmp-42-3x", std::nullopt },
        { ".game.sfc.tmp-4x-3", std::nullopt },
        { ".game.sfc.tmp-99999999999999999999999-0", std::nullopt },
        { "game.sfc.tmp-42-3", std::nullopt },
        { ".game.sfc.bak-42-3", std::nullopt },
        { ".game.sfc2.tmp-42-3", std::nullopt },
        { ".game.sfc", std::nullopt },
        // Where a failed save in place keeps the old bytes for the user: never swept.
        { "game.sfc.old", std::nullopt },
        { "game.sfc.old-2", std::nullopt },
    };
    for (const auto &[name, writer] : cases)
        EXPECT_EQ(files::writerOfLitter(target, name), writer) << name;
}

TEST(FileIdentityHash, TellsAChangeOfAnyByteOrOfTheLength)
{
    // Pseudo-random bytes: every single byte changed in turn, each bit of some, two bytes
    // swapped, a byte more or less; then a few places of a ROM-sized file.
    std::vector<std::uint8_t> bytes(4096 + 77);
    std::uint32_t x = 7;
    for (std::uint8_t &b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    const std::uint64_t original = files::FileIdentity::hashOf(bytes);
    EXPECT_EQ(files::FileIdentity::hashOf(std::vector<std::uint8_t>(bytes)), original);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::vector<std::uint8_t> changed = bytes;
        changed[i] = static_cast<std::uint8_t>(changed[i] + 1);
        EXPECT_NE(files::FileIdentity::hashOf(changed), original) << "byte " << i;
    }
    for (const std::size_t i : { std::size_t { 0 }, std::size_t { 2047 }, bytes.size() - 1 }) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<std::uint8_t> changed = bytes;
            changed[i] = static_cast<std::uint8_t>(changed[i] ^ (1 << bit));
            EXPECT_NE(files::FileIdentity::hashOf(changed), original) << "byte " << i << " bit " << bit;
        }
    }
    std::vector<std::uint8_t> swapped = bytes;
    std::swap(swapped[100], swapped[101]);
    ASSERT_NE(swapped[100], swapped[101]);
    EXPECT_NE(files::FileIdentity::hashOf(swapped), original);
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_NE(files::FileIdentity::hashOf(longer), original);
    EXPECT_NE(files::FileIdentity::hashOf(std::span(bytes).first(bytes.size() - 1)), original);

    std::vector<std::uint8_t> rom(8 * 1024 * 1024, 0xFF);
    const std::uint64_t whole = files::FileIdentity::hashOf(rom);
    for (const std::size_t i : { std::size_t { 0 }, std::size_t { 0x7FDC }, rom.size() / 2 + 1, rom.size() - 1 }) {
        rom[i] = 0xFE;
        EXPECT_NE(files::FileIdentity::hashOf(rom), whole) << "byte " << i;
        rom[i] = 0xFF;
    }
}

TEST(FileService, RenameNoReplaceKeepsWhatIsThere)
{
    TempFolder folder;
    writeBytes(folder / "a", "a");
    writeBytes(folder / "b", "b");
    const files::FileAccess &access = files::platformFiles();
    const files::Failure taken = access.renameNoReplace(folder / "a", folder / "b");
    EXPECT_EQ(taken.fault, files::Fault::Other);
    EXPECT_TRUE(taken.reason.empty());
    EXPECT_EQ(readBytes(folder / "b"), "b");
    EXPECT_FALSE(access.renameNoReplace(folder / "a", folder / "c"));
    EXPECT_EQ(readBytes(folder / "c"), "a");
    EXPECT_FALSE(fs::exists(folder / "a"));
}

TEST(FileService, ALockHeldElsewhereIsBusyUntilReleased)
{
    TempFolder folder;
    const files::FileAccess &access = files::platformFiles();
    std::unique_ptr<files::FileLock> first;
    ASSERT_FALSE(access.lock(folder / "row.txt", 0, first));
#ifdef _WIN32
    std::unique_ptr<files::FileLock> second;
    EXPECT_EQ(access.lock(folder / "row.txt", 100, second).fault, files::Fault::Busy) << "a second lock was granted";
#else
    // Another process: flock locks belong to the open file, so a child opens its own.
    const pid_t child = ::fork();
    if (child == 0) {
        std::unique_ptr<files::FileLock> second;
        ::_exit(access.lock(folder / "row.txt", 100, second).fault == files::Fault::Busy ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a second lock was granted";
#endif
    first.reset();
    std::unique_ptr<files::FileLock> again;
    EXPECT_FALSE(access.lock(folder / "row.txt", 0, again));
}

} // namespace
