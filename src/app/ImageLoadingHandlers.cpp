// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/ImageControl.h"
#include "viewer/ImageLoading.h"
#include "viewer/PictureLoader.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

void frmColorRef::wireImageLoading()
{
    connect(mnu_picture, &QAction::triggered, this, &frmColorRef::mnu_picture_Click);
    connect(mnuPasteImage, &QAction::triggered, this, &frmColorRef::mnuPasteImage_Click);
    // A file dragged anywhere onto the window is the window's to open. The controls that take
    // drops of their own (the text boxes take dragged text) hand file drags to the window.
    setAcceptDrops(true);
    for (QWidget *control : findChildren<QWidget *>())
        if (control->acceptDrops())
            control->installEventFilter(this);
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
    CommonDialog1.Filter = viewer::imageFileFilter();
    if (!CommonDialog1.ShowOpen(*m_services.dialogs, this))
        return;
    // The dialog's FileName, read again by each step that needs it.
    openImageFile(CommonDialog1.FileName, AtStartUp);
}

void frmColorRef::openImageFile(const QString &path, bool AtStartUp)
{
    const std::optional<int> failure = loadChosenPicture(path, AtStartUp);
    if (!failure)
        return;
    // What ran before the failing step stays done.
    Image2->clearPicture();
    m_services.dialogs->messageBox(this, QStringLiteral("Cannot use the image file ") + path,
        QStringLiteral("Err number ") + QString::number(*failure), forms::Dialogs::Icon::Information);
}

// The steps after the dialog, in order; the number of the failure that stopped them, if any.
std::optional<int> frmColorRef::loadChosenPicture(const QString &path, bool AtStartUp)
{
    if (AtStartUp) {
        OnTop = std::make_unique<clsOnTop>();
        OnTop->MakeNormal(winId());
    }

    // The trial load, so that a file that cannot be used never touches the viewer.
    viewer::LoadResult trial = viewer::loadPicture(path);
    if (!trial.ok())
        return trial.number();
    Image2->setPicture(trial.picture());
    trial = viewer::LoadResult();
    Image2->clearPicture();

    if (afterTrialLoad)
        afterTrialLoad();

    const bool wasStretched = Image1->Stretch();
    Image1->setStretch(false);
    // A second load of the same file.
    viewer::LoadResult second = viewer::loadPicture(path);
    if (!second.ok()) {
        // The file changed since the trial. The earlier picture stays as it was shown:
        // left unstretched, a zoomed picture would be drawn at its natural size while the
        // control and the scroll bars kept the zoomed size.
        Image1->setStretch(wasStretched);
        return second.number();
    }
    const QImage picture = second.picture();
    second = viewer::LoadResult();
    return showLoadedPicture(picture);
}

// A loaded picture into the viewer at its natural size, the view reset; the number of the
// failure that stopped the steps, if any.
std::optional<int> frmColorRef::showLoadedPicture(const QImage &picture)
{
    // Takes the picture's natural size, since Stretch is off.
    Image1->setStretch(false);
    Image1->setPicture(picture);
    Image1->setStretch(true);
    Image1->setEnabled(true);
    emit pictureShown();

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

void frmColorRef::mnuPasteImage_Click()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    std::optional<int> failure;
    if (const std::optional<viewer::EncodedPicture> encoded = viewer::encodedPictureOf(mime)) {
        // The loader decodes it, with every check and number of a load from a file, and
        // refuses a picture too large by its header before anything of that size is allocated.
        const viewer::LoadResult pasted = viewer::decodePicture(encoded->bytes, encoded->subtype);
        failure = pasted.ok() ? showLoadedPicture(pasted.picture()) : std::optional<int>(pasted.number());
    } else if (mime && mime->hasImage()) {
        // An image this program's own process put there, already decoded.
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        if (image.isNull()) {
            m_services.dialogs->beep();
            return;
        }
        const std::optional<viewer::LoadResult> refused = viewer::refuseIfTooLarge(image.width(), image.height());
        failure = refused ? std::optional<int>(refused->number()) : showLoadedPicture(image);
    } else {
        m_services.dialogs->beep();
        return;
    }
    if (failure)
        m_services.dialogs->messageBox(this, QStringLiteral("Cannot use the pasted image"),
            QStringLiteral("Err number ") + QString::number(*failure), forms::Dialogs::Icon::Information);
}

bool frmColorRef::fileDragEvent(QEvent *event)
{
    return viewer::answerFileDrag(event, this, [this](const QString &file) { openImageFile(file, false); });
}

bool frmColorRef::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picColor && viewportWheel(event))
        return true;
    if (watched != this && watched->isWidgetType() && fileDragEvent(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}
