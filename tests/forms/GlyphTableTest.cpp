// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The glyph table against the layout it stands in for: the same width and the same pixels for
// the texts the boxes show (every channel value, hex codes, palette words) and a seeded table
// of any printable ASCII, in the boxes' fonts, at device pixel ratios 1 and 2.
#include "app/Fonts.h"
#include "forms/GlyphTable.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextLayout>
#include <gtest/gtest.h>

using forms::GlyphTable;

namespace {

// The texts laid out the way the boxes lay out theirs.
struct Laid {
    QTextLayout layout;
    qreal width = 0;
    Laid(const QString &text, const QFont &font) : layout(text, font)
    {
        QTextOption option = layout.textOption();
        option.setTextDirection(Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        width = layout.lineAt(0).naturalTextWidth();
    }
};

QImage canvas(qreal ratio, QColor background)
{
    QImage image(QSize(120, 40) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    return image;
}

QStringList boxTexts()
{
    QStringList texts;
    for (int v = 0; v < 256; ++v)
        texts << QString::number(v);
    QRandomGenerator random(20261222);
    for (int i = 0; i < 400; ++i) {
        texts << QStringLiteral("%1").arg(random.bounded(0x1000000), 6, 16, QLatin1Char('0')).toUpper();
        texts << QStringLiteral("%1").arg(random.bounded(0x10000), 4, 16, QLatin1Char('0')).toUpper();
        QString any;
        for (int n = 1 + random.bounded(9); n > 0; --n)
            any += QChar(static_cast<char16_t>(0x20 + random.bounded(0x5F)));
        texts << any;
    }
    return texts;
}

} // namespace

TEST(GlyphTable, PlacesTheBoxesTextsExactlyAsTheirLayout)
{
    const QStringList texts = boxTexts();
    for (const double size : { 9.75, 12.0 }) {
        const QFont font = quilloFont(FontFace::CourierNew, size, true);
        const GlyphTable table(font);
        ASSERT_TRUE(table.usable()) << size;
        EXPECT_EQ(table.lineHeight(), QFontMetrics(font).height());
        for (const qreal ratio : { 1.0, 2.0 }) {
            int differing = 0;
            QString first;
            for (const QString &text : texts) {
                Laid laid(text, font);
                QGlyphRun run;
                qreal width = -1;
                ASSERT_TRUE(table.place(text, run, width)) << qPrintable(text);
                EXPECT_EQ(width, laid.width) << qPrintable(text);
                EXPECT_EQ(table.ascent(), laid.layout.lineAt(0).ascent());
                const QColor background(static_cast<int>(text.size()) * 20, 90, 160);
                QImage expected = canvas(ratio, background), placed = canvas(ratio, background);
                {
                    QPainter painter(&expected);
                    painter.setPen(Qt::white);
                    laid.layout.draw(&painter, QPointF(3, 4));
                }
                {
                    QPainter painter(&placed);
                    painter.setPen(Qt::white);
                    painter.drawGlyphRun(QPointF(3, 4), run);
                }
                if (placed != expected && differing++ == 0)
                    first = text;
            }
            EXPECT_EQ(differing, 0) << "size " << size << " ratio " << ratio << ", first \"" << qPrintable(first)
                                    << "\"";
        }
    }
}

TEST(GlyphTable, StandsAsideWhereALayoutIsNeeded)
{
    // A font that shapes its text: kerning and ligatures depend on the neighbours.
    QFont shaped = quilloFont(FontFace::CourierNew, 12, true);
    shaped.setStyleStrategy(QFont::PreferDefault);
    EXPECT_FALSE(GlyphTable(shaped).usable());

    const GlyphTable table(quilloFont(FontFace::CourierNew, 12, true));
    QGlyphRun run;
    qreal width = 0;
    for (const QString &text : { QStringLiteral("12\u00E9"), QStringLiteral("A\tB"), QStringLiteral("\u05D0") })
        EXPECT_FALSE(table.place(text, run, width)) << qPrintable(text);
    EXPECT_TRUE(table.place(QString(), run, width));
    EXPECT_EQ(width, 0);
}
