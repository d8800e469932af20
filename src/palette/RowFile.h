// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "palette/PaletteRow.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The file that keeps the workbench's row from one run to the next. A row of picked colours
// only is written as it always was, so that every earlier program sharing the row reads it: a
// first line "Quillo palette row 1", then one colour a line as it was picked, six hex digits
// BBGGRR (the colour value 0x00BBGGRR). A row holding a word (from a ROM, a palette file of
// words, typed) begins "Quillo palette row 2" instead, and writes each word as "$" and four
// hex digits (at most $7FFF), each picked colour as before. At most 16 lines of entries; blank
// lines and line ends of either kind are accepted on reading.
namespace palette {

std::string writeRowFile(const RowEntries &entries);

struct RowFileError {
    std::string message;
};
// The entries of a row file of either kind, or why it cannot be used.
std::variant<RowEntries, RowFileError> readRowFile(std::string_view contents);

} // namespace palette
