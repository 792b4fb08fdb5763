# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# A widget plugin of PyQt6's uic for the Python demo: mainform.ui names its contact link
# kr::TURLLabel, a class in a C++ namespace, which uic cannot look up by itself. The class
# comes from the demo's own module.

pluginType = MODULE


def moduleInformation():
    return 'pickerdemo', ('kr.TURLLabel',)
