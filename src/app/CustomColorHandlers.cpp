// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The window's custom colours: the button that opens the colour dialog, its swatch, and the
// stored colours read at start-up and written when the window closes.
#include "app/frmColorRef.h"
#include "customcolors/ColorDialog.h"
#include "customcolors/StoredColors.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"

#include <QAbstractButton>

#include <exception>

void frmColorRef::wireCustomColors()
{
    if (auto *button = qobject_cast<QAbstractButton *>(cmdChange))
        connect(button, &QAbstractButton::clicked, this, &frmColorRef::cmdChange_Click);
}

void frmColorRef::loadCustomColors()
{
    // A settings file that cannot be read is told now, while the user can still put it right:
    // the save as the window closes would fail the same way, and the session's colours with it.
    const std::string problem = modINI::LoadCustomColors();
    if (problem.empty() || !m_services.dialogs)
        return;
    m_services.dialogs->messageBox(this,
        QString::fromStdString(problem)
            + QStringLiteral("\n\nThe custom colors start as the defaults, and the custom colors of this session "
                             "cannot be kept when the window closes unless the file is put right."),
        windowTitle(), forms::Dialogs::Icon::Warning);
}

void frmColorRef::saveCustomColors()
{
    const modINI::SaveResult saved = modINI::SaveCustomColors();
    if (!m_services.dialogs)
        return;
    // Saved, but not as the user left it (another user's file is now this user's): said where a
    // failure would be, as the window closes.
    if (saved) {
        if (!saved.Note.empty())
            m_services.dialogs->messageBox(
                this, QString::fromStdString(saved.Note), windowTitle(), forms::Dialogs::Icon::Warning);
        return;
    }
    // The old file is still whole; only this run's colours are lost, and the user hears of it.
    m_services.dialogs->messageBox(this,
        QString::fromStdString(saved.Message) + QStringLiteral("\n\nThe custom colors of this session are lost."),
        windowTitle(), forms::Dialogs::Icon::Critical);
}

void frmColorRef::cmdChange_Click()
{
    if (!m_services.colorChooser)
        return;
    // Any failure ends the handler at once, silently.
    try {
        const modColorDialog::ColorDialogResult result
            = modColorDialog::ShowColorDialog(this, DialogColor, *m_services.colorChooser);
        // The whole result is kept: a cancelled dialog leaves 0, so the next one opens on black.
        DialogColor = result.Color;
        DialogCancelled = result.Cancelled;
        if (DialogCancelled)
            return;
        Picture1->setBackColor(DialogColor);
        // The current colour is unchanged; the readouts show it anew.
        Update_Readouts();
    } catch (const std::exception &) { }
}
