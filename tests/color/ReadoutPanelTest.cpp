// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "WindowFixture.h"

#include "forms/TextBox.h"

#include <QTest>

using forms::TextBox;
using modHSL::ComposeColor;
using modHSL::RedOf;

namespace {

// Checks that the hex box, the three channel boxes and the SNES box stay in step with the window's
// current colour. A test either sets a colour and refreshes, or edits one box by keys or paste,
// and then compares the five texts along with the colour, tints, selection, refresh count or
// beeps. The five texts travel as one value, so a single comparison covers the whole panel. Edits
// normalise the box they are made in, and that rewrite can count as a second edit, which is why
// several tests count refreshes and beeps.
struct Readouts {
    QString vb, r, g, b, snes;
    bool operator==(const Readouts &) const = default;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// Readouts. Without it a failed comparison would not show the five texts in readable form.
void PrintTo(const Readouts &k, std::ostream *os)
{
    *os << k.vb.toStdString() << ' ' << k.r.toStdString() << ' ' << k.g.toStdString() << ' ' << k.b.toStdString() << ' '
        << k.snes.toStdString();
}

// The hex code runs blue, green, red, the reverse of the channel arguments after it: FF8040 goes
// with 64, 128, 255.
Readouts Q(const char *vb, const char *r, const char *g, const char *b, const char *snes)
{
    return { QString::fromLatin1(vb), QString::fromLatin1(r), QString::fromLatin1(g), QString::fromLatin1(b),
        QString::fromLatin1(snes) };
}

} // namespace

class ReadoutPanel : public WindowFixture {
protected:
    Readouts readouts() const
    {
        // The order has to match the fields of Readouts. All five are strings, so the compiler
        // would not notice two of them swapped.
        return { window->txtVB->Text(), window->txtR->Text(), window->txtG->Text(), window->txtB->Text(),
            window->Text1->Text() };
    }
    void show(ColorValue color)
    {
        // The refresh is called explicitly, so the readouts are up to date when this returns.
        window->setCurrentColor(color);
        window->Update_Readouts();
    }
    // As a user does it: the box takes the focus (selecting all), then keys are typed.
    void typeInto(TextBox *box, const QString &keys)
    {
        window->txtVB->setFocus(); // away first, so that the box takes the focus anew
        if (box == window->txtVB)
            window->txtR->setFocus();
        // If the selection never settles, the ASSERT below leaves only this helper, before a key
        // is sent, and the calling test goes on.
        box->setFocus();
        // GotFocus selects all once the focus has settled.
        ASSERT_TRUE(waitUntil([box] { return box->hasFocus() && allSelected(box); }));
        // The old text is still selected, so the first key replaces it and the others follow.
        QTest::keyClicks(box, keys);
    }
    // A paste replaces the selection with the text, as one edit.
    static void pasteInto(TextBox *box, const QString &text)
    {
        // Inserting an empty text just removes the selection, which is how the tests empty a box.
        box->selectAll();
        box->insert(text);
    }
    static bool allSelected(const TextBox *box)
    {
        // An empty box passes too, with 0 against 0; typeInto relies on this when it types into an
        // emptied hex box.
        return box->SelStart() == 0 && box->SelLength() == box->Text().size();
    }
};

TEST_F(ReadoutPanel, StartUpShowsTheDesignColourAndMovesTheViewportToItsHexCode)
{
    // The start colour 0x80000010 has eight hex digits, of which the box keeps the first six,
    // 800000, and these become the current colour. The channels still come from the full value:
    // red 16, and 16 / 8 = 2 gives the word 0x0002, written 0200.
    EXPECT_EQ(readouts(), Q("800000", "16", "0", "0", "0200"));
    EXPECT_EQ(window->currentColor(), 0x800000);
    EXPECT_EQ(window->txtR->BackColor(), 16);
    EXPECT_EQ(window->txtG->BackColor(), 0);
    EXPECT_EQ(window->txtB->BackColor(), 0);
    EXPECT_EQ(window->txtG->ForeColor(), 0x00FFFFFF);
    EXPECT_EQ(window->txtVB->SelLength(), 0);
    EXPECT_EQ(window->refreshCount(), 1);
    EXPECT_FALSE(window->Refreshing);
    EXPECT_EQ(window->DialogColor, static_cast<ColorValue>(0x80000010));
}

TEST_F(ReadoutPanel, ShowsEveryReadoutOfAColour)
{
    struct Case {
        ColorValue color;
        Readouts expected;
        ColorValue greenText;
    };
    // The last two colours sit on either side of the switch in green's text colour: white up to
    // 172, black from 173. Both show A002, since 172 / 8 and 173 / 8 both give 21, and 21 * 32 =
    // 0x02A0.
    for (const Case &k : { Case { 0x00FF8040, Q("FF8040", "64", "128", "255", "087E"), 0x00FFFFFF },
             Case { 0, Q("0", "0", "0", "0", "0000"), 0x00FFFFFF },
             Case { 0x00FFFFFF, Q("FFFFFF", "255", "255", "255", "FF7F"), 0 },
             Case { 0x00AC00, Q("AC00", "0", "172", "0", "A002"), 0x00FFFFFF },
             Case { 0x00AD00, Q("AD00", "0", "173", "0", "A002"), 0 } }) {
        SCOPED_TRACE(k.color);
        show(k.color);
        EXPECT_EQ(readouts(), k.expected);
        EXPECT_EQ(window->currentColor(), k.color);
        EXPECT_EQ(window->txtG->ForeColor(), k.greenText);
        // Each tint keeps its channel at its own place in the colour value: 0xFF8040 gives 0x40,
        // 0x8000 and 0xFF0000.
        EXPECT_EQ(window->txtR->BackColor(), k.color & 0xFF);
        EXPECT_EQ(window->txtG->BackColor(), k.color & 0xFF00);
        EXPECT_EQ(window->txtB->BackColor(), k.color & 0xFF0000);
        // txtR and txtB keep white text on every tint.
        EXPECT_EQ(window->txtR->ForeColor(), 0x00FFFFFF);
        EXPECT_EQ(window->txtB->ForeColor(), 0x00FFFFFF);
    }
}

TEST_F(ReadoutPanel, ARefreshThatWritesZeroIntoTheHexBoxSelectsIt)
{
    show(0x123456);
    show(0);
    EXPECT_TRUE(allSelected(window->txtVB));
}

TEST_F(ReadoutPanel, ACanonicalDigitRefreshesOnceAndANormalisedKeystrokeTwice)
{
    // The count is taken after this first digit, so only the next keystroke is measured. It makes
    // 12, which is already the form the box would write, so nothing is rewritten.
    typeInto(window->txtR, QStringLiteral("1"));
    int before = window->refreshCount();
    QTest::keyClicks(window->txtR, QStringLiteral("2"));
    EXPECT_EQ(window->refreshCount() - before, 1);
    EXPECT_EQ(window->txtR->Text(), QStringLiteral("12"));

    before = window->refreshCount();
    // The letter has to land behind the digits: 12a reads as 12 and is written back, which brings
    // the second refresh. In front of them it would read as 0.
    QTest::keyClick(window->txtR, Qt::Key_End);
    QTest::keyClicks(window->txtR, QStringLiteral("a"));
    EXPECT_EQ(window->refreshCount() - before, 2);
    EXPECT_EQ(window->txtR->Text(), QStringLiteral("12"));
    EXPECT_EQ(RedOf(window->currentColor()), 12);
}

TEST_F(ReadoutPanel, ValuesAboveTwoFiftyFiveBecomeTwoFiftyFiveSelectedWhateverTheOtherBoxesHold)
{
    show(0x00123456);
    for (TextBox *box : { window->txtR, window->txtG, window->txtB }) {
        // The text passes through 3 and 30, both valid, and only the third key takes it over the
        // limit.
        typeInto(box, QStringLiteral("300"));
        EXPECT_EQ(box->Text(), QStringLiteral("255"));
        EXPECT_TRUE(allSelected(box));
    }
    EXPECT_EQ(window->currentColor(), 0x00FFFFFF);
    EXPECT_EQ(readouts(), Q("FFFFFF", "255", "255", "255", "FF7F"));
}

TEST_F(ReadoutPanel, AnEmptiedBoxOrALetterReadsAsZeroSelected)
{
    show(0x00FF8040);
    pasteInto(window->txtG, QString());
    EXPECT_EQ(window->txtG->Text(), QStringLiteral("0"));
    EXPECT_TRUE(allSelected(window->txtG));
    // Only the green byte is cleared; red 0x40 and blue 0xFF stay.
    EXPECT_EQ(window->currentColor(), 0x00FF0040);

    // Reading starts at the first character, so the x hides the digits behind it.
    pasteInto(window->txtB, QStringLiteral("x12"));
    EXPECT_EQ(window->txtB->Text(), QStringLiteral("0"));
    EXPECT_EQ(window->currentColor(), 0x00000040);
}

TEST_F(ReadoutPanel, FractionsTakeTheNearestWholeNumberTiesToEven)
{
    struct Case {
        const char *pasted;
        int red;
    };
    // 254.5 ties to 254 and so stays below the limit of 255.
    for (const Case &k :
        { Case { "12.5", 12 }, Case { "13.5", 14 }, Case { "254.5", 254 }, Case { "0.4", 0 }, Case { "7.75", 8 } }) {
        pasteInto(window->txtR, QString::fromLatin1(k.pasted));
        EXPECT_EQ(window->txtR->Text(), QString::number(k.red)) << k.pasted;
        EXPECT_EQ(RedOf(window->currentColor()), k.red) << k.pasted;
    }
}

TEST_F(ReadoutPanel, TypingLowercaseHexIntoTheEmptyHexBoxGivesPureRed)
{
    pasteInto(window->txtVB, QString());
    const int beeps = dialogs.beeps;
    EXPECT_EQ(beeps, 1); // the empty box is not a hex code
    typeInto(window->txtVB, QStringLiteral("ff"));
    EXPECT_EQ(dialogs.beeps, beeps);
    // FF is the low byte of the colour, hence red. 255 / 8 gives 31, the word 0x001F, written low
    // byte first as 1F00.
    EXPECT_EQ(readouts(), Q("FF", "255", "0", "0", "1F00"));
    EXPECT_EQ(window->currentColor(), 0x0000FF);
    // The caret stands at the end after a valid edit whose value is not 0.
    EXPECT_EQ(window->txtVB->SelStart(), 2);
    EXPECT_EQ(window->txtVB->SelLength(), 0);
}

TEST_F(ReadoutPanel, ALowercaseValidLetterRunsTheHexEditTwice)
{
    pasteInto(window->txtVB, QStringLiteral("1"));
    const int before = window->refreshCount();
    QTest::keyClick(window->txtVB, Qt::Key_End);
    // The key makes 1a, and writing it back as 1A is an edit of its own, so the refresh runs for
    // both.
    QTest::keyClicks(window->txtVB, QStringLiteral("a"));
    EXPECT_EQ(window->txtVB->Text(), QStringLiteral("1A"));
    EXPECT_EQ(window->refreshCount() - before, 2);
    EXPECT_EQ(window->currentColor(), 0x1A);
}

TEST_F(ReadoutPanel, ANonHexLetterBeepsOnceUppercaseAndTwiceLowercaseAndChangesNothing)
{
    show(0x00FF8040);
    const ColorValue before = window->currentColor();
    int beeps = dialogs.beeps;
    // Home also drops any selection. With text selected the key would replace it, and the full box
    // would not refuse it.
    QTest::keyClick(window->txtVB, Qt::Key_Home);
    QTest::keyClicks(window->txtVB, QStringLiteral("G"));
    // The box is full (MaxLength 6): the key is refused, nothing changes.
    EXPECT_EQ(dialogs.beeps, beeps);

    pasteInto(window->txtVB, QStringLiteral("12"));
    beeps = dialogs.beeps;
    QTest::keyClick(window->txtVB, Qt::Key_End);
    QTest::keyClicks(window->txtVB, QStringLiteral("G"));
    EXPECT_EQ(dialogs.beeps - beeps, 1);
    EXPECT_EQ(window->txtVB->Text(), QStringLiteral("12G"));
    // The invalid text stays in the box, but the colour remains that of the last valid code, 12.
    EXPECT_EQ(window->currentColor(), 0x12);

    beeps = dialogs.beeps;
    // The first beep is for 12Gg and the second for 12GG, after the letter is put into upper case.
    QTest::keyClicks(window->txtVB, QStringLiteral("g"));
    EXPECT_EQ(dialogs.beeps - beeps, 2);
    EXPECT_EQ(window->txtVB->Text(), QStringLiteral("12GG"));
    EXPECT_EQ(window->txtR->Text(), QStringLiteral("18"));
    (void)before;
}

TEST_F(ReadoutPanel, ZeroInTheHexBoxSetsBlackAndSelectsIt)
{
    pasteInto(window->txtVB, QStringLiteral("0"));
    EXPECT_EQ(window->currentColor(), 0);
    EXPECT_TRUE(allSelected(window->txtVB));
    EXPECT_EQ(readouts(), Q("0", "0", "0", "0", "0000"));
}

TEST_F(ReadoutPanel, LeadingZerosDoNotStayAndTheHexBoxNeverHoldsMoreThanSix)
{
    // The value 0xFF is written back without its zeros. A longer paste, as below, is cut to its
    // first six characters before it is read.
    pasteInto(window->txtVB, QStringLiteral("00FF"));
    EXPECT_EQ(window->txtVB->Text(), QStringLiteral("FF"));
    EXPECT_EQ(window->currentColor(), 0xFF);

    pasteInto(window->txtVB, QStringLiteral("ABCDEF0123"));
    EXPECT_EQ(window->txtVB->Text(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(window->currentColor(), 0xABCDEF);

    // The limit of six also holds for text the program assigns, not just for typed or pasted text.
    window->Text1->assignText(QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(window->Text1->Text(), QStringLiteral("ABCDEF"));
}

TEST_F(ReadoutPanel, TextTypedIntoTheSnesBoxChangesNothingUntilTheNextRefresh)
{
    show(0x00FF8040);
    const int refreshes = window->refreshCount();
    pasteInto(window->Text1, QStringLiteral("1234"));
    EXPECT_EQ(window->currentColor(), 0x00FF8040);
    EXPECT_EQ(window->refreshCount(), refreshes);
    // The refresh writes the word of the current colour again and so discards the pasted 1234.
    window->Update_Readouts();
    EXPECT_EQ(window->Text1->Text(), QStringLiteral("087E"));
}

TEST_F(ReadoutPanel, GotFocusSelectsTheWholeBox)
{
    for (TextBox *box : { window->txtR, window->txtG, window->txtB, window->txtVB }) {
        box->setSelStart(0);
        box->setFocus();
        // The selection may come only after the focus has settled, so the test waits for it
        // instead of checking at once.
        EXPECT_TRUE(waitUntil([box] { return box->SelLength() == box->Text().size(); }))
            << box->toolTip().toStdString();
    }
}

TEST_F(ReadoutPanel, AfterTheStartUpRefreshAChannelEditTakesEffect)
{
    pasteInto(window->txtB, QStringLiteral("200"));
    // Red is 16 because the channel boxes supply the colour; the current colour 0x800000 left by
    // the start-up has a red of 0. For the SNES box, 200 / 8 = 25, and 25 * 1024 + 2 = 0x6402 is
    // written 0264.
    EXPECT_EQ(window->currentColor(), ComposeColor(16, 0, 200));
    EXPECT_EQ(readouts(), Q("C80010", "16", "0", "200", "0264"));
}

// Anything pasted or typed leaves a defined colour and a canonical box.
TEST_F(ReadoutPanel, HostileInputNeverBreaksTheReadouts)
{
    struct Case {
        QString text;
        const char *shown; // what a channel box shows afterwards
    };
    // The numbers beyond a double's range end at the limits, 255 or 0, and 1e-400 is too small for
    // a double and gives 0. Blanks between digits are skipped, so 7 7 becomes 77, and &HFF is read
    // as hex.
    const QList<Case> cases {
        { QStringLiteral("1E999"), "255" },
        { QStringLiteral("-1E999"), "0" },
        { QStringLiteral("-40"), "0" },
        { QStringLiteral("-"), "0" },
        { QStringLiteral("\u00E9\u4E2D\U0001F600"), "0" },
        { QString(10000, QLatin1Char('9')), "255" },
        { QString(10000, QLatin1Char('x')), "0" },
        { QStringLiteral("1e-400"), "0" },
        { QStringLiteral("  7 7 "), "77" },
        { QStringLiteral("&HFF"), "255" },
    };
    for (const Case &k : cases) {
        for (TextBox *box : { window->txtR, window->txtG, window->txtB }) {
            pasteInto(box, k.text);
            EXPECT_EQ(box->Text(), QString::fromLatin1(k.shown)) << k.text.left(20).toStdString();
        }
        // What these two boxes show depends on the text, so only the limits below are checked: a
        // colour within 24 bits and at most six characters.
        for (TextBox *box : { window->txtVB, window->Text1 })
            pasteInto(box, k.text);
        EXPECT_FALSE(window->Refreshing);
        EXPECT_GE(window->currentColor(), 0);
        EXPECT_LE(window->currentColor(), 0xFFFFFF);
        EXPECT_LE(window->txtVB->Text().size(), 6);
        EXPECT_LE(window->Text1->Text().size(), 6);
    }
}

TEST_F(ReadoutPanel, AMinusTypedBeforeTheDigitsCountsAsZero)
{
    // Green and blue are 0 here, so once red drops to 0 the whole colour has to be 0.
    show(0x000080);
    typeInto(window->txtR, QStringLiteral("128"));
    QTest::keyClick(window->txtR, Qt::Key_Home);
    // The box now reads -128, and a negative channel counts as 0.
    QTest::keyClicks(window->txtR, QStringLiteral("-"));
    EXPECT_EQ(window->txtR->Text(), QStringLiteral("0"));
    EXPECT_TRUE(allSelected(window->txtR));
    EXPECT_EQ(window->currentColor(), 0);
}
