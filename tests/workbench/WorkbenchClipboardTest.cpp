// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The workbench and the X server's clipboard: the search string and the other texts copied,
// and colours pasted back or refused with the row unchanged.
#include "WorkbenchFixture.h"
#include "palette/RowText.h"
#include "palette/ScreenCurve.h"
#include "workbench/ScreenColors.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

using Colors = std::vector<ColorValue>;

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void setClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    ASSERT_TRUE(waitUntil([&] { return clipboardText() == text; }));
}

} // namespace

class WorkbenchClipboard : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        WorkbenchFixture::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        showActive();
    }
};

TEST_F(WorkbenchClipboard, TheRowIsCopiedAsTheSearchStringAssemblerDataAndACArray)
{
    add({ rgb(255, 255, 255), rgb(99, 99, 99) });
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([] { return clipboardText() == QStringLiteral("FF 7F 8C 31"); }))
        << clipboardText().toStdString();
    parts(window).actCopyAssembler()->trigger();
    EXPECT_TRUE(waitUntil([] { return clipboardText() == QStringLiteral("dw $7FFF,$318C"); }))
        << clipboardText().toStdString();
    parts(window).actCopyC()->trigger();
    EXPECT_TRUE(waitUntil([] { return clipboardText() == QStringLiteral("0x7FFF, 0x318C"); }))
        << clipboardText().toStdString();
    // The Copy As button offers the same two.
    EXPECT_EQ(parts(window).copyAsButton()->menu()->actions(),
        (QList<QAction *> { parts(window).actCopyAssembler(), parts(window).actCopyC() }));

    // An empty row has nothing to copy: a beep, and the clipboard keeps its text.
    parts(window).actClear()->trigger();
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(clipboardText(), QStringLiteral("0x7FFF, 0x318C"));
}

TEST_F(WorkbenchClipboard, PastedBytesAndWordsAppendTheirColours)
{
    add({ rgb(1, 2, 3) });
    setClipboard(QStringLiteral("FF 7F 8C 31"));
    press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(row(), (Colors { rgb(1, 2, 3), rgb(255, 255, 255), rgb(99, 99, 99) }));
    setClipboard(QStringLiteral("$001F, 0x03E0"));
    parts(window).actPaste()->trigger();
    EXPECT_EQ(row().size(), 5u);
    EXPECT_EQ(row()[3], rgb(255, 0, 0));
    EXPECT_EQ(row()[4], rgb(0, 255, 0));
    EXPECT_TRUE(dialogs.messages.empty());
    // One paste is one change.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(row().size(), 3u);
    // What the row copies, it pastes back.
    parts(window).actCopySearch()->trigger();
    ASSERT_TRUE(waitUntil([] { return clipboardText() == QStringLiteral("00 00 FF 7F 8C 31"); }))
        << clipboardText().toStdString();
    parts(window).actClear()->trigger();
    parts(window).actPaste()->trigger();
    EXPECT_EQ(row(), (Colors { rgb(0, 0, 0), rgb(255, 255, 255), rgb(99, 99, 99) }));
}

// Pasted words are words: no screen curve changes them, in the window or after a restart,
// while a picked colour's word follows the curve.
TEST_F(WorkbenchClipboard, PastedWordsStayTheirWordsUnderEveryCurve)
{
    const ColorValue yellow = rgb(255, 232, 0);
    add({ yellow });
    setClipboard(QStringLiteral("dw $0213"));
    parts(window).actPaste()->trigger();
    EXPECT_EQ(fileText(rowPath()), QByteArray("Quillo palette row 2\n00E8FF\n$0213\n"));
    for (int restart = 0; restart < 2; ++restart) {
        for (const palette::BuiltInCurve which : palette::BuiltInCurves) {
            parts(window).screenColors()->chooseBuiltIn(which);
            const palette::ScreenCurve &curve = palette::builtInCurve(which);
            SCOPED_TRACE(curve.name());
            EXPECT_EQ(parts(window).searchLine()->text().toStdString(),
                palette::searchString({ curve.wordOf(yellow), 0x0213 }));
            EXPECT_EQ(row()[1], curve.colorOf(0x0213));
        }
        open();
        showActive();
    }
}

TEST_F(WorkbenchClipboard, ARefusedPasteSaysWhatAndWhereAndLeavesTheRow)
{
    add({ rgb(8, 8, 8) });
    struct Case {
        QString text;
        const char *says;
    };
    for (const Case &c : { Case { QStringLiteral("FF 7F 8C"), "an odd number" },
             Case { QStringLiteral("7FFF, 8000"), "The word 8000 at character 7 is above 7FFF" },
             Case { QStringLiteral("FF 7Z"), "\"Z\" at character 5" },
             Case { QString(QStringLiteral("00 00 ")).repeated(16), "room for 15 more" },
             Case { QStringLiteral("   "), "The text holds no colors." } }) {
        SCOPED_TRACE(c.text.toStdString());
        dialogs.messages.clear();
        setClipboard(c.text);
        parts(window).actPaste()->trigger();
        EXPECT_EQ(row(), Colors { rgb(8, 8, 8) });
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Paste Colors"));
        EXPECT_TRUE(dialogs.messages[0].prompt.contains(QString::fromLatin1(c.says)))
            << dialogs.messages[0].prompt.toStdString();
    }
    EXPECT_FALSE(parts(window).actUndo()->isEnabled() && row().size() != 1u);

    // The user may choose to ignore bit 15.
    dialogs.messages.clear();
    setClipboard(QStringLiteral("FF FF"));
    parts(window).actIgnoreBit15()->setChecked(true);
    parts(window).actPaste()->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(row(), (Colors { rgb(8, 8, 8), rgb(255, 255, 255) }));
}
