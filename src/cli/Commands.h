// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "cli/Options.h"
#include "cli/Session.h"

#include <optional>

// The commands of quillo-palette, each given the session and what its command line asks for; a
// failure is returned, not printed.
namespace cli {

// What the ROM holds (InfoCommands.cpp): its header, and words at an offset.
std::optional<Failure> info(Session &session, const Settings &s);
std::optional<Failure> show(Session &session, const Settings &s);

// Where words stand in the ROM (FindCommand.cpp).
std::optional<Failure> find(Session &session, const Settings &s);

// The ROM's palettes that a picture shows (ScanCommand.cpp); given a saved state or a dump of
// the colour memory instead, each of its palettes where it stands in the ROM
// (StateScanCommand.cpp).
std::optional<Failure> scan(Session &session, const Settings &s);
std::optional<Failure> scanState(Session &session, const Settings &s);

// Pictures drawn with the ROM's words (GraphicsCommands.cpp): a screenshot redrawn from another
// ROM's words, and the ROM's tiles.
std::optional<Failure> preview(Session &session, const Settings &s);
std::optional<Failure> tiles(Session &session, const Settings &s);

// Changes saved to a ROM, with patches (WriteCommands.cpp).
std::optional<Failure> set(Session &session, const Settings &s);
std::optional<Failure> fixChecksum(Session &session, const Settings &s);

} // namespace cli
