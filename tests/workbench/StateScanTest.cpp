// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Find Palettes of State in the workbench: the test ROM open, a state that an emulator saved of
// it, each palette listed at its colour-memory place and ROM offset, a hit becoming the ROM
// panel's palette, Add Palette to Row; a state that cannot be read told in a message box.
#include "../savestate/StateTestRom.h"
#include "WorkbenchFixture.h"
#include "WorkbenchParts.h"
#include "workbench/RomPanel.h"
#include "workbench/ScreenColors.h"
#include "workbench/StateScanPanel.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class StateScan : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        WorkbenchFixture::SetUp();
        window->show();
    }
    workbench::StateScanPanel &panel() const { return *parts(window).stateScan(); }
    QStringList line(int row) const
    {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << panel().hitList->topLevelItem(row)->text(c);
        return cells;
    }
    static QString data(const char *name) { return QString::fromStdString(statetest::statePath(name)); }
};

} // namespace

TEST_F(StateScan, WithoutARomItSaysSoAndAsksForNoFile)
{
    panel().findAction()->trigger();
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(parts(window).statusLabel()->text(), QStringLiteral("Open a ROM first (ROM > Open ROM)."));
    EXPECT_EQ(window->shownSection(), QStringLiteral("State"));
    EXPECT_TRUE(dialogs.openTitles.isEmpty());
}

TEST_F(StateScan, EachPaletteOfTheStateIsListedAtItsPlaceAndOffset)
{
    ASSERT_TRUE(parts(window).romPanel()->openRom(data("state-test-sram.sfc")));
    dialogs.openAnswers.push_back(data("retroarch-mercury-sram.state"));
    panel().findAction()->trigger();
    EXPECT_EQ(dialogs.openTitles, QStringList { QStringLiteral("Find Palettes of State") });
    EXPECT_EQ(window->shownSection(), QStringLiteral("State"));
    ASSERT_EQ(panel().hitList->topLevelItemCount(), 7);
    const std::vector<std::vector<const char *>> lines = {
        { "0-15", "0x001000", "$00:9000", "16 of 16" },
        { "16-47", "0x001100", "$00:9100", "32 of 32" },
        { "48-63", "0x001201", "$00:9201", "15 of 16, partial" },
        { "80-83", "0x001400", "$00:9400", "4 of 4" },
        { "84-87", "0x001441", "$00:9441", "4 of 4" },
        { "88-91", "0x001480", "$00:9480", "4 of 4" },
        { "92-95", "0x0014C0", "$00:94C0", "4 of 4" },
    };
    for (int r = 0; r < 7; ++r) {
        QStringList expected;
        for (const char *cell : lines[static_cast<std::size_t>(r)])
            expected << QString::fromLatin1(cell);
        EXPECT_EQ(line(r), expected) << r;
    }
    EXPECT_EQ(parts(window).statusLabel()->text(),
        QStringLiteral("7 palettes of the retroarch state of a bsnes-mercury v094 state, profile Balanced stand in the "
                       "ROM. Not found: color memory 64-79."));
}

// One palette found is told as one: the ROM of the state with all its palettes but the first
// overwritten.
TEST_F(StateScan, OnePaletteFoundIsToldAsOne)
{
    std::vector<std::uint8_t> rom = statetest::readData("state-test-sram.sfc");
    std::fill(rom.begin() + 0x1100, rom.begin() + 0x1600, std::uint8_t { 0xA5 });
    const QString path = folder.filePath(QStringLiteral("one-palette.sfc"));
    writeFile(path, QByteArray(reinterpret_cast<const char *>(rom.data()), static_cast<qsizetype>(rom.size())));
    ASSERT_TRUE(parts(window).romPanel()->openRom(path));
    ASSERT_TRUE(panel().findPalettesOf(data("retroarch-mercury-sram.state")));
    ASSERT_EQ(panel().hitList->topLevelItemCount(), 1);
    const QString told = parts(window).statusLabel()->text();
    EXPECT_TRUE(told.startsWith(QStringLiteral(
        "1 palette of the retroarch state of a bsnes-mercury v094 state, profile Balanced stands in the ROM.")))
        << told.toStdString();
}

TEST_F(StateScan, AHitBecomesTheRomPaletteAndGoesToTheRow)
{
    ASSERT_TRUE(parts(window).romPanel()->openRom(data("state-test.sfc")));
    ASSERT_TRUE(panel().findPalettesOf(data("mednafen-snes.mc0")));
    // The partial one: the ROM's words there, the changed one as the ROM holds it.
    panel().hitList->setCurrentItem(panel().hitList->topLevelItem(2));
    const std::vector<std::uint8_t> rom = statetest::readData("state-test.sfc");
    ASSERT_EQ(panel().chosenWords().size(), 16u);
    for (std::size_t k = 0; k < 16; ++k)
        EXPECT_EQ(panel().chosenWords()[k], rom[0x1201 + 2 * k] | rom[0x1202 + 2 * k] << 8) << k;
    EXPECT_EQ(parts(window).romPanel()->selectedOffset(), 0x1201u);
    // Its lines start at the hit: its first word in column 0, two lines down.
    EXPECT_EQ(parts(window).romPanel()->viewStart(), 0x1201u - 64);
    EXPECT_EQ(parts(window).romPanel()->selectedSwatch(), 32);
    // Set ROM Color from Current works there as after a Find: the current colour into word 5.
    host.set(parts(window).screenColors()->curve().colorOf(0x1234));
    parts(window).romPanel()->selectSwatch(static_cast<int>((0x1201 + 10 - parts(window).romPanel()->viewStart()) / 2));
    parts(window).romPanel()->setFromCurrentAction()->trigger();
    EXPECT_EQ(parts(window).romPanel()->romImage()->data[0x1201 + 10], 0x34);
    EXPECT_EQ(parts(window).romPanel()->romImage()->data[0x1201 + 11], 0x12);

    panel().hitList->setCurrentItem(panel().hitList->topLevelItem(0));
    panel().addButton->click();
    ASSERT_EQ(row().size(), 16u);
    for (std::size_t k = 0; k < 16; ++k)
        EXPECT_EQ(row()[k],
            parts(window).screenColors()->curve().colorOf(
                static_cast<std::uint16_t>(rom[0x1000 + 2 * k] | rom[0x1001 + 2 * k] << 8)))
            << k;
    parts(window).actUndo()->trigger();
    EXPECT_TRUE(row().empty());
}

TEST_F(StateScan, AStateThatCannotBeReadIsToldNamingTheFile)
{
    ASSERT_TRUE(parts(window).romPanel()->openRom(data("state-test.sfc")));
    // Of the cartridge with RAM, read with the ROM without: its length does not fit.
    EXPECT_FALSE(panel().findPalettesOf(data("retroarch-mercury-sram-plain.state")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Find Palettes of State"));
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("retroarch-mercury-sram-plain.state\".\n\n")))
        << dialogs.messages[0].prompt.toStdString();
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("a state of another ROM")))
        << dialogs.messages[0].prompt.toStdString();
    EXPECT_EQ(panel().hitList->topLevelItemCount(), 0);
}
