// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

namespace cli {

// What --help prints: every command, its options and the exit status.
extern const char *const HelpText;
// What --version prints.
extern const char *const VersionText;

} // namespace cli
