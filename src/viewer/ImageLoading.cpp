// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/ImageControl.h"
#include "viewer/PictureLoader.h"

#include <QAction>

namespace {

// Seven pairs of a description and its patterns. PCX has no pair of its own.
const QString ImageFileFilter = QStringLiteral(
    "All Image Files (*.pcx;*.bmp;*.jpg;*.gif;*.ico;*.dib;*.wmf)|*.pcx;*.bmp;*.jpg;*.gif;*.ico;*.dib;*.wmf|"
    "Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|Icon (*.ico)|*.ico|DIB (*.dib)|*.dib|"
    "Windows Meta File (*.wmf)|*.wmf");

} // namespace

void frmColorRef::wireImageLoading()
{
    connect(mnu_picture, &QAction::triggered, this, &frmColorRef::mnu_picture_Click);
}

void frmColorRef::mnu_picture_Click()
{
    Open_Image_File(false);
}

// Lets the user pick a picture and shows it at its natural size with the zoom and scroll
// state reset. A cancel changes nothing; a file that cannot be used is named in a message box
// and the earlier picture stays as it was.
void frmColorRef::Open_Image_File(bool AtStartUp)
{
    CommonDialog1.CancelError = true;
    // From here to the dialog's return, any failure, the cancel included, ends this silently.
    CommonDialog1.DialogTitle = QStringLiteral("Open Image File");
    CommonDialog1.Filter = ImageFileFilter;
    if (!CommonDialog1.ShowOpen(*m_services.dialogs, this))
        return;

    const std::optional<int> failure = loadChosenPicture(AtStartUp);
    if (!failure)
        return;
    // What ran before the failing step stays done.
    Image2->clearPicture();
    m_services.dialogs->messageBox(this, QStringLiteral("Cannot use the image file ") + CommonDialog1.FileName,
        QStringLiteral("Err number ") + QString::number(*failure), forms::Dialogs::Icon::Information);
}

// The steps after the dialog, in order; the number of the failure that stopped them, if any.
std::optional<int> frmColorRef::loadChosenPicture(bool AtStartUp)
{
    if (AtStartUp) {
        OnTop = std::make_unique<clsOnTop>();
        OnTop->MakeNormal(winId());
    }

    // The trial load, so that a file that cannot be used never touches the viewer.
    viewer::LoadResult trial = viewer::loadPicture(CommonDialog1.FileName);
    if (!trial.ok())
        return trial.number();
    Image2->setPicture(trial.picture());
    trial = viewer::LoadResult();
    Image2->clearPicture();

    if (afterTrialLoad)
        afterTrialLoad();

    const bool wasStretched = Image1->Stretch();
    Image1->setStretch(false);
    // A second load of the same file, its name read from the dialog again.
    viewer::LoadResult second = viewer::loadPicture(CommonDialog1.FileName);
    if (!second.ok()) {
        // The file changed since the trial. The earlier picture stays as it was shown:
        // left unstretched, a zoomed picture would be drawn at its natural size while the
        // control and the scroll bars kept the zoomed size.
        Image1->setStretch(wasStretched);
        return second.number();
    }
    // Takes the picture's natural size, since Stretch is off.
    Image1->setPicture(second.picture());
    second = viewer::LoadResult();
    Image1->setStretch(true);
    Image1->setEnabled(true);

    // An overhang of 32767.5 pixels or more does not fit a scroll bar: the picture is shown,
    // but the scroll values and ZoomLevel keep their old values.
    try {
        Set_Scrolls();
    } catch (const OverflowError &) {
        return OverflowError::Number;
    }
    HScroll1->setValue16(1);
    VScroll1->setValue16(1);
    ZoomLevel = 0;
    return std::nullopt;
}
