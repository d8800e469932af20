// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// quillo-palette run as a script runs it: its lines, its one-line messages and its exit codes.
#include "../customcolors/TempFolder.h"
#include "../rom/PatchAppliers.h"
#include "../rom/RomMaker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

extern char **environ;

using namespace romtest;

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with the arguments (no shell), its output and messages caught in files.
ToolRun runTool(const TempFolder &folder, const std::vector<std::string> &args)
{
    const std::string outFile = (folder / "stdout.txt").string();
    const std::string errFile = (folder / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all { QUILLO_PALETTE };
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ToolRun run;
    if (posix_spawn(&pid, QUILLO_PALETTE, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readBytes(outFile).value_or("");
    run.err = readBytes(errFile).value_or("");
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return run;
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

Bytes asBytes(const std::string &s)
{
    return Bytes(s.begin(), s.end());
}

// A file's bytes; none for a file that is not there.
Bytes bytesOf(const std::filesystem::path &file)
{
    return asBytes(readBytes(file).value_or(""));
}

// A 1.5 MiB LoROM (FastROM) with a copier header and a sprite palette at 0x12340; a HiROM
// with a wrong checksum; a file without a header.
class PaletteTool : public testing::Test {
protected:
    static constexpr std::size_t PaletteAt = 0x12340;
    PaletteTool()
    {
        Bytes lo = makeRom({ Map::Lo, 0x180000, "TOOL TEST", true });
        putWords(lo, PaletteAt, palette);
        storeChecksum(lo, 0x7FC0);
        loFile = withCopierHeader(lo);
        writeBytes(folder / "lo.smc", std::string(loFile.begin(), loFile.end()));
        Bytes hi = makeRom({ Map::Hi, 0x100000, "HI TEST" });
        putWord(hi, 0xFFC0 + 0x1E, static_cast<std::uint16_t>(getWord(hi, 0xFFC0 + 0x1E) + 1));
        putWord(hi, 0xFFC0 + 0x1C, static_cast<std::uint16_t>(getWord(hi, 0xFFC0 + 0x1E) ^ 0xFFFF));
        writeBytes(folder / "hi.sfc", std::string(hi.begin(), hi.end()));
        writeBytes(folder / "blank.bin", std::string(0x10000, '\0'));
    }
    std::string path(const char *name) const { return (folder / name).string(); }

    TempFolder folder;
    std::vector<std::uint16_t> palette = spritePalette(0x1084);
    Bytes loFile;
};

TEST_F(PaletteTool, InfoShowsTheHeaderAndTheChecksumVerdict)
{
    const ToolRun lo = runTool(folder, { "info", path("lo.smc") });
    EXPECT_EQ(lo.status, 0) << lo.err;
    const std::vector<std::string> l = lines(lo.out);
    ASSERT_EQ(l.size(), 8u) << lo.out;
    EXPECT_EQ(l[0], "title: TOOL TEST");
    EXPECT_EQ(l[1], "mapping: LoROM");
    EXPECT_EQ(l[2], "speed: FastROM (3.58 MHz)");
    EXPECT_EQ(l[3], "size: 1572864 bytes");
    EXPECT_EQ(l[4], "copier header: yes");
    EXPECT_EQ(l[5].substr(0, 17), "checksum stored: ");
    EXPECT_EQ(l[6].substr(19), l[5].substr(17, 5)); // computed = stored
    EXPECT_EQ(l[7], "checksum: ok");

    const ToolRun hi = runTool(folder, { "info", path("hi.sfc") });
    EXPECT_EQ(hi.status, 0);
    EXPECT_NE(hi.out.find("mapping: HiROM\n"), std::string::npos) << hi.out;
    EXPECT_NE(hi.out.find("copier header: no\n"), std::string::npos);
    EXPECT_NE(hi.out.find("checksum: bad\n"), std::string::npos);

    const ToolRun blank = runTool(folder, { "info", path("blank.bin") });
    EXPECT_EQ(blank.status, 0);
    EXPECT_NE(blank.out.find("mapping: none\n"), std::string::npos) << blank.out;
    EXPECT_EQ(lines(blank.err).size(), 1u);
    EXPECT_NE(blank.err.find("offsets only"), std::string::npos) << blank.err;
}

TEST_F(PaletteTool, FindListsHitsBestFirstInEitherOrder)
{
    const ToolRun inOrder = runTool(folder, { "find", path("lo.smc"), "$14A5", "0x18C6", "1ce7" });
    EXPECT_EQ(inOrder.status, 0) << inOrder.err;
    // palette[1..3] = 0x1084 + 0x0421 * 1..3; LoROM FastROM: bank 0x82, address 0xA340 + 2.
    EXPECT_EQ(lines(inOrder.out), (std::vector<std::string> { "0x012342 $82:A342 3" }));

    // Colours picked from a screenshot, in any order: #RRGGBB through the SNES word.
    const auto colour = [](std::uint16_t w) {
        char text[8];
        std::snprintf(
            text, sizeof text, "#%02X%02X%02X", (w & 0x1F) << 3, ((w >> 5) & 0x1F) << 3, ((w >> 10) & 0x1F) << 3);
        return std::string(text);
    };
    const ToolRun anyOrder = runTool(folder,
        { "find", path("lo.smc"), colour(palette[9]), colour(palette[4]), colour(palette[12]), colour(palette[6]),
            "--any-order", "--window", "16", "--tolerance", "0" });
    EXPECT_EQ(anyOrder.status, 0) << anyOrder.err;
    EXPECT_EQ(lines(anyOrder.out), (std::vector<std::string> { "0x012348 $82:A348 4" }));

    // A colour that is not in the ROM, with --at-least: the other two are still found.
    const ToolRun partial = runTool(folder,
        { "find", path("lo.smc"), "--any-order", "--at-least", "2", colour(palette[4]), "#F80000",
            colour(palette[6]) });
    EXPECT_EQ(partial.status, 0) << partial.err;
    ASSERT_FALSE(lines(partial.out).empty());
    EXPECT_EQ(lines(partial.out)[0], "0x012348 $82:A348 2");

    const ToolRun none = runTool(folder, { "find", path("lo.smc"), "1CE7", "18C6", "14A5" });
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "quillo-palette: not found\n");
}

TEST_F(PaletteTool, FindTellsTheTotalWhenItListsOnlyTheBestThousand)
{
    const ToolRun run = runTool(folder, { "find", path("blank.bin"), "0000" });
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> l = lines(run.out);
    ASSERT_EQ(l.size(), 1000u);
    EXPECT_EQ(l[0], "0x000000 - 1");
    EXPECT_EQ(l[1], "0x000002 - 1");
    EXPECT_NE(run.err.find("65535 hits; the best 1000 are listed"), std::string::npos) << run.err;
}

TEST_F(PaletteTool, ShowPrintsOffsetWordBytesAndColour)
{
    const ToolRun run = runTool(folder, { "show", path("lo.smc"), "0x12340", "3" });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines(run.out),
        (std::vector<std::string> {
            "0x012340 $0000 00 00 #000000", "0x012342 $14A5 A5 14 #292929", "0x012344 $18C6 C6 18 #313131" }));
    EXPECT_EQ(lines(runTool(folder, { "show", path("lo.smc"), "0x12340" }).out).size(), 16u);
}

TEST_F(PaletteTool, SetWritesTheWordsFixesTheChecksumAndWritesBothPatches)
{
    const ToolRun run = runTool(folder,
        { "set", path("lo.smc"), "0x12342", "#FFFFFF", "$001F", "-o", path("out.smc"), "--ips", path("p.ips"), "--bps",
            path("p.bps") });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines(run.out), (std::vector<std::string> { "0x012342 $14A5 -> $7FFF", "0x012344 $18C6 -> $001F" }));
    const Bytes out = bytesOf(folder / "out.smc");
    EXPECT_EQ(getWord(out, 512 + 0x12342), 0x7FFF);
    EXPECT_EQ(bytesOf(folder / "lo.smc"), loFile); // -o leaves the ROM alone
    EXPECT_EQ(applyIps(loFile, asBytes(*readBytes(folder / "p.ips"))), out);
    EXPECT_EQ(applyBps(loFile, asBytes(*readBytes(folder / "p.bps"))), out);
    const ToolRun info = runTool(folder, { "info", path("out.smc") });
    EXPECT_NE(info.out.find("checksum: ok"), std::string::npos) << info.out;
}

TEST_F(PaletteTool, FixChecksumInPlaceMendsAWrongChecksum)
{
    const ToolRun run = runTool(folder, { "fix-checksum", path("hi.sfc"), "--in-place" });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(runTool(folder, { "info", path("hi.sfc") }).out.find("checksum: ok"), std::string::npos);
    const ToolRun blank = runTool(folder, { "fix-checksum", path("blank.bin"), "--in-place" });
    EXPECT_EQ(blank.status, 2);
    EXPECT_NE(blank.err.find("no checksum to fix"), std::string::npos) << blank.err;
}

TEST_F(PaletteTool, BadUsageAndBadInputExitWith2AndOneLine)
{
    writeBytes(folder / "tiny.sfc", "tiny");
    const std::vector<std::vector<std::string>> cases {
        {},
        { "explode" },
        { "info" },
        { "info", path("tiny.sfc") },
        { "info", path("missing.sfc") },
        { "find", path("lo.smc") },
        { "find", path("lo.smc"), "XYZ" },
        { "find", path("lo.smc"), "12345" },
        { "find", path("lo.smc"), "#12345" },
        { "find", path("lo.smc"), "7FFF", "--window", "12" },
        { "find", path("lo.smc"), "7FFF", "--tolerance", "3" },
        { "find", path("lo.smc"), "7FFF", "--frobnicate" },
        { "show", path("lo.smc") },
        { "show", path("lo.smc"), "0x17FFFF" },
        { "show", path("lo.smc"), "zz" },
        { "set", path("lo.smc"), "0x10", "7FFF" },
        { "set", path("lo.smc"), "0x10", "7FFF", "--in-place", "-o", path("x.smc") },
        { "set", path("lo.smc"), "0x17FFFF", "7FFF", "--in-place" },
        { "set", path("lo.smc"), "0x10", "7FFF", "--in-place", "--ips", path("p.bps") },
        { "fix-checksum", path("lo.smc") },
    };
    for (const std::vector<std::string> &args : cases) {
        const ToolRun run = runTool(folder, args);
        std::string shown;
        for (const std::string &a : args)
            shown += a + " ";
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(lines(run.err).size(), 1u) << shown << ": " << run.err;
        EXPECT_EQ(run.err.rfind("quillo-palette: ", 0), 0u) << run.err;
    }
    EXPECT_EQ(bytesOf(folder / "lo.smc"), loFile);
    const ToolRun help = runTool(folder, { "--help" });
    EXPECT_EQ(help.status, 0);
    for (const char *command : { "info ROM", "find ROM WORD...", "show ROM OFFSET", "set ROM OFFSET WORD...",
             "fix-checksum ROM", "--any-order", "--window", "--tolerance", "--ignore-bit15", "--ips", "--bps" })
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
}

TEST_F(PaletteTool, AFailedSaveIsToldAndTheRomStaysWhole)
{
    ::chmod((folder / "lo.smc").c_str(), 0444);
    const ToolRun run = runTool(folder, { "set", path("lo.smc"), "0x12342", "7FFF", "--in-place" });
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("lo.smc\" was not saved: the file is read-only"), std::string::npos) << run.err;
    EXPECT_EQ(bytesOf(folder / "lo.smc"), loFile);
}

// Every option that takes a value takes it as the next argument or after "=", and the two
// spellings give the same output.
TEST_F(PaletteTool, EveryOptionTakesItsValueAfterAnEqualsSignToo)
{
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> spellings {
        { { "find", path("lo.smc"), "#F0F0F0", "$18C6", "--any-order", "--window", "8", "--tolerance", "1",
              "--at-least", "1" },
            { "find", path("lo.smc"), "#F0F0F0", "$18C6", "--any-order", "--window=8", "--tolerance=1",
                "--at-least=1" } },
        { { "set", path("lo.smc"), "0x12342", "7FFF", "-o", path("a.smc"), "--ips", path("a.ips"), "--bps",
              path("a.bps") },
            { "set", path("lo.smc"), "0x12342", "7FFF", "--output=" + path("b.smc"), "--ips=" + path("b.ips"),
                "--bps=" + path("b.bps") } },
    };
    for (const auto &[spaced, joined] : spellings) {
        const ToolRun a = runTool(folder, spaced);
        const ToolRun b = runTool(folder, joined);
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(a.out, b.out);
        EXPECT_FALSE(a.out.empty());
    }
    for (const char *name : { ".smc", ".ips", ".bps" })
        EXPECT_EQ(readBytes(folder / (std::string("a") + name)), readBytes(folder / (std::string("b") + name))) << name;
    // A switch takes no value, and a value option needs one.
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>> {
             { "find", path("lo.smc"), "7FFF", "--any-order=yes" }, { "find", path("lo.smc"), "7FFF", "--window=" },
             { "find", path("lo.smc"), "7FFF", "--window" }, { "show", path("lo.smc"), "0x10", "--window=8" } }) {
        const ToolRun run = runTool(folder, args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    }
}

// A set whose save or patch fails says nothing on standard output: its lines tell what was saved.
TEST_F(PaletteTool, SetPrintsItsLinesOnlyOnceTheChangeIsSaved)
{
    std::filesystem::create_directory(folder / "dir.bps");
    const std::vector<std::vector<std::string>> cases {
        { "set", path("lo.smc"), "0x12342", "7FFF", "-o", path("missing/out.smc") },
        { "set", path("lo.smc"), "0x12342", "7FFF", "-o", path("out.smc"), "--ips", path("missing/p.ips") },
        { "set", path("lo.smc"), "0x12342", "7FFF", "-o", path("out.smc"), "--bps", path("dir.bps") },
        { "set", path("lo.smc"), "0x12342", "7FFF", "--in-place", "--bps", path("dir.bps") },
    };
    for (const std::vector<std::string> &args : cases) {
        const ToolRun run = runTool(folder, args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_EQ(run.out, "") << args.back();
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    }
    EXPECT_EQ(bytesOf(folder / "lo.smc"), loFile);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.smc"));
}

// An output or patch that is the ROM itself, or another output, by any name: refused before
// anything is written.
TEST_F(PaletteTool, AnOutputNamingTheRomOrAnotherOutputIsRefused)
{
    namespace fs = std::filesystem;
    fs::create_directory(folder / "sub");
    fs::create_symlink(folder / "lo.smc", folder / "link.smc");
    fs::create_hard_link(folder / "lo.smc", folder / "hard.smc");
    fs::create_symlink(folder / "lo.smc", folder / "rom.ips");
    writeBytes(folder / "old.ips", "PATCHEOF");
    fs::create_symlink(folder / "old.ips", folder / "old.bps");
    const std::string dotted = folder.path().string() + "/./lo.smc";
    const std::string upAndBack = folder.path().string() + "/sub/../lo.smc";
    const std::vector<std::vector<std::string>> cases {
        { "-o", path("lo.smc") },
        { "-o", dotted },
        { "-o", upAndBack },
        { "-o", path("link.smc") },
        { "-o", path("hard.smc") },
        { "--output=" + path("link.smc") },
        { "-o", path("x.ips"), "--ips", path("x.ips") },
        { "-o", path("new.ips"), "--ips", folder.path().string() + "/sub/../new.ips" },
        { "--in-place", "--ips", path("rom.ips") },
        { "-o", path("out.smc"), "--ips", path("old.ips"), "--bps", path("old.bps") },
    };
    for (const std::vector<std::string> &outputs : cases) {
        std::vector<std::string> args { "set", path("lo.smc"), "0x12342", "7FFF" };
        args.insert(args.end(), outputs.begin(), outputs.end());
        const ToolRun run = runTool(folder, args);
        std::string shown;
        for (const std::string &a : outputs)
            shown += a + " ";
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_EQ(lines(run.err).size(), 1u) << shown << ": " << run.err;
        EXPECT_NE(run.err.find("same file"), std::string::npos) << shown << ": " << run.err;
        EXPECT_EQ(bytesOf(folder / "lo.smc"), loFile) << shown;
        EXPECT_FALSE(fs::exists(folder / "x.ips")) << shown;
        EXPECT_FALSE(fs::exists(folder / "new.ips")) << shown;
        EXPECT_FALSE(fs::exists(folder / "out.smc")) << shown;
        EXPECT_EQ(readBytes(folder / "old.ips"), "PATCHEOF") << shown;
    }
    // fix-checksum: the same rule.
    const ToolRun fix = runTool(folder, { "fix-checksum", path("hi.sfc"), "-o", folder.path().string() + "/./hi.sfc" });
    EXPECT_EQ(fix.status, 2);
    EXPECT_NE(fix.err.find("same file"), std::string::npos) << fix.err;
}

// Words are 15-bit: one with bit 15 set is taken only when asked for, from every source.
TEST_F(PaletteTool, WordsAboveTheFifteenBitsNeedKeepBit15)
{
    for (const std::vector<std::string> &args :
        std::vector<std::vector<std::string>> { { "set", path("lo.smc"), "0x12342", "$8000", "-o", path("out.smc") },
            { "set", path("lo.smc"), "0x12342", "7FFF", "0xFFFF", "--in-place" },
            { "find", path("lo.smc"), "$94A5" } }) {
        const ToolRun run = runTool(folder, args);
        EXPECT_EQ(run.status, 2) << args[3];
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find("--keep-bit15"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "out.smc"));
    EXPECT_EQ(bytesOf(folder / "lo.smc"), loFile);

    const ToolRun kept
        = runTool(folder, { "set", path("lo.smc"), "0x12342", "$94A5", "--keep-bit15", "-o", path("out.smc") });
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(lines(kept.out), (std::vector<std::string> { "0x012342 $14A5 -> $94A5" }));
    EXPECT_EQ(getWord(bytesOf(folder / "out.smc"), 512 + 0x12342), 0x94A5);
    // Found only with the bit, or with it ignored.
    EXPECT_EQ(runTool(folder, { "find", path("out.smc"), "$94A5", "$18C6", "--keep-bit15" }).status, 0);
    EXPECT_EQ(runTool(folder, { "find", path("out.smc"), "$14A5", "$18C6" }).status, 1);
    EXPECT_EQ(runTool(folder, { "find", path("out.smc"), "$14A5", "$18C6", "--ignore-bit15" }).status, 0);
}

// A file whose header scores nowhere has no checksum to fix: writing it needs --no-checksum.
TEST_F(PaletteTool, AFileWithoutAHeaderIsWrittenOnlyWithNoChecksum)
{
    const std::string blank(0x10000, '\0');
    const ToolRun refused = runTool(folder, { "set", path("blank.bin"), "0x10", "7FFF", "--in-place" });
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(lines(refused.err).size(), 1u) << refused.err;
    EXPECT_NE(refused.err.find("no internal header"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--no-checksum"), std::string::npos) << refused.err;
    EXPECT_EQ(readBytes(folder / "blank.bin"), blank);

    const ToolRun written
        = runTool(folder, { "set", path("blank.bin"), "0x10", "7FFF", "--in-place", "--no-checksum" });
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err, "");
    EXPECT_EQ(lines(written.out), (std::vector<std::string> { "0x000010 $0000 -> $7FFF" }));
    std::string expected = blank;
    expected[0x10] = '\xFF';
    expected[0x11] = '\x7F';
    EXPECT_EQ(readBytes(folder / "blank.bin"), expected);

    // A ROM with a header always has its checksum fixed: the option does not apply there.
    const ToolRun withHeader
        = runTool(folder, { "set", path("lo.smc"), "0x12342", "7FFF", "--in-place", "--no-checksum" });
    EXPECT_EQ(withHeader.status, 2);
    EXPECT_EQ(lines(withHeader.err).size(), 1u) << withHeader.err;
    EXPECT_EQ(bytesOf(folder / "lo.smc"), loFile);

    // find there: one line on standard error, the failure's or the total's.
    EXPECT_EQ(runTool(folder, { "find", path("blank.bin"), "1234" }).err, "quillo-palette: not found\n");
    EXPECT_EQ(lines(runTool(folder, { "find", path("blank.bin"), "7FFF" }).err).size(), 0u);
}

// A failure is one line on standard error, whatever the file's name holds.
TEST_F(PaletteTool, AFailureIsOneLineEvenForANameWithALineBreak)
{
    const ToolRun run = runTool(folder, { "info", path("two\nlines.sfc") });
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("two\\nlines.sfc"), std::string::npos) << run.err;
}

} // namespace
