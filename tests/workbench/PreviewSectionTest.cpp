// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The Preview section alone: the game screen shown through an emulator's gamma ramp, its scan
// of a ROM made by the tests, and edits of the ROM's bytes as the workbench makes them.
#include "workbench/PreviewSection.h"
#include "../customcolors/TempFolder.h"
#include "../rom/GameRom.h"
#include "FakeDialogs.h"
#include "QtScreen.h"
#include "SectionPaints.h"
#include "gfx/Tiles.h"
#include "palette/PictureColors.h"
#include "rom/PaletteScan.h"
#include "workbench/ZoomedImage.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace romtest;

namespace {

class PreviewSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        picture = qtPicture(GameScreen::draw(gamma()));
        const palette::PictureWords words = palette::wordsUnder(gamma(), palette::countColors(screen().view()));
        hits = rom::scanPalettes(bytes, words.words, {}).hits;
        ASSERT_GE(hits.size(), 3u);
        ASSERT_EQ(hits[0].offset, GameRom::BackgroundAt);
        QStringList labels;
        for (const rom::ScanHit &hit : hits)
            labels << QString::number(hit.offset, 16);
        section.setScan(picture, gamma(), hits, labels, bytes);
        section.resize(600, 500);
        section.show();
    }
    static const palette::ScreenCurve &gamma() { return palette::builtInCurve(palette::BuiltInCurve::Gamma); }
    static screentest::Screen screen() { return GameScreen::draw(gamma()); }
    void edit(std::size_t at, std::uint16_t word)
    {
        putWord(bytes, at, word);
        section.romChanged();
    }
    int hitOf(std::size_t offset) const
    {
        for (std::size_t i = 0; i < hits.size(); ++i)
            if (hits[i].offset == offset)
                return static_cast<int>(i);
        return -1;
    }
    // The pixels of the after image that differ from the picture, by their colour now.
    std::size_t changedPixels() const
    {
        std::size_t n = 0;
        const QImage &after = section.afterImage();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += after.pixel(x, y) != picture.pixel(x, y);
        return n;
    }

    Bytes bytes = GameRom().data;
    QImage picture;
    std::vector<rom::ScanHit> hits;
    FakeDialogs dialogs;
    workbench::PreviewSection section { dialogs, [this] { return rom::ByteView(bytes); } };
};

} // namespace

TEST_F(PreviewSectionTest, AnEditRedrawsThePixelsOfItsWordAloneAndRepaintsOnlyThem)
{
    EXPECT_EQ(section.tickedHits(), std::vector<int> { 0 });
    EXPECT_EQ(section.afterImage().convertToFormat(QImage::Format_RGB32), picture) << "nothing edited yet";
    section.setZoom(2);
    PaintWatch paints(*section.view());
    paints.painted();

    // The background's colour 4: its band, rows 45 to 59, less nothing (no sprite there).
    edit(GameRom::BackgroundAt + 8, 0x7C1F);
    const QRgb now = gfx::argbOf(gamma().colorOf(0x7C1F));
    const QRgb was = gfx::argbOf(gamma().colorOf(GameScreen::background()[4]));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb expected = picture.pixel(x, y) == was ? now : picture.pixel(x, y);
            ASSERT_EQ(section.afterImage().pixel(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(changedPixels(), 256u * 15u);
    const QRegion painted = paints.painted();
    EXPECT_FALSE(painted.isEmpty());
    EXPECT_TRUE(section.view()->shownRect(QRect(0, 45, 256, 15)).contains(painted.boundingRect()))
        << "painted " << painted.boundingRect().y() << " to " << painted.boundingRect().bottom();

    // A word of a palette not ticked, and a word no pixel shows, change nothing.
    edit(GameRom::SpriteAt + 6, 0x001F);
    edit(GameRom::BackgroundAt + 0, 0x7FFF);
    EXPECT_EQ(changedPixels(), 256u * 15u);
    EXPECT_TRUE(paints.painted().isEmpty());

    // Undone: the picture as it was.
    edit(GameRom::BackgroundAt + 8, GameScreen::background()[4]);
    EXPECT_EQ(changedPixels(), 0u);
}

TEST_F(PreviewSectionTest, TicksChooseThePalettesTheChosenHitByDefault)
{
    const int sprite = hitOf(GameRom::SpriteAt);
    ASSERT_GE(sprite, 0);
    putWord(bytes, GameRom::SpriteAt + 6, 0x001F); // the sprite's colour 3, shown in two columns
    putWord(bytes, GameRom::BackgroundAt + 2, 0x0000); // the background's colour 1
    section.romChanged();
    EXPECT_EQ(changedPixels(), 256u * 15u - 3u * 5u * 7u) << "the background's alone: the score stands on band 1";

    // Choosing a hit in the scan's list moves the tick, until the user ticks one.
    section.chooseHit(sprite);
    EXPECT_EQ(section.tickedHits(), std::vector<int> { sprite });
    EXPECT_EQ(changedPixels(), 2u * 32u);
    section.setTicked(0, true); // by hand
    EXPECT_EQ(section.tickedHits(), (std::vector<int> { 0, sprite }));
    EXPECT_EQ(changedPixels(), 256u * 15u - 3u * 5u * 7u + 2u * 32u);
    section.chooseHit(1);
    EXPECT_EQ(section.tickedHits(), (std::vector<int> { 0, sprite }));
    section.setTicked(0, false);
    section.setTicked(sprite, false);
    EXPECT_EQ(changedPixels(), 0u);
    EXPECT_EQ(section.explainedPixels(), 0u);
}

TEST_F(PreviewSectionTest, BeforeAndAfterAtTheButtonAndTheKey)
{
    edit(GameRom::BackgroundAt + 8, 0x7C1F);
    EXPECT_EQ(&section.view()->image(), &section.afterImage());
    section.beforeAfterButton()->click();
    EXPECT_TRUE(section.showingBefore());
    EXPECT_EQ(section.view()->image().convertToFormat(QImage::Format_RGB32), picture);
    // An edit while Before is shown redraws After, unseen until it is shown.
    edit(GameRom::BackgroundAt + 10, 0x03E0);
    section.activateWindow();
    ASSERT_EQ(section.beforeAfterAction()->shortcut(), QKeySequence(Qt::Key_F6));
    section.beforeAfterAction()->trigger();
    EXPECT_FALSE(section.showingBefore());
    EXPECT_FALSE(section.beforeAfterButton()->isChecked());
    EXPECT_EQ(section.view()->image().pixel(0, 50), gfx::argbOf(gamma().colorOf(0x7C1F)));
    EXPECT_EQ(section.view()->image().pixel(0, 65), gfx::argbOf(gamma().colorOf(0x03E0)));

    // Zoom 1x to 4x and fit.
    for (int z = 1; z <= 4; ++z) {
        section.zoomBox()->setCurrentIndex(section.zoomBox()->findData(z));
        EXPECT_EQ(section.view()->minimumSize(), picture.size() * z);
    }
    section.setZoom(0);
    EXPECT_EQ(section.zoomBox()->currentText(), QStringLiteral("Fit"));
    EXPECT_EQ(section.view()->minimumSize(), QSize(0, 0));
}

TEST_F(PreviewSectionTest, ExportPreviewWritesTheRedrawnPictureOrTellsWhyNot)
{
    TempFolder temp;
    edit(GameRom::BackgroundAt + 8, 0x7C1F);
    section.setShowingBefore(true); // the export is of After all the same
    const QString file = QString::fromStdString((temp / "after.png").string());
    dialogs.saveAnswers.push_back(file);
    ASSERT_TRUE(section.exportPreview());
    EXPECT_EQ(dialogs.saveTitles, QStringList { QStringLiteral("Export Preview") });
    const QImage written(file);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.convertToFormat(QImage::Format_ARGB32), section.afterImage());
    EXPECT_TRUE(dialogs.messages.empty());

    // A folder that is not there: told, and nothing written.
    const QString nowhere = QString::fromStdString((temp / "missing" / "after.png").string());
    dialogs.saveAnswers.push_back(nowhere);
    EXPECT_FALSE(section.exportPreview());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Export Preview"));
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("its folder does not exist")))
        << dialogs.messages[0].prompt.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));

    // Cancelled: nothing asked further; without a scan, a beep.
    EXPECT_FALSE(section.exportPreview());
    section.clearScan();
    EXPECT_FALSE(section.exportPreview());
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(dialogs.saveTitles.size(), 3);
}
