// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The commands that act on the window itself: stacking, the help panel and the About box.
#include "app/HelpText.h"
#include "app/frmColorRef.h"
#include "forms/Dialogs.h"
#include "forms/TextBox.h"

#include <QAction>
#include <QWindow>

void frmColorRef::wireWindowCommands()
{
    // The help text as designed, CR LF line ends included: the text box turns each CR LF into
    // a line break of its own, so the panel shows one paragraph a line.
    Text2->setPlainText(helpText());
    connect(mnuTop, &QAction::triggered, this, &frmColorRef::mnuTop_Click);
    connect(mnuNotTop, &QAction::triggered, this, &frmColorRef::mnuNotTop_Click);
    connect(mnuQuilloHelp, &QAction::triggered, this, &frmColorRef::mnuQuilloHelp_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmColorRef::mnuAbout_Click);
    connect(Text2, &forms::MultiLineTextBox::DblClick, this, &frmColorRef::Text2_DblClick);
}

WId frmColorRef::hWnd()
{
    winId();
    return windowHandle()->winId();
}

void frmColorRef::mnuTop_Click()
{
    if (!OnTop)
        OnTop = std::make_unique<clsOnTop>();
    OnTop->MakeTopMost(hWnd());
}

void frmColorRef::mnuNotTop_Click()
{
    if (!OnTop)
        OnTop = std::make_unique<clsOnTop>();
    OnTop->MakeNormal(hWnd());
}

// Showing the panel changes nothing else: the focus, the text's scroll position and the
// user's edits stay as they were.
void frmColorRef::mnuQuilloHelp_Click()
{
    Frame1->setVisible(true);
}

void frmColorRef::Text2_DblClick()
{
    Frame1->setVisible(false);
}

void frmColorRef::mnuAbout_Click()
{
    m_services.dialogs->messageBox(this, aboutText(), aboutTitle(), forms::Dialogs::Icon::None);
}
