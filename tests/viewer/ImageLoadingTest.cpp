// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/Controls.h"
#include "forms/ImageControl.h"

#include "ImageLoadingFixture.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The seven kinds of the dialog's first form, with PNG (the kind emulator screenshots come in,
// which the first form predates) among all pictures and as an eighth entry after them.
const QString OpenFilter = QStringLiteral(
    "All Image Files (*.pcx;*.bmp;*.jpg;*.gif;*.ico;*.dib;*.wmf;*.png)|*.pcx;*.bmp;*.jpg;*.gif;*.ico;*.dib;*.wmf;*.png|"
    "Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|Icon (*.ico)|*.ico|DIB (*.dib)|*.dib|Windows Meta File "
    "(*.wmf)|*.wmf|PNG (*.png)|*.png");

TEST_F(ImageLoading, APictureChosenAtStartUpShowsAtItsNaturalSizeWithTheViewReset)
{
    const QString path = file(QStringLiteral("screen.png"), pngOf(256, 224, qRgb(8, 16, 24)));
    start(path);
    frmColorRef &f = *window;
    EXPECT_EQ(dialogs.openTitles, QStringList { QStringLiteral("Open Image File") });
    EXPECT_EQ(dialogs.openFilters, QStringList { OpenFilter });
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(f.CommonDialog1.FileName, path);
    EXPECT_EQ(f.Image1->Picture().size(), QSize(256, 224));
    EXPECT_EQ(f.Image1->Picture().pixel(5, 5), qRgb(8, 16, 24));
    // Smaller than the box: both bars off, both Values moved from 0 to 1, so the picture's
    // first column and row lie outside the viewport.
    EXPECT_EQ(viewer(),
        (Viewer { f.Image1->Picture(), f.Image1->Picture().cacheKey(), 256, 224, -1, -1, true, true, 1, 0, 32767, false,
            1, 0, 32767, false, 0 }));
    EXPECT_TRUE(f.Image2->Picture().isNull());
    EXPECT_NE(f.OnTop, nullptr);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ImageLoading, CancelAtStartUpLeavesAnEmptyDisabledViewport)
{
    start(std::nullopt);
    frmColorRef &f = *window;
    EXPECT_EQ(dialogs.openTitles.size(), 1);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(f.Image1->Picture().isNull());
    EXPECT_FALSE(f.Image1->Enabled());
    EXPECT_FALSE(f.Image1->acceptsPressAt(QPointF(10, 10)));
    for (forms::ScrollBar *bar : { f.HScroll1, f.VScroll1 }) {
        EXPECT_TRUE(bar->isEnabled());
        EXPECT_EQ(bar->Value(), 0);
        EXPECT_EQ(bar->Min(), 0);
    }
    EXPECT_EQ(f.ZoomLevel, 0);
    EXPECT_EQ(f.OnTop, nullptr);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(ImageLoading, TheMenuOpensAPictureWithoutCreatingTheStackingObject)
{
    start(std::nullopt);
    const QString path = file(QStringLiteral("wide.png"), pngOf(400, 200, qRgb(9, 9, 9)));
    openFromMenu(path);
    frmColorRef &f = *window;
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.openTitles.size(), 2);
    EXPECT_EQ(dialogs.openFilters.last(), OpenFilter);
    // Wider than the box only: that bar from 1 to the overhang of 119, the other off.
    EXPECT_EQ(viewer(),
        (Viewer { f.Image1->Picture(), f.Image1->Picture().cacheKey(), 400, 200, -1, -1, true, true, 1, 1, 119, true, 1,
            0, 32767, false, 0 }));
    EXPECT_EQ(f.OnTop, nullptr);
    EXPECT_EQ(f.mnu_picture->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
}

TEST_F(ImageLoading, CancelFromTheMenuChangesNothingAndKeepsTheFileName)
{
    openZoomedAndScrolled();
    const Viewer before = viewer();
    const QString name = window->CommonDialog1.FileName;
    openFromMenu(std::nullopt);
    EXPECT_EQ(viewer(), before);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(window->CommonDialog1.FileName, name);
}

TEST_F(ImageLoading, ANewPictureReplacesAZoomedOneAtItsNaturalSizeWithZoomingAvailableAgain)
{
    openZoomedAndScrolled();
    const QString path = file(QStringLiteral("next.png"), pngOf(300, 250, qRgb(1, 1, 200)));
    openFromMenu(path);
    frmColorRef &f = *window;
    EXPECT_EQ(f.Image1->Picture().size(), QSize(300, 250));
    EXPECT_EQ(f.Image1->Width(), 300);
    EXPECT_EQ(f.Image1->Height(), 250);
    EXPECT_EQ(f.HScroll1->Value(), 1);
    EXPECT_EQ(f.VScroll1->Value(), 1);
    EXPECT_EQ(f.ZoomLevel, 0);
    for (int i = 0; i < 10; ++i)
        f.Image1_MouseDown(forms::LeftButton, 0, 1, 1);
    EXPECT_EQ(f.ZoomLevel, 10);
    EXPECT_EQ(dialogs.beeps, 0);
}

// Every kind the filter offers, and PNG, through the window.
TEST_F(ImageLoading, EachKindOfPictureOpensAtItsSize)
{
    start(std::nullopt);
    const std::vector<std::pair<const char *, QSize>> files {
        { "good/bmp/bmpsuite-g-pal8-0.bmp", {} },
        { "good/dib/derived-bmpsuite-rgb32-packed.dib", { 127, 64 } },
        { "good/dib/derived-bmpsuite-pal8topdown-with-BM-file-header.dib", { 127, 64 } },
        { "good/gif/imagemagick-input-gif87.gif", { 70, 46 } },
        { "good/ico/imagemagick-ImageMagick.ico", { 64, 64 } },
        { "good/ico/pillow-deerstalker.cur", { 32, 32 } },
        { "good/png/ljt-monkey16.png", {} },
        { "questionable/pcx/pillow-pil184.pcx", { 447, 144 } },
        { "questionable/pcx/imagemagick-input.pcx", { 70, 46 } },
    };
    const std::vector<CorpusFile> manifest = readManifest();
    for (const auto &[name, given] : files) {
        QSize size = given;
        for (const CorpusFile &f : manifest)
            if (f.path == QLatin1String(name))
                size = QSize(f.width, f.height);
        ASSERT_TRUE(size.isValid()) << name;
        openFromMenu(corpusFolder() + QLatin1String(name));
        EXPECT_TRUE(dialogs.messages.empty()) << name;
        EXPECT_EQ(window->Image1->Picture().size(), size) << name;
        EXPECT_EQ(window->Image1->Width(), static_cast<float>(size.width())) << name;
        dialogs.messages.clear();
    }
    // Any JPEG, too.
    for (const CorpusFile &f : manifest) {
        if (f.format == QLatin1String("jpeg") && f.expected == QLatin1String("open")) {
            openFromMenu(corpusFolder() + f.path);
            EXPECT_TRUE(dialogs.messages.empty()) << f.path;
            EXPECT_EQ(window->Image1->Picture().size(), QSize(f.width, f.height)) << f.path;
            break;
        }
    }
}

struct BadFile {
    const char *what;
    int number;
    // Makes the file in the folder; returns its path.
    std::function<QString(ImageLoading &, const QString &folder)> make;
};

class BadFiles : public ImageLoading, public ::testing::WithParamInterface<BadFile> { };

void PrintTo(const BadFile &b, std::ostream *os)
{
    *os << b.what;
}

QString copyOf(const QString &folder, const char *corpusPath)
{
    const QString to = folder + QLatin1Char('/') + QFileInfo(QLatin1String(corpusPath)).fileName();
    QFile::copy(corpusFolder() + QLatin1String(corpusPath), to);
    return to;
}

TEST_P(BadFiles, AreNamedInTheMessageAndLeaveTheEarlierPictureExactlyAsItWas)
{
    openZoomedAndScrolled();
    const Viewer before = viewer();
    const QString path = GetParam().make(*this, dir.path());
    if (path.isEmpty())
        GTEST_SKIP() << "cannot make this case here";
    {
        // Only the unreadable file needs it; it changes nothing for the others.
        AsUnprivilegedFileUser user;
        openFromMenu(path);
    }
    expectOneMessage(path, GetParam().number);
    EXPECT_EQ(viewer(), before);
    EXPECT_TRUE(window->Image2->Picture().isNull());
}

INSTANTIATE_TEST_SUITE_P(Window, BadFiles,
    ::testing::Values(BadFile { "missing", 53,
                          [](ImageLoading &, const QString &d) -> QString { return d + QStringLiteral("/gone.png"); } },
        BadFile { "directory", 75,
            [](ImageLoading &, const QString &d) -> QString {
                QDir(d).mkdir(QStringLiteral("folder.bmp"));
                return d + QStringLiteral("/folder.bmp");
            } },
        BadFile { "namedPipe", 75,
            [](ImageLoading &, const QString &d) -> QString {
                const QString p = d + QStringLiteral("/pipe.gif");
                return makeNamedPipe(p) ? p : QString();
            } },
        BadFile { "unreadable", 70,
            [](ImageLoading &fixture, const QString &) -> QString {
                const QString p = fixture.file(QStringLiteral("secret.png"), pngOf(20, 20, 0));
                return setMode(p, 0) && unreadableFilesAreUnreadable(p) ? p : QString();
            } },
        BadFile { "nameNotInUtf8", 53,
            [](ImageLoading &, const QString &d) -> QString {
                // Qt turns the Latin-1 byte into a replacement character.
                const QByteArray bytes = QFile::encodeName(d) + "/caf\xe9.png";
                const QByteArray data = pngOf(20, 20, 0);
                return fileWithRawName(bytes, data);
            } },
        BadFile { "textFile", 481,
            [](ImageLoading &fixture, const QString &) -> QString {
                return fixture.file(QStringLiteral("notes.jpg"), "not a picture\n");
            } },
        BadFile { "emptyFile", 481,
            [](ImageLoading &fixture, const QString &) -> QString {
                return fixture.file(QStringLiteral("empty.bmp"), {});
            } },
        BadFile { "metafile", 482,
            [](ImageLoading &, const QString &d) -> QString {
                return copyOf(d, "questionable/wmf/pillow-drawing.wmf");
            } },
        BadFile { "damagedPng", 483,
            [](ImageLoading &, const QString &d) -> QString { return copyOf(d, "bad/png/pngsuite-xc1n0g08.png"); } },
        BadFile { "truncatedJpeg", 484,
            [](ImageLoading &, const QString &d) -> QString {
                return copyOf(d, "bad/jpeg/synthetic-truncated-40pct-ljt-testorig.jpg");
            } },
        BadFile { "pcxCutShort", 484,
            [](ImageLoading &, const QString &d) -> QString {
                const QString p = copyOf(d, "questionable/pcx/pillow-pil184.pcx");
                QFile f(p);
                f.resize(f.size() / 2);
                return p;
            } },
        BadFile { "hugeHeader", 7,
            [](ImageLoading &, const QString &d) -> QString {
                return copyOf(d, "bad/png/synthetic-bomb-60000x60000-rgb8.png");
            } }),
    [](const auto &param) { return std::string(param.param.what); });

TEST_F(ImageLoading, AFileThatCannotBeUsedAtStartUpStillOpensTheWindowWithAnEmptyViewport)
{
    const QString path = file(QStringLiteral("broken.gif"), "not a picture");
    start(path);
    frmColorRef &f = *window;
    expectOneMessage(path, 481);
    EXPECT_TRUE(f.Image1->Picture().isNull());
    EXPECT_FALSE(f.Image1->Enabled());
    EXPECT_EQ(f.HScroll1->Value(), 0);
    EXPECT_EQ(f.VScroll1->Value(), 0);
    // The stacking object comes before the trial load.
    EXPECT_NE(f.OnTop, nullptr);
    EXPECT_TRUE(f.isVisible());
}

// The file changes between the trial load and the second load: the earlier picture stays as
// it was, drawn stretched at its zoomed size, and the view is not reset.
TEST_F(ImageLoading, ASecondLoadThatFailsLeavesTheEarlierPictureAsItWas)
{
    struct Change {
        const char *what;
        int number;
        std::function<void(const QString &)> change;
    };
    const std::vector<Change> changes {
        { "overwritten", 481, [](const QString &p) { writeFile(p, "no longer a picture"); } },
        { "deleted", 53, [](const QString &p) { QFile::remove(p); } },
    };
    openZoomedAndScrolled();
    for (const Change &c : changes) {
        const Viewer before = viewer();
        const QString path = file(QStringLiteral("changing.png"), pngOf(100, 80, qRgb(0, 200, 0)));
        int trials = 0;
        window->afterTrialLoad = [&] {
            ++trials;
            EXPECT_TRUE(window->Image2->Picture().isNull());
            c.change(path);
        };
        openFromMenu(path);
        EXPECT_EQ(trials, 1) << c.what;
        expectOneMessage(path, c.number);
        EXPECT_EQ(viewer(), before) << c.what;
        EXPECT_TRUE(window->Image2->Picture().isNull());
        dialogs.messages.clear();
    }
}

// 33100 - 281 = 32819 pixels of overhang do not fit a scroll bar's 16 bits.
TEST_F(ImageLoading, APictureTooWideForTheScrollBarsIsShownButReportedAsAnOverflow)
{
    openZoomedAndScrolled();
    const Viewer before = viewer();
    const QString path = file(QStringLiteral("panorama.png"), pngOf(33100, 1, qRgb(5, 6, 7)));
    openFromMenu(path);
    expectOneMessage(path, 6);
    frmColorRef &f = *window;
    // The new picture is shown, stretched and enabled, at its natural size...
    EXPECT_EQ(f.Image1->Picture().size(), QSize(33100, 1));
    EXPECT_EQ(f.Image1->Width(), 33100);
    EXPECT_EQ(f.Image1->Height(), 1);
    EXPECT_TRUE(f.Image1->Stretch());
    EXPECT_TRUE(f.Image1->Enabled());
    // ...but the overflow stopped the fitting of the bars: the horizontal one keeps its
    // range and Value, the vertical one is untouched, and ZoomLevel stays.
    const Viewer after = viewer();
    EXPECT_EQ(after.hValue, before.hValue);
    EXPECT_EQ(after.hMin, before.hMin);
    EXPECT_EQ(after.hMax, before.hMax);
    EXPECT_TRUE(after.hEnabled);
    EXPECT_EQ(after.vValue, before.vValue);
    EXPECT_EQ(after.vMax, before.vMax);
    EXPECT_EQ(after.vEnabled, before.vEnabled);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.zoomLevel, 2);
    EXPECT_TRUE(f.Image2->Picture().isNull());
}

// The real Open dialog: the eight descriptions are shown exactly, and the first one, in use,
// lists PNG files too.
TEST(OpenDialog, ShowsTheEightDescriptionsExactlyAndFiltersByTheirPatterns)
{
    QStringList shown;
    QStringList patterns;
    QString title;
    bool found = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        found = true;
        title = dialog->windowTitle();
        if (auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
        if (auto *model = dialog->findChild<QFileSystemModel *>())
            patterns = model->nameFilters();
        dialog->reject();
    });
    poll.start(10);
    forms::QtDialogs real;
    const std::optional<QString> chosen = real.showOpen(nullptr, QStringLiteral("Open Image File"), OpenFilter);
    poll.stop();
    ASSERT_TRUE(found);
    EXPECT_FALSE(chosen.has_value());
    EXPECT_EQ(title, QStringLiteral("Open Image File"));
    EXPECT_EQ(shown,
        (QStringList { QStringLiteral("All Image Files (*.pcx;*.bmp;*.jpg;*.gif;*.ico;*.dib;*.wmf;*.png)"),
            QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("JPEG (*.jpg)"), QStringLiteral("GIF (*.gif)"),
            QStringLiteral("Icon (*.ico)"), QStringLiteral("DIB (*.dib)"), QStringLiteral("Windows Meta File (*.wmf)"),
            QStringLiteral("PNG (*.png)") }));
    // The first entry is the one in use.
    EXPECT_EQ(patterns,
        (QStringList { QStringLiteral("*.pcx"), QStringLiteral("*.bmp"), QStringLiteral("*.jpg"),
            QStringLiteral("*.gif"), QStringLiteral("*.ico"), QStringLiteral("*.dib"), QStringLiteral("*.wmf"),
            QStringLiteral("*.png") }));
}

} // namespace
