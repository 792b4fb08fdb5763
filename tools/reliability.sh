#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Reliability checks of the Qt 6 variant.
#   tools/reliability.sh               sanitizer build (ASan + UBSan + LeakSanitizer, clang) of
#                                      the whole test suite and its CTest run, the widget-level
#                                      fuzz targets for a bounded time (KR_FUZZ_SECONDS, default
#                                      60), the date text rules' target for a count of inputs
#                                      (KR_FUZZ_CORE_RUNS, default 10 million), and the leak test
#                                      under valgrind memcheck
#   tools/reliability.sh --fuzz-long [seconds]
#                                      the same build, then each fuzz target for longer
#                                      (default 900 s each; the widget-level two at once)
#   tools/reliability.sh --valgrind    only the leak test under valgrind memcheck, in the
#                                      normal Debug build (build/qt6, as tools/test.sh makes it)
# Build folders live under KR_BUILD_ROOT (default build/). Prints the figures at the end and
# exits non-zero on any finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${KR_BUILD_ROOT:-$root/build}
asan=$build_root/asan
jobs=$(nproc)
supp=$root/tests/sanitizers
mode=default
fuzz_seconds=${KR_FUZZ_SECONDS:-60}
core_runs=${KR_FUZZ_CORE_RUNS:-10000000}
case "${1:-}" in
    "") ;;
    --fuzz-long) mode=fuzz-long; fuzz_seconds=${2:-900} ;;
    --valgrind) mode=valgrind ;;
    *) echo "usage: $0 [--fuzz-long [seconds] | --valgrind]" >&2; exit 2 ;;
esac

bash "$root/tools/install-deps.sh"

# Findings fail the run: UBSan stops at the first report, LeakSanitizer runs at every exit.
# The suppression files hold only reports from Qt's and the system's own libraries.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"

status=0
figures=()
started=$SECONDS

phase() { echo; echo "=== $* ($((SECONDS - started)) s)"; }

build_asan() {
    phase "Sanitizer build: $asan"
    cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKR_QT_MAJOR=6 \
        -DCMAKE_CXX_COMPILER=clang++ -DKR_SANITIZE=ON -DKR_FUZZ=ON -DKR_BUILD_DEMO=ON >/dev/null
    cmake --build "$asan" -j"$jobs"
}

run_asan_tests() {
    phase "Test suite under ASan, UBSan and LeakSanitizer"
    # The packages_* tests install the library and build other CMake projects against it:
    # they check packaging, not run-time behaviour, and run in the normal builds.
    local log=$asan/Testing/Temporary/LastTest.log
    if (cd "$asan" && ctest --output-on-failure -j"$jobs" -E '^packages_(install|consumer)'); then
        :
    else
        status=1
    fi
    local total findings
    total=$(grep -c '^[0-9]*/[0-9]* Testing:' "$log" || true)
    findings=$(grep -cE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$log" || true)
    figures+=("sanitizer build: $total test programs, sanitizer reports: $findings")
    local monkey leaks
    monkey=$(grep -m1 '^monkey:' "$log" || echo "monkey: no figure")
    leaks=$(grep -m1 '^leak check:' "$log" || echo "leak check: no figure")
    figures+=("$monkey (ASan build)" "tst_leaks (1000 pickers, 100 popups): $leaks")
    [ "$findings" = 0 ] || status=1
}

# fuzz <target> <limit>: runs one libFuzzer program over a working corpus seeded from
# tests/fuzz/corpus-<name>, for a time (-max_total_time=S) or a count of inputs (-runs=N).
fuzz() {
    local target=$1 limit=$2 name=${1#fuzz_}
    local work=$asan/fuzz-work/$name out=$asan/fuzz-work/$name.log
    mkdir -p "$work" "$asan/fuzz-artifacts"
    # fuzz_datetext keeps its application to the end (libFuzzer has no hook to end it), and
    # Qt 6.11 frees its font caches at exit under it. Its leaks are checked as each input
    # runs (libFuzzer's -detect_leaks), and at exit by its replay test, which ends the
    # application first.
    local lsan=$LSAN_OPTIONS
    [ "$target" = fuzz_datetext ] && lsan+=":leak_check_at_exit=0"
    if LSAN_OPTIONS=$lsan "$asan/tests/fuzz/$target" "$limit" -timeout=20 -rss_limit_mb=4096 -max_len=512 \
        -print_final_stats=1 -artifact_prefix="$asan/fuzz-artifacts/$name-" \
        "$work" "$root/tests/fuzz/corpus-$name" >"$out" 2>&1; then
        echo ok >"$out.status"
    else
        echo failed >"$out.status"
    fi
}

# fuzz_figure <name> <what> [least runs]: the figure of one run; a finding, or fewer
# executions than asked, fails the whole run.
fuzz_figure() {
    local name=$1 what=$2 least=${3:-0}
    local out=$asan/fuzz-work/$name.log runs corpus time rate
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out" | tail -n 1)
    time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$out" | tail -n 1)
    rate=""
    if [ -n "${runs:-}" ] && [ -n "${time:-}" ] && [ "$time" -gt 0 ]; then
        rate=", $((runs / time)) per second"
    fi
    corpus=$(find "$asan/fuzz-work/$name" -type f | wc -l)
    if [ "$(cat "$out.status")" != ok ]; then
        status=1
        tail -n 40 "$out"
        figures+=("fuzz_$name: FAILED after ${runs:-?} executions; input kept in $asan/fuzz-artifacts/$name-*: add it to tests/fuzz/corpus-$name/ once fixed")
    elif [ "${runs:-0}" -lt "$least" ]; then
        status=1
        figures+=("fuzz_$name: only ${runs:-?} executions, fewer than the $least asked for")
    else
        figures+=("fuzz_$name: ${runs:-?} executions $what${rate}, working corpus $corpus inputs, no finding")
    fi
}

run_fuzzers() {
    local seconds=$1
    phase "Fuzzing the widget-level targets for $seconds s each (both at once)"
    fuzz fuzz_maskengine -max_total_time="$seconds" &
    fuzz fuzz_datetext -max_total_time="$seconds" &
    wait
    fuzz_figure maskengine "in $seconds s"
    fuzz_figure datetext "in $seconds s"
    # The date text rules without a widget run far faster: a fixed count of inputs, 10
    # million by default (KR_FUZZ_CORE_RUNS), or the long run's time when that passes more.
    if [ "$mode" = fuzz-long ]; then
        phase "Fuzzing the date text rules for $seconds s"
        fuzz fuzz_datecore -max_total_time="$seconds"
        fuzz_figure datecore "in $seconds s" "$core_runs"
    else
        phase "Fuzzing the date text rules for $core_runs inputs"
        fuzz fuzz_datecore -runs="$core_runs"
        fuzz_figure datecore "(asked $core_runs)" "$core_runs"
    fi
}

run_valgrind() {
    local build=$build_root/qt6
    phase "Leak test under valgrind memcheck: $build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKR_QT_MAJOR=6 >/dev/null
    cmake --build "$build" -j"$jobs" --target tst_leaks
    local out=$build/valgrind-tst_leaks.log t0=$SECONDS
    if QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 QT_ENABLE_HIGHDPI_SCALING=0 \
        valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
        --errors-for-leak-kinds=definite --error-exitcode=9 --num-callers=40 \
        --suppressions="$supp/valgrind.supp" --log-file="$out" \
        "$build/tests/reliability/tst_leaks"; then
        :
    else
        status=1
        cat "$out"
    fi
    # The summary at exit; the test asks for one of its own before that.
    grep -A6 'LEAK SUMMARY' "$out" | tail -n 7 | sed 's/^==[0-9]*== *//'
    local lost possibly errors
    lost=$(sed -n 's/.*definitely lost: \([0-9,]*\) bytes in \([0-9,]*\) blocks.*/\1 bytes in \2 blocks/p' "$out" | tail -n 1)
    possibly=$(sed -n 's/.*possibly lost: \([0-9,]*\) bytes in \([0-9,]*\) blocks.*/\1 bytes in \2 blocks/p' "$out" | tail -n 1)
    errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9,]*\) errors.*/\1/p' "$out" | tail -n 1)
    figures+=("valgrind tst_leaks (1000 pickers, 100 popups): definitely lost: ${lost:-?}, possibly lost: ${possibly:-?}, errors: ${errors:-?}, $((SECONDS - t0)) s")
}

case $mode in
    default)
        build_asan
        run_asan_tests
        run_fuzzers "$fuzz_seconds"
        run_valgrind
        ;;
    fuzz-long)
        build_asan
        run_fuzzers "$fuzz_seconds"
        ;;
    valgrind)
        run_valgrind
        ;;
esac

phase "Reliability figures"
for line in "${figures[@]}"; do
    echo "  $line"
done
echo "  total time: $((SECONDS - started)) s"
if [ $status -eq 0 ]; then
    echo "reliability: no findings"
else
    echo "reliability: FINDINGS (see above)"
fi
exit $status
