# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
"""Teaches PyQt6's uic (loadUi and pyuic6) two things Designer stores for the picker.

- Enum values are written with the class that declares the enum, TCustomDatePicker::ddmmyyyy.
  uic looks such a class up among the form's custom widgets, where only TKRDatePicker is
  listed, and PyQt6 keeps enum members inside their enum. The values are mapped to
  TKRDatePicker::Tdateformat::ddmmyyyy, which uic resolves.
- A QChar property (Separator) is written as <char><unicode>45</unicode></char>. uic reads
  it as the element's text, which is only the white space around <unicode>, and the stored
  character is lost. It is read from <unicode>.

The krdatepick package installs this on import, which loadUi does before it applies the
picker's properties; pyuic6 gets it from the uic plugin or from python3 -m krdatepick.pyuic.
"""

import enum

_installed = False


def install():
    """Installs the mapping and the reading of characters into PyQt6.uic (once)."""

    global _installed
    if _installed:
        return

    from PyQt6.uic import enum_map, properties

    from ._krdatepick import TCustomDatePicker

    for name, value in vars(TCustomDatePicker).items():
        if isinstance(value, type) and issubclass(value, enum.Enum):
            for member in value:
                enum_map.EnumMap.setdefault('TCustomDatePicker::' + member.name,
                        'TKRDatePicker::{}::{}'.format(name, member.name))

    read_text = properties.Properties._char

    def read_char(self, prop):
        code = prop.findtext('unicode')
        if code is None:
            return read_text(self, prop)
        return chr(int(code))

    properties.Properties._char = read_char
    _installed = True
