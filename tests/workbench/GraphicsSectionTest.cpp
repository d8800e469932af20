// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The Graphics section alone, on ROM bytes made by the test: tiles of known indices at a known
// offset, a palette drawing them, and edits of the bytes as the workbench makes them.
#include "workbench/GraphicsSection.h"
#include "../gfx/TileEncoder.h"
#include "../rom/RomMaker.h"
#include "SectionPaints.h"
#include "color/WordText.h"
#include "workbench/ZoomedImage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace romtest;

namespace {

// The 64 tiles of 32 bytes take 0x1000 to 0x17FF and the 16 palette words 0x400 to 0x41F, so an
// edit of the palette leaves the tiles' bytes alone.
constexpr std::size_t TilesAt = 0x1000;
constexpr std::size_t PaletteAt = 0x400;

// A 4 bpp tile whose pixel (x, y) has index (x + 2 * y + tile) % 16.
void putTile(Bytes &rom, std::size_t at, std::size_t tile)
{
    tiletest::Grid grid {};
    // k counts along the rows: k = 11 is x 3, y 1, which in tile 1 gives index 3 + 2 + 1 = 6.
    for (std::size_t k = 0; k < 64; ++k)
        grid[k] = static_cast<std::uint8_t>((k % 8 + 2 * (k / 8) + tile) % 16);
    tiletest::putTile(rom, at, gfx::TileFormat::Planar4, grid);
}

// The section reaches the ROM, the row and the curve through functions that return what the
// fixture holds. A test therefore edits `bytes` or `row` directly and then calls the section, as
// with romChanged().
class GraphicsSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (std::size_t t = 0; t < 64; ++t)
            putTile(bytes, TilesAt + 32 * t, t);
        // 0x0421 adds one to each of the three 5-bit channels, so the 16 words all differ: index 8
        // has $2109. The 1 added keeps index 0 from being black.
        for (std::uint16_t k = 0; k < 16; ++k)
            putWord(bytes, PaletteAt + 2 * k, static_cast<std::uint16_t>(0x0421 * k + 1));
        // The bytes are filled before this; no romChanged() follows that would tell the section of
        // a later fill.
        section.setOffset(TilesAt);
        section.setPaletteOffset(PaletteAt);
        section.resize(700, 600);
        section.show();
    }
    static const palette::ScreenCurve &curve() { return palette::builtInCurve(palette::BuiltInCurve::BitReplication); }
    QRgb colourOf(std::size_t index) const
    {
        // Reads the word at the time of the call, so after an edit it gives the new colour.
        return gfx::argbOf(curve().colorOf(getWord(bytes, PaletteAt + 2 * index)));
    }
    static std::size_t indexAt(int x, int y, int columns = 16)
    {
        // Holds while the section starts at TilesAt. Pixel (11, 2) is in tile 1 at x 3, y 2: 3 + 4
        // + 1 = 8. Past the 64 made tiles the formula no longer fits, so callers check y < 32
        // first.
        const int tile = (y / 8) * columns + x / 8;
        return static_cast<std::size_t>((x % 8 + 2 * (y % 8) + tile) % 16);
    }

    // Declared before `section`, as `row` is, so that both exist when the section's functions
    // first read them.
    Bytes bytes = Bytes(0x10000, 0);
    std::vector<ColorValue> row;
    workbench::GraphicsSection section { [this] { return rom::ByteView(bytes); }, [this] { return row; },
        []() -> const palette::ScreenCurve & { return curve(); } };
};

} // namespace

TEST_F(GraphicsSectionTest, TilesDrawWithThePaletteAndAnEditRepaintsItsIndexAlone)
{
    // 1024 tiles, 16 to a row; the 64 made fill the first four rows, the rest is zeros.
    ASSERT_EQ(section.image().size(), QSize(128, 512));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(section.image().pixel(x, y), colourOf(y < 32 ? indexAt(x, y) : 0)) << x << "," << y;
    // From here a pixel of the image and one of the view differ in size, so view positions have to
    // go through shownRect().
    section.setZoom(3);
    PaintWatch paints(*section.view());
    // The result is dropped: painting from before the edit is not what is checked.
    paints.painted();

    const QImage before = section.image();
    // Word 5 was $14A6. Only the palette changes, so the pixels of index 5 alone may differ.
    putWord(bytes, PaletteAt + 2 * 5, 0x7C00);
    section.romChanged();
    std::size_t changed = 0;
    QRect box;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const bool ofFive = y < 32 && indexAt(x, y) == 5;
            ASSERT_EQ(section.image().pixel(x, y), ofFive ? colourOf(5) : before.pixel(x, y)) << x << "," << y;
            if (section.image().pixel(x, y) != before.pixel(x, y)) {
                ++changed;
                box |= QRect(x, y, 1, 1);
            }
        }
    // Over 64 tiles in a row each pixel position meets each index four times: 64 * 4 = 256.
    EXPECT_EQ(changed, 64u * 64u / 16u);
    // In column 0 the index is 2 * y plus a multiple of 16, in column 127 it is 7 + 15 + 2 * y:
    // both even.
    EXPECT_EQ(box, QRect(1, 0, 126, 32)); // the outer columns never hold index 5
    const QRegion painted = paints.painted();
    EXPECT_FALSE(painted.isEmpty());
    EXPECT_TRUE(section.view()->shownRect(box).contains(painted.boundingRect()))
        << "the rows past the tiles' end are not repainted";

    // The pointer's readout: the tile's offset, the index and its word.
    EXPECT_EQ(section.readoutFor(QPoint(8 + 3, 2)), QStringLiteral("Tile at 0x001020, color 8, $2109"));
    // The last pixel is in tile 63 * 16 + 15 = 1023, and 0x1000 + 1023 * 32 = 0x8FE0.
    EXPECT_EQ(section.readoutFor(QPoint(127, 511)), QStringLiteral("Tile at 0x008FE0, color 0, $0001"));
    QTest::mouseMove(section.view(), section.view()->shownRect(QRect(11, 2, 1, 1)).center());
    EXPECT_EQ(section.readout()->text(), QStringLiteral("Tile at 0x001020, color 8, $2109"));

    // The row's colours or greys instead: an index past the row is grey, and has no word.
    row = { 0x0000FF, 0x00FF00 }; // red, green
    section.setColors(workbench::GraphicsSection::Colors::Row);
    EXPECT_EQ(section.image().pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(section.image().pixel(1, 0), 0xFF00FF00u);
    // Greys go up by 0x11 an index, so 2 gives 0x22 and 15 gives 0xFF.
    EXPECT_EQ(section.image().pixel(2, 0), 0xFF222222u);
    EXPECT_EQ(section.readoutFor(QPoint(1, 0)), QStringLiteral("Tile at 0x001000, color 1, $03E0"));
    EXPECT_EQ(section.readoutFor(QPoint(2, 0)), QStringLiteral("Tile at 0x001000, color 2, no word"));
    section.setColors(workbench::GraphicsSection::Colors::Greys);
    EXPECT_EQ(section.image().pixel(7, 4), 0xFFFFFFFFu); // index 15
}

TEST_F(GraphicsSectionTest, MovesByAByteATileARowAPageAndGoToOffset)
{
    int told = 0;
    QObject::connect(&section, &workbench::GraphicsSection::placeChanged, [&] { ++told; });
    section.view()->setFocus();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        long long by;
    };
    // The steps add up to nothing and reach 0x9020 at most, so neither end of the ROM cuts one
    // short.
    const Step steps[] = {
        { Qt::Key_Right, Qt::NoModifier, 32 },
        { Qt::Key_Right, Qt::ControlModifier, 1 },
        { Qt::Key_Left, Qt::ControlModifier, -1 },
        { Qt::Key_Down, Qt::NoModifier, 16 * 32 },
        { Qt::Key_Up, Qt::NoModifier, -16 * 32 },
        { Qt::Key_PageDown, Qt::NoModifier, 1024 * 32 },
        { Qt::Key_PageUp, Qt::NoModifier, -1024 * 32 },
        { Qt::Key_Left, Qt::NoModifier, -32 },
    };
    long long at = TilesAt;
    for (const Step &step : steps) {
        QTest::keyClick(section.view(), step.key, step.modifiers);
        at += step.by;
        EXPECT_EQ(section.offset(), static_cast<std::size_t>(at)) << step.key;
        EXPECT_EQ(section.offsetBox()->text().toStdString(), rom::offsetText(static_cast<std::size_t>(at)));
    }
    EXPECT_EQ(told, 8);

    // At either end the offset stays within the ROM.
    section.movePages(-1);
    EXPECT_EQ(section.offset(), 0u);
    section.movePages(3);
    EXPECT_EQ(section.offset(), bytes.size() - 1);
    // One byte is left from here, too few for a tile.
    EXPECT_EQ(section.sheet().tiles, 0u);

    // A row is as many tiles as the columns; the format sets the tile's bytes.
    section.setOffset(0x100);
    section.setColumns(32);
    section.setFormat(gfx::TileFormat::Planar2);
    section.moveRows(1);
    // A 2 bpp tile has 16 bytes, so a row of 32 goes on by 0x200, to 0x300.
    EXPECT_EQ(section.offset(), 0x100u + 32u * 16u);
    EXPECT_EQ(section.image().width(), 256);
    section.columnsBox()->setValue(40);
    EXPECT_EQ(section.columns(), 32);

    QString message;
    QObject::connect(&section, &workbench::GraphicsSection::told, [&](const QString &text) { message = text; });
    section.offsetBox()->setText(QStringLiteral("$1000"));
    QTest::keyClick(section.offsetBox(), Qt::Key_Return);
    EXPECT_EQ(section.offset(), 0x1000u);
    section.offsetBox()->setText(QStringLiteral("tile"));
    section.goToOffset();
    EXPECT_EQ(message, QStringLiteral("\"tile\" is not an offset (0x hex, $ hex or decimal)."));
    EXPECT_EQ(section.offsetBox()->text(), QStringLiteral("0x001000"));
    // The size itself is the first offset refused; 0xFFFF is the last one in the ROM.
    section.offsetBox()->setText(QStringLiteral("0x10000"));
    section.goToOffset();
    EXPECT_EQ(message, QStringLiteral("0x010000 lies past the end of the ROM (65536 bytes)."));
    EXPECT_EQ(section.offset(), 0x1000u);
}
