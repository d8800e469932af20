// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/HitSwatches.h"

#include "color/WordText.h"
#include "rom/RomFile.h"

#include <QGridLayout>
#include <QLabel>

namespace workbench {

// The labels belong to `parent`, but the grid is made without one: the caller must add grid() to a
// layout, which then owns it.
HitSwatches::HitSwatches(QWidget *parent) : m_grid(new QGridLayout)
{
    m_grid->setSpacing(2);
    for (int i = 0; i < 16; ++i) {
        auto *swatch = new QLabel(parent);
        swatch->setFixedSize(20, 20);
        swatch->setFrameShape(QFrame::Box);
        m_grid->addWidget(swatch, i / 8, i % 8);
        m_swatches[static_cast<std::size_t>(i)] = swatch;
    }
}

void HitSwatches::show(const std::vector<std::uint16_t> &words, const palette::ScreenCurve &curve)
{
    for (std::size_t k = 0; k < m_swatches.size(); ++k) {
        QLabel *swatch = m_swatches[k];
        if (k < words.size()) {
            const ColorValue c = curve.colorOf(words[k]);
            // A ColorValue holds red in its low byte, so 0x000000FF gives rgb(255, 0, 0).
            swatch->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                                      .arg(c & 0xFF)
                                      .arg((c >> 8) & 0xFF)
                                      .arg((c >> 16) & 0xFF));
            swatch->setToolTip(QString::fromStdString(rom::wordText(words[k]) + "  " + rom::wordBytesText(words[k])));
        } else {
            // Clears what a former, longer hit left in the swatch.
            swatch->setStyleSheet(QString());
            swatch->setToolTip(QString());
        }
    }
}

std::vector<std::uint16_t> romWordsAt(const rom::RomImage &image, std::size_t offset, std::size_t count)
{
    std::vector<std::uint16_t> words;
    // Tests the word's second byte, so half a word is never read: 5 bytes from offset 0 give the
    // words at 0 and 2. An offset past the end gives none.
    for (std::size_t k = 0; k < count && offset + 2 * k + 1 < image.data.size(); ++k)
        words.push_back(static_cast<std::uint16_t>(image.data[offset + 2 * k] | (image.data[offset + 2 * k + 1] << 8)));
    return words;
}

// One colour for each word, in the same order, so an index means the same in both lists.
std::vector<ColorValue> colorsOf(const std::vector<std::uint16_t> &words, const palette::ScreenCurve &curve)
{
    std::vector<ColorValue> colors;
    colors.reserve(words.size());
    for (const std::uint16_t w : words)
        colors.push_back(curve.colorOf(w));
    return colors;
}

} // namespace workbench
