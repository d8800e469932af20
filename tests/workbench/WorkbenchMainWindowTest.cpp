// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The workbench with the real main window: the Tools menu, Add Color to Row from either
// window, swatches made current as a blend cell does, the row kept across starts, and the
// question asked before the program ends.
#include "WindowFixture.h"
#include "WorkbenchParts.h"
#include "customcolors/ProfileFile.h"
#include "forms/TextBox.h"
#include "palette/ScreenCurve.h"
#include "workbench/RomPanel.h"
#include "workbench/RowStore.h"
#include "workbench/ScreenColors.h"
#include "workbench/SwatchStrip.h"
#include "workbench/WordEditor.h"
#include "workbench/WorkbenchWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <map>

namespace {

// The test runner's temporary state folder, as the program finds it.
QString stateFolder()
{
    return QFileInfo(workbench::RowStore::defaultPath()).path();
}

bool settingsFileExists()
{
    return std::filesystem::exists(modINI::SettingsLocation(modINI::SettingsFileName));
}

} // namespace

class WorkbenchWithMainWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        QDir(stateFolder()).removeRecursively();
        WindowFixture::SetUp();
        ASSERT_TRUE(window->workbench());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void typeHex(const QString &code)
    {
        window->txtVB->selectAll();
        QTest::keyClicks(window->txtVB, code);
    }
    void press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(w->windowHandle(), key, modifiers);
    }
    workbench::WorkbenchWindow &bench() { return *window->workbench(); }
};

TEST_F(WorkbenchWithMainWindow, TheToolsMenuStandsBetweenFileAndHelp)
{
    const QList<QAction *> top = window->menuBar()->actions();
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[1], window->mnuTools->menuAction());
    EXPECT_EQ(window->mnuTools->title(), QStringLiteral("&Tools"));
    const QList<QAction *> tools = window->mnuTools->actions();
    ASSERT_EQ(tools.size(), 5);
    EXPECT_EQ(tools[0], window->mnuWorkbench);
    EXPECT_EQ(tools[1], window->mnuAddToRow);
    EXPECT_EQ(tools[2], window->mnuSetRomColor);
    EXPECT_TRUE(tools[3]->isSeparator());
    EXPECT_EQ(tools[4], window->mnuPasteImage);
    EXPECT_EQ(window->mnuSetRomColor->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
    EXPECT_EQ(window->mnuWorkbench->text(), QStringLiteral("Palette &Workbench"));
    EXPECT_EQ(window->mnuWorkbench->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(window->mnuAddToRow->text(), QStringLiteral("Add Color to &Row"));
    EXPECT_EQ(window->mnuAddToRow->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
}

TEST_F(WorkbenchWithMainWindow, CtrlPShowsTheWorkbenchAndASecondPressRaisesIt)
{
    EXPECT_FALSE(bench().isVisible());
    press(window.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bench()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    press(window.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&bench()));
    EXPECT_TRUE(bench().isVisible());
}

TEST_F(WorkbenchWithMainWindow, CtrlRAddsTheCurrentColourFromEitherWindow)
{
    typeHex(QStringLiteral("FF8040"));
    press(window.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(bench().isVisible()) << "adding does not need the workbench shown";
    EXPECT_EQ(bench().rowColors(), std::vector<ColorValue> { 0x00FF8040 });

    typeHex(QStringLiteral("318C63"));
    bench().showAndRaise();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bench()));
    press(&bench(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(bench().rowColors(), (std::vector<ColorValue> { 0x00FF8040, 0x00318C63 }));
    // The workbench follows the main window's current colour.
    EXPECT_TRUE(parts(bench()).currentLabel()->text().startsWith(QStringLiteral("Current color: $1A2C (bytes 2C 1A")));

    // A full row beeps and stays as it was.
    bench().replaceRow(std::vector<ColorValue>(16, 0));
    const int beeps = dialogs.beeps;
    press(&bench(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(dialogs.beeps, beeps + 1);
    EXPECT_EQ(bench().rowColors(), std::vector<ColorValue>(16, 0));
}

TEST_F(WorkbenchWithMainWindow, CtrlShiftRInTheMainWindowSetsTheSelectedRomColour)
{
    // Without a ROM: a beep, and the workbench says why.
    const int beeps = dialogs.beeps;
    press(window.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs.beeps, beeps + 1);
    EXPECT_TRUE(parts(bench()).statusLabel()->text().startsWith(QStringLiteral("Open a ROM first")));

    QTemporaryDir folder;
    const QString rom = folder.filePath(QStringLiteral("plain.bin"));
    QFile file(rom);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(0x8000, '\0'));
    file.close();
    ASSERT_TRUE(parts(bench()).romPanel()->openRom(rom));
    parts(bench()).romPanel()->setViewStart(0x100);
    parts(bench()).romPanel()->selectSwatch(3);
    typeHex(QStringLiteral("FF8040"));
    press(window.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(parts(bench()).romPanel()->wordEditor()->word(), std::optional<std::uint16_t>(0x7E08));
    EXPECT_TRUE(parts(bench()).romPanel()->isModified());
}

TEST_F(WorkbenchWithMainWindow, AClickOnASwatchMakesItCurrentAsABlendCellDoes)
{
    bench().replaceRow({ 0x00FF8040, 0x00FFFFFF });
    bench().showAndRaise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bench()));
    const int refreshes = window->refreshCount();
    QTest::mouseClick(
        parts(bench()).strip(), Qt::LeftButton, Qt::NoModifier, parts(bench()).strip()->slotRect(0).center());
    EXPECT_EQ(window->currentColor(), 0x00FF8040);
    EXPECT_EQ(window->refreshCount(), refreshes + 1);
    EXPECT_EQ(window->txtVB->Text(), QStringLiteral("FF8040"));
    EXPECT_EQ(window->txtR->Text(), QStringLiteral("64"));
    EXPECT_EQ(window->Text1->Text(), QStringLiteral("087E"));
}

TEST_F(WorkbenchWithMainWindow, TheRowSurvivesAnEndByExitAndNeverTouchesTheSettingsFile)
{
    typeHex(QStringLiteral("FFFFFF"));
    press(window.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(stateFolder() + QStringLiteral("/palette-row.txt")));
    // Exit writes nothing, and the row is on disk already.
    bool exited = false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { exited = true; });
    QTimer::singleShot(0, window->mnu_exit, &QAction::trigger);
    EXPECT_TRUE(runEventLoop(5000));
    EXPECT_FALSE(settingsFileExists());
    window.reset();
    WindowFixture::SetUp();
    EXPECT_EQ(window->workbench()->rowColors(), std::vector<ColorValue> { 0x00FFFFFF });
}

TEST_F(WorkbenchWithMainWindow, ADamagedRowIsToldOnceTheWindowIsShownAndTheStartGoesOn)
{
    window.reset();
    QDir().mkpath(stateFolder());
    QFile file(stateFolder() + QStringLiteral("/palette-row.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a row");
    file.close();
    dialogs.messages.clear();
    WindowFixture::SetUp();
    ASSERT_TRUE(waitUntil([&] { return !dialogs.messages.empty(); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->workbench()->rowColors().empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Palette Workbench"));
    EXPECT_TRUE(QFile::exists(stateFolder() + QStringLiteral("/palette-row.txt.damaged")));
}

TEST_F(WorkbenchWithMainWindow, AGuardThatSaysStayKeepsTheProgramFromEndingEitherWay)
{
    int unloads = 0;
    QObject::connect(window.get(), &frmColorRef::unloaded, [&] { ++unloads; });
    bool stay = true;
    int asked = 0;
    bench().addLeaveGuard([&] {
        ++asked;
        return !stay;
    });
    // Exit first asks, before it ends anything.
    bool exited = false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { exited = true; });
    window->mnu_exit->trigger();
    processEventsFor(50);
    EXPECT_FALSE(exited);
    EXPECT_EQ(asked, 1);
    // So does closing, before Unload writes anything.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(unloads, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(settingsFileExists());
    EXPECT_EQ(asked, 2);
    stay = false;
    bench().show();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(asked, 3);
    // The program ends: the workbench closing with it does not ask again.
    EXPECT_TRUE(bench().close());
    EXPECT_EQ(asked, 3);
}

namespace {

// Every action of `menu` and of its submenus, each once.
void collect(const QMenu *menu, QList<QAction *> &into)
{
    for (QAction *a : menu->actions()) {
        if (a->menu())
            collect(a->menu(), into);
        else if (!a->isSeparator() && !into.contains(a))
            into.push_back(a);
    }
}

QList<QAction *> menuActions(const QMainWindow &w)
{
    QList<QAction *> actions;
    for (QAction *top : w.menuBar()->actions())
        if (top->menu())
            collect(top->menu(), actions);
    return actions;
}

std::string named(const QAction *a)
{
    return a->text().remove(QLatin1Char('&')).toStdString();
}

} // namespace

// Every command of the workbench is in one of its menus, where Qt shows its keys; no two share
// a key; a key of the main window means the same command in the workbench or is not used there;
// and a text box or a spin box takes none of them but Undo, Redo and Delete, which are the box's
// own while it has the focus (the Edit menu says so).
TEST_F(WorkbenchWithMainWindow, EveryWorkbenchShortcutIsInAMenuUniqueAndLeftToTextBoxes)
{
    const QList<QAction *> inMenus = menuActions(bench());
    QList<QAction *> keyed = bench().actions();
    for (QWidget *w : bench().findChildren<QWidget *>())
        keyed += w->actions();
    for (const QAction *a : keyed) {
        if (!a->shortcut().isEmpty() && !a->menu()) {
            EXPECT_TRUE(inMenus.contains(a)) << named(a) << " has keys but stands in no menu";
        }
    }

    std::map<QString, const QAction *> byKeys;
    for (const QAction *a : inMenus) {
        for (const QKeySequence &k : a->shortcuts()) {
            const auto [at, fresh] = byKeys.emplace(k.toString(), a);
            EXPECT_TRUE(fresh) << k.toString().toStdString() << ": " << named(a) << " and " << named(at->second);
        }
    }

    // The main window's own keys: those the workbench shares are the same commands.
    const std::map<QString, std::string> shared { { QStringLiteral("Ctrl+R"), "Add Color to Row" },
        { QStringLiteral("Ctrl+Shift+R"), "Set ROM Color from Current" },
        { QStringLiteral("Ctrl+Shift+V"), "Paste Colors" } };
    for (const QAction *m : menuActions(*window)) {
        for (const QKeySequence &k : m->shortcuts()) {
            const auto in = byKeys.find(k.toString());
            if (in == byKeys.end())
                continue;
            const auto allowed = shared.find(k.toString());
            EXPECT_TRUE(allowed != shared.end() && named(in->second) == allowed->second)
                << k.toString().toStdString() << " is " << named(m) << " in the main window and " << named(in->second)
                << " in the workbench";
        }
    }

    // Editing keys of a text box on the platforms' keyboard schemes (X11's Ctrl+E, Ctrl+K and
    // Ctrl+U, Windows' Ctrl+Y), which the box below shows for this platform's only.
    for (const char *keys :
        { "Ctrl+E", "Ctrl+K", "Ctrl+U", "Ctrl+Y", "Ctrl+A", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+Insert", "Shift+Insert",
            "Shift+Delete", "Ctrl+Backspace", "Ctrl+Delete", "Ctrl+Home", "Ctrl+End", "Ctrl+Left", "Ctrl+Right" })
        EXPECT_FALSE(byKeys.contains(QKeySequence(QLatin1String(keys)).toString())) << keys;
    // A box with text and its cursor inside, as when the user edits one.
    QWidget *boxes[]
        = { parts(bench()).romPanel()->wordEditor()->findChild<QLineEdit *>(), parts(bench()).blendSteps() };
    for (QWidget *box : boxes) {
        ASSERT_TRUE(box);
        if (auto *line = qobject_cast<QLineEdit *>(box)) {
            line->setText(QStringLiteral("7FFF"));
            line->setCursorPosition(2);
        }
        for (const auto &[keys, a] : byKeys) {
            if (a == parts(bench()).actUndo() || a == parts(bench()).actRedo() || a == parts(bench()).actRemove())
                continue;
            const QKeySequence k(keys);
            QKeyEvent override(QEvent::ShortcutOverride, k[0].key(), k[0].keyboardModifiers());
            override.ignore();
            QCoreApplication::sendEvent(box, &override);
            EXPECT_FALSE(override.isAccepted()) << keys.toStdString() << " (" << named(a) << ") is an editing key of "
                                                << box->metaObject()->className();
        }
    }
}

// A picture opened in the main window: the workbench's screen colors, its swatches' marks and
// its current-colour line follow it once its colours are counted, off the window's thread, with
// no change of the row or of the colour.
TEST_F(WorkbenchWithMainWindow, TheWorkbenchFollowsANewPicture)
{
    workbench::WorkbenchWindow &w = bench();
    w.showAndRaise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Screenshots of the console's 32 grey levels, plain and through the gamma ramp.
    QTemporaryDir dir;
    const auto shotThrough = [&dir](const palette::ScreenCurve &curve, const char *name) {
        QImage shot(8, 4, QImage::Format_RGB32);
        for (int k = 0; k < 32; ++k) {
            const ColorValue c = curve.colorOf(static_cast<std::uint16_t>(k * 0x0421));
            shot.setPixel(k % 8, k / 8, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(shot.save(path));
        return path;
    };
    const palette::ScreenCurve &gamma = palette::builtInCurve(palette::BuiltInCurve::Gamma);
    const palette::ScreenCurve &replicate = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    const auto counted = [&w] { return waitUntil([&w] { return !parts(w).screenColors()->followingPicture(); }); };
    window->openImageFile(shotThrough(replicate, "plain.png"), false);
    w.replaceRow({ gamma.colorOf(0x0C63) });
    ASSERT_TRUE(counted());
    ASSERT_EQ(&parts(w).screenColors()->curve(), &replicate);
    ASSERT_NE(parts(w).strip()->swatches()[0].mark, QStringLiteral("exact"));
    const QString before = parts(w).curveLabel()->text();
    window->openImageFile(shotThrough(gamma, "corrected.png"), false);
    // The count runs on a thread of its own: the curve stands until it is done.
    EXPECT_TRUE(parts(w).screenColors()->followingPicture());
    EXPECT_EQ(&parts(w).screenColors()->curve(), &replicate);
    ASSERT_TRUE(counted());
    EXPECT_EQ(&parts(w).screenColors()->curve(), &gamma);
    EXPECT_NE(parts(w).curveLabel()->text(), before);
    EXPECT_TRUE(parts(w).curveLabel()->text().startsWith(QStringLiteral("Screen colors: Auto, Gamma ramp: ")))
        << parts(w).curveLabel()->text().toStdString();
    EXPECT_EQ(parts(w).strip()->swatches()[0].mark, QStringLiteral("exact"));
    EXPECT_TRUE(parts(w).currentLabel()->text().contains(QStringLiteral("gamma ramp")))
        << parts(w).currentLabel()->text().toStdString();
}
