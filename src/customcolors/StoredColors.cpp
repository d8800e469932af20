// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "customcolors/StoredColors.h"

#include "customcolors/CustomColors.h"

namespace modINI {

std::string LoadCustomColors()
{
    CustomColorText = ReadIniString("Settings", "CustomColors", "");
    DecodeCustomColors(CustomColorText);
    // ReadIniString falls back to the default silently, so the reason is asked for separately.
    return SettingsFileProblem();
}

SaveResult SaveCustomColors()
{
    // Reading drops one enclosing pair of quotes: this one, so any in the text survive.
    return WriteIniString("Settings", "CustomColors", "\"" + CustomColorText + "\"");
}

} // namespace modINI
