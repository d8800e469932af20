// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// For the smoke test: drives the system colour dialog that another program of the session has
// open, through its controls' messages as a user's clicks would send them. Waits for the
// dialog (up to 30 s), sets its red, green and blue, adds that colour to the custom colours and
// presses OK. Prints the dialog's title; exits 1 when no colour dialog came.
//   dialog_driver.exe RED GREEN BLUE
#include <windows.h>

#include <colordlg.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A colour dialog: a dialog window (#32770) with the "Add to Custom Colors" button.
HWND findColorDialog()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM out) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (std::wstring(className) != L"#32770" || !IsWindowVisible(window) || !GetDlgItem(window, COLOR_ADD))
                return TRUE;
            *reinterpret_cast<HWND *>(out) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void press(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: dialog_driver.exe RED GREEN BLUE\n");
        return 2;
    }
    HWND dialog = nullptr;
    for (int i = 0; i < 300 && !dialog; ++i) {
        dialog = findColorDialog();
        if (!dialog)
            Sleep(100);
    }
    if (!dialog) {
        std::fprintf(stderr, "no colour dialog came\n");
        return 1;
    }
    wchar_t title[256] = {};
    GetWindowTextW(dialog, title, 256);
    std::printf("%ls\n", title);
    std::fflush(stdout);
    // As typed into the boxes: each sends EN_CHANGE to the dialog, which takes the value.
    const int ids[] = { COLOR_RED, COLOR_GREEN, COLOR_BLUE };
    for (int i = 0; i < 3; ++i)
        SetDlgItemInt(dialog, ids[i], static_cast<UINT>(std::atoi(argv[i + 1])), FALSE);
    Sleep(300);
    press(dialog, COLOR_ADD);
    Sleep(300);
    press(dialog, IDOK);
    return 0;
}
