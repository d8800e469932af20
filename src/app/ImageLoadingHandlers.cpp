// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/ImageControl.h"
#include "viewer/PictureLoader.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// Seven pairs of a description and its patterns. PCX has no pair of its own.
const QString ImageFileFilter = QStringLiteral(
    "All Image Files (*.pcx;*.bmp;*.jpg;*.gif;*.ico;*.dib;*.wmf)|*.pcx;*.bmp;*.jpg;*.gif;*.ico;*.dib;*.wmf|"
    "Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|Icon (*.ico)|*.ico|DIB (*.dib)|*.dib|"
    "Windows Meta File (*.wmf)|*.wmf");

// A picture as a file holds it, which another program put on the clipboard: its bytes, and
// the subtype of its format ("png" for "image/png").
struct EncodedPicture {
    QByteArray bytes;
    QString subtype;
};

// The clipboard's best format that holds a picture file's bytes, if any. Each format asked for
// is a transfer from the program that holds the clipboard, so each is read once.
std::optional<EncodedPicture> encodedPictureOf(const QMimeData *mime)
{
    if (!mime)
        return std::nullopt;
    QStringList formats = mime->formats();
    // Lossless first; then whatever else is a picture.
    for (const char *preferred : { "image/bmp", "image/x-bmp", "image/png" }) {
        const qsizetype at = formats.indexOf(QLatin1StringView(preferred));
        if (at > 0)
            formats.move(at, 0);
    }
    for (const QString &f : formats) {
        if (!f.startsWith(QLatin1StringView("image/")))
            continue;
        QByteArray bytes = mime->data(f);
        if (!bytes.isEmpty())
            return EncodedPicture { std::move(bytes), f.mid(6) };
    }
    return std::nullopt;
}

} // namespace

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
    CommonDialog1.Filter = ImageFileFilter;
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
    if (const std::optional<EncodedPicture> encoded = encodedPictureOf(mime)) {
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

std::optional<QString> frmColorRef::droppedFile(const QDropEvent &event) const
{
    const QMimeData *mime = event.mimeData();
    if (!mime || !mime->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1)
        return std::nullopt;
    const QUrl &url = urls.front();
    // A file URL naming another host is not a file of this machine.
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1StringView("localhost")))
        return std::nullopt;
    const QString path = url.toLocalFile();
    if (path.isEmpty() || QFileInfo(path).isDir())
        return std::nullopt;
    // A source that offers only to move the file would delete it once the drop is taken.
    if (!(event.possibleActions() & Qt::CopyAction))
        return std::nullopt;
    return path;
}

bool frmColorRef::fileDragEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!drag->mimeData() || !drag->mimeData()->hasUrls())
            return false;
        if (droppedFile(*drag)) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            // No drop cursor, and no drop follows.
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData() || !drop->mimeData()->hasUrls())
            return false;
        const std::optional<QString> path = droppedFile(*drop);
        if (!path) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // After the drop has been answered: the failure box is modal, and the source waits
        // for the answer.
        QTimer::singleShot(0, this, [this, file = *path] { openImageFile(file, false); });
        return true;
    }
    default:
        return false;
    }
}

bool frmColorRef::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this && watched->isWidgetType() && fileDragEvent(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}
