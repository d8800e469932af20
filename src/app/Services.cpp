// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "app/Services.h"

#include "platform/ScreenServices.h"

void Services::lendScreen(const platform::ScreenServices &screen)
{
    pointer = screen.pointer.get();
    screenReader = screen.screenReader.get();
    colorPortal = screen.colorPortal.get();
    neighbourhood = screen.neighbourhood;
}
