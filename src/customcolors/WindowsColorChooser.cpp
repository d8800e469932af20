// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "customcolors/WindowsColorChooser.h"

#include "forms/Placement.h"

#include <QWidget>
#include <QWindow>

#include <windows.h>

#include <commdlg.h>

#include <array>
#include <cstring>
#include <exception>

namespace modColorDialog {

using forms::CentredOver;
using forms::KeptWithin;
using forms::WindowPos;
using forms::WindowRect;

namespace {

// The hook's state: one hook at a time, for the program's one thread.
HHOOK HookHandle = nullptr;
HWND OwnerWindow = nullptr;

HWND windowOf(QWidget *widget)
{
    if (!widget)
        return nullptr;
    QWidget *top = widget->window();
    return reinterpret_cast<HWND>(top->winId());
}

WindowRect rectOf(HWND window)
{
    RECT r {};
    GetWindowRect(window, &r);
    return { r.left, r.top, r.right, r.bottom };
}

LRESULT CALLBACK centreOnOwner(int code, WPARAM wParam, LPARAM)
{
    if (code != HCBT_ACTIVATE)
        return 0;
    const auto activated = reinterpret_cast<HWND>(wParam);
    if (OwnerWindow && IsWindow(OwnerWindow)) {
        try {
            const WindowPos p = CentredOver(rectOf(OwnerWindow), rectOf(activated));
            SetWindowPos(activated, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } catch (const std::exception &) {
            // A position beyond the 32-bit range: the window stays where it is.
        }
    }
    UnhookWindowsHookEx(HookHandle);
    HookHandle = nullptr;
    // Every activation proceeds.
    return 0;
}

} // namespace

void WindowsColorChooser::installCentringHook(QWidget *owner)
{
    if (HookHandle) {
        UnhookWindowsHookEx(HookHandle);
        HookHandle = nullptr;
    }
    OwnerWindow = windowOf(owner);
    HookHandle = SetWindowsHookExW(WH_CBT, centreOnOwner, nullptr, GetCurrentThreadId());
}

std::optional<ColorValue> WindowsColorChooser::chooseColor(
    QWidget *owner, ColorValue initial, std::span<std::uint8_t, 64> customColors)
{
    // COLORREF is the four bytes red, green, blue, fourth byte, low byte first: the buffer's
    // layout, so every byte goes over as it is and comes back as the dialog left it.
    static_assert(sizeof(COLORREF) == 4);
    std::array<COLORREF, 16> custom {};
    std::memcpy(custom.data(), customColors.data(), customColors.size());

    CHOOSECOLORW record {};
    record.lStructSize = sizeof record;
    record.hwndOwner = windowOf(owner);
    record.rgbResult = static_cast<COLORREF>(initial);
    record.lpCustColors = custom.data();
    record.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    const BOOL ok = ChooseColorW(&record);

    std::memcpy(customColors.data(), custom.data(), customColors.size());
    if (!ok)
        return std::nullopt;
    return static_cast<ColorValue>(record.rgbResult);
}

std::unique_ptr<ColorChooser> makeSystemColorChooser()
{
    return std::make_unique<WindowsColorChooser>();
}

} // namespace modColorDialog
