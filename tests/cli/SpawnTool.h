// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <unistd.h> // environ (a GNU extension)
#include <vector>

// Starts `program` with the arguments (no shell) and its standard descriptors as `actions` make
// them; its process id, or -1 when it could not be started (POSIX).
inline pid_t spawnTool(
    const char *program, const std::vector<std::string> &args, const posix_spawn_file_actions_t &actions)
{
    std::vector<std::string> all { program };
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
}
