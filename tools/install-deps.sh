#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Installs the Debian packages the project needs, only those that are missing. Installed
# without recommends, so every package a step needs is named here, even those the larger
# packages would usually bring along.
#
#   install-deps.sh           what building, testing and running need
#   install-deps.sh --bench   also KDE's date field, which tools/bench.sh measures the picker
#                             against: KF5's for the Qt 5 build, KF6's for the Qt 6 build,
#                             each where the release has it (Debian 12: KF5 only). Nothing
#                             else needs KDE, so the tests and the demo stay without it.
set -euo pipefail

bench=0
for arg in "$@"; do
    case "$arg" in
    --bench) bench=1 ;;
    *)
        echo "install-deps.sh: unknown argument '$arg'" >&2
        exit 2
        ;;
    esac
done

packages=(
    cmake ninja-build g++ clang
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools designer-qt6 libqt6uitools6
    libqt6opengl6-dev  # the Qt 6 UiTools CMake package needs it; a virtual package from Debian 13 on
    qtbase5-dev qttools5-dev qttools5-dev-tools
    libgl1-mesa-dev xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core fonts-dejavu-extra
    # libclang-rt-dev and llvm follow the release's default clang: the sanitizer runtimes and
    # llvm-symbolizer, without which sanitizer reports carry no function names.
    libbenchmark-dev valgrind libclang-rt-dev llvm
    libqt6sql6-sqlite libqt5sql5-sqlite  # the item delegate tested on a real SQLite file
    weston qt6-wayland qtwayland5 at-spi2-core python3-pyatspi dbus dbus-x11
    openbox  # the double-click test runs under a window manager too
    # The Python module krdatepick (PyQt6 bindings, python/): PyQt6, its .sip files, sip and
    # PyQt's builder, pyuic6, and the headers of Debian's Python.
    python3-pyqt6 pyqt6-dev sip-tools python3-sipbuild python3-pyqtbuild pyqt6-dev-tools python3-dev
    # The fonts most desktops have besides DejaVu: the tests check the grid's contrast and
    # the picker's height in each of them.
    fonts-liberation fonts-noto-core
)

# A package counts as there when it is installed or an installed package provides it (a
# virtual package is never installed under its own name).
present=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Package}, ${Provides}\n' 2>/dev/null \
    | sed -n 's/^ii  *//p' | sed 's/ *([^)]*)//g; s/:[a-z0-9]*//g' | tr ',' '\n' | tr -d ' ' | sort -u | tr '\n' ' ') "
missing=()
for p in "${packages[@]}"; do
    [[ $present == *" $p "* ]] || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

if [ $bench = 1 ]; then
    # Only what this release's archive has; the package lists are read once they exist.
    compgen -G "/var/lib/apt/lists/*_Packages" >/dev/null || $SUDO apt-get update -qq
    for p in libkf5widgetsaddons-dev libkf6widgetsaddons-dev; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" && continue
        apt-cache policy "$p" 2>/dev/null | grep -q '^ *Candidate: [^(]' && missing+=("$p")
    done
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
