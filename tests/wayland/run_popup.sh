#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# The popup on a real display server, driven with xdotool and measured on screenshots:
#   tests/wayland/run_popup.sh <kr_popupprobe> wayland|x11 [<output dir>]
# wayland: a private Xvfb, weston inside it (its X11 backend gives a real seat), the probe
# with QT_QPA_PLATFORM=wayland. x11: the probe straight on the Xvfb display.
# Checks: the popup lands under its picker where the invoker puts it (right edge 3 pixels
# right of the picker's, one pixel row below it), keys work in it, a key typed right after
# it closed reaches the box, and a click outside it cancels it. A picker near the window's
# left edge: on X11 its popup is kept on the screen by the invoker's clamp; on Wayland,
# where the program knows only window-relative positions, it is asked for unclamped (the
# compositor's business) and lands at its place relative to the picker.
# Exits 77 (skipped) with the reason when weston or Qt's Wayland plugin is not installed.
set -uo pipefail

probe=${1:?usage: run_popup.sh <kr_popupprobe> wayland|x11 [<output dir>]}
mode=${2:?usage: run_popup.sh <kr_popupprobe> wayland|x11 [<output dir>]}
out=${3:-$PWD/popup-$mode}
wait_seconds=${KR_E2E_WAIT:-15}
tolerance=3
python=/usr/bin/python3

skip() { echo "popup-$mode: SKIPPED: $*"; exit 77; }
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (tools/install-deps.sh installs it)"
done
[ "$mode" = wayland ] && ! command -v weston >/dev/null && skip "weston is not installed (tools/install-deps.sh installs it)"
[ -x "$python" ] || skip "$python is not installed"

mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log
work=$(mktemp -d "${TMPDIR:-/tmp}/kr-popup.XXXXXX")
log=$out/probe.log
errlog=$out/stderr.log
: >"$log"
xvfb_pid= weston_pid= probe_pid=

. "$(dirname "$0")/../support/xserver.sh"
cleanup() {
    kr_stop "$probe_pid"
    kr_stop "$weston_pid"
    kr_stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "popup-$mode: FAIL: $*" >&2
    echo "---- probe output ----" >&2
    tail -n 30 "$log" >&2
    [ -s "$errlog" ] && { echo "---- standard error ----" >&2; tail -n 15 "$errlog" >&2; }
    [ -s "$work/weston.log" ] && { echo "---- weston ----" >&2; tail -n 10 "$work/weston.log" >&2; }
    exit 1
}
xrun() { timeout 10 "$@"; }

# --- Xvfb ------------------------------------------------------------------------------------
kr_start_xvfb $((500 + $$ % 400)) "$work/xvfb.log" || fail "could not start Xvfb"
export DISPLAY=$display

runtime=$work/runtime
mkdir -p "$runtime" "$work/home/.config"
chmod 700 "$runtime"
common_env=(HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$runtime"
    LC_ALL=C.UTF-8 QT_ENABLE_HIGHDPI_SCALING=0 QT_SCALE_FACTOR=1)

# --- weston -------------------------------------------------------------------------------
if [ "$mode" = wayland ]; then
    socket=kr-wayland-$$
    env "${common_env[@]}" weston --backend=x11-backend.so --use-pixman --socket="$socket" \
        --width=1024 --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
    weston_pid=$!
    deadline=$((SECONDS + wait_seconds))
    until [ -S "$runtime/$socket" ]; do
        kill -0 "$weston_pid" 2>/dev/null || fail "weston exited"
        [ "$SECONDS" -lt "$deadline" ] || fail "weston did not open its socket"
        sleep 0.1
    done
    sleep 1 # its shell and panel come up
    env -u DISPLAY "${common_env[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" \
        QT_WAYLAND_DISABLE_WINDOWDECORATION=1 ${KR_WAYLAND_DEBUG:+WAYLAND_DEBUG=1} "$probe" >"$log" 2>"$errlog" &
    probe_pid=$!
else
    env -u WAYLAND_DISPLAY "${common_env[@]}" QT_QPA_PLATFORM=xcb "$probe" >"$log" 2>"$errlog" &
    probe_pid=$!
fi

trace_prefix=popup-$mode
trace_alive() { kill -0 "$probe_pid" 2>/dev/null; }
trace_gone() {
    grep -q 'Could not find the Qt platform plugin "wayland"\|Could not load the Qt platform plugin "wayland"' "$errlog" \
        && skip "Qt's Wayland platform plugin is not installed (qt6-wayland / qtwayland5)"
    fail "the probe exited while waiting for: $1"
}
. "$(dirname "$0")/../support/tracelines.sh"

# Bounding box "x y w h" of the pixels of one exact colour on a screenshot, or nothing. The
# screenshot stays as <output dir>/<name>.png.
find_colour() {
    local name=$1 rgb=$2 file
    file=$out/$name.png
    xrun import -window root -depth 8 "$work/shot.ppm" || fail "screenshot failed"
    xrun convert "$work/shot.ppm" "$file" 2>/dev/null || true
    "$python" - "$work/shot.ppm" "$rgb" <<'EOF'
import sys
data = open(sys.argv[1], 'rb').read()
# Binary PPM: magic, width, height, maxval, then the pixels.
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    if data[pos:pos + 1] == b'#':
        pos = data.index(b'\n', pos)
        continue
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pos += 1
width, height = int(fields[1]), int(fields[2])
want = bytes(int(c) for c in sys.argv[2].split(','))
left, top, right, bottom = width, height, -1, -1
for y in range(height):
    row = data[pos + y * width * 3: pos + (y + 1) * width * 3]
    x = row.find(want)
    while x != -1 and x % 3:
        x = row.find(want, x + 1)
    if x == -1:
        continue
    last = row.rfind(want)
    while last != -1 and last % 3:
        last = row.rfind(want, 0, last + 2)
    left, right = min(left, x // 3), max(right, last // 3)
    top, bottom = min(top, y), max(bottom, y)
if right >= 0:
    print(left, top, right - left + 1, bottom - top + 1)
EOF
}

# --- The window ---------------------------------------------------------------------------
step "waiting for the probe window"
expect ready
read -r _ px py pw ph < <(grep -m1 '^picker ' "$log")
# The whole client area, once painted (480 x 360, the picker inside it).
deadline=$((SECONDS + wait_seconds))
while :; do
    read -r wx wy ww wh < <(find_colour window 255,0,255)
    [ -n "${wx:-}" ] && [ "$ww" -ge 480 ] && [ "$wh" -ge 360 ] && break
    [ "$SECONDS" -lt "$deadline" ] || fail "the magenta window is not on the screen (found: ${wx:-none} ${ww:-} ${wh:-})"
    sleep 0.2
done
echo "popup-$mode: window client area at $wx,$wy (${ww}x$wh), picker at +$px,+$py"
# The client area's corner: the picker covers none of the window's top-left pixels.
click_x=$((wx + px + 10)) click_y=$((wy + py + ph / 2))
# The pointer comes from outside the display server's window (the screen's corner is outside
# weston's 1024 x 768). weston's X11 backend moves its pointer by the X pointer's relative
# moves and learns where it is only when it enters weston's window; where that window
# appeared under the pointer, weston may have missed that entry and keep its pointer at
# its top-left corner, over its panel, where the click would start a program that takes
# the keyboard.
xrun xdotool mousemove 1279 1023 mousemove "$click_x" "$click_y" click 1 || fail "xdotool could not click"
# The picker has the keyboard once its latest focus line says so (at start-up or on the click).
deadline=$((SECONDS + wait_seconds))
until [ "$(grep '^focus ' "$log" | tail -n 1)" = "focus in" ]; do
    kill -0 "$probe_pid" 2>/dev/null || fail "the probe exited while waiting for the picker's focus"
    [ "$SECONDS" -lt "$deadline" ] || fail "the picker did not get the focus within ${wait_seconds}s"
    sleep 0.1
done

# Where the invoker puts the popup: right edge 3 pixels right of the picker's, top one pixel
# row below it (the screen clamps do not apply this far from the edges).
want_x=$((px + pw + 3 - 203)) want_y=$((py + ph + 1))

# A key held as a person holds it. (A compositor takes a popup's grab only with the serial
# of the latest input event: a press released within a few milliseconds, faster than the
# program opens the popup, makes weston refuse the grab and dismiss the popup at once.)
hold_key() {
    local code
    code=$(kr_keycodes "$1") || fail "no keycode for $1"
    xrun xdotool keydown "$code" && sleep 0.15 && xrun xdotool keyup "$code" || fail "xdotool could not press $1"
}

open_popup() {
    step "$1: F4 opens the popup"
    hold_key F4
    line=$(expect_re '^popup open ')
    read -r _ _ ax ay aw ah <<<"$line"
    [ "$ax" = "$want_x" ] && [ "$ay" = "$want_y" ] || fail "popup asked for at $ax,$ay, not $want_x,$want_y"
    # The skin is plain cyan: its box on the screen is the popup.
    deadline=$((SECONDS + wait_seconds))
    while :; do
        read -r cx cy cw chh < <(find_colour "$1" 0,255,255)
        [ -n "${cx:-}" ] && [ "$cw" -ge 200 ] && [ "$chh" -ge 175 ] && break
        [ "$SECONDS" -lt "$deadline" ] || fail "the popup's skin is not on the screen"
        sleep 0.2
    done
    dx=$((cx - wx - want_x)) dy=$((cy - wy - want_y))
    echo "popup-$mode: popup on the screen at $cx,$cy (${cw}x$chh): off by $dx,$dy from under the picker"
    [ "${dx#-}" -le "$tolerance" ] && [ "${dy#-}" -le "$tolerance" ] \
        || fail "the popup landed $dx,$dy pixels away from its place under the picker"
}

# Exactly these text lines since the step began, in this order.
expect_texts() {
    local got want
    got=$(since_mark | grep '^text ')
    want=$(printf '%s\n' "$@")
    [ "$got" = "$want" ] || fail "the text went $(echo $got), not $(echo $want)"
}

# Runs a command while the probe is held still, as a busy program is: the input it makes
# waits for the program and is read in one batch. Either way the outcome must be the same;
# held, the batch is certain instead of depending on the machine's load.
while_busy() {
    kill -STOP "$probe_pid" || fail "could not hold the probe"
    "$@"
    local status=$?
    sleep 0.3 # lets the display server pass the input on (wider batch, not a condition)
    kill -CONT "$probe_pid"
    [ "$status" -eq 0 ] || fail "could not run: $*"
}

# --- 1. Placement and keys ------------------------------------------------------------------
open_popup placement
step "keys in the popup: Right moves the day, Return confirms, BackSpace right after reaches the box"
xrun xdotool key --delay 40 $(kr_keycodes Right) || fail "xdotool could not press Right"
expect 'popup date "3/16/2024"'
# Typed while the program is busy: the keys after Return arrive in one batch with it. They
# belong to the box, after the picked date is written (not to the closed popup's grid).
keys=$(kr_keycodes Return End BackSpace) || fail "no keycodes for Return End BackSpace"
while_busy xrun xdotool key --delay 20 $keys
expect 'popup close 1'
expect 'text "3/16/202"'
expect_texts 'text "3/16/2024"' 'text "3/16/202"'

# --- 2. A click outside cancels ---------------------------------------------------------------
open_popup outside-click
step "a click outside the popup cancels it"
xrun xdotool mousemove "$((wx + 20))" "$((wy + wh - 20))" click 1 || fail "xdotool could not click"
expect 'popup close 2'

# The box takes keys, and the cancelled popup changed nothing before them.
xrun xdotool mousemove "$click_x" "$click_y" click 1 || fail "xdotool could not click"
xrun xdotool key $(kr_keycodes End BackSpace) || fail "xdotool could not type"
expect 'text "3/16/20"'
expect_texts 'text "3/16/20"'

# --- 3. A picker near the window's left edge ---------------------------------------------------
read -r _ qx qy qw qh < <(grep -m1 '^picker2 ' "$log")
step "a picker near the window's left edge: F4 opens its popup"
xrun xdotool mousemove "$((wx + qx + 10))" "$((wy + qy + qh / 2))" click 1 || fail "xdotool could not click"
expect 'focus out'
hold_key F4
line=$(expect_re '^popup open ')
read -r _ _ ax ay aw ah <<<"$line"
# The design's place reaches past the window's left edge.
want_x=$((qx + qw + 3 - 203)) want_y=$((qy + qh + 1))
if [ "$mode" = x11 ] && [ $((wx + want_x)) -lt 0 ]; then
    want_x=$((-wx)) # the screen's left edge
fi
[ "$ax" = "$want_x" ] && [ "$ay" = "$want_y" ] || fail "popup asked for at $ax,$ay, not $want_x,$want_y"
# Its right edge and top on the screen (a compositor without constraint handling may leave
# its left part beyond the screen's edge).
deadline=$((SECONDS + wait_seconds))
while :; do
    read -r cx cy cw chh < <(find_colour near-edge 0,255,255)
    [ -n "${cx:-}" ] && [ "$chh" -ge 175 ] && [ $((cx + cw)) -ge $((wx + want_x + 203 - tolerance)) ] && break
    [ "$SECONDS" -lt "$deadline" ] || fail "the popup's skin is not on the screen where expected (found: ${cx:-none} ${cy:-} ${cw:-} ${chh:-})"
    sleep 0.2
done
dx=$((cx + cw - (wx + want_x + 203))) dy=$((cy - wy - want_y))
echo "popup-$mode: popup's right edge at $((cx + cw)), top at $cy: off by $dx,$dy"
[ "${dx#-}" -le "$tolerance" ] && [ "${dy#-}" -le "$tolerance" ] \
    || fail "the popup landed $dx,$dy pixels away from its place"
xrun xdotool key $(kr_keycodes Escape) || fail "xdotool could not press Escape"
expect 'popup close 2'
echo "popup-$mode: PASS"
