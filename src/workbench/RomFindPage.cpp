// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/RomFindPage.h"

#include "forms/SystemColors.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace workbench {

// Builds the page on which a search in the ROM is set up and its hits are listed; the searching is
// done elsewhere. The commands come in as actions, the row's colours are filled in as checked
// picks, and the settings are read back as search options. Results arrive as finished rows of
// text, each carrying its offset, and choosing a row sends that offset out as a signal. Rows are
// addressed by index throughout, so picks and hits keep the order in which they were given.
RomFindPage::RomFindPage(const Commands &commands, QWidget *parent) : QWidget(parent)
{
    // The tool button takes its text, icon and enabled state from the action and follows them, so
    // the page never has to update its buttons.
    const auto button = [this](QAction *action) {
        auto *b = new QToolButton(this);
        b->setDefaultAction(action);
        return b;
    };
    auto *layout = new QVBoxLayout(this);

    auto *file = new QHBoxLayout;
    for (QAction *a : { commands.open, commands.save, commands.saveAs, commands.exportPatch })
        file->addWidget(button(a));
    file->addStretch();
    layout->addLayout(file);
    // The position right below the file buttons, 1 at this point as only their row has been added.
    // placeWork inserts there later and pushes the info text down.
    m_fileWorkAt = layout->count();

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("romInfo"));
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_info->setWordWrap(true);
    layout->addWidget(m_info);

    auto *findBox = new QGroupBox(QStringLiteral("Find"), this);
    auto *findLayout = new QHBoxLayout(findBox);
    m_picks = new QListWidget(findBox);
    m_picks->setObjectName(QStringLiteral("romPicks"));
    m_picks->setMaximumHeight(120);
    m_picks->setToolTip(QStringLiteral("The row's colours; the checked ones are searched for"));
    findLayout->addWidget(m_picks, 1);
    auto *options = new QFormLayout;
    m_order = new QComboBox(findBox);
    m_order->setObjectName(QStringLiteral("romFindOrder"));
    m_order->addItems({ QStringLiteral("Any order"), QStringLiteral("In order") });
    options->addRow(QStringLiteral("Order:"), m_order);
    m_window = new QComboBox(findBox);
    m_window->setObjectName(QStringLiteral("romFindWindow"));
    // The number is stored as the item's data, which searchOptions reads, so the text can change
    // freely. Index 2, set below, is 16 colors.
    for (const int n : { 4, 8, 16, 256 })
        m_window->addItem(QStringLiteral("%1 colors").arg(n), n);
    m_window->setCurrentIndex(2);
    options->addRow(QStringLiteral("Window:"), m_window);
    m_tolerance = new QComboBox(findBox);
    m_tolerance->setObjectName(QStringLiteral("romFindTolerance"));
    m_tolerance->addItems({ QStringLiteral("Exact"), QStringLiteral("1 level"), QStringLiteral("2 levels") });
    options->addRow(QStringLiteral("Tolerance:"), m_tolerance);
    m_ignoreBit15 = new QCheckBox(QStringLiteral("Ignore bit 15"), findBox);
    m_ignoreBit15->setObjectName(QStringLiteral("romFindIgnoreBit15"));
    m_ignoreBit15->setChecked(true);
    options->addRow(m_ignoreBit15);
    options->addRow(button(commands.find));
    findLayout->addLayout(options);
    // A window of words is what an unordered search looks in: in order, the picks are the span.
    connect(m_order, &QComboBox::currentIndexChanged, this, [this](int index) { m_window->setEnabled(index == 0); });
    layout->addWidget(findBox);

    m_hitCount = new QLabel(this);
    m_hitCount->setObjectName(QStringLiteral("romHitCount"));
    layout->addWidget(m_hitCount);
    m_hits = new QTreeWidget(this);
    m_hits->setObjectName(QStringLiteral("romHits"));
    m_hits->setRootIsDecorated(false);
    m_hits->setUniformRowHeights(true);
    m_hits->setHeaderLabels({ QStringLiteral("Offset"), QStringLiteral("SNES Address"), QStringLiteral("Matched"),
        QStringLiteral("Colors") });
    m_hits->header()->setStretchLastSection(true);
    // The current item is null when the list loses its selection; no signal goes out then.
    connect(m_hits, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (current)
            emit hitChosen(static_cast<std::size_t>(current->data(0, Qt::UserRole).toULongLong()));
    });
    // Return or a double click on a hit: on to its palette.
    connect(m_hits, &QTreeWidget::itemActivated, this, &RomFindPage::hitActivated);
    layout->addWidget(m_hits, 1);
}

void RomFindPage::setInfo(const QString &text)
{
    m_info->setText(text);
}

void RomFindPage::showPicks(const std::vector<Pick> &picks)
{
    // The picks are built anew with each one checked, so ticks the user had removed do not survive
    // a change of the row.
    m_picks->clear();
    for (const Pick &p : picks) {
        auto *item = new QListWidgetItem(p.text, m_picks);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        item->setData(Qt::DecorationRole, forms::qColor(p.color));
    }
}

bool RomFindPage::pickChecked(int index) const
{
    const QListWidgetItem *item = m_picks->item(index);
    // An index outside the list gives a null item and counts as not checked.
    return item && item->checkState() == Qt::Checked;
}

int RomFindPage::pickCount() const
{
    return m_picks->count();
}

rom::SearchOptions RomFindPage::searchOptions() const
{
    rom::SearchOptions o;
    o.anyOrder = m_order->currentIndex() == 0;
    // The size comes from the item's data, so the third entry gives 16 and not 2. It is filled in
    // even when the search is in order and the box is disabled.
    o.window = static_cast<std::size_t>(m_window->currentData().toInt());
    // The index is itself the number of levels: "Exact" is 0, "2 levels" is 2.
    o.tolerance = m_tolerance->currentIndex();
    o.ignoreBit15 = m_ignoreBit15->isChecked();
    return o;
}

void RomFindPage::showHits(const QString &count, const std::vector<HitRow> &rows)
{
    // Read before clear, which takes the current item away.
    const int current = chosenHit();
    // Refilling would otherwise emit hitChosen for rows the user did not choose. The block lasts
    // to the end of the function, so putting the selection back is silent too.
    const QSignalBlocker quiet(m_hits);
    m_hits->clear();
    m_hitCount->setText(count);
    for (const HitRow &row : rows) {
        auto *item = new QTreeWidgetItem(m_hits, row.columns);
        item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(row.offset));
    }
    // The selection returns by row, not by offset: with row 3 chosen before, a new list of 5 has
    // row 3 chosen again, while a list of 2 gets no selection from here.
    if (current >= 0 && current < m_hits->topLevelItemCount())
        m_hits->setCurrentItem(m_hits->topLevelItem(current));
}

QString RomFindPage::hitCountText() const
{
    return m_hitCount->text();
}

int RomFindPage::hitCount() const
{
    return m_hits->topLevelItemCount();
}

int RomFindPage::chosenHit() const
{
    // -1 stands for no chosen hit, which showHits relies on.
    return m_hits->currentItem() ? m_hits->indexOfTopLevelItem(m_hits->currentItem()) : -1;
}

void RomFindPage::chooseHit(int index)
{
    // An index outside the list is ignored. Unlike the refill in showHits, a change of row here
    // does emit hitChosen.
    if (QTreeWidgetItem *item = m_hits->topLevelItem(index))
        m_hits->setCurrentItem(item);
}

QString RomFindPage::hitOffsetText(int index) const
{
    const QTreeWidgetItem *item = m_hits->topLevelItem(index);
    return item ? item->text(0) : QString();
}

void RomFindPage::placeWork(QWidget *fileWork, QWidget *searchWork)
{
    // The cast holds because the constructor gives the page a QVBoxLayout; another kind of layout
    // there would break it.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->insertWidget(m_fileWorkAt, fileWork);
    // Looked up after the first insertion, which has moved the hit count down by one. The search's
    // progress thus lands between the count and the list, and the layout makes the page the parent
    // of both widgets.
    column->insertWidget(column->indexOf(m_hitCount) + 1, searchWork);
}

} // namespace workbench
