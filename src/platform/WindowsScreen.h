// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "platform/QtScreen.h"

namespace platform {

// The pointer on Windows: its position from GetCursorPos, in physical pixels of the virtual
// screen (the program is per-monitor DPI aware), which are the device pixels; monitors left
// of or above the primary one have negative coordinates. The capture is Qt's widget grab,
// which is SetCapture underneath.
class WindowsPointer final : public QtPointer {
public:
    std::optional<QPoint> position() override;
    bool moveTo(QPoint devicePixel) override;
};

// Screen pixels on Windows through GDI: a BitBlt from the screen's device context into a
// 32-bit DIB of the rectangle's size, one copy for a pixel or for a whole square. Pixels
// that lie on no monitor stay unread.
class WindowsScreenReader final : public ScreenReader {
public:
    std::optional<ColorValue> pixelAt(QPoint devicePixel) override;
    QImage regionAt(const QRect &devicePixels) override;
};

} // namespace platform
