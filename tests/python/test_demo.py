# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
"""The Python demo (demo/pickerdemo.py): the demo's form with its four pickers as the C++
demo has them, the contact link, rendering to a file."""

import os
import subprocess
import sys
import tempfile
import unittest

from PyQt6.QtGui import QImage
from PyQt6.QtTest import QTest
from PyQt6.QtWidgets import QApplication

from krtest import SOURCE_DIR, PickerTestCase, TCustomDatePicker, kr

sys.path.insert(0, os.path.join(SOURCE_DIR, 'demo'))
import pickerdemo  # noqa: E402

F = TCustomDatePicker.Tdateformat
B = TCustomDatePicker.TButtonSize
DEMO = os.path.join(SOURCE_DIR, 'demo', 'pickerdemo.py')


def picture(name):
    return QImage(os.path.join(SOURCE_DIR, 'demo', 'res', name)).convertToFormat(QImage.Format.Format_RGB32)


def rgb(pixmap):
    return pixmap.toImage().convertToFormat(QImage.Format.Format_RGB32)


class TestDemo(PickerTestCase):

    @classmethod
    def setUpClass(cls):
        kr.registerFontSubstitutes()
        pickerdemo.register_pictures()

    def test_the_four_pickers(self):
        form = pickerdemo.MainForm()
        self.assertEqual(form.windowTitle(), 'KRDatePicker DEMO')
        rows = [
            # (button, masked, date format, separator, one click, skin, glyph)
            (B.Small, False, F.mmddyyyy, '/', True, 'skin1.bmp', None),
            (B.Small, True, F.ddmmyyyy, '/', False, 'skin2.bmp', None),
            (B.Normal, True, F.mmddyyyy, '-', False, 'skin3.bmp', 'glyph3.bmp'),
            (B.Normal, False, F.mmddyyyy, '/', False, 'skin4.bmp', 'glyph4.bmp'),
        ]
        for number, (picker, row) in enumerate(zip(form.pickers(), rows), 1):
            button, masked, order, separator, one_click, skin, glyph = row
            with self.subTest(picker=number):
                self.assertEqual((picker.ButtonSize, picker.Masked, picker.DateFormat, picker.Separator,
                                  picker.OneClickOnly), (button, masked, order, separator, one_click))
                self.assertEqual(rgb(picker.Skin), picture(skin))
                if glyph:
                    self.assertEqual(rgb(picker.ButtonGlyph), picture(glyph))
                else:
                    self.assertTrue(picker.ButtonGlyph.isNull())
                self.assertEqual(picker.FontLabels.family(), 'MS Sans Serif')

    def test_tab_order_and_link(self):
        form = pickerdemo.MainForm()
        form.show()
        QTest.qWaitForWindowExposed(form)
        form.activateWindow()
        QTest.qWaitForWindowActive(form)
        pickers = form.pickers()
        pickers[0].setFocus()
        order = [pickers[0]]
        for _ in range(3):
            order.append(order[-1].nextInFocusChain())
            while not order[-1].isEnabled() or order[-1].focusPolicy() == 0:
                order[-1] = order[-1].nextInFocusChain()
        self.assertEqual(order, pickers)
        self.assertIsInstance(form.Url1, pickerdemo.TURLLabel)
        self.assertEqual(form.Url1.text(), 'info@example.org')
        self.assertEqual(form.Url1.url().toString(), 'mailto:info@example.org')
        # The window fits the link.
        self.assertEqual(form.height(), form.Url1.y() + form.Url1.height() + 5)
        form.close()

    def test_mailto_refuses_anything_but_one_address(self):
        for text in ('info@example.org', 'a@b'):
            with self.subTest(text):
                self.assertTrue(pickerdemo.mailto_url(text).isValid())
        for text in ('', '@example.org', 'info@', 'a@b@c', 'a@b?subject=x', 'a@b,c@d', 'a b@c',
                     'a@b\u200b', 'x' * 250 + '@b.org', 'Name <a@b>'):
            with self.subTest(text):
                self.assertFalse(pickerdemo.mailto_url(text).isValid())

    def test_render(self):
        with tempfile.TemporaryDirectory() as directory:
            out = os.path.join(directory, 'demo.png')
            result = subprocess.run([sys.executable, DEMO, '--render', out], capture_output=True, text=True,
                                    timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            shot = QImage(out)
            self.assertFalse(shot.isNull())
            self.assertGreaterEqual(shot.width(), 400)


if __name__ == '__main__':
    unittest.main()
