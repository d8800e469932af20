// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The Preview and Graphics sections in the workbench: the game screen scanned, tiles of the
// background's colours in its ROM, and edits made in the 5-bit editor, undone, and kept.
#include "../customcolors/TempFolder.h"
#include "../gfx/TileEncoder.h"
#include "../rom/GameRom.h"
#include "QtScreen.h"
#include "WaitForWork.h"
#include "WorkbenchFixture.h"
#include "color/WordText.h"
#include "workbench/GraphicsSection.h"
#include "workbench/PictureScanPanel.h"
#include "workbench/PreviewSection.h"
#include "workbench/RomPanel.h"
#include "workbench/WordEditor.h"

#include <QAction>
#include <QMenu>
#include <QSpinBox>

using namespace romtest;

namespace {

constexpr std::size_t TilesAt = 0x70000;

class PictureSections : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        WorkbenchFixture::SetUp();
        GameRom made;
        // Eight 4 bpp tiles, pixel (x, y) of tile t of index (x + y + t) % 16.
        for (std::size_t t = 0; t < 8; ++t) {
            tiletest::Grid grid {};
            for (std::size_t k = 0; k < 64; ++k)
                grid[k] = static_cast<std::uint8_t>((k % 8 + k / 8 + t) % 16);
            tiletest::putTile(made.data, TilesAt + 32 * t, gfx::TileFormat::Planar4, grid);
        }
        rom = temp / "game.sfc";
        writeBytes(rom, std::string(made.data.begin(), made.data.end()));
        host.shownPicture = qtPicture(GameScreen::draw(gamma()));
        window->show();
    }
    static const palette::ScreenCurve &gamma() { return palette::builtInCurve(palette::BuiltInCurve::Gamma); }
    workbench::PreviewSection &preview() const { return *partOf<workbench::PreviewSection>(*window, "previewSection"); }
    workbench::GraphicsSection &graphics() const
    {
        return *partOf<workbench::GraphicsSection>(*window, "graphicsSection");
    }
    workbench::RomPanel &romPanel() const { return *parts(window).romPanel(); }
    // Opens the ROM, scans the picture and chooses the background's palette, its colour 4
    // selected for the editor; the tiles shown from TilesAt.
    void scanAndSelect()
    {
        ASSERT_TRUE(romPanel().openRom(QString::fromStdString(rom.string())));
        parts(window).pictureScan()->findPalettes();
        ASSERT_TRUE(waitForWork(parts(window).pictureScan()->task()));
        ASSERT_EQ(parts(window).pictureScan()->result().hits.at(0).offset, GameRom::BackgroundAt);
        graphics().setOffset(TilesAt);
        romPanel().selectSwatch(static_cast<int>((GameRom::BackgroundAt + 8 - romPanel().viewStart()) / 2));
        ASSERT_EQ(romPanel().selectedOffset(), GameRom::BackgroundAt + 8);
    }
    // The pixels of two images that differ.
    static std::vector<QPoint> differing(const QImage &a, const QImage &b)
    {
        std::vector<QPoint> out;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    out.emplace_back(x, y);
        return out;
    }

    TempFolder temp;
    std::filesystem::path rom;
};

} // namespace

TEST_F(PictureSections, AnEditInTheFiveBitEditorRedrawsThePixelsOfItsColourInBothSections)
{
    scanAndSelect();
    EXPECT_EQ(preview().tickedHits(), std::vector<int> { 0 });
    EXPECT_EQ(graphics().paletteOffset(), GameRom::BackgroundAt);
    const QImage picture = preview().beforeImage();
    const QImage previewBefore = preview().afterImage();
    const QImage tilesBefore = graphics().image();
    EXPECT_TRUE(differing(previewBefore, picture).empty());

    // The red level of the background's colour 4, typed: each step redraws both sections.
    QSpinBox *red = romPanel().wordEditor()->channels[0];
    const std::uint16_t was = GameScreen::background()[4];
    red->setValue(red->value() == 31 ? 0 : 31);
    const std::uint16_t now = *romPanel().wordEditor()->word();
    ASSERT_NE(now, was);
    const QRgb oldColour = gfx::argbOf(gamma().colorOf(was));
    const QRgb newColour = gfx::argbOf(gamma().colorOf(now));
    const std::vector<QPoint> inPreview = differing(previewBefore, preview().afterImage());
    EXPECT_EQ(inPreview.size(), 256u * 15u);
    for (const QPoint &p : inPreview) {
        ASSERT_EQ(picture.pixel(p), oldColour) << p.x() << "," << p.y();
        ASSERT_EQ(preview().afterImage().pixel(p), newColour);
    }
    // In the tiles (the eight made, then the ROM's other bytes), exactly the pixels of index 4.
    const gfx::TileSheet &sheet = graphics().sheet();
    const QImage &tiles = graphics().image();
    std::size_t ofFour = 0;
    for (int y = 0; y < tiles.height(); ++y)
        for (int x = 0; x < tiles.width(); ++x) {
            const bool four
                = sheet.indices[static_cast<std::size_t>(y) * sheet.width() + static_cast<std::size_t>(x)] == 4;
            ofFour += four;
            ASSERT_EQ(tiles.pixel(x, y), four ? newColour : tilesBefore.pixel(x, y)) << x << "," << y;
        }
    EXPECT_EQ(differing(tilesBefore, tiles).size(), ofFour);
    EXPECT_GE(ofFour, 8u * 4u) << "index 4 stands at least four times in each tile made";
    EXPECT_EQ(graphics().readoutFor(QPoint(4, 0)),
        QStringLiteral("Tile at 0x070000, color 4, %1").arg(QString::fromStdString(rom::wordText(now))));

    // Undone from the window's Edit menu: both as they were.
    parts(window).actUndo()->trigger();
    EXPECT_TRUE(differing(previewBefore, preview().afterImage()).empty());
    EXPECT_TRUE(differing(tilesBefore, graphics().image()).empty());
    parts(window).actRedo()->trigger();
    EXPECT_EQ(differing(previewBefore, preview().afterImage()).size(), 256u * 15u);

    // Before/After from the ROM menu's key, showing the section.
    partOf<QAction>(*window, "actionPreviewBeforeAfter")->trigger();
    EXPECT_TRUE(preview().showingBefore());
    EXPECT_EQ(window->shownSection(), QStringLiteral("Preview"));
}

TEST_F(PictureSections, ExportPreviewIsInTheFileMenuAndWritesThePictureShown)
{
    scanAndSelect();
    romPanel().wordEditor()->channels[1]->setValue(0);
    const QString file = QString::fromStdString((temp / "after.png").string());
    dialogs.saveAnswers.push_back(file);
    partOf<QAction>(*window, "actionExportPreview")->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    const QImage written(file);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.convertToFormat(QImage::Format_ARGB32), preview().afterImage());
    EXPECT_TRUE(window->fileMenu()->actions().contains(partOf<QAction>(*window, "actionExportPreview")));
}

TEST_F(PictureSections, TheGraphicsOffsetAndFormatComeBackAtTheNextStartAndAnotherRomDropsTheScan)
{
    scanAndSelect();
    graphics().setOffset(0x12345);
    graphics().setFormat(gfx::TileFormat::Mode7Interleaved);
    window->hide();
    open();
    EXPECT_EQ(graphics().offset(), 0x12345u);
    EXPECT_EQ(graphics().format(), gfx::TileFormat::Mode7Interleaved);

    // Another ROM: the scan's preview is gone, the tiles are read from the new bytes.
    window->show();
    scanAndSelect();
    EXPECT_TRUE(preview().hasScan());
    ASSERT_TRUE(romPanel().openRom(QString::fromStdString(rom.string())));
    EXPECT_FALSE(preview().hasScan());
    EXPECT_EQ(graphics().paletteOffset(), std::nullopt);
}
