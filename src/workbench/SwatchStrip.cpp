// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/SwatchStrip.h"

#include "color/WordText.h"
#include "forms/SystemColors.h"
#include "palette/PaletteRow.h"
#include "palette/SnesLevels.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>

namespace workbench {

using forms::qColor;

namespace {

// A slot in pixels: the index on top, the swatch, the word and the mark below it. Slots share
// the strip's width, at least LeastSlotWidth each; the row is one line of 16 where that fits,
// else two lines of 8, as palettes are read.
constexpr int LeastSlotWidth = 44;
// Used only for the preferred size: two lines of 8 such slots are 8 * 68 - 4 = 540 pixels wide.
constexpr int WideSlotWidth = 64;
// Must hold what paintEvent() stacks in a slot: the index from 0, the swatch from 18, the word
// from 56 and the mark from 72 to 87. Changing any of these means checking this height too.
constexpr int SlotHeight = 92;
constexpr int Gap = 4;
constexpr int Slots = static_cast<int>(palette::PaletteRow::Capacity);

// The gap stands between slots and not after the last one, so it is taken off once: 16 slots of 44
// need 16 * 48 - 4 = 764 pixels, 8 of them 380.
constexpr int lineWidth(int columns, int slotWidth)
{
    return columns * (slotWidth + Gap) - Gap;
}

} // namespace

QString wordText(ColorValue color, const palette::ScreenCurve &curve)
{
    return QString::fromStdString(rom::wordText(curve.wordOf(color)));
}

QString wordAndColorText(ColorValue color, const palette::ScreenCurve &curve)
{
    const palette::SnesWord w = curve.wordOf(color);
    return QStringLiteral("%1 (bytes %2, %3)")
        .arg(QString::fromStdString(rom::wordText(w)), QString::fromStdString(rom::wordBytesText(w)),
            QString::fromStdString(rom::colorText(color)));
}

// A matching name is not enough, since a curve file may carry a built-in curve's name with other
// values. Only an equal curve gets the built-in title, in lower case because it stands inside a
// sentence.
QString curveName(const palette::ScreenCurve &curve)
{
    if (const std::optional<palette::BuiltInCurve> which = palette::builtInCurveNamed(curve.name());
        which && palette::builtInCurve(*which) == curve) {
        const std::string_view title = palette::builtInCurveTitle(*which);
        return QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size())).toLower();
    }
    return QStringLiteral("the curve of %1").arg(QString::fromStdString(curve.name()));
}

QString exactnessSentence(ColorValue color, const palette::ScreenCurve &curve)
{
    if (curve.isExact(color))
        return QStringLiteral("Exact SNES color under %1.").arg(curveName(curve));
    // Turning the color into its word and back gives the nearest color the curve can show. The
    // differences keep their sign, and red is the lowest byte. For R 130, G 64, B 10 with R 132, G
    // 66, B 8 as the nearest, the text says off by -2, -2, 2 and up to 2 levels.
    const ColorValue n = curve.colorOf(curve.wordOf(color));
    const int offRed = (color & 0xFF) - (n & 0xFF);
    const int offGreen = ((color >> 8) & 0xFF) - ((n >> 8) & 0xFF);
    const int offBlue = ((color >> 16) & 0xFF) - ((n >> 16) & 0xFF);
    return QStringLiteral("Not an exact SNES color under %1: the nearest is R %2, G %3, B %4, off by %5, %6, %7 (up "
                          "to %8 levels). The screenshot may be color-corrected, scaled or filtered, and a search "
                          "for this word may fail.")
        .arg(curveName(curve))
        .arg(n & 0xFF)
        .arg((n >> 8) & 0xFF)
        .arg((n >> 16) & 0xFF)
        .arg(offRed)
        .arg(offGreen)
        .arg(offBlue)
        .arg(std::max({ std::abs(offRed), std::abs(offGreen), std::abs(offBlue) }));
}

SwatchStrip::SwatchStrip(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag layouts would not ask heightForWidth(), and the strip would not get the
    // height for its second line when it becomes narrow.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The strip takes the keyboard first, so that the row's keys (Delete, Undo) are not an
    // edit box's.
    setFocusPolicy(Qt::StrongFocus);
}

// Works out the words, marks and duplicate flags once, so painting only draws them. They hold for
// this curve alone, so the strip must be given its colors again when the curve changes.
void SwatchStrip::setColors(const std::vector<ColorValue> &colors, const palette::ScreenCurve &curve)
{
    std::vector<palette::SnesWord> words;
    for (ColorValue c : colors)
        words.push_back(curve.wordOf(c));
    // A duplicate is judged by the words and not the colors: two different colors that fall on the
    // same word count as the same. All words must therefore be known before the swatches are
    // built.
    const std::vector<bool> duplicate = palette::sameAsNeighbour(words);
    m_curve = curve;
    m_swatches.clear();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const ColorValue c = colors[i];
        const ColorValue n = curve.colorOf(words[i]);
        // The mark gives the largest difference of the three channels, not their sum: off by 1, 3
        // and 0 reads "off 3".
        const int off = std::max({ std::abs((c & 0xFF) - (n & 0xFF)), std::abs(((c >> 8) & 0xFF) - ((n >> 8) & 0xFF)),
            std::abs(((c >> 16) & 0xFF) - ((n >> 16) & 0xFF)) });
        m_swatches.push_back({ c, wordText(c, curve),
            curve.isExact(c) ? QStringLiteral("exact") : QStringLiteral("off %1").arg(off), duplicate[i] });
    }
    update();
}

// The indexes are not checked against the number of swatches. Painting skips the frame for an
// empty slot, and keyPressEvent() checks the index it arrives at.
void SwatchStrip::setChosen(std::optional<int> first, std::optional<int> second)
{
    m_first = first;
    m_second = second;
    update();
}

// One line is used from 764 pixels on, where 16 slots of the least width fit; at 763 there are two
// lines of 8.
int SwatchStrip::columns(int width) const
{
    return width >= lineWidth(Slots, LeastSlotWidth) ? Slots : Slots / 2;
}

QRect SwatchStrip::slotRect(int index) const
{
    const int perLine = columns(width());
    // One gap is added before dividing because the last slot has none after it. A width of 540
    // with 8 slots gives 544 / 8 - 4 = 64, and slot 9 then starts at x 68, y 96. Below the least
    // width the slots stop shrinking and run past the right edge.
    const int slotWidth = std::max(LeastSlotWidth, (width() + Gap) / perLine - Gap);
    return { (index % perLine) * (slotWidth + Gap), (index / perLine) * (SlotHeight + Gap), slotWidth, SlotHeight };
}

// Looks only at filled slots, so a point in a gap or on an empty slot finds nothing.
std::optional<int> SwatchStrip::swatchAt(QPoint at) const
{
    for (int i = 0; i < static_cast<int>(m_swatches.size()); ++i)
        if (slotRect(i).contains(at))
            return i;
    return std::nullopt;
}

// Unlike swatchAt() this gives an index for any point, so a drag always has a target. A gap
// belongs to the slot before it, and a point past the right edge stays in the last column instead
// of running into the next line.
int SwatchStrip::dropIndexAt(QPoint at) const
{
    const int perLine = columns(width());
    const int column = std::clamp(at.x() / (slotRect(0).width() + Gap), 0, perLine - 1);
    const int line = std::max(0, at.y() / (SlotHeight + Gap));
    // Empty slots are no target: with 5 swatches, a pointer over slot 11 gives 4. The inner
    // maximum keeps the upper bound from falling below 0 when the strip is empty.
    return std::clamp(line * perLine + column, 0, std::max(0, static_cast<int>(m_swatches.size()) - 1));
}

QSize SwatchStrip::sizeHint() const
{
    const int width = lineWidth(Slots / 2, WideSlotWidth);
    return { width, heightForWidth(width) };
}

QSize SwatchStrip::minimumSizeHint() const
{
    const int width = lineWidth(Slots / 2, LeastSlotWidth);
    return { width, heightForWidth(width) };
}

// Goes by the width it is given, not the widget's own, since a layout asks about widths it has not
// applied yet. The line count is rounded up: (16 + 7) / 8 = 2 lines are 188 pixels high, and (16 +
// 15) / 16 = 1 line is 92.
int SwatchStrip::heightForWidth(int width) const
{
    const int perLine = columns(width);
    const int lines = (Slots + perLine - 1) / perLine;
    return lines * (SlotHeight + Gap) - Gap;
}

void SwatchStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFont plain = font();
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setBold(true);
    const QPalette &pal = palette();
    // Runs over all the slots, not just the swatches, so that the free places show as dashed
    // boxes.
    for (int i = 0; i < Slots; ++i) {
        const QRect slot = slotRect(i);
        const QRect indexLine(slot.left(), slot.top(), slot.width(), 16);
        const QRect box(slot.left() + 6, slot.top() + 18, slot.width() - 12, 36);
        const QRect wordLine(slot.left(), box.bottom() + 3, slot.width(), 16);
        const QRect markLine(slot.left(), wordLine.bottom() + 1, slot.width(), 16);
        p.setFont(plain);
        p.setPen(pal.color(QPalette::WindowText));
        p.drawText(indexLine, Qt::AlignCenter, QString::number(i));
        if (i >= static_cast<int>(m_swatches.size())) {
            p.setPen(QPen(pal.color(QPalette::Mid), 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's
            // width and height, so the rectangle is made one smaller to stay within the box.
            p.drawRect(box.adjusted(0, 0, -1, -1));
            continue;
        }
        const Swatch &s = m_swatches[static_cast<std::size_t>(i)];
        const bool chosen = (m_first && *m_first == i) || (m_second && *m_second == i);
        if (chosen) {
            p.setPen(QPen(pal.color(QPalette::Highlight), 3));
            p.setBrush(Qt::NoBrush);
            p.drawRect(slot.adjusted(1, 1, -2, -2));
        }
        p.setPen(QPen(pal.color(QPalette::WindowText), 1));
        p.setBrush(qColor(s.color));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setFont(fixed);
        p.drawText(wordLine, Qt::AlignCenter, s.word);
        p.setFont(plain);
        QString mark = s.mark;
        if (s.duplicate)
            mark += QStringLiteral(" dup");
        // Compares with the text that setColors() writes, so both places must use the same word. A
        // duplicate is red even when its color is exact.
        p.setPen(
            s.duplicate || s.mark != QLatin1String("exact") ? QColor(0xC0, 0, 0) : pal.color(QPalette::WindowText));
        p.drawText(markLine, Qt::AlignCenter, mark);
        // The line stands on the side the swatch is moving towards: dragging 2 to 5 marks the
        // right edge of slot 5, dragging 5 to 2 the left edge of slot 2. Over its own slot there
        // is no line, as nothing would move.
        if (m_dropAt && *m_dropAt == i && m_pressed && *m_pressed != i) {
            p.setPen(QPen(pal.color(QPalette::Highlight), 3));
            const int x = *m_dropAt > *m_pressed ? slot.right() + Gap / 2 : slot.left() - Gap / 2;
            p.drawLine(x, slot.top(), x, slot.bottom());
        }
    }
}

void SwatchStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Whether this is a click or a drag is decided by the moves and the release. A press beside
    // the swatches leaves m_pressed empty, and both then ignore it.
    m_pressed = swatchAt(event->position().toPoint());
    m_pressAt = event->position().toPoint();
    m_dropAt.reset();
}

void SwatchStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    // Small movements still count as a click. Once m_dropAt is set the distance no longer matters,
    // so a drag brought back to its start remains a drag.
    if (!m_dropAt && (at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dropAt = dropIndexAt(at);
    update();
}

void SwatchStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // The state is copied and cleared before any signal, because a connected slot may run at once
    // and change or repaint the strip, which must not see the finished drag.
    const int from = *m_pressed;
    const std::optional<int> to = m_dropAt;
    m_pressed.reset();
    m_dropAt.reset();
    update();
    // A drag that ends on its own slot emits nothing, neither a move nor a click.
    if (to) {
        if (*to != from)
            emit moveRequested(from, *to);
        return;
    }
    // A click needs the release on the swatch that was pressed; letting go elsewhere drops it.
    if (swatchAt(event->position().toPoint()) == from)
        emit clicked(from, event->modifiers());
}

void SwatchStrip::keyPressEvent(QKeyEvent *event)
{
    const int count = static_cast<int>(m_swatches.size());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Keys with Ctrl, Alt or Meta are passed on, as are all keys while the strip is empty. The
    // keypad flag is allowed because the arrows of the numeric pad carry it.
    if (count == 0 || (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    // From the end of the blend that Shift moves, else from the chosen swatch.
    const std::optional<int> from = shift && m_second ? m_second : m_first;
    // Up and Down move by one displayed line. With 8 slots a line, Down goes from 3 to 11; with 16
    // it would reach 19, which the range check below refuses.
    const int perLine = columns(width());
    int to = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        // With nothing chosen yet, any arrow starts at the first swatch.
        to = from ? *from - 1 : 0;
        break;
    case Qt::Key_Right:
        to = from ? *from + 1 : 0;
        break;
    case Qt::Key_Up:
        to = from ? *from - perLine : 0;
        break;
    case Qt::Key_Down:
        to = from ? *from + perLine : 0;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = count - 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // At the row's ends the choice stays.
    if (to < 0 || to >= count)
        return;
    // Sent as a click, so the receiver handles keys and mouse alike. Only Shift is passed on; the
    // keypad flag is left out.
    emit clicked(to, shift ? Qt::ShiftModifier : Qt::NoModifier);
}

bool SwatchStrip::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // m_curve is empty until setColors() is first called, and the texts cannot be made without
        // it.
        if (const std::optional<int> i = swatchAt(help->pos()); i && m_curve) {
            const Swatch &s = m_swatches[static_cast<std::size_t>(*i)];
            // Given the slot's rectangle, Qt hides the tip when the pointer leaves that slot, so
            // it does not stay up over the next color.
            QToolTip::showText(help->globalPos(),
                QStringLiteral("Color %1 of 16: %2. %3")
                    .arg(*i)
                    .arg(wordAndColorText(s.color, *m_curve), exactnessSentence(s.color, *m_curve)),
                this, slotRect(*i));
        } else {
            QToolTip::hideText();
        }
        // Reports the tool tip event as handled, even over a gap or an empty slot, so QWidget does
        // not process it too.
        return true;
    }
    return QWidget::event(event);
}

} // namespace workbench
