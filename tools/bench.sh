#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Builds the benchmarks in Release, runs them on the offscreen platform and, for the popup
# and the demo's start, also on a private Xvfb display with the xcb platform, and prints the
# picker's figures as ratios to QLineEdit / QDateEdit (and KDE's KDateComboBox, where KDE's
# widgets for this Qt exist) measured in the same run, with the goals they are held to.
#
#   bash tools/bench.sh            full run (a few minutes)
#   bash tools/bench.sh --smoke    a handful of iterations of everything: checks that the
#                                  benchmarks build and run; its figures mean nothing
#
# Environment: KR_QT_MAJOR=5 benchmarks the Qt 5 build (default 6); KR_BUILD_ROOT moves
# the build tree (default <source>/build, benchmarks in bench or bench-qt5 below it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

smoke=0
for arg in "$@"; do
    case "$arg" in
    --smoke) smoke=1 ;;
    -h | --help)
        sed -n '5,15p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "bench.sh: unknown argument '$arg' (try --help)" >&2
        exit 2
        ;;
    esac
done

major=${KR_QT_MAJOR:-6}
build=${KR_BUILD_ROOT:-$root/build}/bench
[ "$major" = 6 ] || build=$build-qt$major
bin=$build/bench

# KDE's date field comes with the benchmarks' own packages.
bash "$root/tools/install-deps.sh" --bench

echo "=== Building (Release, Qt $major) in $build" >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKR_QT_MAJOR="$major" \
    -DKR_BUILD_BENCH=ON -DKR_BUILD_DEMO=ON -DKR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target kr_bench kr_bench_popup kr_bench_heap kr_bench_instructions \
    kr_bench_startup kr_bench_window PickerDemo >&2

export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
export QT_ENABLE_HIGHDPI_SCALING=0
. "$root/tests/support/xserver.sh"
work=$(mktemp -d)
xvfb_pid=
trap 'kr_stop "$xvfb_pid"; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
logs=$build/bench-logs
mkdir -p "$logs"
rows=$work/rows

# A display server of our own for the xcb runs.
if ! kr_start_xvfb 140 "$logs/xvfb.log"; then
    echo "bench.sh: Xvfb did not start, see $logs/xvfb.log" >&2
    exit 1
fi

# Runs one benchmark program; its "ROW" lines go to the table, everything to its log.
run() {
    local name=$1
    shift
    echo "=== $name" >&2
    if ! "$@" >"$logs/$name.out" 2>"$logs/$name.err"; then
        echo "bench.sh: $name failed, see $logs/$name.err" >&2
        tail -n 20 "$logs/$name.err" >&2
        exit 1
    fi
    grep '^ROW' "$logs/$name.out" >>"$rows" || true
}

# The same on a platform of its own; its rows say which.
run_on() {
    local platform=$1 name=$2
    shift 2
    local before
    before=$(wc -l <"$rows")
    if [ "$platform" = xcb ]; then
        DISPLAY=$display QT_QPA_PLATFORM=xcb run "$name-xcb" "$@"
    else
        run "$name" "$@"
    fi
    awk -F'\t' -v OFS='\t' -v n="$before" -v p=" [$platform]" 'NR > n { $2 = $2 p } { print }' "$rows" >"$rows.new"
    mv "$rows.new" "$rows"
}

: >"$rows"
if [ $smoke = 1 ]; then
    run widgets "$bin/kr_bench" --benchmark_min_time=0.001 --benchmark_repetitions=1
    for platform in offscreen xcb; do
        run_on $platform popup "$bin/kr_bench_popup" --reps 2
        run_on $platform startup "$bin/kr_bench_startup" --reps 1 --out "$work" "$bin/kr_bench_window" "$build/demo/PickerDemo"
    done
    run heap "$bin/kr_bench_heap" --count 10 --reps 1
    run instructions "$bin/kr_bench_instructions" --reps 1
else
    run widgets "$bin/kr_bench"
    for platform in offscreen xcb; do
        run_on $platform popup "$bin/kr_bench_popup" --reps 40
    done
    run heap "$bin/kr_bench_heap" --count 100 --reps 5
    for platform in offscreen xcb; do
        run_on $platform startup "$bin/kr_bench_startup" --reps 31 --out "$work" "$bin/kr_bench_window" "$build/demo/PickerDemo"
    done

    # Instruction counts: callgrind writes one dump per loop (see instructions.cpp).
    echo "=== instructions (callgrind)" >&2
    mkdir -p "$work/callgrind"
    (cd "$work/callgrind" &&
        valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=count.out \
            "$bin/kr_bench_instructions" --reps 200 >"$logs/instructions.out" 2>"$logs/instructions.err") || {
        echo "bench.sh: callgrind run failed, see $logs/instructions.err" >&2
        exit 1
    }
    rm -f "$logs"/count.out.* "$logs"/start-*.out
    cp "$work"/callgrind/count.out.* "$logs/"
    # Instructions per call (per widget for the construct loops), from the dumps' summaries.
    declare -A ir units
    for dump in "$work"/callgrind/count.out.*; do
        what=$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")
        [ -n "$what" ] && ir[$what]=$(sed -n 's/^summary: //p' "$dump")
    done
    while IFS=$'\t' read -r _ what n; do units[$what]=$n; done < <(grep '^UNITS' "$logs/instructions.out")
    per() { awk -v i="${ir[$1]:-0}" -v n="${units[$1]:-1}" 'BEGIN { printf "%.0f", i / n }'; }
    # row FIGURE GOAL OURS THEIRS DETAIL: ratio THEIRS/OURS for a speed-up, OURS/THEIRS otherwise.
    # Instruction counts repeat exactly from run to run: no spread to give.
    row() {
        awk -v f="$1" -v g="$2" -v a="$3" -v b="$4" -v d="$5" 'BEGIN {
            r = (f ~ /speed-up/) ? b / a : a / b
            printf "ROW\t%s\t%.3f\t%s\t%s\texact\n", f, r, g, sprintf(d, a, b) }' >>"$rows"
    }
    sto=$(per stodate) from=$(per fromString) d2s=$(per date2str) to=$(per toString)
    row "stodate speed-up over QDate::fromString, valid texts (instructions)" ">= 50" \
        "$(per stodate-valid)" "$(per fromString-valid)" "per valid text: stodate %d, fromString %d instructions"
    row "stodate speed-up over QDate::fromString, invalid texts (instructions)" "-" \
        "$(per stodate-invalid)" "$(per fromString-invalid)" \
        "per invalid text, message built: stodate %d, fromString %d instructions"
    row "stodate speed-up over QDate::fromString, whole mix (instructions)" "-" "$sto" "$from" \
        "per text: stodate %d, fromString %d instructions"
    row "date2str speed-up over QDate::toString (instructions)" ">= 5" "$d2s" "$to" \
        "per date: date2str %d, toString %d instructions"
    # Start to first frame, whole processes: the window with pickers and with QDateEdits.
    for w in picker dateedit; do
        (cd "$work/callgrind" &&
            valgrind --tool=callgrind --callgrind-out-file="start-$w.out" \
                "$bin/kr_bench_window" --window "$w" --first-frame >>"$logs/instructions.out" 2>>"$logs/instructions.err") || {
            echo "bench.sh: callgrind run of the $w window failed, see $logs/instructions.err" >&2
            exit 1
        }
        cp "$work/callgrind/start-$w.out" "$logs/"
        ir[start-$w]=$(sed -n 's/^summary: //p' "$work/callgrind/start-$w.out")
        units[start-$w]=1
    done
    row "demo window start to first frame / four-QDateEdit (instructions)" "-" "$(per start-picker)" \
        "$(per start-dateedit)" "whole process: pickers %d, QDateEdits %d instructions"
    ours=$(per construct-TKRDatePicker) line=$(per construct-QLineEdit) date=$(per construct-QDateEdit)
    row "construct+destroy N=100 / QLineEdit (instructions)" "-" "$ours" "$line" \
        "per widget: picker %d, QLineEdit %d instructions"
    row "construct+destroy N=100 / QDateEdit (instructions)" "-" "$ours" "$date" \
        "per widget: picker %d, QDateEdit %d instructions"
    kde=
    [ -n "${ir[construct-KDateComboBox]:-}" ] && kde=KDateComboBox
    [ -n "$kde" ] && row "construct+destroy N=100 / KDateComboBox (instructions)" "-" "$ours" \
        "$(per construct-KDateComboBox)" "per widget: picker %d, KDateComboBox %d instructions"
    # Popup openings, click to first frame (offscreen): against the others, and in a window
    # of 5000 widgets against a window of one.
    for what in first again; do
        name=$([ $what = first ] && echo "first opening" || echo "re-opening")
        for other in QDateEdit $kde; do
            row "popup $name / $other's (instructions)" "-" "$(per popup-$what-TKRDatePicker-1)" \
                "$(per popup-$what-$other-1)" "per opening: picker %d, $other %d instructions"
        done
        growth=$(awk -v a="$(per popup-$what-QDateEdit-5000)" -v b="$(per popup-$what-QDateEdit-1)" \
            'BEGIN { printf "%+.1f %%%%", (a / b - 1) * 100 }')
        row "popup $name, window of 5000 widgets / of one (instructions)" "<= 1.05" \
            "$(per popup-$what-TKRDatePicker-5000)" "$(per popup-$what-TKRDatePicker-1)" \
            "per opening: picker %d / %d instructions (QDateEdit $growth)"
    done
fi

# The table: figure, ratio, goal, verdict, then what the ratio was made of.
echo
qt=$(grep -m1 '^Qt[56]_DIR\|^Qt[56]Core_DIR' "$build/CMakeCache.txt" | sed 's/.*=//' || true)
echo "KRDatePicker benchmarks, Qt $major ($qt), $(date -u +%Y-%m-%d), $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
[ $smoke = 1 ] && echo "SMOKE RUN: a handful of iterations; the figures below mean nothing."
awk -F'\t' '
    function verdict(ratio, goal,    op, limit) {
        if (goal == "-") return "info"
        split(goal, g, " "); op = g[1]; limit = g[2] + 0
        if (op == "<=") return ratio <= limit ? "met" : "MISSED"
        return ratio >= limit ? "met" : "MISSED"
    }
    {
        v = verdict($3 + 0, $4)
        if (v == "met") met++
        if (v == "MISSED") missed++
        spread = ($6 == "" || $6 == "-") ? "" : $6
        printf "%-74s %9s  %-24s %-7s %-7s %s\n", $2, sprintf("%.2f", $3), spread, ($4 == "-" ? "" : $4), v, $5
    }
    BEGIN { printf "%-74s %9s  %-24s %-7s %-7s %s\n", "figure (picker / other unless it says speed-up)", "ratio", "spread (middle half)", "goal", "", "measured"
            printf "%-74s %9s  %-24s %-7s %-7s %s\n", "--------------------------------------------------------------------------", "---------", "------------------------", "-------", "-------", "--------" }
    END { printf "\n%d goals met, %d missed.\n", met, missed }
' "$rows"
echo "Logs and callgrind dumps: $logs"
