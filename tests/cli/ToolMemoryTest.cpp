// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// quillo-palette holds a ROM once: the peak memory of info, find and scan on a 16 MiB ROM stays
// within the file's size and 20 MB, as the kernel counts the child's resident memory.
#include "../customcolors/TempFolder.h"
#include "../rom/RomMaker.h"
#include "SpawnTool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace romtest;

namespace {

// A 16 MiB LoROM of filler, written a piece at a time so that this process never holds it: a
// child started by posix_spawn shares this process's memory until it starts the tool, and the
// kernel counts that memory into the child's peak too.
void writeLargeRom(const std::filesystem::path &file, std::size_t size)
{
    std::FILE *out = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    constexpr std::size_t Piece = 0x10000;
    for (std::size_t at = 0; at < size; at += Piece) {
        // The first piece holds the header; every piece its own filler.
        const Bytes piece = at == 0 ? makeRom({ Map::Lo, Piece, "MEMORY TEST" })
                                    : filler(Piece, static_cast<std::uint32_t>(at / Piece));
        ASSERT_EQ(std::fwrite(piece.data(), 1, piece.size(), out), piece.size());
    }
    ASSERT_EQ(std::fclose(out), 0);
}

// The tool's exit status and its peak resident memory in bytes.
std::pair<int, std::uint64_t> peakOf(const std::vector<std::string> &args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int status = -1;
    rusage usage {};
    if (const pid_t pid = spawnTool(QUILLO_PALETTE, args, actions); pid > 0)
        ::wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, static_cast<std::uint64_t>(usage.ru_maxrss) * 1024 };
}

TEST(ToolMemory, InfoFindAndScanHoldA16MiBRomOnce)
{
    constexpr std::uint64_t Size = 16 * 1024 * 1024;
    constexpr std::uint64_t Room = 20'000'000;
    const TempFolder folder;
    const std::string rom = (folder / "large.sfc").string();
    writeLargeRom(rom, Size);
    // This process's own peak must leave room to measure (see writeLargeRom).
    rusage self {};
    ::getrusage(RUSAGE_SELF, &self);
    ASSERT_LT(static_cast<std::uint64_t>(self.ru_maxrss) * 1024, Room);
    const std::string picture = QUILLO_TEST_DATA "/images/good/png/image-png-basi3p01_2.png";
    const std::vector<std::vector<std::string>> commands {
        { "info", rom },
        { "find", rom, "$1234", "$5678", "$0000" },
        { "find", rom, "$1234", "$5678", "$0000", "$7FFF", "--any-order", "--tolerance", "2", "--at-least", "2" },
        { "scan", rom, picture },
    };
    for (const std::vector<std::string> &args : commands) {
        const auto [status, peak] = peakOf(args);
        SCOPED_TRACE(args[0] + " " + args.back());
        EXPECT_TRUE(status == 0 || status == 1) << status;
        EXPECT_LE(peak, Size + Room) << peak / 1024 << " KiB";
    }
}

} // namespace
