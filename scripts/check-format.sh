#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Checks that the C++ lines changed since BASE (default: the commit before HEAD) follow the
# project's .clang-format; prints the reformatting wanted and fails when they do not.
#   scripts/check-format.sh [BASE]
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-HEAD~1}
if ! git rev-parse -q --verify "$base^{commit}" >/dev/null 2>&1; then
    echo "check-format: no commit $base to compare with (a shallow clone?); nothing checked"
    exit 0
fi
out=$(git clang-format --extensions cpp,h --diff "$base" 2>&1)
if grep -q '^diff ' <<<"$out"; then
    echo "$out"
    echo "check-format: the lines above, changed since $base, are not formatted;"
    echo "run: git clang-format --extensions cpp,h $base"
    exit 1
fi
echo "check-format: the C++ lines changed since $base are formatted"
