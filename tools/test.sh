#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Installs what is missing, builds the Qt 6 and the Qt 5 variants and runs all their tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

bash "$root/tools/install-deps.sh"

status=0
for major in 6 5; do
    build=${KR_BUILD_ROOT:-$root/build}/qt$major
    echo "=== Qt $major: $build"
    # The Qt 6 build also builds the benchmarks and runs them briefly, so they keep working.
    bench=OFF
    [ "$major" = 6 ] && bench=ON
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKR_QT_MAJOR=$major -DKR_BUILD_BENCH=$bench >/dev/null
    cmake --build "$build" -j"$jobs"
    (cd "$build" && ctest --output-on-failure -j"$jobs") || status=1
done

# Sanitizer build of the whole suite, bounded fuzz runs and the leak checks (Qt 6).
echo "=== Reliability: sanitizers, fuzzing, leak checks"
bash "$root/tools/reliability.sh" || status=1
exit $status
