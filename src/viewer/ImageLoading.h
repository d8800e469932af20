// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QDropEvent;
class QEvent;
class QMimeData;
class QObject;

// Where the viewer's pictures come from besides the Open dialog: the dialog's filter, the
// clipboard and a dropped file.
namespace viewer {

// The Open dialog's eight pairs of a description and its patterns. PCX has no pair of its own.
QString imageFileFilter();

// A picture as a file holds it, which another program put on the clipboard: its bytes, and
// the subtype of its format ("png" for "image/png").
struct EncodedPicture {
    QByteArray bytes;
    QString subtype;
};
// The clipboard's best format that holds a picture file's bytes, if any. Each format asked for
// is a transfer from the program that holds the clipboard, so each is read once.
std::optional<EncodedPicture> encodedPictureOf(const QMimeData *mime);

// A drag that carries one local file, which a drop would open; nothing for any other.
std::optional<QString> droppedFile(const QDropEvent &event);

// Answers a drag or drop event that carries files: a drop of one local file calls `open` with
// it once the drop has been answered (on `context`'s thread, while `context` lives). False when
// the event carries no file, so that a control takes it as its own.
bool answerFileDrag(QEvent *event, QObject *context, const std::function<void(const QString &)> &open);

} // namespace viewer
