# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Run by CMake with the interpreter it considers: prints what building the Python module
# needs to know, one key=value a line, or what is missing (exit status 1).

import os
import sys
import sysconfig

missing = []
try:
    import PyQt6
    from PyQt6 import QtCore
except ImportError:
    missing.append('PyQt6 (python3-pyqt6)')
try:
    import sipbuild
except ImportError:
    missing.append('sipbuild (python3-sipbuild, sip-tools)')
try:
    import pyqtbuild
except ImportError:
    missing.append('pyqtbuild (python3-pyqtbuild)')
if not missing:
    bindings = os.path.join(os.path.dirname(PyQt6.__file__), 'bindings')
    if not os.path.isfile(os.path.join(bindings, 'QtWidgets', 'QtWidgetsmod.sip')):
        missing.append("PyQt6's .sip files (pyqt6-dev)")
    try:
        import PyQt6.uic.pyuic
    except ImportError:
        missing.append('PyQt6.uic (python3-pyqt6)')

if missing:
    print('missing=' + ', '.join(missing))
    sys.exit(1)

# Where the module goes below an install prefix: where this interpreter looks below its
# own prefix. Debian's default scheme puts packages of /usr/local in
# /usr/local/lib/pythonX.Y/dist-packages, written as local/lib/... relative to /usr.
scheme = sysconfig.get_default_scheme() if hasattr(sysconfig, 'get_default_scheme') else None
platlib = sysconfig.get_path('platlib', scheme, vars={'base': '@', 'platbase': '@'})
relative = os.path.relpath(platlib, '@')
if scheme == 'posix_local' and relative.startswith('local' + os.sep):
    relative = relative[len('local' + os.sep):]

# The sip module ABI PyQt6's own modules were generated for. Code generated for a later
# minor version than the installed PyQt6.sip provides does not import (a newer sip-build
# than PyQt6.sip, as on Debian testing), so the bindings target PyQt6's.
abi = ''
qtcore_toml = os.path.join(bindings, 'QtCore', 'QtCore.toml')
if os.path.isfile(qtcore_toml):
    with open(qtcore_toml) as toml:
        for line in toml:
            key, _, value = line.partition('=')
            if key.strip() == 'sip-abi-version':
                abi = value.strip().strip('"')

print('bindings=' + bindings.replace(os.sep, '/'))
print('sip_abi=' + abi)
print('sip_version=' + sipbuild.SIP_VERSION_STR)
print('pyqt_version=' + QtCore.PYQT_VERSION_STR)
print('site_relative=' + relative.replace(os.sep, '/'))
print('pyqt_uic_plugins=' + os.path.join(os.path.dirname(PyQt6.uic.__file__), 'widget-plugins').replace(os.sep, '/'))
