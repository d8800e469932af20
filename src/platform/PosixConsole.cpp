// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/Console.h"

namespace platform {

void useParentConsoleForOutput()
{
    // A POSIX program writes to the terminal it was started from.
}

} // namespace platform
