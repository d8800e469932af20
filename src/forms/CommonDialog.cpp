// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/CommonDialog.h"

#include "forms/Dialogs.h"

namespace forms {

bool CommonDialog::ShowOpen(Dialogs &dialogs, QWidget *parent)
{
    const std::optional<QString> chosen = dialogs.showOpen(parent, DialogTitle, Filter);
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

} // namespace forms
