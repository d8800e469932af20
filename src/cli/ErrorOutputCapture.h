// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <cstdio>
#include <string>

namespace cli {

// Takes what the process writes on its standard error (the C runtime's descriptor 2) while it
// lives, instead of printing it: a picture decoder writes lines of its own there for a damaged
// file (libpng's "libpng error: Read Error", past any Qt message handler), and the tool tells
// one line of its own with that text in it.
class ErrorOutputCapture final {
public:
    ErrorOutputCapture();
    ~ErrorOutputCapture();
    ErrorOutputCapture(const ErrorOutputCapture &) = delete;
    ErrorOutputCapture &operator=(const ErrorOutputCapture &) = delete;

    // Puts the standard error back and gives what was written there, its lines joined by "; "
    // (empty also when the capture could not start: then it was printed as it came).
    std::string finish();

private:
    std::FILE *m_file = nullptr; // where descriptor 2 leads meanwhile
    int m_saved = -1; // descriptor 2 as it was
};

} // namespace cli
