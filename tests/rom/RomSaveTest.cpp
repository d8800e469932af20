// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Editing a ROM with undo, saving it atomically and exporting patches: only the edited words
// and the checksum change, the copier header stays, and a failed save leaves the old file.
#include "../customcolors/TempFolder.h"
#include "PatchAppliers.h"
#include "RomMaker.h"
#include "files/FileAccess.h"
#include "rom/RomEditor.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

// The cases that stand on what only POSIX has (file modes, owners, other users, bind and
// tmpfs mounts, symbolic links, fork) are built there alone; on Windows one skipped test
// names them.
#ifndef _WIN32
#include "../support/SystemFixtures.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#endif

using namespace romtest;

namespace {

Bytes asBytes(const std::string &s)
{
    return Bytes(s.begin(), s.end());
}
std::string asString(const Bytes &b)
{
    return std::string(b.begin(), b.end());
}

rom::RomEditor openEditor(const std::filesystem::path &file)
{
    rom::RomParse parsed = rom::readRomFile(file);
    EXPECT_TRUE(parsed.rom) << parsed.message;
    return rom::RomEditor(std::move(*parsed.rom));
}

// The offsets where two files differ.
std::vector<std::size_t> differences(const Bytes &a, const Bytes &b)
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            out.push_back(i);
    }
    return out;
}

TEST(RomEditing, UndoAndRedoStepThroughEditsAndTheSavedMarkFollows)
{
    rom::RomEditor editor(*rom::parseRom(makeRom({ Map::Lo, 0x20000 }), "x.sfc").rom);
    const std::uint16_t before = *editor.wordAt(0x100);
    EXPECT_FALSE(editor.isModified());
    EXPECT_FALSE(editor.canUndo());
    const std::uint16_t one[] = { 0x7FFF };
    const std::uint16_t two[] = { 0x001F, 0x03E0 };
    ASSERT_TRUE(editor.writeWords(0x100, one));
    ASSERT_TRUE(editor.writeWords(0x101, two)); // overlapping, at an odd offset
    EXPECT_EQ(*editor.wordAt(0x101), 0x001F);
    EXPECT_TRUE(editor.isModified());
    editor.undo();
    EXPECT_EQ(*editor.wordAt(0x100), 0x7FFF);
    editor.undo();
    EXPECT_EQ(*editor.wordAt(0x100), before);
    EXPECT_FALSE(editor.isModified());
    EXPECT_FALSE(editor.canUndo());
    editor.redo();
    EXPECT_EQ(*editor.wordAt(0x100), 0x7FFF);
    EXPECT_TRUE(editor.canRedo());
    // A new edit drops what could be redone.
    const std::uint16_t three[] = { 0x1234 };
    ASSERT_TRUE(editor.writeWords(0x200, three));
    EXPECT_FALSE(editor.canRedo());
    // Writing the words already there is no step; writing past the end writes nothing.
    const std::uint16_t same[] = { 0x1234 };
    ASSERT_TRUE(editor.writeWords(0x200, same));
    editor.undo();
    EXPECT_NE(*editor.wordAt(0x200), 0x1234);
    EXPECT_FALSE(editor.writeWords(0x1FFFF, one));
    EXPECT_FALSE(editor.wordAt(0x1FFFF));
}

// Bit 15 is no colour: a colour written over a word keeps the bit the word had, and writing
// the colour a word already shows is no step.
TEST(RomEditing, ColoursWrittenKeepBit15OfTheWordsTheyReplace)
{
    rom::RomEditor editor(*rom::parseRom(makeRom({ Map::Lo, 0x20000 }), "x.sfc").rom);
    const std::uint16_t there[] = { 0x8000, 0x0421, 0xFFFF, 0x7FFF };
    ASSERT_TRUE(editor.writeWords(0x101, there));
    struct Case {
        std::size_t word; // of `there`
        std::uint16_t color;
        std::uint16_t left;
    };
    for (const Case &c : {
             Case { 0, 0x001F, 0x801F }, // set there: kept
             Case { 1, 0x7C00, 0x7C00 }, // clear there: stays clear
             Case { 2, 0x0000, 0x8000 },
             Case { 3, 0x1234, 0x1234 },
         }) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(editor.colorWordAt(0x101 + 2 * c.word, c.color), c.left);
    }
    const std::uint16_t colors[] = { 0x001F, 0x7C00, 0x0000, 0x1234 };
    ASSERT_TRUE(editor.writeColors(0x101, colors));
    for (const auto &[i, left] : { std::pair { 0, 0x801F }, { 1, 0x7C00 }, { 2, 0x8000 }, { 3, 0x1234 } })
        EXPECT_EQ(editor.wordAt(0x101 + 2 * static_cast<std::size_t>(i)), left) << i;
    // One step for the whole row: one undo gives back every word.
    editor.undo();
    EXPECT_EQ(editor.wordAt(0x101), 0x8000);
    EXPECT_EQ(editor.wordAt(0x107), 0x7FFF);
    // The colour a word with bit 15 shows is the word already: no step, the redo kept.
    const std::uint16_t same[] = { 0x0000 };
    ASSERT_TRUE(editor.writeColors(0x101, same));
    EXPECT_EQ(editor.wordAt(0x101), 0x8000);
    EXPECT_TRUE(editor.canRedo());
    // Colours that do not fit write nothing; no word stands past the end.
    EXPECT_FALSE(editor.writeColors(0x1FFFF, colors));
    EXPECT_FALSE(editor.colorWordAt(0x1FFFF, 0x001F));
}

TEST(RomEditing, AnEditAfterUndoingPastTheSaveLeavesNoWayBackToSaved)
{
    TempFolder folder;
    writeBytes(folder / "a.sfc", asString(makeRom({ Map::Lo, 0x20000 })));
    rom::RomEditor editor = openEditor(folder / "a.sfc");
    const std::uint16_t w1[] = { 1 };
    const std::uint16_t w2[] = { 2 };
    editor.writeWords(0x100, w1);
    ASSERT_TRUE(editor.save(folder / "a.sfc").result.saved);
    EXPECT_FALSE(editor.isModified());
    editor.undo();
    EXPECT_TRUE(editor.isModified());
    editor.writeWords(0x300, w2);
    editor.undo();
    EXPECT_TRUE(editor.isModified()); // the state now is neither the saved one nor a step to it
}

TEST(RomEditing, ASaveInTwoHalvesMarksSavedOnlyTheEditsItsSnapshotHeld)
{
    // The bytes are taken, then edits happen while they are written, then the save is noted.
    // Each case: what is done between the snapshot and the note, whether the ROM then counts as
    // modified, and whether one undo then reaches the saved state.
    struct Case {
        const char *name;
        std::function<void(rom::RomEditor &)> meanwhile;
        bool modified;
        bool savedAfterOneUndo;
    };
    const std::uint16_t w3[] = { 3 };
    const std::uint16_t w4[] = { 4 };
    const std::vector<Case> cases {
        { "nothing", [](rom::RomEditor &) {}, false, false },
        { "an edit", [&](rom::RomEditor &e) { e.writeWords(0x400, w3); }, true, true },
        { "an undo and its redo", [](rom::RomEditor &e) { e.undo(), e.redo(); }, false, false },
        { "an undo and another edit", [&](rom::RomEditor &e) { e.undo(), e.writeWords(0x400, w4); }, true, false },
    };
    for (const Case &c : cases) {
        TempFolder folder;
        const std::filesystem::path file = folder / "a.sfc";
        writeBytes(file, asString(makeRom({ Map::Lo, 0x20000 })));
        rom::RomEditor editor = openEditor(file);
        const std::uint16_t w1[] = { 1 };
        const std::uint16_t w2[] = { 2 };
        editor.writeWords(0x100, w1);
        editor.writeWords(0x200, w2);
        const rom::RomEditor::SaveSnapshot snapshot = editor.saveSnapshot();
        EXPECT_TRUE(snapshot.checksumWritten);
        c.meanwhile(editor);
        const rom::SaveResult written = rom::saveFileAtomically(file, snapshot.file);
        ASSERT_TRUE(written.saved) << written.message;
        editor.noteSaved(snapshot, written);
        EXPECT_EQ(editor.isModified(), c.modified) << c.name;
        // The file on disk is the snapshot's, and the editor knows it as its own.
        EXPECT_EQ(readBytes(file), asString(snapshot.file)) << c.name;
        EXPECT_EQ(editor.checkDisk(file).now, files::FileIdentity::Now::Unchanged) << c.name;
        editor.undo();
        EXPECT_EQ(!editor.isModified(), c.savedAfterOneUndo) << c.name;
    }

    // A write that failed changes nothing: the edits stay unsaved.
    TempFolder folder;
    writeBytes(folder / "b.sfc", asString(makeRom({ Map::Lo, 0x20000 })));
    rom::RomEditor editor = openEditor(folder / "b.sfc");
    const std::uint16_t w1[] = { 1 };
    editor.writeWords(0x100, w1);
    const rom::RomEditor::SaveSnapshot snapshot = editor.saveSnapshot();
    editor.noteSaved(snapshot, rom::SaveResult {});
    EXPECT_TRUE(editor.isModified());
}

struct SaveCase {
    const char *name;
    Map map;
    std::size_t size;
    bool copierHeader;
};

class RomSaving : public testing::TestWithParam<SaveCase> { };

TEST_P(RomSaving, OnlyTheEditedWordsAndTheChecksumDifferAndBothPatchesGiveTheSavedFile)
{
    const SaveCase &c = GetParam();
    TempFolder folder;
    const Bytes data = makeRom({ c.map, c.size });
    const Bytes original = c.copierHeader ? withCopierHeader(data) : data;
    writeBytes(folder / "game.smc", asString(original));
#ifndef _WIN32
    ::chmod((folder / "game.smc").c_str(), 0640);
#endif

    rom::RomEditor editor = openEditor(folder / "game.smc");
    const std::size_t paletteAt = 0x10321; // an odd offset, as palettes may stand
    const std::uint16_t words[] = { 0x7FFF, 0x0000 };
    ASSERT_TRUE(editor.writeWords(paletteAt, words));
    const rom::RomEditor::Saved saved = editor.save(folder / "game.smc");
    ASSERT_TRUE(saved.result.saved) << saved.result.message;
    EXPECT_TRUE(saved.checksumWritten);

    const Bytes now = asBytes(*readBytes(folder / "game.smc"));
    const std::size_t base = c.copierHeader ? 512 : 0;
    const std::size_t pair = base + placeOf(c.map) + 0x1C;
    std::vector<std::size_t> allowed;
    for (std::size_t i = 0; i < 4; ++i) {
        if (original[base + paletteAt + i] != now[base + paletteAt + i])
            allowed.push_back(base + paletteAt + i);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (original[pair + i] != now[pair + i])
            allowed.push_back(pair + i);
    }
    std::sort(allowed.begin(), allowed.end());
    EXPECT_EQ(differences(original, now), allowed);
    EXPECT_EQ(getWord(now, base + paletteAt), 0x7FFF);
    EXPECT_EQ(getWord(now, base + paletteAt + 2), 0x0000);
    // The checksum reads right when the saved file is opened again.
    EXPECT_TRUE(rom::readRomFile(folder / "game.smc").rom->checksumIsRight());
#ifndef _WIN32
    struct stat st { };
    ::stat((folder / "game.smc").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
#endif
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    for (const char *patchName : { "game.ips", "game.BPS" }) {
        const rom::SaveResult exported = editor.exportPatch(folder / patchName);
        ASSERT_TRUE(exported.saved) << exported.message;
        const Bytes patch = asBytes(*readBytes(folder / patchName));
        const std::optional<Bytes> applied
            = std::string(patchName).ends_with("ips") ? applyIps(original, patch) : applyBps(original, patch);
        ASSERT_TRUE(applied) << patchName;
        EXPECT_TRUE(*applied == now) << patchName;
    }
    EXPECT_FALSE(editor.exportPatch(folder / "game.txt").saved);
}

INSTANTIATE_TEST_SUITE_P(Maps, RomSaving,
    testing::Values(SaveCase { "lorom", Map::Lo, 0x180000, false },
        SaveCase { "lorom_copier", Map::Lo, 0x180000, true }, SaveCase { "hirom_copier", Map::Hi, 0x300000, true },
        SaveCase { "exhirom", Map::ExHi, 0x500000, false }),
    [](const testing::TestParamInfo<SaveCase> &param) { return std::string(param.param.name); });

TEST(RomSaving, APatchExportedBeforeSavingAlreadyCarriesTheFixedChecksum)
{
    TempFolder folder;
    const Bytes original = makeRom({ Map::Lo, 0x20000 });
    writeBytes(folder / "a.sfc", asString(original));
    rom::RomEditor editor = openEditor(folder / "a.sfc");
    const std::uint16_t w[] = { 0x1F };
    editor.writeWords(0x4000, w);
    ASSERT_TRUE(editor.exportPatch(folder / "a.bps").saved);
    ASSERT_TRUE(editor.save(folder / "b.sfc").result.saved);
    EXPECT_EQ(applyBps(original, asBytes(*readBytes(folder / "a.bps"))), asBytes(*readBytes(folder / "b.sfc")));
    EXPECT_EQ(asBytes(*readBytes(folder / "a.sfc")), original); // Save As left the first file alone
}

TEST(RomSaving, WithoutAHeaderTheWordsAreSavedAndNoChecksumIsWritten)
{
    TempFolder folder;
    const Bytes original(0x10000, 0);
    writeBytes(folder / "raw.bin", asString(original));
    rom::RomEditor editor = openEditor(folder / "raw.bin");
    const std::uint16_t w[] = { 0x7FFF };
    editor.writeWords(0x10, w);
    const rom::RomEditor::Saved saved = editor.save(folder / "raw.bin");
    ASSERT_TRUE(saved.result.saved);
    EXPECT_FALSE(saved.checksumWritten);
    EXPECT_EQ(
        differences(original, asBytes(*readBytes(folder / "raw.bin"))), (std::vector<std::size_t> { 0x10, 0x11 }));
}

#ifndef _WIN32
// Takes a mount away at the end of a test, whichever way the test ends.
struct Unmount {
    std::string path;
    ~Unmount()
    {
        if (!path.empty())
            ::umount2(path.c_str(), MNT_DETACH);
    }
};
#endif

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

#ifndef _WIN32
struct stat statOf(const std::filesystem::path &file)
{
    struct stat st { };
    ::stat(file.c_str(), &st);
    return st;
}
#endif

// Saves that must fail: each names the file, and the old file stays whole.
class FailedSave : public testing::Test {
protected:
    void expectRefusedAndUnchanged(const std::filesystem::path &file, const char *why)
    {
        const std::optional<std::string> before = readBytes(file);
        rom::RomEditor editor(*rom::parseRom(asBytes(*before), file.string()).rom);
        const std::uint16_t w[] = { 0x7FFF, 0x7FFF };
        editor.writeWords(0x40, w);
        const rom::RomEditor::Saved saved = editor.save(file);
        EXPECT_FALSE(saved.result.saved);
        EXPECT_NE(saved.result.message.find(file.string()), std::string::npos) << saved.result.message;
        EXPECT_NE(saved.result.message.find(why), std::string::npos) << saved.result.message;
        EXPECT_EQ(readBytes(file), before);
        EXPECT_TRUE(editor.isModified()); // the edits are still there to save elsewhere
        std::size_t entries = 0;
        for (const auto &entry : std::filesystem::directory_iterator(file.parent_path())) {
            (void)entry;
            ++entries;
        }
        EXPECT_EQ(entries, 1u) << "a temporary file was left";
    }
    TempFolder folder;
};

TEST_F(FailedSave, AReadOnlyFileIsNotReplaced)
{
    const auto file = folder / "ro.sfc";
    writeBytes(file, asString(makeRom({ Map::Lo, 0x10000 })));
    // No write permission for anyone; on Windows the read-only attribute.
    using std::filesystem::perms;
    std::filesystem::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
    expectRefusedAndUnchanged(file, "read-only");
}

#ifndef _WIN32

// A folder that refuses writes: a read-only bind mount, since permissions do not stop root.
TEST_F(FailedSave, AReadOnlyFolderIsTold)
{
    const auto inner = folder / "inner";
    std::filesystem::create_directory(inner);
    writeBytes(inner / "game.sfc", asString(makeRom({ Map::Lo, 0x10000 })));
    ::chmod(inner.c_str(), 0555);
    Unmount unmount;
    if (::geteuid() == 0) {
        if (const std::string why = systemfixtures::enterPrivateMounts(); !why.empty())
            GTEST_SKIP() << "running as root with " << why << ": no folder refuses root";
        if (::mount(inner.c_str(), inner.c_str(), nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "running as root without a bind mount: no folder refuses root";
        unmount.path = inner.string();
        if (::mount(nullptr, inner.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            GTEST_SKIP() << "running as root without a read-only bind mount: no folder refuses root";
    }
    expectRefusedAndUnchanged(inner / "game.sfc", "read-only");
}

// A full disk: a small tmpfs that holds the old file and too little room for a second copy.
TEST_F(FailedSave, AFullDiskIsTold)
{
    const auto disk = folder / "disk";
    const systemfixtures::SmallDisk small(disk, "96k");
    if (!small.why().empty())
        GTEST_SKIP() << small.why();
    writeBytes(disk / "game.sfc", asString(makeRom({ Map::Lo, 0x10000 })));
    expectRefusedAndUnchanged(disk / "game.sfc", "the disk is full");
}

// A file with two names on a full disk: the copy of its old bytes does not fit (64 KiB twice
// on 96 KiB), or the new bytes do not (40 KiB, its copy, then 60 KiB on 96 KiB). Either way
// both names keep the old bytes and nothing is left beside them.
TEST(FullDisk, AFileWithTwoNamesKeepsItsOldBytesUnderBothNames)
{
    for (const auto &[oldSize, newSize] :
        { std::pair<std::size_t, std::size_t> { 0x10000, 0x10000 }, { 40960, 61440 } }) {
        SCOPED_TRACE(std::to_string(oldSize) + " bytes to " + std::to_string(newSize));
        TempFolder folder;
        const auto disk = folder / "disk";
        const systemfixtures::SmallDisk small(disk, "96k");
        if (!small.why().empty())
            GTEST_SKIP() << small.why();
        const std::string old(oldSize, 'o');
        writeBytes(disk / "a.sfc", old);
        ASSERT_EQ(::link((disk / "a.sfc").c_str(), (disk / "b.sfc").c_str()), 0);
        const rom::SaveResult saved = rom::saveFileAtomically(disk / "a.sfc", Bytes(newSize, 'n'));
        EXPECT_FALSE(saved.saved);
        EXPECT_NE(saved.message.find("the disk is full"), std::string::npos) << saved.message;
        EXPECT_EQ(readBytes(disk / "a.sfc"), old);
        EXPECT_EQ(readBytes(disk / "b.sfc"), old);
        EXPECT_EQ(namesIn(disk), (std::vector<std::string> { "a.sfc", "b.sfc" }));
    }
}

#endif

// The file service with a save in place whose steps fail as a case says: the overwrite after
// writing half of the new bytes, the writing back of the old bytes after writing a few, the
// closing of the overwritten file, or the renaming of a copy that stays. Everything else is the
// platform's, but for `laterRun`: then the service is that of a later run of the program, for
// which this process has ended.
struct InPlaceFaults {
    bool overwrite = false;
    bool writeBack = false;
    bool close = false;
    bool keepRename = false;
    bool laterRun = false;
};

class FaultyInPlace final : public files::InPlaceFile {
public:
    FaultyInPlace(std::filesystem::path target, InPlaceFaults faults)
        : files::InPlaceFile(target), m_target(std::move(target)), m_faults(faults)
    { }
    std::vector<std::string> notes() const override { return {}; }

private:
    files::Failure readOld(std::string &old) override
    {
        old = readBytes(m_target).value_or("");
        return {};
    }
    files::Failure writeCopy(const std::string &old, std::filesystem::path &copy) override
    {
        copy = m_target.parent_path() / files::temporaryName(m_target, files::platformFiles().processId(), 0);
        writeBytes(copy, old);
        return {};
    }
    files::Failure overwrite(std::string_view bytes) override
    {
        const bool fails = m_overwrites++ == 0 ? m_faults.overwrite : m_faults.writeBack;
        if (!fails) {
            writeBytes(m_target, std::string(bytes));
            return {};
        }
        writeBytes(m_target, std::string(bytes.substr(0, bytes.size() / 2)));
        return { files::Fault::DiskFull, "No space left on device" };
    }
    void removeCopy(const std::filesystem::path &copy) override { std::filesystem::remove(copy); }
    std::string copyName(const std::filesystem::path &copy) const override { return copy.string(); }
    files::Failure finish() override
    {
        return m_faults.close ? files::Failure { files::Fault::Other, "Input/output error" } : files::Failure {};
    }
    files::Failure renameCopy(const std::filesystem::path &copy, const std::filesystem::path &to) override
    {
        // The copy's own litter name, once it is whole, is given; the name it is kept under is not.
        if (m_faults.keepRename && !files::writerOfLitter(m_target, to.filename().string()))
            return { files::Fault::NotPermitted, "Permission denied" };
        return files::platformFiles().renameNoReplace(copy, to);
    }

    std::filesystem::path m_target;
    InPlaceFaults m_faults;
    int m_overwrites = 0;
};

class FaultyFiles final : public files::FileAccess {
public:
    explicit FaultyFiles(InPlaceFaults faults) : m_faults(faults) { }

    files::Failure read(const std::filesystem::path &file, std::size_t limit, files::ReadSink &into,
        files::FileStamp &stamp) const override
    {
        return m_real.read(file, limit, into, stamp);
    }
    files::Failure inspect(const std::filesystem::path &file, files::FileFacts &facts) const override
    {
        return m_real.inspect(file, facts);
    }
    files::Failure resolveLinks(const std::filesystem::path &file, std::filesystem::path &target) const override
    {
        return m_real.resolveLinks(file, target);
    }
    files::Failure beginReplacement(const std::filesystem::path &target, const files::FileFacts &old,
        std::unique_ptr<files::PendingFile> &pending) const override
    {
        return m_real.beginReplacement(target, old, pending);
    }
    files::Failure beginInPlace(
        const std::filesystem::path &target, std::unique_ptr<files::PendingFile> &pending) const override
    {
        pending = std::make_unique<FaultyInPlace>(target, m_faults);
        return {};
    }
    std::vector<std::string> namesIn(const std::filesystem::path &folder) const override
    {
        return m_real.namesIn(folder);
    }
    bool processRuns(std::uint64_t processId) const override
    {
        return !(m_faults.laterRun && processId == m_real.processId()) && m_real.processRuns(processId);
    }
    std::uint64_t processId() const override { return m_real.processId() + (m_faults.laterRun ? 1 : 0); }
    files::Failure remove(const std::filesystem::path &file) const override { return m_real.remove(file); }
    files::Failure renameNoReplace(const std::filesystem::path &from, const std::filesystem::path &to) const override
    {
        return m_real.renameNoReplace(from, to);
    }
    files::Failure makeFolders(const std::filesystem::path &folder) const override
    {
        return m_real.makeFolders(folder);
    }
    files::Failure lock(
        const std::filesystem::path &file, int waitMs, std::unique_ptr<files::FileLock> &held) const override
    {
        return m_real.lock(file, waitMs, held);
    }
    std::filesystem::path settingsFolder() const override { return m_real.settingsFolder(); }
    std::filesystem::path stateFolder() const override { return m_real.stateFolder(); }
    std::vector<std::filesystem::path> earlierSettingsFiles(std::string_view bareName) const override
    {
        return m_real.earlierSettingsFiles(bareName);
    }

private:
    const files::FileAccess &m_real = files::platformFiles();
    InPlaceFaults m_faults;
};

// What the file holds after the failed save.
enum class Left { OldBytes, HalfOfTheOldBytes, NewBytes };

struct FailedInPlaceCase {
    const char *name;
    InPlaceFaults faults;
    Left left;
    const char *told; // a part of the message
};

void PrintTo(const FailedInPlaceCase &c, std::ostream *os)
{
    *os << c.name;
}

class FailedSaveInPlace : public testing::TestWithParam<FailedInPlaceCase> { };

// The message after a failed save of a file with two names is true to what is on the disk:
// "unchanged" only when the old bytes are back, else where their full copy is, which is kept
// under a name that a later run's save, sweeping the litter of ended runs, leaves alone.
TEST_P(FailedSaveInPlace, TellsWhatTheFileHoldsAndWhereItsOldBytesAre)
{
    const FailedInPlaceCase &c = GetParam();
    TempFolder folder;
    const std::string old = "the old bytes, all of them";
    const std::string now = "the new bytes, longer than the old ones";
    writeBytes(folder / "a.sfc", old);
    std::filesystem::create_hard_link(folder / "a.sfc", folder / "b.sfc");
    const FaultyFiles faulty(c.faults);
    const rom::SaveResult saved = rom::saveFileAtomically(folder / "a.sfc", asBytes(now), faulty);
    EXPECT_FALSE(saved.saved);
    EXPECT_NE(saved.message.find(c.told), std::string::npos) << saved.message;
    const std::string left = c.left == Left::OldBytes ? old
        : c.left == Left::NewBytes                    ? now
                                                      : old.substr(0, old.size() / 2);
    EXPECT_EQ(readBytes(folder / "a.sfc"), left);
    EXPECT_EQ(readBytes(folder / "b.sfc"), left);
    const std::string copy = files::backupName(folder / "a.sfc", files::platformFiles().processId(), 0);
    if (c.left == Left::OldBytes) {
        EXPECT_NE(saved.message.find("The file on disk is unchanged."), std::string::npos) << saved.message;
        EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> { "a.sfc", "b.sfc" }));
        return;
    }
    EXPECT_EQ(saved.message.find("unchanged"), std::string::npos) << saved.message;
    EXPECT_NE(saved.message.find("kept as " + (folder / "a.sfc.old").string() + "."), std::string::npos)
        << saved.message;
    EXPECT_EQ(readBytes(folder / "a.sfc.old"), old);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> { "a.sfc", "a.sfc.old", "b.sfc" }));

    // The next save, by a later run: it sweeps what ended runs left under the litter names (as
    // the copy was first named), and keeps the user's copy.
    writeBytes(folder / copy, "litter of an ended run");
    const FaultyFiles later({ .laterRun = true });
    const rom::SaveResult again = rom::saveFileAtomically(folder / "a.sfc", asBytes(now), later);
    ASSERT_TRUE(again.saved) << again.message;
    EXPECT_EQ(readBytes(folder / "b.sfc"), now);
    EXPECT_EQ(readBytes(folder / "a.sfc.old"), old);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> { "a.sfc", "a.sfc.old", "b.sfc" }));
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSaveInPlace,
    testing::Values(
        FailedInPlaceCase { "TheOldBytesGoBack", { .overwrite = true }, Left::OldBytes, "the disk is full" },
        FailedInPlaceCase { "TheWayBackFailsToo", { .overwrite = true, .writeBack = true }, Left::HalfOfTheOldBytes,
            "Writing its old bytes back failed too: the disk is full" },
        FailedInPlaceCase { "TheFileCannotBeClosed", { .close = true }, Left::NewBytes, "could not be closed" }),
    [](const testing::TestParamInfo<FailedInPlaceCase> &param) { return std::string(param.param.name); });

// A copy that stays takes the first free name of NAME.old, NAME.old-2, ... (an earlier one, or
// a file of the user's by that name, stays as it was); where it cannot be renamed it keeps its
// litter name, and the message says so and what to do.
TEST(FailedSaveInPlaceCopy, TakesAFreeNameOfItsOwnOrSaysWhyNot)
{
    struct Case {
        std::vector<std::string> there; // names beside the file before the save
        bool renameFails;
        const char *kept; // nullptr: the litter name
    };
    const std::vector<Case> cases {
        { { "a.sfc.old" }, false, "a.sfc.old-2" },
        { { "a.sfc.old", "a.sfc.old-2" }, false, "a.sfc.old-3" },
        { { "a.sfc.old-2" }, false, "a.sfc.old" },
        { {}, true, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kept ? c.kept : "refused");
        TempFolder folder;
        const std::string old = "the old bytes";
        writeBytes(folder / "a.sfc", old);
        std::filesystem::create_hard_link(folder / "a.sfc", folder / "b.sfc");
        for (const std::string &name : c.there)
            writeBytes(folder / name, "an earlier copy: " + name);
        const FaultyFiles faulty({ .overwrite = true, .writeBack = true, .keepRename = c.renameFails });
        const rom::SaveResult saved = rom::saveFileAtomically(folder / "a.sfc", asBytes("new bytes"), faulty);
        ASSERT_FALSE(saved.saved);
        for (const std::string &name : c.there)
            EXPECT_EQ(readBytes(folder / name), "an earlier copy: " + name);
        const std::string litter = files::backupName(folder / "a.sfc", files::platformFiles().processId(), 0);
        const std::filesystem::path copy = folder / (c.kept ? c.kept : litter);
        EXPECT_EQ(readBytes(copy), old);
        EXPECT_NE(saved.message.find("kept as " + copy.string() + "."), std::string::npos) << saved.message;
        if (c.kept) {
            EXPECT_FALSE(std::filesystem::exists(folder / litter));
            continue;
        }
        EXPECT_NE(
            saved.message.find("could not be renamed to " + (folder / "a.sfc.old").string() + " ("), std::string::npos)
            << saved.message;
        EXPECT_NE(saved.message.find("Permission denied"), std::string::npos) << saved.message;
        EXPECT_NE(saved.message.find("move it elsewhere before the file is saved again"), std::string::npos)
            << saved.message;
    }
}

// Links: the saved bytes reach every name of the file, and a symbolic link stays a link.
TEST(SavingThroughLinks, EveryHardLinkSeesTheNewBytesInTheSameFile)
{
    TempFolder folder;
    writeBytes(folder / "a.sfc", "old bytes");
    std::filesystem::create_hard_link(folder / "a.sfc", folder / "b.sfc");
    const auto factsOf = [](const std::filesystem::path &file) {
        files::FileFacts facts;
        EXPECT_FALSE(files::platformFiles().inspect(file, facts));
        return facts;
    };
    const std::uint64_t inode = factsOf(folder / "a.sfc").stamp.inode;
    ASSERT_TRUE(rom::saveFileAtomically(folder / "a.sfc", asBytes("new, longer bytes")).saved);
    EXPECT_EQ(readBytes(folder / "b.sfc"), "new, longer bytes");
    ASSERT_TRUE(rom::saveFileAtomically(folder / "b.sfc", asBytes("short")).saved);
    EXPECT_EQ(readBytes(folder / "a.sfc"), "short");
    EXPECT_EQ(factsOf(folder / "a.sfc").stamp.inode, inode);
    EXPECT_EQ(factsOf(folder / "a.sfc").links, 2u);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> { "a.sfc", "b.sfc" })) << "no copy was left";
}

#ifndef _WIN32
struct LinkCase {
    const char *name;
    // Made in the folder: the link "link.sfc" and what it leads to; the file saved is link.sfc.
    std::vector<std::pair<std::string, std::string>> links; // link name, what it points to
    const char *target; // the file that gets the bytes, or nullptr: refused
};

void PrintTo(const LinkCase &c, std::ostream *os)
{
    *os << c.name;
}

class SavingThroughSymbolicLinks : public testing::TestWithParam<LinkCase> { };

TEST_P(SavingThroughSymbolicLinks, ReplaceTheFileAtTheEndAndStayLinks)
{
    const LinkCase &c = GetParam();
    TempFolder folder;
    std::filesystem::create_directory(folder / "roms");
    writeBytes(folder / "roms/real.sfc", "old");
    for (const auto &[name, to] : c.links) {
        const std::string resolved = to.starts_with("/") ? (folder.path() / to.substr(1)).string() : to;
        ASSERT_EQ(::symlink(resolved.c_str(), (folder / name).c_str()), 0);
    }
    const rom::SaveResult saved = rom::saveFileAtomically(folder / "link.sfc", asBytes("new"));
    for (const auto &[name, to] : c.links)
        EXPECT_TRUE(std::filesystem::is_symlink(folder / name)) << name << " is no longer a link";
    if (!c.target) {
        EXPECT_FALSE(saved.saved);
        EXPECT_NE(saved.message.find("symbolic link to a file that does not exist"), std::string::npos)
            << saved.message;
        EXPECT_EQ(readBytes(folder / "roms/real.sfc"), "old");
        EXPECT_FALSE(std::filesystem::exists(folder / "roms/gone.sfc"));
        return;
    }
    ASSERT_TRUE(saved.saved) << saved.message;
    EXPECT_EQ(readBytes(folder / c.target), "new");
    for (const std::string &name : namesIn(folder / "roms"))
        EXPECT_TRUE(name == "real.sfc" || std::filesystem::is_symlink(folder / "roms" / name)) << name << " was left";
}

INSTANTIATE_TEST_SUITE_P(Links, SavingThroughSymbolicLinks,
    testing::Values(LinkCase { "Relative", { { "link.sfc", "roms/real.sfc" } }, "roms/real.sfc" },
        LinkCase { "Absolute", { { "link.sfc", "/roms/real.sfc" } }, "roms/real.sfc" },
        // A relative link inside the folder it stands in: resolved from there, not from here.
        LinkCase { "Chain", { { "roms/next.sfc", "real.sfc" }, { "link.sfc", "roms/next.sfc" } }, "roms/real.sfc" },
        LinkCase { "Dangling", { { "link.sfc", "roms/gone.sfc" } }, nullptr },
        LinkCase { "DanglingAtTheEndOfAChain", { { "roms/next.sfc", "gone.sfc" }, { "link.sfc", "roms/next.sfc" } },
            nullptr }),
    [](const testing::TestParamInfo<LinkCase> &param) { return std::string(param.param.name); });

// Owners and permissions, with other users made by the test (root only).
constexpr uid_t Someone = 1234;
constexpr gid_t SomeGroup = 5678;
constexpr uid_t SomeoneElse = 4321;

// Saves `file` as the user and group, with new bytes; "saved" plus the message, or "refused: "
// and the message.
std::optional<std::string> saveAs(uid_t uid, gid_t gid, const std::filesystem::path &file)
{
    return systemfixtures::runAs(uid, gid, [&] {
        const rom::SaveResult r = rom::saveFileAtomically(file, asBytes("new bytes"));
        return (r.saved ? std::string("saved") : std::string("refused")) + ": " + r.message;
    });
}

// Root's file and folder, saved by another user: whichever of the two refuses is the one told.
TEST(SavingAsAnotherUser, TheFileOrTheFolderThatRefusesIsTold)
{
    struct Case {
        mode_t folderMode;
        mode_t fileMode;
        const char *told;
        const char *notTold; // nullptr: nothing to check
    };
    for (const Case &c : { Case { 0777, 0644, "you may not write to it", "not in its folder" },
             Case { 0755, 0666, "you may write the file but not in its folder", "you may not write to it" } }) {
        SCOPED_TRACE(c.told);
        TempFolder folder;
        ::chmod(folder.path().c_str(), c.folderMode);
        const auto file = folder / "root.sfc";
        writeBytes(file, "root's bytes");
        ::chmod(file.c_str(), c.fileMode);
        const std::optional<std::string> answer = saveAs(Someone, Someone, file);
        if (!answer)
            GTEST_SKIP() << "not root: no second user can be made";
        EXPECT_TRUE(answer->starts_with("refused: ")) << *answer;
        EXPECT_NE(answer->find(c.told), std::string::npos) << *answer;
        EXPECT_EQ(answer->find(c.notTold), std::string::npos) << *answer;
        EXPECT_EQ(readBytes(file), "root's bytes");
        EXPECT_EQ(statOf(file).st_uid, 0u);
        EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> { "root.sfc" }));
    }
}

struct OwnerCase {
    const char *name;
    uid_t saver;
    gid_t saverGroup;
    uid_t owner;
    gid_t group;
    mode_t mode;
    uid_t ownerAfter;
    gid_t groupAfter;
    const char *note; // a part of the message, or "" for none
};

void PrintTo(const OwnerCase &c, std::ostream *os)
{
    *os << c.name;
}

class SavingKeepsTheOwner : public testing::TestWithParam<OwnerCase> { };

TEST_P(SavingKeepsTheOwner, WhereTheUserMayAndSaysWhereNot)
{
    const OwnerCase &c = GetParam();
    TempFolder folder;
    ::chmod(folder.path().c_str(), 0777);
    const auto file = folder / "game.sfc";
    writeBytes(file, "old");
    ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0) << "not root? " << std::strerror(errno);
    ::chmod(file.c_str(), c.mode);
    const std::optional<std::string> answer = c.saver == 0 ? std::optional<std::string>(([&] {
        const rom::SaveResult r = rom::saveFileAtomically(file, asBytes("new bytes"));
        return (r.saved ? std::string("saved") : std::string("refused")) + ": " + r.message;
    })())
                                                           : saveAs(c.saver, c.saverGroup, file);
    if (!answer)
        GTEST_SKIP() << "not root: no second user can be made";
    ASSERT_TRUE(answer->starts_with("saved: ")) << *answer;
    EXPECT_EQ(readBytes(file), "new bytes");
    const struct stat after = statOf(file);
    EXPECT_EQ(after.st_uid, c.ownerAfter);
    EXPECT_EQ(after.st_gid, c.groupAfter);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    if (*c.note) {
        EXPECT_NE(answer->find(c.note), std::string::npos) << *answer;
    } else {
        EXPECT_EQ(*answer, "saved: ");
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, SavingKeepsTheOwner,
    testing::Values(OwnerCase { "RootSavingAUsersFile", 0, 0, Someone, SomeGroup, 0640, Someone, SomeGroup, "" },
        // The owner of a file of a group they are not in: the group cannot be given back.
        OwnerCase {
            "OwnerOutsideTheGroup", Someone, Someone, Someone, SomeGroup, 0664, Someone, Someone, "The group of" },
        // Another user who may write the file: the new file is theirs, and they are told.
        OwnerCase { "AnotherUserWhoMayWrite", SomeoneElse, SomeoneElse, Someone, Someone, 0666, SomeoneElse,
            SomeoneElse, "The owner and group of" }),
    [](const testing::TestParamInfo<OwnerCase> &param) { return std::string(param.param.name); });

// Temporaries that killed saves left: removed by the next save, unless their writer still runs.
TEST(SaveLitter, TemporariesOfKilledSavesAreRemovedByTheNextSave)
{
    TempFolder folder;
    writeBytes(folder / "game.sfc", "old");
    // A process that has ended: its id names no running writer.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    for (const std::string &name : { ".game.sfc.tmp-" + dead + "-0", ".game.sfc.tmp-" + dead + "-7",
             ".game.sfc.old-" + dead + "-0", std::string(".game.sfc.tmp-1-0"), std::string(".game.sfc.tmp-x-0"),
             ".other.sfc.tmp-" + dead + "-0", std::string("game.sfc.tmp-") + dead + "-0" })
        writeBytes(folder / name, std::string(1000, 't'));
    ASSERT_TRUE(rom::saveFileAtomically(folder / "game.sfc", asBytes("new")).saved);
    EXPECT_EQ(readBytes(folder / "game.sfc"), "new");
    // Process 1 runs; the other names are not of this program's making for game.sfc.
    EXPECT_EQ(namesIn(folder.path()),
        (std::vector<std::string> { ".game.sfc.tmp-1-0", ".game.sfc.tmp-x-0", ".other.sfc.tmp-" + dead + "-0",
            "game.sfc", "game.sfc.tmp-" + dead + "-0" }));
}

// A save killed at any moment leaves nothing that piles up: the new bytes are written into a
// file without a name, which gets one only when complete, and whatever a kill still leaves is
// swept by the next save. A child saving a large file over and over is killed while it writes.
TEST(SaveLitter, SavesKilledWhileWritingLeaveNoPileOfTemporaries)
{
    TempFolder folder;
    writeBytes(folder / "game.sfc", "old");
    constexpr std::size_t Size = 8 * 1024 * 1024;
    int kills = 0;
    int killsThatLeftAFile = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (;;)
                rom::saveFileAtomically(folder / "game.sfc", Bytes(Size, static_cast<std::uint8_t>(attempt)));
        }
        ::usleep(static_cast<useconds_t>(3000 + 1500 * attempt));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ++kills;
        const std::vector<std::string> names = namesIn(folder.path());
        killsThatLeftAFile += names.size() > 1 ? 1 : 0;
        EXPECT_LE(names.size(), 2u) << "temporaries pile up";
        const std::optional<std::string> now = readBytes(folder / "game.sfc");
        ASSERT_TRUE(now == "old" || (now && now->size() == Size)) << "a mixed file";
    }
    std::cout << killsThatLeftAFile << " of " << kills << " killed saves left a file beside\n";
    EXPECT_LE(killsThatLeftAFile, 2) << "unnamed temporaries should leave (almost) nothing";
    ASSERT_TRUE(rom::saveFileAtomically(folder / "game.sfc", asBytes("new")).saved);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> { "game.sfc" }));
}

// Saves in place (a file with two names) killed while they copy the old bytes: what each left
// is swept when the next one starts, before it copies, so copies never pile up beside the file
// however often a save is killed before it ends.
TEST(SaveLitter, InPlaceSavesKilledWhileCopyingLeaveNoPileOfCopies)
{
    TempFolder folder;
    constexpr std::size_t Size = 16 * 1024 * 1024;
    writeBytes(folder / "a.sfc", std::string(Size, 'o'));
    std::filesystem::create_hard_link(folder / "a.sfc", folder / "b.sfc");
    int killedWhileCopying = 0;
    std::size_t mostLitter = 0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        const pid_t child = ::fork();
        if (child == 0) {
            rom::saveFileAtomically(folder / "a.sfc", Bytes(Size, 'n'));
            ::_exit(0);
        }
        // Killed as soon as its copy of the old bytes appears beside the file, whatever it is
        // called.
        const std::string mark = std::to_string(child) + "-";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool copying = false;
        while (!copying && std::chrono::steady_clock::now() < until) {
            for (const std::string &name : namesIn(folder.path()))
                copying = copying || name.find(mark) != std::string::npos;
            if (!copying && ::waitpid(child, nullptr, WNOHANG) == child)
                break;
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        killedWhileCopying += copying ? 1 : 0;
        mostLitter = std::max(mostLitter, namesIn(folder.path()).size() - 2);
    }
    std::cout << killedWhileCopying << " saves were killed while copying; at most " << mostLitter
              << " files were left beside the file\n";
    EXPECT_GE(killedWhileCopying, 6);
    EXPECT_LE(mostLitter, 2u) << "copies of killed saves pile up";
}

// A save that finds no room names the copies of old bytes that earlier saves left beside the
// file (a killed save's, and one kept for the user), since they may be what takes the room.
TEST(SaveLitter, AFullDiskNamesTheCopiesThatEarlierSavesLeft)
{
    TempFolder folder;
    writeBytes(folder / "a.sfc", "the old bytes");
    std::filesystem::create_hard_link(folder / "a.sfc", folder / "b.sfc");
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const auto killedCopy = folder / files::backupName(folder / "a.sfc", static_cast<std::uint64_t>(gone), 0);
    writeBytes(killedCopy, "the old bytes");
    writeBytes(folder / "a.sfc.old", "an earlier copy");
    const FaultyFiles faulty({ .overwrite = true });
    const rom::SaveResult saved = rom::saveFileAtomically(folder / "a.sfc", asBytes("new bytes"), faulty);
    ASSERT_FALSE(saved.saved);
    EXPECT_NE(saved.message.find("the disk is full"), std::string::npos) << saved.message;
    EXPECT_NE(saved.message.find(killedCopy.string()), std::string::npos) << saved.message;
    EXPECT_NE(saved.message.find((folder / "a.sfc.old").string()), std::string::npos) << saved.message;
    EXPECT_TRUE(std::filesystem::exists(killedCopy));
}

#else
TEST(RomSavingOnPosix, IsNotRunOnWindows)
{
    GTEST_SKIP() << "these cases stand on POSIX alone (file modes, owners and other users, bind and tmpfs mounts, "
                    "symbolic links, fork): a read-only folder, a full disk, symbolic links, saves as another user, "
                    "the owner kept, litter of killed saves";
}
#endif

// Another program's change to the file after it was opened: the editor tells it, and carries
// its edits onto the file as it is now where the bytes they touch are still as they were.
class ChangedOnDisk : public testing::Test {
protected:
    ChangedOnDisk()
    {
        original = makeRom({ Map::Lo, 0x20000 });
        writeBytes(file, asString(original));
        rom::RomParse parsed = rom::readRomFile(file);
        editor.emplace(std::move(*parsed.rom), parsed.stamp);
    }
    // Another program writes the file: `bytes` at ROM offset `at`.
    void changeOnDisk(std::size_t at, const std::string &bytes)
    {
        Bytes now = asBytes(*readBytes(file));
        std::copy(bytes.begin(), bytes.end(), now.begin() + static_cast<std::ptrdiff_t>(at));
        writeBytes(file, asString(now));
    }
    TempFolder folder;
    std::filesystem::path file = folder / "game.sfc";
    Bytes original;
    std::optional<rom::RomEditor> editor;
};

TEST_F(ChangedOnDisk, TheDiskCheckTellsChangedGoneAndUnchanged)
{
    using Now = files::FileIdentity::Now;
    EXPECT_EQ(editor->checkDisk(file).now, Now::Unchanged);
    // The same bytes written again (a new modification time): nothing changed.
    writeBytes(file, asString(original));
    EXPECT_EQ(editor->checkDisk(file).now, Now::Unchanged);
    changeOnDisk(0x3000, "\x12");
    const files::FileIdentity::Check changed = editor->checkDisk(file);
    EXPECT_EQ(changed.now, Now::Changed);
    EXPECT_EQ(changed.bytes.size(), original.size());
    // A save of the editor's own is what the next check compares with.
    ASSERT_TRUE(editor->save(file).result.saved);
    EXPECT_EQ(editor->checkDisk(file).now, Now::Unchanged);
    std::filesystem::rename(file, folder / "renamed.sfc");
    EXPECT_EQ(editor->checkDisk(file).now, Now::Gone);
    std::filesystem::rename(folder / "renamed.sfc", file);
    EXPECT_EQ(editor->checkDisk(file).now, Now::Unchanged);
    std::filesystem::remove(file);
    EXPECT_EQ(editor->checkDisk(file).now, Now::Gone);
}

TEST_F(ChangedOnDisk, EditsAreCarriedOntoTheFileAsItIsNowWhereTheirBytesStillHold)
{
    const std::uint16_t words[] = { 0x7FFF, 0x001F };
    ASSERT_TRUE(editor->writeWords(0x100, words));
    changeOnDisk(0x2000, "\xAA\xBB");
    const files::FileIdentity::Check now = editor->checkDisk(file);
    ASSERT_EQ(now.now, files::FileIdentity::Now::Changed);
    const rom::RomEditor::Rebased rebased = editor->rebaseOnto(now.bytes, now.stamp);
    ASSERT_TRUE(rebased.applied) << rebased.message;
    EXPECT_TRUE(editor->isModified());
    EXPECT_EQ(editor->checkDisk(file).now, files::FileIdentity::Now::Unchanged);
    ASSERT_TRUE(editor->save(file).result.saved);
    const Bytes saved = asBytes(*readBytes(file));
    EXPECT_EQ(getWord(saved, 0x100), 0x7FFF);
    EXPECT_EQ(getWord(saved, 0x102), 0x001F);
    EXPECT_EQ(saved[0x2000], 0xAA) << "the other program's change was dropped";
    EXPECT_EQ(saved[0x2001], 0xBB);
    EXPECT_TRUE(rom::readRomFile(file).rom->checksumIsRight());
    // Undo still gives back the bytes the edit replaced.
    editor->undo();
    EXPECT_EQ(editor->wordAt(0x100), getWord(original, 0x100));
}

// After the edits are carried onto the file as it is now, a patch starts from that file: it
// holds the edits (also one made since, and one undone and redone) and none of the other
// program's change.
TEST_F(ChangedOnDisk, APatchAfterCarryingTheEditsStartsFromTheFileAsItIsNow)
{
    const std::uint16_t first[] = { 0x7FFF, 0x001F };
    ASSERT_TRUE(editor->writeWords(0x100, first));
    changeOnDisk(0x2000, "\xAA\xBB");
    const Bytes changed = asBytes(*readBytes(file));
    const files::FileIdentity::Check now = editor->checkDisk(file);
    ASSERT_TRUE(editor->rebaseOnto(now.bytes, now.stamp).applied);
    const std::uint16_t second[] = { 0x03E0 };
    ASSERT_TRUE(editor->writeWords(0x2000, second));
    editor->undo();
    editor->redo();
    EXPECT_EQ(editor->openedFile(), changed);
    // The file carried onto is the one the disk check compares with.
    EXPECT_EQ(editor->checkDisk(file).now, files::FileIdentity::Now::Unchanged);
    ASSERT_TRUE(editor->exportPatch(folder / "after.bps").saved);
    ASSERT_TRUE(editor->save(folder / "saved.sfc").result.saved);
    const Bytes saved = asBytes(*readBytes(folder / "saved.sfc"));
    EXPECT_EQ(applyBps(changed, asBytes(*readBytes(folder / "after.bps"))), saved);
    EXPECT_EQ(getWord(saved, 0x100), 0x7FFF);
    EXPECT_EQ(getWord(saved, 0x2000), 0x03E0);
}

TEST_F(ChangedOnDisk, EditsWhoseBytesTheOtherProgramChangedTooAreNotCarried)
{
    const std::uint16_t words[] = { 0x7FFF };
    ASSERT_TRUE(editor->writeWords(0x100, words));
    const std::uint16_t undone[] = { 0x0001 };
    ASSERT_TRUE(editor->writeWords(0x400, undone));
    editor->undo();
    // The other program changed a byte of each: the edited word and the undone one.
    for (const std::size_t at : { std::size_t { 0x101 }, std::size_t { 0x400 } }) {
        SCOPED_TRACE(at);
        writeBytes(file, asString(original));
        changeOnDisk(at, "\x5A");
        const files::FileIdentity::Check now = editor->checkDisk(file);
        const rom::RomEditor::Rebased rebased = editor->rebaseOnto(now.bytes, now.stamp);
        EXPECT_FALSE(rebased.applied);
        EXPECT_EQ(rebased.conflicts, std::vector<std::size_t> { at });
        EXPECT_EQ(editor->wordAt(0x100), 0x7FFF) << "the edits are kept as they were";
        EXPECT_EQ(editor->checkDisk(file).now, files::FileIdentity::Now::Changed);
    }
    const rom::RomEditor::Rebased noRom = editor->rebaseOnto(Bytes(100, 0), {});
    EXPECT_FALSE(noRom.applied);
    EXPECT_FALSE(noRom.message.empty());
}

} // namespace
