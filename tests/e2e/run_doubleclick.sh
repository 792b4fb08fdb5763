#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# A double click on a picker's drop-down button, given with real input on a private Xvfb
# display, with no window manager or under openbox: the popup it opens stays open (the
# second click of the double click is no click outside it), and it opens once.
#   tests/e2e/run_doubleclick.sh <PickerDemo> none|openbox [<output dir>]
# Checked against the lines of `PickerDemo --trace` (format: demo/trace.cpp). Exits 77
# (skipped) with the reason when openbox is asked for and not installed.
set -uo pipefail

demo=${1:?usage: run_doubleclick.sh <PickerDemo> none|openbox [<output dir>]}
wm=${2:?usage: run_doubleclick.sh <PickerDemo> none|openbox [<output dir>]}
out=${3:-$PWD/doubleclick-$wm}
wait_seconds=${KR_E2E_WAIT:-10}
trace_prefix=doubleclick-$wm

skip() { echo "$trace_prefix: SKIPPED: $*"; exit 77; }
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "$trace_prefix: $tool is not installed" >&2; exit 1; }
done
if [ "$wm" = openbox ]; then
    command -v openbox >/dev/null || skip "openbox is not installed (tools/install-deps.sh installs it)"
    command -v xprop >/dev/null || skip "xprop is not installed (package x11-utils)"
fi
[ -x "$demo" ] || { echo "$trace_prefix: $demo is not an executable" >&2; exit 1; }

mkdir -p "$out"
rm -f "$out"/*.log
work=$(mktemp -d "${TMPDIR:-/tmp}/kr-doubleclick.XXXXXX")
log=$out/trace.log
errlog=$out/stderr.log
: >"$log"
xvfb_pid= wm_pid= demo_pid=

. "$(dirname "$0")/../support/xserver.sh"
cleanup() {
    kr_stop "$demo_pid"
    kr_stop "$wm_pid"
    kr_stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "$trace_prefix: FAIL: $*" >&2
    echo "---- last lines of the trace ($log) ----" >&2
    tail -n 25 "$log" >&2
    [ -s "$errlog" ] && { echo "---- PickerDemo standard error ----" >&2; tail -n 10 "$errlog" >&2; }
    for file in xvfb openbox; do
        [ -s "$work/$file.log" ] && { echo "---- $file ($display) ----" >&2; tail -n 10 "$work/$file.log" >&2; }
    done
    exit 1
}
. "$(dirname "$0")/../support/xinput.sh"

# Display numbers of their own, one range per run (the two runs start together), clear of
# the other display tests' ranges.
base=1000
[ "$wm" = openbox ] && base=1150
kr_start_xvfb $((base + $$ % 150)) "$work/xvfb.log" || { cat "$work/xvfb.log" >&2; fail "could not start Xvfb"; }
export DISPLAY=$display
mkdir -p "$work/home/.config" "$work/runtime"
chmod 700 "$work/runtime"
common_env=(HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
    LC_ALL=C.UTF-8 QT_ENABLE_HIGHDPI_SCALING=0)

# --- The window manager -------------------------------------------------------------------
if [ "$wm" = openbox ]; then
    env "${common_env[@]}" openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    deadline=$((SECONDS + wait_seconds))
    # A window manager announces itself on the root window.
    until xrun xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if ! kill -0 "$wm_pid" 2>/dev/null; then
            alive=no
            kill -0 "$xvfb_pid" 2>/dev/null && alive=yes
            fail "openbox exited (Xvfb $display running: $alive; a client gets through now: $(kr_x_answers "$display" && echo yes || echo no))"
        fi
        [ "$SECONDS" -lt "$deadline" ] || fail "openbox did not come up"
        sleep 0.1
    done
fi

# --- The program ---------------------------------------------------------------------------
env -u WAYLAND_DISPLAY "${common_env[@]}" QT_QPA_PLATFORM=xcb "$demo" --trace >"$log" 2>"$errlog" &
demo_pid=$!
trace_alive() { kill -0 "$demo_pid" 2>/dev/null; }
trace_gone() { fail "PickerDemo exited while waiting for: $1"; }
. "$(dirname "$0")/../support/tracelines.sh"


step "waiting for the window"
expect ready
main_window=
deadline=$((SECONDS + wait_seconds))
until main_window=$(xrun xdotool search --onlyvisible --name '^KRDatePicker DEMO$' | head -n1) && [ -n "$main_window" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no window named 'KRDatePicker DEMO'"
    sleep 0.1
done
# A window manager places and frames the window after it is shown; the demo traces its
# places again when it moves. Wait until the traced client area is where the window is.
deadline=$((SECONDS + wait_seconds))
while :; do
    read_geometry
    # xwininfo, not xdotool: xdotool counts a frame's offset twice.
    X=$(xrun xwininfo -id "$main_window" | sed -n 's/^ *Absolute upper-left X: *//p')
    Y=$(xrun xwininfo -id "$main_window" | sed -n 's/^ *Absolute upper-left Y: *//p')
    [ "${gx[Form1]:-}" = "$X" ] && [ "${gy[Form1]:-}" = "$Y" ] && break
    [ "$SECONDS" -lt "$deadline" ] || fail "the window at $X,$Y is not where the trace puts it (${gx[Form1]:-?},${gy[Form1]:-?})"
    sleep 0.1
done

# --- A double click on the button ------------------------------------------------------------
step "double click on KRDatePicker3's button"
button=KRDatePicker3.FButton
bx=$((gx[$button] + gw[$button] / 2)) by=$((gy[$button] + gh[$button] / 2))
xrun xdotool mousemove "$bx" "$by" || fail "xdotool could not move the pointer"
sleep 0.2
# Two clicks 80 ms apart: one double click by any desktop's double-click time.
xrun xdotool click --repeat 2 --delay 80 1 || fail "xdotool could not click"
read -r _ _ _ px py pw ph <<<"$(expect_re '^popup KRDatePicker3 open ')"
# Keys go to the popup while the pointer is over it.
xrun xdotool mousemove "$((px + pw / 2))" "$((py + 8))"
# The second click came right after the first: by now it went wherever it went. Enter
# confirms the popup if it is still open, and does nothing of the kind otherwise.
xrun xdotool key Return || fail "xdotool could not press Return"
closed=$(expect_re '^popup KRDatePicker3 close ')
[ "$closed" = 'popup KRDatePicker3 close 1' ] || fail "'$closed': the second click of the double click closed the popup"
opens=$(since_mark | grep -Ec '^popup KRDatePicker3 open ')
[ "$opens" = 1 ] || fail "the double click opened the popup $opens times"

echo "$trace_prefix: the popup opened by a double click stayed open and was confirmed"
