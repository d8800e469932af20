// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/PaletteFileCommands.h"

#include "files/AtomicSave.h"
#include "forms/OnScreen.h"
#include "forms/SystemColors.h"
#include "palette/SnesLevels.h"
#include "savestate/StateFile.h"
#include "workbench/LocalPath.h"
#include "workbench/Teller.h"

#include <algorithm>

#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace workbench {

using forms::qColor;

namespace {

using palette::PaletteFileKind;

const QString OpenTitle = QStringLiteral("Open Palette");
const QString SaveTitle = QStringLiteral("Save Palette As");

QString shown(const QString &path)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

QString kindCaption(PaletteFileKind kind)
{
    switch (kind) {
    case PaletteFileKind::Gimp:
        return QStringLiteral("GIMP Palette");
    case PaletteFileKind::Jasc:
        return QStringLiteral("JASC Palette (Text)");
    case PaletteFileKind::AdobeColorTable:
        return QStringLiteral("Adobe Color Table");
    case PaletteFileKind::RawRgb:
        return QStringLiteral("Raw RGB (768 Bytes)");
    case PaletteFileKind::SnesWords:
        return QStringLiteral("SNES Palette Words");
    }
    return {};
}

// A row drawn as its swatches side by side, in logical pixels.
QPixmap rowPicture(const std::vector<ColorValue> &row, int swatch)
{
    QPixmap picture(static_cast<int>(palette::PaletteRowLength) * swatch, swatch);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(0, 0, 0));
    for (std::size_t i = 0; i < row.size(); ++i) {
        const QRect cell(static_cast<int>(i) * swatch, 0, swatch - 1, swatch - 1);
        painter.fillRect(cell, qColor(row[i]));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    return picture;
}

QString wordsText(const std::vector<ColorValue> &row)
{
    QStringList words;
    for (ColorValue c : row) {
        const auto v = static_cast<std::uint32_t>(c);
        const Int16 word = modHSL::SnesWordOf(
            static_cast<Int16>(v & 0xFF), static_cast<Int16>((v >> 8) & 0xFF), static_cast<Int16>((v >> 16) & 0xFF));
        words << QString::fromStdString(modHSL::SnesWordText(word));
    }
    return words.join(QLatin1Char(' '));
}

// The system's reason as a sentence of the message.
QString sentence(QString why)
{
    if (!why.isEmpty())
        why[0] = why[0].toUpper();
    if (!why.isEmpty() && !why.endsWith(QLatin1Char('.')))
        why += QLatin1Char('.');
    return why;
}

} // namespace

std::optional<std::size_t> QtPaletteFileQuestions::chooseRow(
    QWidget *parent, const QString &file, const std::vector<ColorValue> &colors)
{
    QDialog dialog(parent);
    forms::keepOnScreen(&dialog);
    dialog.setObjectName(QStringLiteral("paletteRowChooser"));
    dialog.setWindowTitle(QStringLiteral("Choose a Palette Row"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *prompt = new QLabel(shown(QFileInfo(file).fileName()) + QStringLiteral(" holds ")
            + QString::number(colors.size()) + QStringLiteral(" colors. Choose the row of 16 to open:"),
        &dialog);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);

    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("rows"));
    constexpr int Swatch = 14;
    list->setIconSize(QSize(static_cast<int>(palette::PaletteRowLength) * Swatch, Swatch));
    const std::size_t rows = palette::paletteRowCount(colors.size());
    for (std::size_t r = 0; r < rows; ++r) {
        const std::vector<ColorValue> row = palette::paletteRow(colors, r);
        const std::size_t first = r * palette::PaletteRowLength;
        auto *item = new QListWidgetItem(QIcon(rowPicture(row, Swatch)),
            QStringLiteral("Row %1: colors %2 to %3").arg(r).arg(first).arg(first + row.size() - 1), list);
        item->setToolTip(wordsText(row));
    }
    list->setCurrentRow(0);
    // Wide enough for the swatches and the longest caption, without a horizontal scroll bar.
    int captionWidth = 0;
    for (int i = 0; i < list->count(); ++i)
        captionWidth = std::max(captionWidth, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
    list->setMinimumWidth(list->iconSize().width() + captionWidth + 64);
    layout->addWidget(list);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    dialog.resize(dialog.sizeHint().width(), 360);

    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return std::nullopt;
    return static_cast<std::size_t>(list->currentRow());
}

std::optional<PaletteFileKind> QtPaletteFileQuestions::chooseKind(
    QWidget *parent, const QString &file, const std::vector<PaletteFileKind> &kinds)
{
    QMessageBox box(parent);
    forms::keepOnScreen(&box);
    box.setObjectName(QStringLiteral("paletteKindQuestion"));
    box.setWindowTitle(SaveTitle);
    box.setIcon(QMessageBox::Question);
    box.setText(
        QStringLiteral("Which kind of palette should ") + shown(QFileInfo(file).fileName()) + QStringLiteral(" be?"));
    std::vector<QAbstractButton *> kindButtons;
    for (PaletteFileKind kind : kinds)
        kindButtons.push_back(box.addButton(kindCaption(kind), QMessageBox::AcceptRole));
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(qobject_cast<QPushButton *>(kindButtons.front()));
    box.exec();
    for (std::size_t i = 0; i < kindButtons.size(); ++i)
        if (box.clickedButton() == kindButtons[i])
            return kinds[i];
    return std::nullopt;
}

QString paletteOpenFilter()
{
    return QStringLiteral("All Palette Files (*.gpl;*.pal;*.act;*.bin)|*.gpl;*.pal;*.act;*.bin|"
                          "GIMP Palette (*.gpl)|*.gpl|JASC or Raw RGB Palette (*.pal)|*.pal|"
                          "Adobe Color Table (*.act)|*.act|SNES Palette Words (*.bin)|*.bin|"
                          "Emulator Save States (*.mc?;*.state*;*.bst)|*.mc?;*.state*;*.bst|All Files (*)|*");
}

QString paletteSaveFilter()
{
    return QStringLiteral("GIMP Palette (*.gpl)|*.gpl|JASC or Raw RGB Palette (*.pal)|*.pal|"
                          "Adobe Color Table (*.act)|*.act|SNES Palette Words (*.bin)|*.bin");
}

std::optional<palette::RowEntries> openPaletteRow(
    QWidget *parent, forms::Dialogs &dialogs, const savestate::StateContext &state)
{
    QtPaletteFileQuestions questions;
    return openPaletteRow(parent, dialogs, questions, state);
}

std::optional<palette::RowEntries> openPaletteRow(
    QWidget *parent, forms::Dialogs &dialogs, PaletteFileQuestions &questions, const savestate::StateContext &state)
{
    const std::optional<QString> path = dialogs.showOpen(parent, OpenTitle, paletteOpenFilter());
    if (!path)
        return std::nullopt;
    palette::PaletteReadResult read;
    // A saved state by its signature: its colour memory's 256 words, as a dump gives them.
    if (const std::optional<savestate::ColorMemoryRead> fromState
        = savestate::readSavedStateFile(localPath(*path), state)) {
        if (*fromState) {
            read.kind = palette::PaletteFileKind::SnesWords;
            for (const std::uint16_t word : *fromState->words)
                read.colors.push_back(palette::colorOf(static_cast<palette::SnesWord>(word & 0x7FFFu)));
        } else {
            read.message = fromState->message;
        }
    } else {
        read = palette::readPaletteFile(localPath(*path));
    }
    if (!read) {
        Teller(dialogs, parent, OpenTitle)
            .warning(QStringLiteral("Quillo cannot open the palette file ") + shown(*path) + QStringLiteral(".\n\n")
                + QString::fromStdString(read.message));
        return std::nullopt;
    }
    // A file of the console's words gives words, which no screen curve changes; the other
    // kinds give colours, as picked.
    const auto entriesOf = [&read](const std::vector<ColorValue> &colors) {
        if (read.kind != palette::PaletteFileKind::SnesWords)
            return palette::pickedEntries(colors);
        palette::RowEntries words;
        for (ColorValue c : colors)
            words.push_back(palette::RowEntry::ofWord(palette::wordOf(c)));
        return words;
    };
    if (read.colors.size() <= palette::PaletteRowLength)
        return entriesOf(read.colors);
    const std::optional<std::size_t> row = questions.chooseRow(parent, *path, read.colors);
    if (!row || *row >= palette::paletteRowCount(read.colors.size()))
        return std::nullopt;
    return entriesOf(palette::paletteRow(read.colors, *row));
}

std::optional<QString> savePaletteRow(QWidget *parent, forms::Dialogs &dialogs, const std::vector<ColorValue> &colors)
{
    QtPaletteFileQuestions questions;
    return savePaletteRow(parent, dialogs, colors, questions);
}

std::optional<QString> savePaletteRow(
    QWidget *parent, forms::Dialogs &dialogs, const std::vector<ColorValue> &colors, PaletteFileQuestions &questions)
{
    const Teller tell(dialogs, parent, SaveTitle);
    if (colors.empty()) {
        tell.note(QStringLiteral("The row holds no colors to save."));
        return std::nullopt;
    }
    const std::optional<QString> path
        = dialogs.showSave(parent, SaveTitle, paletteSaveFilter(), QStringLiteral("palette.gpl"));
    if (!path)
        return std::nullopt;
    const auto refuse = [&](const QString &why) {
        tell.warning(
            QStringLiteral("Quillo could not save the palette file ") + shown(*path) + QStringLiteral(".\n\n") + why);
        return std::nullopt;
    };

    const std::vector<PaletteFileKind> kinds = palette::kindsForFileName(path->toStdString());
    if (kinds.empty())
        return refuse(QStringLiteral("Its name should end in .gpl (GIMP palette), .pal (JASC or raw RGB palette), "
                                     ".act (Adobe color table) or .bin (SNES palette words)."));
    std::optional<PaletteFileKind> kind = kinds.front();
    if (kinds.size() > 1) {
        kind = questions.chooseKind(parent, *path, kinds);
        if (!kind)
            return std::nullopt;
    }
    const std::optional<std::string> bytes
        = palette::paletteFileBytes(*kind, colors, QFileInfo(*path).completeBaseName().toStdString());
    if (!bytes)
        return refuse(QStringLiteral("A ") + QString::fromStdString(std::string(palette::paletteKindName(*kind)))
            + QStringLiteral(" cannot hold ") + QString::number(colors.size()) + QStringLiteral(" colors."));

    const files::SaveOutcome saved = files::saveFile(localPath(*path), *bytes);
    if (!saved.saved)
        return refuse(sentence(QString::fromStdString(files::describe(saved.failure, true)))
            + (saved.damage.empty() ? QStringLiteral(" Any earlier file of that name is as it was.")
                                    : QStringLiteral(" ") + QString::fromStdString(saved.damage)));
    if (!saved.notes.empty())
        tell.warning(QString::fromStdString(saved.notes.front()));
    return *path;
}

} // namespace workbench
