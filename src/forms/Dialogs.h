// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace forms {

/// The modal dialogs and the beep the window uses, behind an interface so that tests can
/// answer them and count beeps. QtDialogs is the real one.
class Dialogs {
public:
    enum class Icon { None, Information, Warning, Critical };

    virtual ~Dialogs() = default;
    /// The platform's default beep for a refused action.
    virtual void beep() = 0;
    /// A modal message box with a single OK button; returns when dismissed.
    virtual void messageBox(QWidget *parent, const QString &prompt, const QString &title, Icon icon) = 0;
    /// The Open dialog. `filter` is "description|pattern|description|pattern|...".
    /// Returns the full path of the chosen or typed file, which need not exist, or nothing
    /// when the user cancels.
    virtual std::optional<QString> showOpen(QWidget *parent, const QString &title, const QString &filter) = 0;

    /// The Save dialog, starting at `suggested` (a path or a bare name); `filter` as for showOpen.
    /// Asks before replacing an existing file. Returns the chosen full path, or nothing on cancel.
    virtual std::optional<QString> showSave(
        QWidget *parent, const QString &title, const QString &filter, const QString &suggested)
        = 0;

    enum class SaveAnswer { Save, Discard, Cancel };
    /// Asks what to do with unsaved work before it would be dropped: Save, Discard or Cancel.
    virtual SaveAnswer askSaveChanges(QWidget *parent, const QString &prompt, const QString &title) = 0;

    /// Asks a question answered by one of `choices` (button captions, the first the default,
    /// the last the one Escape gives); the index of the one chosen.
    virtual int askChoice(QWidget *parent, const QString &prompt, const QString &title, const QStringList &choices) = 0;
};

class QtDialogs final : public Dialogs {
public:
    void beep() override;
    void messageBox(QWidget *parent, const QString &prompt, const QString &title, Icon icon) override;
    std::optional<QString> showOpen(QWidget *parent, const QString &title, const QString &filter) override;
    std::optional<QString> showSave(
        QWidget *parent, const QString &title, const QString &filter, const QString &suggested) override;
    SaveAnswer askSaveChanges(QWidget *parent, const QString &prompt, const QString &title) override;
    int askChoice(QWidget *parent, const QString &prompt, const QString &title, const QStringList &choices) override;
};

/// "desc|pattern|desc|pattern" as Qt's name filters: "desc (patterns separated by blanks)",
/// for a dialog with QFileDialog::HideNameFilterDetails, which then shows each desc exactly.
QStringList nameFiltersFromFilter(const QString &filter);

} // namespace forms
