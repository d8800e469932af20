// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QDialog>

class QTextBrowser;

namespace workbench {

// The workbench's own help page: its whole path from picked colours to a patch, with the keys
// of each step. One window, shown again (not made anew) each time it is asked for, and kept
// within the available area of the workbench's screen.
class WorkbenchHelp final : public QDialog {
    Q_OBJECT
public:
    explicit WorkbenchHelp(QWidget *parent);
    // Shows the page beside or over `owner`, wholly on the owner's screen.
    void showOver(QWidget *owner);
    QTextBrowser *page = nullptr;
};

} // namespace workbench
