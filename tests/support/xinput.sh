# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Shared by the display tests that drive a program with real input under Xvfb: the pointer
# and the keys (xdotool), the places the program traces, screenshots. Source it after
# xserver.sh and defining fail <message>; the functions read at call time
#   log                the traced lines ("geometry <name> x y w h" among them)
#   out, have_import   where shot puts its screenshots, and whether ImageMagick's import is there
#   shot_window        the traced name of the window shot frames
#   trace_prefix       how the script names itself in its messages

# X commands never get to block the run.
xrun() { timeout 10 "$@"; }

declare -A gx gy gw gh
# Reads the latest geometry of every name traced so far.
read_geometry() {
    local name x y w h
    while read -r _ name x y w h; do
        gx[$name]=$x gy[$name]=$y gw[$name]=$w gh[$name]=$h
    done < <(grep '^geometry ' "$log")
}

centre() { echo "$((gx[$1] + gw[$1] / 2)) $((gy[$1] + gh[$1] / 2))"; }

click_at() { xrun xdotool mousemove "$1" "$2" click 1 || fail "xdotool could not click at $1,$2"; }
double_click_at() {
    xrun xdotool mousemove "$1" "$2" click --repeat 2 --delay 60 1 || fail "xdotool could not double-click at $1,$2"
}
type_text() { xrun xdotool type --delay 25 -- "$1" || fail "xdotool could not type '$1'"; }
# Presses keys by their keycodes: by name, xdotool adds the modifiers it thinks they need.
keys() {
    local codes
    codes=$(kr_keycodes "$@") || fail "no keycodes for $*"
    xrun xdotool key --delay 25 $codes || fail "xdotool could not press $*"
}

# shot <name> [x y w h]: screenshot of the window and, if given, a popup or box beside it,
# 20 pixels around, numbered in the order taken.
shots=0
shot() {
    local name=$1 left top right bottom
    shots=$((shots + 1))
    [ "$have_import" = 1 ] || return 0
    left=${gx[$shot_window]} top=${gy[$shot_window]}
    right=$((left + gw[$shot_window])) bottom=$((top + gh[$shot_window]))
    if [ $# -ge 5 ]; then
        [ "$2" -lt "$left" ] && left=$2
        [ "$3" -lt "$top" ] && top=$3
        [ $(($2 + $4)) -gt "$right" ] && right=$(($2 + $4))
        [ $(($3 + $5)) -gt "$bottom" ] && bottom=$(($3 + $5))
    fi
    left=$((left - 20)) top=$((top - 20)) right=$((right + 20)) bottom=$((bottom + 20))
    ((left < 0)) && left=0
    ((top < 0)) && top=0
    xrun import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
        "$out/$(printf %02d "$shots")-$name.png" || echo "$trace_prefix: screenshot $name failed" >&2
}
