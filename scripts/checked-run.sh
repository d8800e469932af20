#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Runs a test command (ctest) with a TMPDIR and a HOME of its own, and fails when anything is
# left in either afterwards: a test that leaves files behind, or writes into HOME instead of
# the temporary one it makes for itself, is told by name.
#   checked-run.sh COMMAND [ARGS...]
set -euo pipefail
# Short names: sockets made inside (D-Bus, Wayland) have a path of at most 107 bytes.
watch=$(mktemp -d "${TMPDIR:-/tmp}/qrun.XXXXXX")
trap 'rm -rf "$watch"' EXIT
mkdir "$watch/tmp" "$watch/home"
# As open as /tmp is: some tests run a part as another user, who needs to reach their folders.
chmod 755 "$watch"
chmod 1777 "$watch/tmp"
status=0
TMPDIR=$watch/tmp HOME=$watch/home "$@" || status=$?
left=$(cd "$watch" && find tmp home -mindepth 1 -maxdepth 4 | sort | head -n 40)
if [ -n "$left" ]; then
    echo "checked-run.sh: the tests left these behind in their TMPDIR and HOME:" >&2
    echo "$left" | sed 's/^/  /' >&2
    [ "$status" = 0 ] && status=1
fi
exit "$status"
