// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The workbench with its palette files and its ROM: the menus they join, a palette file read
// into the row, and unsaved ROM edits in the title and asked about before the window closes.
#include "../customcolors/TempFolder.h"
#include "../rom/RomMaker.h"
#include "QtScreen.h"
#include "WaitForWork.h"
#include "WorkbenchFixture.h"
#include "workbench/PictureScanPanel.h"
#include "workbench/RomPanel.h"

#include "color/WordText.h"
#include "workbench/WordEditor.h"
#include <QCoreApplication>
#include <QEvent>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSpinBox>

using namespace romtest;

namespace {

class WorkbenchRom : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        WorkbenchFixture::SetUp();
        original = makeRom({ Map::Lo, 0x80000, "BENCH ROM" });
        rom = temp / "game.sfc";
        writeBytes(rom, std::string(original.begin(), original.end()));
    }
    // Opens the ROM and writes white over its first colour, unsaved.
    void openAndEdit()
    {
        ASSERT_TRUE(parts(window).romPanel()->openRom(QString::fromStdString(rom.string())));
        host.set(rgb(255, 255, 255));
        parts(window).romPanel()->selectSwatch(0);
        parts(window).romPanel()->setFromCurrentAction()->trigger();
        ASSERT_TRUE(parts(window).romPanel()->isModified());
    }
    std::string onDisk() const { return readBytes(rom).value_or(std::string()); }

    TempFolder temp;
    Bytes original;
    std::filesystem::path rom;
};

// Another program rewrites the open ROM: the workbench tells it as soon as its window comes to
// the front, once.
TEST_F(WorkbenchRom, ARomChangedOnDiskIsToldWhenTheWindowComesToTheFront)
{
    openAndEdit();
    Bytes theirs = original;
    theirs[0x5000] ^= 0xFF;
    writeBytes(rom, std::string(theirs.begin(), theirs.end()));
    EXPECT_TRUE(dialogs.messages.empty());
    showActive();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("was changed on disk by another program")));
    QEvent activated(QEvent::ActivationChange);
    QCoreApplication::sendEvent(window.get(), &activated);
    EXPECT_EQ(dialogs.messages.size(), 1u) << "told again";
    EXPECT_EQ(onDisk(), std::string(theirs.begin(), theirs.end()));
}

TEST_F(WorkbenchRom, PaletteFilesAreInTheFileMenuAndTheRomCommandsInTheirOwn)
{
    const QList<QAction *> file = window->fileMenu()->actions();
    ASSERT_EQ(file.size(), 5);
    EXPECT_EQ(file[0], parts(window).actOpenPalette());
    EXPECT_EQ(file[1], parts(window).actSavePalette());
    EXPECT_EQ(file[2], partOf<QAction>(*window, "actionExportPreview"));
    EXPECT_TRUE(file[3]->isSeparator());
    EXPECT_EQ(file[4], parts(window).actClose());
    const QList<QAction *> menu = window->romMenu()->actions();
    EXPECT_EQ(menu.mid(0, parts(window).romPanel()->romActions().size()), parts(window).romPanel()->romActions());
    for (QAction *a : parts(window).romPanel()->hitActions())
        EXPECT_TRUE(menu.contains(a)) << a->text().toStdString();
    EXPECT_TRUE(menu.contains(parts(window).pictureScan()->findAction()));
    EXPECT_TRUE(window->menuBar()->actions().contains(window->romMenu()->menuAction()));
}

TEST_F(WorkbenchRom, APaletteFileReplacesTheRowAsOneChangeAndTheRowSavesAsOne)
{
    add({ rgb(8, 8, 8) });
    const std::filesystem::path gpl = temp / "sprite.gpl";
    writeBytes(gpl, "GIMP Palette\nName: sprite\n#\n255 255 255\tWhite\n 0 0 248\tBlue\n");
    dialogs.openAnswers.push_back(QString::fromStdString(gpl.string()));
    parts(window).actOpenPalette()->trigger();
    EXPECT_EQ(row(), (std::vector<ColorValue> { rgb(255, 255, 255), rgb(0, 0, 248) }));
    EXPECT_TRUE(dialogs.messages.empty());
    parts(window).actUndo()->trigger();
    EXPECT_EQ(row(), (std::vector<ColorValue> { rgb(8, 8, 8) }));
    parts(window).actRedo()->trigger();

    const std::filesystem::path saved = temp / "copy.gpl";
    dialogs.saveAnswers.push_back(QString::fromStdString(saved.string()));
    parts(window).actSavePalette()->trigger();
    dialogs.openAnswers.push_back(QString::fromStdString(saved.string()));
    parts(window).actClear()->trigger();
    parts(window).actOpenPalette()->trigger();
    EXPECT_EQ(row(), (std::vector<ColorValue> { rgb(255, 255, 255), rgb(0, 0, 248) }));
}

// Each answer to the question before the window closes with unsaved ROM edits.
struct CloseCase {
    const char *name;
    forms::Dialogs::SaveAnswer answer;
    bool closes;
    bool romStaysOpen;
    bool fileChanged;
};

class WorkbenchRomClose : public WorkbenchRom, public testing::WithParamInterface<CloseCase> { };

TEST_P(WorkbenchRomClose, UnsavedEditsMarkTheTitleAndAreAskedAboutBeforeTheWindowCloses)
{
    const CloseCase &c = GetParam();
    showActive();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Palette Workbench"));
    openAndEdit();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Palette Workbench - game.sfc *"));

    dialogs.saveChangesAnswers.push_back(c.answer);
    EXPECT_EQ(window->close(), c.closes);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.questions[0].prompt.contains(QStringLiteral("game.sfc")));
    EXPECT_EQ(parts(window).romPanel()->hasRom(), c.romStaysOpen);
    EXPECT_EQ(onDisk() != std::string(original.begin(), original.end()), c.fileChanged);
    // Whatever was answered, nothing unsaved is left to ask about, unless the user stayed.
    EXPECT_EQ(parts(window).romPanel()->isModified(), !c.closes);
    EXPECT_EQ(window->isVisible(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(Answers, WorkbenchRomClose,
    testing::Values(CloseCase { "Cancel", forms::Dialogs::SaveAnswer::Cancel, false, true, false },
        CloseCase { "Discard", forms::Dialogs::SaveAnswer::Discard, true, false, false },
        CloseCase { "Save", forms::Dialogs::SaveAnswer::Save, true, true, true }),
    [](const testing::TestParamInfo<CloseCase> &param) { return std::string(param.param.name); });

// Ctrl+Z takes back the workbench's last change, whether of the row or of the ROM, and says
// which in the Edit menu; in a text box it is the box's own.
TEST_F(WorkbenchRom, UndoTakesBackTheLastChangeOfRowOrRomAndInATextBoxTheTyping)
{
    showActive();
    add({ rgb(8, 8, 8) });
    openAndEdit(); // the ROM's first word is white now
    add({ rgb(16, 16, 16) });
    EXPECT_EQ(parts(window).actUndo()->text(), QStringLiteral("&Undo Row Change"));
    const auto romWord = [&] { return parts(window).romPanel()->wordEditor()->word(); };
    const std::optional<std::uint16_t> white = romWord();

    // In the Steps box, the keys undo the typing and the row stays.
    parts(window).blendSteps()->setFocus();
    parts(window).blendSteps()->selectAll();
    QTest::keyClicks(parts(window).blendSteps(), QStringLiteral("5"));
    ASSERT_EQ(parts(window).blendSteps()->value(), 5);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(parts(window).blendSteps()->value(), 1);
    EXPECT_EQ(row().size(), 2u);

    // Elsewhere: the row's last addition, then the ROM's edit, then the row's first.
    parts(window).strip()->setFocus();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(row().size(), 1u);
    EXPECT_EQ(parts(window).actUndo()->text(), QStringLiteral("&Undo ROM Edit"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(parts(window).romPanel()->isModified());
    EXPECT_NE(romWord(), white);
    EXPECT_EQ(row().size(), 1u);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(row().empty());
    EXPECT_FALSE(parts(window).actUndo()->isEnabled());
    // Redo goes forward in the same order.
    EXPECT_EQ(parts(window).actRedo()->text(), QStringLiteral("&Redo Row Change"));
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(row().size(), 1u);
    EXPECT_EQ(romWord(), white);
}

// The keys of every frequent command, as its menu shows them, run it in the window.
TEST_F(WorkbenchRom, EachFrequentCommandsKeysRunIt)
{
    // Three words of the row at 0x2000, for Find's hits.
    for (const auto &[at, word] : { std::pair { 0x2000, 0x001F }, { 0x2002, 0x03E0 }, { 0x2004, 0x7C00 } }) {
        original[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(word & 0xFF);
        original[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(word >> 8);
    }
    writeBytes(rom, std::string(original.begin(), original.end()));
    showActive();
    add({ rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255) });
    workbench::RomPanel &panel = *parts(window).romPanel();
    ASSERT_TRUE(panel.openRom(QString::fromStdString(rom.string())));
    panel.findAction()->trigger();
    ASSERT_TRUE(waitForWork(panel.searchTask()));
    ASSERT_FALSE(panel.searchResult().hits.empty());
    panel.hitActions().front()->trigger();
    host.set(rgb(255, 255, 255));
    panel.setFromCurrentAction()->trigger();
    window->chooseSwatch(0);
    window->chooseSwatch(2, Qt::ShiftModifier);
    parts(window).strip()->setFocus();

    const QList<QAction *> moves = panel.viewActions();
    ASSERT_EQ(moves.size(), 6);
    // In an order that keeps each one possible: Undo before Redo, Close (which takes the window
    // away) last.
    const std::vector<std::pair<QAction *, const char *>> keys { { parts(window).actUndo(), "Ctrl+Z" },
        { parts(window).actRedo(), "Ctrl+Shift+Z" }, { parts(window).actCopySearch(), "Ctrl+Shift+C" },
        { parts(window).actPaste(), "Ctrl+Shift+V" }, { parts(window).actBlend(), "Ctrl+B" },
        { parts(window).actAddToRow(), "Ctrl+R" }, { parts(window).actRemove(), "Del" },
        { panel.findAction(), "Ctrl+F" }, { panel.hitActions()[0], "F3" }, { panel.hitActions()[1], "Shift+F3" },
        { panel.setFromCurrentAction(), "Ctrl+Shift+R" }, { panel.writeRowAction(), "Ctrl+Shift+W" },
        { moves[0], "Alt+Left" }, { moves[1], "Alt+Right" }, { moves[2], "Alt+Up" }, { moves[3], "Alt+Down" },
        { moves[4], "Alt+PgUp" }, { moves[5], "Alt+PgDown" }, { panel.saveAction(), "Ctrl+S" },
        { panel.saveAsAction(), "Ctrl+Shift+S" }, { panel.exportPatchAction(), "Ctrl+Shift+E" },
        { panel.openAction(), "Ctrl+Shift+O" }, { parts(window).pictureScan()->findAction(), "Ctrl+Shift+F" },
        { parts(window).actHelp(), "F1" }, { parts(window).actClose(), "Ctrl+W" } };
    for (const auto &[action, text] : keys) {
        const QKeySequence k { QLatin1String(text) };
        EXPECT_EQ(action->shortcut(), k) << text;
        ASSERT_TRUE(action->isEnabled()) << text;
        // Help's page takes the front; the keys are the workbench's.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QSignalSpy ran(action, &QAction::triggered);
        press(k[0].key(), k[0].keyboardModifiers());
        EXPECT_EQ(ran.count(), 1) << text << " did not run " << action->text().toStdString();
    }
}

// Write Row writes the words the row shows; where one differs from what the user last saw
// (Auto's curve followed another picture, another program's row was taken in), it asks first,
// listing them, and Cancel writes nothing. Nothing differing, nothing is asked.
TEST_F(WorkbenchRom, WriteRowAsksFirstWhereAWordChangedSinceTheUserLastSawTheRow)
{
    constexpr std::size_t At = 0x236;
    const palette::ScreenCurve &replicate = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    const palette::ScreenCurve &gamma = palette::builtInCurve(palette::BuiltInCurve::Gamma);
    // A colour picked off a plain screen, and a word taken as a word.
    ASSERT_TRUE(
        window->putRow({ palette::RowEntry::picked(replicate.colorOf(0x0C63)), palette::RowEntry::ofWord(0x0213) }));
    ASSERT_EQ(parts(window).strip()->swatches()[0].word, QStringLiteral("$0C63"));
    workbench::RomPanel &panel = *parts(window).romPanel();
    ASSERT_TRUE(panel.openRom(QString::fromStdString(rom.string())));
    const auto wordsAt = [&](std::size_t n) {
        std::vector<std::uint16_t> w;
        for (std::size_t i = 0; i < n; ++i)
            w.push_back(getWord(panel.romImage()->data, At + 2 * i) & 0x7FFF); // bit 15 is kept, no colour
        return w;
    };
    const std::vector<std::uint16_t> before = wordsAt(3);

    // A colour-corrected screenshot opened in the main window: Auto follows it, and the picked
    // colour's word with it; the word stays.
    screentest::Screen corrected { 8, 1 };
    for (int k = 0; k < 8; ++k)
        corrected.fill(k, 0, 1, 1, gamma, static_cast<std::uint16_t>((k * 5 % 8) * 0x0C63));
    host.shownPicture = qtPicture(corrected);
    emit host.pictureChanged();
    ASSERT_TRUE(waitUntil([this] { return !parts(window).screenColors()->followingPicture(); }));
    ASSERT_EQ(&parts(window).screenColors()->curve(), &gamma);
    const std::uint16_t shown = gamma.wordOf(replicate.colorOf(0x0C63));
    ASSERT_NE(shown, 0x0C63);
    ASSERT_EQ(parts(window).strip()->swatches()[0].word, QString::fromStdString(rom::wordText(shown)));

    panel.showPaletteAt(At);
    panel.writeRowAction()->trigger(); // answered Cancel
    ASSERT_EQ(dialogs.questions.size(), 1u);
    const QString asked = dialogs.questions[0].prompt;
    EXPECT_TRUE(
        asked.contains(QStringLiteral("color 0: $0C63 -> %1").arg(QString::fromStdString(rom::wordText(shown)))))
        << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("color 1"))) << "the word did not change";
    EXPECT_EQ(dialogs.choiceLists[0], (QStringList { QStringLiteral("Write"), QStringLiteral("Cancel") }));
    EXPECT_EQ(wordsAt(3), before);
    EXPECT_FALSE(panel.isModified());

    dialogs.choiceAnswers.push_back(0);
    panel.writeRowAction()->trigger();
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(wordsAt(3), (std::vector<std::uint16_t> { shown, 0x0213, before[2] })) << "the words the row shows";
    // Seen and written: the next write asks nothing.
    panel.writeRowAction()->trigger();
    EXPECT_EQ(dialogs.questions.size(), 2u);

    // Another program adds a colour to the shared row; this one takes it in at the front.
    StandInHost otherHost;
    FakeDialogs otherDialogs;
    workbench::WorkbenchWindow other(otherHost, otherDialogs, workbench::RowStore(rowPath()));
    otherHost.set(rgb(0, 248, 0));
    other.addCurrentColor();
    showActive();
    ASSERT_EQ(window->rowEntries().size(), 3u);
    panel.writeRowAction()->trigger();
    ASSERT_EQ(dialogs.questions.size(), 3u);
    const std::uint16_t green = gamma.wordOf(rgb(0, 248, 0));
    EXPECT_TRUE(dialogs.questions[2].prompt.contains(
        QStringLiteral("color 2: (none) -> %1").arg(QString::fromStdString(rom::wordText(green)))))
        << dialogs.questions[2].prompt.toStdString();
    EXPECT_EQ(wordsAt(3)[2], before[2]);

    // The user's own change is one they saw: no question.
    add({ rgb(248, 0, 0) });
    panel.writeRowAction()->trigger();
    EXPECT_EQ(dialogs.questions.size(), 3u);
    EXPECT_EQ(wordsAt(4), (std::vector<std::uint16_t> { shown, 0x0213, green, gamma.wordOf(rgb(248, 0, 0)) }));
    // So is a screen curve the user chooses: the row changes in front of them.
    parts(window).screenColors()->chooseBuiltIn(palette::BuiltInCurve::Shift);
    panel.writeRowAction()->trigger();
    EXPECT_EQ(dialogs.questions.size(), 3u);
    EXPECT_EQ(wordsAt(1)[0], palette::builtInCurve(palette::BuiltInCurve::Shift).wordOf(replicate.colorOf(0x0C63)));
}

} // namespace
