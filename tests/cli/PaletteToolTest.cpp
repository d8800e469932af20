// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// quillo-palette run as a script runs it: its lines, its one-line messages and its exit codes.
#include "../customcolors/TempFolder.h"
#include "../gfx/TileEncoder.h"
#include "../palette/ScreenCopies.h"
#include "../rom/GameRom.h"
#include "../rom/PatchAppliers.h"
#include "../rom/RomMaker.h"
#include "../rom/ScanScreens.h"
#include "color/WordText.h"
#include "gfx/Tiles.h"
#include "palette/PaletteFiles.h"
#include "palette/SnesLevels.h"

#include <QCoreApplication>
#include <QImage>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

// The tool is started by the platform's own call: posix_spawn, or CreateProcessW on Windows.
// What stands on POSIX alone (another user, symbolic links) is built there alone; on Windows a
// device stands for a named pipe, and the test of /dev/full skips.
#ifdef _WIN32
#include <windows.h>
#else
#include "../support/SystemFixtures.h"
#include "SpawnTool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#endif

using namespace romtest;

namespace {

// What one run left behind. The status stays -1 when the tool could not be started, which no test
// expects, so such a run fails its checks.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

#ifdef _WIN32
// Asks for the length first, then converts into a string of that size. The byte count is passed,
// so no terminator is counted, and an empty input gives the length 0 and an empty result.
std::wstring wide(const std::string &utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// One argument of a command line as CommandLineToArgvW reads it back: quoted where it holds a
// blank or a quote, a quote and the backslashes before one escaped.
std::wstring quoted(const std::wstring &arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    // A run of backslashes is held back until the next character is known, because backslashes are
    // special only before a quote.
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1: one backslash and a quote come out as three
        // backslashes and the quote. Before another character the run is copied as it was.
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // The closing quote follows, so backslashes at the end are doubled. Left single, the last one
    // would escape that quote and the next argument would run into this one.
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

// The tool's output as written on Windows: the C runtime's text mode ends each line with CR LF.
std::string withoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// Starts the tool with the arguments (no shell) and the three standard handles, and closes them
// once it has ended; its exit code, or -1 when it could not be started.
int startWithHandles(const std::vector<std::string> &args, HANDLE in, HANDLE out, HANDLE err)
{
    std::wstring command = quoted(wide(QUILLO_PALETTE));
    for (const std::string &a : args)
        command += L" " + quoted(wide(a));
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process {};
    int status = -1;
    // No console: the files are its standard handles (a console's host would keep them open for
    // a moment after the tool ended, and the files could not be removed). Under Wine, with many
    // programs starting at once, a start now and then fails with nothing run: tried again.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) {
            std::fprintf(stderr, "the tool did not start (error %lu): once more\n", GetLastError());
            Sleep(500);
        }
        started = CreateProcessW(wide(QUILLO_PALETTE).c_str(), command.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS,
            nullptr, nullptr, &startup, &process);
    }
    if (started) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code))
            status = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    for (const HANDLE h : { in, out, err })
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    return status;
}

// A file opened as a standard handle the tool inherits.
HANDLE inheritedFile(const std::string &file, DWORD access, DWORD how)
{
    SECURITY_ATTRIBUTES inherited { sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE };
    return CreateFileW(wide(file).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
        how, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the tool with the arguments (no shell) and its standard handles on the three files;
// its exit code, or -1 when it could not be started.
int startAndWait(const std::vector<std::string> &args, const std::string &inFile, const std::string &outFile,
    bool appendOut, const std::string &errFile)
{
    return startWithHandles(args, inheritedFile(inFile, GENERIC_READ, OPEN_EXISTING),
        inheritedFile(outFile, GENERIC_WRITE, appendOut ? OPEN_EXISTING : CREATE_ALWAYS),
        inheritedFile(errFile, GENERIC_WRITE, CREATE_ALWAYS));
}
#else
// Starts the tool (`program`, the one built unless given) with the arguments (no shell) and its
// standard descriptors as `actions` make them; its exit status (128 and the signal when one
// ended it), or -1 when it could not start.
int spawnAndWait(const std::vector<std::string> &args, const posix_spawn_file_actions_t &actions,
    const std::string &program = QUILLO_PALETTE)
{
    const pid_t pid = spawnTool(program.c_str(), args, actions);
    if (pid < 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
#endif

// Runs the program with the arguments (no shell), `input` on its standard input, its output and
// messages caught in files (its output in `outPath` instead when one is given, and not read).
// POSIX: `program` is the tool to run, the one built unless given.
ToolRun runTool(const TempFolder &folder, const std::vector<std::string> &args, const std::string &input = "",
    const std::string &outPath = "", [[maybe_unused]] const std::string &program = QUILLO_PALETTE)
{
    const std::string inFile = (folder / "stdin.txt").string();
    const std::string outFile = outPath.empty() ? (folder / "stdout.txt").string() : outPath;
    const std::string errFile = (folder / "stderr.txt").string();
    writeBytes(inFile, input);
    ToolRun run;
#ifdef _WIN32
    run.status = startAndWait(args, inFile, outFile, !outPath.empty(), errFile);
    if (outPath.empty()) {
        run.out = withoutCarriageReturns(readBytes(outFile).value_or(""));
        std::filesystem::remove(outFile);
    }
    run.err = withoutCarriageReturns(readBytes(errFile).value_or(""));
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(
        &actions, 1, outFile.c_str(), O_WRONLY | (outPath.empty() ? O_CREAT | O_TRUNC : 0), 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    run.status = spawnAndWait(args, actions, program);
    posix_spawn_file_actions_destroy(&actions);
    if (outPath.empty()) {
        run.out = readBytes(outFile).value_or("");
        std::filesystem::remove(outFile);
    }
    run.err = readBytes(errFile).value_or("");
#endif
    std::filesystem::remove(inFile);
    std::filesystem::remove(errFile);
    return run;
}

// Runs the program with its standard output on a pipe whose reader is already gone, as a
// pipeline's reader that has read enough (head -1) leaves it; its exit status and messages.
ToolRun runToolIntoClosedPipe(const TempFolder &folder, const std::vector<std::string> &args)
{
    const std::string errFile = (folder / "stderr.txt").string();
    ToolRun run;
#ifdef _WIN32
    SECURITY_ATTRIBUTES inherited { sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE };
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (!CreatePipe(&reader, &writer, &inherited, 0))
        return run;
    CloseHandle(reader);
    run.status = startWithHandles(args, inheritedFile("NUL", GENERIC_READ, OPEN_EXISTING), writer,
        inheritedFile(errFile, GENERIC_WRITE, CREATE_ALWAYS));
    run.err = withoutCarriageReturns(readBytes(errFile).value_or(""));
#else
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return run;
    ::close(ends[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    run.status = spawnAndWait(args, actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    run.err = readBytes(errFile).value_or("");
#endif
    std::filesystem::remove(errFile);
    return run;
}

// Splits at line feeds. A final line feed adds no empty line and an empty text gives none, so a
// size of 1 means exactly one message, with or without its line end.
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
    // Counts from the start of the ROM proper. In lo.smc itself the palette stands 512 bytes
    // later, after the copier header.
    static constexpr std::size_t PaletteAt = 0x12340;
    PaletteTool()
    {
        Bytes lo = makeRom({ Map::Lo, 0x180000, "TOOL TEST", true });
        putWords(lo, PaletteAt, palette);
        // Has to come after the palette is written, because the checksum covers those bytes too,
        // and before the copier header goes in front, which would shift the header at 0x7FC0.
        storeChecksum(lo, 0x7FC0);
        loFile = withCopierHeader(lo);
        writeBytes(folder / "lo.smc", std::string(loFile.begin(), loFile.end()));
        Bytes hi = makeRom({ Map::Hi, 0x100000, "HI TEST" });
        putWord(hi, 0xFFC0 + 0x1E, static_cast<std::uint16_t>(getWord(hi, 0xFFC0 + 0x1E) + 1));
        // Reads the changed checksum back and stores its complement, so the pair still agrees with
        // itself and only the comparison with the real sum fails.
        putWord(hi, 0xFFC0 + 0x1C, static_cast<std::uint16_t>(getWord(hi, 0xFFC0 + 0x1E) ^ 0xFFFF));
        writeBytes(folder / "hi.sfc", std::string(hi.begin(), hi.end()));
        // These 65536 zero bytes hold no header to recognise, and the word $0000 can be read at
        // each offset but the last.
        writeBytes(folder / "blank.bin", std::string(0x10000, '\0'));
    }
    std::string path(const char *name) const { return (folder / name).string(); }

    // Declared first, so it exists before the constructor body writes into it, and it is destroyed
    // after the other members.
    TempFolder folder;
    // Entry 0 is $0000. Entries 1 to 3 are $14A5, $18C6 and $1CE7, each 0x0421 above the one
    // before, which is one step in each of the three five-bit channels.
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
    // This is 0x180000, so the 512 bytes of the copier header are not counted.
    EXPECT_EQ(l[3], "size: 1572864 bytes");
    EXPECT_EQ(l[4], "copier header: yes");
    // The label takes 17 characters and the value five. In the next line the label is 19 long,
    // hence the other start.
    EXPECT_EQ(l[5].substr(0, 17), "checksum stored: ");
    EXPECT_EQ(l[6].substr(19), l[5].substr(17, 5)); // computed = stored
    EXPECT_EQ(l[7], "checksum: ok");

    const ToolRun hi = runTool(folder, { "info", path("hi.sfc") });
    EXPECT_EQ(hi.status, 0);
    EXPECT_NE(hi.out.find("mapping: HiROM\n"), std::string::npos) << hi.out;
    EXPECT_NE(hi.out.find("copier header: no\n"), std::string::npos);
    EXPECT_NE(hi.out.find("checksum: bad\n"), std::string::npos);

    // A file without a header is still a success, with one line on standard error to say that only
    // offsets will serve.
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
    EXPECT_EQ(none.err, "quillo-palette: not found in \"" + path("lo.smc") + "\": $1CE7 $18C6 $14A5\n");
}

TEST_F(PaletteTool, FindTellsTheTotalWhenItListsOnlyTheBestThousand)
{
    // A two-byte word can start at the offsets 0 to 0xFFFE, so 65536 zero bytes give 65535 hits,
    // odd offsets included.
    const ToolRun run = runTool(folder, { "find", path("blank.bin"), "0000" });
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> l = lines(run.out);
    ASSERT_EQ(l.size(), 1000u);
    // The dash stands where the SNES address would, which needs a mapping that this file lacks.
    // Even offsets come before odd ones, so the second hit is at 2 and not at 1.
    EXPECT_EQ(l[0], "0x000000 - 1");
    EXPECT_EQ(l[1], "0x000002 - 1");
    EXPECT_NE(run.err.find("65535 hits; the best 1000 are listed"), std::string::npos) << run.err;
}

TEST_F(PaletteTool, ShowPrintsOffsetWordBytesAndColour)
{
    // The bytes are in file order, low byte first, so $14A5 shows as A5 14. Its channels are 5
    // each, and a five-bit value v is shown as v * 8 + v / 4, here 41, or 29 in hex.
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
    // The offsets given to the tool leave out the copier header, while the saved file still has
    // it, hence the 512.
    EXPECT_EQ(getWord(out, 512 + 0x12342), 0x7FFF);
    EXPECT_EQ(bytesOf(folder / "lo.smc"), loFile); // -o leaves the ROM alone
    // Applying each patch to the untouched original must give the saved file byte for byte, the
    // new checksum included.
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
    // Without a header there is no place to store a checksum, so this is an error and not a silent
    // success.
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
    // No write permission for anyone; on Windows the read-only attribute.
    using std::filesystem::perms;
    std::filesystem::permissions(folder / "lo.smc", perms::owner_read | perms::group_read | perms::others_read);
    const ToolRun run = runTool(folder, { "set", path("lo.smc"), "0x12342", "7FFF", "--in-place" });
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("lo.smc\" was not saved: the file is read-only"), std::string::npos) << run.err;
    EXPECT_EQ(bytesOf(folder / "lo.smc"), loFile);
}

#ifndef _WIN32
// Another user's ROM and patch, which this user may write: saved and exit 0, and one line on
// standard error for each file whose owner is now this user (root only: the test makes the
// users).
TEST_F(PaletteTool, AnOwnerThatCannotBeKeptIsToldOnALineOfItsOwnAndTheSaveSucceeds)
{
    constexpr uid_t Owner = 1234;
    constexpr uid_t Saver = 4321;
    ::chmod(folder.path().c_str(), 0777);
    writeBytes(folder / "old.ips", "PATCHEOF");
    for (const char *name : { "lo.smc", "old.ips" }) {
        if (::chown((folder / name).c_str(), Owner, Owner) != 0)
            GTEST_SKIP() << "not root: no other user's file can be made";
        ::chmod((folder / name).c_str(), 0666);
    }
    // Run from a copy in the test's folder: the build may be out of the other user's reach (a
    // clone in /root, mode 0700). The folder is out of reach only in a private TMPDIR.
    const std::string tool = (folder / "quillo-palette").string();
    std::filesystem::copy_file(QUILLO_PALETTE, tool);
    const std::optional<std::string> reach = systemfixtures::runAs(
        Saver, Saver, [&] { return std::string(::access(tool.c_str(), X_OK) == 0 ? "yes" : "no"); });
    if (reach && *reach != "yes")
        GTEST_SKIP() << "user " << Saver << " cannot reach " << folder.path()
                     << " (a folder on the way is private, TMPDIR?): the test needs it";
    const std::optional<std::string> answer = systemfixtures::runAs(Saver, Saver, [&] {
        const ToolRun run = runTool(folder,
            { "set", path("lo.smc"), "0x12342", "7FFF", "--in-place", "--ips", path("old.ips"), "--bps",
                path("new.bps") },
            "", "", tool);
        return std::to_string(run.status) + "\n" + run.out + "\x01" + run.err;
    });
    if (!answer)
        GTEST_SKIP() << "not root: no other user can be made";
    const std::size_t split = answer->find('\x01');
    ASSERT_NE(split, std::string::npos) << *answer;
    const std::string out = answer->substr(0, split);
    const std::vector<std::string> err = lines(answer->substr(split + 1));
    EXPECT_EQ(out, "0\n0x012342 $14A5 -> $7FFF\n");
    ASSERT_EQ(err.size(), 2u) << answer->substr(split + 1);
    EXPECT_EQ(err[0],
        "quillo-palette: The owner and group of " + path("old.ips")
            + " could not be kept: the saved file is now yours.");
    EXPECT_EQ(err[1],
        "quillo-palette: The owner and group of " + path("lo.smc")
            + " could not be kept: the saved file is now yours.");
    for (const char *name : { "lo.smc", "old.ips", "new.bps" }) {
        struct stat st { };
        ASSERT_EQ(::stat((folder / name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_uid, Saver) << name;
    }
    EXPECT_NE(bytesOf(folder / "lo.smc"), loFile);
}
#endif

// Every option that takes a value takes it as the next argument or after "=", and the two
// spellings give the same output.
TEST_F(PaletteTool, EveryOptionTakesItsValueAfterAnEqualsSignToo)
{
    // Each pair gives the same call twice, first with the values as separate arguments, then
    // joined. The second pair writes to different names, a and b, so that the results can be
    // compared as files.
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
        // Two empty outputs would be equal as well, so this keeps the comparison from passing
        // without a result.
        EXPECT_FALSE(a.out.empty());
    }
    for (const char *name : { ".smc", ".ips", ".bps" })
        EXPECT_EQ(readBytes(folder / (std::string("a") + name)), readBytes(folder / (std::string("b") + name))) << name;
    // A switch takes no value, and a value option needs one.
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>> {
             { "find", path("lo.smc"), "7FFF", "--any-order=yes" }, { "find", path("lo.smc"), "7FFF", "--window=" },
             { "find", path("lo.smc"), "7FFF", "--window" }, { "show", path("lo.smc"), "0x10", "--window=8" } }) {
        // The four calls fail for different reasons: a value on a switch, an empty value, a
        // missing one, and an option that show does not take.
        const ToolRun run = runTool(folder, args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    }
}

// A set whose save or patch fails says nothing on standard output: its lines tell what was saved.
TEST_F(PaletteTool, SetPrintsItsLinesOnlyOnceTheChangeIsSaved)
{
    std::filesystem::create_directory(folder / "dir.bps");
    // A folder that is not there cannot be written (3); a folder named as a file is a mistake (2).
    const std::vector<std::pair<std::vector<std::string>, int>> cases {
        { { "set", path("lo.smc"), "0x12342", "7FFF", "-o", path("missing/out.smc") }, 3 },
        { { "set", path("lo.smc"), "0x12342", "7FFF", "-o", path("out.smc"), "--ips", path("missing/p.ips") }, 3 },
        { { "set", path("lo.smc"), "0x12342", "7FFF", "-o", path("out.smc"), "--bps", path("dir.bps") }, 2 },
        { { "set", path("lo.smc"), "0x12342", "7FFF", "--in-place", "--bps", path("dir.bps") }, 2 },
    };
    for (const auto &[args, status] : cases) {
        const ToolRun run = runTool(folder, args);
        EXPECT_EQ(run.status, status) << args.back();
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
    // Has to exist, or a path through sub/.. would not resolve on POSIX.
    fs::create_directory(folder / "sub");
    // A hard link is the same file under an unrelated name, so comparing resolved paths is not
    // enough to notice it.
    fs::create_hard_link(folder / "lo.smc", folder / "hard.smc");
    writeBytes(folder / "old.ips", "PATCHEOF");
    const std::string dotted = folder.path().string() + "/./lo.smc";
    const std::string upAndBack = folder.path().string() + "/sub/../lo.smc";
    // The last two pairs name files that do not exist yet, so there is no file identity to compare
    // and the paths themselves have to be resolved.
    std::vector<std::vector<std::string>> cases {
        { "-o", path("lo.smc") },
        { "-o", dotted },
        { "-o", upAndBack },
        { "-o", path("hard.smc") },
        { "-o", path("x.ips"), "--ips", path("x.ips") },
        { "-o", path("new.ips"), "--ips", folder.path().string() + "/sub/../new.ips" },
    };
#ifndef _WIN32
    // Symbolic links (not made on Windows, where they need a privilege).
    fs::create_symlink(folder / "lo.smc", folder / "link.smc");
    fs::create_symlink(folder / "lo.smc", folder / "rom.ips");
    // Through this link the two patches of the last case below would both be written to old.ips.
    fs::create_symlink(folder / "old.ips", folder / "old.bps");
    cases.insert(cases.end(),
        { { "-o", path("link.smc") }, { "--output=" + path("link.smc") }, { "--in-place", "--ips", path("rom.ips") },
            { "-o", path("out.smc"), "--ips", path("old.ips"), "--bps", path("old.bps") } });
#endif
    // The disk is checked after each case, because a file left by one would change what the next
    // one meets.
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
    // $94A5 is $14A5 with bit 15 set. The second call puts a good word before the offending one,
    // and still neither may be written.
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
    // The first word in out.smc is now $94A5, so $14A5 matches only when bit 15 is left out of the
    // comparison.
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

    // find there: one line on standard error, the failure's or the total's.
    EXPECT_EQ(runTool(folder, { "find", path("blank.bin"), "1234" }).err,
        "quillo-palette: not found in \"" + path("blank.bin") + "\": $1234\n");
    EXPECT_EQ(lines(runTool(folder, { "find", path("blank.bin"), "7FFF" }).err).size(), 0u);
}

// A failure is one line on standard error, whatever the file's name holds.
TEST_F(PaletteTool, AFailureIsOneLineEvenForANameWithALineBreak)
{
    const ToolRun run = runTool(folder, { "info", path("two\nlines.sfc") });
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("two\\nlines.sfc"), std::string::npos) << run.err;
}

TEST_F(PaletteTool, VersionAndHelpSayWhatAScriptNeeds)
{
    const ToolRun version = runTool(folder, { "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("quillo-palette ") + QUILLO_VERSION + "\n");
    EXPECT_EQ(runTool(folder, { "show", "--version" }).out, version.out);

    const std::string help = runTool(folder, { "--help" }).out;
    const std::string manPage = readBytes(QUILLO_MAN_PAGE).value_or("");
    ASSERT_FALSE(manPage.empty());
    // The man page escapes its hyphens; its phrases are read without the escapes and line breaks.
    std::string man;
    for (std::size_t i = 0; i < manPage.size(); ++i) {
        if (manPage.compare(i, 2, "\\-") == 0)
            continue;
        man += manPage[i] == '\n' ? ' ' : manPage[i];
    }
    std::string helpOnOneLine;
    for (std::size_t i = 0; i < help.size(); ++i) {
        if (help[i] == '\n') {
            helpOnOneLine += ' ';
            while (i + 1 < help.size() && help[i + 1] == ' ')
                ++i;
        } else {
            helpOnOneLine += help[i];
        }
    }
    for (const char *phrase : { "first matched word of the tightest run", "one to one", "--curve",
             "the loader's reason", "end in .ips or .bps", "copier header included", "--version", "--limit", "--from",
             "--json", "--keep-bit15", "--no-checksum", "$BB:AAAA", "standard input", "on standard input or from",
             "file that could not be read or written", "quietly with 3", "byte-order mark", "given once",
             "quillo-palette preview", "quillo-palette tiles", "mode7-interleaved", "--bpp", "--palette", "--columns",
             "--count", "odd byte" }) {
        EXPECT_NE(helpOnOneLine.find(phrase), std::string::npos) << "--help: " << phrase;
        EXPECT_NE(man.find(phrase), std::string::npos) << "man page: " << phrase;
    }
    // The man page names every key of the JSON objects.
    for (const char *key : { "offset", "address", "matched", "span", "word", "bytes", "color", "old", "new", "title",
             "mapping", "fast_rom", "size", "copier_header", "checksum_stored", "complement_stored",
             "checksum_computed", "checksum_ok", "checksum", "distinct", "window", "pixels", "share", "palettes",
             "explained", "changed", "format", "tiles", "width", "height", "output" })
        EXPECT_NE(man.find(std::string("\"") + key + "\""), std::string::npos) << key;
}

TEST_F(PaletteTool, FindListsAtMostTheLimitAndTellsTheTotal)
{
    for (const std::vector<std::string> &limit :
        std::vector<std::vector<std::string>> { { "--limit", "5" }, { "--limit=5" } }) {
        std::vector<std::string> args { "find", path("blank.bin"), "0000" };
        args.insert(args.end(), limit.begin(), limit.end());
        const ToolRun run = runTool(folder, args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(lines(run.out),
            (std::vector<std::string> {
                "0x000000 - 1", "0x000002 - 1", "0x000004 - 1", "0x000006 - 1", "0x000008 - 1" }));
        EXPECT_EQ(run.err, "quillo-palette: 65535 hits; the best 5 are listed\n");
    }
    // A limit above the hits lists them all without a note.
    const ToolRun all = runTool(folder, { "find", path("lo.smc"), "$14A5", "$18C6", "--limit", "1000" });
    EXPECT_EQ(lines(all.out).size(), 1u);
    EXPECT_EQ(all.err, "");
    // Any number: past the 1000 listed by default, or 0 for every hit (the odd offsets after the
    // even ones).
    struct Listing {
        const char *limit;
        std::size_t listed;
        const char *last;
        const char *told;
    };
    // With 1001 the last hit is the 1001st even offset, 1000 * 2 = 0x7D0. With 0 the 32768 even
    // offsets come first, then the 32767 odd ones, which end at 0xFFFD.
    for (const Listing &c :
        { Listing { "1001", 1001, "0x0007D0 - 1", "quillo-palette: 65535 hits; the best 1001 are listed\n" },
            Listing { "0", 65535, "0x00FFFD - 1", "" } }) {
        const ToolRun run = runTool(folder, { "find", path("blank.bin"), "0000", "--limit", c.limit });
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> l = lines(run.out);
        ASSERT_EQ(l.size(), c.listed) << c.limit;
        EXPECT_EQ(l.back(), c.last) << c.limit;
        EXPECT_EQ(run.err, c.told);
    }
    // An empty value is a bad number too, not a way to ask for the default.
    for (const char *bad : { "-1", "x", "" }) {
        const ToolRun run = runTool(folder, { "find", path("blank.bin"), "0000", std::string("--limit=") + bad });
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_EQ(run.out, "") << bad;
        EXPECT_NE(run.err.find("--limit takes"), std::string::npos) << run.err;
    }
}

// Every palette kind the workbench reads gives the words of --from, in the file's order.
TEST_F(PaletteTool, WordsComeFromAPaletteFileOfEveryKind)
{
    std::vector<ColorValue> colors;
    for (const std::uint16_t w : palette)
        colors.push_back(palette::colorOf(w));
    const std::vector<std::pair<palette::PaletteFileKind, const char *>> kinds {
        { palette::PaletteFileKind::Gimp, "row.gpl" },
        { palette::PaletteFileKind::Jasc, "row.pal" },
        { palette::PaletteFileKind::AdobeColorTable, "row.act" },
        { palette::PaletteFileKind::RawRgb, "raw.pal" },
        { palette::PaletteFileKind::SnesWords, "row.bin" },
    };
    for (const auto &[kind, name] : kinds) {
        writeBytes(folder / name, *palette::paletteFileBytes(kind, colors, "row"));
        const ToolRun set
            = runTool(folder, { "set", path("lo.smc"), "0x20000", "--from", path(name), "-o", path("out.smc") });
        ASSERT_EQ(set.status, 0) << name << ": " << set.err;
        // Raw RGB always holds 256 colours, black after the row's.
        EXPECT_EQ(lines(set.out).size(), kind == palette::PaletteFileKind::RawRgb ? 256u : 16u) << name;
        const Bytes out = bytesOf(folder / "out.smc");
        for (std::size_t i = 0; i < palette.size(); ++i)
            EXPECT_EQ(getWord(out, 512 + 0x20000 + 2 * i), palette[i]) << name << " " << i;
    }
    // find: the words of the file after those on the command line.
    const ToolRun found = runTool(folder, { "find", path("lo.smc"), "$0000", "--from=" + path("row.gpl") });
    EXPECT_EQ(found.status, 1) << found.err; // $0000 then the whole row: nowhere
    const ToolRun row = runTool(folder, { "find", path("lo.smc"), "--from", path("row.gpl"), "--json" });
    EXPECT_EQ(lines(row.out),
        (std::vector<std::string> { R"({"offset":74560,"address":"$82:A340","matched":16,"span":16})" }));

    writeBytes(folder / "notes.gpl", "GIMP Palette\n1 2\n");
    for (const auto &[bad, status] : { std::pair { "missing.gpl", 3 }, std::pair { "notes.gpl", 2 } }) {
        const ToolRun run = runTool(folder, { "find", path("lo.smc"), "--from", path(bad) });
        EXPECT_EQ(run.status, status) << bad;
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(bad), std::string::npos) << run.err;
    }
}

TEST_F(PaletteTool, WordsComeFromStandardInput)
{
    // The words are parted by a line end and by a comma with a blank, and come in the same three
    // forms as on the command line.
    const ToolRun found = runTool(folder, { "find", path("lo.smc"), "-" }, "$14A5\n0x18C6, 1ce7\n");
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(lines(found.out), (std::vector<std::string> { "0x012342 $82:A342 3" }));
    // The dash stands for the input's words in its own place, so $001F stays first and the two
    // from the input follow. Their lines end in CR LF, which must not spoil the words.
    const ToolRun set = runTool(
        folder, { "set", path("lo.smc"), "0x12342", "$001F", "-", "-o", path("out.smc") }, "#FFFFFF\r\n03E0\r\n");
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(lines(set.out),
        (std::vector<std::string> { "0x012342 $14A5 -> $001F", "0x012344 $18C6 -> $7FFF", "0x012346 $1CE7 -> $03E0" }));

    // An input of blank lines counts as empty, and a bad word is told with the number of its line.
    const std::vector<std::pair<std::string, const char *>> refused {
        { "14A5\n18C6 XYZ\n", "line 2: \"XYZ\" is not a colour word" },
        { "", "standard input: no words" },
        { "\n\n", "standard input: no words" },
        { "14A5 $8000", "--keep-bit15" },
    };
    for (const auto &[input, message] : refused) {
        const ToolRun run = runTool(folder, { "find", path("lo.smc"), "-" }, input);
        EXPECT_EQ(run.status, 2) << input;
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
    const ToolRun twice = runTool(folder, { "find", path("lo.smc"), "-", "-" }, "14A5");
    EXPECT_EQ(twice.status, 2);
    EXPECT_NE(twice.err.find("once"), std::string::npos) << twice.err;
}

// --json: one object a line, keys in a fixed order, words, bytes and colours as the text lines
// write them.
TEST_F(PaletteTool, JsonGivesOneObjectPerHitOrWord)
{
    // The offsets are plain decimal numbers: 74562 is 0x12342. What is not known is null rather
    // than left out, such as the address in a file without a mapping.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases {
        { { "find", path("lo.smc"), "$14A5", "$18C6", "--json" },
            { R"({"offset":74562,"address":"$82:A342","matched":2,"span":2})" } },
        { { "find", path("blank.bin"), "0000", "--json", "--limit=2" },
            { R"({"offset":0,"address":null,"matched":1,"span":1})",
                R"({"offset":2,"address":null,"matched":1,"span":1})" } },
        { { "show", path("lo.smc"), "0x12340", "2", "--json" },
            { R"({"offset":74560,"address":"$82:A340","word":"$0000","bytes":"00 00","color":"#000000"})",
                R"({"offset":74562,"address":"$82:A342","word":"$14A5","bytes":"A5 14","color":"#292929"})" } },
        { { "set", path("lo.smc"), "0x12342", "7FFF", "-o", path("out.smc"), "--json" },
            { R"({"offset":74562,"address":"$82:A342","old":"$14A5","new":"$7FFF"})" } },
        { { "info", path("blank.bin"), "--json" },
            { R"({"title":null,"mapping":"none","fast_rom":null,"size":65536,"copier_header":false,)"
              R"("checksum_stored":null,"complement_stored":null,"checksum_computed":null,"checksum_ok":null})" } },
    };
    for (const auto &[args, expected] : cases) {
        const ToolRun run = runTool(folder, args);
        EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
        EXPECT_EQ(lines(run.out), expected) << args[0];
    }
    // A title's quotes and backslashes are escaped; the checksum fields are the text's.
    Bytes rom = makeRom({ Map::Hi, 0x100000, "SAY \"HI\" \\ BYE", true });
    writeBytes(folder / "quote.sfc", std::string(rom.begin(), rom.end()));
    const ToolRun text = runTool(folder, { "info", path("quote.sfc") });
    const std::vector<std::string> l = lines(text.out);
    ASSERT_EQ(l.size(), 8u) << text.out;
    const std::string stored = l[5].substr(17, 5);
    const std::string complement = l[5].substr(35, 5);
    const std::string computed = l[6].substr(19, 5);
    const ToolRun json = runTool(folder, { "info", path("quote.sfc"), "--json" });
    // The whole line is compared, which pins the order of the keys and the escapes. The verdict is
    // carried over from the text form, so the test asks that the two forms agree, not that the
    // checksum be right.
    EXPECT_EQ(json.out,
        R"({"title":"SAY \"HI\" \\ BYE","mapping":"HiROM","fast_rom":true,"size":1048576,"copier_header":false,)"
        R"("checksum_stored":")"
            + stored + R"(","complement_stored":")" + complement + R"(","checksum_computed":")" + computed
            + R"(","checksum_ok":)" + (l[7] == "checksum: ok" ? "true" : "false") + "}\n");
    // The checksum that info computed before the fix is the one that fix-checksum reports.
    const ToolRun fixed = runTool(folder, { "fix-checksum", path("quote.sfc"), "--in-place", "--json" });
    EXPECT_EQ(fixed.out, R"({"checksum":")" + computed + "\"}\n");
}

// show and set take the $BB:AAAA addresses find prints, read back through the ROM's mapping.
TEST_F(PaletteTool, ShowAndSetTakeTheAddressesFindPrints)
{
    const ToolRun found = runTool(folder, { "find", path("lo.smc"), "$14A5", "$18C6" });
    ASSERT_EQ(lines(found.out).size(), 1u) << found.err;
    const std::string address = lines(found.out)[0].substr(9, 8);
    EXPECT_EQ(address, "$82:A342");
    const std::string byOffset = runTool(folder, { "show", path("lo.smc"), "0x12342", "3" }).out;
    for (const std::string &a : { address, std::string("$02:A342"), std::string("82:a342") }) {
        const ToolRun run = runTool(folder, { "show", path("lo.smc"), a, "3" });
        EXPECT_EQ(run.status, 0) << a << ": " << run.err;
        EXPECT_EQ(run.out, byOffset) << a;
    }
    EXPECT_EQ(runTool(folder, { "show", path("hi.sfc"), "$C1:2340", "1" }).out.substr(0, 9), "0x012340 ");
    const ToolRun set = runTool(folder, { "set", path("lo.smc"), address, "7FFF", "-o", path("out.smc") });
    EXPECT_EQ(lines(set.out), (std::vector<std::string> { "0x012342 $14A5 -> $7FFF" })) << set.err;

    const std::vector<std::tuple<const char *, std::string, std::string>> refused {
        { "lo.smc", "$7E:0000", "$7E:0000 is not ROM in \"" + path("lo.smc") + "\", a LoROM image" },
        { "lo.smc", "$00:1234", "$00:1234 is not ROM" },
        { "lo.smc", "$B0:8000", "$B0:8000 lies past the end of \"" + path("lo.smc") + "\"" },
        { "blank.bin", "$80:8000", "no internal header" },
        { "lo.smc", "$82:A3425", "is not an offset or a SNES address" },
    };
    for (const auto &[rom, a, message] : refused) {
        const ToolRun run = runTool(folder, { "show", path(rom), a });
        EXPECT_EQ(run.status, 2) << a;
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

// A named pipe where a ROM or a palette file is named is refused at once, never waited on.
// On Windows a device (NUL) stands for the pipe.
TEST_F(PaletteTool, ANamedPipeIsRefusedWithoutWaitingForAWriter)
{
#ifdef _WIN32
    const std::string rom = "NUL";
    const std::string paletteFile = "NUL";
#else
    // Nothing ever writes to these pipes, so a plain open for reading would block, and the test
    // with it, since runTool waits without a time limit.
    ASSERT_EQ(::mkfifo((folder / "pipe.sfc").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe.gpl").c_str(), 0644), 0);
    const std::string rom = path("pipe.sfc");
    const std::string paletteFile = path("pipe.gpl");
#endif
    for (const std::vector<std::string> &args :
        std::vector<std::vector<std::string>> { { "info", rom }, { "find", rom, "7FFF" }, { "show", rom, "0x10" },
            { "set", rom, "0x10", "7FFF", "--in-place" }, { "find", path("lo.smc"), "--from", paletteFile } }) {
        const ToolRun run = runTool(folder, args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find("not a"), std::string::npos) << run.err;
    }
}

// Output that cannot be written is a failure a script must see, also after a change was saved.
TEST_F(PaletteTool, OutputThatCannotBeWrittenIsAFailure)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    for (const std::vector<std::string> &args :
        std::vector<std::vector<std::string>> { { "info", path("lo.smc") }, { "--help" }, { "find", "--version" } }) {
        const ToolRun run = runTool(folder, args, "", "/dev/full");
        EXPECT_EQ(run.status, 3) << args[0];
        EXPECT_EQ(run.err, "quillo-palette: standard output cannot be written\n");
    }
    const ToolRun set
        = runTool(folder, { "set", path("lo.smc"), "0x12342", "7FFF", "-o", path("out.smc") }, "", "/dev/full");
    EXPECT_EQ(set.status, 3);
    EXPECT_EQ(set.err, "quillo-palette: standard output cannot be written, though the change was saved\n");
    EXPECT_EQ(getWord(bytesOf(folder / "out.smc"), 512 + 0x12342), 0x7FFF);
}

// The exit status tells a script what happened: 1 nothing found, 2 a mistake in the command or
// its input, 3 a file that could not be read or written. Each failure is one line that names
// the file (and for a miss the words searched), with no internal numbers.
TEST_F(PaletteTool, TheExitStatusTellsAMissFromAMistakeFromAFileThatFailed)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> told; // each in the one line on standard error
    };
    const std::vector<Case> cases {
        // Nothing found: the ROM and the words.
        { { "find", path("lo.smc"), "1CE7", "18C6", "14A5" }, 1,
            { "not found", "\"" + path("lo.smc") + "\"", "$1CE7 $18C6 $14A5" } },
        { { "find", path("lo.smc"), "#FF0000", "$7C00", "--any-order" }, 1,
            { "not found", "\"" + path("lo.smc") + "\"", "$001F $7C00" } },
        // A file that could not be read or written.
        { { "info", path("missing.sfc") }, 3, { "\"" + path("missing.sfc") + "\"" } },
        { { "find", path("lo.smc"), "--from", path("missing.gpl") }, 3, { "\"" + path("missing.gpl") + "\"" } },
        { { "find", path("lo.smc"), "#FFFFFF", "--curve", path("missing.txt") }, 3,
            { "\"" + path("missing.txt") + "\"" } },
        { { "scan", path("lo.smc"), path("missing.png") }, 3, { "\"" + path("missing.png") + "\"" } },
        { { "set", path("lo.smc"), "0x12342", "7FFF", "-o", path("missing/out.smc") }, 3,
            { "\"" + path("missing/out.smc") + "\"" } },
        { { "set", path("lo.smc"), "0x12342", "7FFF", "-o", path("out.smc"), "--ips", path("missing/p.ips") }, 3,
            { "\"" + path("missing/p.ips") + "\"" } },
        // A value option given twice, or an option of another mode.
        { { "find", path("blank.bin"), "0000", "--limit", "1", "--limit", "2" }, 2, { "--limit", "once" } },
        { { "set", path("lo.smc"), "0x12342", "7FFF", "-o", path("a.smc"), "-o", path("b.smc") }, 2, { "-o", "once" } },
        { { "set", path("lo.smc"), "0x12342", "7FFF", "-o", path("a.smc"), "--output=" + path("b.smc") }, 2,
            { "-o", "once" } },
        { { "find", path("lo.smc"), "7FFF", "--curve", "gamma", "--curve=shift" }, 2, { "--curve", "once" } },
        { { "find", path("lo.smc"), "$14A5", "$18C6", "--window", "8" }, 2, { "--window", "--any-order" } },
        { { "find", path("lo.smc"), "$14A5", "$18C6", "--at-least", "1" }, 2, { "--at-least", "--any-order" } },
        // A request no hit can meet.
        { { "find", path("lo.smc"), "1", "2", "3", "4", "5", "--any-order", "--window", "4" }, 2,
            { "5 words", "window of 4" } },
        { { "find", path("lo.smc"), "1", "2", "3", "4", "5", "6", "--any-order", "--window", "4", "--at-least", "5" },
            2, { "--at-least 5", "window of 4" } },
        // The header's checksum fields: every save writes them.
        { { "set", path("lo.smc"), "0x7FDC", "1234", "5678", "-o", path("out.smc") }, 2,
            { "\"" + path("lo.smc") + "\"", "checksum", "--no-checksum" } },
        { { "set", path("lo.smc"), "0x7FDA", "1111", "2222", "-o", path("out.smc") }, 2,
            { "checksum", "--no-checksum" } },
        // Counts in plain words, the ROM named.
        { { "show", path("lo.smc"), "0x17FFFF", "1" }, 2,
            { "1 word from 0x17FFFF runs past the end of \"" + path("lo.smc") + "\" (1572864 bytes)" } },
        { { "set", path("lo.smc"), "0x17FFFE", "1", "2", "--in-place" }, 2,
            { "2 words from 0x17FFFE run past the end of \"" + path("lo.smc") + "\"" } },
        { { "show", path("lo.smc"), "$B0:8000" }, 2, { "$B0:8000 lies past the end of \"" + path("lo.smc") + "\"" } },
    };
    for (const Case &c : cases) {
        std::string shown;
        for (const std::string &a : c.args)
            shown += a + " ";
        const ToolRun run = runTool(folder, c.args);
        EXPECT_EQ(run.status, c.status) << shown << ": " << run.err;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_EQ(lines(run.err).size(), 1u) << shown << ": " << run.err;
        for (const std::string &part : c.told)
            EXPECT_NE(run.err.find(part), std::string::npos) << shown << ": " << part << " in " << run.err;
        EXPECT_EQ(run.err.find("Err number"), std::string::npos) << shown << ": " << run.err;
    }
    EXPECT_EQ(bytesOf(folder / "lo.smc"), loFile);
    for (const char *name : { "a.smc", "b.smc", "out.smc" })
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
}

// Asked for, the checksum fields are written as given and the checksum is left as it is.
TEST_F(PaletteTool, SetWritesTheChecksumFieldsOnlyWithNoChecksum)
{
    const ToolRun run
        = runTool(folder, { "set", path("lo.smc"), "0x7FDC", "1234", "5678", "--no-checksum", "-o", path("out.smc") });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Bytes out = bytesOf(folder / "out.smc");
    EXPECT_EQ(getWord(out, 512 + 0x7FDC), 0x1234);
    EXPECT_EQ(getWord(out, 512 + 0x7FDE), 0x5678);
    Bytes expected = loFile;
    putWord(expected, 512 + 0x7FDC, 0x1234);
    putWord(expected, 512 + 0x7FDE, 0x5678);
    EXPECT_EQ(out, expected);
    // A word elsewhere with --no-checksum: written, the old checksum kept (now wrong).
    const ToolRun kept
        = runTool(folder, { "set", path("lo.smc"), "0x12342", "7FFF", "--no-checksum", "-o", path("kept.smc") });
    ASSERT_EQ(kept.status, 0) << kept.err;
    Bytes keptExpected = loFile;
    putWord(keptExpected, 512 + 0x12342, 0x7FFF);
    EXPECT_EQ(bytesOf(folder / "kept.smc"), keptExpected);
}

// Sizes and counts as a person writes them.
TEST_F(PaletteTool, SizesAreToldInPlainWords)
{
    const std::vector<std::pair<std::size_t, std::string>> sizes { { 0, "0 bytes" }, { 1, "1 byte" },
        { 100, "100 bytes" }, { 2048, "2 KiB" } };
    for (const auto &[size, text] : sizes) {
        writeBytes(folder / "small.sfc", std::string(size, '\x55'));
        const ToolRun run = runTool(folder, { "info", path("small.sfc") });
        EXPECT_EQ(run.status, 2) << size;
        EXPECT_NE(run.err.find("holds " + text + ","), std::string::npos) << size << ": " << run.err;
    }
}

// Words on standard input and curve files are text as editors save it: a byte-order mark first,
// comments after a curve's values; what is not text is refused without being echoed.
TEST_F(PaletteTool, TextInputMayStartWithAByteOrderMarkAndBinaryIsRefused)
{
    const ToolRun marked = runTool(folder, { "find", path("lo.smc"), "-" }, "\xEF\xBB\xBF$14A5 18C6 1CE7\n");
    EXPECT_EQ(marked.status, 0) << marked.err;
    EXPECT_EQ(lines(marked.out), (std::vector<std::string> { "0x012342 $82:A342 3" }));

    std::string levels;
    for (int k = 0; k < 32; ++k)
        levels += std::to_string(k * 8 + k / 4) + " ";
    writeBytes(folder / "mine.txt", "\xEF\xBB\xBF# my screen\n" + levels + "# the last is 255\n");
    writeBytes(folder / "commented.txt", levels + " # measured\n");
    for (const char *curve : { "mine.txt", "commented.txt" }) {
        const ToolRun run = runTool(folder, { "find", path("lo.smc"), "#FFFFFF", "--curve", path(curve) });
        EXPECT_NE(run.status, 2) << curve << ": " << run.err;
        EXPECT_EQ(run.err.find("cannot be used"), std::string::npos) << run.err;
    }

    for (const std::string &binary : { std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
             std::string("14A5 \xFF\xFE\x01 18C6"), std::string("14A5\0 18C6", 10) }) {
        const ToolRun run = runTool(folder, { "find", path("lo.smc"), "-" }, binary);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("standard input is not text"), std::string::npos) << run.err;
        for (const char c : run.err)
            EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << run.err;
    }
}

// A closed standard output (a reader such as head -1 that had enough) ends the tool quietly
// with exit 3, the status of output that could not be written, never by a signal.
TEST_F(PaletteTool, AClosedStandardOutputEndsQuietlyWithItsStatus)
{
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>> {
             { "find", path("blank.bin"), "0000", "--limit", "0" }, { "--help" }, { "info", path("lo.smc") } }) {
        const ToolRun run = runToolIntoClosedPipe(folder, args);
        EXPECT_EQ(run.status, 3) << args[0];
        EXPECT_EQ(run.err, "") << args[0];
    }
}

} // namespace

namespace {

// The screen as a 24-bit bitmap file, bottom row first, as the picture loader reads it.
std::string bitmapOf(const screentest::Screen &screen)
{
    // Rows of a bitmap are padded to a multiple of four bytes: a width of 5 gives 15 bytes,
    // rounded up to 16.
    const std::size_t rowBytes = (screen.width * 3 + 3) & ~std::size_t { 3 };
    const std::size_t dataBytes = rowBytes * screen.height;
    // The 54 bytes are the 14-byte file header and the 40-byte picture header. Fields not set
    // below stay 0, which for the compression field means none.
    std::string file(54 + dataBytes, '\0');
    const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int k = 0; k < bytes; ++k)
            file[at + static_cast<std::size_t>(k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<std::uint32_t>(file.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(screen.width), 4);
    put(22, static_cast<std::uint32_t>(screen.height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, static_cast<std::uint32_t>(dataBytes), 4);
    for (std::size_t y = 0; y < screen.height; ++y) {
        // The top row of the screen, y = 0, goes last in the file.
        const std::size_t row = 54 + (screen.height - 1 - y) * rowBytes;
        // The mask drops the top byte. The other three go out lowest first, in the order blue,
        // green, red that a bitmap uses.
        for (std::size_t x = 0; x < screen.width; ++x)
            put(row + 3 * x, screen.pixels[y * screen.width + x] & 0xFFFFFF, 3);
    }
    return file;
}

// No display of any kind for the tool while it lives: it must not need one.
class NoDisplay {
    // The tool inherits the test's environment, so what is taken out here is also missing from
    // each run started while this object lives.
    ScopedEnv m_display { "DISPLAY", nullptr };
    ScopedEnv m_wayland { "WAYLAND_DISPLAY", nullptr };
    ScopedEnv m_platform { "QT_QPA_PLATFORM", nullptr };
};

} // namespace

TEST_F(PaletteTool, ScanListsThePalettesOfAScreenshotUnderEveryCurveWithNoDisplay)
{
    const romtest::GameRom made;
    writeBytes(folder / "game.sfc", std::string(made.data.begin(), made.data.end()));
    const NoDisplay none;
    for (const palette::BuiltInCurve which : palette::BuiltInCurves) {
        const std::string name(palette::builtInCurveName(which));
        SCOPED_TRACE(name);
        writeBytes(folder / "screen.bmp", bitmapOf(screentest::GameScreen::draw(palette::builtInCurve(which))));
        const ToolRun run = runTool(folder, { "scan", path("game.sfc"), path("screen.bmp") });
        EXPECT_EQ(run.status, 0) << run.err;
        // The curve first, from the picture's 26 colours; then the hits best first.
        EXPECT_EQ(run.err, "quillo-palette: curve: " + name + " (auto: 26 of 26 colours exact, 100.0%)\n");
        // Each line: offset, address, words matched, share of the pixels, the hit's length.
        const std::vector<std::string> expected { "0x020000 $04:8000 15 98.9% 16", "0x040000 $08:8000 3 0.2% 16",
            "0x030001 $06:8001 8 0.9% 16", "0x050000 $0A:8000 6 39.5% 16", "0x060000 $0C:8000 3 6.5% 16" };
        EXPECT_EQ(lines(run.out), expected);
    }
    // A curve named, the window and the least words asked for, the list's limit, JSON.
    writeBytes(folder / "screen.bmp",
        bitmapOf(screentest::GameScreen::draw(palette::builtInCurve(palette::BuiltInCurve::Gamma))));
    const ToolRun named = runTool(folder,
        { "scan", path("game.sfc"), path("screen.bmp"), "--curve=gamma", "--at-least", "8", "--limit=1", "--json" });
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.err, "quillo-palette: curve: gamma\nquillo-palette: 2 hits; the best 1 is listed\n");
    EXPECT_EQ(named.out,
        "{\"offset\":131072,\"address\":\"$04:8000\",\"matched\":15,\"distinct\":15,\"window\":16,"
        "\"palette\":16,\"palettes\":1,\"pixels\":56727,\"share\":\"98.9\"}\n");
    // Read through the wrong curve, the corrected screenshot's background is not whole.
    const ToolRun wrong = runTool(folder, { "scan", path("game.sfc"), path("screen.bmp"), "--curve", "replicate" });
    EXPECT_EQ(wrong.status, 0) << wrong.err;
    EXPECT_EQ(lines(wrong.out).at(0).find("0x020000 $04:8000 15 "), std::string::npos) << wrong.out;
    // A curve file, and the windows of 4.
    writeBytes(folder / "lcd.txt",
        "0 1 3 6 10 15 21 28 36 45 55 66 78 91 105 120 136 144 152 160 168 176 184 192 200 208 216 224 232 240 "
        "248 255\n");
    const ToolRun file
        = runTool(folder, { "scan", path("game.sfc"), path("screen.bmp"), "--curve", path("lcd.txt"), "--window=4" });
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(lines(file.err).at(0), "quillo-palette: curve: " + path("lcd.txt"));
    EXPECT_NE(file.out.find("0x040000 $08:8000 3 0.2% 4\n"), std::string::npos) << file.out;
}

// The copies a user may have of a screenshot: each palette at its first word with its length,
// a JPEG told as such with the tolerance its colours were matched within, the blends of colour
// bleed told and left out; a tolerance given is used.
TEST_F(PaletteTool, ScanToldWhatItMadeOfALossyOrBlendedScreenshot)
{
    const scantest::ScanRom made;
    writeBytes(folder / "groups.sfc", std::string(made.data.begin(), made.data.end()));
    const palette::ScreenCurve &replicate = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    const screentest::Screen doubled = screentest::scaled(made.gameScreen(replicate), 2);
    // Qt finds its JPEG writer through an application's plugin paths (on Windows, beside the
    // program).
    int argc = 1;
    char name[] = "palette_tool_test";
    char *argv[] = { name, nullptr };
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    const QByteArray jpeg = screentest::jpegFile(doubled, 90);
    ASSERT_FALSE(jpeg.isEmpty()) << "Qt cannot write JPEG";
    writeBytes(folder / "screen.jpg", jpeg.toStdString());
    writeBytes(folder / "bled.bmp", bitmapOf(screentest::bled(doubled)));
    const NoDisplay none;
    // Offset and length of each palette the screen shows, a run of the group's as one.
    const auto listsEach = [](const std::string &out) {
        for (const scantest::Expected &e : scantest::ScanRom::gameHits()) {
            const std::string offset = rom::offsetText(e.offset) + " ";
            bool found = false;
            for (const std::string &line : lines(out))
                found = found
                    || (line.rfind(offset, 0) == 0 && line.substr(line.rfind(' ') + 1) == std::to_string(e.window));
            EXPECT_TRUE(found) << offset << e.window << "\n" << out;
        }
    };
    const ToolRun lossy = runTool(folder, { "scan", path("groups.sfc"), path("screen.jpg"), "--limit=10" });
    EXPECT_EQ(lossy.status, 0) << lossy.err;
    const std::vector<std::string> told = lines(lossy.err);
    ASSERT_GE(told.size(), 2u) << lossy.err;
    EXPECT_EQ(told[0].rfind("quillo-palette: curve: replicate (auto: ", 0), 0u) << lossy.err;
    EXPECT_EQ(told[1].rfind("quillo-palette: picture: JPEG, ", 0), 0u) << lossy.err;
    EXPECT_NE(told[1].find("colours off the curve matched within 1 level (--tolerance 1)"), std::string::npos)
        << lossy.err;
    listsEach(lossy.out);

    const ToolRun blended = runTool(folder, { "scan", path("groups.sfc"), path("bled.bmp"), "--limit=10" });
    EXPECT_EQ(blended.status, 0) << blended.err;
    ASSERT_EQ(lines(blended.err).size(), 2u) << blended.err;
    EXPECT_NE(lines(blended.err)[1].find(" only between two neighbours (a blend: colour bleed, a filter), left out"),
        std::string::npos)
        << blended.err;
    listsEach(blended.out);

    // Exact colours alone: a JPEG has few, so its palettes are not whole.
    const ToolRun exact
        = runTool(folder, { "scan", path("groups.sfc"), path("screen.jpg"), "--tolerance=0", "--limit=10" });
    EXPECT_NE(exact.err.find("exact colours alone counted (--tolerance 0)"), std::string::npos) << exact.err;
    EXPECT_EQ(exact.out.find(rom::offsetText(scantest::ScanRom::BackdropAt) + " $02:8000 16 "), std::string::npos)
        << exact.out;
}

TEST_F(PaletteTool, ScanRefusesWhatItCannotReadWithTheReason)
{
    const NoDisplay none;
    writeBytes(folder / "screen.bmp",
        bitmapOf(screentest::GameScreen::draw(palette::builtInCurve(palette::BuiltInCurve::BitReplication))));
    writeBytes(folder / "damaged.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    // A real picture cut off in the middle of its data, as an interrupted download leaves it.
    const std::string whole = readBytes(QUILLO_TEST_DATA "/images/good/png/pillow-hopper.png").value_or("");
    ASSERT_GT(whole.size(), 1000u);
    writeBytes(folder / "truncated.png", whole.substr(0, whole.size() / 2));
    writeBytes(folder / "text.png", "not a picture\n");
    writeBytes(folder / "falls.txt", "0 1 2 3 2\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::vector<Case> cases {
        { { "scan", path("lo.smc"), path("missing.png") }, 3,
            "quillo-palette: picture \"" + path("missing.png") + "\" cannot be used: " },
        { { "scan", path("lo.smc"), path("text.png") }, 2,
            "quillo-palette: picture \"" + path("text.png") + "\" cannot be used: " },
        { { "scan", path("lo.smc"), path("damaged.png") }, 2,
            "quillo-palette: picture \"" + path("damaged.png") + "\" cannot be used: " },
        { { "scan", path("lo.smc"), path("truncated.png") }, 2,
            "quillo-palette: picture \"" + path("truncated.png") + "\" cannot be used: " },
        { { "scan", path("lo.smc"), path("screen.bmp"), "--curve", path("falls.txt") }, 2,
            "quillo-palette: curve \"" + path("falls.txt") + "\" cannot be used: " },
        { { "scan", path("lo.smc"), path("screen.bmp"), "--window", "256" }, 2,
            "quillo-palette: scan's --window takes 4, 8 or 16" },
        { { "scan", path("lo.smc"), path("screen.bmp"), "--window=4", "--at-least=4" }, 2,
            "quillo-palette: --at-least asks for more words than a window of 4 holds" },
        { { "scan", path("lo.smc") }, 2, "quillo-palette: scan takes a ROM and a PICTURE" },
        { { "scan", path("lo.smc"), path("screen.bmp"), "--tolerance", "3" }, 2,
            "quillo-palette: --tolerance takes 0, 1 or 2" },
        { { "scan", path("lo.smc"), path("screen.bmp") }, 1, "quillo-palette: curve: replicate" },
    };
    for (const Case &c : cases) {
        const ToolRun run = runTool(folder, c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back() << ": " << run.err;
        // One line of the tool's own for a failure (what the decoder writes folded into it);
        // the curve's and "not found" when nothing is found.
        const std::vector<std::string> told = lines(run.err);
        ASSERT_EQ(told.size(), c.status == 1 ? 2u : 1u) << run.err;
        EXPECT_EQ(told.front().rfind(c.err, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // The decoder's own words are in the line.
    EXPECT_NE(runTool(folder, { "scan", path("lo.smc"), path("truncated.png") }).err.find("; libpng error: "),
        std::string::npos);
    // The loader's reason, without its internal number.
    const std::string missing = runTool(folder, { "scan", path("lo.smc"), path("missing.png") }).err;
    EXPECT_NE(missing.find("does not exist"), std::string::npos) << missing;
    EXPECT_EQ(missing.find("Err number"), std::string::npos) << missing;
}

TEST_F(PaletteTool, FindReadsColoursThroughTheCurveTheyWereShownWith)
{
    const romtest::GameRom made;
    writeBytes(folder / "game.sfc", std::string(made.data.begin(), made.data.end()));
    // Four colours of the background as a colour-corrected screen shows them.
    const palette::ScreenCurve &gamma = palette::builtInCurve(palette::BuiltInCurve::Gamma);
    std::vector<std::string> args { "find", path("game.sfc") };
    for (const std::size_t k : { 9u, 2u, 14u, 5u }) {
        const ColorValue c = gamma.colorOf(screentest::GameScreen::background()[k]);
        char text[8];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        args.emplace_back(text);
    }
    args.emplace_back("--any-order");
    const ToolRun found = runTool(folder, args);
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.err, "quillo-palette: curve: gamma (auto: 4 of 4 colours exact, 100.0%)\n");
    EXPECT_EQ(lines(found.out).at(0), "0x020004 $04:8004 4");
    // Read by the SNES box's rule (bit replication's levels), they are not there.
    args.emplace_back("--curve=replicate");
    const ToolRun plain = runTool(folder, args);
    EXPECT_EQ(plain.status, 1) << plain.err;
    EXPECT_EQ(lines(plain.err).size(), 1u) << plain.err;
    EXPECT_EQ(plain.err.rfind("quillo-palette: not found in \"" + path("game.sfc") + "\": $", 0), 0u) << plain.err;
}

TEST_F(PaletteTool, ColoursBecomeWordsThroughOneCurveWhereverTheyAreGiven)
{
    const romtest::GameRom made;
    writeBytes(folder / "game.sfc", std::string(made.data.begin(), made.data.end()));
    // Four colours of the background as a colour-corrected screen shows them, and their words.
    const palette::ScreenCurve &gamma = palette::builtInCurve(palette::BuiltInCurve::Gamma);
    const palette::ScreenCurve &replicate = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    const std::vector<std::uint16_t> background = screentest::GameScreen::background();
    const std::array<std::size_t, 4> picked { 9, 2, 14, 5 };
    std::vector<std::string> texts;
    std::vector<ColorValue> colors;
    std::string input;
    // Builds the same four colours in three forms: as arguments, as lines of input and as a list
    // for the palette file.
    for (const std::size_t k : picked) {
        colors.push_back(gamma.colorOf(background[k]));
        texts.push_back(rom::colorText(colors.back()));
        input += texts.back() + "\n";
    }
    writeBytes(folder / "picks.gpl", *palette::paletteFileBytes(palette::PaletteFileKind::Gimp, colors, "picks"));
    // On the command line, on standard input, from a palette file.
    const std::vector<std::pair<std::vector<std::string>, std::string>> ways { { texts, "" }, { { "-" }, input },
        { { "--from", path("picks.gpl") }, "" } };
    for (const auto &[given, in] : ways) {
        SCOPED_TRACE(given.at(0));
        std::vector<std::string> find { "find", path("game.sfc") };
        find.insert(find.end(), given.begin(), given.end());
        find.emplace_back("--any-order");
        const ToolRun found = runTool(folder, find, in);
        EXPECT_EQ(found.status, 0) << found.err;
        EXPECT_EQ(found.err, "quillo-palette: curve: gamma (auto: 4 of 4 colours exact, 100.0%)\n");
        EXPECT_EQ(lines(found.out).at(0), "0x020004 $04:8004 4");
        // set writes the same words, or those of the curve it is given.
        for (const palette::ScreenCurve *curve : { &gamma, &replicate }) {
            // Reads game.sfc and writes out.sfc, so each round starts from the same ROM and
            // replaces the last result.
            std::vector<std::string> set { "set", path("game.sfc"), "0x100" };
            set.insert(set.end(), given.begin(), given.end());
            set.insert(set.end(), { "-o", path("out.sfc") });
            // Gamma is left for the tool to work out from the colours; only replicate is named.
            if (curve == &replicate)
                set.emplace_back("--curve=replicate");
            const ToolRun written = runTool(folder, set, in);
            EXPECT_EQ(written.status, 0) << written.err;
            // Here the curve is told only when the tool chose it; with --curve given, set leaves
            // standard error empty.
            EXPECT_EQ(written.err, curve == &gamma ? found.err : "");
            // This image has no copier header, so no 512 is added to the offset.
            const Bytes out = bytesOf(folder / "out.sfc");
            for (std::size_t k = 0; k < colors.size(); ++k)
                EXPECT_EQ(getWord(out, 0x100 + 2 * k), curve->wordOf(colors[k])) << k;
        }
    }
    // (The two curves give these colours other words.)
    std::size_t differ = 0;
    // Adds 1 for each colour that the two curves read as different words. Without such colours the
    // checks above could not tell which curve was used.
    for (const ColorValue c : colors)
        differ += gamma.wordOf(c) != replicate.wordOf(c);
    EXPECT_GE(differ, 2u);
    // A file of SNES words gives its words as they are, whatever curve is named.
    std::vector<ColorValue> wordColors;
    for (const std::size_t k : picked)
        wordColors.push_back(palette::colorOf(background[k]));
    writeBytes(folder / "picks.bin", *palette::paletteFileBytes(palette::PaletteFileKind::SnesWords, wordColors, ""));
    const ToolRun words = runTool(folder,
        { "set", path("game.sfc"), "0x100", "--from", path("picks.bin"), "--curve", "gamma", "-o", path("out.sfc") });
    EXPECT_EQ(words.status, 0) << words.err;
    const Bytes out = bytesOf(folder / "out.sfc");
    // Compared with the words themselves: gamma is named in the call but must leave them alone.
    for (std::size_t k = 0; k < picked.size(); ++k)
        EXPECT_EQ(getWord(out, 0x100 + 2 * k), background[picked[k]]) << k;
}

// The tiles a test puts into a ROM and the words of a palette of 256 at 0x400 that draw them.
class ToolGraphics : public PaletteTool {
protected:
    static constexpr std::size_t WordsAt = 0x400;
    ToolGraphics()
    {
        made = makeRom({ Map::Lo, 0x10000, "TILES" });
        for (std::size_t k = 0; k < 256; ++k)
            putWord(made, WordsAt + 2 * k, static_cast<std::uint16_t>((k * 0x0BAD + 1) & 0x7FFF));
        std::uint32_t seed = 5;
        for (const gfx::TileFormat format : gfx::TileFormats) {
            grids.emplace_back();
            for (int t = 0; t < 5; ++t) {
                tiletest::Grid grid {};
                for (std::uint8_t &v : grid) {
                    seed = seed * 1664525u + 1013904223u;
                    v = static_cast<std::uint8_t>((seed >> 24) % gfx::tileColors(format));
                }
                tiletest::putTile(
                    made, offsetOf(format) + gfx::tileBytes(format) * static_cast<std::size_t>(t), format, grid);
                grids.back().push_back(grid);
            }
        }
        storeChecksum(made, 0x7FC0);
        writeBytes(folder / "tiles.sfc", std::string(made.begin(), made.end()));
    }
    static std::size_t offsetOf(gfx::TileFormat format) { return 0x8000 + 0x1000 * static_cast<std::size_t>(format); }
    std::uint16_t wordOf(std::size_t index) const { return getWord(made, WordsAt + 2 * index); }
    static QImage png(const std::string &file) { return QImage(QString::fromStdString(file)); }
    // A file name as a JSON string holds it: Windows' backslashes escaped.
    static std::string inJson(std::string name)
    {
        for (std::size_t at = name.find('\\'); at != std::string::npos; at = name.find('\\', at + 2))
            name.insert(at, 1, '\\');
        return name;
    }

    Bytes made;
    std::vector<std::vector<tiletest::Grid>> grids; // by format
};

TEST_F(ToolGraphics, TilesDrawsEveryFormatWithTheRomsPaletteAFileOrGreys)
{
    const NoDisplay none;
    const palette::ScreenCurve &replicate = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    for (const gfx::TileFormat format : gfx::TileFormats) {
        SCOPED_TRACE(std::string(gfx::tileFormatName(format)));
        const ToolRun run = runTool(folder,
            { "tiles", path("tiles.sfc"), rom::offsetText(offsetOf(format)), "--bpp",
                std::string(gfx::tileFormatName(format)), "--count", "5", "--columns=4", "--palette", "0x400", "-o",
                path("sheet.png") });
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, rom::offsetText(offsetOf(format)) + " 5 tiles 32x16 " + path("sheet.png") + "\n");
        const QImage sheet = png(path("sheet.png"));
        ASSERT_EQ(sheet.size(), QSize(32, 16));
        const std::vector<tiletest::Grid> &tiles = grids[static_cast<std::size_t>(format)];
        for (std::size_t t = 0; t < 5; ++t)
            for (std::size_t k = 0; k < 64; ++k) {
                const int x = static_cast<int>((t % 4) * 8 + k % 8), y = static_cast<int>((t / 4) * 8 + k / 8);
                ASSERT_EQ(sheet.pixel(x, y), gfx::argbOf(replicate.colorOf(wordOf(tiles[t][k])))) << t << " " << k;
            }
        EXPECT_EQ(qAlpha(sheet.pixel(8, 8)), 0) << "the cells after the last tile are empty";
    }

    // Greys without a palette; a palette file's colours as they are; the words through a curve.
    const gfx::TileFormat four = gfx::TileFormat::Planar4;
    const tiletest::Grid &first = grids[static_cast<std::size_t>(four)][0];
    const std::vector<std::string> base { "tiles", path("tiles.sfc"), "0x9000", "--bpp", "4", "--count", "1", "-o",
        path("one.png") };
    ASSERT_EQ(runTool(folder, base).status, 0);
    EXPECT_EQ(qRed(png(path("one.png")).pixel(0, 0)), first[0] * 255 / 15);
    writeBytes(folder / "row.gpl", "GIMP Palette\nName: row\n#\n");
    std::string gpl = "GIMP Palette\nName: row\n#\n";
    for (int k = 0; k < 16; ++k)
        gpl += std::to_string(k * 16) + " 1 2 k\n";
    writeBytes(folder / "row.gpl", gpl);
    std::vector<std::string> fromFile = base;
    fromFile.insert(fromFile.end(), { "--from", path("row.gpl") });
    ASSERT_EQ(runTool(folder, fromFile).status, 0);
    EXPECT_EQ(png(path("one.png")).pixel(0, 0), qRgb(first[0] * 16, 1, 2));
    std::vector<std::string> gamma = base;
    gamma.insert(gamma.end(), { "--palette", "0x400", "--curve", "gamma" });
    ASSERT_EQ(runTool(folder, gamma).status, 0);
    EXPECT_EQ(png(path("one.png")).pixel(0, 0),
        gfx::argbOf(palette::builtInCurve(palette::BuiltInCurve::Gamma).colorOf(wordOf(first[0]))));

    // Fewer tiles before the ROM's end than asked for: the sheet holds those there are, and says so.
    const ToolRun end = runTool(
        folder, { "tiles", path("tiles.sfc"), "0xFFE0", "--bpp", "2", "--count=10", "-o", path("end.png"), "--json" });
    EXPECT_EQ(end.status, 0) << end.err;
    EXPECT_EQ(end.err, "quillo-palette: the ROM ends after 2 of the 10 tiles asked for\n");
    EXPECT_EQ(end.out,
        "{\"offset\":65504,\"format\":\"2\",\"tiles\":2,\"width\":128,\"height\":8,\"output\":\""
            + inJson(path("end.png")) + "\"}\n");
}

TEST_F(ToolGraphics, TilesAndPreviewRefuseWhatTheyCannotDoAndWriteNothing)
{
    const NoDisplay none;
    writeBytes(folder / "screen.bmp",
        bitmapOf(screentest::GameScreen::draw(palette::builtInCurve(palette::BuiltInCurve::BitReplication))));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::string out = path("out.png");
    const std::string rom = path("tiles.sfc");
    const std::vector<Case> cases {
        { { "tiles", rom, "0x8000", "-o", out }, 2, "give --bpp 2, 4, 8, mode7 or mode7-interleaved" },
        { { "tiles", rom, "0x8000", "--bpp", "3", "-o", out }, 2, "--bpp takes 2, 4, 8, mode7 or mode7-interleaved" },
        { { "tiles", rom, "0x8000", "--bpp", "4" }, 2, "give -o OUT, the PNG file to write" },
        { { "tiles", rom, "0x8000", "--bpp", "4", "-o", rom }, 2, "-o and the ROM name the same file" },
        { { "tiles", rom, "--bpp", "4", "-o", out }, 2, "tiles takes a ROM and an OFFSET" },
        { { "tiles", rom, "0x10000", "--bpp", "8", "-o", out }, 2,
            "no whole tile of 8 bpp from 0x010000 before the end of the ROM (65536 bytes)" },
        { { "tiles", rom, "0x8000", "--bpp", "4", "--palette", "0x400", "--from", path("row.gpl"), "-o", out }, 2,
            "give either --palette OFFSET or --from FILE" },
        { { "tiles", rom, "0x8000", "--bpp", "8", "--palette", "0xFF00", "-o", out }, 2,
            "the palette's 256 words from 0x00FF00 run past the end of the ROM (65536 bytes)" },
        { { "tiles", rom, "0x8000", "--bpp", "4", "--columns", "0", "-o", out }, 2, "--columns takes 1 to 256" },
        { { "tiles", rom, "0x8000", "--bpp", "4", "--count", "65537", "-o", out }, 2, "--count takes 1 to 65536" },
        { { "tiles", rom, "0x8000", "--bpp", "4", "--ips", path("a.ips"), "-o", out }, 2,
            "--ips is not an option of tiles" },
        { { "tiles", rom, "0x8000", "--bpp", "4", "-o", path("missing/out.png") }, 3,
            "\"" + path("missing/out.png") + "\" was not saved: its folder does not exist" },
        { { "preview", rom, rom, "-o", out }, 2, "preview takes the OLD ROM, the NEW ROM and a PICTURE" },
        { { "preview", rom, path("none.sfc"), path("screen.bmp"), "-o", out }, 3, "\"" + path("none.sfc") + "\"" },
        { { "preview", rom, rom, path("missing.png"), "-o", out }, 3,
            "picture \"" + path("missing.png") + "\" cannot be used: " },
        { { "preview", rom, rom, path("screen.bmp"), "-o", path("screen.bmp") }, 2,
            "-o and the PICTURE name the same file" },
        { { "preview", path("blank.bin"), rom, path("screen.bmp"), "-o", out }, 1,
            "not found: no palette of the picture is in the OLD ROM" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.back());
        const ToolRun run = runTool(folder, c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        const std::vector<std::string> told = lines(run.err);
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back().rfind("quillo-palette: " + c.err, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(folder / "out.png"));
    }
}

// What a patch does to a screen: the screenshot's pixels of the edited word redrawn from the NEW
// ROM, every other pixel as it was.
TEST_F(ToolGraphics, PreviewRedrawsTheScreenshotWithTheNewRomsWords)
{
    const NoDisplay none;
    const palette::ScreenCurve &gamma = palette::builtInCurve(palette::BuiltInCurve::Gamma);
    const romtest::GameRom game;
    writeBytes(folder / "old.sfc", std::string(game.data.begin(), game.data.end()));
    Bytes changed = game.data;
    putWord(changed, romtest::GameRom::BackgroundAt + 8, 0x7C1F);
    writeBytes(folder / "new.sfc", std::string(changed.begin(), changed.end()));
    const screentest::Screen screen = screentest::GameScreen::draw(gamma);
    writeBytes(folder / "screen.bmp", bitmapOf(screen));

    const ToolRun run
        = runTool(folder, { "preview", path("old.sfc"), path("new.sfc"), path("screen.bmp"), "-o", path("after.png") });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "quillo-palette: curve: gamma (auto: 26 of 26 colours exact, 100.0%)\n");
    EXPECT_EQ(run.out, "5 palettes 57344 pixels 3840 changed " + path("after.png") + "\n");
    const QImage after = png(path("after.png"));
    ASSERT_EQ(after.size(), QSize(256, 224));
    const std::uint32_t was = gfx::argbOf(gamma.colorOf(romtest::GameScreen::background()[4]));
    for (int y = 0; y < 224; ++y)
        for (int x = 0; x < 256; ++x) {
            const std::uint32_t pixel = screen.pixels[static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)];
            ASSERT_EQ(after.pixel(x, y), pixel == was ? gfx::argbOf(gamma.colorOf(0x7C1F)) : pixel) << x << "," << y;
        }

    // The same ROM twice: the picture as it was; JSON.
    const ToolRun same = runTool(folder,
        { "preview", path("old.sfc"), path("old.sfc"), path("screen.bmp"), "-o", path("same.png"), "--curve=gamma",
            "--json" });
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out,
        "{\"palettes\":5,\"explained\":57344,\"changed\":0,\"pixels\":57344,\"output\":\"" + inJson(path("same.png"))
            + "\"}\n");
}

// The states of tests/data/savestates, made by the emulators of the test ROM there, under names
// that say nothing of what they are.
class StateScan : public PaletteTool {
protected:
    StateScan()
    {
        const std::string data = QUILLO_TEST_DATA "/savestates/";
        for (const auto &[from, to] :
            std::vector<std::pair<std::string, std::string>> { { "state-test.sfc", "game.sfc" },
                { "state-test-sram.sfc", "saving.sfc" }, { "mednafen-faust.mc0", "scene.png" },
                { "retroarch-mercury-sram.state", "scene" }, { "retroarch-mercury-sram-plain.state", "plain.state" } })
            writeBytes(folder / to, readBytes(data + from).value_or(""));
        // A dump of the colour memory the ROM leaves, as a debugger exports it.
        const std::optional<std::string> faust = readBytes(data + "mednafen-faust-plain.mc0");
        const std::size_t cgram = faust->find(std::string("\x05"
                                                          "CGRAM",
                                      6))
            + 10;
        writeBytes(folder / "cgram.dat", faust->substr(cgram, 512));
    }
    const std::vector<std::string> hits { "0 0x001000 $00:9000 16 16", "16 0x001100 $00:9100 32 32",
        "48 0x001201 $00:9201 16 15 partial", "80 0x001400 $00:9400 4 4", "84 0x001441 $00:9441 4 4",
        "88 0x001480 $00:9480 4 4", "92 0x0014C0 $00:94C0 4 4" };
};

TEST_F(StateScan, EachPaletteOfAStateStandsAtItsColorMemoryPlaceAndOffset)
{
    const ToolRun faust = runTool(folder, { "scan", path("game.sfc"), path("scene.png") });
    EXPECT_EQ(faust.status, 0) << faust.err;
    EXPECT_EQ(faust.err,
        "quillo-palette: state: mednafen 1.29 state, module snes_faust\n"
        "quillo-palette: not found: colour memory 64-79\n");
    EXPECT_EQ(lines(faust.out), hits);
    // The dump: the same words, the same hits.
    const ToolRun dump = runTool(folder, { "scan", path("game.sfc"), path("cgram.dat") });
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(lines(dump.err).at(0), "quillo-palette: state: colour-memory dump");
    EXPECT_EQ(lines(dump.out), hits);
    // Of a cartridge with RAM, compressed as retroarch writes it, its place from the ROM's header.
    const ToolRun json = runTool(folder, { "scan", path("saving.sfc"), path("scene"), "--json", "--limit=3" });
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(lines(json.err).at(1), "quillo-palette: 7 hits; the best 3 are listed");
    EXPECT_EQ(lines(json.out),
        (std::vector<std::string> {
            "{\"cgram\":0,\"offset\":4096,\"address\":\"$00:9000\",\"words\":16,\"matched\":16,\"distinct\":16,"
            "\"partial\":false}",
            "{\"cgram\":16,\"offset\":4352,\"address\":\"$00:9100\",\"words\":32,\"matched\":32,\"distinct\":32,"
            "\"partial\":false}",
            "{\"cgram\":48,\"offset\":4609,\"address\":\"$00:9201\",\"words\":16,\"matched\":15,\"distinct\":16,"
            "\"partial\":true}" }));
}

TEST_F(StateScan, AStateThatCannotBeUsedIsToldWithTheReason)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err; // the start of the one line told
    };
    const std::vector<Case> cases {
        // The state of the cartridge with RAM given the ROM without: its length does not fit.
        { { "scan", path("game.sfc"), path("plain.state") }, 2,
            "quillo-palette: state \"" + path("plain.state")
                + "\" cannot be used: This bsnes-mercury state cannot be read: it has 384040 bytes" },
        { { "scan", path("game.sfc"), path("scene.png"), "--window", "4" }, 2,
            "quillo-palette: --window is for a picture; \"" + path("scene.png") + "\" is a saved state" },
        { { "scan", path("game.sfc"), path("scene.png"), "--curve=gamma" }, 2,
            "quillo-palette: --curve is for a picture" },
        // A ROM that holds none of the palettes.
        { { "scan", path("lo.smc"), path("scene.png") }, 1, "quillo-palette: state: mednafen 1.29 state" },
    };
    for (const Case &c : cases) {
        const ToolRun run = runTool(folder, c.args);
        EXPECT_EQ(run.status, c.status) << c.args[2] << ": " << run.err;
        EXPECT_EQ(lines(run.err).size(), c.status == 1 ? 2u : 1u) << run.err;
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}
