// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// A screen made by the tests (ScreenPictures.h) as the picture the main window would show.

#include "../palette/ScreenPictures.h"

#include <QImage>

inline QImage qtPicture(const screentest::Screen &screen)
{
    QImage picture(static_cast<int>(screen.width), static_cast<int>(screen.height), QImage::Format_RGB32);
    for (std::size_t y = 0; y < screen.height; ++y)
        for (std::size_t x = 0; x < screen.width; ++x)
            picture.setPixel(static_cast<int>(x), static_cast<int>(y), screen.pixels[y * screen.width + x]);
    return picture;
}
