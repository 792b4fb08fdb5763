#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# End-to-end test: PickerDemo on a private Xvfb display, driven with xdotool like a person
# would, checked against the lines of `PickerDemo --trace` (format: demo/trace.cpp).
#   tests/e2e/run_e2e.sh <PickerDemo> [<output dir>]
# The output dir (default ./e2e-shots) receives NN-name.png screenshots, the trace and the
# program's standard error of the last run. Every wait is bounded; the display and the
# program are stopped on every way out.
set -uo pipefail

demo=${1:?usage: run_e2e.sh <PickerDemo> [<output dir>]}
out=${2:-$PWD/e2e-shots}
wait_seconds=${KR_E2E_WAIT:-10}

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is not installed" >&2; exit 1; }
done
[ -x "$demo" ] || { echo "e2e: $demo is not an executable" >&2; exit 1; }
have_import=0
command -v import >/dev/null && have_import=1

mkdir -p "$out"
rm -f "$out"/*.png "$out"/trace.log "$out"/stderr.log
work=$(mktemp -d "${TMPDIR:-/tmp}/kr-e2e.XXXXXX")
log=$out/trace.log
errlog=$out/stderr.log
: >"$log"
xvfb_pid=
demo_pid=
started=$SECONDS

. "$(dirname "$0")/../support/xserver.sh"


cleanup() {
    kr_stop "$demo_pid"
    kr_stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "e2e: FAIL: $*" >&2
    echo "---- last lines of the trace ($log) ----" >&2
    tail -n 25 "$log" >&2
    if [ -s "$errlog" ]; then
        echo "---- PickerDemo standard error ----" >&2
        tail -n 10 "$errlog" >&2
    fi
    exit 1
}

. "$(dirname "$0")/../support/xinput.sh"
shot_window=Form1

# --- The display -----------------------------------------------------------------------
kr_start_xvfb $((100 + $$ % 400)) "$work/xvfb.log" || { cat "$work/xvfb.log" >&2; fail "could not start Xvfb"; }
export DISPLAY=$display
echo "e2e: Xvfb on $DISPLAY"

# Nothing is on the screen yet: the window under the pointer is the root.
root_window=$(xrun xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')

# --- The program -----------------------------------------------------------------------
mkdir -p "$work/home/.config" "$work/runtime"
chmod 700 "$work/runtime"
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8 QT_ENABLE_HIGHDPI_SCALING=0 \
    "$demo" --trace >"$log" 2>"$errlog" &
demo_pid=$!

trace_prefix=e2e
trace_alive() { kill -0 "$demo_pid" 2>/dev/null; }
trace_gone() { fail "PickerDemo exited while waiting for: $1"; }
. "$(dirname "$0")/../support/tracelines.sh"

# Fails if a line matching <re> came after the mark.
refute_re() {
    local line
    line=$(since_mark | grep -E -m1 -- "$1") && fail "unexpected '$line'"
    return 0
}

# --- Places ------------------------------------------------------------------------------
# A point near the left end of a picker's text.
text_start() { echo "$((gx[$1] + 4)) $((gy[$1] + gh[$1] / 2))"; }

# Clicks into a picker's text and empties it.
click_and_clear() {
    # shellcheck disable=SC2046
    click_at $(text_start "$1")
    keys ctrl+a BackSpace Home
}

# popup <picker> open x y w h: sets px py pw ph and waits until the window is on the screen
# (the window under the pointer, moved into it, is neither the root nor the main window),
# so the clicks that follow land on it.
popup_geometry() {
    local deadline id
    read -r _ _ _ px py pw ph <<<"$1"
    xrun xdotool mousemove "$((px + pw / 2))" "$((py + 8))"
    deadline=$((SECONDS + wait_seconds))
    while :; do
        id=$(xrun xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
        [ -n "$id" ] && [ "$id" != "$root_window" ] && [ "$id" != "$main_window" ] && break
        [ "$SECONDS" -lt "$deadline" ] || fail "the popup at $px,$py is not on the screen"
        sleep 0.1
    done
}

# Clicks the centre of a popup control given in client coordinates.
click_popup() { click_at "$((px + $1 + $3 / 2))" "$((py + $2 + $4 / 2))"; }

# Centre of a day of the month shown in the popup's grid (Cal1 at 8,29 186x120, a header row
# and six week rows of seven columns, Sunday first), like TCalendar::cellRect.
day_cell() {
    local year=$1 month=$2 day=$3 first index row col left right top bottom
    first=$(date -d "$(printf %04d-%02d-01 "$year" "$month")" +%w)
    index=$((first + day - 1))
    row=$((1 + index / 7)) col=$((index % 7))
    left=$((col * 186 / 7)) right=$(((col + 1) * 186 / 7))
    top=$((row * 120 / 7)) bottom=$(((row + 1) * 120 / 7))
    echo "$((px + 8 + (left + right) / 2)) $((py + 29 + (top + bottom) / 2))"
}

step "waiting for the window"
expect ready
read_geometry
for name in Form1 KRDatePicker{1..4} KRDatePicker{1..4}.FButton; do
    [ -n "${gx[$name]:-}" ] || fail "no geometry for $name"
done
main_window=$(xrun xdotool search --onlyvisible --name '^KRDatePicker DEMO$' | head -n1)
[ -n "$main_window" ] || fail "no window named 'KRDatePicker DEMO'"
shot start

# --- 1. Masked, day first: typed digits fill the mask, Tab moves on ----------------------
step "1. KRDatePicker2: type 03042005, Tab"
click_and_clear KRDatePicker2
type_text 03042005
expect 'text KRDatePicker2 "03/04/2005"'
keys Tab
expect 'focus KRDatePicker3 in'
refute_re '^message '
shot masked-typed

# --- 2. Unmasked: a short date is completed on Enter ---------------------------------------
step "2. KRDatePicker4: type 3/4/5, Enter"
click_and_clear KRDatePicker4
type_text 3/4/5
keys Return
expect 'text KRDatePicker4 "3/4/2005"'
refute_re '^message '
shot short-date-completed

# --- 3. An impossible date is refused with a message box -----------------------------------
step "3. KRDatePicker4: type 02/30/2005, Tab"
click_and_clear KRDatePicker4
type_text 02/30/2005
expect 'text KRDatePicker4 "02/30/2005"'
keys Tab
expect 'message "02/30/2005 is not a valid date"'
deadline=$((SECONDS + wait_seconds))
until box=$(xrun xdotool search --onlyvisible --name '^PickerDemo$' 2>/dev/null | head -n1) && [ -n "$box" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the message box window did not appear"
    sleep 0.1
done
eval "$(xrun xdotool getwindowgeometry --shell "$box")"
shot invalid-date-message "$X" "$Y" "$WIDTH" "$HEIGHT"
keys Return
expect 'message close'
expect 'text KRDatePicker4 ""'
deadline=$((SECONDS + wait_seconds))
while xrun xdotool search --onlyvisible --name '^PickerDemo$' >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the message box window is still on the screen"
    sleep 0.1
done
shot invalid-date-cleared

# --- 4. One-click popup: a click on a day picks it and closes the popup --------------------
step "4. KRDatePicker1: 3/5/2024, button, click the 15th"
click_and_clear KRDatePicker1
type_text 3/5/2024
keys Return
expect 'text KRDatePicker1 "3/5/2024"'
# shellcheck disable=SC2046
click_at $(centre KRDatePicker1.FButton)
popup_geometry "$(expect_re '^popup KRDatePicker1 open ')"
[ "$pw $ph" = "203 179" ] || fail "one-click popup is ${pw}x${ph}, not 203x179"
shot oneclick-popup "$px" "$py" "$pw" "$ph"
# shellcheck disable=SC2046
click_at $(day_cell 2024 3 15)
expect 'popup KRDatePicker1 close 1'
expect 'text KRDatePicker1 "3/15/2024"'
shot oneclick-picked

# --- 5. F4 popup: month and year buttons, Enter confirms, Escape cancels -------------------
step "5. KRDatePicker3: 01312024, F4, next month twice, previous year, Enter"
click_and_clear KRDatePicker3
type_text 01312024
expect 'text KRDatePicker3 "01-31-2024"'
keys F4
popup_geometry "$(expect_re '^popup KRDatePicker3 open ')"
[ "$pw $ph" = "203 182" ] || fail "popup is ${pw}x${ph}, not 203x182"
click_popup 141 2 23 25 # BtnRightM
click_popup 141 2 23 25
click_popup 7 2 23 25 # BtnLeftY
# The buttons leave no trace; Enter below proves they were handled (the text). The pause
# only lets the picture catch up.
sleep 0.3
shot popup-navigated "$px" "$py" "$pw" "$ph"
keys Return
expect 'popup KRDatePicker3 close 1'
expect 'text KRDatePicker3 "03-29-2023"'
shot popup-confirmed

step "5. KRDatePicker3: F4, Escape"
# The pointer may be where the popup was: keys only reach the window under it.
# shellcheck disable=SC2046
click_at $(text_start KRDatePicker3)
keys F4
popup_geometry "$(expect_re '^popup KRDatePicker3 open ')"
keys Escape
expect 'popup KRDatePicker3 close 2'
cancel_mark=$mark

# --- 6. The button opens the popup again and again ------------------------------------------
step "6. KRDatePicker3: five clicks on the button, each closed with Escape"
six_mark=$mark
for i in 1 2 3 4 5; do
    mark=$(wc -l <"$log")
    # shellcheck disable=SC2046
    click_at $(centre KRDatePicker3.FButton)
    popup_geometry "$(expect_re '^popup KRDatePicker3 open ')"
    [ "$i" = 3 ] && shot button-popup-3 "$px" "$py" "$pw" "$ph"
    keys Escape
    expect 'popup KRDatePicker3 close 2'
done
mark=$six_mark
opens=$(count_re '^popup KRDatePicker3 open ')
closes=$(count_re '^popup KRDatePicker3 close 2$')
others=$(count_re '^popup ' )
if [ "$opens" != 5 ] || [ "$closes" != 5 ] || [ "$others" != 10 ]; then
    fail "expected 5 opens and 5 cancels, got $opens opens, $closes cancels, $others popup lines"
fi
# The popups opened after the cancel in 5 show it was handled: the text has not changed since.
mark=$cancel_mark
refute_re '^text KRDatePicker3 '
shot after-cancels

echo "e2e: all scenarios passed in $((SECONDS - started)) s; $shots screenshots in $out"
