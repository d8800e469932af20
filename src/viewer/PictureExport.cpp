// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "viewer/PictureExport.h"

#include "files/AtomicSave.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

namespace viewer {

// Draws recoloured pictures and tile sheets into newly allocated images, and writes an image out
// as a PNG file. Both drawing functions give the core a raw pixel pointer and a row stride, and
// return a null image when none could be created. savePng reports such a null image as a failure,
// so a drawing result can be passed straight to it.
QImage recolouredImage(const gfx::PictureRecolor &recolor, rom::ByteView current)
{
    QImage image(static_cast<int>(recolor.width()), static_cast<int>(recolor.height()), QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    recolor.draw(current, pixelsOf(image), strideOf(image));
    return image;
}

QImage tileSheetImage(const gfx::TileSheet &sheet, const gfx::ColorTable &colors, std::uint32_t empty)
{
    QImage image(static_cast<int>(sheet.width()), static_cast<int>(sheet.height()), QImage::Format_ARGB32);
    // A zero width or height gives a null image too, not only a failed allocation.
    if (image.isNull())
        return image;
    gfx::drawSheet(sheet, colors, empty, pixelsOf(image), strideOf(image));
    return image;
}

PngSave savePng(const std::string &name, const QImage &image, const files::FileAccess &access)
{
    PngSave result;
    const std::string quoted = "\"" + name + "\"";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Testing for null first keeps write() from running without a picture; `fault` stays None on
    // this path.
    if (image.isNull() || !writer.write(image)) {
        result.message = quoted + " was not saved: the picture could not be made into a PNG ("
            + (image.isNull() ? std::string("there is no picture") : writer.errorString().toStdString())
            + "). Any earlier file of that name is as it was.";
        return result;
    }
    // The length is passed explicitly because PNG data contains zero bytes.
    const files::SaveOutcome outcome = files::saveFile(
        files::pathFromUtf8(name), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), access);
    if (!outcome.saved) {
        result.fault = outcome.failure.fault;
        result.message
            = quoted + " was not saved: " + files::describe(outcome.failure, true) + ". " + files::fileLeft(outcome);
        return result;
    }
    result.saved = true;
    // Notes are joined by single spaces: "a" and "b" give "a b".
    for (const std::string &note : outcome.notes)
        result.message += (result.message.empty() ? "" : " ") + note;
    return result;
}

} // namespace viewer
