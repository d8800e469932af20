// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "rom/PaletteSearch.h"

#include <QStringList>
#include <QWidget>
#include <cstddef>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTreeWidget;

namespace workbench {

// The ROM's find page: the file's commands and what the ROM is, the row's colours to find with
// the search's options, and the list of hits. It shows what it is given and says which hit the
// user chose; the search itself is the panel's.
class RomFindPage final : public QWidget {
    Q_OBJECT
public:
    // The commands with a button on the page.
    struct Commands {
        QAction *open;
        QAction *save;
        QAction *saveAs;
        QAction *exportPatch;
        QAction *find;
    };
    RomFindPage(const Commands &commands, QWidget *parent);

    // What the ROM is (its name, header and checksum), or that none is open.
    void setInfo(const QString &text);

    // The colours to find, each checked, shown with its text.
    struct Pick {
        QString text;
        ColorValue color;
    };
    void showPicks(const std::vector<Pick> &picks);
    // Whether the user left the pick at `index` checked.
    bool pickChecked(int index) const;
    int pickCount() const;
    rom::SearchOptions searchOptions() const;

    // The hits, a row each: its offset and the texts of its columns (Offset, SNES Address,
    // Matched, Colors); the hit chosen stays chosen where the list is as long, without telling.
    struct HitRow {
        std::size_t offset;
        QStringList columns;
    };
    void showHits(const QString &count, const std::vector<HitRow> &rows);
    QString hitCountText() const;
    int hitCount() const;
    // The chosen hit's index, -1 when none is chosen.
    int chosenHit() const;
    // Chooses a hit, as the user would: hitChosen follows.
    void chooseHit(int index);
    QString hitOffsetText(int index) const;
    // Places the bars of the long work: the file's under the file's commands, the search's
    // under the hit count.
    void placeWork(QWidget *fileWork, QWidget *searchWork);

signals:
    // A hit was chosen: its place is to be shown.
    void hitChosen(std::size_t offset);
    // A hit was activated (Return, a double click): its palette is to be shown.
    void hitActivated();

private:
    QLabel *m_info = nullptr;
    QListWidget *m_picks = nullptr;
    QComboBox *m_order = nullptr;
    QComboBox *m_window = nullptr;
    QComboBox *m_tolerance = nullptr;
    QCheckBox *m_ignoreBit15 = nullptr;
    QLabel *m_hitCount = nullptr;
    int m_fileWorkAt = 0; // where the file's bar goes in the page's column
    QTreeWidget *m_hits = nullptr;
};

} // namespace workbench
