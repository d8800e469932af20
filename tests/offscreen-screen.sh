# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Sourced by run-test.sh and run-wine-test.sh. offscreen_platform FOLDER prints the value of
# QT_QPA_PLATFORM for Qt's offscreen platform at QT_SCALE_FACTOR. Qt's offscreen screen is
# 800 x 800 device pixels. Scaled, it grows with the factor, so that it keeps its 800 x 800
# logical pixels, as a real high-density screen does: at 400 logical pixels wide, Qt's own
# colour dialog would leave out its custom colours and their button. The screen's
# configuration file is written into FOLDER, whose path holds no colon (Wine takes a Linux
# path without a drive there, not one with a colon after the drive letter).
offscreen_platform() {
    if [ "${QT_SCALE_FACTOR:-1}" = 1 ]; then
        echo offscreen
        return
    fi
    local side
    side=$(awk -v f="$QT_SCALE_FACTOR" 'BEGIN { printf "%d", 800 * f + 0.5 }')
    cat >"$1/offscreen.json" <<EOF_JSON
{
    "synchronousWindowSystemEvents": false,
    "windowFrameMargins": true,
    "screens": [ { "name": "offscreen", "x": 0, "y": 0, "width": $side, "height": $side,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ]
}
EOF_JSON
    echo "offscreen:configfile=$1/offscreen.json"
}
