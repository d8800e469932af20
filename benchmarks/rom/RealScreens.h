// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QString>

// Measures the scan on the real screenshots of `folder` (scripts/make-real-screens.sh), prints a
// table per emulator configuration and per kind of copy; 0 when every kind of copy meets its
// goal (9 in 10 starts and 85% first hits, 7 in 10 each for JPEG copies), 1 when not, 2 on bad
// input.
int measureRealScreens(const QString &folder);
