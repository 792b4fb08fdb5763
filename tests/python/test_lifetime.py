# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
"""Who owns what: pickers made and dropped by the thousand, with and without a parent,
deleted from either side, popups, message handlers, and an interpreter that exits with
all of them still there."""

import gc
import subprocess
import sys
import unittest
import weakref

from PyQt6 import sip
from PyQt6.QtCore import QDate, QEvent, Qt
from PyQt6.QtTest import QTest
from PyQt6.QtWidgets import QApplication, QWidget

from krtest import MessageRecorder, ModalDriver, PickerTestCase, TKRDatePicker, class_name, kr

COUNT = 1000


def run_deferred_deletes():
    QApplication.sendPostedEvents(None, QEvent.Type.DeferredDelete.value)


def live_pickers():
    gc.collect()
    return sum(1 for o in gc.get_objects() if isinstance(o, TKRDatePicker))


class TestLifetime(PickerTestCase):

    def test_pickers_without_parent_are_freed_with_their_last_reference(self):
        baseline = live_pickers()
        destroyed = []
        refs = []
        for i in range(COUNT):
            picker = TKRDatePicker()
            picker.setDate(QDate(2024, 1, 1).addDays(i))
            picker.destroyed.connect(lambda _=None: destroyed.append(1))
            refs.append(weakref.ref(picker))
            del picker
        gc.collect()
        # Each C++ picker went with its Python object, and no wrapper is left.
        self.assertEqual(len(destroyed), COUNT)
        self.assertEqual(sum(1 for ref in refs if ref() is not None), 0)
        self.assertEqual(live_pickers(), baseline)

    def test_pickers_with_a_parent_belong_to_it(self):
        baseline = live_pickers()
        window = QWidget()
        destroyed = []
        for i in range(COUNT):
            picker = TKRDatePicker(window)
            picker.destroyed.connect(lambda _=None: destroyed.append(1))
        del picker
        gc.collect()
        # Dropping the Python references frees nothing: the window owns them.
        self.assertEqual(destroyed, [])
        children = window.findChildren(TKRDatePicker)
        self.assertEqual(len(children), COUNT)
        del children
        # The window frees them, once, and their Python objects know it.
        kept = window.findChildren(TKRDatePicker)[:3]
        del window
        gc.collect()
        self.assertEqual(len(destroyed), COUNT)
        self.assertTrue(all(sip.isdeleted(p) for p in kept))
        with self.assertRaises(RuntimeError):
            kept[0].text()
        del kept
        self.assertEqual(live_pickers(), baseline)

    def test_deleted_from_cpp_while_python_holds_it(self):
        window = QWidget()
        picker = TKRDatePicker(window)
        picker.deleteLater()
        run_deferred_deletes()
        self.assertTrue(sip.isdeleted(picker))
        self.assertEqual(window.findChildren(TKRDatePicker), [])
        with self.assertRaises(RuntimeError):
            picker.SetDate(1)
        del picker, window
        gc.collect()

    def test_deleted_from_python_while_its_parent_lives(self):
        window = QWidget()
        picker = TKRDatePicker(window)
        sip.delete(picker)
        self.assertEqual(window.findChildren(TKRDatePicker), [])
        del picker
        window.deleteLater()
        run_deferred_deletes()

    def test_reparented_to_python_ownership(self):
        window = QWidget()
        picker = TKRDatePicker(window)
        destroyed = []
        picker.destroyed.connect(lambda _=None: destroyed.append(1))
        picker.setParent(None)
        del window
        gc.collect()
        self.assertEqual(destroyed, [])
        self.assertFalse(sip.isdeleted(picker))
        del picker
        gc.collect()
        self.assertEqual(destroyed, [1])

    def test_picker_deleted_by_its_own_slot(self):
        window = QWidget()
        picker = TKRDatePicker(window)
        window.show()
        QTest.qWaitForWindowExposed(window)
        picker.setFocus()
        picker.dateEdited.connect(lambda date: picker.deleteLater())
        QTest.keyClicks(picker, '3/4/2024')
        QTest.keyClick(picker, Qt.Key.Key_Return)
        run_deferred_deletes()
        self.assertTrue(sip.isdeleted(picker))
        window.close()

    def test_popups_are_freed(self):
        window = QWidget()
        picker = TKRDatePicker(window)
        window.show()
        QTest.qWaitForWindowExposed(window)
        window.activateWindow()
        QTest.qWaitForWindowActive(window)
        picker.setFocus()
        with ModalDriver(lambda popup: QTest.keyClick(popup.findChild(QWidget, 'Cal1'), Qt.Key.Key_Escape)) as driver:
            for _ in range(20):
                QTest.keyClick(picker, Qt.Key.Key_F4)
        driver.check(self)
        run_deferred_deletes()
        self.assertEqual(driver.seen, ['TFKRCalendar'] * 20)
        self.assertEqual([w for w in QApplication.topLevelWidgets() if class_name(w) == 'TFKRCalendar'], [])
        window.close()

    def test_replaced_message_handlers_are_released(self):
        refs = []
        for _ in range(COUNT):
            handler = MessageRecorder()
            refs.append(weakref.ref(handler))
            kr.setMessageHandler(handler)
        del handler
        kr.setMessageHandler(self.messages)
        gc.collect()
        self.assertEqual(sum(1 for ref in refs if ref() is not None), 0)

    def test_interpreter_exits_with_everything_still_there(self):
        # A Python handler still installed, pickers with and without a parent, a delegate and
        # an application left to the interpreter's exit: no crash, no message.
        script = (
            'import sys\n'
            'from PyQt6.QtWidgets import QApplication, QWidget\n'
            'from PyQt6.QtCore import QDate\n'
            'app = QApplication([])\n'
            'from krdatepick import TKRDatePicker, kr\n'
            'seen = []\n'
            'kr.setMessageHandler(lambda text: seen.append(text))\n'
            'window = QWidget()\n'
            'pickers = [TKRDatePicker(window) for _ in range(50)] + [TKRDatePicker() for _ in range(50)]\n'
            'for p in pickers: p.setDate(QDate(2024, 3, 5))\n'
            'delegate = kr.DateItemDelegate()\n'
            'prototype = delegate.prototype()\n'
            'pickers[0].stodate("2/30/2024")\n'
            'print(len(seen), flush=True)\n')
        result = subprocess.run([sys.executable, '-c', script], capture_output=True, text=True, timeout=60)
        self.assertEqual((result.returncode, result.stdout.strip()), (0, '1'), result.stderr)


if __name__ == '__main__':
    unittest.main()
