// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "forms/Dialogs.h"

#include <QString>
#include <cstddef>
#include <functional>

class QWidget;

namespace workbench {

// How every part of the workbench tells the user what happened, by one rule: what a command did
// or the state to keep in sight goes to the status line (the window's status bar), replaced by
// the next thing told; what the user must read or act on before going on (a failure, a warning
// about their file, a note about what a command could not do) is a message box through the
// dialogs, over the part, captioned with the part's name unless a command names its own.
class Teller {
public:
    using StatusLine = std::function<void(const QString &)>;

    Teller(forms::Dialogs &dialogs, QWidget *parent, QString caption, StatusLine status = {})
        : m_dialogs(dialogs), m_parent(parent), m_caption(std::move(caption)), m_status(std::move(status))
    { }
    void setStatusLine(StatusLine status) { m_status = std::move(status); }
    // The same rule over another window (a box of the workbench shown over the main window).
    Teller over(QWidget *parent) const { return Teller(m_dialogs, parent, m_caption, m_status); }

    // To the status line.
    void status(const QString &text) const;
    // Message boxes: a failure, a warning, a note.
    void failure(const QString &text, const QString &caption = {}) const { box(text, caption, Icon::Critical); }
    void warning(const QString &text, const QString &caption = {}) const { box(text, caption, Icon::Warning); }
    void note(const QString &text, const QString &caption = {}) const { box(text, caption, Icon::Information); }

private:
    using Icon = forms::Dialogs::Icon;
    void box(const QString &text, const QString &caption, Icon icon) const;

    forms::Dialogs &m_dialogs;
    QWidget *m_parent;
    QString m_caption;
    StatusLine m_status;
};

// A count with its noun, the singular for one: "1 palette", "3 palettes", "0 colors".
inline QString counted(std::size_t n, const char *one, const char *many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

} // namespace workbench
