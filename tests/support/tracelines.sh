# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Shared by the scripts that follow a program through the lines it traces; source it after
# setting log (the traced lines), wait_seconds, trace_prefix, and defining
#   fail <message>            reports and exits
#   trace_alive               true while the traced program runs
#   trace_gone <what>         called when it exited while a wait for <what> went on; exits
# Each step sets a mark: the lines after it are the step's own.

mark=0
step() {
    echo "$trace_prefix: $*"
    mark=$(wc -l <"$log")
}

since_mark() { tail -n "+$((mark + 1))" "$log"; }
# How many lines after the mark match <re>.
count_re() { since_mark | grep -Ec -- "$1"; }

# Waits until the trace has <line> (exactly) after the mark.
expect() {
    local line=$1 deadline=$((SECONDS + wait_seconds))
    while ! since_mark | grep -Fxq -- "$line"; do
        trace_alive || trace_gone "$line"
        [ "$SECONDS" -lt "$deadline" ] || fail "no '$line' within ${wait_seconds}s"
        sleep 0.1
    done
}

# Waits for a line matching the regular expression <re> after the mark and prints it.
expect_re() {
    local re=$1 deadline=$((SECONDS + wait_seconds)) line
    while :; do
        line=$(since_mark | grep -E -m1 -- "$re")
        [ -n "$line" ] && { echo "$line"; return 0; }
        trace_alive || trace_gone "/$re/"
        [ "$SECONDS" -lt "$deadline" ] || fail "no line like /$re/ within ${wait_seconds}s"
        sleep 0.1
    done
}
