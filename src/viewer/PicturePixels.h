// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "palette/PictureColors.h"

#include <QImage>
#include <vector>

// A Qt picture's pixels for the core's colour counts.
namespace viewer {

// The picture in the one format the core reads (32 bits a pixel, alpha not premultiplied, so
// that a colour stays the colour it was); the same picture when it is in it already.
QImage corePixels(const QImage &picture);
// A view of a picture that corePixels gave; valid while that picture lives.
palette::PixelView pixelView(const QImage &converted);

// Each colour the picture shows with its pixels (a fully transparent pixel shows none).
std::vector<palette::ColorCount> countPictureColors(const QImage &picture);

} // namespace viewer
