// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/WordEditor.h"

#include "color/WordText.h"
#include "palette/ScreenCurve.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace workbench {

namespace {

constexpr std::uint16_t Bit15 = 0x8000;

int channelOf(std::uint16_t word, int channel)
{
    return (word >> (5 * channel)) & 0x1F;
}

} // namespace

QLineEdit *WordEditor::hexBox(const QString &name, const QString &pattern, const QString &widest)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box->setMaxLength(static_cast<int>(widest.size()));
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(widest + QLatin1Char('_')) + 12);
    return box;
}

WordEditor::WordEditor(QWidget *parent)
    : QWidget(parent), m_curve(&palette::builtInCurve(palette::BuiltInCurve::BitReplication))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    wordBox = hexBox(QStringLiteral("romWordBox"), QStringLiteral("\\$?[0-9A-Fa-f]{0,4}"), QStringLiteral("$7FFF"));
    wordBox->setToolTip(QStringLiteral("The SNES word, $0000 to $7FFF (bit 15 set: $8000 and above)"));
    auto *wordLabel = new QLabel(QStringLiteral("&Word:"), this);
    wordLabel->setBuddy(wordBox);
    layout->addWidget(wordLabel);
    layout->addWidget(wordBox);

    const char *names[] = { "&R", "&G", "&B" };
    const char *tips[] = { "Red, 0 to 31", "Green, 0 to 31", "Blue, 0 to 31" };
    for (int c = 0; c < 3; ++c) {
        auto *spin = new QSpinBox(this);
        spin->setObjectName(QStringLiteral("romChannel%1").arg(c));
        spin->setRange(0, 31);
        spin->setToolTip(QLatin1String(tips[c]));
        auto *label = new QLabel(QLatin1String(names[c]), this);
        label->setBuddy(spin);
        layout->addWidget(label);
        layout->addWidget(spin);
        channels[static_cast<std::size_t>(c)] = spin;
        connect(spin, &QSpinBox::valueChanged, this, [this, c, spin](int value) {
            if (m_showing || !m_word)
                return;
            const std::uint16_t mask = static_cast<std::uint16_t>(0x1F << (5 * c));
            take(static_cast<std::uint16_t>((*m_word & ~mask) | (value << (5 * c))), spin);
        });
        connect(spin, &QSpinBox::editingFinished, this, &WordEditor::finished);
    }

    colorBox = hexBox(QStringLiteral("romColorBox"), QStringLiteral("#?[0-9A-Fa-f]{0,6}"), QStringLiteral("#RRGGBB"));
    colorBox->setToolTip(QStringLiteral("The color the screen shows, #RRGGBB; a typed color takes its SNES word"));
    layout->addWidget(colorBox);
    layout->addStretch();

    connect(wordBox, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (const std::optional<std::uint16_t> w = rom::parseWord(text.toStdString()); w && m_word)
            take(*w, wordBox);
    });
    connect(colorBox, &QLineEdit::textEdited, this, [this](QString text) {
        if (text.startsWith(QLatin1Char('#')))
            text.remove(0, 1);
        bool ok = false;
        const uint rgb = text.toUInt(&ok, 16);
        if (!ok || text.size() != 6 || !m_word)
            return;
        const ColorValue color = static_cast<ColorValue>((rgb >> 16) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
        take(static_cast<std::uint16_t>(m_curve->wordOf(color) | (*m_word & Bit15)), colorBox);
    });
    // A box left with half a value shows the word again.
    for (QLineEdit *box : { wordBox, colorBox })
        connect(box, &QLineEdit::editingFinished, this, [this] {
            if (m_word)
                show(*m_word, nullptr);
            emit finished();
        });
    setWord(std::nullopt);
}

void WordEditor::setCurve(const palette::ScreenCurve &curve)
{
    if (m_curve == &curve)
        return;
    m_curve = &curve;
    if (m_word)
        show(*m_word, nullptr);
}

void WordEditor::setWord(std::optional<std::uint16_t> word)
{
    m_word = word;
    setEnabled(word.has_value());
    if (word) {
        show(*word, nullptr);
        return;
    }
    m_showing = true;
    wordBox->clear();
    colorBox->clear();
    for (QSpinBox *spin : channels)
        spin->setValue(0);
    m_showing = false;
}

void WordEditor::show(std::uint16_t word, const QWidget *except)
{
    m_showing = true;
    if (except != wordBox)
        wordBox->setText(QString::fromStdString(rom::wordText(word)));
    for (int c = 0; c < 3; ++c)
        if (except != channels[static_cast<std::size_t>(c)])
            channels[static_cast<std::size_t>(c)]->setValue(channelOf(word, c));
    if (except != colorBox)
        colorBox->setText(QString::fromStdString(rom::colorText(m_curve->colorOf(word))));
    m_showing = false;
}

void WordEditor::take(std::uint16_t word, const QWidget *from)
{
    if (m_word == word)
        return;
    m_word = word;
    show(word, from);
    emit edited(word);
}

} // namespace workbench
