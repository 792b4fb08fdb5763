# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# A widget plugin of PyQt6's uic: in PyQt6/uic/widget-plugins (or a folder added to
# PyQt6.uic.widgetPluginPath) it gives pyuic6 and loadUi the date picker's support for
# what Designer stores (krdatepick.uicsupport). uic ignores it where krdatepick cannot be
# imported.

from krdatepick.uicsupport import install

install()

pluginType = CW_FILTER


def getFilter():
    def keepAsDeclared(widget_class, base_class, module):
        return NO_MATCH, None

    return keepAsDeclared
