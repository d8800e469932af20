// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QString>

class QWidget;

namespace forms {

class Dialogs;

// The Open-dialog control: the settings given before ShowOpen, and FileName, which keeps the
// chosen file's full path from one use to the next (a cancel leaves it as it was).
class CommonDialog final {
public:
    // Whether a cancel is a failure of ShowOpen. ShowOpen reports a cancel by returning false
    // either way; the field is kept because the window sets it as designed.
    bool CancelError = false;
    QString DialogTitle;
    // "description|pattern|description|pattern|..."
    QString Filter;
    QString FileName;

    // Shows the Open dialog modally through `dialogs`. True when a file was chosen; its full
    // path is then in FileName.
    bool ShowOpen(Dialogs &dialogs, QWidget *parent);
};

} // namespace forms
