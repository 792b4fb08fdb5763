#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# The screenshot matrix of docs/matrix: a captioned picker with its popup open, under a
# light and a dark desktop palette, left to right and right to left, at scale 1 and 2,
# built with Qt 6 and with Qt 5 (16 pictures, docs/matrix/README.md shows them).
#
# Usage: tools/screenshots.sh [output-dir]   (default docs/matrix)
# Builds tst_desktop in build/qt6 and build/qt5 (configuring them as tools/test.sh does
# when they do not exist yet) and runs its "screenshots" function on the offscreen
# platform, once per scale (QT_SCALE_FACTOR). No display is needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/matrix}
build_root=${KR_BUILD_ROOT:-$root/build}
mkdir -p "$out"
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

for major in 6 5; do
    build=$build_root/qt$major
    if [[ ! -f $build/CMakeCache.txt ]]; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKR_QT_MAJOR=$major \
            -DKR_BUILD_BENCH=OFF "${launcher[@]}"
    fi
    cmake --build "$build" -j2 --target tst_desktop
    for scale in 1 2; do
        echo "Qt $major, scale $scale"
        (cd "$build/tests" &&
            QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 QT_ENABLE_HIGHDPI_SCALING=0 QT_SCALE_FACTOR=$scale \
            KR_SCREENSHOT_DIR="$out" KR_SCREENSHOT_PREFIX=qt$major \
            ./tst_desktop screenshots >/dev/null)
    done
done

# The index page: one row per palette and direction, one column per Qt and scale.
{
    echo "# Screenshot matrix"
    echo
    echo "Written by \`tools/screenshots.sh\`: a picker with its popup open, on the offscreen"
    echo "platform. Scale 2 pictures have twice the pixels (QT_SCALE_FACTOR=2)."
    echo
    echo "| | Qt 6, scale 1 | Qt 6, scale 2 | Qt 5, scale 1 | Qt 5, scale 2 |"
    echo "|---|---|---|---|---|"
    for look in light-ltr light-rtl dark-ltr dark-rtl; do
        row="| $look |"
        for major in 6 5; do
            for scale in 1 2; do
                file=qt$major-$look-x$scale.png
                row+=" [![$file]($file)]($file) |"
            done
        done
        echo "$row"
    done
} >"$out/README.md"
ls "$out"/*.png | wc -l | xargs echo "pictures in $out:"
