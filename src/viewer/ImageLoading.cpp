// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "viewer/ImageLoading.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace viewer {

QString imageFileFilter()
{
    // The first seven kinds predate PNG, the kind emulators save their screenshots in: it is
    // among all pictures, and an entry of its own after the seven, so that a folder of
    // screenshots does not look empty.
    return QStringLiteral(
        "All Image Files "
        "(*.pcx;*.bmp;*.jpg;*.gif;*.ico;*.dib;*.wmf;*.png)|*.pcx;*.bmp;*.jpg;*.gif;*.ico;*.dib;*.wmf;*.png|"
        "Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|Icon (*.ico)|*.ico|DIB (*.dib)|*.dib|"
        "Windows Meta File (*.wmf)|*.wmf|PNG (*.png)|*.png");
}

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

std::optional<QString> droppedFile(const QDropEvent &event)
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

bool answerFileDrag(QEvent *event, QObject *context, const std::function<void(const QString &)> &open)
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
        QTimer::singleShot(0, context, [open, file = *path] { open(file); });
        return true;
    }
    default:
        return false;
    }
}

} // namespace viewer
