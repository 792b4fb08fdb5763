#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Installs what is missing, builds the Qt 6 variant and shows the demo. Without a display
# the demo is rendered to a PNG instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KR_BUILD_DIR:-$root/build/run}

bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKR_QT_MAJOR=6 -DKR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target PickerDemo -j"$(nproc)"

demo=$(find "$build" -name PickerDemo -type f -perm -u+x | head -n 1)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    out="$build/PickerDemo.png"
    echo "No display found: rendering the demo window to a PNG instead."
    QT_QPA_PLATFORM=offscreen "$demo" --render "$out"
    echo "Demo rendered to $out"
    exit 0
fi
exec "$demo" "$@"
