// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The blend bar on the real window: start-up colours, the clicks, and the frames it paints.
#include "FakeDialogs.h"
#include "TestSupport.h"
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/TextBox.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

constexpr ColorValue White = 0x00FFFFFF;
constexpr ColorValue Yellow = 0x0000FFFF;
constexpr ColorValue DarkRed = 0x000000C0;
constexpr ColorValue ButtonShadowRef = static_cast<ColorValue>(0x80000010);

ColorValue rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

const ColorValue startUpCells[15] = {
    rgb(251, 239, 0),
    rgb(247, 223, 0),
    rgb(243, 207, 0),
    rgb(239, 191, 0),
    rgb(235, 175, 0),
    rgb(231, 159, 0),
    rgb(227, 143, 0),
    rgb(224, 128, 0),
    rgb(220, 112, 0),
    rgb(216, 96, 0),
    rgb(212, 80, 0),
    rgb(208, 64, 0),
    rgb(204, 48, 0),
    rgb(200, 32, 0),
    rgb(196, 16, 0),
};

class BlendBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.dialogs = &dialogs;
        window = std::make_unique<frmColorRef>(services);
    }

    void loadAndShow()
    {
        window->Load();
        window->showCentred();
        ASSERT_TRUE(waitUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    }

    // A click as the platform delivers it: at a point of the client area, to whatever is there.
    void clickAt(QPoint clientPoint, Qt::MouseButton button)
    {
        const QPoint at = window->clientArea()->mapTo(window.get(), clientPoint);
        QTest::mouseClick(window->windowHandle(), button, {}, at);
    }
    void click(QWidget *control, Qt::MouseButton button) { clickAt(control->geometry().center(), button); }

    std::vector<ColorValue> cells() const
    {
        std::vector<ColorValue> colours;
        for (const forms::Label *cell : window->lblBlend)
            colours.push_back(cell->BackColor());
        return colours;
    }

    FakeDialogs dialogs;
    Services services;
    std::unique_ptr<frmColorRef> window;
};

TEST_F(BlendBarTest, LoadColoursAllFifteenCellsFromTheDesignAnchorsAfterTheFirstRefresh)
{
    for (const forms::Label *cell : window->lblBlend)
        ASSERT_EQ(cell->BackColor(), White);
    window->Load();
    EXPECT_EQ(cells(), std::vector<ColorValue>(std::begin(startUpCells), std::end(startUpCells)));
    EXPECT_EQ(window->picAnchor[0]->BackColor(), Yellow);
    EXPECT_EQ(window->picAnchor[1]->BackColor(), DarkRed);
    EXPECT_EQ(window->refreshCount(), 1);

    // Filling the bar neither changes the current colour nor refreshes the readouts.
    window->setCurrentColor(ButtonShadowRef);
    window->Fill_BlendBar();
    EXPECT_EQ(window->currentColor(), ButtonShadowRef);
    EXPECT_EQ(window->refreshCount(), 1);
}

TEST_F(BlendBarTest, OnlyCells2581And11CanBeSeenAndTheyStandBetweenTheAnchors)
{
    loadAndShow();
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const bool shown = i == 2 || i == 5 || i == 8 || i == 11;
        EXPECT_EQ(!window->lblBlend[i]->visibleRegion().isEmpty(), shown);
        if (shown) {
            EXPECT_GT(window->lblBlend[i]->y(), window->picAnchor[0]->geometry().bottom());
            EXPECT_LT(window->lblBlend[i]->geometry().bottom(), window->picAnchor[1]->y());
        }
    }
}

TEST_F(BlendBarTest, ClickingAnAnchorWithEitherButtonCopiesTheCurrentColourAndRecoloursEveryCell)
{
    loadAndShow();
    struct Case {
        int anchor;
        Qt::MouseButton button;
        ColorValue current;
    };
    const Case cases[] = {
        { 1, Qt::RightButton, rgb(0, 0, 255) },
        { 0, Qt::LeftButton, rgb(16, 32, 48) },
        { 1, Qt::LeftButton, ButtonShadowRef },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << " button " << c.button);
        window->setCurrentColor(c.current);
        const int refreshes = window->refreshCount();
        const QString shownHex = window->txtVB->Text();
        click(window->picAnchor[c.anchor], c.button);
        EXPECT_EQ(window->picAnchor[c.anchor]->BackColor(), c.current);
        EXPECT_EQ(window->currentColor(), c.current);
        EXPECT_EQ(window->refreshCount(), refreshes);
        EXPECT_EQ(window->txtVB->Text(), shownHex);
    }
    // The bar now runs from (16, 32, 48) to the reference 0x80000010, read as (16, 0, 0).
    // Cell i (k = i + 1) is 16, 32 (16 - k) / 16 and 48 (16 - k) / 16.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(window->lblBlend[i]->BackColor(), rgb(16, 2 * (15 - i), 3 * (15 - i))) << i;
}

TEST_F(BlendBarTest, AMiddleClickOnAnAnchorOrACellDoesNothing)
{
    loadAndShow();
    window->setCurrentColor(rgb(1, 2, 3));
    const int refreshes = window->refreshCount();
    click(window->picAnchor[0], Qt::MiddleButton);
    click(window->lblBlend[5], Qt::MiddleButton);
    EXPECT_EQ(window->picAnchor[0]->BackColor(), Yellow);
    EXPECT_EQ(window->currentColor(), rgb(1, 2, 3));
    EXPECT_EQ(window->refreshCount(), refreshes);
}

TEST_F(BlendBarTest, ClickingAVisibleCellWithEitherButtonMakesItsColourCurrentAndRefreshesTheReadouts)
{
    loadAndShow();
    struct Case {
        int cell;
        Qt::MouseButton button;
    };
    for (const Case c : { Case { 2, Qt::LeftButton }, Case { 5, Qt::RightButton }, Case { 8, Qt::LeftButton },
             Case { 11, Qt::RightButton } }) {
        SCOPED_TRACE(c.cell);
        const int refreshes = window->refreshCount();
        click(window->lblBlend[c.cell], c.button);
        EXPECT_EQ(window->currentColor(), startUpCells[c.cell]);
        EXPECT_EQ(window->refreshCount(), refreshes + 1);
        EXPECT_EQ(window->txtR->Text(), QString::number(modHSL::RedOf(startUpCells[c.cell])));
        EXPECT_EQ(window->txtG->Text(), QString::number(modHSL::GreenOf(startUpCells[c.cell])));
    }
    // Cell 7's tie (223.5, 127.5) went to the even neighbours.
    window->lblBlend_Click(7);
    EXPECT_EQ(window->txtR->Text(), QStringLiteral("224"));
    EXPECT_EQ(window->txtG->Text(), QStringLiteral("128"));
}

// The frames, read back from a picture of the client area: a light outer ring on the top and
// left and a shadow one on the bottom and right, the inner ring the other way round.
TEST_F(BlendBarTest, ThePaintDrawsABumpFrameInTheTwoPixelMarginAroundEachAnchor)
{
    loadAndShow();
    const QImage shot = window->clientArea()->grab().toImage();
    ASSERT_EQ(logicalSize(shot), QSize(392, 263));
    const QPalette palette = window->clientArea()->palette();
    const QRgb light = palette.color(QPalette::Light).rgb();
    const QRgb shadow = palette.color(QPalette::Shadow).rgb();
    const QRgb background = palette.color(QPalette::Window).rgb();
    ASSERT_NE(light, shadow);
    ASSERT_NE(light, background);
    ASSERT_NE(shadow, background);

    struct Frame {
        int left, top, right, bottom; // right and bottom just outside
        ColorValue inside;
    };
    const Frame frames[] = { { 353, 2, 392, 42, Yellow }, { 354, 158, 393, 197, DarkRed } };
    auto at = [&](int x, int y) -> std::optional<QRgb> {
        if (!QRect(QPoint(0, 0), logicalSize(shot)).contains(x, y))
            return std::nullopt; // beyond the client area: not shown
        return logicalPixel(shot, { x, y });
    };
    for (const Frame &f : frames) {
        SCOPED_TRACE(testing::Message() << f.left << "," << f.top);
        int checked = 0;
        auto expect = [&](int x, int y, QRgb colour) {
            if (const auto p = at(x, y)) {
                EXPECT_EQ(*p, colour) << x << "," << y;
                ++checked;
            }
        };
        const int r = f.right - 1;
        const int b = f.bottom - 1;
        for (int x = f.left; x < r; ++x) {
            expect(x, f.top, light); // outer top
            expect(x, b, shadow); // outer bottom
        }
        for (int y = f.top; y < b; ++y) {
            expect(f.left, y, light); // outer left
            expect(r, y, shadow); // outer right
        }
        for (int x = f.left + 1; x < r - 1; ++x) {
            expect(x, f.top + 1, shadow); // inner top
            expect(x, b - 1, light); // inner bottom
        }
        for (int y = f.top + 1; y < b - 1; ++y) {
            expect(f.left + 1, y, shadow); // inner left
            expect(r - 1, y, light); // inner right
        }
        EXPECT_GT(checked, 250);
        // Inside the frame the anchor, outside it the window's background.
        const QRgb inside = QColor(f.inside & 0xFF, (f.inside >> 8) & 0xFF, (f.inside >> 16) & 0xFF).rgb();
        EXPECT_EQ(*at(f.left + 2, f.top + 2), inside);
        EXPECT_EQ(*at(r - 2, b - 2), inside);
        EXPECT_EQ(*at(f.left - 1, f.top + 10), background);
        EXPECT_EQ(*at(f.left + 10, f.bottom), background);
    }
    // The rest of the right-hand column above and below the frames is background.
    EXPECT_EQ(*at(370, 0), background);
    EXPECT_EQ(*at(370, 1), background);
    EXPECT_EQ(*at(370, 42), background);
    EXPECT_EQ(*at(370, 200), background);
}

TEST_F(BlendBarTest, EveryPaintDrawsTheFramesAgainWithNothingStored)
{
    loadAndShow();
    const QRgb light = window->clientArea()->palette().color(QPalette::Light).rgb();
    ASSERT_EQ(logicalPixel(window->clientArea()->grab().toImage(), { 360, 2 }), light);
    // A new palette: the next paint uses its light colour.
    QPalette changed = window->clientArea()->palette();
    changed.setColor(QPalette::Light, QColor(10, 200, 30));
    window->clientArea()->setPalette(changed);
    EXPECT_EQ(logicalPixel(window->clientArea()->grab().toImage(), { 360, 2 }), QColor(10, 200, 30).rgb());
}

} // namespace
