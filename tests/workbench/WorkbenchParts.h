// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "forms/WrappedText.h"
#include "workbench/PictureScanPanel.h"
#include "workbench/RomPanel.h"
#include "workbench/ScreenColors.h"
#include "workbench/StateScanPanel.h"
#include "workbench/SwatchStrip.h"
#include "workbench/WorkbenchWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

// A child of a window by its object name, as a test reaches it; a failure where there is none.
template <typename T> T *partOf(const QObject &owner, const char *name)
{
    // The search goes through the whole tree below the owner, and both the object name and the
    // type T must match: a widget with the right name but another class counts as not found. The
    // owner is const, yet the part comes back mutable, so a test can trigger or edit it.
    T *part = owner.findChild<T *>(QLatin1String(name));
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value. The test therefore runs on with a null pointer, and a chained call such as
    // parts(w).strip()->slotRect(0) would dereference it right after the failure is noted.
    EXPECT_NE(part, nullptr) << name;
    return part;
}

// The workbench's widgets and actions, found by their object names.
struct WorkbenchParts {
    // Borrowed, not owned: a WorkbenchParts must not outlive its window. Nothing is cached either,
    // so each accessor searches again and sees the tree as it is at that call.
    const QObject &owner;
    // Found by object name because the text changes with the last change made, for example "&Undo
    // Row Change" and then "&Undo ROM Edit".
    QAction *actUndo() const { return partOf<QAction>(owner, "actionUndo"); }
    QAction *actRedo() const { return partOf<QAction>(owner, "actionRedo"); }
    QAction *actCopySearch() const { return partOf<QAction>(owner, "actionCopySearchString"); }
    QAction *actCopyAssembler() const { return partOf<QAction>(owner, "actionCopyAsAssembler"); }
    QAction *actCopyC() const { return partOf<QAction>(owner, "actionCopyAsCArray"); }
    QAction *actPaste() const { return partOf<QAction>(owner, "actionPasteColors"); }
    QAction *actIgnoreBit15() const { return partOf<QAction>(owner, "actionIgnoreBit15WhenPasting"); }
    QAction *actAddToRow() const { return partOf<QAction>(owner, "actionAddColorToRow"); }
    QAction *actRemove() const { return partOf<QAction>(owner, "actionRemoveColor"); }
    QAction *actClear() const { return partOf<QAction>(owner, "actionClearRow"); }
    QAction *actBlend() const { return partOf<QAction>(owner, "actionBlend"); }
    QAction *actClose() const { return partOf<QAction>(owner, "actionClose"); }
    QAction *actHelp() const { return partOf<QAction>(owner, "actionWorkbenchHelp"); }
    QAction *actOpenPalette() const { return partOf<QAction>(owner, "actionOpenPalette"); }
    QAction *actSavePalette() const { return partOf<QAction>(owner, "actionSavePaletteAs"); }
    workbench::SwatchStrip *strip() const { return partOf<workbench::SwatchStrip>(owner, "rowStrip"); }
    QLineEdit *searchLine() const { return partOf<QLineEdit>(owner, "searchString"); }
    QToolButton *copyAsButton() const { return partOf<QToolButton>(owner, "copyAsButton"); }
    QSpinBox *blendSteps() const { return partOf<QSpinBox>(owner, "blendSteps"); }
    workbench::ScreenColors *screenColors() const { return partOf<workbench::ScreenColors>(owner, "screenColors"); }
    QLabel *curveLabel() const { return partOf<QLabel>(owner, "curveLabel"); }
    QPushButton *switchCurveButton() const { return partOf<QPushButton>(owner, "switchCurveButton"); }
    forms::WrappedText *currentLabel() const { return partOf<forms::WrappedText>(owner, "currentColor"); }
    QLabel *chosenLabel() const { return partOf<QLabel>(owner, "chosenSwatch"); }
    QLabel *statusLabel() const { return partOf<QLabel>(owner, "workbenchStatus"); }
    QTabWidget *sections() const { return partOf<QTabWidget>(owner, "sections"); }
    QWidget *rowPage() const { return partOf<QWidget>(owner, "rowPage"); }
    // The view the row's page scrolls in: the row's section, as its window lays it out.
    QWidget *rowView() const { return partOf<QWidget>(owner, "rowView"); }
    QSplitter *splitter() const { return partOf<QSplitter>(owner, "sectionsSplitter"); }
    workbench::RomPanel *romPanel() const { return partOf<workbench::RomPanel>(owner, "romPanel"); }
    workbench::PictureScanPanel *pictureScan() const
    {
        return partOf<workbench::PictureScanPanel>(owner, "pictureScan");
    }
    workbench::StateScanPanel *stateScan() const { return partOf<workbench::StateScanPanel>(owner, "stateScan"); }
};

// The tab of `sections` that shows `page` (which stands in a scrolled view of its own), or -1.
inline int tabOf(const QTabWidget *sections, const QWidget *page)
{
    // isAncestorOf looks through any depth of nesting, where QTabWidget::indexOf would know only
    // the outer scrolled view. It isn't true of a widget and itself, so passing a tab's own top
    // widget gives -1.
    for (int i = 0; i < sections->count(); ++i)
        if (sections->widget(i)->isAncestorOf(page))
            return i;
    return -1;
}

inline WorkbenchParts parts(const QObject &window)
{
    // Binds the reference member to the caller's window; a QObject can't be copied.
    return { window };
}
// Lets a fixture pass its window member as it stands. The pointer must hold a window, and a result
// kept across a reset() or a reopening would refer to the destroyed one, so call parts() anew each
// time.
inline WorkbenchParts parts(const std::unique_ptr<workbench::WorkbenchWindow> &window)
{
    return { *window };
}
