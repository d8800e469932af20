// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// quillo-palette: the ROM palette commands for scripts, on the core alone.
#include "cli/PaletteTool.h"

#include <iostream>

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return cli::runPaletteTool(args, std::cin, std::cout, std::cerr);
}
