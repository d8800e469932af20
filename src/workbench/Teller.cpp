// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/Teller.h"

namespace workbench {

void Teller::status(const QString &text) const
{
    if (m_status)
        m_status(text);
}

void Teller::box(const QString &text, const QString &caption, Icon icon) const
{
    m_dialogs.messageBox(m_parent, text, caption.isEmpty() ? m_caption : caption, icon);
}

} // namespace workbench
