// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/RomPalettePage.h"

#include "workbench/WordEditor.h"
#include "workbench/WordGrid.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace workbench {

// Builds the palette page as one column: the place label, the stretching word grid, the view
// moves' buttons, the selected word's text, the word editor and the edits' buttons. The actions
// come from the caller and keep their owner; each button only mirrors one. The page decides
// nothing itself: its owner fills the labels through the two setters and reaches the grid and the
// editor through their accessors.
RomPalettePage::RomPalettePage(const QList<QAction *> &viewMoves, const QList<QAction *> &edits, QWidget *parent)
    : QWidget(parent)
{
    // Buttons in a grid two high, filled down the columns, or two wide, filled across the rows.
    const auto buttons = [this](const QList<QAction *> &actions, bool down, int stretchColumn) {
        auto *grid = new QGridLayout;
        grid->setSpacing(2);
        int place = 0;
        for (QAction *a : actions) {
            auto *b = new QToolButton(this);
            b->setDefaultAction(a);
            // Filled down, place 3 goes to row 1, column 1 and place 4 starts column 2 at row 0;
            // filled across, place 2 starts row 1.
            grid->addWidget(b, down ? place % 2 : place / 2, down ? place / 2 : place % 2);
            ++place;
        }
        // The stretching column must lie past the last button, so that it takes the spare width:
        // six moves fill columns 0 to 2 and pass 3, four edits fill columns 0 and 1 and pass 2.
        grid->setColumnStretch(stretchColumn, 1);
        return grid;
    };
    auto *layout = new QVBoxLayout(this);
    m_place = new QLabel(this);
    m_place->setObjectName(QStringLiteral("romPaletteLabel"));
    m_place->setWordWrap(true);
    layout->addWidget(m_place);
    m_grid = new WordGrid(this);
    m_grid->setObjectName(QStringLiteral("romWords"));
    // The page shown, the keys go to the words.
    setFocusProxy(m_grid);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons(viewMoves, true, 3));

    m_selected = new QLabel(this);
    m_selected->setObjectName(QStringLiteral("romSelected"));
    m_selected->setWordWrap(true);
    m_selected->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_selected);
    m_wordEditor = new WordEditor(this);
    layout->addWidget(m_wordEditor);
    layout->addLayout(buttons(edits, false, 2));
}

void RomPalettePage::setPlaceText(const QString &text)
{
    m_place->setText(text);
}

void RomPalettePage::setSelectedText(const QString &text)
{
    m_selected->setText(text);
}

} // namespace workbench
