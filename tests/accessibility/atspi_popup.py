#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# The popup as a screen reader meets it over AT-SPI (run inside tests/accessibility/
# run_atspi.sh): starts tests/wayland's popup probe, opens the popup with F4 (xdotool), and
# reads the accessibility tree and events with pyatspi.
#   atspi_popup.py <kr_popupprobe>
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xkeycodes import keycodes  # noqa: E402

try:
    import pyatspi
    from gi.repository import GLib
except ImportError as error:
    print(f"atspi: SKIPPED: python3-pyatspi is not installed ({error})")
    sys.exit(77)

probe_path = sys.argv[1]
# Every wait polls for its state up to this long: a loaded machine is slow, not broken.
WAIT = float(os.environ.get("KR_ATSPI_WAIT", "60"))
events = []
sources = {}


def pump(seconds):
    """Lets the bus deliver events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def on_event(event):
    try:
        events.append((event.type, event.detail1, event.source.name, event.source.getRoleName()))
        sources[event.source.name] = event.source
    except Exception:  # the source may be gone already
        pass


def dump(node, depth=0):
    if node is None or depth > 3:
        return
    print("  " * depth + f"{node.getRoleName()} {node.name!r}")
    for child in children(node):
        dump(child, depth + 1)


def fail(message):
    print(f"atspi: FAIL: {message}")
    app = find_app()
    if app is not None:
        dump(app)
    print("atspi: events seen:", *events[-15:], sep="\n  ")
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def wait_for(what, find, seconds=None):
    seconds = WAIT if seconds is None else seconds
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # an object went away while it was read: read again
            found = None
        if found:
            return found
        pump(0.1)
    fail(f"no {what} within {seconds} s")


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == "kr_popupprobe":
            return app
    return None


# Roles are compared by their numbers: their names change between at-spi2-core releases
# ("push button" became "button" in 2.53).
def find_role(node, role, name=None, depth=0):
    if node is None or depth > 8:
        return None
    if node.getRole() == role and (name is None or node.name == name):
        return node
    for child in children(node):
        found = find_role(child, role, name, depth + 1)
        if found is not None:
            return found
    return None


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=WAIT)


def press(*keys):
    """Presses the keys named, exactly those (xkeycodes.py)."""
    xdotool("key", *keycodes(keys))


def spoken_focus():
    """Names of the objects that got the focus, in order."""
    return [name for kind, detail, name, _ in events
            if kind == "object:state-changed:focused" and detail == 1]


for kind in ("object:state-changed:focused", "object:state-changed:selected",
             "object:property-change:accessible-name", "focus:"):
    pyatspi.Registry.registerEventListener(on_event, kind)

log = open(os.path.join(os.environ.get("XDG_RUNTIME_DIR", "/tmp"), "probe.log"), "w+")
probe = subprocess.Popen([probe_path], stdout=log, stderr=subprocess.STDOUT)
try:
    app = wait_for("probe application on the accessibility bus", find_app)
    frame = wait_for("probe window", lambda: next((c for c in children(app)
                                                    if c is not None and c.name == "KR popup probe"), None))
    wait_for("probe ready", lambda: "ready" in open(log.name).read())
    picker = find_role(frame, pyatspi.ROLE_ENTRY) or find_role(frame, pyatspi.ROLE_TEXT)
    check(picker is not None, "no text field for the picker")
    box = picker.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(box.x + 10), str(box.y + box.height // 2), "click", "1")
    wait_for("focus on the picker", lambda: picker.getState().contains(pyatspi.STATE_FOCUSED))

    # Opening: the day gets the focus, in a dialog named by its month. Like every popup
    # window (menus, combo box lists), it is reached from the focus, not listed under the
    # application.
    events.clear()
    press("F4")
    wait_for("focus on the day", lambda: "Friday, 15 March 2024" in spoken_focus())
    dialog = sources["Friday, 15 March 2024"]
    while dialog is not None and dialog.getRole() != pyatspi.ROLE_DIALOG:
        dialog = dialog.parent
    check(dialog is not None, "the focused day lies in no dialog")
    check(dialog.name == "March 2024", f"popup named {dialog.name!r}, not 'March 2024'")
    print("atspi: popup", repr(dialog.name), "opened, focus on", spoken_focus()[-1])

    # The buttons: named by their hints, pressable.
    buttons = {}
    for child in children(dialog):
        if child.getRole() == pyatspi.ROLE_PUSH_BUTTON and child.getState().contains(pyatspi.STATE_SHOWING):
            buttons[child.name] = child
    for name in ("Previous year", "Previous month", "Next month", "Next year", "Ok", "Cancel"):
        check(name in buttons, f"no button named {name!r}: {sorted(buttons)}")
        action = buttons[name].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check("Press" in names, f"button {name!r} has no Press action: {names}")

    # The grid: a 7 x 7 table, the day's cell named by its date, selected and focused.
    table = find_role(dialog, pyatspi.ROLE_TABLE)
    check(table is not None, "no table in the popup")
    grid = table.queryTable()
    check((grid.nRows, grid.nColumns) == (7, 7), f"table is {grid.nRows} x {grid.nColumns}")
    check(grid.getAccessibleAt(0, 0).name == "Sunday", "first column header is not Sunday")
    cell = grid.getAccessibleAt(3, 5)
    check(cell.name == "Friday, 15 March 2024", f"cell (3, 5) is {cell.name!r}")
    states = cell.getState()
    check(states.contains(pyatspi.STATE_SELECTED) and states.contains(pyatspi.STATE_FOCUSED),
          "the day's cell is not selected and focused")

    # Pointer review: what lies under the OK button and under a day, not the picture.
    ok = buttons["Ok"].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    hit = dialog.queryComponent().getAccessibleAtPoint(ok.x + ok.width // 2, ok.y + ok.height // 2,
                                                       pyatspi.DESKTOP_COORDS)
    check(hit is not None and hit.name == "Ok", f"hit-test at OK found {hit and hit.getRoleName()} {hit and hit.name!r}")
    day = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    hit = table.queryComponent().getAccessibleAtPoint(day.x + day.width // 2, day.y + day.height // 2,
                                                      pyatspi.DESKTOP_COORDS)
    check(hit is not None and hit.name == "Friday, 15 March 2024", f"hit-test at the day found {hit and hit.name!r}")

    # Moves are spoken: each new day takes the focus under its full date.
    for keys, spoken in ((["Right"], "Saturday, 16 March 2024"),
                         (["ctrl+Right"], "Tuesday, 16 April 2024"),
                         (["Down"], "Tuesday, 23 April 2024")):
        events.clear()
        press(*keys)
        wait_for(f"focus on {spoken!r} after {keys}", lambda: spoken in spoken_focus())
        print("atspi:", "+".join(keys), "->", spoken)
    wait_for("popup renamed to April 2024", lambda: dialog.name == "April 2024")

    # A button pressed through the interface, while the grid keeps the keyboard.
    events.clear()
    action = buttons["Next month"].queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
    wait_for("popup renamed to May 2024", lambda: dialog.name == "May 2024")
    wait_for("focus on the new day", lambda: "Thursday, 23 May 2024" in spoken_focus())
    print("atspi: Next month pressed through AT-SPI -> May 2024")

    def closed():
        try:
            state = dialog.getState()
            return not state.contains(pyatspi.STATE_SHOWING) or state.contains(pyatspi.STATE_DEFUNCT)
        except Exception:  # the popup is freed: its object is gone from the bus
            return True

    press("Escape")
    wait_for("popup closed", closed)
    print("atspi: PASS")
finally:
    probe.terminate()
    try:
        probe.wait(timeout=5)
    except subprocess.TimeoutExpired:
        probe.kill()
