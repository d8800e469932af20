// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Find Palettes of Picture in the workbench: a colour-corrected screenshot open in the main
// window (a stand-in), a ROM made by the tests, the hits best first, a hit's palette and its
// pixels in the preview, the ROM panel's palette and Add Palette to Row.
#include "../customcolors/TempFolder.h"
#include "../palette/ScreenCopies.h"
#include "../rom/GameRom.h"
#include "../rom/ScanScreens.h"
#include "QtScreen.h"
#include "WaitForWork.h"
#include "WorkbenchFixture.h"
#include "workbench/BackgroundTask.h"
#include "workbench/PictureScanPanel.h"
#include "workbench/RomPanel.h"
#include "workbench/ScreenColors.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace romtest;

namespace {

class PictureScan : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        WorkbenchFixture::SetUp();
        const GameRom made;
        rom = temp / "game.sfc";
        writeBytes(rom, std::string(made.data.begin(), made.data.end()));
        // Shown with an emulator's colour correction.
        host.shownPicture = qtPicture(GameScreen::draw(gamma()));
        window->show();
    }
    static const palette::ScreenCurve &gamma() { return palette::builtInCurve(palette::BuiltInCurve::Gamma); }
    workbench::PictureScanPanel &panel() const { return *parts(window).pictureScan(); }
    QString cell(int row, int column) const { return panel().hitList->topLevelItem(row)->text(column); }
    // The scan runs off the window's thread: its hits are shown once it is done.
    void waitForScan() const { ASSERT_TRUE(waitForWork(panel().task())); }

    TempFolder temp;
    std::filesystem::path rom;
};

} // namespace

TEST_F(PictureScan, WithoutARomOrAPictureItSaysWhatIsMissing)
{
    panel().findAction()->trigger();
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(parts(window).statusLabel()->text(), QStringLiteral("Open a ROM first (ROM > Open ROM)."));
    EXPECT_EQ(window->shownSection(), QStringLiteral("Picture"));
    ASSERT_TRUE(parts(window).romPanel()->openRom(QString::fromStdString(rom.string())));
    host.shownPicture = QImage();
    panel().findAction()->trigger();
    EXPECT_EQ(dialogs.beeps, 2);
    EXPECT_EQ(parts(window).statusLabel()->text(), QStringLiteral("Open a picture in the main window first."));
}

TEST_F(PictureScan, ACorrectedScreenshotListsThePalettesItShowsBestFirst)
{
    ASSERT_TRUE(parts(window).romPanel()->openRom(QString::fromStdString(rom.string())));
    panel().findAction()->trigger();
    waitForScan();
    // Auto read the picture through the gamma ramp it was shown with.
    EXPECT_EQ(&parts(window).screenColors()->curve(), &gamma());
    ASSERT_EQ(panel().hitList->topLevelItemCount(), 5);
    struct Row {
        const char *offset;
        const char *address;
        const char *words;
        const char *palettes;
        const char *pixels;
    };
    // 256 x 224 pixels: the background's bands all but the sprite's 16 x 32 and the score's
    // 3 x 35; the decoys' pixels are the background's and the sprite's they share.
    const std::vector<Row> rows {
        { "0x020000", "$04:8000", "15 of 16", "1", "98.9%" },
        { "0x040000", "$08:8000", "3 of 16", "1", "0.2%" },
        { "0x030001", "$06:8001", "8 of 16", "1", "0.9%" },
        { "0x050000", "$0A:8000", "6 of 16", "1", "39.5%" },
        { "0x060000", "$0C:8000", "3 of 16", "1", "6.5%" },
    };
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(cell(r, 0), QString::fromLatin1(rows[static_cast<std::size_t>(r)].offset)) << r;
        EXPECT_EQ(cell(r, 1), QString::fromLatin1(rows[static_cast<std::size_t>(r)].address)) << r;
        EXPECT_EQ(cell(r, 2), QString::fromLatin1(rows[static_cast<std::size_t>(r)].words)) << r;
        EXPECT_EQ(cell(r, 3), QString::fromLatin1(rows[static_cast<std::size_t>(r)].palettes)) << r;
        EXPECT_EQ(cell(r, 4), QString::fromLatin1(rows[static_cast<std::size_t>(r)].pixels)) << r;
    }
    EXPECT_EQ(parts(window).statusLabel()->text(),
        QStringLiteral("5 palettes hold the picture's colors (26 colors, read through gamma ramp)."));
}

// One palette is told as one; Return (or a double click) on a hit opens it in the Palette
// section, where its words are edited.
TEST_F(PictureScan, OneHitIsToldAsOneAndReturnOnAHitShowsItsPalette)
{
    ASSERT_TRUE(parts(window).romPanel()->openRom(QString::fromStdString(rom.string())));
    panel().atLeastBox->setValue(10);
    panel().findAction()->trigger();
    waitForScan();
    ASSERT_EQ(panel().hitList->topLevelItemCount(), 1);
    EXPECT_EQ(parts(window).statusLabel()->text(),
        QStringLiteral("1 palette holds the picture's colors (26 colors, read through gamma ramp)."));
    EXPECT_EQ(window->shownSection(), QStringLiteral("Picture"));
    panel().hitList->setFocus();
    QTest::keyClick(panel().hitList, Qt::Key_Return);
    EXPECT_EQ(window->shownSection(), QStringLiteral("Palette"));
    EXPECT_EQ(parts(window).romPanel()->selectedOffset(), 0x020000u);
}

TEST_F(PictureScan, AHitShowsItsPixelsBecomesTheRomPaletteAndGoesToTheRow)
{
    ASSERT_TRUE(parts(window).romPanel()->openRom(QString::fromStdString(rom.string())));
    panel().findPalettes();
    waitForScan();
    ASSERT_GE(panel().result().hits.size(), 3u);
    // The sprite's palette, third: its 16 words, the ROM panel's palette from there.
    panel().hitList->setCurrentItem(panel().hitList->topLevelItem(2));
    EXPECT_EQ(panel().chosenWords(), GameScreen::sprite());
    EXPECT_EQ(parts(window).romPanel()->selectedOffset(), GameRom::SpriteAt);
    // In the preview the sprite's columns keep their colours, the background is dimmed.
    const QImage &preview = panel().preview();
    const QImage shown = host.shownPicture;
    ASSERT_EQ(preview.size(), shown.size());
    EXPECT_EQ(preview.pixel(241, 110), shown.pixel(241, 110));
    EXPECT_EQ(preview.pixel(255, 131), shown.pixel(255, 131));
    EXPECT_NE(preview.pixel(100, 110), shown.pixel(100, 110));
    EXPECT_NE(preview.pixel(241, 99), shown.pixel(241, 99));
    // The ROM panel's edits work on it as after a Find: the current colour into its colour 2.
    host.set(gamma().colorOf(0x7FFF));
    parts(window).romPanel()->selectSwatch(
        static_cast<int>((GameRom::SpriteAt + 4 - parts(window).romPanel()->viewStart()) / 2));
    parts(window).romPanel()->setFromCurrentAction()->trigger();
    EXPECT_EQ(parts(window).romPanel()->romImage()->data[GameRom::SpriteAt + 4], 0xFF);
    EXPECT_EQ(parts(window).romPanel()->romImage()->data[GameRom::SpriteAt + 5], 0x7F);

    // Add Palette to Row: the row holds the palette's colours as the screen shows them, one
    // change that Undo takes back.
    panel().hitList->setCurrentItem(panel().hitList->topLevelItem(0));
    panel().addButton->click();
    ASSERT_EQ(row().size(), 16u);
    for (std::size_t k = 0; k < 16; ++k)
        EXPECT_EQ(row()[k], gamma().colorOf(GameScreen::background()[k])) << k;
    EXPECT_EQ(parts(window).strip()->swatches()[5].mark, QStringLiteral("exact"));
    parts(window).actUndo()->trigger();
    EXPECT_TRUE(row().empty());
}

TEST_F(PictureScan, PicksFromTheCorrectedScreenshotFindTheirPaletteAsPlainOnesDo)
{
    ASSERT_TRUE(parts(window).romPanel()->openRom(QString::fromStdString(rom.string())));
    // Four colours of the background, picked from the screenshot as the screen shows them.
    const QImage shown = host.shownPicture;
    for (const int band : { 3, 4, 5, 6 }) {
        const QRgb p = shown.pixel(20, (band - 1) * 15 + 7);
        host.set(rgb(qRed(p), qGreen(p), qBlue(p)));
        window->addCurrentColor();
    }
    // Auto reads them through the picture's gamma ramp: their words are the ROM's.
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(parts(window).strip()->swatches()[k].mark, QStringLiteral("exact")) << k;
    parts(window).romPanel()->findAction()->trigger();
    ASSERT_TRUE(waitForWork(parts(window).romPanel()->searchTask()));
    ASSERT_GE(parts(window).romPanel()->searchResult().total, 1u);
    EXPECT_EQ(parts(window).romPanel()->searchResult().hits[0].offset, GameRom::BackgroundAt + 2 * 3);
    // Read by the SNES box's rule instead, the same picks are not in the ROM.
    parts(window).screenColors()->chooseBuiltIn(palette::BuiltInCurve::BitReplication);
    parts(window).romPanel()->findAction()->trigger();
    ASSERT_TRUE(waitForWork(parts(window).romPanel()->searchTask()));
    EXPECT_EQ(parts(window).romPanel()->searchResult().total, 0u);
}

// A ROM whose palettes stand as games keep them: the hit of a group offers its palettes, and the
// palette chosen is the one the ROM section, Add Palette to Row and Write Row to ROM take, from
// its first word.
TEST_F(PictureScan, AGroupsPaletteIsTakenFromItsFirstWord)
{
    const scantest::ScanRom made;
    const std::filesystem::path groups = temp / "groups.sfc";
    writeBytes(groups, std::string(made.data.begin(), made.data.end()));
    const palette::ScreenCurve &replicate = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    host.shownPicture = qtPicture(made.gameScreen(replicate));
    ASSERT_TRUE(parts(window).romPanel()->openRom(QString::fromStdString(groups.string())));
    panel().findPalettes();
    waitForScan();
    const auto &hits = panel().result().hits;
    const auto group = std::find_if(
        hits.begin(), hits.end(), [](const rom::ScanHit &h) { return h.offset == scantest::ScanRom::GroupAt + 32; });
    ASSERT_NE(group, hits.end());
    const int listed = static_cast<int>(group - hits.begin());
    EXPECT_EQ(cell(listed, 2), QStringLiteral("60 of 64"));
    EXPECT_EQ(cell(listed, 3), QStringLiteral("4 of 16 colors"));
    panel().hitList->setCurrentItem(panel().hitList->topLevelItem(listed));
    ASSERT_EQ(panel().paletteBox->count(), 4);
    EXPECT_TRUE(panel().paletteBox->isEnabled());
    EXPECT_EQ(panel().paletteBox->itemText(2), QStringLiteral("3 of 4 at 0x020061: 15 of 16 colors shown"));
    EXPECT_EQ(panel().chosenPaletteAt(), scantest::ScanRom::GroupAt + 32);

    // The third: its words from its first word, its first word the start of the ROM section's
    // line, two lines below the view's start, and selected.
    panel().choosePalette(2);
    const std::size_t at = scantest::ScanRom::GroupAt + 3 * 32;
    EXPECT_EQ(panel().chosenPaletteAt(), at);
    EXPECT_EQ(panel().chosenWords(), made.group[3]);
    workbench::RomPanel &romPanel = *parts(window).romPanel();
    EXPECT_EQ(romPanel.selectedOffset(), at);
    EXPECT_EQ(romPanel.viewStart(), at - 64);
    EXPECT_EQ(romPanel.selectedSwatch(), 32);
    panel().addButton->click();
    ASSERT_EQ(row().size(), 16u);
    for (std::size_t k = 0; k < 16; ++k)
        EXPECT_EQ(row()[k], replicate.colorOf(made.group[3][k])) << k;
    // Write Row to ROM writes there: the row's colour 1 changed first.
    parts(window).actUndo()->trigger();
    add({ replicate.colorOf(0x0000), replicate.colorOf(0x7FFF) });
    romPanel.writeRowAction()->trigger();
    EXPECT_EQ(romPanel.romImage()->data[at + 2], 0xFF);
    EXPECT_EQ(romPanel.romImage()->data[at + 3], 0x7F);
    EXPECT_EQ(romPanel.romImage()->data[at - 2], made.data[at - 2]);

    // The backdrop's palette: its 16 words from its colour 0, not from the word with bit 15 set
    // before it; a lone palette, the box has it alone and is off.
    const auto backdrop = std::find_if(
        hits.begin(), hits.end(), [](const rom::ScanHit &h) { return h.offset == scantest::ScanRom::BackdropAt; });
    ASSERT_NE(backdrop, hits.end());
    panel().hitList->setCurrentItem(panel().hitList->topLevelItem(static_cast<int>(backdrop - hits.begin())));
    EXPECT_EQ(panel().chosenWords(), made.backdrop);
    EXPECT_EQ(panel().paletteBox->count(), 1);
    EXPECT_FALSE(panel().paletteBox->isEnabled());
}

TEST_F(PictureScan, ALossyCopyIsToldAndItsPalettesStillFoundAtTheirFirstWords)
{
    const scantest::ScanRom made;
    const std::filesystem::path groups = temp / "groups.sfc";
    writeBytes(groups, std::string(made.data.begin(), made.data.end()));
    const palette::ScreenCurve &replicate = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    const screentest::Screen copy = screentest::jpeg(screentest::scaled(made.gameScreen(replicate), 2), 90);
    ASSERT_NE(copy.width, 0u) << "Qt cannot write or read JPEG";
    host.shownPicture = qtPicture(copy);
    ASSERT_TRUE(parts(window).romPanel()->openRom(QString::fromStdString(groups.string())));
    panel().findPalettes();
    waitForScan();
    const QString said = panel().summary->text();
    EXPECT_TRUE(said.contains(QStringLiteral("colors are exact (a JPEG or a scaled copy?): the others matched within "
                                             "1 level")))
        << said.toStdString();
    for (const scantest::Expected &e : scantest::ScanRom::gameHits()) {
        const auto &hits = panel().result().hits;
        EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [&](const rom::ScanHit &h) {
            return h.offset == e.offset && h.window == e.window;
        })) << e.offset;
    }
}

TEST_F(PictureScan, AScanOfARomReplacedMeanwhileShowsNothingOfIt)
{
    // The scan runs off the window's thread; the ROM is closed, then opened again, before its
    // hits could arrive: they were of the ROM closed, and none is shown.
    ASSERT_TRUE(parts(window).romPanel()->openRom(QString::fromStdString(rom.string())));
    panel().findPalettes();
    EXPECT_TRUE(panel().task()->running());
    parts(window).romPanel()->closeRom();
    EXPECT_FALSE(panel().task()->running());
    ASSERT_TRUE(parts(window).romPanel()->openRom(QString::fromStdString(rom.string())));
    QTest::qWait(100);
    EXPECT_EQ(panel().hitList->topLevelItemCount(), 0);
    EXPECT_EQ(panel().result().total, 0u);
    // Scanned again, the ROM open now gives its hits.
    panel().findPalettes();
    waitForScan();
    EXPECT_EQ(panel().hitList->topLevelItemCount(), 5);
}
