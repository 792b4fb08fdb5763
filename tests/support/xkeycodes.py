#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
"""Key names for `xdotool key`, turned into the keycodes they have on the X display.

xdotool sends a key name together with the modifiers it believes the name needs. Where the
keymap puts a second symbol on a key (Debian 14's keymaps give F1-F12 XF86Switch_VT_1-12
as well), xdotool sends Alt_L along with F4, and Alt+F4 is not F4. A keycode it sends as it
stands. Modifier names in combinations (ctrl+Right) stay, and so do keys on keycodes below
10: xdotool would read a one-digit number as the digit key.

    xdotool key $(xkeycodes.py F4 ctrl+Right)     # from a shell
    keycodes(["F4"])                              # from Python
"""
import ctypes
import ctypes.util
import sys

MODIFIERS = {"ctrl", "control", "shift", "alt", "super", "meta"}


def keycodes(keys, display=None):
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode() if display else None)
    if not connection:
        raise RuntimeError("cannot open the X display")
    try:
        def code(name):
            if name.lower() in MODIFIERS:
                return name
            keysym = x11.XStringToKeysym(name.encode())
            keycode = x11.XKeysymToKeycode(connection, keysym) if keysym else 0
            return str(keycode) if keycode >= 10 else name
        return ["+".join(code(part) for part in key.split("+")) for key in keys]
    finally:
        x11.XCloseDisplay(connection)


if __name__ == "__main__":
    print(" ".join(keycodes(sys.argv[1:])))
