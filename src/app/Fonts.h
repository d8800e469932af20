// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QFont>
#include <QIcon>

enum class FontFace { CourierNew, ArialNarrow };

// The design's font, or where it is missing a metric-compatible one (Liberation Mono for
// Courier New, Liberation Sans Narrow for Arial Narrow).
QFont quilloFont(FontFace face, double pointSize, bool bold);

// The family actually used for a face on this machine.
QString quilloFontFamily(FontFace face);

// The window's icon.
QIcon quilloIcon();
