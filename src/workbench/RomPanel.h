// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "palette/ScreenCurve.h"
#include "rom/PaletteSearch.h"
#include "rom/PaletteView.h"
#include "rom/RomEditor.h"
#include "workbench/RomSession.h"
#include "workbench/Teller.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QAction;

namespace forms {
class Dialogs;
}

namespace workbench {

class BackgroundTask;
class ColorHost;
class RomFindPage;
class RomPalettePage;
class WordEditor;

// The ROM side of the workbench: its commands, the search for the row's colours, the palette at
// a hit with the palettes around it, and the edits of the selected colour and of the row, with
// undo; it tells what each command did. The file (open, save, patches, changes on disk) is
// RomSession's, the two pages are RomFindPage and RomPalettePage, and all ROM logic is the
// core's (rom/): this panel only joins them to the user.
class RomPanel final : public QWidget {
    Q_OBJECT
public:
    // The colours of the workbench's row, 0x00BBGGRR, in the row's order.
    using RowColors = std::function<std::vector<ColorValue>()>;

    RomPanel(ColorHost &host, forms::Dialogs &dialogs, RowColors rowColors, QWidget *parent = nullptr);
    ~RomPanel() override;

    // Every command of the panel, for the window's menus: Open ROM, Find in ROM, Set ROM Color
    // from Current, Write Row to ROM, Undo ROM Edit, Redo ROM Edit, Save ROM, Save ROM As, Export
    // Patch. They are also added to the panel itself, so their shortcuts work wherever the panel
    // is shown.
    QList<QAction *> romActions() const;
    QAction *openAction() const { return m_open; }
    QAction *findAction() const { return m_find; }
    QAction *setFromCurrentAction() const { return m_setFromCurrent; }
    QAction *writeRowAction() const { return m_writeRow; }
    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }
    QAction *saveAction() const { return m_save; }
    QAction *saveAsAction() const { return m_saveAs; }
    QAction *exportPatchAction() const { return m_exportPatch; }

    bool hasRom() const { return m_session.editor() != nullptr; }
    // A ROM colour is selected: Set ROM Color from Current has a place.
    bool hasSelectedColor() const { return hasRom() && m_view.selected().has_value(); }
    // Whether Undo ROM Edit and Redo ROM Edit can step now.
    bool canUndo() const { return hasRom() && m_session.editor()->canUndo(); }
    bool canRedo() const { return hasRom() && m_session.editor()->canRedo(); }
    // The ROM as opened and edited; null when none is open.
    const rom::RomImage *romImage() const { return hasRom() ? &m_session.editor()->image() : nullptr; }
    // The screen curve the row's colours, the current colour and the ROM's words are read
    // through (bit replication until one is given).
    using CurveOf = std::function<const palette::ScreenCurve &()>;
    void setScreenCurve(CurveOf curve) { m_curve = std::move(curve); }
    // The words Write Row writes: those the row shows now, and those it showed when the user
    // last saw it (their own last change of the row, their choice of screen colors, the last
    // write). Where the two differ, Write Row asks first; `seenNow` is told when the user has
    // seen the row's words as they are (written, or answered Write). Without them, the words of
    // the row's colours under the curve, never asked about.
    struct RowWords {
        std::vector<std::uint16_t> shown;
        std::vector<std::uint16_t> seen;
    };
    void setRowWords(std::function<RowWords()> words, std::function<void()> seenNow)
    {
        m_rowWords = std::move(words);
        m_rowSeenNow = std::move(seenNow);
    }
    // Tells at once when another program changed, deleted or renamed the open ROM since it was
    // opened or saved (when the window comes to the front); once for each change.
    void noticeDiskChange();
    // Edits not yet saved.
    bool isModified() const;
    // The ROM's file name, with " *" while edits are unsaved; empty when no ROM is open.
    QString titleText() const;

    // Before the ROM would be dropped (another ROM opened, the window or the program closed):
    // with unsaved edits, asks Save / Discard / Cancel. True when the edits were saved or may be
    // dropped; false when the user cancelled or the save failed.
    bool confirmDiscard();
    // The same question before the panel's window closes or the program ends; edits the user
    // discards are dropped with the ROM, so that they are not asked about again.
    bool confirmClose();
    // Drops the ROM and its edits without asking.
    void closeRom();

    // Opens a file as the ROM, as the Open ROM command does after its dialog; true when opened.
    // The file is read off the window's thread, the window going on meanwhile; a read cancelled
    // leaves the ROM open before.
    bool openRom(const QString &path);
    // The long work of the panel off the window's thread: Find; and reading and writing files
    // (Open, Save, Export Patch), waited for with the window going on.
    BackgroundTask *searchTask() const { return m_searchTask; }
    BackgroundTask *fileTask() const { return m_session.fileTask(); }
    // The row's colours as the picks of the next Find, all chosen.
    void refreshRow();

    // The panel's two pages, for the window's sections: the ROM file with the search and its
    // hits, and the palette at the chosen place. Both stand in the panel until taken.
    QWidget *findPage() const;
    QWidget *palettePage() const;

    // What the panel shows, for the window and the tests.
    const rom::SearchResult &searchResult() const { return m_result; }
    // The view: 8 lines of 16 words from viewStart(); a swatch is a word of it by its index.
    std::size_t viewStart() const { return m_view.start(); }
    void setViewStart(std::size_t offset);
    // The selected word's ROM offset; its index in the view, -1 when it is out of view or none.
    std::optional<std::size_t> selectedOffset() const { return m_view.selected(); }
    int selectedSwatch() const;
    void selectSwatch(int index);
    // Shows a palette from its first word (a hit of Find, of a picture's or a state's palettes),
    // at the start of a line and selected: the place for the edits that follow.
    void showPaletteAt(std::size_t offset);
    // Next Hit and Previous Hit; the moves of the view by a word, a palette and a page.
    QList<QAction *> hitActions() const;
    QList<QAction *> viewActions() const;
    WordEditor *wordEditor() const;

signals:
    // After the title text changed: another ROM, Save As, or edits made, undone or saved.
    void titleChanged(const QString &title);
    // After the ROM's data changed: an edit, an undo or a redo.
    void edited();
    // After another ROM was opened, or the ROM closed: everything read from the old one is stale.
    void romReplaced();
    // A hit was activated (Return, a double click): its palette is to be shown.
    void hitActivated();
    // A new edit was made (not an undo or a redo, nor the next value of an edit going on).
    void newEdit();
    // What a command just did, for the window's status bar.
    void told(const QString &text);

private:
    void buildActions();
    void buildLayout();
    // Everything shown anew for another ROM or none: no hits, the palette from the start.
    void showNewRom();
    void openFromDialog();
    void find();
    void setFromCurrent();
    void writeRow();
    void afterEdit();
    void showInfo();
    void showHits();
    void showPalette();
    void updateActions();
    void updateTitle();
    void stepHit(int by);
    void moveView(long long bytes);
    void moveSelection(long long words);
    // Shows what a move of the view did: a refusal beeps, a move ends the edit going on.
    void followView(rom::PaletteView::Outcome outcome);
    void editSelected(std::uint16_t word);
    std::vector<std::uint16_t> chosenPicks() const;

    const palette::ScreenCurve &curve() const;
    // Write Row's words, and whether the user lets them be written where they differ from
    // what was seen.
    RowWords rowWords() const;
    bool confirmChangedWords(const RowWords &words, std::size_t at);

    ColorHost &m_host;
    forms::Dialogs &m_dialogs;
    Teller m_tell;
    RowColors m_rowColors;
    CurveOf m_curve;
    std::function<RowWords()> m_rowWords;
    std::function<void()> m_rowSeenNow;
    // The ROM file: open, save, patch and changes on disk.
    RomSession m_session;
    BackgroundTask *m_searchTask = nullptr;
    QString m_title;
    rom::SearchResult m_result;
    std::vector<ColorValue> m_row;
    bool m_searched = false;
    std::vector<std::uint16_t> m_searchPicks;
    rom::SearchOptions m_searchOptions;
    // The words shown and the one selected; a place chosen (a hit or a word) is Write Row's.
    rom::PaletteView m_view;
    // The word whose edit in the editor is still going on: its step is replaced, not added to.
    std::optional<std::size_t> m_liveAt;

    QAction *m_open = nullptr;
    QAction *m_find = nullptr;
    QAction *m_setFromCurrent = nullptr;
    QAction *m_writeRow = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QAction *m_save = nullptr;
    QAction *m_saveAs = nullptr;
    QAction *m_exportPatch = nullptr;
    QAction *m_nextHit = nullptr;
    QAction *m_previousHit = nullptr;
    QList<QAction *> m_viewMoves;

    RomFindPage *m_findPage = nullptr;
    RomPalettePage *m_palettePage = nullptr;
};

} // namespace workbench
