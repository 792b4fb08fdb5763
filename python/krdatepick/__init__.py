# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
"""The KRDatePicker date field for PyQt6: TKRDatePicker, TCustomDatePicker and the kr helpers.

Designer forms that hold a TKRDatePicker name this module (header krdatepick.h): importing
it also lets PyQt6.uic read what Designer stores for the picker (see uicsupport).
"""

import atexit as _atexit

from ._krdatepick import *  # noqa: F401,F403
from ._krdatepick import _releasePythonHandlers
from . import uicsupport as _uicsupport

_uicsupport.install()
# A Python message handler is released before the interpreter goes, not by the library's
# static storage after it.
_atexit.register(_releasePythonHandlers)
