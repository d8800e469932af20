// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The workbench window alone, on a stand-in for the main window: the row's swatches, clicks,
// drags, undo and redo, blends, the exact-colour sentences, the row file and the hooks other
// parts use.
#include "WorkbenchFixture.h"
#include "workbench/RomPanel.h"
#include "workbench/ScreenColors.h"
#include "workbench/WorkbenchHelp.h"

#include <QPushButton>

#include "files/FileAccess.h"
#include "workbench/LocalPath.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>

using workbench::SwatchStrip;

namespace {

using Colors = std::vector<ColorValue>;

} // namespace

class Workbench : public WorkbenchFixture { };

TEST_F(Workbench, TheWindowIsTitledAndResizable)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Palette Workbench"));
    EXPECT_FALSE(window->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    window->show();
    const QSize before = window->size();
    window->resize(before + QSize(120, 80));
    EXPECT_EQ(window->size(), before + QSize(120, 80));
}

TEST_F(Workbench, EachSwatchShowsItsWordAndWhetherItIsExactUnderTheScreenColors)
{
    struct Case {
        ColorValue color;
        const char *word; // under bit replication, the curve of most of these colours
        const char *mark;
        const char *shiftWord; // under shift, chosen
        const char *shiftMark;
    };
    const std::vector<Case> cases {
        { rgb(255, 255, 255), "$7FFF", "exact", "$7FFF", "off 7" },
        { rgb(99, 99, 99), "$318C", "exact", "$318C", "off 3" },
        { rgb(248, 0, 248), "$781E", "off 1", "$7C1F", "exact" }, // 248 lies nearer 247 than 255
        { rgb(100, 150, 200), "$624C", "off 2", "$666C", "off 4" }, // the SNES box gives 4C66
        { 0x00FF8040, "$7E08", "off 4", "$7E08", "off 7" },
    };
    for (const Case &c : cases)
        add({ c.color });
    ASSERT_EQ(parts(window).strip()->swatches().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const SwatchStrip::Swatch &s = parts(window).strip()->swatches()[i];
        EXPECT_EQ(s.color, cases[i].color) << i;
        EXPECT_EQ(s.word, QString::fromLatin1(cases[i].word)) << i;
        EXPECT_EQ(s.mark, QString::fromLatin1(cases[i].mark)) << i;
        EXPECT_FALSE(s.duplicate) << i;
    }
    EXPECT_EQ(parts(window).searchLine()->text(), QStringLiteral("FF 7F 8C 31 1E 78 4C 62 08 7E"));
    EXPECT_TRUE(parts(window).searchLine()->isReadOnly());

    // Another curve chosen: every word and mark follows it, and the search string with them.
    parts(window).screenColors()->chooseBuiltIn(palette::BuiltInCurve::Shift);
    QString search;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const SwatchStrip::Swatch &s = parts(window).strip()->swatches()[i];
        EXPECT_EQ(s.word, QString::fromLatin1(cases[i].shiftWord)) << i;
        EXPECT_EQ(s.mark, QString::fromLatin1(cases[i].shiftMark)) << i;
        // "$7FFF" stands in the ROM as FF 7F.
        search += (i ? QStringLiteral(" ") : QString()) + s.word.mid(3, 2) + QStringLiteral(" ") + s.word.mid(1, 2);
    }
    EXPECT_EQ(parts(window).searchLine()->text(), search);
}

TEST_F(Workbench, TheCurrentColourAndTheChosenSwatchAreCheckedForExactness)
{
    // Hidden, the line waits for the window to be shown (the colour changes at every tick of
    // the eyedropper).
    host.set(rgb(8, 8, 8));
    window->show();
    EXPECT_EQ(parts(window).currentLabel()->text(),
        QStringLiteral("Current color: $0421 (bytes 21 04, #080808). Exact SNES color under bit replication."));
    // Where the curve reads another word than the main window's SNES box, both are shown.
    host.set(rgb(100, 150, 200));
    EXPECT_EQ(parts(window).currentLabel()->text(),
        QStringLiteral("Current color: $624C (bytes 4C 62, #6496C8) under bit replication; the main window's SNES box "
                       "shows 4C66, as it "
                       "drops the three low bits of each channel. Not an exact SNES color under bit replication: the "
                       "nearest is R 99, G 148, B 198, off by 1, 2, 2 (up to 2 levels). The screenshot may be "
                       "color-corrected, scaled or filtered, and a search for this word may fail."));
    parts(window).screenColors()->chooseBuiltIn(palette::BuiltInCurve::Shift);
    host.set(rgb(248, 248, 248));
    EXPECT_EQ(parts(window).currentLabel()->text(),
        QStringLiteral("Current color: $7FFF (bytes FF 7F, #F8F8F8). Exact SNES color under shift."));
    parts(window).screenColors()->chooseAuto();
    add({ rgb(255, 255, 255) });
    window->chooseSwatch(0);
    EXPECT_EQ(parts(window).chosenLabel()->text(),
        QStringLiteral("Color 0: $7FFF (bytes FF 7F, #FFFFFF). Exact SNES color under bit replication."));
}

TEST_F(Workbench, ScreenColorsFollowThePictureAndOfferTheRowsCurve)
{
    window->show();
    // No picture: Auto reads the row's colours, here colour-corrected ones.
    const palette::ScreenCurve &gamma = palette::builtInCurve(palette::BuiltInCurve::Gamma);
    add({ gamma.colorOf(0x0C63), gamma.colorOf(0x0421), gamma.colorOf(0x7FFF) });
    EXPECT_EQ(&parts(window).screenColors()->curve(), &gamma);
    EXPECT_EQ(parts(window).strip()->swatches()[1].word, QStringLiteral("$0421"));
    EXPECT_TRUE(parts(window).switchCurveButton()->isHidden());

    // A plain screenshot opened in the main window: Auto follows it, and the row's picks tell of
    // the gamma ramp, with an offer to switch to it.
    // (In an order where no pixel is the mean of its neighbours, the blend a filter makes.)
    QImage plain(4, 2, QImage::Format_RGB32);
    const palette::ScreenCurve &replicate = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    constexpr std::array<int, 8> Order { 0, 5, 2, 7, 4, 1, 6, 3 };
    for (int k = 0; k < 8; ++k) {
        const ColorValue c = replicate.colorOf(static_cast<std::uint16_t>(Order[static_cast<std::size_t>(k)] * 0x0C63));
        plain.setPixel(k % 4, k / 4, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
    host.shownPicture = plain;
    host.set(rgb(1, 2, 3)); // any change brings the line up to date
    ASSERT_TRUE(waitUntil([this] { return !parts(window).screenColors()->followingPicture(); }));
    EXPECT_EQ(&parts(window).screenColors()->curve(), &replicate);
    EXPECT_EQ(parts(window).curveLabel()->text(),
        QStringLiteral("Screen colors: Auto, Bit replication: 8 of the picture's 8 colors are exact under it (100.0%). "
                       "The row's colors are exact under gamma ramp (3 of 3), not under bit replication (1)."));
    ASSERT_FALSE(parts(window).switchCurveButton()->isHidden());
    EXPECT_EQ(parts(window).switchCurveButton()->text(), QStringLiteral("Use Gamma ramp"));
    parts(window).switchCurveButton()->click();
    EXPECT_EQ(&parts(window).screenColors()->curve(), &gamma);
    EXPECT_FALSE(parts(window).screenColors()->isAuto());
    EXPECT_TRUE(parts(window).switchCurveButton()->isHidden());
    EXPECT_EQ(parts(window).strip()->swatches()[1].word, QStringLiteral("$0421"));
}

TEST_F(Workbench, AFullRowBeepsAndChangesNothing)
{
    for (int i = 0; i < 16; ++i)
        add({ rgb(i * 8, 0, 0) });
    EXPECT_EQ(row().size(), 16u);
    EXPECT_EQ(dialogs.beeps, 0);
    const QByteArray saved = fileText(rowPath());
    add({ rgb(1, 2, 3) });
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(row().size(), 16u);
    EXPECT_EQ(row().back(), rgb(120, 0, 0));
    EXPECT_EQ(fileText(rowPath()), saved);
}

TEST_F(Workbench, AClickOnASwatchMakesItsColourCurrent)
{
    showActive();
    add({ rgb(10, 20, 30), rgb(40, 50, 60), rgb(70, 80, 90) });
    host.made.clear();
    QTest::mouseClick(parts(window).strip(), Qt::LeftButton, Qt::NoModifier, slotCentre(1));
    EXPECT_EQ(host.made, Colors { rgb(40, 50, 60) });
    EXPECT_EQ(window->chosen(), 1);
    // A click on an empty slot does nothing.
    QTest::mouseClick(parts(window).strip(), Qt::LeftButton, Qt::NoModifier, slotCentre(5));
    EXPECT_EQ(host.made.size(), 1u);
    EXPECT_EQ(window->chosen(), 1);
}

TEST_F(Workbench, SwatchesAreReorderedByDraggingAndEveryChangeUndoesAndRedoes)
{
    showActive();
    add({ 1, 2, 3, 4 });
    host.made.clear();
    // A drag from swatch 0 onto slot 2.
    QTest::mousePress(parts(window).strip(), Qt::LeftButton, Qt::NoModifier, slotCentre(0));
    QMouseEvent move(QEvent::MouseMove, slotCentre(2), parts(window).strip()->mapToGlobal(slotCentre(2)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(parts(window).strip(), &move);
    QTest::mouseRelease(parts(window).strip(), Qt::LeftButton, Qt::NoModifier, slotCentre(2));
    EXPECT_EQ(row(), (Colors { 2, 3, 1, 4 }));
    EXPECT_TRUE(host.made.empty()) << "a drag is not a click";

    window->chooseSwatch(3);
    press(Qt::Key_Delete);
    EXPECT_EQ(row(), (Colors { 2, 3, 1 }));
    parts(window).actClear()->trigger();
    EXPECT_TRUE(row().empty());

    const std::vector<Colors> history { { 2, 3, 1 }, { 2, 3, 1, 4 }, { 1, 2, 3, 4 }, { 1, 2, 3 } };
    for (const Colors &earlier : history) {
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(row(), earlier);
    }
    for (auto later = history.rbegin() + 1; later != history.rend(); ++later) {
        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(row(), *later);
    }
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(row().empty());
    EXPECT_FALSE(parts(window).actRedo()->isEnabled());
    // Each step was saved as it was made.
    open();
    EXPECT_TRUE(row().empty());
}

TEST_F(Workbench, ABlendFillsThePlaceBetweenTwoChosenSwatchesInFiveBitSteps)
{
    add({ rgb(0, 0, 0), rgb(1, 1, 1), rgb(2, 2, 2), rgb(255, 0, 0), rgb(9, 9, 9) });
    window->chooseSwatch(0);
    window->chooseSwatch(3, Qt::ShiftModifier);
    EXPECT_EQ(parts(window).blendSteps()->value(), 2) << "the steps fill the place between exactly";
    ASSERT_TRUE(window->blendChosen());
    // Red 0 to 31 in thirds: 10.33 and 20.67, each shown by bit replication.
    EXPECT_EQ(row(), (Colors { rgb(0, 0, 0), rgb(82, 0, 0), rgb(173, 0, 0), rgb(255, 0, 0), rgb(9, 9, 9) }));

    // More steps than levels: the duplicates are marked.
    window->replaceRow({ rgb(0, 0, 0), rgb(16, 0, 0) });
    window->chooseSwatch(0);
    window->chooseSwatch(1, Qt::ShiftModifier);
    parts(window).blendSteps()->setValue(3);
    ASSERT_TRUE(window->blendChosen());
    std::vector<bool> duplicates;
    for (const SwatchStrip::Swatch &s : parts(window).strip()->swatches())
        duplicates.push_back(s.duplicate);
    EXPECT_EQ(duplicates, (std::vector<bool> { true, true, false, true, true }));
    EXPECT_EQ(window->chosen(), 0);
    EXPECT_EQ(window->otherEnd(), 4);

    // One blend is one change.
    parts(window).actUndo()->trigger();
    EXPECT_EQ(row(), (Colors { rgb(0, 0, 0), rgb(16, 0, 0) }));
}

TEST_F(Workbench, ABlendThatCannotBeMadeBeepsAndChangesNothing)
{
    add({ rgb(0, 0, 0), rgb(255, 255, 255) });
    // Only one end chosen.
    window->chooseSwatch(0);
    EXPECT_FALSE(window->blendChosen());
    EXPECT_EQ(dialogs.beeps, 1);
    // Fifteen steps do not fit between two colours of a row of 16.
    window->chooseSwatch(1, Qt::ShiftModifier);
    parts(window).blendSteps()->setValue(14);
    ASSERT_TRUE(window->blendChosen());
    EXPECT_EQ(row().size(), 16u);
    parts(window).actUndo()->trigger();
    window->chooseSwatch(0);
    window->chooseSwatch(1, Qt::ShiftModifier);
    add({ rgb(8, 8, 8) });
    parts(window).blendSteps()->setValue(14);
    EXPECT_FALSE(window->blendChosen());
    EXPECT_EQ(dialogs.beeps, 2);
    EXPECT_EQ(row().size(), 3u);
    EXPECT_FALSE(parts(window).statusLabel()->text().isEmpty());
}

TEST_F(Workbench, TheRowComesBackAtTheNextStartAsItWasPicked)
{
    add({ 0x00FF8040, rgb(1, 2, 3) });
    EXPECT_EQ(fileText(rowPath()), QByteArray("Quillo palette row 1\nFF8040\n030201\n"));
    open();
    EXPECT_EQ(row(), (Colors { 0x00FF8040, rgb(1, 2, 3) }));
    EXPECT_FALSE(parts(window).actUndo()->isEnabled()) << "a new run starts without history";
    EXPECT_TRUE(window->loadProblem().isEmpty());
    // No file is an empty row, without a word.
    QFile::remove(rowPath());
    open();
    EXPECT_TRUE(row().empty());
    window->tellLoadProblem(nullptr);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Workbench, ADamagedRowFileGivesAnEmptyRowAndAMessageAndIsKeptBesideEarlierOnes)
{
    const QList<QByteArray> damages { QByteArray("Quillo palette row 1\nFF80\n"), QByteArray("\x89PNG\r\n"),
        QByteArray(""), QByteArray(100 * 1024, 'F') };
    for (int i = 0; i < damages.size(); ++i) {
        const QByteArray &damage = damages[i];
        SCOPED_TRACE(damage.left(20).toStdString());
        dialogs.messages.clear();
        writeFile(rowPath(), damage);
        open();
        EXPECT_TRUE(row().empty());
        window->tellLoadProblem(nullptr);
        window->tellLoadProblem(nullptr);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].prompt.startsWith(QStringLiteral("The saved palette row could not be read")));
        // Each damaged file gets a name of its own: an earlier copy is never replaced.
        const QString aside
            = rowPath() + QStringLiteral(".damaged") + (i == 0 ? QString() : QStringLiteral("-%1").arg(i + 1));
        EXPECT_TRUE(dialogs.messages[0].prompt.contains(aside)) << dialogs.messages[0].prompt.toStdString();
        for (int earlier = 0; earlier <= i; ++earlier)
            EXPECT_EQ(fileText(rowPath() + QStringLiteral(".damaged")
                          + (earlier == 0 ? QString() : QStringLiteral("-%1").arg(earlier + 1))),
                damages[earlier]);
        // The next change saves a good row beside the kept one.
        add({ rgb(8, 8, 8) });
        EXPECT_EQ(fileText(rowPath()), QByteArray("Quillo palette row 1\n080808\n"));
        QFile::remove(rowPath());
    }
}

// Two Quillo programs at once, each with its workbench on the one row file: each change is made
// on the row as the other saved it, so neither drops the other's colors.
TEST_F(Workbench, TwoProgramsOnOneRowFileKeepEachOthersColors)
{
    StandInHost otherHost;
    FakeDialogs otherDialogs;
    workbench::WorkbenchWindow other(otherHost, otherDialogs, workbench::RowStore(rowPath()));
    add({ rgb(1, 1, 1) });
    otherHost.set(rgb(2, 2, 2));
    other.addCurrentColor();
    EXPECT_EQ(other.rowColors(), (Colors { rgb(1, 1, 1), rgb(2, 2, 2) }));
    add({ rgb(3, 3, 3) });
    EXPECT_EQ(row(), (Colors { rgb(1, 1, 1), rgb(2, 2, 2), rgb(3, 3, 3) }));
    EXPECT_EQ(fileText(rowPath()), QByteArray("Quillo palette row 1\n010101\n020202\n030303\n"));
    // Coming to the front, a window shows what the other saved meanwhile.
    window->showAndRaise();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(other.rowColors(), row());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(otherDialogs.messages.empty());
}

// Two programs on one row: the other's colors are taken in as no step of this one's, and Undo
// takes back only this program's own change, on the row as it now is: the other's color stays,
// in both windows and in the file.
TEST_F(Workbench, UndoInOneProgramKeepsTheColorsTheOtherAdded)
{
    StandInHost otherHost;
    FakeDialogs otherDialogs;
    workbench::WorkbenchWindow other(otherHost, otherDialogs, workbench::RowStore(rowPath()));
    add({ rgb(255, 0, 0) });
    otherHost.set(rgb(0, 255, 0));
    other.addCurrentColor();
    showActive();
    EXPECT_EQ(row(), (Colors { rgb(255, 0, 0), rgb(0, 255, 0) }));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(row(), (Colors { rgb(0, 255, 0) }));
    EXPECT_EQ(fileText(rowPath()), QByteArray("Quillo palette row 1\n00FF00\n"));
    // Nothing of this program's is left to undo: taking the other's row in was no step.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(row(), (Colors { rgb(0, 255, 0) }));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(other.rowColors(), (Colors { rgb(0, 255, 0) }));
    EXPECT_TRUE(dialogs.messages.empty());
}

// Another program holding the row's lock too long: the change is still made and saved, and the
// user is told that it may have replaced that program's colors.
TEST_F(Workbench, ARowLockedTooLongIsToldAndTheChangeStillSaved)
{
    add({ rgb(1, 1, 1) });
    std::unique_ptr<files::FileLock> held;
    ASSERT_FALSE(files::platformFiles().lock(workbench::localPath(rowPath()), 0, held));
    add({ rgb(2, 2, 2) });
    held.reset();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].prompt.startsWith(QStringLiteral("Another Quillo is still saving")));
    EXPECT_EQ(fileText(rowPath()), QByteArray("Quillo palette row 1\n010101\n020202\n"));
}

TEST_F(Workbench, AFailedSaveIsToldOnceAndShownUntilASaveSucceeds)
{
    // The row's folder cannot be made where a file stands.
    writeFile(folder.filePath(QStringLiteral("blocked")), "a file");
    window = std::make_unique<workbench::WorkbenchWindow>(
        host, dialogs, workbench::RowStore(folder.filePath(QStringLiteral("blocked/palette-row.txt"))));
    add({ 1, 2 });
    EXPECT_EQ(row(), (Colors { 1, 2 })) << "the row itself is not lost";
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].prompt.startsWith(QStringLiteral("The row could not be saved")));
    // The status bar says what was done and that it was not saved, until a save succeeds.
    EXPECT_TRUE(parts(window).statusLabel()->text().startsWith(QStringLiteral("Added color 2 of 16")));
    EXPECT_TRUE(parts(window).statusLabel()->text().endsWith(dialogs.messages[0].prompt));
    QFile::remove(folder.filePath(QStringLiteral("blocked")));
    add({ 3 });
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(parts(window).statusLabel()->text().startsWith(QStringLiteral("Added color 3 of 16: $")));
    EXPECT_TRUE(parts(window).statusLabel()->text().endsWith(QStringLiteral(", #030000).")));
    EXPECT_EQ(fileText(folder.filePath(QStringLiteral("blocked/palette-row.txt"))),
        QByteArray("Quillo palette row 1\n000001\n000002\n000003\n"));
}

TEST_F(Workbench, OtherPartsReadAndReplaceTheRowAddPanelsMenusAndLeaveGuards)
{
    int changes = 0;
    QObject::connect(window.get(), &workbench::WorkbenchWindow::rowChanged, [&] { ++changes; });
    EXPECT_TRUE(window->replaceRow({ 5, 6, 7 }));
    EXPECT_FALSE(window->replaceRow(Colors(17, 1)));
    EXPECT_EQ(window->rowColors(), (Colors { 5, 6, 7 }));
    EXPECT_EQ(changes, 1);
    parts(window).actUndo()->trigger();
    EXPECT_TRUE(row().empty());
    EXPECT_EQ(changes, 2);

    // A section of another part is a tab of its own, shown by its title.
    auto *panel = new QLabel(QStringLiteral("ROM"));
    window->addPanel(panel, QStringLiteral("Screen Colors"));
    const int tab = tabOf(parts(window).sections(), panel);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(parts(window).sections()->tabText(tab), QStringLiteral("Screen Colors"));
    window->showSection(QStringLiteral("Screen Colors"));
    EXPECT_EQ(parts(window).sections()->currentIndex(), tab);
    EXPECT_EQ(window->shownSection(), QStringLiteral("Screen Colors"));
    EXPECT_TRUE(window->isAncestorOf(panel));

    auto *other = new QAction(QStringLiteral("Other Command"), window.get());
    window->addFileAction(other);
    const QList<QAction *> file = window->fileMenu()->actions();
    ASSERT_EQ(file.size(), 6); // after the palette files' two and Export Preview
    EXPECT_EQ(file[3], other);
    EXPECT_TRUE(file[4]->isSeparator());
    EXPECT_EQ(file[5], parts(window).actClose());

    // Leaving asks every guard until one says stay.
    EXPECT_TRUE(window->confirmLeave());
    std::vector<int> asked;
    bool stay = true;
    window->addLeaveGuard([&] {
        asked.push_back(1);
        return !stay;
    });
    window->addLeaveGuard([&] {
        asked.push_back(2);
        return true;
    });
    window->show();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(asked, std::vector<int> { 1 });
    stay = false;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(asked, (std::vector<int> { 1, 1, 2 }));
}

TEST_F(Workbench, ItsPlaceSizeAndSectionComeBackAtTheNextStartWhereTheyAreOnAScreen)
{
    const QString statePath = folder.filePath(QStringLiteral("state/workbench-window.txt"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    host.frame = QRect(screen.center() - QPoint(196, 131), QSize(392, 263));
    // Opened the first time: wholly on the screen, beside the main window where there is room.
    showActive();
    // What the rest stands on: the window fits the test's screen at all (its text is wider
    // where the fonts are others, as under Wine, where it once took 864 of 800 pixels).
    ASSERT_LE(window->minimumSizeHint().width(), screen.width());
    ASSERT_LE(window->minimumSizeHint().height(), screen.height());
    // The frame is known once the window is framed; the window keeps within the screen then.
    EXPECT_TRUE(waitUntil([&] { return screen.contains(window->frameGeometry()); }));
    window->move(screen.topLeft() + QPoint(30, 40));
    window->resize(window->minimumSizeHint() + QSize(20, 10));
    const QSize size = window->size();
    window->showSection(QStringLiteral("ROM"));
    window->close();
    EXPECT_TRUE(fileText(statePath).contains("section ROM\n")) << fileText(statePath).toStdString();

    open();
    EXPECT_EQ(window->shownSection(), QStringLiteral("ROM"));
    showActive();
    EXPECT_EQ(window->pos(), screen.topLeft() + QPoint(30, 40));
    EXPECT_EQ(window->size(), size);
    window->close();

    // A place kept from a screen that is gone is not used; the window comes up on this one.
    struct Case {
        QByteArray file;
        bool told;
    };
    for (const Case &c : { Case { "Quillo workbench window 1\nplace 5000 5000 400 500\nmaximized 0\n", false },
             Case { "Quillo workbench window 1\nplace -900 40 400 500\n", false }, Case { "\x89PNG\r\n", true } }) {
        SCOPED_TRACE(c.file.toStdString());
        writeFile(statePath, c.file);
        open();
        EXPECT_EQ(parts(window).statusLabel()->text().contains(QStringLiteral("was not used")), c.told)
            << parts(window).statusLabel()->text().toStdString();
        showActive();
        EXPECT_TRUE(waitUntil([&] { return screen.contains(window->frameGeometry()); }));
        window->close();
        // Closing replaced the file with a good one.
        EXPECT_TRUE(fileText(statePath).startsWith("Quillo workbench window 1\nplace "));
    }
}

TEST_F(Workbench, TheArrowKeysHomeAndEndChooseSwatchesAndShiftTheOtherEnd)
{
    showActive();
    add(Colors(10, rgb(8, 8, 8)));
    parts(window).strip()->setFocus();
    const int perLine = parts(window).strip()->slotRect(8).y() > parts(window).strip()->slotRect(0).y() ? 8 : 16;
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int chosen;
        std::optional<int> otherEnd;
    };
    for (const Step &step : {
             Step { Qt::Key_Right, Qt::NoModifier, 0, std::nullopt }, // the first key chooses the first
             Step { Qt::Key_Right, Qt::NoModifier, 1, std::nullopt },
             Step { Qt::Key_End, Qt::NoModifier, 9, std::nullopt },
             Step { Qt::Key_Right, Qt::NoModifier, 9, std::nullopt }, // the end: the choice stays
             Step { Qt::Key_Home, Qt::NoModifier, 0, std::nullopt },
             Step { Qt::Key_Down, Qt::NoModifier, perLine == 8 ? 8 : 0, std::nullopt },
             Step { Qt::Key_Home, Qt::NoModifier, 0, std::nullopt },
             Step { Qt::Key_Right, Qt::ShiftModifier, 0, 1 },
             Step { Qt::Key_Right, Qt::ShiftModifier, 0, 2 },
         }) {
        SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
        QTest::keyClick(parts(window).strip(), step.key, step.modifiers);
        EXPECT_EQ(window->chosen(), step.chosen);
        EXPECT_EQ(window->otherEnd(), step.otherEnd);
    }
    EXPECT_EQ(host.made.back(), rgb(8, 8, 8)) << "a chosen swatch is made current, as by a click";
}

// With the room for both, the row's section stands beside the others (above them in a window
// tall rather than wide), so that the row, its magnifier and the ROM are seen at once; the
// divider's place, once moved, comes back at the next start; narrow again, the row is a tab.
TEST_F(Workbench, ARoomyWindowShowsTheRowBesideTheOtherSectionsAndKeepsTheDividersPlace)
{
    showActive();
    const QSize row = parts(window).rowView()->sizeHint();
    QSize others;
    for (int i = 1; i < parts(window).sections()->count(); ++i)
        others = others.expandedTo(parts(window).sections()->widget(i)->sizeHint());
    const QSize chrome = window->size() - parts(window).splitter()->size();
    // (Given again until it holds: the platform may answer the placing at the show late.)
    const auto resizeTo = [&](QSize client) {
        EXPECT_TRUE(waitUntil([&] {
            window->resize(client + chrome);
            processEventsFor(20);
            return window->size() == client + chrome;
        })) << client.width()
            << "x" << client.height() << " is " << parts(window).splitter()->width() << "x"
            << parts(window).splitter()->height();
    };
    resizeTo({ row.width() + others.width() - 1, row.height() + others.height() });
    EXPECT_FALSE(window->sideBySide());
    EXPECT_EQ(tabOf(parts(window).sections(), parts(window).rowPage()), 0);
    EXPECT_EQ(window->shownSection(), QStringLiteral("Row"));

    resizeTo({ row.width() + others.width() + 40, std::max(row.height(), others.height()) });
    ASSERT_TRUE(window->sideBySide());
    EXPECT_EQ(parts(window).splitter()->orientation(), Qt::Horizontal);
    EXPECT_EQ(tabOf(parts(window).sections(), parts(window).rowPage()), -1);
    // The row's tab was shown: the ROM's takes its place, and both are seen.
    EXPECT_EQ(window->shownSection(), QStringLiteral("ROM"));
    EXPECT_TRUE(parts(window).rowPage()->isVisible());
    EXPECT_TRUE(parts(window).romPanel()->findPage()->isVisible());
    EXPECT_GE(parts(window).rowView()->width(), row.width() - 1);

    // The divider dragged to the left, as far as the row's section lets it.
    QSplitterHandle *handle = parts(window).splitter()->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(handle, grip - QPoint(30, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, grip - QPoint(30, 0));
    const int rowWidth = parts(window).rowView()->width();
    const QSize wide = window->size();
    window->close();
    EXPECT_TRUE(fileText(folder.filePath(QStringLiteral("state/workbench-window.txt"))).contains("row-share "));

    // (Wider than the test's screen, the kept place is not used: the size is given again.)
    open();
    showActive();
    resizeTo(wide - chrome);
    ASSERT_TRUE(window->sideBySide());
    processEventsFor(20);
    ASSERT_TRUE(window->sideBySide()) << window->width() << " " << parts(window).splitter()->width() << " row "
                                      << parts(window).rowView()->sizeHint().width() << " others "
                                      << parts(window).sections()->widget(1)->sizeHint().width() << " "
                                      << parts(window).sections()->widget(2)->sizeHint().width() << " "
                                      << parts(window).sections()->widget(3)->sizeHint().width() << " was "
                                      << row.width() << " " << others.width();
    EXPECT_NEAR(parts(window).rowView()->width(), rowWidth, 2);
    EXPECT_EQ(window->shownSection(), QStringLiteral("ROM"));

    // Narrow but tall: the row above the others.
    resizeTo({ std::max(row.width(), others.width()), row.height() + others.height() + 80 });
    ASSERT_TRUE(window->sideBySide());
    EXPECT_EQ(parts(window).splitter()->orientation(), Qt::Vertical);
    EXPECT_TRUE(parts(window).rowPage()->isVisible());

    // Narrow again: a tab, the one shown kept.
    resizeTo({ row.width(), row.height() + others.height() });
    EXPECT_FALSE(window->sideBySide());
    EXPECT_EQ(tabOf(parts(window).sections(), parts(window).rowPage()), 0);
    EXPECT_EQ(window->shownSection(), QStringLiteral("ROM"));
    EXPECT_FALSE(parts(window).rowPage()->isVisible());
}

namespace {

// F1's page covers every section by its title and every command of the way from a picture to a
// ROM: the picture's palettes found with their key, and the screen colours with each choice.
TEST_F(Workbench, HelpCoversEverySectionThePicturesSearchAndTheScreenColors)
{
    showActive();
    press(Qt::Key_F1);
    auto *help = window->findChild<workbench::WorkbenchHelp *>();
    ASSERT_NE(help, nullptr);
    const QString page = help->page->toPlainText();
    QStringList wanted { QStringLiteral("Find Palettes of Picture"), QStringLiteral("Ctrl+Shift+F"),
        QStringLiteral("Add Palette to Row"), QStringLiteral("Screen Colors"), QStringLiteral("Auto"),
        QStringLiteral("Custom File") };
    for (int i = 0; i < parts(window).sections()->count(); ++i)
        wanted << parts(window).sections()->tabText(i) + QStringLiteral(" section");
    for (const palette::BuiltInCurve which : palette::BuiltInCurves) {
        const std::string_view title = palette::builtInCurveTitle(which);
        wanted << QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size()));
    }
    ASSERT_TRUE(wanted.contains(QStringLiteral("Picture section")));
    for (const QString &w : wanted)
        EXPECT_TRUE(page.contains(w)) << w.toStdString();
    help->close();
}

} // namespace
