# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
"""pyuic6 with the picker's uic support: python3 -m krdatepick.pyuic form.ui -o ui_form.py"""

import sys

from . import uicsupport
from PyQt6.uic.pyuic import main

if __name__ == '__main__':
    uicsupport.install()
    sys.exit(main())
