# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
"""What the Python tests share: one application, the C locale, modal and popup drivers."""

import os
import sys
import unittest

from PyQt6.QtCore import QElapsedTimer, QEvent, QLocale, QTimer
from PyQt6.QtTest import QTest
from PyQt6.QtWidgets import QApplication

# One application for the whole run, in the C locale, kept when windows close.
app = QApplication.instance() or QApplication(sys.argv[:1])
app.setQuitOnLastWindowClosed(False)
QLocale.setDefault(QLocale.c())

import krdatepick  # noqa: E402  (needs the application's Qt set up first)
from krdatepick import TCustomDatePicker, TKRDatePicker, kr  # noqa: E402,F401

SOURCE_DIR = os.environ.get('KR_SOURCE_DIR', os.path.join(os.path.dirname(__file__), '..', '..'))
FORMS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'forms')


def wait_for(condition, timeout_ms=2000):
    """Processes events until condition() holds or the time is up; returns condition()."""
    timer = QElapsedTimer()
    timer.start()
    while not condition() and timer.elapsed() < timeout_ms:
        QTest.qWait(10)
    return condition()


def active_modal():
    """The open popup, else the active modal window, else None."""
    return QApplication.activePopupWidget() or QApplication.activeModalWidget()


def class_name(widget):
    return widget.metaObject().className() if widget is not None else None


class ModalDriver:
    """While it runs, calls step(widget) on each popup or modal window that appears (polling
    every 10 ms), once it takes the keys. A window the step left open is closed, so a failed
    check inside a step never leaves a nested loop hanging. Records what it saw."""

    def __init__(self, step):
        self.step = step
        self.seen = []
        self.errors = []
        self._current = None
        self._timer = QTimer()
        self._timer.timeout.connect(self._poll)

    def __enter__(self):
        self._timer.start(10)
        return self

    def __exit__(self, *exc):
        self._timer.stop()
        return False

    def _poll(self):
        modal = active_modal()
        if modal is None or not modal.isVisible() or modal is self._current:
            return
        self._current = modal
        wait_for(lambda: QApplication.activeWindow() is modal or QApplication.activePopupWidget() is modal)
        self.seen.append(class_name(modal))
        try:
            self.step(modal)
        except Exception as error:  # reported by check(), after the loop has ended
            self.errors.append(error)
        if modal.isVisible():
            modal.close()

    def check(self, test):
        """Fails the test with the first error a step raised."""
        if self.errors:
            raise self.errors[0]


class MessageRecorder:
    """A message handler that records the texts it is given."""

    def __init__(self):
        self.texts = []

    def __call__(self, text):
        self.texts.append(text)


class PickerTestCase(unittest.TestCase):
    """Every test starts with its messages recorded, not shown, and ends with the box back."""

    def setUp(self):
        self.messages = MessageRecorder()
        kr.setMessageHandler(self.messages)

    def tearDown(self):
        kr.setMessageHandler(None)
        for widget in QApplication.topLevelWidgets():
            widget.close()
        # Deferred deletes run now, not in the next test.
        QApplication.sendPostedEvents(None, QEvent.Type.DeferredDelete.value)
        QApplication.processEvents()
