// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The ROM panel on its own, offscreen: a stand-in for the main window's current colour, the
// tests' dialogs, and ROMs made by the tests.
#include "workbench/RomPanel.h"
#include "../customcolors/TempFolder.h"
#include "../rom/PatchAppliers.h"
#include "../rom/RomMaker.h"
#include "FakeDialogs.h"
#include "StandInHost.h"
#include "TestSupport.h"
#include "WaitForWork.h"
#include "color/WordText.h"
#include "palette/SnesLevels.h"
#include "rom/RomFile.h"
#include "workbench/WordEditor.h"
#include "workbench/WordGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

#ifndef _WIN32
#include "../support/SystemFixtures.h"
#endif

using namespace romtest;

namespace {

Bytes asBytes(const std::string &s)
{
    return Bytes(s.begin(), s.end());
}

// The colour a screenshot shows for a word: each channel shifted left by three.
ColorValue shownColour(std::uint16_t w)
{
    return (w & 0x1F) << 3 | ((w >> 5) & 0x1F) << 11 | ((w >> 10) & 0x1F) << 19;
}

class RomPanelTest : public testing::Test {
protected:
    static constexpr std::size_t PaletteAt = 0x23456; // odd: palettes may stand anywhere
    RomPanelTest()
    {
        Bytes data = makeRom({ Map::Hi, 0x180000, "PANEL TEST" });
        putWords(data, PaletteAt, palette);
        storeChecksum(data, 0xFFC0);
        original = withCopierHeader(data);
        rom = (folder / "game.smc").string();
        writeBytes(rom, std::string(original.begin(), original.end()));
    }
    void open()
    {
        dialogs.openAnswers.push_back(QString::fromStdString(rom));
        panel.openAction()->trigger();
        ASSERT_TRUE(panel.hasRom());
    }
    template <typename T> T *child(const char *name) const
    {
        T *w = panel.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    Bytes onDisk(const std::string &path) const { return asBytes(readBytes(path).value_or("")); }

    TempFolder folder;
    std::string rom;
    Bytes original;
    std::vector<std::uint16_t> palette = spritePalette(0x0842);
    std::vector<ColorValue> row;
    StandInHost host;
    FakeDialogs dialogs;
    workbench::RomPanel panel { host, dialogs, [this] { return row; } };
};

TEST_F(RomPanelTest, ActionsCarryTheirCaptionsAndShortcuts)
{
    struct Expected {
        const char *caption;
        const char *keys;
    };
    const std::vector<Expected> expected { { "Open ROM", "Ctrl+Shift+O" }, { "Find in ROM", "Ctrl+F" },
        { "Set ROM Color from Current", "Ctrl+Shift+R" }, { "Write Row to ROM", "Ctrl+Shift+W" },
        { "Undo ROM Edit", "" }, { "Redo ROM Edit", "" }, { "Save ROM", "Ctrl+S" }, { "Save ROM As", "Ctrl+Shift+S" },
        { "Export Patch", "Ctrl+Shift+E" } };
    const QList<QAction *> actions = panel.romActions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actions[static_cast<qsizetype>(i)]->text(), QLatin1String(expected[i].caption));
        EXPECT_EQ(actions[static_cast<qsizetype>(i)]->shortcut(), QKeySequence(QLatin1String(expected[i].keys)))
            << expected[i].caption;
        EXPECT_TRUE(panel.actions().contains(actions[static_cast<qsizetype>(i)])) << expected[i].caption;
    }
    // Without a ROM only Open does anything.
    for (QAction *a : actions)
        EXPECT_EQ(a->isEnabled(), a == panel.openAction()) << a->text().toStdString();
}

TEST_F(RomPanelTest, OpeningShowsTheHeaderAndTellsWhatCannotBeARom)
{
    QSignalSpy titles(&panel, &workbench::RomPanel::titleChanged);
    open();
    EXPECT_EQ(dialogs.openTitles.value(0), QStringLiteral("Open ROM"));
    EXPECT_TRUE(dialogs.openFilters.value(0).contains(QStringLiteral("*.sfc;*.smc;*.swc;*.fig;*.bin")));
    const QString info = child<QLabel>("romInfo")->text();
    EXPECT_TRUE(info.contains(QStringLiteral("PANEL TEST"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("HiROM"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("copier header"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("right"))) << info.toStdString();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(panel.titleText(), QStringLiteral("game.smc"));
    ASSERT_EQ(titles.size(), 1);

    writeBytes(folder / "tiny.sfc", "not a rom");
    dialogs.openAnswers.push_back(QString::fromStdString((folder / "tiny.sfc").string()));
    panel.openAction()->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("tiny.sfc")));
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("32 KiB")));
    EXPECT_EQ(panel.titleText(), QStringLiteral("game.smc")); // the open ROM stays

    writeBytes(folder / "raw.bin", std::string(0x10000, '\0'));
    EXPECT_TRUE(panel.openRom(QString::fromStdString((folder / "raw.bin").string())));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].prompt.contains(QStringLiteral("file offsets only")))
        << dialogs.messages[1].prompt.toStdString();
}

// From a screenshot: four colours of the sprite picked in any order, found in one search, two
// changed, saved with a valid checksum, and a patch that turns the original into the saved ROM.
TEST_F(RomPanelTest, FindChangeSaveAndExportAsAUserWould)
{
    open();
    row = { shownColour(palette[11]), shownColour(palette[3]), shownColour(palette[7]), shownColour(palette[5]) };
    panel.findAction()->trigger();
    ASSERT_TRUE(waitForWork(panel.searchTask()));
    ASSERT_GE(panel.searchResult().total, 1u);
    EXPECT_EQ(panel.searchResult().hits[0].offset, PaletteAt + 2 * 3);
    // Lines start at the hit, its first word in column 0 of the third line, two lines above it,
    // and it is selected.
    EXPECT_EQ(panel.selectedOffset(), PaletteAt + 2 * 3);
    EXPECT_EQ(panel.viewStart(), PaletteAt + 6 - 2 * 32);
    EXPECT_EQ(panel.selectedSwatch(), 32);
    const QString selected = child<QLabel>("romSelected")->text();
    EXPECT_TRUE(selected.startsWith(QStringLiteral("Selected: color 0 of the line at 0x02345C ")))
        << selected.toStdString();
    EXPECT_EQ(child<workbench::WordGrid>("romWords")->cells()[static_cast<std::size_t>(panel.selectedSwatch())].word,
        palette[3]);
    auto *hits = child<QTreeWidget>("romHits");
    ASSERT_GE(hits->topLevelItemCount(), 1);
    EXPECT_EQ(hits->topLevelItem(0)->text(0), QStringLiteral("0x02345C"));
    EXPECT_EQ(hits->topLevelItem(0)->text(1), QStringLiteral("$C2:345C"));
    EXPECT_EQ(hits->topLevelItem(0)->text(2), QStringLiteral("4"));
    EXPECT_EQ(child<QLabel>("romHitCount")->text(), QStringLiteral("1 hit."));

    // The view moved to the palette's start a word at a time, then two colours changed from
    // the main window's current one.
    // Next Palette and Previous Palette move the lines by a palette, from where they start.
    panel.viewActions()[3]->trigger();
    EXPECT_EQ(panel.viewStart(), PaletteAt + 6 - 32);
    EXPECT_EQ(panel.selectedSwatch(), 16);
    panel.viewActions()[2]->trigger();
    const std::size_t before = panel.viewStart();
    ASSERT_EQ(before, PaletteAt + 6 - 64);
    for (std::size_t i = 0; i < (PaletteAt - before) / 2; ++i)
        panel.viewActions()[1]->trigger(); // Forward a Word
    EXPECT_EQ(panel.viewStart(), PaletteAt);
    EXPECT_EQ(panel.selectedOffset(), PaletteAt + 6) << "the selection stays on its word while it is in view";
    auto *grid = child<workbench::WordGrid>("romWords");
    QSignalSpy titles(&panel, &workbench::RomPanel::titleChanged);
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(2).center());
    EXPECT_EQ(host.color, palette::colorOf(palette[2])); // a click makes the swatch current
    host.color = 0x0000FF; // red
    panel.setFromCurrentAction()->trigger();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(9).center());
    host.color = 0xFFFFFF;
    panel.setFromCurrentAction()->trigger();
    EXPECT_EQ(panel.titleText(), QStringLiteral("game.smc *"));
    EXPECT_EQ(titles.size(), 1);

    ASSERT_TRUE(panel.saveAction()->isEnabled());
    panel.saveAction()->trigger();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].prompt.toStdString();
    EXPECT_EQ(panel.titleText(), QStringLiteral("game.smc"));
    const Bytes saved = onDisk(rom);
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i] != original[i])
            changed.push_back(i);
    }
    const std::size_t w2 = 512 + PaletteAt + 4;
    const std::size_t w9 = 512 + PaletteAt + 18;
    for (const std::size_t i : changed) {
        const bool allowed
            = (i >= w2 && i < w2 + 2) || (i >= w9 && i < w9 + 2) || (i >= 512 + 0xFFDC && i < 512 + 0xFFE0);
        EXPECT_TRUE(allowed) << "byte " << std::hex << i << " changed";
    }
    EXPECT_EQ(getWord(saved, w2), 0x001F);
    EXPECT_EQ(getWord(saved, w9), 0x7FFF);
    EXPECT_TRUE(rom::readRomFile(rom).rom->checksumIsRight());

    for (const char *name : { "game.ips", "game.bps" }) {
        dialogs.saveAnswers.push_back(QString::fromStdString((folder / name).string()));
        panel.exportPatchAction()->trigger();
        const Bytes patch = onDisk((folder / name).string());
        const std::optional<Bytes> applied
            = std::string(name).ends_with(".ips") ? applyIps(original, patch) : applyBps(original, patch);
        ASSERT_TRUE(applied) << name;
        EXPECT_TRUE(*applied == saved) << name;
    }
    EXPECT_EQ(dialogs.saveTitles.value(0), QStringLiteral("Export Patch"));
    EXPECT_TRUE(dialogs.saveSuggestions.value(0).endsWith(QStringLiteral("game.ips")));
}

TEST_F(RomPanelTest, EveryEditCanBeUndoneAndRedone)
{
    open();
    panel.setViewStart(PaletteAt);
    panel.selectSwatch(4);
    host.color = 0x00FF00;
    panel.setFromCurrentAction()->trigger();
    row = { 0x0000FF, 0xFF0000 };
    panel.selectSwatch(0); // the row is written from the selected word on
    panel.writeRowAction()->trigger();
    auto *grid = child<workbench::WordGrid>("romWords");
    const auto swatchWord = [&](int i) { return grid->cells()[static_cast<std::size_t>(i)].word; };
    EXPECT_EQ(swatchWord(0), 0x001F);
    EXPECT_EQ(swatchWord(1), 0x7C00);
    EXPECT_EQ(swatchWord(4), 0x03E0);
    panel.undoAction()->trigger();
    EXPECT_EQ(swatchWord(0), palette[0]);
    EXPECT_EQ(swatchWord(4), 0x03E0);
    panel.undoAction()->trigger();
    EXPECT_EQ(swatchWord(4), palette[4]);
    EXPECT_FALSE(panel.undoAction()->isEnabled());
    EXPECT_FALSE(panel.isModified());
    EXPECT_EQ(panel.titleText(), QStringLiteral("game.smc"));
    panel.redoAction()->trigger();
    EXPECT_EQ(swatchWord(4), 0x03E0);
    EXPECT_TRUE(panel.isModified());
}

// Bit 15 is no part of a colour: both commands that write colours over words keep the bit each
// word had, set or clear.
TEST_F(RomPanelTest, ColoursWrittenKeepBit15OfEachWord)
{
    constexpr std::size_t At = 0x30000;
    const std::vector<std::uint16_t> there { 0x8421, 0x0421, 0xFFFF };
    Bytes file = onDisk(rom);
    putWords(file, 512 + At, there); // after the copier header
    writeBytes(rom, std::string(file.begin(), file.end()));
    open();
    host.color = 0x0000FF; // the word 0x001F
    row = { 0x0000FF, 0xFF0000, 0x000000 };
    struct Case {
        const char *command;
        QAction *action;
        std::vector<std::uint16_t> left;
    };
    for (const Case &c : {
             Case { "Set ROM Color from Current", panel.setFromCurrentAction(), { 0x801F, 0x0421, 0xFFFF } },
             Case { "Write Row to ROM", panel.writeRowAction(), { 0x801F, 0x7C00, 0x8000 } },
         }) {
        SCOPED_TRACE(c.command);
        panel.showPaletteAt(At);
        c.action->trigger();
        for (std::size_t i = 0; i < there.size(); ++i)
            EXPECT_EQ(getWord(panel.romImage()->data, At + 2 * i), c.left[i]) << i;
        panel.undoAction()->trigger();
        EXPECT_EQ(getWord(panel.romImage()->data, At), there[0]);
    }
}

TEST_F(RomPanelTest, BeforeDroppingEditsItAsksSaveDiscardOrCancel)
{
    using Answer = forms::Dialogs::SaveAnswer;
    struct Case {
        Answer answer;
        bool proceeds;
        bool savedToDisk;
    };
    for (const Case &c : { Case { Answer::Cancel, false, false }, Case { Answer::Discard, true, false },
             Case { Answer::Save, true, true } }) {
        writeBytes(rom, std::string(original.begin(), original.end()));
        open();
        EXPECT_TRUE(panel.confirmDiscard()); // nothing to lose: no question
        panel.setViewStart(PaletteAt);
        panel.selectSwatch(1);
        host.color = 0xFFFFFF;
        panel.setFromCurrentAction()->trigger();
        dialogs.questions.clear();
        dialogs.saveChangesAnswers.push_back(c.answer);
        EXPECT_EQ(panel.confirmDiscard(), c.proceeds);
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_TRUE(dialogs.questions[0].prompt.contains(QStringLiteral("game.smc")));
        EXPECT_EQ(onDisk(rom) != original, c.savedToDisk);
        EXPECT_EQ(panel.isModified(), !c.savedToDisk);
        // Opening another ROM asks too; a Cancel keeps the edits.
        if (panel.isModified()) {
            dialogs.saveChangesAnswers.push_back(Answer::Cancel);
            dialogs.openAnswers.push_back(QString::fromStdString(rom));
            const qsizetype openDialogs = dialogs.openTitles.size();
            panel.openAction()->trigger();
            EXPECT_TRUE(panel.isModified());
            EXPECT_EQ(dialogs.openTitles.size(), openDialogs); // no Open dialog after Cancel
        }
        dialogs.saveChangesAnswers.push_back(Answer::Discard);
        dialogs.openAnswers.clear();
    }
}

// Another program changes the ROM after it was opened (an assembler's rebuild, a hex editor):
// the panel tells it, and Save asks whether to apply the edits to the file as it is now.
class RomChangedOnDisk : public RomPanelTest {
protected:
    static constexpr std::size_t ElsewhereAt = 512 + 0x100; // a file offset no edit touches
    // Opens, edits the palette's second word, and lets another program change the file.
    void openEditAndChangeOnDisk(std::size_t changeAt = ElsewhereAt)
    {
        open();
        panel.setViewStart(PaletteAt);
        panel.selectSwatch(1);
        host.color = 0xFFFFFF;
        panel.setFromCurrentAction()->trigger();
        theirs = original;
        theirs[changeAt] ^= 0x5A;
        writeBytes(rom, std::string(theirs.begin(), theirs.end()));
    }
    Bytes theirs;
};

TEST_F(RomChangedOnDisk, IsToldOnceWhenTheWindowComesToTheFront)
{
    openEditAndChangeOnDisk();
    panel.noticeDiskChange();
    panel.noticeDiskChange();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("was changed on disk by another program")));
    std::filesystem::remove(rom);
    panel.saveAction()->trigger(); // gone now: told, and Save As offered (cancelled here)
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].prompt.contains(QStringLiteral("was deleted or renamed")));
    EXPECT_EQ(dialogs.saveTitles, QStringList { QStringLiteral("Save ROM As") });
    EXPECT_TRUE(panel.isModified());
}

TEST_F(RomChangedOnDisk, SaveAsksApplyToTheFileAsItIsNowSaveAsOrCancel)
{
    struct Case {
        const char *name;
        int answer;
        bool appliedToTheirs; // the file holds their change and the edit
    };
    for (const Case &c : { Case { "Apply", 0, true }, Case { "SaveAs", 1, false }, Case { "Cancel", 2, false } }) {
        SCOPED_TRACE(c.name);
        panel.closeRom();
        dialogs = FakeDialogs();
        writeBytes(rom, std::string(original.begin(), original.end()));
        openEditAndChangeOnDisk();
        dialogs.choiceAnswers.push_back(c.answer);
        const std::string copy = (folder / "copy.smc").string();
        dialogs.saveAnswers.push_back(QString::fromStdString(copy));
        panel.saveAction()->trigger();
        ASSERT_EQ(dialogs.choiceLists.size(), 1u);
        EXPECT_EQ(dialogs.choiceLists[0],
            (QStringList { QStringLiteral("Apply My Edits to the File as It Is Now"), QStringLiteral("Save As..."),
                QStringLiteral("Cancel") }));
        const Bytes now = onDisk(rom);
        if (c.appliedToTheirs) {
            EXPECT_EQ(now[ElsewhereAt], theirs[ElsewhereAt]) << "their change was dropped";
            EXPECT_EQ(getWord(now, 512 + PaletteAt + 2), 0x7FFF);
            EXPECT_TRUE(rom::readRomFile(rom).rom->checksumIsRight());
            EXPECT_FALSE(panel.isModified());
        } else {
            EXPECT_EQ(now, theirs) << "their file was replaced";
        }
        if (c.answer == 1) {
            EXPECT_EQ(getWord(onDisk(copy), 512 + PaletteAt + 2), 0x7FFF);
            EXPECT_EQ(panel.titleText(), QStringLiteral("copy.smc"));
        }
        if (c.answer == 2) {
            EXPECT_TRUE(panel.isModified());
        }
        std::filesystem::remove(copy);
    }
}

TEST_F(RomChangedOnDisk, EditsOfBytesTheOtherProgramChangedTooAreNotApplied)
{
    openEditAndChangeOnDisk(512 + PaletteAt + 3); // the edited word's high byte
    dialogs.choiceAnswers.push_back(0);
    panel.saveAction()->trigger();
    EXPECT_EQ(onDisk(rom), theirs);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("cannot be applied")))
        << dialogs.messages[0].prompt.toStdString();
    EXPECT_TRUE(panel.isModified());
}

// After an Apply refused for a clash, the file deleted or renamed later is a change of its own:
// told when the window comes to the front, once.
TEST_F(RomChangedOnDisk, ARefusedApplyDoesNotSilenceALaterDeletion)
{
    openEditAndChangeOnDisk(512 + PaletteAt + 3);
    dialogs.choiceAnswers.push_back(0);
    panel.saveAction()->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    panel.noticeDiskChange(); // the change already asked about is not told again
    EXPECT_EQ(dialogs.messages.size(), 1u);
    std::filesystem::remove(rom);
    panel.noticeDiskChange();
    panel.noticeDiskChange();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].prompt.contains(QStringLiteral("was deleted or renamed")))
        << dialogs.messages[1].prompt.toStdString();
}

TEST_F(RomChangedOnDisk, ExportPatchMakesThePatchFromTheFileAsItIsNow)
{
    openEditAndChangeOnDisk();
    dialogs.choiceAnswers.push_back(0);
    const std::string patch = (folder / "game.bps").string();
    dialogs.saveAnswers.push_back(QString::fromStdString(patch));
    panel.exportPatchAction()->trigger();
    ASSERT_EQ(dialogs.choiceLists.size(), 1u);
    const std::optional<Bytes> patched = applyBps(theirs, onDisk(patch));
    ASSERT_TRUE(patched) << "the patch does not fit the file as it is now";
    EXPECT_EQ((*patched)[ElsewhereAt], theirs[ElsewhereAt]);
    EXPECT_EQ(getWord(*patched, 512 + PaletteAt + 2), 0x7FFF);
    EXPECT_EQ(onDisk(rom), theirs) << "exporting a patch does not save the ROM";
}

#ifndef _WIN32
// Another user's ROM and patch, which this user may write: saved, and each file whose owner is
// now this user is told once as a warning (root only: the test acts as the other users).
TEST_F(RomPanelTest, AnOwnerThatCannotBeKeptIsToldForTheRomAndForAPatch)
{
    constexpr uid_t Owner = 1234;
    constexpr uid_t Saver = 4321;
    const std::string patch = (folder / "game.ips").string();
    writeBytes(patch, "PATCHEOF");
    ::chmod(folder.path().c_str(), 0777);
    for (const std::string &file : { rom, patch }) {
        if (::chown(file.c_str(), Owner, Owner) != 0)
            GTEST_SKIP() << "not root: no other user's file can be made";
        ::chmod(file.c_str(), 0666);
    }
    open();
    panel.setViewStart(PaletteAt);
    panel.selectSwatch(1);
    host.color = 0xFFFFFF;
    panel.setFromCurrentAction()->trigger();
    {
        const systemfixtures::ActingAs saver(Saver, Saver);
        if (!saver.why().empty())
            GTEST_SKIP() << saver.why();
        panel.saveAction()->trigger();
        dialogs.saveAnswers.push_back(QString::fromStdString(patch));
        panel.exportPatchAction()->trigger();
    }
    ASSERT_EQ(dialogs.messages.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string &file = i == 0 ? rom : patch;
        EXPECT_EQ(dialogs.messages[i].prompt.toStdString(),
            "The owner and group of " + file + " could not be kept: the saved file is now yours.");
        EXPECT_EQ(dialogs.messages[i].icon, forms::Dialogs::Icon::Warning);
        struct stat st { };
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, Saver) << file;
    }
    EXPECT_FALSE(panel.isModified());
    EXPECT_TRUE(applyIps(original, onDisk(patch)) == onDisk(rom));
}
#endif

TEST_F(RomPanelTest, AFailedSaveIsToldAndKeepsTheEdits)
{
    open();
    panel.setViewStart(PaletteAt);
    panel.selectSwatch(1);
    host.color = 0xFFFFFF;
    panel.setFromCurrentAction()->trigger();
    ::chmod(rom.c_str(), 0444);
    panel.saveAction()->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("game.smc")));
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("read-only")));
    EXPECT_EQ(dialogs.messages[0].icon, forms::Dialogs::Icon::Critical);
    EXPECT_EQ(onDisk(rom), original);
    EXPECT_TRUE(panel.isModified());
    // A failed save in the question leaves the edits too.
    dialogs.saveChangesAnswers.push_back(forms::Dialogs::SaveAnswer::Save);
    EXPECT_FALSE(panel.confirmDiscard());
    // Save As elsewhere works, and names the new file in the title.
    dialogs.saveAnswers.push_back(QString::fromStdString((folder / "copy.sfc").string()));
    panel.saveAsAction()->trigger();
    EXPECT_EQ(panel.titleText(), QStringLiteral("copy.sfc"));
    EXPECT_EQ(onDisk((folder / "copy.sfc").string()).size(), original.size());
}

TEST_F(RomPanelTest, ManyHitsListTheBestThousandAndSayHowManyThereWere)
{
    writeBytes(folder / "zeros.sfc", std::string(0x10000, '\0'));
    ASSERT_TRUE(panel.openRom(QString::fromStdString((folder / "zeros.sfc").string())));
    row = { 0x000000 };
    child<QComboBox>("romFindOrder")->setCurrentIndex(1); // in order
    panel.findAction()->trigger();
    ASSERT_TRUE(waitForWork(panel.searchTask()));
    EXPECT_EQ(child<QTreeWidget>("romHits")->topLevelItemCount(), 1000);
    EXPECT_EQ(child<QLabel>("romHitCount")->text(), QStringLiteral("65535 hits; the best 1000 are listed."));
    EXPECT_EQ(child<QTreeWidget>("romHits")->topLevelItem(0)->text(1), QStringLiteral("-")); // no mapping
}

TEST_F(RomPanelTest, ASubsetOfTheRowAndTheToleranceFindAColourCorrectedPalette)
{
    open();
    // Picks one level off in green, and one colour that is not in the ROM at all, unchecked.
    const auto greener = [&](std::size_t i) { return shownColour(static_cast<std::uint16_t>(palette[i] + 0x20)); };
    row = { greener(6), 0x123456, greener(2), greener(12), greener(9) };
    panel.refreshRow();
    child<QListWidget>("romPicks")->item(1)->setCheckState(Qt::Unchecked);
    panel.findAction()->trigger();
    ASSERT_TRUE(waitForWork(panel.searchTask()));
    EXPECT_EQ(panel.searchResult().total, 0u);
    child<QComboBox>("romFindTolerance")->setCurrentIndex(1);
    panel.findAction()->trigger();
    ASSERT_TRUE(waitForWork(panel.searchTask()));
    ASSERT_GE(panel.searchResult().total, 1u);
    // The palette's shades step by one level in each channel, so within one level the pick from
    // colour 2 also matches colour 3: the tightest run is colours 3 to 12.
    EXPECT_EQ(panel.searchResult().hits[0].offset, PaletteAt + 6);
    EXPECT_EQ(panel.searchResult().hits[0].span, 10u);
}

// Keys move the selection through the view as through a palette editor's: by a word, a line
// (a palette), to the line's ends and by a page, the view following by whole lines.
TEST_F(RomPanelTest, ArrowKeysHomeEndAndPagesMoveTheSelectionAndTheViewFollows)
{
    open();
    panel.setViewStart(PaletteAt);
    auto *grid = child<workbench::WordGrid>("romWords");
    EXPECT_FALSE(panel.writeRowAction()->isEnabled()) << "no place chosen yet";
    struct Step {
        Qt::Key key;
        long long selected; // words from PaletteAt
        long long view; // lines from PaletteAt
    };
    for (const Step &step : {
             Step { Qt::Key_Right, 0, 0 }, // the first key selects the first word
             Step { Qt::Key_Right, 1, 0 },
             Step { Qt::Key_End, 15, 0 },
             Step { Qt::Key_Right, 16, 0 },
             Step { Qt::Key_Home, 16, 0 },
             Step { Qt::Key_Left, 15, 0 },
             Step { Qt::Key_Up, -1, -1 }, // above the view: the view moves up a line
             Step { Qt::Key_Down, 15, -1 },
             Step { Qt::Key_PageDown, 15 + 128, 7 }, // a page further, and the view with it
             Step { Qt::Key_PageUp, 15, -1 },
         }) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        QTest::keyClick(grid, step.key);
        EXPECT_EQ(panel.selectedOffset(), PaletteAt + 2 * step.selected);
        EXPECT_EQ(static_cast<long long>(panel.viewStart()), static_cast<long long>(PaletteAt) + 32 * step.view);
        EXPECT_EQ(grid->selected(), panel.selectedSwatch());
    }
    EXPECT_TRUE(panel.writeRowAction()->isEnabled());
    // Before the ROM's start, a beep and no move.
    panel.setViewStart(0);
    panel.selectSwatch(0);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(panel.selectedOffset(), 0u);
    EXPECT_EQ(dialogs.beeps, 1);
}

// The word editor: the word, its channels and its screen colour follow each other and the ROM
// live; one box's edit is one undo step however many values it passed through.
TEST_F(RomPanelTest, TheSelectedColourIsEditedInPlaceAsOneStepPerEdit)
{
    open();
    panel.setViewStart(PaletteAt);
    panel.selectSwatch(5);
    workbench::WordEditor *editor = panel.wordEditor();
    auto *grid = child<workbench::WordGrid>("romWords");
    const auto shown = [&] { return grid->cells()[5].word; };
    ASSERT_EQ(editor->wordBox->text().toStdString(), rom::wordText(palette[5]));

    for (int red = 1; red <= 3; ++red)
        editor->channels[0]->setValue(red);
    const std::uint16_t red3 = static_cast<std::uint16_t>((palette[5] & ~0x1F) | 3);
    EXPECT_EQ(shown(), red3);
    EXPECT_EQ(editor->wordBox->text().toStdString(), rom::wordText(red3));
    EXPECT_EQ(editor->colorBox->text().toStdString(), rom::colorText(palette::colorOf(red3)));
    emit editor->channels[0]->editingFinished();
    panel.undoAction()->trigger();
    EXPECT_EQ(shown(), palette[5]) << "three values, one step";
    EXPECT_FALSE(panel.undoAction()->isEnabled());
    EXPECT_EQ(editor->channels[0]->value(), palette[5] & 0x1F);

    struct Typed {
        QLineEdit *box;
        const char *text;
        std::uint16_t word;
    };
    for (const Typed &t : { Typed { editor->wordBox, "$7C1F", 0x7C1F }, Typed { editor->colorBox, "#00FF00", 0x03E0 },
             Typed { editor->wordBox, "8001", 0x8001 } }) {
        SCOPED_TRACE(t.text);
        t.box->clear();
        QTest::keyClicks(t.box, QLatin1String(t.text));
        EXPECT_EQ(shown(), t.word);
        QTest::keyClick(t.box, Qt::Key_Return);
        EXPECT_EQ(editor->channels[1]->value(), (t.word >> 5) & 0x1F);
    }
    // A channel keeps bit 15 as the game set it.
    editor->channels[2]->setValue(31);
    EXPECT_EQ(shown(), 0xFC01);
    emit editor->channels[2]->editingFinished();
    for (int i = 0; i < 4; ++i)
        panel.undoAction()->trigger();
    EXPECT_EQ(shown(), palette[5]);
    EXPECT_FALSE(panel.isModified());
}

// What the panel shows stays true after every edit, and each command says what it did.
TEST_F(RomPanelTest, HitsChecksumAndTheStatusStayTrueAfterEveryEdit)
{
    QSignalSpy told(&panel, &workbench::RomPanel::told);
    open();
    EXPECT_TRUE(child<QLabel>("romHitCount")->text().isEmpty()) << "nothing before a search";
    EXPECT_TRUE(child<QLabel>("romInfo")->text().contains(QStringLiteral("right")));
    row = { shownColour(palette[3]), shownColour(palette[4]) };
    panel.findAction()->trigger();
    ASSERT_TRUE(waitForWork(panel.searchTask()));
    auto *hits = child<QTreeWidget>("romHits");
    ASSERT_GE(hits->topLevelItemCount(), 1);
    EXPECT_EQ(hits->topLevelItem(0)->text(2), QStringLiteral("2"));
    EXPECT_EQ(told.last().at(0).toString(), child<QLabel>("romHitCount")->text());
    // The matched word is changed: the hit now holds one of the two picks.
    host.color = 0x123456;
    panel.setFromCurrentAction()->trigger();
    EXPECT_EQ(hits->topLevelItem(0)->text(2), QStringLiteral("1"));
    EXPECT_EQ(hits->currentItem(), hits->topLevelItem(0)) << "the chosen hit stays chosen";
    EXPECT_TRUE(child<QLabel>("romInfo")->text().contains(QStringLiteral("checksum will be fixed on save")))
        << child<QLabel>("romInfo")->text().toStdString();
    row = { 0x0000F8, 0xF80000 };
    panel.writeRowAction()->trigger();
    EXPECT_EQ(told.last().at(0).toString(), QStringLiteral("Wrote 2 colors at 0x02345C."));
    panel.saveAction()->trigger();
    const rom::RomParse saved = rom::readRomFile(rom);
    ASSERT_TRUE(saved.rom);
    EXPECT_EQ(told.last().at(0).toString(),
        QStringLiteral("Saved game.smc, checksum $%1.")
            .arg(QString::number(saved.rom->header.storedChecksum, 16).toUpper().rightJustified(4, QLatin1Char('0'))));
    EXPECT_TRUE(child<QLabel>("romInfo")->text().contains(QStringLiteral("right")));
    dialogs.saveAnswers.push_back(QString::fromStdString((folder / "game.ips").string()));
    panel.exportPatchAction()->trigger();
    // One run for the two words at the hit, one for the checksum and its complement.
    EXPECT_EQ(told.last().at(0).toString(), QStringLiteral("Patch game.ips written: 2 changes, 8 bytes."));
}

} // namespace

// The ROM is written off the window's thread and the window takes edits meanwhile: an edit
// made while the file is written is not in the file, and stays marked unsaved.
TEST_F(RomPanelTest, AnEditMadeWhileTheRomIsSavedStaysUnsavedAndOutOfTheFile)
{
    open();
    panel.showPaletteAt(PaletteAt);
    host.color = 0x0000FF;
    panel.setFromCurrentAction()->trigger();
    bool editedMeanwhile = false;
    QTimer::singleShot(0, &panel, [&] {
        // Runs in the event loop that waits for the save.
        editedMeanwhile = panel.fileTask()->busyWriting();
        panel.showPaletteAt(PaletteAt + 2);
        host.color = 0xFFFFFF;
        panel.setFromCurrentAction()->trigger();
    });
    panel.saveAction()->trigger();
    ASSERT_TRUE(editedMeanwhile) << "the edit came while the file was written";
    EXPECT_TRUE(dialogs.messages.empty());
    const Bytes saved = onDisk(rom);
    EXPECT_EQ(getWord(saved, 512 + PaletteAt), 0x001F); // red: saved
    EXPECT_EQ(getWord(saved, 512 + PaletteAt + 2), palette[1]); // white came too late
    const rom::RomParse parsed = rom::parseRom(Bytes(saved), "x");
    ASSERT_TRUE(parsed.rom);
    EXPECT_EQ(parsed.rom->header.storedChecksum, parsed.rom->computedChecksum()) << "of the bytes saved";
    EXPECT_TRUE(panel.isModified());
    EXPECT_EQ(panel.titleText(), QStringLiteral("game.smc *"));
    panel.undoAction()->trigger();
    EXPECT_FALSE(panel.isModified()) << "one undo is back at what was saved";
}

// Find runs off the window's thread: a Find started before the one running is done replaces
// it, and a ROM closed meanwhile gets no hits of the search of it.
TEST_F(RomPanelTest, ANewFindOrAnotherRomDropsTheFindRunning)
{
    open();
    row = { shownColour(palette[3]), shownColour(palette[4]) };
    panel.findAction()->trigger();
    EXPECT_TRUE(panel.searchTask()->running());
    panel.closeRom();
    EXPECT_FALSE(panel.searchTask()->running());
    open();
    QTest::qWait(100);
    EXPECT_EQ(panel.searchResult().total, 0u);
    EXPECT_EQ(child<QTreeWidget>("romHits")->topLevelItemCount(), 0);

    panel.findAction()->trigger();
    row = { shownColour(palette[9]), shownColour(palette[12]) };
    panel.findAction()->trigger(); // the row changed: the new row is searched
    ASSERT_TRUE(waitForWork(panel.searchTask()));
    ASSERT_GE(panel.searchResult().total, 1u);
    EXPECT_EQ(panel.searchResult().hits[0].offset, PaletteAt + 2 * 9);
    EXPECT_EQ(panel.searchResult().hits[0].span, 4u);
}
