// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "customcolors/ColorDialog.h"
#include "ColorDialogDriver.h"
#include "FakeColorChooser.h"
#include "TestSupport.h"
#include "customcolors/CustomColors.h"
#include "forms/Placement.h"
#include "forms/SystemColors.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace modColorDialog;
using modINI::CustomColorBuffer;
using modINI::CustomColorText;

namespace {

// Stands both for the default custom colours, when n is 64 (sixteen slots of four bytes), and for
// slots a dialog should have left alone.
std::vector<std::uint8_t> fe(std::size_t n)
{
    return std::vector<std::uint8_t>(n, 0xFE);
}

// The custom colour bytes and their text are globals, so each test starts by emptying them.
// ShowColorDialog takes the fake chooser, which records what it was handed. It can also leave a
// hook behind that acts on the next window activated, which is why windows and their activation
// matter here.
class ColorDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        CustomColorBuffer.clear();
        CustomColorText.clear();
        owner = std::make_unique<QWidget>();
        owner->setGeometry(200, 150, 400, 300);
        owner->show();
        // The owner must hold the activation first, so that activating another window later is a
        // real change for the hook to see.
        ASSERT_TRUE(waitUntil([this] { return owner->isActiveWindow(); }));
    }
    void TearDown() override
    {
        // A hook left waiting by a dialog that never activated must not reach the next test.
        auto spare = std::make_unique<QWidget>();
        spare->show();
        spare->activateWindow();
        // The result is not checked: a hook that stays does not fail the test here.
        waitUntil([] { return !CenterOnOwnerHookInstalled(); }, 2000);
    }

    // With no answer queued it acts as a cancelled dialog.
    FakeColorChooser chooser;
    std::unique_ptr<QWidget> owner;
};

TEST_F(ColorDialog, TheFirstDialogOfARunGetsTheDefaultBytesAndOkStoresTheirText)
{
    chooser.answers.push_back(0x00123456);
    // The initial colour has its high bit set and must reach the chooser unresolved.
    const ColorDialogResult result = ShowColorDialog(owner.get(), static_cast<ColorValue>(0x80000010), chooser);
    ASSERT_EQ(chooser.openings.size(), 1U);
    EXPECT_EQ(chooser.openings[0].owner, owner.get());
    EXPECT_EQ(chooser.openings[0].initial, static_cast<ColorValue>(0x80000010));
    EXPECT_EQ(chooser.openings[0].customColors, fe(64));
    EXPECT_EQ(result.Color, 0x00123456);
    EXPECT_FALSE(result.Cancelled);
    std::string expected;
    // Each byte becomes four hex digits, so 64 bytes give 256 characters.
    for (int i = 0; i < 64; ++i)
        expected += "00FE";
    EXPECT_EQ(CustomColorText, expected);
}

TEST_F(ColorDialog, CancelGivesBlackAndKeepsTheTextButTheDialogsColoursStayForTheNextOne)
{
    CustomColorText = "before";
    chooser.userEdits = [](std::span<std::uint8_t, 64> custom) { custom[0] = 1; };
    // The initial colour is white, so a result of 0 cannot be the initial colour handed back.
    const ColorDialogResult result = ShowColorDialog(owner.get(), 0x00FFFFFF, chooser);
    EXPECT_EQ(result.Color, 0);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(CustomColorText, "before");
    // Without the edit, a 1 in the second opening can only come from the buffer kept after the
    // cancel.
    chooser.userEdits = nullptr;
    ShowColorDialog(owner.get(), 0, chooser);
    ASSERT_EQ(chooser.openings.size(), 2U);
    EXPECT_EQ(chooser.openings[1].customColors[0], 1);
}

TEST_F(ColorDialog, BytesPastTheSixteenColoursTravelAlong)
{
    modINI::DecodeCustomColors(std::string(254, 'A'));
    // One byte more than the sixteen slots of four: the chooser sees the first 64, and byte 64
    // must survive beside them.
    ASSERT_EQ(CustomColorBuffer.size(), 65U);
    CustomColorBuffer[64] = 0x77;
    chooser.answers.push_back(0);
    ShowColorDialog(owner.get(), 0, chooser);
    EXPECT_EQ(chooser.openings[0].customColors.size(), 64U);
    EXPECT_EQ(CustomColorBuffer[64], 0x77);
    // 65 bytes at four digits each; the extra byte's digits start at 64 * 4 = 256.
    EXPECT_EQ(CustomColorText.size(), 260U);
    EXPECT_EQ(CustomColorText.substr(256), "0077");
}

TEST_F(ColorDialog, AHookThatSawNoActivationCentresTheNextWindowOverTheOwnerAndGoes)
{
    ShowColorDialog(owner.get(), 0, chooser);
    EXPECT_TRUE(CenterOnOwnerHookInstalled());
    QWidget other;
    other.setGeometry(10, 10, 201, 101);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([] { return !CenterOnOwnerHookInstalled(); }));
    const QRect o = owner->frameGeometry();
    // The edges are x plus width and y plus height, because QRect::right() and bottom() lie one
    // less. The other window counts by its frame size alone.
    const forms::WindowPos p = forms::CentredOver({ o.x(), o.y(), o.x() + o.width(), o.y() + o.height() },
        { 0, 0, other.frameGeometry().width(), other.frameGeometry().height() });
    EXPECT_EQ(other.frameGeometry().topLeft(), QPoint(p.x, p.y));
    // Gone: a later activation moves nothing.
    other.move(20, 30);
    // The owner takes the activation back so that the other window is activated anew. A move that
    // must not happen cannot be waited for, hence the fixed spells of event handling.
    owner->activateWindow();
    processEventsFor(50);
    other.activateWindow();
    processEventsFor(50);
    EXPECT_EQ(other.pos(), QPoint(20, 30));
}

TEST_F(ColorDialog, AHookWhoseOwnerIsGoneMovesNothing)
{
    ShowColorDialog(owner.get(), 0, chooser);
    // The owner goes while the hook still waits; the next activation must remove the hook without
    // using the destroyed widget.
    owner.reset();
    QWidget other;
    other.move(40, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([] { return !CenterOnOwnerHookInstalled(); }));
    EXPECT_EQ(other.pos(), QPoint(40, 50));
}

// Qt's own dialog, driven as a user does: it shows the buffer's colours, whatever Qt had kept.
class RealColorDialog : public ColorDialog {
protected:
    // Called directly, so these tests pass their own local buffer instead of the global one.
    QtColorChooser real;
};

TEST_F(RealColorDialog, ShowsTheBuffersColoursAndKeepsTheFourBytesOfThoseLeftAlone)
{
    // Qt keeps custom colours for the whole process; slot 3 must show the buffer's FE bytes, not
    // this red.
    QColorDialog::setCustomColor(3, Qt::red);
    std::vector<std::uint8_t> buffer = fe(64);
    buffer[0] = 10;
    buffer[1] = 20;
    buffer[2] = 30;
    // Bytes 20 to 23 are slot 5 (20 / 4). A QRgb read back from Qt cannot carry the 0x55, so it
    // survives only if untouched slots are not rewritten.
    buffer[20] = 7;
    buffer[21] = 8;
    buffer[22] = 9;
    buffer[23] = 0x55;
    std::vector<std::uint8_t> given = buffer;

    std::array<QRgb, 16> shown {};
    QColor openedOn;
    // Set up beforehand, since chooseColor returns only after the dialog has closed.
    whenColorDialogOpens([&](QColorDialog *dialog) {
        for (int i = 0; i < 16; ++i)
            shown[static_cast<std::size_t>(i)] = QColorDialog::customColor(i).rgb();
        openedOn = dialog->currentColor();
        addCustomColor(dialog, QColor(1, 2, 3));
        clickButton(dialog, QDialogButtonBox::Ok);
    });
    const std::optional<ColorValue> chosen
        = real.chooseColor(owner.get(), 0x00332211, std::span<std::uint8_t, 64>(buffer.data(), 64));
    ASSERT_TRUE(chosen.has_value());
    // Adding the colour also made it the current one. Red is the low byte: 1, 2, 3 gives
    // 0x00030201.
    EXPECT_EQ(*chosen, 0x00030201);
    EXPECT_EQ(openedOn, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(shown[0], qRgb(10, 20, 30));
    EXPECT_EQ(shown[3], qRgb(0xFE, 0xFE, 0xFE));
    EXPECT_EQ(shown[5], qRgb(7, 8, 9));
    // The first slot took the added colour with a fourth byte 0; every other keeps its bytes.
    std::vector<std::uint8_t> expected = given;
    expected[0] = 1;
    expected[1] = 2;
    expected[2] = 3;
    expected[3] = 0;
    EXPECT_EQ(buffer, expected);
}

TEST_F(RealColorDialog, CancelGivesNothingButTheColoursTheUserAddedComeBack)
{
    std::vector<std::uint8_t> buffer = fe(64);
    whenColorDialogOpens([](QColorDialog *dialog) {
        addCustomColor(dialog, QColor(200, 100, 50));
        addCustomColor(dialog, QColor(0, 0, 0));
        clickButton(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_FALSE(real.chooseColor(owner.get(), 0, std::span<std::uint8_t, 64>(buffer.data(), 64)).has_value());
    std::vector<std::uint8_t> expected = fe(64);
    // Two slots of red, green, blue and a 0; the added black differs from an untouched slot, whose
    // bytes are all FE.
    for (std::size_t i = 0; i < 8; ++i)
        expected[i] = std::array<std::uint8_t, 8> { 200, 100, 50, 0, 0, 0, 0, 0 }[i];
    EXPECT_EQ(buffer, expected);
}

TEST_F(RealColorDialog, ASystemColourReferenceOpensOnThePaletteColourItNames)
{
    std::vector<std::uint8_t> buffer = fe(64);
    QColor openedOn;
    whenColorDialogOpens([&](QColorDialog *dialog) {
        openedOn = dialog->currentColor();
        clickButton(dialog, QDialogButtonBox::Ok);
    });
    const auto chosen = real.chooseColor(
        owner.get(), static_cast<ColorValue>(0x80000010), std::span<std::uint8_t, 64>(buffer.data(), 64));
    const QColor shadow = forms::toQColor(static_cast<ColorValue>(0x80000010), owner->palette());
    EXPECT_EQ(openedOn.rgb(), shadow.rgb());
    ASSERT_TRUE(chosen.has_value());
    // OK without a change returns the resolved colour, not the reference that was passed in.
    EXPECT_EQ(*chosen, forms::fromQColor(shadow));
}

} // namespace
