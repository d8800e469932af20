// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QLabel;

namespace workbench {

class WordEditor;
class WordGrid;

// The ROM's palette page: the palettes at a place as a grid of words, the moves of the view,
// the selected word in words and in an editor, and the commands that write colours. The keys go
// to the grid while the page is shown; what the grid and the editor ask is the panel's to do.
class RomPalettePage final : public QWidget {
    Q_OBJECT
public:
    RomPalettePage(const QList<QAction *> &viewMoves, const QList<QAction *> &edits, QWidget *parent);

    WordGrid *grid() const { return m_grid; }
    WordEditor *wordEditor() const { return m_wordEditor; }
    // Where the palettes shown stand, and what is selected (both may be empty).
    void setPlaceText(const QString &text);
    void setSelectedText(const QString &text);

private:
    QLabel *m_place = nullptr;
    WordGrid *m_grid = nullptr;
    QLabel *m_selected = nullptr;
    WordEditor *m_wordEditor = nullptr;
};

} // namespace workbench
