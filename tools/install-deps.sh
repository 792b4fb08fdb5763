#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Installs the Debian packages the project needs, only those that are missing. Installed
# without recommends, so every package a step needs is named here, even those the larger
# packages would usually bring along.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools designer-qt6 libqt6uitools6
    libqt6opengl6-dev  # the Qt 6 UiTools CMake package needs it; nothing else pulls it in
    qtbase5-dev qttools5-dev qttools5-dev-tools
    libgl1-mesa-dev xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core fonts-dejavu-extra
    libbenchmark-dev valgrind libclang-rt-14-dev
    libqt6sql6-sqlite libqt5sql5-sqlite  # the item delegate tested on a real SQLite file
    weston qt6-wayland qtwayland5 at-spi2-core python3-pyatspi dbus dbus-x11
    openbox  # the double-click test runs under a window manager too
    # The Python module krdatepick (PyQt6 bindings, python/): PyQt6, its .sip files, sip and
    # PyQt's builder, pyuic6, and the headers of Debian's Python.
    python3-pyqt6 pyqt6-dev sip-tools python3-sipbuild python3-pyqtbuild pyqt6-dev-tools python3-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
