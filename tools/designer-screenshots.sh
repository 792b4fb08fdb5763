#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Screenshots of the real Qt Designer 6 and Qt Designer 5 with this project's Designer
# plugins loaded: docs/designer-qt6.png and docs/designer-qt5.png show the widget box
# scrolled to its "KR" page with TKRDatePicker, and a form holding pickers, one of them
# dragged there from the widget box.
#
# Usage: tools/designer-screenshots.sh [qt6-build-dir] [qt5-build-dir]
# (default build/qt6 and build/qt5, as tools/test.sh makes them; the plugins must be built).
# Each Designer runs on an Xvfb display of its own with its own HOME and settings, and
# finds the plugin through QT_PLUGIN_PATH=<temp>/plugins (Qt looks in <path>/designer).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build6=${1:-${KR_BUILD_ROOT:-$root/build}/qt6}
build5=${2:-${KR_BUILD_ROOT:-$root/build}/qt5}
docs=$root/docs
width=1600
height=1000

for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "missing $tool (run tools/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# A small form (so Designer skips its New Form dialog) already holding one picker.
write_form() {
    cat >"$1" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>DateForm</class>
 <widget class="QWidget" name="DateForm">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>440</width><height>220</height></rect>
  </property>
  <property name="windowTitle">
   <string>Date form</string>
  </property>
  <widget class="TKRDatePicker" name="KRDatePicker">
   <property name="geometry">
    <rect><x>30</x><y>30</y><width>100</width><height>21</height></rect>
   </property>
   <property name="Masked" stdset="0">
    <bool>true</bool>
   </property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget>
   <class>TKRDatePicker</class>
   <extends>QLineEdit</extends>
   <header>krdatepick.h</header>
  </customwidget>
 </customwidgets>
 <resources/>
 <connections/>
</ui>
EOF
}

# Starts Xvfb on a free display (it picks one and reports it) and exports DISPLAY.
start_xvfb() {
    local dir=$1
    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$dir/display" \
        >"$dir/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 1 100); do
        [ -s "$dir/display" ] && break
        sleep 0.1
    done
    [ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(head -n 1 "$dir/display")"
}

# scroll_down <x> <y>: turns the mouse wheel over a point until its list is at the end.
scroll_down() {
    xdotool mousemove "$1" "$2"
    for _ in $(seq 1 80); do
        xdotool click 5
    done
}

# shoot <label> <designer> <plugin> <output>
shoot() {
    local label=$1 designer=$2 plugin=$3 output=$4
    local dir=$work/$label
    mkdir -p "$dir/plugins/designer" "$dir/home" "$dir/config"
    [ -x "$designer" ] || { echo "missing $designer" >&2; exit 1; }
    [ -f "$plugin" ] || { echo "missing $plugin: build the plugin first" >&2; exit 1; }
    cp "$plugin" "$dir/plugins/designer/"
    write_form "$dir/form.ui"

    start_xvfb "$dir"
    echo "$label: Designer on $DISPLAY"

    (cd "$dir" && HOME=$dir/home XDG_CONFIG_HOME=$dir/config QT_PLUGIN_PATH=$dir/plugins \
        exec "$designer" form.ui >"$dir/designer.log" 2>&1) &
    pids+=($!)

    local window=""
    for _ in $(seq 1 150); do
        # Qt 6.8 renamed its main window "Qt Widgets Designer".
        window=$(xdotool search --onlyvisible --name '^Qt (Widgets )?Designer$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || { echo "Designer did not open" >&2; cat "$dir/designer.log" >&2; exit 1; }
    xdotool windowmove "$window" 0 0 windowsize "$window" "$width" "$height"
    sleep 2

    # Show only the picker in the widget box, drag it onto the form, clear the filter.
    xdotool mousemove "${filter[@]}" click 1
    sleep 0.3
    xdotool type --delay 60 "TKRDatePicker"
    sleep 1
    xdotool mousemove "${item[@]}" mousedown 1
    sleep 0.3
    local step
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((item[0] + (drop[0] - item[0]) * step / 8)) \
            $((item[1] + (drop[1] - item[1]) * step / 8))
        sleep 0.1
    done
    xdotool mouseup 1
    sleep 1
    xdotool mousemove "${filter[@]}" click 1 key ctrl+a BackSpace
    sleep 1

    # Scroll the widget box to its last page, "KR", and the property editor to the
    # dropped picker's own properties at its end.
    scroll_down "${box[@]}"
    scroll_down "${properties[@]}"
    xdotool mousemove $((width - 10)) $((height - 10))
    sleep 1
    mkdir -p "$(dirname "$output")"
    import -window root "$output"
    echo "$label: wrote $output"
}

# Screen positions in the ${width}x${height} layout of each Designer: the widget box's
# filter, the first item under it once filtered, a point on the form, the box's list and
# the property editor's list.
filter=(127 91) item=(80 137) drop=(480 260) box=(100 500) properties=(1400 560)
shoot qt6 /usr/lib/qt6/bin/designer "$build6/plugins/designer/libKRDatePick4Designer.so" \
    "$docs/designer-qt6.png"
filter=(127 91) item=(80 137) drop=(480 260) box=(100 500) properties=(1400 560)
shoot qt5 /usr/lib/qt5/bin/designer "$build5/plugins/designer/libKRDatePick3.so" \
    "$docs/designer-qt5.png"
