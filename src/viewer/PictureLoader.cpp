// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "viewer/PictureLoader.h"

#include "files/AtomicSave.h"
#include "viewer/PcxDecoder.h"
#include "viewer/PictureChecks.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>

namespace viewer {

LoadResult LoadResult::success(QImage picture)
{
    LoadResult r;
    r.m_ok = true;
    r.m_picture = std::move(picture);
    return r;
}

LoadResult LoadResult::failure(LoadError error, QString reason)
{
    LoadResult r;
    r.m_error = error;
    r.m_reason = std::move(reason);
    return r;
}

namespace {

std::span<const std::uint8_t> bytesOf(const QByteArray &data)
{
    return { reinterpret_cast<const std::uint8_t *>(data.constData()), static_cast<std::size_t>(data.size()) };
}

// Qt's image readers report corrupt data and refused allocations only as log messages. While
// one of these is alive, those messages are collected here instead of going to the log; all
// other messages go on to the handler that was installed before.
class ReaderMessages {
public:
    ReaderMessages() : m_previous(qInstallMessageHandler(&ReaderMessages::handle)) { s_current = this; }
    ~ReaderMessages()
    {
        s_current = nullptr;
        qInstallMessageHandler(m_previous);
    }
    ReaderMessages(const ReaderMessages &) = delete;
    ReaderMessages &operator=(const ReaderMessages &) = delete;

    bool contains(QLatin1StringView text) const
    {
        return std::any_of(m_messages.begin(), m_messages.end(),
            [text](const QString &m) { return m.contains(text, Qt::CaseInsensitive); });
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        ReaderMessages *self = s_current;
        if (self && context.category && qstrncmp(context.category, "qt.gui.imageio", 14) == 0) {
            self->m_messages << message;
            return;
        }
        QtMessageHandler previous = self ? self->m_previous : nullptr;
        if (previous)
            previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }

    static inline ReaderMessages *s_current = nullptr;
    QtMessageHandler m_previous;
    QStringList m_messages;
};

LoadResult decodePcx(std::span<const std::uint8_t> bytes)
{
    pcx::Header header;
    pcx::Error error = pcx::readHeader(bytes, static_cast<std::size_t>(MaxPictureBytes), header);
    if (error == pcx::Error::None) {
        QImage picture(header.width, header.height, QImage::Format_RGB32);
        if (picture.isNull())
            return LoadResult::failure(
                LoadError::TooLarge, QStringLiteral("There is not enough memory for the picture."));
        error = pcx::decode(bytes, header, reinterpret_cast<std::uint32_t *>(picture.bits()),
            static_cast<std::size_t>(picture.bytesPerLine()) / 4);
        if (error == pcx::Error::None)
            return LoadResult::success(std::move(picture));
    }
    switch (error) {
    case pcx::Error::TooLarge:
        return LoadResult::failure(LoadError::TooLarge, QStringLiteral("The PCX picture is too large."));
    case pcx::Error::Truncated:
        return LoadResult::failure(LoadError::Truncated, QStringLiteral("The PCX file ends before its picture does."));
    case pcx::Error::Unsupported:
        return LoadResult::failure(
            LoadError::Unsupported, QStringLiteral("This kind of PCX picture is not supported."));
    default:
        return LoadResult::failure(LoadError::Damaged, QStringLiteral("The PCX file's header is damaged."));
    }
}

// The structure checks Qt's readers leave out, for the format a reader recognised.
std::optional<LoadResult> incomplete(const QByteArray &format, std::span<const std::uint8_t> bytes)
{
    bool complete = true;
    if (format == "jpeg" || format == "jpg")
        complete = checks::jpegIsComplete(bytes);
    else if (format == "gif")
        complete = checks::gifFirstImageIsComplete(bytes);
    else if (format == "bmp")
        complete = checks::bmpIsComplete(bytes, true);
    else if (format == "dib")
        complete = checks::bmpIsComplete(bytes, false);
    if (complete)
        return std::nullopt;
    return LoadResult::failure(LoadError::Truncated, QStringLiteral("The file ends before its picture does."));
}

// One attempt with Qt's readers: by content when `format` is empty, else with that format's
// reader only. Nothing when that reader does not take the data.
std::optional<LoadResult> decodeWithQt(const QByteArray &data, const QByteArray &format)
{
    QByteArray copy = data; // shared, not copied: QBuffer needs a non-const array
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    // The limit is the whole program's (Qt keeps one for every reader); Qt's own default of
    // 128 MiB would refuse pictures the program can hold, such as 8192 x 8192 at 4 bytes.
    QImageReader::setAllocationLimit(static_cast<int>(MaxPictureBytes / (1024 * 1024)));
    if (!reader.canRead())
        return std::nullopt;
    const QByteArray found = reader.format().isEmpty() ? format : reader.format().toLower();
    // A header's claim is checked before the reader allocates anything of that size. Qt
    // gives a top-down bitmap a negative height; an unknown size reads as -1 x -1, and for
    // that case the reader's allocation limit stands guard.
    const QSize size = reader.size();
    checks::Dimensions claimed { static_cast<std::uint64_t>(qAbs(size.width())),
        static_cast<std::uint64_t>(qAbs(size.height())) };
    // Qt's bitmap reader gives no size for a header it finds too large.
    if (!size.isValid() && (found == "bmp" || found == "dib"))
        claimed = checks::bmpDimensions(bytesOf(data), found == "bmp").value_or(claimed);
    if (std::optional<LoadResult> tooLarge = refuseIfTooLarge(claimed.width, claimed.height))
        return tooLarge;
    if (std::optional<LoadResult> cut = incomplete(found, bytesOf(data)))
        return cut;
    ReaderMessages messages;
    QImage picture = reader.read();
    if (messages.contains(QLatin1StringView("allocation limit")))
        return LoadResult::failure(
            LoadError::TooLarge, QStringLiteral("The picture is larger than the program can hold."));
    if (picture.isNull())
        return LoadResult::failure(
            LoadError::Damaged, QStringLiteral("The picture's data is damaged (%1).").arg(reader.errorString()));
    // libjpeg fills what it cannot decode with grey and only warns.
    if (messages.contains(QLatin1StringView("premature end")))
        return LoadResult::failure(LoadError::Truncated, QStringLiteral("The file ends before its picture does."));
    if (messages.contains(QLatin1StringView("corrupt")))
        return LoadResult::failure(LoadError::Damaged, QStringLiteral("The picture's data is damaged."));
    return LoadResult::success(std::move(picture));
}

bool isMetafileSuffix(const QString &suffix)
{
    return suffix == QLatin1StringView("wmf") || suffix == QLatin1StringView("emf");
}

} // namespace

std::optional<LoadResult> refuseIfTooLarge(std::uint64_t width, std::uint64_t height)
{
    // Compared by division, so that no product overflows 64 bits.
    if (height == 0 || width <= static_cast<std::uint64_t>(MaxPictureBytes / 4) / height)
        return std::nullopt;
    return LoadResult::failure(LoadError::TooLarge,
        QStringLiteral("The picture is %1 x %2 pixels, more than the program can hold.").arg(width).arg(height));
}

LoadResult decodePicture(const QByteArray &data, const QString &suffix)
{
    const std::span<const std::uint8_t> bytes = bytesOf(data);
    if (data.isEmpty())
        return LoadResult::failure(LoadError::NotAPicture, QStringLiteral("The file is empty."));
    // Qt has no reader for these two; the content tells, whatever the file's name.
    if (pcx::looksLikePcx(bytes))
        return decodePcx(bytes);
    if (checks::looksLikeMetafile(bytes))
        return LoadResult::failure(LoadError::Unsupported, QStringLiteral("Windows metafiles cannot be shown."));
    // By content first, so that a picture with the wrong suffix still opens; then by the
    // suffix, for what carries no signature: a packed DIB (a bitmap without its file header,
    // as a .dib file may hold it) and the like.
    if (std::optional<LoadResult> result = decodeWithQt(data, QByteArray()))
        return *result;
    const QByteArray byName = suffix.toLatin1();
    // (Qt's list of formats leaves out "dib", which its bitmap reader takes all the same.)
    if (!byName.isEmpty()) {
        if (std::optional<LoadResult> result = decodeWithQt(data, byName))
            return *result;
    }
    if (isMetafileSuffix(suffix))
        return LoadResult::failure(LoadError::Unsupported, QStringLiteral("Windows metafiles cannot be shown."));
    return LoadResult::failure(
        LoadError::NotAPicture, QStringLiteral("The file holds no picture the program can read."));
}

LoadResult loadPicture(const QString &path)
{
    if (path.isEmpty())
        return LoadResult::failure(LoadError::NotFound, QStringLiteral("No file name was given."));
    const std::filesystem::path file(path.toStdU16String());
    QByteArray data;
    const files::Failure failure = files::readFileInto(file, static_cast<std::size_t>(MaxFileBytes), data);
    switch (failure.fault) {
    case files::Fault::None:
        break;
    case files::Fault::NotFound:
    case files::Fault::DanglingLink:
        return LoadResult::failure(LoadError::NotFound, QStringLiteral("The file does not exist."));
    case files::Fault::NotPermitted:
        return LoadResult::failure(LoadError::PermissionDenied, QStringLiteral("The file may not be read."));
    case files::Fault::NotAFile: {
        std::error_code ec;
        if (std::filesystem::is_directory(file, ec))
            return LoadResult::failure(LoadError::NotAFile, QStringLiteral("This is a directory, not a file."));
        return LoadResult::failure(LoadError::NotAFile, QStringLiteral("This is not a plain file."));
    }
    case files::Fault::TooLarge:
        return LoadResult::failure(
            LoadError::TooLarge, QStringLiteral("The file is larger than the program can hold."));
    default:
        return LoadResult::failure(LoadError::ReadError,
            QStringLiteral("The file cannot be read (%1).")
                .arg(QString::fromStdString(files::describe(failure, false))));
    }
    return decodePicture(data, QFileInfo(path).suffix().toLower());
}

} // namespace viewer
