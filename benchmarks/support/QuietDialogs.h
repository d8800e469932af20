// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "forms/Dialogs.h"

#include <cstdio>

// Dialogs for a measured run: the start-up Open dialog is cancelled at once, a message box is
// printed instead of waiting for a user, a beep is nothing.
class QuietDialogs final : public forms::Dialogs {
public:
    void beep() override { }
    void messageBox(QWidget *, const QString &prompt, const QString &, Icon) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(prompt));
    }
    std::optional<QString> showOpen(QWidget *, const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> showSave(QWidget *, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    SaveAnswer askSaveChanges(QWidget *, const QString &, const QString &) override { return SaveAnswer::Cancel; }
    int askChoice(QWidget *, const QString &, const QString &, const QStringList &choices) override
    {
        return static_cast<int>(choices.size()) - 1;
    }
};
