// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/Dialogs.h"

#include "forms/OnScreen.h"
#include "forms/QtDialogState.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace forms {

void QtDialogs::beep()
{
    QApplication::beep();
}

void QtDialogs::messageBox(QWidget *parent, const QString &prompt, const QString &title, Icon icon)
{
    QMessageBox box(parent);
    keepOnScreen(&box);
    box.setWindowTitle(title);
    box.setText(prompt);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

QStringList nameFiltersFromFilter(const QString &filter)
{
    // Qt takes a name filter's patterns from its last parentheses, separated by blanks, and
    // with HideNameFilterDetails shows the filter without those parentheses. So each
    // description is followed by its own patterns in that form, and the dialog shows the
    // description exactly as given, parentheses and semicolons included.
    const QStringList items = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        QStringList patterns = items[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        filters << items[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

namespace {

// A file dialog in the given mode, showing the descriptions of `filter` exactly and starting at
// `suggested` when there is one. Any name the user types comes back, a name of no file included:
// the caller's load then fails and says so with the file's name (ExistingFile would refuse it
// inside the dialog). The chosen full path, or nothing on cancel.
std::optional<QString> runFileDialog(QWidget *parent, const QString &title, const QString &filter,
    QFileDialog::AcceptMode mode, const QString &suggested)
{
    // Made before the dialog, so that it outlives it: the dialog stores its state as it ends.
    const QtDialogStateNotStored notStored;
    QFileDialog dialog(parent, title);
    keepOnScreen(&dialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(mode);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(nameFiltersFromFilter(filter));
    if (!suggested.isEmpty())
        dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> QtDialogs::showOpen(QWidget *parent, const QString &title, const QString &filter)
{
    return runFileDialog(parent, title, filter, QFileDialog::AcceptOpen, QString());
}

std::optional<QString> QtDialogs::showSave(
    QWidget *parent, const QString &title, const QString &filter, const QString &suggested)
{
    return runFileDialog(parent, title, filter, QFileDialog::AcceptSave, suggested);
}

Dialogs::SaveAnswer QtDialogs::askSaveChanges(QWidget *parent, const QString &prompt, const QString &title)
{
    QMessageBox box(parent);
    keepOnScreen(&box);
    box.setWindowTitle(title);
    box.setText(prompt);
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

int QtDialogs::askChoice(QWidget *parent, const QString &prompt, const QString &title, const QStringList &choices)
{
    QMessageBox box(parent);
    keepOnScreen(&box);
    box.setWindowTitle(title);
    box.setText(prompt);
    box.setIcon(QMessageBox::Warning);
    QList<QAbstractButton *> buttons;
    for (int i = 0; i < choices.size(); ++i) {
        const bool last = i == choices.size() - 1;
        buttons << box.addButton(choices[i], last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    }
    if (!buttons.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.front()));
        box.setEscapeButton(buttons.back());
    }
    box.exec();
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    return chosen < 0 ? static_cast<int>(choices.size()) - 1 : static_cast<int>(chosen);
}

} // namespace forms
