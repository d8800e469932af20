// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "customcolors/ProfileFile.h"

// The custom colours as the settings file keeps them, in its "Settings" section.
namespace modINI {

// Read and decoded into CustomColorBuffer, CustomColorText kept as read (empty when none).
// Returns why the settings file cannot be read (a special file, one too large or not the
// user's to read), for the user: the defaults are used then, and the save at the end fails too.
std::string LoadCustomColors();

// CustomColorText written in quotes, whether or not the colours changed during the run.
SaveResult SaveCustomColors();

} // namespace modINI
