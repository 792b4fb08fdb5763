# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
"""The installed package: cmake --install's Python component below a prefix, imported the
way the README says (PYTHONPATH=<prefix>/<python folder>), with nothing written outside it."""

import os
import subprocess
import sys
import unittest

PREFIX = os.environ.get('KR_INSTALL_PREFIX', '')
BUILD = os.environ.get('KR_BUILD_DIR', '')
PACKAGE_DIR = os.path.join(PREFIX, os.environ.get('KR_PYTHON_INSTALL_DIR', ''))
FORM = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'forms', 'every.ui')


def installed_env():
    env = {name: value for name, value in os.environ.items()
           if name not in ('PYTHONPATH', 'LD_LIBRARY_PATH', 'QT_PLUGIN_PATH')}
    env['PYTHONPATH'] = PACKAGE_DIR
    return env


class TestInstall(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        # The library and its CMake package are in the prefix already (packages_install).
        result = subprocess.run([os.environ['KR_CMAKE'], '--install', BUILD, '--prefix', PREFIX,
                                 '--component', 'Python'], capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            raise AssertionError('installing the Python component failed:\n' + result.stdout + result.stderr)
        with open(os.path.join(BUILD, 'install_manifest_Python.txt'), encoding='utf-8') as manifest:
            cls.written = manifest.read().split()

    def test_nothing_outside_the_prefix(self):
        self.assertTrue(self.written)
        # Only the pyuic6 plugin may go into PyQt6's own folder, when asked to.
        into_pyqt = os.environ.get('KR_UIC_PLUGIN_INTO_PYQT', 'OFF').upper() in ('ON', 'TRUE', '1', 'YES')
        outside = [path for path in self.written if not path.startswith(PREFIX + os.sep)
                   and not (into_pyqt and path.endswith(os.path.join('widget-plugins', 'krdatepick.py')))]
        self.assertEqual(outside, [])
        relative = sorted(os.path.relpath(path, PREFIX) for path in self.written)
        names = [os.path.basename(path) for path in relative]
        for expected in ('__init__.py', 'uicsupport.py', 'pyuic.py', '_krdatepick.pyi'):
            self.assertIn(expected, names)
        self.assertTrue(any(name.startswith('_krdatepick.') and name.endswith('.so') for name in names))
        if not into_pyqt:
            self.assertIn(os.path.join('share', 'KRDatePicker', 'pyuic6-plugins', 'krdatepick.py'), relative)

    def test_imports_from_the_prefix_with_its_library(self):
        # No LD_LIBRARY_PATH: the module finds libKRDatePick4 in the prefix by itself.
        script = (
            'import krdatepick, os\n'
            'from PyQt6.QtWidgets import QApplication\n'
            'from PyQt6.QtCore import QDate\n'
            'app = QApplication([])\n'
            'picker = krdatepick.TKRDatePicker(Masked=True)\n'
            'picker.setDate(QDate(2024, 3, 5))\n'
            'print(os.path.realpath(krdatepick.__file__))\n'
            'print(picker.text())\n'
            'import ctypes, re\n'
            'maps = open("/proc/self/maps").read()\n'
            'print(sorted(set(re.findall(r"\\S*libKRDatePick4\\S*", maps)))[0])\n')
        result = subprocess.run([sys.executable, '-c', script], capture_output=True, text=True, timeout=60,
                                env=installed_env())
        self.assertEqual(result.returncode, 0, result.stderr)
        package, text, library = result.stdout.split('\n')[:3]
        real_prefix = os.path.realpath(PREFIX)
        self.assertTrue(package.startswith(real_prefix + os.sep), package)
        self.assertEqual(text, '03/05/2024')
        self.assertTrue(os.path.realpath(library).startswith(real_prefix + os.sep), library)

    def test_installed_pyuic(self):
        result = subprocess.run([sys.executable, '-m', 'krdatepick.pyuic', FORM], capture_output=True, text=True,
                                timeout=60, env=installed_env())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('self.Every.setProperty("Separator", ".")', result.stdout)
        self.assertIn('TKRDatePicker.Tdateformat.ddmmyyyy', result.stdout)


if __name__ == '__main__':
    unittest.main()
