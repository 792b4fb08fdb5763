# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
"""Designer forms with pickers in PyQt6: loaded with loadUi and compiled with pyuic6, every
stored property applied as the C++ uic code applies it, in the same order."""

import contextlib
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from PyQt6 import uic
from PyQt6.QtCore import QDate, QLibraryInfo
from PyQt6.QtGui import QColor, QImage
from PyQt6.QtWidgets import QWidget

from krtest import FORMS_DIR, SOURCE_DIR, PickerTestCase, TCustomDatePicker, TKRDatePicker

F = TCustomDatePicker.Tdateformat
B = TCustomDatePicker.TButtonSize
K = TCustomDatePicker.TButtonKey

EVERY_UI = os.path.join(FORMS_DIR, 'every.ui')
STORED_UI = os.path.join(SOURCE_DIR, 'tests', 'picker', 'stored.ui')
PICKER_FORM_UI = os.path.join(SOURCE_DIR, 'tests', 'packages', 'pickerform.ui')
FORMS = (EVERY_UI, STORED_UI, PICKER_FORM_UI)
SEPARATOR_UI = os.path.join(FORMS_DIR, 'separator.ui')
PUBLISHED = [TKRDatePicker.staticMetaObject.property(i).name() for i in range(
    TKRDatePicker.staticMetaObject.propertyOffset(), TKRDatePicker.staticMetaObject.propertyCount())]


def image(path):
    return QImage(os.path.join(SOURCE_DIR, path)).convertToFormat(QImage.Format.Format_RGB32)


# What each picker of the forms holds once loaded: the C++ tests of the same forms hold the same.
EXPECTED = {
    'Every': {
        'DateFormat': F.ddmmyyyy, 'ButtonSize': B.Normal, 'CutYear': 50, 'ButtonCursor': -21,
        'Masked': True, 'FontLabelsColor': QColor(0, 0, 128), 'ColorCalendar': QColor(255, 255, 0),
        'SkinTrnsparent': True, 'ButtonKey': K.Alt_F2, 'HideDay': True, 'OneClickOnly': True,
        'Separator': '.', 'InvalidDateText': 'no es una fecha', 'BtnOkHint': 'Aceptar',
        'BtnCancelHint': 'Cancelar', 'BtnYearLeftHint': 'Año anterior', 'BtnYearRightHint': 'Año siguiente',
        'BtnMonthLeftHint': 'Mes anterior', 'BtnMonthRightHint': 'Mes siguiente',
        'Month01': 'Ene', 'Month06': 'Jun', 'Month08': 'Ago', 'Month12': 'Dic', 'StartOfWeek': 1,
        'EditMask': '!99.9999;1;_',
    },
    'Plain': {'DateFormat': F.mmddyyyy, 'Masked': False, 'Separator': '/', 'EditMask': '', 'maxLength': 10},
    'Limited': {'DateFormat': F.yyyymmdd, 'Masked': True, 'Separator': '-', 'LocaleNames': True,
                'StepKeys': True, 'EditMask': '!9999-99-99;1;_'},
    'YearFirst': {'DateFormat': F.yyyymmdd, 'Masked': True, 'Separator': '-', 'MinDate': QDate(2000, 1, 1),
                  'MaxDate': QDate(2030, 12, 31), 'OutOfRangeText': 'fuera de plazo', 'LocaleNames': True,
                  'StepKeys': True, 'EditMask': '!9999-99-99;1;_'},
    'MonthYear': {'DateFormat': F.ddmmyyyy, 'ButtonSize': B.Normal, 'Masked': True, 'HideDay': True,
                  'EditMask': '!99/9999;1;_'},
    'Dashed': {'Masked': True, 'HideDay': True, 'Separator': '-', 'EditMask': '!99-9999;1;_'},
    'HideDayFirst': {'Masked': True, 'HideDay': True, 'EditMask': '!99/9999;1;_'},
}
EXPECTED_BY_FORM = {
    EVERY_UI: {'Every': {}, 'Plain': {'maxLength': 9}, 'YearFirst': {}},
    STORED_UI: {'MonthYear': {'CutYear': 65535, 'ButtonKey': K.Ctrl_F4, 'Month01': 'Jan', 'StartOfWeek': 6},
                'Dashed': {},
                'Limited': {'MinDate': QDate(2024, 1, 1), 'MaxDate': QDate(2024, 12, 31),
                            'OutOfRangeText': 'is not this year'}},
    PICKER_FORM_UI: {'MonthYear': {'CutYear': 50, 'ButtonKey': K.Alt_F2, 'OneClickOnly': True,
                                   'BtnOkHint': 'Aceptar', 'Month01': 'Ene', 'StartOfWeek': 1},
                     'Dashed': {}, 'HideDayFirst': {}, 'Plain': {}},
}


def read(picker, name):
    if name == 'EditMask':
        return picker.EditMask()
    if name == 'maxLength':
        return picker.maxLength()
    return picker.property(name)


def state(picker):
    """Every published property of a picker, comparable, with its mask."""
    values = {}
    for name in PUBLISHED:
        value = picker.property(name)
        if hasattr(value, 'toImage'):
            value = value.toImage().convertToFormat(QImage.Format.Format_RGB32)
        values[name] = value
    values['EditMask'] = picker.EditMask()
    return values


@contextlib.contextmanager
def working_directory(path):
    # Compiled forms read picture files relative to the working directory, as C++ uic code does.
    previous = os.getcwd()
    os.chdir(path)
    try:
        yield
    finally:
        os.chdir(previous)


def run_python(arguments, **kwargs):
    result = subprocess.run([sys.executable] + arguments, capture_output=True, text=True, timeout=60, **kwargs)
    if result.returncode != 0:
        raise AssertionError('{} failed ({}):\n{}{}'.format(arguments, result.returncode, result.stdout, result.stderr))
    return result.stdout


def cpp_uic():
    path = os.path.join(QLibraryInfo.path(QLibraryInfo.LibraryPath.LibraryExecutablesPath), 'uic')
    return path if os.access(path, os.X_OK) else shutil.which('uic')


def set_property_calls(code, pattern):
    """{(section, widget): [property, ...]} for the setProperty calls of setupUi and retranslateUi."""
    calls = {}
    section = None
    for line in code.splitlines():
        if re.search(r'\bsetupUi\(', line):
            section = 'setupUi'
        elif re.search(r'\bretranslateUi\(', line) and re.search(r'\bdef |void ', line):
            section = 'retranslateUi'
        match = re.search(pattern, line)
        if match and section:
            calls.setdefault((section, match.group(1)), []).append(match.group(2))
    return calls


class TestUic(PickerTestCase):

    def load(self, path):
        return uic.loadUi(path)

    def compile(self, path, directory):
        """Compiles path with pyuic6 in this process (the krdatepick package is imported) and
        returns a form built from the code."""
        code = io.StringIO()
        uic.compileUi(path, code)
        return self.build(code.getvalue(), path, directory)

    def build(self, code, path, directory):
        namespace = {}
        exec(compile(code, path + '.py', 'exec'), namespace)
        form_class = next(value for name, value in namespace.items() if name.startswith('Ui_'))
        widget = QWidget()
        with working_directory(os.path.dirname(path)):
            form_class().setupUi(widget)
        return widget

    def check_form(self, widget, path):
        for name, own in EXPECTED_BY_FORM[path].items():
            picker = widget.findChild(TKRDatePicker, name)
            self.assertIsNotNone(picker, name)
            expected = dict(EXPECTED[name], **own)
            for prop, value in expected.items():
                with self.subTest(form=os.path.basename(path), picker=name, property=prop):
                    self.assertEqual(read(picker, prop), value)

    def test_load_ui(self):
        for path in FORMS:
            with self.subTest(form=os.path.basename(path)):
                self.check_form(self.load(path), path)

    def test_pyuic6(self):
        with tempfile.TemporaryDirectory() as directory:
            for path in FORMS:
                with self.subTest(form=os.path.basename(path)):
                    self.check_form(self.compile(path, directory), path)

    def test_pictures_fonts_and_colours(self):
        with tempfile.TemporaryDirectory() as directory:
            for widget in (self.load(EVERY_UI), self.compile(EVERY_UI, directory)):
                picker = widget.findChild(TKRDatePicker, 'Every')
                self.assertEqual(picker.Skin.toImage().convertToFormat(QImage.Format.Format_RGB32),
                                 image('demo/res/skin3.bmp'))
                self.assertEqual(picker.ButtonGlyph.toImage().convertToFormat(QImage.Format.Format_RGB32),
                                 image('demo/res/glyph3.bmp'))
                self.assertEqual((picker.FontLabels.family(), picker.FontLabels.pointSize(),
                                  picker.FontLabels.bold()), ('DejaVu Sans', 11, True))

    def test_both_ways_give_the_same_pickers(self):
        with tempfile.TemporaryDirectory() as directory:
            for path in FORMS:
                loaded, compiled = self.load(path), self.compile(path, directory)
                for name in EXPECTED_BY_FORM[path]:
                    with self.subTest(form=os.path.basename(path), picker=name):
                        self.assertEqual(state(loaded.findChild(TKRDatePicker, name)),
                                         state(compiled.findChild(TKRDatePicker, name)))

    def test_pyuic6_applies_properties_where_and_in_the_order_cpp_uic_does(self):
        program = cpp_uic()
        if not program:
            self.skipTest("Qt's uic not found")
        for path in FORMS:
            with self.subTest(form=os.path.basename(path)):
                cpp = subprocess.run([program, path], capture_output=True, text=True, check=True).stdout
                python = io.StringIO()
                uic.compileUi(path, python)
                pickers = EXPECTED_BY_FORM[path]
                expected = {key: names for key, names in
                            set_property_calls(cpp, r'\b(\w+)->setProperty\("(\w+)"').items() if key[1] in pickers}
                got = {key: names for key, names in
                       set_property_calls(python.getvalue(), r'self\.(\w+)\.setProperty\("(\w+)"').items()
                       if key[1] in pickers}
                self.assertEqual(got, expected)
                self.assertTrue(expected)

    def test_load_ui_in_a_fresh_interpreter(self):
        # uic imports krdatepick itself, by the form's header, before it sets any property.
        script = (
            'import json, sys\n'
            'from PyQt6.QtWidgets import QApplication\n'
            'from PyQt6 import uic\n'
            'app = QApplication([])\n'
            'assert "krdatepick" not in sys.modules\n'
            'form = uic.loadUi(sys.argv[1])\n'
            'from krdatepick import TKRDatePicker\n'
            'p = form.findChild(TKRDatePicker, "MonthYear")\n'
            'd = form.findChild(TKRDatePicker, "Dashed")\n'
            'print(json.dumps([p.DateFormat.name, p.ButtonKey.name, p.EditMask(), d.Separator, d.EditMask()]))\n')
        out = run_python(['-c', script, STORED_UI])
        self.assertEqual(json.loads(out), ['ddmmyyyy', 'Ctrl_F4', '!99/9999;1;_', '-', '!99-9999;1;_'])

    def test_pyuic6_command_with_the_pickers_support(self):
        # python3 -m krdatepick.pyuic, and pyuic6 itself with the uic plugin in its plugin path.
        plugin_dir = os.environ['KR_UIC_PLUGIN_DIR']
        with_plugin = ('import sys\n'
                       'from PyQt6.uic import objcreator\n'
                       'objcreator.widgetPluginPath.append(sys.argv.pop(1))\n'
                       'from PyQt6.uic.pyuic import main\n'
                       'sys.exit(main())\n')
        commands = {
            'krdatepick.pyuic': lambda ui, out: ['-m', 'krdatepick.pyuic', ui, '-o', out],
            'pyuic6 + plugin': lambda ui, out: ['-c', with_plugin, plugin_dir, ui, '-o', out],
        }
        with tempfile.TemporaryDirectory() as directory:
            for label, command in commands.items():
                for path in FORMS:
                    with self.subTest(command=label, form=os.path.basename(path)):
                        out = os.path.join(directory, 'ui_form.py')
                        run_python(command(path, out))
                        with open(out, encoding='utf-8') as generated:
                            code = generated.read()
                        self.assertIn('from krdatepick import TKRDatePicker', code)
                        self.check_form(self.build(code, path, directory), path)

    def test_pyuic6_without_the_support_reports_the_lost_character(self):
        # Plain pyuic6 (no plugin, krdatepick not imported while compiling) turns a stored
        # character into white space; the form then says so when it runs.
        from PyQt6.uic import objcreator
        if any(os.path.exists(os.path.join(folder, 'krdatepick.py')) for folder in objcreator.widgetPluginPath):
            self.skipTest("krdatepick's uic plugin is installed into PyQt6: there is no plain pyuic6 here")
        with tempfile.TemporaryDirectory() as directory:
            out = os.path.join(directory, 'ui_separator.py')
            run_python(['-m', 'PyQt6.uic.pyuic', SEPARATOR_UI, '-o', out])
            script = ('import sys\n'
                      'from PyQt6.QtWidgets import QApplication, QWidget\n'
                      'app = QApplication([])\n'
                      'sys.path.insert(0, sys.argv[1])\n'
                      'import ui_separator\n'
                      'form = QWidget()\n'
                      'ui = ui_separator.Ui_SeparatorForm()\n'
                      'ui.setupUi(form)\n'
                      'print(ui.Dashed.Separator)\n')
            result = subprocess.run([sys.executable, '-c', script, directory], capture_output=True, text=True,
                                    timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stdout.strip(), '/')
            self.assertIn('compile forms with python3 -m krdatepick.pyuic', result.stderr)
        # With the support the same form keeps its character.
        form = self.compile(SEPARATOR_UI, None)
        self.assertEqual(form.findChild(TKRDatePicker, 'Dashed').Separator, '-')


if __name__ == '__main__':
    unittest.main()
