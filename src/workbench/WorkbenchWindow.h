// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "forms/WrappedText.h"
#include "palette/PaletteRow.h"
#include "workbench/ColorHost.h"
#include "workbench/EditJournal.h"
#include "workbench/RowStore.h"
#include "workbench/Teller.h"

#include <QMainWindow>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace forms {
class Dialogs;
}

namespace workbench {

class PictureScanPanel;
class PictureSections;
class RomPanel;
class ScreenColors;
class SwatchStrip;
class WindowKeeper;
class WorkbenchHelp;

// The Palette Workbench: a row of up to 16 picked colours with their SNES words, the search
// string for a hex editor, colours pasted back, the exact-colour check and blends in the
// console's levels. It owns its row and sees the main window only through a ColorHost; the row
// is saved on every change. Its sections are tabs; where the window has the room for both, the
// row's stands beside the others (or above them), with a divider between. Its place, size,
// shown section and the divider's place are kept in a state file beside the row's.
class WorkbenchWindow final : public QMainWindow {
    Q_OBJECT
public:
    WorkbenchWindow(ColorHost &host, forms::Dialogs &dialogs, RowStore store, QWidget *parent = nullptr);
    ~WorkbenchWindow() override;

    // The row as it shows with the screen curve in use, for palette files and ROM palettes: a
    // word's colour is the one the curve shows for it, so the curve gives the word back.
    std::vector<ColorValue> rowColors() const;
    const palette::RowEntries &rowEntries() const { return m_row.entries(); }
    // Replaces the whole row as one change that Undo takes back, by picked colours or by
    // entries that may hold words. More than 16 are refused and change nothing.
    bool replaceRow(const std::vector<ColorValue> &colors);
    bool putRow(const palette::RowEntries &entries);

    // Appends the main window's current colour; a full row beeps and changes nothing.
    void addCurrentColor();
    // The selected ROM colour takes the main window's current colour, from either window; with
    // no ROM colour selected, a beep and the reason in the status bar.
    void setRomColorFromCurrent();
    // Shows the window, or raises it when it is shown already.
    void showAndRaise();

    // Where other commands join the workbench's menus: the File menu holds commands on files,
    // with Close kept last (addFileAction puts an action before it).
    QMenu *fileMenu() const { return m_fileMenu; }
    void addFileAction(QAction *action);
    QMenu *editMenu() const { return m_editMenu; }
    QMenu *rowMenu() const { return m_rowMenu; }
    // Adds a section of another part, as a tab of its own after the workbench's.
    void addPanel(QWidget *panel, const QString &title);
    // Puts the magnifier in the row's section, beside what it is picked for.
    void setMagnifier(QWidget *magnifier);
    // A picked colour's word as the row would take it: under the workbench's screen colors.
    palette::SnesWord wordOf(ColorValue color) const;
    // Tells the user what just happened, in the status bar; kept until the next thing is told.
    void tell(const QString &text);
    // The section shown, by its tab's title; showSection shows one (an unknown title, none).
    QString shownSection() const;
    void showSection(const QString &title);

    // Asked before the program ends and before this window closes; returns whether leaving may
    // go on. The row itself is always saved; each guard added asks about work of its own (unsaved
    // edits) and returns false to stay.
    void addLeaveGuard(std::function<bool()> guard);
    bool confirmLeave();
    // The program ends (its leaving was confirmed): closing this window asks nothing again.
    void programEnds() { m_programEnds = true; }

    // What went wrong reading the saved row at start, empty when nothing did; told once.
    const QString &loadProblem() const { return m_loadProblem; }
    void tellLoadProblem(QWidget *parent);

    // A click on a swatch: it becomes the main window's current colour and is chosen; with
    // Shift it becomes the other end of a blend.
    void chooseSwatch(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    std::optional<int> chosen() const { return m_chosen; }
    std::optional<int> otherEnd() const { return m_otherEnd; }
    // Fills the place between the two chosen swatches with the blend's steps (as many as the
    // Steps box says); returns whether the row changed.
    bool blendChosen();
    void pasteColors();
    void copySearchString();

    bool sideBySide() const { return m_sideBySide; }
    // Where the window's place and layout are kept.
    WindowKeeper *keeper() const { return m_keeper; }
    QMenu *romMenu() const { return m_romMenu; }

signals:
    // After every change of the row, undo and redo included.
    void rowChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createControls();
    void addPaletteFilesAndRom();
    void addHelp();
    // Keeps the editing keys of `root`'s text boxes and spin boxes their own.
    void letTextBoxesKeepTheirKeys(QWidget *root);
    void showTitle();
    // Runs one change of the row; when it changed anything, everything that shows the row
    // follows and the row is saved.
    bool change(const std::function<bool(palette::PaletteRow &)> &edit);
    // Takes another program's row as this one's (an undoable step); false for nothing.
    bool adoptRow(std::optional<palette::RowEntries> entries);
    void rowHasChanged();
    // The row's words as the user sees them now: those Write Row may write without asking.
    void rowSeenNow();
    void showCurrentColor();
    void fillCurrentColor();
    void showCurveChoice();
    void screenColorsChanged();
    void showChosen();
    void copyText(const std::string &text);
    void save();
    void keepPlace();
    // The row's section beside (or above) the others where the room allows both as their
    // layouts ask, else a tab among them.
    void arrangeSections();
    void applyRowShare();
    // The workbench's Undo and Redo: the last change of the row or of the ROM, in the order made.
    void noteChange(EditJournal::Source source);
    bool canUndo(EditJournal::Source source) const;
    bool canRedo(EditJournal::Source source) const;
    void replay(bool undo);
    void showUndoCaptions();

    // The window's widgets and actions, each with an object name of its own.
    QAction *actUndo = nullptr;
    QAction *actRedo = nullptr;
    QAction *actCopySearch = nullptr;
    QAction *actCopyAssembler = nullptr;
    QAction *actCopyC = nullptr;
    QAction *actPaste = nullptr;
    QAction *actIgnoreBit15 = nullptr;
    QAction *actAddToRow = nullptr;
    QAction *actRemove = nullptr;
    QAction *actClear = nullptr;
    QAction *actBlend = nullptr;
    QAction *actClose = nullptr;
    QAction *actHelp = nullptr;
    QAction *actOpenPalette = nullptr;
    QAction *actSavePalette = nullptr;

    SwatchStrip *strip = nullptr;
    QLineEdit *searchLine = nullptr;
    QToolButton *copyAsButton = nullptr;
    QSpinBox *blendSteps = nullptr;
    // How the screen showed its colours, the choice and, where the row's colours tell of
    // another curve, the offer to switch to it.
    ScreenColors *screenColors = nullptr;
    QLabel *curveLabel = nullptr;
    QPushButton *switchCurveButton = nullptr;
    // Changes at every colour the eyedropper picks: repainted alone.
    forms::WrappedText *currentLabel = nullptr;
    QLabel *chosenLabel = nullptr;
    // The status bar's text: what was told last.
    QLabel *statusLabel = nullptr;
    QTabWidget *sections = nullptr;
    // The row's section: a tab of `sections`, or beside them in the splitter where there is room.
    QWidget *rowPage = nullptr;
    // The view rowPage scrolls in; it moves between the tabs and the splitter.
    QScrollArea *m_rowView = nullptr;
    QSplitter *splitter = nullptr;
    // The ROM whose palettes the row is searched in and written to; its commands are in the
    // ROM menu.
    RomPanel *romPanel = nullptr;
    // Find Palettes of Picture, in the ROM menu, and its section.
    PictureScanPanel *pictureScan = nullptr;
    // The Preview and Graphics sections.
    PictureSections *m_pictureSections = nullptr;

    ColorHost &m_host;
    forms::Dialogs &m_dialogs;
    // Message boxes; the status line is tell().
    Teller m_tell;
    RowStore m_store;
    palette::PaletteRow m_row;
    QString m_loadProblem;
    bool m_loadProblemTold = false;
    bool m_saveFailing = false;
    bool m_programEnds = false;
    std::optional<int> m_chosen;
    std::optional<int> m_otherEnd;
    std::vector<std::function<bool()>> m_leaveGuards;

    QMenu *m_fileMenu = nullptr;
    QAction *m_fileMenuEnd = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_rowMenu = nullptr;
    QMenu *m_romMenu = nullptr;
    WorkbenchHelp *m_help = nullptr;
    // The filter that lets text and spin boxes keep Undo and Redo; made at the first use.
    QObject *m_textBoxKeys = nullptr;
    QVBoxLayout *m_magnifierPlace = nullptr;
    QWidget *m_rowPane = nullptr;
    bool m_sideBySide = false;
    // The row's share of the splitter, in thousandths, once the user moved the divider.
    std::optional<int> m_rowShare;
    WindowKeeper *m_keeper = nullptr;
    QString m_saveFailure;
    EditJournal m_journal;
    // The row's words when the user last saw them: after their own change of the row, their
    // choice of screen colors or a write to the ROM. Auto following another picture and
    // another program's row taken in change the words without the user's seeing it.
    std::vector<palette::SnesWord> m_seenWords;
    bool m_replaying = false;
    bool m_frameCheckPending = false;
};

} // namespace workbench
