// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

namespace platform {

// Before the program prints an answer of its command line (--help, --version, a refusal): a
// Windows program of the GUI subsystem has no console of its own, so that what it prints would
// be lost when it was started from one; its output then goes to the console of the program
// that started it, unless it was redirected. Elsewhere nothing to do.
void useParentConsoleForOutput();

} // namespace platform
