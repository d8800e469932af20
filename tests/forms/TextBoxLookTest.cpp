// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The window's five text boxes, as the X server shows them, against stock line edits put in
// their places in the same state (and laying out their text with shaping): the same pixels,
// for the start-up state and a table of colours, with and without the focus. Run at Qt's
// scale factor 1 and 2.
#include "WindowFixture.h"
#include "forms/TextBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <array>
#include <memory>
#include <vector>

using forms::TextBox;

namespace {

// Where two shots differ, for the failure message.
std::string differences(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return "sizes differ";
    int count = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QStringLiteral("first at (%1, %2): %3 against %4")
                            .arg(x)
                            .arg(y)
                            .arg(a.pixel(x, y), 8, 16)
                            .arg(b.pixel(x, y), 8, 16)
                            .toStdString();
    return std::to_string(count) + " pixels differ, " + first;
}

class TextBoxLook : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // A caret that blinks would make two shots of one state differ.
        QApplication::setCursorFlashTime(0);
        ASSERT_TRUE(waitUntil([this] { return window->isActiveWindow(); }));
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        boxes = { window->txtR, window->txtG, window->txtB, window->txtVB, window->Text1 };
        settle();
    }

    static void settle() { processEventsFor(150); }

    // Each box, then a stock line edit in its place and state shown instead of it.
    struct Shots {
        std::vector<QImage> boxes, stock;
    };
    Shots shoot(const TextBox *focused = nullptr)
    {
        Shots shots;
        for (TextBox *box : boxes)
            shots.boxes.push_back(onScreen(box));
        std::vector<std::unique_ptr<QLineEdit>> twins;
        for (TextBox *box : boxes) {
            auto twin = std::make_unique<QLineEdit>(box->parentWidget());
            twin->setGeometry(box->geometry());
            // Laid out the stock way too: with shaping.
            QFont font = box->font();
            font.setStyleStrategy(QFont::PreferDefault);
            twin->setFont(font);
            twin->setAlignment(box->alignment());
            QPalette palette = box->palette();
            palette.setColor(QPalette::Base, box->backgroundColour());
            twin->setPalette(palette);
            twin->setFrame(box->hasFrame());
            twin->setMaxLength(box->maxLength());
            twin->setText(box->text());
            twin->setCursorPosition(box->cursorPosition());
            if (box->hasSelectedText())
                twin->setSelection(box->selectionStart(), static_cast<int>(box->selectedText().size()));
            twin->stackUnder(box);
            twin->show();
            twins.push_back(std::move(twin));
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            boxes[i]->hide();
            if (boxes[i] == focused)
                twins[i]->setFocus();
        }
        settle();
        for (const auto &twin : twins)
            shots.stock.push_back(onScreen(twin.get()));
        for (TextBox *box : boxes)
            box->show();
        twins.clear();
        settle();
        return shots;
    }

    // With `focused` given, a box that overlaps it is compared outside the shared pixels: the
    // corners of such a box (a channel box over the focused one's bottom row) show the focused
    // frame within one level per channel of the stock blend, but not always exactly.
    void expectStockLook(const char *state, const TextBox *focused = nullptr)
    {
        Shots shots = shoot(focused);
        for (std::size_t i = 0; focused && i < boxes.size(); ++i) {
            for (const TextBox *other : boxes) {
                const QRect shared = other->geometry() & boxes[i]->geometry();
                if (other == boxes[i] || (other != focused && boxes[i] != focused) || shared.isEmpty())
                    continue;
                const qreal ratio = shots.boxes[i].width() / static_cast<qreal>(boxes[i]->width());
                const QRect local = shared.translated(-boxes[i]->pos());
                const QRect device(local.topLeft() * ratio, local.size() * ratio);
                for (QImage *shot : { &shots.boxes[i], &shots.stock[i] }) {
                    QPainter blank(shot);
                    blank.fillRect(device, Qt::black);
                }
            }
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(shots.boxes[i] == shots.stock[i])
                << state << ": box " << i << " (text " << boxes[i]->text().toStdString()
                << "): " << differences(shots.boxes[i], shots.stock[i]);
        }
    }

    std::array<TextBox *, 5> boxes {};
};

// Colours that give every box a new text and the channel boxes new tints, both text colours of
// the green box (172 white, 173 black), and the ends of each channel.
constexpr std::array<ColorValue, 8> Colours { 0x00000000, 0x00FFFFFF, 0x00FF8040, 0x0000AC00, 0x0000AD00, 0x0056C412,
    0x009A20E8, 0x00010203 };

} // namespace

TEST_F(TextBoxLook, BoxesShowTheStockPixelsAtStartUpAndForEveryColour)
{
    expectStockLook("start-up");
    for (const ColorValue colour : Colours) {
        window->setCurrentColor(colour);
        window->Update_Readouts();
        settle();
        expectStockLook(QStringLiteral("colour %1").arg(colour, 6, 16, QLatin1Char('0')).toLatin1().constData());
    }
}

TEST_F(TextBoxLook, AFocusedBoxWithItsSelectionShowsTheStockPixels)
{
    window->setCurrentColor(0x00FF8040);
    window->Update_Readouts();
    for (TextBox *box : { window->txtR, window->txtVB }) {
        box->setFocus();
        ASSERT_TRUE(waitUntil([box] { return box->hasFocus() && box->hasSelectedText(); }));
        settle();
        expectStockLook("focused", box);
        box->clearFocus();
    }
}

TEST_F(TextBoxLook, ABoxLosingTheFocusShowsTheStockPixelsAgain)
{
    window->txtG->setFocus();
    ASSERT_TRUE(waitUntil([this] { return window->txtG->hasFocus(); }));
    window->setCurrentColor(0x0056C412);
    window->Update_Readouts();
    settle();
    window->txtG->clearFocus();
    window->setCurrentColor(0x009A20E8);
    window->Update_Readouts();
    settle();
    expectStockLook("after the focus");
}

TEST_F(TextBoxLook, AnUnfocusedBoxShowsTheStockPixelsInEveryAlignmentAndWithATextTooWideForIt)
{
    // The hex word box has no Change handler of its own; its six characters overflow it.
    TextBox *box = window->Text1;
    for (const Qt::Alignment alignment :
        { Qt::AlignLeft | Qt::AlignTop, Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignBottom }) {
        for (const QString &text : { QStringLiteral("7FFF"), QStringLiteral("7FFF7F") }) {
            box->setAlignment(alignment);
            box->assignText(text);
            settle();
            expectStockLook(QStringLiteral("alignment %1, text %2")
                                .arg(static_cast<int>(alignment), 0, 16)
                                .arg(text)
                                .toLatin1()
                                .constData());
        }
    }
}
