// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QString>

// The help panel's text as designed: lines ended by a carriage return and a line feed, the
// last line too.
QString helpText();

// The About box's one line and its title.
QString aboutText();
QString aboutTitle();
