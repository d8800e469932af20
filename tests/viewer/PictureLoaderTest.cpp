// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "viewer/PictureLoader.h"

#include "LoaderTestFiles.h"
#include "PcxWriter.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <gtest/gtest.h>
#include <set>

using viewer::LoadError;
using viewer::loadPicture;

namespace {

const std::set<int> KnownNumbers { 7, 53, 57, 70, 75, 481, 482, 483, 484 };

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray png(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

QByteArray bytesOf(const std::vector<std::uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}

QImage rgb32(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// What a picture looks like when drawn: Qt leaves the colour of fully transparent pixels
// undefined in some PNG files, so two decodes of one file differ there alone.
QImage premultiplied(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class Corpus : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_files = readManifest(); }
    static std::vector<CorpusFile> s_files;
};
std::vector<CorpusFile> Corpus::s_files;

TEST_F(Corpus, EveryGoodPictureOpensAtTheSizeTheManifestGives)
{
    int count = 0;
    for (const CorpusFile &f : s_files) {
        if (f.expected != QLatin1String("open"))
            continue;
        ++count;
        const viewer::LoadResult r = loadPicture(corpusFolder() + f.path);
        EXPECT_TRUE(r.ok()) << f.path << ": " << r.number() << " " << r.reason();
        EXPECT_EQ(r.picture().size(), QSize(f.width, f.height)) << f.path;
    }
    EXPECT_GT(count, 250);
}

TEST_F(Corpus, EveryBadFileIsRefusedWithAKnownNumber)
{
    int count = 0;
    for (const CorpusFile &f : s_files) {
        if (f.expected != QLatin1String("refuse"))
            continue;
        ++count;
        const viewer::LoadResult r = loadPicture(corpusFolder() + f.path);
        EXPECT_FALSE(r.ok()) << f.path;
        EXPECT_TRUE(r.picture().isNull()) << f.path;
        EXPECT_TRUE(KnownNumbers.count(r.number())) << f.path << ": " << r.number();
        EXPECT_FALSE(r.reason().isEmpty()) << f.path;
    }
    EXPECT_GT(count, 80);
}

// Either outcome will do for these, but a picture that opens is whole and of a sensible size.
TEST_F(Corpus, QuestionableFilesOpenOrAreRefusedWithoutHarm)
{
    for (const CorpusFile &f : s_files) {
        if (f.expected != QLatin1String("either"))
            continue;
        const viewer::LoadResult r = loadPicture(corpusFolder() + f.path);
        if (r.ok()) {
            EXPECT_FALSE(r.picture().isNull()) << f.path;
            EXPECT_GT(r.picture().width(), 0) << f.path;
        } else {
            EXPECT_TRUE(r.picture().isNull()) << f.path;
            EXPECT_TRUE(KnownNumbers.count(r.number())) << f.path << ": " << r.number();
        }
    }
}

// The valid PCX files that plain Qt cannot read open with the program's own reader.
TEST_F(Corpus, TheRealPcxFilesOpenAtTheirSize)
{
    int count = 0;
    for (const CorpusFile &f : s_files) {
        if (f.format != QLatin1String("pcx") || !f.note.startsWith(QLatin1String("valid")))
            continue;
        ++count;
        const viewer::LoadResult r = loadPicture(corpusFolder() + f.path);
        ASSERT_TRUE(r.ok()) << f.path << ": " << r.number() << " " << r.reason();
        EXPECT_EQ(r.picture().size(), QSize(f.width, f.height)) << f.path;
    }
    EXPECT_EQ(count, 3);
}

// The same picture as a 24-bit PCX file and as a 24-bit bitmap: every pixel agrees.
TEST_F(Corpus, ATrueColourPcxFileShowsTheSamePixelsAsTheBitmapOfThatPicture)
{
    const viewer::LoadResult pcx
        = loadPicture(corpusFolder() + QStringLiteral("questionable/pcx/imagemagick-input.pcx"));
    const viewer::LoadResult bmp = loadPicture(corpusFolder() + QStringLiteral("good/bmp/imagemagick-input-bmp24.bmp"));
    ASSERT_TRUE(pcx.ok());
    ASSERT_TRUE(bmp.ok());
    EXPECT_EQ(rgb32(pcx.picture()), rgb32(bmp.picture()));
}

// A file cut short never gives part of a picture: it is refused, or what is left still holds
// the whole picture (a cut in a trailer, or after the frame that is shown).
TEST_F(Corpus, AGoodFileCutShortIsRefusedOrGivesTheWholePicture)
{
    for (const CorpusFile &f : s_files) {
        if (f.expected != QLatin1String("open"))
            continue;
        const QByteArray data = readAll(corpusFolder() + f.path);
        const viewer::LoadResult whole = viewer::decodePicture(data, QFileInfo(f.path).suffix());
        ASSERT_TRUE(whole.ok()) << f.path;
        // Qt 6.4 leaves some pixels of a 16-bit PNG with a transparent colour (tbbn2c16)
        // uninitialised, so two decodes of the whole file already differ: nothing to compare.
        if (premultiplied(viewer::decodePicture(data, QFileInfo(f.path).suffix()).picture())
            != premultiplied(whole.picture()))
            continue;
        for (const double part : { 0.25, 0.5, 0.9 }) {
            const auto size = static_cast<qsizetype>(static_cast<double>(data.size()) * part);
            for (const qsizetype cut : { size, data.size() - 1 }) {
                const viewer::LoadResult r = viewer::decodePicture(data.left(cut), QFileInfo(f.path).suffix());
                if (r.ok())
                    EXPECT_EQ(premultiplied(r.picture()), premultiplied(whole.picture()))
                        << f.path << " cut to " << cut << " of " << data.size();
                else
                    EXPECT_TRUE(r.picture().isNull());
            }
        }
    }
}

struct NamedFailure {
    const char *path;
    LoadError error;
};

TEST_F(Corpus, EachKindOfFailureHasItsOwnNumber)
{
    const std::vector<NamedFailure> cases {
        { "bad/bmp/synthetic-empty-0-bytes.bmp", LoadError::NotAPicture },
        { "bad/jpeg/synthetic-text-renamed.jpg", LoadError::NotAPicture },
        { "bad/jpeg/synthetic-truncated-40pct-ljt-testorig.jpg", LoadError::Truncated },
        { "bad/png/synthetic-bomb-60000x60000-rgb8.png", LoadError::TooLarge },
        { "bad/bmp/synthetic-bomb-60000x60000-24bpp.bmp", LoadError::TooLarge },
        { "bad/png/pngsuite-xc1n0g08.png", LoadError::Damaged },
        { "questionable/wmf/pillow-drawing.wmf", LoadError::Unsupported },
        { "questionable/wmf/imagemagick-clock.wmf", LoadError::Unsupported },
    };
    for (const NamedFailure &c : cases) {
        const viewer::LoadResult r = loadPicture(corpusFolder() + QLatin1String(c.path));
        EXPECT_FALSE(r.ok()) << c.path;
        EXPECT_EQ(r.error(), c.error) << c.path << ": " << r.reason();
    }
    EXPECT_EQ(static_cast<int>(LoadError::TooLarge), 7);
    EXPECT_EQ(static_cast<int>(LoadError::NotFound), 53);
    EXPECT_EQ(static_cast<int>(LoadError::ReadError), 57);
    EXPECT_EQ(static_cast<int>(LoadError::PermissionDenied), 70);
    EXPECT_EQ(static_cast<int>(LoadError::NotAFile), 75);
    EXPECT_EQ(static_cast<int>(LoadError::NotAPicture), 481);
    EXPECT_EQ(static_cast<int>(LoadError::Unsupported), 482);
    EXPECT_EQ(static_cast<int>(LoadError::Damaged), 483);
    EXPECT_EQ(static_cast<int>(LoadError::Truncated), 484);
}

// The header's claim is refused from the header alone: the reason quotes the claimed size,
// which only the check before decoding gives.
TEST_F(Corpus, AHeaderClaimingAHugePictureIsRefusedBeforeDecoding)
{
    for (const char *path :
        { "bad/png/synthetic-bomb-60000x60000-rgb8.png", "bad/bmp/synthetic-bomb-60000x60000-24bpp.bmp" }) {
        const viewer::LoadResult r = loadPicture(corpusFolder() + QLatin1String(path));
        EXPECT_EQ(r.error(), LoadError::TooLarge) << path;
        EXPECT_TRUE(r.reason().contains(QLatin1String("60000 x 60000"))) << path << ": " << r.reason();
    }
}

class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Open to every user, so that only a file's own mode can deny reading it (where files
        // have modes).
        setMode(dir.path(), 0755);
        QImage image(5, 3, QImage::Format_RGB32);
        image.fill(qRgb(1, 2, 3));
        picture = image;
        pictureFile = path(QStringLiteral("picture.png"));
        ASSERT_TRUE(writeFile(pictureFile, png(image)));
    }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    TestFolder dir;
    QImage picture;
    QString pictureFile;
};

TEST_F(Files, FilesThatCannotBeReadGetTheirOwnNumbers)
{
    const QString fifo = path(QStringLiteral("pipe.png"));
    const bool haveFifo = makeNamedPipe(fifo);
    const QString deleted = path(QStringLiteral("deleted.png"));
    ASSERT_TRUE(writeFile(deleted, png(picture)));
    ASSERT_TRUE(QFile::remove(deleted));
    struct Case {
        QString path;
        LoadError error;
    };
    // A named pipe with no writer would block a plain open and read: it must not hang.
    const std::vector<Case> cases { { dir.path(), LoadError::NotAFile }, { fifo, LoadError::NotAFile },
        { nullDevice(), LoadError::NotAFile }, { deleted, LoadError::NotFound },
        { path(QStringLiteral("no-such-folder/picture.png")), LoadError::NotFound },
        { QString(), LoadError::NotFound } };
    for (const Case &c : cases) {
        if (c.path == fifo && !haveFifo)
            continue;
        const viewer::LoadResult r = loadPicture(c.path);
        EXPECT_EQ(r.error(), c.error) << c.path << ": " << r.reason();
        EXPECT_TRUE(r.picture().isNull());
    }
}

// Tests run as root, which reads any file; the file-system user is switched to "nobody" for
// the load (see AsUnprivilegedFileUser).
TEST_F(Files, AFileWithoutReadPermissionIsRefusedAsSuch)
{
    if (!setMode(pictureFile, 0))
        GTEST_SKIP() << "files have no permission bits here";
    if (!unreadableFilesAreUnreadable(pictureFile))
        GTEST_SKIP() << "this process reads files of mode 000";
    AsUnprivilegedFileUser user;
    const viewer::LoadResult r = loadPicture(pictureFile);
    EXPECT_EQ(r.error(), LoadError::PermissionDenied) << r.reason();
}

// Qt reads file names as UTF-8: a name in another encoding (here Latin-1 "café") comes out
// with a replacement character and names no file, while the same name in UTF-8 opens.
TEST_F(Files, ANameInAnotherEncodingIsReportedAndAUtf8NameOpens)
{
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xe9.png";
    const QByteArray data = png(picture);
    // Where names are bytes (POSIX); on Windows they are text and only the second half holds.
    if (const QString asQtSeesIt = fileWithRawName(latin1, data); !asQtSeesIt.isEmpty()) {
        EXPECT_TRUE(asQtSeesIt.contains(QChar::ReplacementCharacter));
        EXPECT_EQ(loadPicture(asQtSeesIt).error(), LoadError::NotFound);
    }

    const QString utf8 = path(QStringLiteral("caf\u00e9 \u65e5\u672c.png"));
    ASSERT_TRUE(writeFile(utf8, data));
    const viewer::LoadResult r = loadPicture(utf8);
    ASSERT_TRUE(r.ok()) << r.reason();
    EXPECT_EQ(rgb32(r.picture()), picture);
}

// The content decides, not the name: a PNG named .jpg, a PCX file named .bmp.
TEST_F(Files, TheContentDecidesTheKindOfPictureWhateverTheName)
{
    ASSERT_TRUE(writeFile(path(QStringLiteral("really-a-png.jpg")), png(picture)));
    const viewer::LoadResult asJpg = loadPicture(path(QStringLiteral("really-a-png.jpg")));
    ASSERT_TRUE(asJpg.ok());
    EXPECT_EQ(rgb32(asJpg.picture()), picture);

    PcxPicture pcx;
    pcx.width = 9;
    pcx.height = 4;
    pcx.fillRandomly(5);
    for (const char *name : { "written.pcx", "written.bmp", "WRITTEN.PCX" }) {
        ASSERT_TRUE(writeFile(path(QLatin1String(name)), bytesOf(pcx.file())));
        const viewer::LoadResult r = loadPicture(path(QLatin1String(name)));
        ASSERT_TRUE(r.ok()) << name << ": " << r.reason();
        ASSERT_EQ(r.picture().size(), QSize(9, 4));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(r.picture().pixel(x, y), pcx.expected(static_cast<std::size_t>(y * 9 + x))) << name;
    }
}

TEST_F(Files, APcxHeaderClaimingAHugePictureIsRefusedAsTooLarge)
{
    PcxPicture pcx;
    pcx.width = 60000;
    pcx.height = 1;
    pcx.fillRandomly(6);
    std::vector<std::uint8_t> file = pcx.file();
    // 60000 rows claimed, one row of data given.
    file[10] = static_cast<std::uint8_t>((5 + 59999) & 0xFF);
    file[11] = static_cast<std::uint8_t>((5 + 59999) >> 8);
    const viewer::LoadResult r = viewer::decodePicture(bytesOf(file), QStringLiteral("pcx"));
    EXPECT_EQ(r.error(), LoadError::TooLarge) << r.reason();
}

TEST_F(Files, AMetafileIsRefusedAsUnsupportedWhateverItsName)
{
    const QByteArray wmf = readAll(corpusFolder() + QStringLiteral("questionable/wmf/pillow-drawing.wmf"));
    ASSERT_FALSE(wmf.isEmpty());
    EXPECT_EQ(viewer::decodePicture(wmf, QStringLiteral("png")).error(), LoadError::Unsupported);
    // A .wmf name on something unreadable still says why it cannot be shown.
    EXPECT_EQ(
        viewer::decodePicture(QByteArray("not a drawing"), QStringLiteral("wmf")).error(), LoadError::Unsupported);
}

} // namespace
