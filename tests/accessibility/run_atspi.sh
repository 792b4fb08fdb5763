#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Runs a command the way a screen reader meets the program: a private Xvfb display, a D-Bus
# session with the accessibility bus (at-spi-bus-launcher, the registry), Qt's AT-SPI
# bridge switched on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1), the xcb platform.
#   tests/accessibility/run_atspi.sh <command> [<argument>...]
# Exits 77 (skipped) with the reason when a package it needs is not installed; everything
# it starts is stopped on every way out.
set -uo pipefail

[ $# -ge 1 ] || { echo "usage: run_atspi.sh <command> [<argument>...]" >&2; exit 2; }

skip() { echo "atspi: SKIPPED: $*"; exit 77; }
command -v Xvfb >/dev/null || skip "Xvfb is not installed (tools/install-deps.sh installs it)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (package dbus)"
command -v dbus-send >/dev/null || skip "dbus-send is not installed (package dbus)"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "$launcher is not installed (package at-spi2-core)"
command -v "$1" >/dev/null || skip "$1 is not installed"
# Every wait polls for what it needs, up to this long: a loaded machine is slow, not broken.
wait_seconds=${KR_ATSPI_WAIT:-60}

. "$(dirname "$0")/../support/xserver.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/kr-atspi.XXXXXX")
xvfb_pid=
cleanup() {
    kr_stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

kr_start_xvfb $((900 + $$ % 90)) "$work/xvfb.log" ||
    { cat "$work/xvfb.log" >&2; echo "atspi: could not start Xvfb" >&2; exit 1; }

mkdir -p "$work/home/.config" "$work/runtime"
chmod 700 "$work/runtime"
export DISPLAY=$display HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 LC_ALL=C.UTF-8
export QT_ENABLE_HIGHDPI_SCALING=0 NO_AT_BRIDGE=0
unset WAYLAND_DISPLAY

# Inside the session: the accessibility bus first, then its registry (a program that comes
# up before the registry answers is never listed on the bus), then the command; the bus
# launcher (and the bus and registry it started) go with the session.
export KR_ATSPI_WAIT=$wait_seconds
dbus-run-session -- bash -c '
    launcher=$1
    shift
    "$launcher" --launch-immediately >"$XDG_RUNTIME_DIR/launcher.log" 2>&1 &
    launcher_pid=$!
    stop_launcher() { kill "$launcher_pid" 2>/dev/null; wait "$launcher_pid" 2>/dev/null; }
    deadline=$((SECONDS + KR_ATSPI_WAIT))
    address=
    while [ -z "$address" ]; do
        address=$(timeout 10 dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress 2>/dev/null | tr -d " ")
        [ -n "$address" ] && break
        if ! kill -0 "$launcher_pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
            echo "atspi: the accessibility bus did not come up within ${KR_ATSPI_WAIT}s" >&2
            cat "$XDG_RUNTIME_DIR/launcher.log" >&2
            stop_launcher
            exit 1
        fi
        sleep 0.1
    done
    until timeout 10 dbus-send --bus="$address" --print-reply --dest=org.a11y.atspi.Registry \
            /org/a11y/atspi/registry org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "atspi: the accessibility registry did not answer within ${KR_ATSPI_WAIT}s" >&2
            cat "$XDG_RUNTIME_DIR/launcher.log" >&2
            stop_launcher
            exit 1
        fi
        sleep 0.1
    done
    echo "atspi: accessibility bus and registry up after $SECONDS s"
    "$@"
    status=$?
    stop_launcher
    exit $status
' bash "$launcher" "$@"
