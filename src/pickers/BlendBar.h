// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <array>
#include <functional>

class QPainter;
class QPalette;
class QWidget;

namespace forms {
class Label;
class PictureBox;
} // namespace forms

// The blend bar: fifteen cells between two anchors, each a step of the blend from the upper
// anchor's colour to the lower one's, and the bump frames around the anchors and the column.
namespace pickers {

using BlendAnchors = std::array<forms::PictureBox *, 2>;
using BlendCells = std::array<forms::Label *, 15>;

// Each cell's colour from the anchors': cell i stands for the weight (i + 1) / 16 toward the
// lower anchor.
void fillBlendCells(const BlendAnchors &anchors, const BlendCells &cells);

// The bump frames, painted on the widget that holds the anchors and the cells, in its `palette`.
void paintBlendFrames(QPainter &painter, const QPalette &palette, const BlendAnchors &anchors, const BlendCells &cells);

// Runs `paint` on each of `target`'s own paint events, after its background has been filled and
// before its paintEvent; its children are painted over it afterwards.
void paintUnderChildren(QWidget *target, std::function<void(QPainter &)> paint);

} // namespace pickers
