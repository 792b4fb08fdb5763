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


def _read_published(name):
    return property(lambda self: self.property(name),
                    doc='{} (read-only here: set it with setProperty() or its write method)'.format(name))


# A published property whose field the bindings do not declare still reads as an attribute,
# through the meta-object (a copy, like the declared class-typed fields).
_meta = TKRDatePicker.staticMetaObject
for _index in range(_meta.propertyOffset(), _meta.propertyCount()):
    _name = _meta.property(_index).name()
    # (The bindings' fields are descriptors that hasattr() on the class does not see.)
    if not any(_name in vars(_class) for _class in TKRDatePicker.__mro__):
        setattr(TKRDatePicker, _name, _read_published(_name))
del _meta, _index, _name

# A Python message handler is released before the interpreter goes, not by the library's
# static storage after it.
_atexit.register(_releasePythonHandlers)
