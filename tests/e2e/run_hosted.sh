#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# End-to-end test of pickers hosted by Qt's item views and a mapper over a real SQLite file:
# kr_hostedprobe (tests/e2e/hostedprobe.cpp) on a private Xvfb display, driven with xdotool
# like a person would, checked against its trace, then the file it saved.
#   tests/e2e/run_hosted.sh <kr_hostedprobe> [<output dir>]
# The output dir (default ./e2e-hosted) receives NN-name.png screenshots, the trace, the
# program's standard error and the SQLite file of the last run. Every wait is bounded; the
# display and the program are stopped on every way out.
set -uo pipefail

probe=${1:?usage: run_hosted.sh <kr_hostedprobe> [<output dir>]}
out=${2:-$PWD/e2e-hosted}
wait_seconds=${KR_E2E_WAIT:-15}

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "hosted: $tool is not installed" >&2; exit 1; }
done
[ -x "$probe" ] || { echo "hosted: $probe is not an executable" >&2; exit 1; }
have_import=0
command -v import >/dev/null && have_import=1

mkdir -p "$out"
rm -f "$out"/*.png "$out"/trace.log "$out"/stderr.log "$out"/dates.sqlite
work=$(mktemp -d "${TMPDIR:-/tmp}/kr-hosted.XXXXXX")
log=$out/trace.log
errlog=$out/stderr.log
db=$out/dates.sqlite
: >"$log"
xvfb_pid=
probe_pid=
started=$SECONDS

. "$(dirname "$0")/../support/xserver.sh"

cleanup() {
    kr_stop "$probe_pid"
    kr_stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "hosted: FAIL: $*" >&2
    echo "---- last lines of the trace ($log) ----" >&2
    tail -n 30 "$log" >&2
    if [ -s "$errlog" ]; then
        echo "---- kr_hostedprobe standard error ----" >&2
        tail -n 40 "$errlog" >&2
    fi
    exit 1
}

. "$(dirname "$0")/../support/xinput.sh"
shot_window=window

# --- The file and the display ------------------------------------------------------------
QT_QPA_PLATFORM=offscreen "$probe" --create "$db" || fail "could not create $db"

kr_start_xvfb $((100 + ($$ + 200) % 400)) "$work/xvfb.log" || { cat "$work/xvfb.log" >&2; fail "could not start Xvfb"; }
export DISPLAY=$display
echo "hosted: Xvfb on $DISPLAY"

# --- The program -----------------------------------------------------------------------
mkdir -p "$work/home/.config" "$work/runtime"
chmod 700 "$work/runtime"
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8 QT_ENABLE_HIGHDPI_SCALING=0 \
    "$probe" "$db" >"$log" 2>"$errlog" &
probe_pid=$!

trace_prefix=hosted
trace_alive() { kill -0 "$probe_pid" 2>/dev/null; }
trace_gone() {
    wait "$probe_pid"
    local status=$?
    probe_pid=
    fail "kr_hostedprobe ended (exit status $status) while waiting for: $1"
}
. "$(dirname "$0")/../support/tracelines.sh"

# await <re>: waits for a line like <re> after the mark and keeps it in $line. (Not in a
# command substitution: a failure there would end only the subshell.)
await() {
    expect_re "$1" >"$work/line"
    line=$(cat "$work/line")
}

# --- Places ------------------------------------------------------------------------------
# A point in a picker's text, clear of its button.
text_point() { echo "$((gx[$1] + 12)) $((gy[$1] + gh[$1] / 2))"; }

# --- Steps and their messages -----------------------------------------------------------
# begin <messages> <title>: starts a step that must show exactly <messages> invalid-date
# messages. The count of the step before is checked again here, over every line it left,
# so a second message that came late is caught too.
step_messages=0
step_title=
messages_expected=0
check_step_messages() {
    [ -n "$step_title" ] || return 0
    local shown
    shown=$(count_re '^message "')
    [ "$shown" = "$step_messages" ] || fail "$step_title: $shown invalid-date messages, expected $step_messages"
}
begin() {
    [ -z "$step_title" ] || trace_alive || trace_gone "the end of: $step_title"
    check_step_messages
    step_messages=$1
    step_title=$2
    messages_expected=$((messages_expected + $1))
    step "$2"
}

# The keyboard goes to the window under the pointer once a message box or popup has closed:
# a click into the program's window comes first, as a user's would.
#   edit_cell <sql|std> <row>: double-clicks the cell and waits until its editor has the focus.
edit_cell() {
    # shellcheck disable=SC2046
    double_click_at $(centre "$1.$2")
    editor_open "$1" "$2"
    expect "focus editor.$1.$2"
}

# editor_open <sql|std> <row>: waits for the editor and reads its place (editor.<view>.<row>,
# and editor.FButton, its drop-down button).
editor_open() {
    local x y w h
    await "^editor $1 $2 open "
    read -r _ _ _ _ x y w h <<<"$line"
    await '^geometry editor.FButton '
    read_geometry
    gx[editor.$1.$2]=$x gy[editor.$1.$2]=$y gw[editor.$1.$2]=$w gh[editor.$1.$2]=$h
}

# click_into <picker>: clicks into its text, and waits until it has the focus (at once, when it
# had it already: a click then moves nothing).
click_into() {
    local had
    had=$(grep '^focus ' "$log" | tail -n 1)
    # shellcheck disable=SC2046
    click_at $(text_point "$1")
    [ "$had" = "focus $1" ] || expect "focus $1"
}

# type_over <name> <text>: selects all of the focused picker's text and types over it ("" clears it).
type_over() {
    keys ctrl+a
    if [ -z "$2" ]; then
        keys Delete
        expect "text $1 \"\""
    else
        type_text "$2"
        expect "text $1 \"$2\""
    fi
}

# answer_message <text> [<shot name>]: waits for the invalid-date message about <text> and its box
# to take the keyboard, and presses Return on it.
answer_message() {
    expect "message \"$1 is not a valid date\""
    expect 'active messagebox'
    if [ $# -ge 2 ]; then
        local x y w h
        await '^messagebox open '
        read -r _ _ x y w h <<<"$line"
        shot "$2" "$x" "$y" "$w" "$h"
    fi
    keys Return
    expect 'message close'
}

# popup_open: waits for the popup and reads its day cells (day.<d>) and OK button (popup.ok).
popup_open() {
    local d x y w h
    await '^popup open '
    read -r _ _ px py pw ph <<<"$line"
    await '^popup ok '
    while read -r _ _ d x y w h; do
        gx[day.$d]=$x gy[day.$d]=$y gw[day.$d]=$w gh[day.$d]=$h
    done < <(since_mark | grep '^popup day ')
    read -r _ _ x y w h <<<"$(since_mark | grep '^popup ok ' | tail -n 1)"
    gx[popup.ok]=$x gy[popup.ok]=$y gw[popup.ok]=$w gh[popup.ok]=$h
    expect 'popup exposed'
}

# pick_day <day> <bottom label>: clicks a day in the open popup and waits until it shows it.
pick_day() {
    # shellcheck disable=SC2046
    click_at $(centre "day.$1")
    expect "popup date \"$2\""
}

# A wrong value is a fault of its own: it is recorded and the run goes on, so one run names
# every value that went wrong; at the end any fault fails the run. A missing reaction (a
# wait that runs out, the program gone) ends the run at once.
faults=()
fault() {
    echo "hosted: FAULT: $step_title: $*" >&2
    faults+=("$step_title: $*")
}

# No value line for <view> <row> in this step: the model was not written.
unchanged() {
    local written
    written=$(since_mark | grep -m1 "^value $1 $2 ") && fault "$1 $2 was written: '$written'"
    return 0
}
# same_date <view> <row> <date>: any value written for the row in this step is that date.
same_date() {
    local written
    while read -r written; do
        [ "${written##* }" = "$3" ] || fault "$1 $2 should hold $3, but: '$written'"
    done < <(since_mark | grep "^value $1 $2 ")
}

# ==== Start ====================================================================================
step "waiting for the window"
expect ready
read_geometry
for name in window sql.{0..9} std.{0..6} field field.FButton plainField note save quit; do
    [ -n "${gx[$name]:-}" ] || fail "no geometry for $name"
done
shot start

# ==== (a) The SQLite table, kr::DateItemDelegate =================================================
begin 0 "sql 0: double-click, type 7/14/2025, Enter"
edit_cell sql 0
type_over editor.sql.0 7/14/2025
keys Return
expect 'value sql 0 QString 2025-07-14'
expect 'editor sql 0 closed'

begin 1 "sql 1: double-click, type 2/30/2024, Enter, Return on the message box"
edit_cell sql 1
type_over editor.sql.1 2/30/2024
keys Return
answer_message 2/30/2024 sql-invalid-date-message
expect 'editor sql 1 closed'
unchanged sql 1
shot sql-invalid-date-kept

begin 1 "sql 2: double-click, type 2/30/2024, Tab, Return on the message box; Escape in the next row"
edit_cell sql 2
type_over editor.sql.2 2/30/2024
keys Tab
answer_message 2/30/2024
expect 'editor sql 2 closed'
editor_open sql 3
click_into editor.sql.3
keys Escape
expect 'editor sql 3 closed'
unchanged sql 2
unchanged sql 3

begin 1 "sql 3: double-click, type 4/31/2023, click another cell, Return on the message box"
edit_cell sql 3
type_over editor.sql.3 4/31/2023
# shellcheck disable=SC2046
click_at $(centre sql.0)
answer_message 4/31/2023
expect 'editor sql 3 closed'
unchanged sql 3

begin 0 "sql 4: double-click, clear, Enter"
edit_cell sql 4
type_over editor.sql.4 ""
keys Return
expect 'value sql 4 none NULL'
expect 'editor sql 4 closed'

begin 0 "sql 5 (empty): double-click, type 1/2/03, Tab; Escape in the next row"
edit_cell sql 5
type_over editor.sql.5 1/2/03
keys Tab
expect 'value sql 5 QString 2003-01-02'
expect 'editor sql 5 closed'
editor_open sql 6
expect 'focus editor.sql.6'
keys Escape
expect 'editor sql 6 closed'
unchanged sql 6

begin 0 "sql 6: double-click, F4, click the 20th, Enter in the popup, Enter"
edit_cell sql 6
keys F4
popup_open
pick_day 20 2/20/2020
shot sql-popup "$px" "$py" "$pw" "$ph"
keys Return
expect 'popup close 1'
expect 'text editor.sql.6 "2/20/2020"'
click_into editor.sql.6
keys Return
expect 'value sql 6 QString 2020-02-20'
expect 'editor sql 6 closed'

begin 0 "sql 7: double-click, click the drop-down button, click the 9th, OK, click another cell"
edit_cell sql 7
# shellcheck disable=SC2046
click_at $(centre editor.FButton)
popup_open
pick_day 9 6/9/2021
# shellcheck disable=SC2046
click_at $(centre popup.ok)
expect 'popup close 1'
expect 'text editor.sql.7 "6/9/2021"'
# shellcheck disable=SC2046
click_at $(centre sql.0)
expect 'value sql 7 QString 2021-06-09'
expect 'editor sql 7 closed'

# ==== (b) QDate items, Qt's delegate with an editor factory ===================================
begin 0 "std 0: double-click, type 12/25/2024, Tab; Escape in the next row"
edit_cell std 0
type_over editor.std.0 12/25/2024
keys Tab
expect 'value std 0 QDate 2024-12-25'
expect 'editor std 0 closed'
editor_open std 1
expect 'focus editor.std.1'
keys Escape
expect 'editor std 1 closed'
unchanged std 1

begin 1 "std 1: double-click, type 2/30/2024, Enter, Return on the message box"
edit_cell std 1
type_over editor.std.1 2/30/2024
keys Return
answer_message 2/30/2024
expect 'editor std 1 closed'
unchanged std 1

begin 1 "std 2: double-click, type 2/30/2024, click the note field, Return on the message box"
edit_cell std 2
type_over editor.std.2 2/30/2024
# shellcheck disable=SC2046
click_at $(centre note)
answer_message 2/30/2024
expect 'editor std 2 closed'
unchanged std 2

begin 1 "std 3: double-click, type 9/31/2021, Tab, Return on the message box; Escape in the next row"
edit_cell std 3
type_over editor.std.3 9/31/2021
keys Tab
answer_message 9/31/2021
expect 'editor std 3 closed'
editor_open std 4
click_into editor.std.4
keys Escape
expect 'editor std 4 closed'
unchanged std 3
unchanged std 4

begin 0 "std 4: double-click, clear, click the note field"
edit_cell std 4
type_over editor.std.4 ""
# shellcheck disable=SC2046
click_at $(centre note)
expect 'value std 4 QDate NULL'
expect 'editor std 4 closed'

begin 0 "std 5: double-click, click the drop-down button, click the 20th, OK, Enter"
edit_cell std 5
# shellcheck disable=SC2046
click_at $(centre editor.FButton)
popup_open
pick_day 20 2/20/2020
# shellcheck disable=SC2046
click_at $(centre popup.ok)
expect 'popup close 1'
expect 'text editor.std.5 "2/20/2020"'
click_into editor.std.5
keys Return
expect 'value std 5 QDate 2020-02-20'
expect 'editor std 5 closed'

begin 0 "std 6: double-click, F4, click the 9th, Enter in the popup, click the note field"
edit_cell std 6
keys F4
popup_open
pick_day 9 5/9/2015
keys Return
expect 'popup close 1'
expect 'text editor.std.6 "5/9/2015"'
# shellcheck disable=SC2046
click_at $(centre note)
expect 'value std 6 QDate 2015-05-09'
expect 'editor std 6 closed'

# ==== (c) The mapped field (the second last SQL row), kr::DateItemDelegate ========================
# The field shows the model's date again after each message; the model is not written.
begin 1 "field: type 2/30/2024, Enter, Return on the message box"
click_into field
type_over field 2/30/2024
keys Return
answer_message 2/30/2024 field-invalid-date-message
expect 'text field "11/11/2022"'
unchanged sql 8
shot field-invalid-date-kept

begin 1 "field: type 2/30/2024, Tab, Return on the message box"
click_into field
type_over field 2/30/2024
keys Tab
answer_message 2/30/2024
expect 'text field "11/11/2022"'
unchanged sql 8

begin 1 "field: type 2/29/2023, click the note field, Return on the message box"
click_into field
type_over field 2/29/2023
# shellcheck disable=SC2046
click_at $(centre note)
answer_message 2/29/2023
expect 'text field "11/11/2022"'
unchanged sql 8

begin 0 "field: F4, click the 25th, Enter in the popup, Tab"
click_into field
keys F4
popup_open
pick_day 25 11/25/2022
keys Return
expect 'popup close 1'
expect 'text field "11/25/2022"'
click_into field
keys Tab
expect 'value sql 8 QString 2022-11-25'

begin 0 "field: clear, click the note field"
click_into field
type_over field ""
# shellcheck disable=SC2046
click_at $(centre note)
expect 'value sql 8 none NULL'

begin 0 "field: type 8/8/18, Enter"
click_into field
type_over field 8/8/18
keys Return
# After the clear the model's cache holds no value at all, and a date is what the delegate
# writes into nothing; the file gets the same ISO text either way.
expect_re '^value sql 8 (QString|QDate) 2018-08-08$' >/dev/null
expect 'text field "8/8/2018"'

begin 1 "field: click the drop-down button, click the 9th, OK; type 2/30/2024 over it, Enter, Return on the message box"
# shellcheck disable=SC2046
click_at $(centre field.FButton)
popup_open
pick_day 9 8/9/2018
shot field-popup "$px" "$py" "$pw" "$ph"
# shellcheck disable=SC2046
click_at $(centre popup.ok)
expect 'popup close 1'
expect 'text field "8/9/2018"'
click_into field
type_over field 2/30/2024
keys Return
answer_message 2/30/2024
# The mapper commits the picked date while the message shows, and writes it back into the
# field meanwhile: no second message, and the picked date stands.
expect_re '^value sql 8 (QString|QDate) 2018-08-09$' >/dev/null
expect 'text field "8/9/2018"'
same_date sql 8 2018-08-09

begin 1 "field: type 2/30/2024 over the new date, Enter, Return on the message box"
click_into field
type_over field 2/30/2024
keys Return
answer_message 2/30/2024
expect 'text field "8/9/2018"'
unchanged sql 8

# ==== (c) The field of a mapper with Qt's own delegate (the last SQL row) ==========================
# That delegate commits while the message box shows (Enter) and the mapper writes the date
# back into the field meanwhile: still one message. After a message the box is empty; the
# model keeps its date, also when the user leaves the box later.
begin 1 "plainField: click the drop-down button, click the 20th, OK; type 2/30/2024 over it, Enter, Return on the message box"
# shellcheck disable=SC2046
click_at $(centre plainField.FButton)
popup_open
pick_day 20 5/20/2023
# shellcheck disable=SC2046
click_at $(centre popup.ok)
expect 'popup close 1'
expect 'text plainField "5/20/2023"'
click_into plainField
type_over plainField 2/30/2024
keys Return
answer_message 2/30/2024
expect 'value sql 9 QDate 2023-05-20'
expect 'text plainField "5/20/2023"'
same_date sql 9 2023-05-20

begin 1 "plainField: type 2/30/2024, Enter, Return on the message box"
click_into plainField
type_over plainField 2/30/2024
keys Return
answer_message 2/30/2024 plain-invalid-date-message
same_date sql 9 2023-05-20
shot plain-invalid-date-answered

begin 0 "plainField: click back into it, then click the note field"
click_into plainField
# shellcheck disable=SC2046
click_at $(centre note)
expect 'focus note'
same_date sql 9 2023-05-20

# ==== (d) Save and quit =========================================================================
begin 0 "Save, Quit"
# shellcheck disable=SC2046
click_at $(centre save)
expect 'saved ok'
shot saved
# shellcheck disable=SC2046
click_at $(centre quit)
expect quit
check_step_messages

# The program ends by itself, cleanly.
deadline=$((SECONDS + wait_seconds))
while kill -0 "$probe_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "kr_hostedprobe did not end within ${wait_seconds}s of Quit"
    sleep 0.1
done
wait "$probe_pid"
status=$?
probe_pid=
[ "$status" = 0 ] || fail "kr_hostedprobe ended with exit status $status"
[ -s "$errlog" ] && fail "kr_hostedprobe wrote to its standard error"

# ==== The whole run =================================================================================
mark=0
messages=$(count_re '^message "')
[ "$messages" = "$messages_expected" ] || fail "$messages invalid-date messages in all, expected $messages_expected"
closes=$(count_re '^message close$')
[ "$closes" = "$messages" ] || fail "$messages messages shown but $closes closed"

# compare <what> <expected lines> <actual lines>: a fault for each line that differs.
compare() {
    local differences
    differences=$(diff --old-line-format='  expected %L' --new-line-format='  got      %L' --unchanged-line-format='' \
        <(echo "$2") <(echo "$3"))
    [ -z "$differences" ] || fault "$1:
$differences"
}

step_title="at the end"
# What the item model held at Quit.
compare "the item model" "final std 0 QDate 2024-12-25
final std 1 QDate 1999-12-31
final std 2 QDate 2024-07-04
final std 3 QDate 2010-10-10
final std 4 QDate NULL
final std 5 QDate 2020-02-20
final std 6 QDate 2015-05-09" "$(grep '^final std ' "$log")"

# What the file holds, read afresh: ISO dates as text, NULL for the cleared one, the dates
# that got a typo as they were.
got_rows=$(QT_QPA_PLATFORM=offscreen "$probe" --dump "$db") || fail "could not read $db"
compare "$db" "row 1 text 2025-07-14
row 2 text 1999-12-31
row 3 text 2024-07-04
row 4 text 2010-10-10
row 5 null NULL
row 6 text 2003-01-02
row 7 text 2020-02-20
row 8 text 2021-06-09
row 9 text 2018-08-09
row 10 text 2023-05-20" "$got_rows"

if [ "${#faults[@]}" -gt 0 ]; then
    echo "hosted: FAIL: ${#faults[@]} wrong values:" >&2
    printf '  %s\n' "${faults[@]}" >&2
    exit 1
fi
echo "hosted: all scenarios passed in $((SECONDS - started)) s: $messages messages for $messages_expected impossible dates; $shots screenshots in $out"
