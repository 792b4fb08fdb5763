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
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "$launcher is not installed (package at-spi2-core)"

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
sleep 0.3

mkdir -p "$work/home/.config" "$work/runtime"
chmod 700 "$work/runtime"
export DISPLAY=$display HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 LC_ALL=C.UTF-8
export QT_ENABLE_HIGHDPI_SCALING=0 NO_AT_BRIDGE=0
unset WAYLAND_DISPLAY

# Inside the session: the accessibility bus first, then the command; the bus launcher (and
# the bus and registry it started) go with the session.
dbus-run-session -- bash -c '
    "$0" --launch-immediately >"$XDG_RUNTIME_DIR/launcher.log" 2>&1 &
    launcher_pid=$!
    for i in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1 && break
        sleep 0.1
    done
    # The registry too: a program that comes up before it is never listed on the bus.
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d " ")
    for i in $(seq 100); do
        dbus-send --bus="$address" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/registry \
            org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 && break
        sleep 0.1
    done
    "$@"
    status=$?
    kill "$launcher_pid" 2>/dev/null
    wait "$launcher_pid" 2>/dev/null
    exit $status
' "$launcher" "$@"
