# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Shared by the scripts that run the programs on a private X display; source it:
#   . "$(dirname "$0")/../support/xserver.sh"
#   kr_start_xvfb <first display number> <log file>   sets DISPLAY-ready $display and $xvfb_pid
#   kr_stop <pid>                                      stops a process we started, within 5 s
#   kr_keycodes <key>...                               the keys as keycodes, for xdotool key

# Asks <pid> to end, waits up to 5 seconds, then kills it.
kr_stop() {
    local pid=$1 i
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    for i in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# Starts Xvfb (1280x1024, 24 bits) on the first free display number from <first> on and
# waits until it answers a client (xdpyinfo, else xdotool, else its socket), for up to
# KR_XVFB_WAIT seconds (60): a loaded machine is slow, not broken. Sets display (":N", empty when no start succeeded) and xvfb_pid; Xvfb writes to
# <log file>. Start numbers of your own keep parallel runs apart; a number taken between the
# check and the start makes Xvfb exit, and the next one is tried. Returns 1 after 20 tries.
# True once a client gets through to display <d>.
kr_x_answers() {
    if command -v xdpyinfo >/dev/null; then
        DISPLAY=$1 timeout 10 xdpyinfo >/dev/null 2>&1
    elif command -v xdotool >/dev/null; then
        DISPLAY=$1 timeout 10 xdotool getmouselocation >/dev/null 2>&1
    fi
}

kr_start_xvfb() {
    local n=$1 log=$2 attempt i
    display= xvfb_pid=
    for attempt in $(seq 20); do
        # A display of another root on this machine (a chroot has its own /tmp, not its
        # own abstract sockets) shows only in /proc/net/unix: a client would reach that one.
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] \
            || grep -qs "@/tmp/.X11-unix/X$n\$" /proc/net/unix; then
            n=$((n + 1))
            continue
        fi
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
        xvfb_pid=$!
        local deadline=$((SECONDS + ${KR_XVFB_WAIT:-60}))
        while [ "$SECONDS" -lt "$deadline" ]; do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            if [ -e "/tmp/.X11-unix/X$n" ] && kr_x_answers ":$n"; then
                display=":$n"
                return 0
            fi
            sleep 0.1
        done
        kr_stop "$xvfb_pid"
        xvfb_pid=
        n=$((n + 1))
    done
    return 1
}

# Prints the keys named (xdotool's names, such as F4 or ctrl+Right) as the keycodes they
# have on $DISPLAY, for xdotool key, keydown and keyup: given a name, xdotool may send
# modifiers with it (Alt_L with F4 on newer keymaps); a keycode it sends as it stands.
# See tests/support/xkeycodes.py.
kr_keycodes() {
    local python=/usr/bin/python3
    [ -x "$python" ] || python=python3
    "$python" "${BASH_SOURCE[0]%/*}/xkeycodes.py" "$@"
}
