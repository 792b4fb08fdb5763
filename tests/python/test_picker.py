# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
"""The picker from Python: properties, fields, write methods, the date, signals, the
invalid-date message through a Python handler, the popup, typing, Python subclasses."""

import gc
import sys
import unittest
import weakref

from PyQt6.QtCore import QDate, QEvent, QEventLoop, QObject, QPoint, QSize, Qt, QTimer, pyqtSlot
from PyQt6.QtGui import QColor, QFont, QKeyEvent, QPixmap
from PyQt6.QtTest import QSignalSpy, QTest
from PyQt6.QtWidgets import QAbstractButton, QApplication, QLineEdit, QMessageBox, QWidget

from krtest import ModalDriver, MessageRecorder, PickerTestCase, TCustomDatePicker, TKRDatePicker, class_name, kr

F = TCustomDatePicker.Tdateformat
B = TCustomDatePicker.TButtonSize
K = TCustomDatePicker.TButtonKey

PUBLISHED = ('DateFormat ButtonSize CutYear ButtonCursor Masked Skin FontLabels FontLabelsColor '
             'ColorCalendar SkinTrnsparent ButtonGlyph ButtonKey HideDay OneClickOnly Separator '
             'InvalidDateText BtnOkHint BtnCancelHint BtnYearLeftHint BtnYearRightHint '
             'BtnMonthLeftHint BtnMonthRightHint Month01 Month02 Month03 Month04 Month05 Month06 '
             'Month07 Month08 Month09 Month10 Month11 Month12 StartOfWeek MinDate MaxDate OutOfRangeText '
             'LocaleNames StepKeys').split()


def published_names():
    meta = TKRDatePicker.staticMetaObject
    return [meta.property(i).name() for i in range(meta.propertyOffset(), meta.propertyCount())]


def shown_window(picker):
    """A shown, active window holding picker, so that focus and keys behave."""
    window = QWidget()
    picker.setParent(window)
    picker.move(10, 10)
    other = QLineEdit(window)
    other.setObjectName('other')
    other.move(10, 50)
    window.show()
    QTest.qWaitForWindowExposed(window)
    window.activateWindow()
    QTest.qWaitForWindowActive(window)
    picker.setFocus()
    return window, other


class DateReceiver(QObject):
    """Receives the picker's signals in slots, as a Python program does."""

    def __init__(self):
        super().__init__()
        self.changed = []
        self.edited = []

    @pyqtSlot(QDate)
    def onChanged(self, date):
        self.changed.append(QDate(date))

    @pyqtSlot(QDate)
    def onEdited(self, date):
        self.edited.append(QDate(date))


class TestPicker(PickerTestCase):

    def test_defaults_through_fields_and_properties(self):
        picker = TKRDatePicker()
        expected = {
            'DateFormat': F.mmddyyyy, 'ButtonSize': B.Small, 'CutYear': 30, 'ButtonCursor': -2,
            'Masked': False, 'SkinTrnsparent': False, 'ButtonKey': K.F4, 'HideDay': False,
            'OneClickOnly': False, 'Separator': '/', 'InvalidDateText': 'is not a valid date',
            'BtnOkHint': 'Ok', 'BtnCancelHint': 'Cancel', 'BtnYearLeftHint': 'Previous year',
            'BtnYearRightHint': 'Next year', 'BtnMonthLeftHint': 'Previous month',
            'BtnMonthRightHint': 'Next month', 'Month01': 'JAN', 'Month12': 'DEC', 'StartOfWeek': 0,
        }
        for name, value in expected.items():
            with self.subTest(name):
                self.assertEqual(getattr(picker, name), value)
                self.assertEqual(picker.property(name), value)
        self.assertEqual(picker.ColorCalendar, QColor(255, 255, 255))
        self.assertEqual(picker.FontLabelsColor, QColor(Qt.GlobalColor.black))
        self.assertEqual(picker.Skin.size(), QSize(100, 100))
        self.assertTrue(picker.ButtonGlyph.isNull())
        self.assertTrue(picker.AutoSelect)
        self.assertEqual(picker.maxLength(), 10)
        self.assertEqual(picker.text(), '')
        self.assertFalse(picker.date().isValid())
        self.assertEqual(picker.correctionMode(), TCustomDatePicker.CorrectionMode.ClearToEmpty)
        self.assertEqual([picker.mes(m) for m in (1, 6, 12, 0, 13)], ['JAN', 'JUN', 'DEC', '', ''])

    def test_every_published_property_reads_as_an_attribute(self):
        # The meta-object publishes them; the binding has a field for each (a property added
        # to the picker without its field in the .sip file shows up here).
        self.assertEqual(published_names(), PUBLISHED)
        picker = TKRDatePicker()
        for name in PUBLISHED:
            with self.subTest(name):
                self.assertTrue(hasattr(picker, name))
                field, value = getattr(picker, name), picker.property(name)
                if isinstance(value, QPixmap):
                    field, value = field.toImage(), value.toImage()
                self.assertEqual(field, value)

    def test_published_property_without_a_declared_field_reads_through_the_meta_object(self):
        import krdatepick
        attribute = krdatepick._read_published('CutYear')
        picker = TKRDatePicker()
        picker.SetCutYear(44)
        self.assertEqual(attribute.__get__(picker), 44)
        with self.assertRaises(AttributeError):
            attribute.__set__(picker, 1)

    def test_fields_with_a_write_method_are_read_only(self):
        picker = TKRDatePicker()
        for name, value in (('Masked', True), ('CutYear', 10), ('Separator', '-'), ('DateFormat', F.ddmmyyyy)):
            with self.subTest(name):
                with self.assertRaises(AttributeError):
                    setattr(picker, name, value)
        # Fields without one are written directly, as in C++.
        picker.OneClickOnly = True
        picker.InvalidDateText = 'is no date'
        self.assertTrue(picker.property('OneClickOnly'))
        self.assertEqual(picker.property('InvalidDateText'), 'is no date')

    def test_class_fields_read_as_copies(self):
        picker = TKRDatePicker()
        font = picker.FontLabels
        font.setPointSize(31)
        colour = picker.ColorCalendar
        colour.setRgb(1, 2, 3)
        self.assertNotEqual(picker.FontLabels.pointSize(), 31)
        self.assertEqual(picker.ColorCalendar, QColor(255, 255, 255))
        skin = picker.Skin
        del picker
        gc.collect()
        self.assertEqual(skin.size(), QSize(100, 100))

    def test_write_methods(self):
        glyph = QPixmap(16, 16)
        glyph.fill(QColor('red'))
        rows = [
            # (write, value, field, read back)
            ('SetDateFormat', F.ddmmyyyy, 'DateFormat', F.ddmmyyyy),
            ('SetButtonSize', B.Normal, 'ButtonSize', B.Normal),
            ('SetCutYear', 65535, 'CutYear', 65535),
            ('SetCutYear', 65536, 'CutYear', 30),
            ('SetCutYear', -1, 'CutYear', 30),
            ('OverButton', -21, 'ButtonCursor', -21),
            ('SetMasked', True, 'Masked', True),
            ('SetFontLabelsColor', QColor('navy'), 'FontLabelsColor', QColor('navy')),
            ('SetFontLabelsColor', QColor(), 'FontLabelsColor', QColor(Qt.GlobalColor.black)),
            ('SetColorCalendar', QColor('yellow'), 'ColorCalendar', QColor('yellow')),
            ('SetButtonKey', K.Alt_F12, 'ButtonKey', K.Alt_F12),
            ('SetHideDay', True, 'HideDay', True),
            ('SetSep', '-', 'Separator', '-'),
            ('SetSep', '7', 'Separator', '/'),
            ('SetSep', '\u0416', 'Separator', '/'),
            ('SetStartOfWeek', 6, 'StartOfWeek', 6),
            ('SetStartOfWeek', 7, 'StartOfWeek', 0),
            ('SetMonth01', 'January', 'Month01', 'Jan'),
            ('SetMonth12', 'Dz', 'Month12', 'Dz'),
        ]
        for write, value, field, expected in rows:
            with self.subTest(write=write, value=value):
                picker = TKRDatePicker()
                getattr(picker, write)(value)
                self.assertEqual(getattr(picker, field), expected)
        picker = TKRDatePicker()
        picker.SetBtnGlyph(glyph)
        self.assertEqual(picker.ButtonGlyph.size(), QSize(16, 16))
        picker.SetBitmap(glyph)
        self.assertEqual(picker.Skin.size(), QSize(16, 16))
        picker.SetBitmap(QPixmap())
        self.assertEqual(picker.Skin.size(), QSize(100, 100))
        font = QFont('DejaVu Sans', 13)
        picker.SetFontLabels(font)
        self.assertEqual(picker.FontLabels.pointSize(), 13)

    def test_set_property_goes_through_the_write_methods_in_order(self):
        # GIVEN a picker WHEN Masked, HideDay and Separator are set as a form loader does
        picker = TKRDatePicker()
        self.assertTrue(picker.setProperty('Masked', True))
        self.assertEqual(picker.EditMask(), '!99/99/9999;1;_')
        self.assertTrue(picker.setProperty('HideDay', True))
        self.assertEqual(picker.EditMask(), '!99/9999;1;_')
        # THEN a separator of one character (a str: PyQt has no QChar) keeps month-year mode
        self.assertTrue(picker.setProperty('Separator', '-'))
        self.assertEqual(picker.Separator, '-')
        self.assertEqual(picker.EditMask(), '!99-9999;1;_')
        # AND text of any other length is no character
        self.assertFalse(picker.setProperty('Separator', '--'))
        self.assertFalse(picker.setProperty('Separator', ''))
        self.assertEqual(picker.Separator, '-')
        # Enumerations take their members and their numbers; numbers out of range are refused.
        self.assertTrue(picker.setProperty('DateFormat', F.ddmmyyyy))
        self.assertEqual(picker.DateFormat, F.ddmmyyyy)
        picker.setProperty('ButtonKey', 99)
        self.assertEqual(picker.ButtonKey, K.F4)
        picker.setProperty('CutYear', 70000)
        self.assertEqual(picker.CutYear, 30)

    def test_keyword_arguments_set_properties(self):
        window = QWidget()
        picker = TKRDatePicker(window, DateFormat=F.ddmmyyyy, Masked=True, Separator='.',
                               OneClickOnly=True, objectName='due')
        self.assertIs(picker.parent(), window)
        self.assertEqual(picker.objectName(), 'due')
        self.assertEqual((picker.DateFormat, picker.Masked, picker.Separator, picker.OneClickOnly),
                         (F.ddmmyyyy, True, '.', True))
        self.assertEqual(picker.EditMask(), '!99.99.9999;1;_')

    def test_date_and_serials(self):
        picker = TKRDatePicker()
        serial = kr.QDateToDateTime(QDate(2024, 3, 5))
        self.assertEqual(serial, 45356)
        self.assertEqual(kr.DateTimeToQDate(serial), QDate(2024, 3, 5))
        self.assertFalse(kr.DateTimeToQDate(0).isValid())
        self.assertEqual(kr.QDateToDateTime(QDate()), 0)
        self.assertEqual(kr.DateTimeToQDate(2), QDate(1900, 1, 1))

        picker.setDate(QDate(2024, 3, 5))
        self.assertEqual((picker.text(), picker.date(), picker.GetDate()), ('3/5/2024', QDate(2024, 3, 5), serial))
        self.assertEqual(picker.property('date'), QDate(2024, 3, 5))
        picker.SetDate(serial + 1)
        self.assertEqual(picker.text(), '3/6/2024')
        # The text stays; in the other order it names another date.
        picker.SetDateFormat(F.ddmmyyyy)
        self.assertEqual(picker.date(), QDate(2024, 6, 3))
        picker.SetMasked(True)
        picker.SetDate(serial + 1)
        self.assertEqual(picker.date(), QDate(2024, 3, 6))
        self.assertEqual(picker.text(), '06/03/2024')
        self.assertEqual(picker.date2str(serial), '05/03/2024')
        self.assertEqual(picker.stodate('5/3/24'), serial)
        self.assertEqual(picker.stodate(''), 0)
        self.assertTrue(picker.setProperty('date', QDate(1999, 12, 31)))
        self.assertEqual(picker.text(), '31/12/1999')
        picker.setDate(QDate())
        self.assertFalse(picker.date().isValid())
        self.assertEqual(picker.GetDate(), 0)
        picker.SetHideDay(True)
        self.assertEqual(picker.monthYear2str(serial), '03/2024')
        self.assertEqual(picker.stomonthyear('3/2024'), kr.QDateToDateTime(QDate(2024, 3, 1)))
        self.assertEqual(TCustomDatePicker.DaysInMonth(2, 2024), 29)
        self.assertEqual(self.messages.texts, [])

    def test_year_first_range_and_step_keys(self):
        # GIVEN a year-first picker limited to 2024, with step keys
        picker = TKRDatePicker(DateFormat=F.yyyymmdd, StepKeys=True)
        window, other = shown_window(picker)
        picker.SetMinDate(QDate(2024, 1, 1))
        picker.SetMaxDate(QDate(2024, 12, 31))
        self.assertEqual((picker.MinDate, picker.MaxDate), (QDate(2024, 1, 1), QDate(2024, 12, 31)))
        with self.assertRaises(AttributeError):
            picker.MinDate = QDate(2000, 1, 1)
        # WHEN dates are written THEN year first, and one outside the range is refused with the message
        picker.setDate(QDate(2024, 3, 5))
        self.assertEqual(picker.text(), '2024/03/05')
        picker.setDate(QDate(2025, 1, 1))
        self.assertEqual(self.messages.texts, ['2025-01-01 is out of range'])
        self.assertEqual(picker.text(), '')
        # WHEN the user steps the day with the Up key THEN the date moves by one
        picker.setDate(QDate(2024, 3, 5))
        picker.setCursorPosition(len(picker.text()))
        QTest.keyClick(picker, Qt.Key.Key_Up)
        self.assertEqual(picker.date(), QDate(2024, 3, 6))
        # AND a MinDate after MaxDate is refused
        picker.SetMinDate(QDate(2025, 1, 1))
        self.assertEqual(picker.MinDate, QDate(2024, 1, 1))
        picker.resetMaxDate()
        self.assertFalse(picker.MaxDate.isValid())
        window.close()

    def test_signals_reach_python_slots(self):
        # GIVEN a picker in a window, its signals connected to slots and spies
        picker = TKRDatePicker()
        window, other = shown_window(picker)
        receiver = DateReceiver()
        picker.dateChanged.connect(receiver.onChanged)
        picker.dateEdited.connect(receiver.onEdited)
        spies = {name: QSignalSpy(getattr(picker, name)) for name in (
            'dateChanged', 'dateEdited', 'returnPressed', 'editingFinished', 'dateFormatChanged',
            'maskedChanged', 'hideDayChanged', 'separatorChanged', 'OnEnter', 'OnExit')}

        def counts():
            return {name: len(spy) for name, spy in spies.items() if len(spy)}

        # WHEN the program sets a date THEN only dateChanged comes
        picker.setDate(QDate(2024, 3, 5))
        self.assertEqual(counts(), {'dateChanged': 1})
        self.assertEqual(receiver.changed, [QDate(2024, 3, 5)])
        # WHEN the user types another date and presses Enter
        picker.selectAll()
        QTest.keyClicks(picker, '4/6/2024')
        QTest.keyClick(picker, Qt.Key.Key_Return)
        # THEN the date followed the typing and was committed once, in the slots too
        typed = counts().pop('dateChanged') - 1
        self.assertGreaterEqual(typed, 1)
        self.assertEqual({n: c for n, c in counts().items() if n != 'dateChanged'},
                         {'dateEdited': 1, 'returnPressed': 1, 'editingFinished': 1})
        self.assertEqual(receiver.changed[0], QDate(2024, 3, 5))
        self.assertEqual(receiver.changed[-1], QDate(2024, 4, 6))
        self.assertEqual(len(receiver.changed), typed + 1)
        self.assertEqual(receiver.edited, [QDate(2024, 4, 6)])
        # WHEN the date order changes THEN the same text names another date
        picker.SetDateFormat(F.ddmmyyyy)
        self.assertEqual(len(spies['dateFormatChanged']), 1)
        self.assertEqual(receiver.changed[-1], QDate(2024, 6, 4))
        # WHEN the mode changes THEN each write method reports its property
        picker.SetMasked(True)
        picker.SetHideDay(True)
        picker.SetSep('-')
        self.assertEqual([len(spies[n]) for n in ('maskedChanged', 'hideDayChanged', 'separatorChanged')], [1, 1, 1])
        # WHEN focus moves away and back THEN OnExit and OnEnter come
        other.setFocus()
        picker.setFocus()
        self.assertEqual((len(spies['OnExit']), len(spies['OnEnter'])), (1, 1))
        self.assertEqual(list(spies['dateEdited'][0]), [QDate(2024, 4, 6)])
        self.assertEqual(self.messages.texts, [])
        window.close()

    def test_invalid_date_goes_to_the_python_handler(self):
        # GIVEN a picker with a date and a Python message handler (setUp installed it)
        picker = TKRDatePicker()
        window, other = shown_window(picker)
        picker.setDate(QDate(2024, 3, 5))
        changed = QSignalSpy(picker.dateChanged)
        # WHEN the user types an impossible date and presses Enter
        picker.selectAll()
        QTest.keyClicks(picker, '2/30/2024')
        QTest.keyClick(picker, Qt.Key.Key_Return)
        # THEN the handler got the message once, as a str, and the box shows the date the
        # program gave it again (given through the date property, as a date edit's)
        self.assertEqual(self.messages.texts, ['2/30/2024 is not a valid date'])
        self.assertIsInstance(self.messages.texts[0], str)
        self.assertEqual(picker.text(), '3/5/2024')
        self.assertEqual(list(changed[-1]), [QDate(2024, 3, 5)])
        # AND stodate reports through it as well
        self.assertEqual(picker.stodate('13/13/2024'), 0)
        self.assertEqual(self.messages.texts[-1], '13/13/2024 is not a valid date')
        window.close()

    def test_handler_called_from_the_event_loop(self):
        # The event loop runs without the GIL (PyQt releases it in exec()): a key event it
        # delivers leads to the handler, which takes the GIL itself.
        picker = TKRDatePicker()
        window, other = shown_window(picker)
        QTest.keyClicks(picker, '2/30/2024')
        loop = QEventLoop()
        QApplication.postEvent(picker, QKeyEvent(QEvent.Type.KeyPress, Qt.Key.Key_Return, Qt.KeyboardModifier.NoModifier))
        QTimer.singleShot(100, loop.quit)
        loop.exec()
        self.assertEqual(self.messages.texts, ['2/30/2024 is not a valid date'])
        self.assertEqual(picker.text(), '')
        window.close()

    def test_set_message_handler_returns_the_one_it_replaces(self):
        first, second = MessageRecorder(), MessageRecorder()
        self.assertIs(kr.setMessageHandler(first), self.messages)
        self.assertIs(kr.setMessageHandler(second), first)
        # Anything but a callable or None is refused, and changes nothing.
        with self.assertRaises(TypeError):
            kr.setMessageHandler('not callable')
        kr.ShowMessage('still second')
        self.assertEqual((first.texts, second.texts), ([], ['still second']))
        self.assertIs(kr.setMessageHandler(None), second)
        self.assertIsNone(kr.setMessageHandler(None))

    def test_none_restores_the_message_box(self):
        # GIVEN the handler removed again
        self.assertIs(kr.setMessageHandler(None), self.messages)
        picker = TKRDatePicker()
        window, other = shown_window(picker)
        seen = []

        def read_box(box):
            seen.append((class_name(box), box.text() if isinstance(box, QMessageBox) else None))

        # WHEN an impossible date is committed
        with ModalDriver(read_box) as driver:
            picker.setText('2/30/2024')
            QTest.keyClick(picker, Qt.Key.Key_Return)
        driver.check(self)
        # THEN the real message box showed the text, and nothing reached the old handler
        self.assertEqual(seen, [('QMessageBox', '2/30/2024 is not a valid date')])
        self.assertEqual(self.messages.texts, [])
        window.close()

    def test_handler_kept_alive_and_released(self):
        # A handler nobody else references is kept while installed ...
        texts = []
        kr.setMessageHandler(lambda text: texts.append(text))
        gc.collect()
        kr.ShowMessage('one')
        self.assertEqual(texts, ['one'])
        # ... and released once replaced.
        recorder = MessageRecorder()
        ref = weakref.ref(recorder)
        kr.setMessageHandler(recorder)
        del recorder
        gc.collect()
        self.assertIsNotNone(ref())
        kr.setMessageHandler(self.messages)
        gc.collect()
        self.assertIsNone(ref())

    def test_handler_may_replace_itself(self):
        later = MessageRecorder()

        def once(text):
            kr.setMessageHandler(later)
            self.messages.texts.append('once: ' + text)

        kr.setMessageHandler(once)
        del once
        kr.ShowMessage('a')
        kr.ShowMessage('b')
        self.assertEqual((self.messages.texts, later.texts), (['once: a'], ['b']))

    def test_exception_in_handler_goes_to_excepthook(self):
        caught = []
        previous_hook = sys.excepthook
        sys.excepthook = lambda kind, value, trace: caught.append(kind)
        try:
            def failing(text):
                raise ValueError(text)

            kr.setMessageHandler(failing)
            picker = TKRDatePicker()
            picker.setText('2/30/2024')
            self.assertEqual(picker.GetDate(), 0)
        finally:
            sys.excepthook = previous_hook
        self.assertEqual(caught, [ValueError])
        self.assertEqual(picker.text(), '2/30/2024')

    def test_popup_opened_and_confirmed(self):
        rows = [
            # (how it opens, how it ends, date shown after, dateEdited count)
            ('key', 'enter', '3/6/2024', 1),
            ('button', 'ok', '3/6/2024', 1),
            ('key', 'escape', '3/5/2024', 0),
        ]
        for opening, ending, text, edits in rows:
            with self.subTest(opening=opening, ending=ending):
                # GIVEN a picker showing 5 March 2024
                picker = TKRDatePicker()
                window, other = shown_window(picker)
                picker.setDate(QDate(2024, 3, 5))
                edited = QSignalSpy(picker.dateEdited)
                shown = []

                def step(popup):
                    shown.append((class_name(popup), popup.findChild(QWidget, 'Label2').text()))
                    grid = popup.findChild(QWidget, 'Cal1')
                    QTest.keyClick(grid, Qt.Key.Key_Right)
                    if ending == 'enter':
                        QTest.keyClick(grid, Qt.Key.Key_Return)
                    elif ending == 'ok':
                        ok = popup.findChild(QAbstractButton, 'BtnOk')
                        QTest.mouseClick(ok, Qt.MouseButton.LeftButton)
                    else:
                        QTest.keyClick(grid, Qt.Key.Key_Escape)

                # WHEN the popup opens (F4 or the button) and the user moves a day and ends it
                with ModalDriver(step) as driver:
                    if opening == 'key':
                        QTest.keyClick(picker, Qt.Key.Key_F4)
                    else:
                        edit = picker.EditRect()
                        button = QPoint((edit.right() + picker.width()) // 2, picker.height() // 2)
                        QTest.mouseClick(picker, Qt.MouseButton.LeftButton, Qt.KeyboardModifier.NoModifier, button)
                driver.check(self)
                # THEN it opened on the box's date, and the box shows the result
                self.assertEqual(shown, [('TFKRCalendar', '3/5/2024')])
                self.assertEqual(picker.text(), text)
                self.assertEqual(len(edited), edits)
                self.assertIsNone(QApplication.activePopupWidget())
                window.close()

    def test_typing_reaches_the_pickers_filter(self):
        # Key events from Python go through the picker's own handling (no bypass to QLineEdit's).
        picker = TKRDatePicker()
        window, other = shown_window(picker)
        QTest.keyClicks(picker, '3a/4x/2005')
        self.assertEqual(picker.text(), '3/4/2005')
        picker.clear()
        picker.SetMasked(True)
        picker.SetDateFormat(F.ddmmyyyy)
        QTest.keyClick(picker, Qt.Key.Key_Home)
        QTest.keyClicks(picker, '05x04y2024')
        self.assertEqual(picker.text(), '05/04/2024')
        QTest.keyClick(picker, Qt.Key.Key_Return)
        self.assertEqual(picker.date(), QDate(2024, 4, 5))
        self.assertEqual(self.messages.texts, [])
        window.close()

    def test_python_subclass_keeps_the_pickers_behaviour(self):
        class Due(TKRDatePicker):
            def __init__(self, parent=None):
                super().__init__(parent)
                self.exits = 0

            def focusOutEvent(self, event):
                self.exits += 1
                super().focusOutEvent(event)

            def sizeHint(self):
                base = super().sizeHint()
                return QSize(base.width() + 40, base.height())

        picker = Due()
        plain = TKRDatePicker()
        self.assertEqual(picker.sizeHint().width(), plain.sizeHint().width() + 40)
        window, other = shown_window(picker)
        QTest.keyClicks(picker, '3/4/24')
        other.setFocus()
        # The override ran, and the picker's own focus loss wrote the date in normal form.
        self.assertEqual(picker.exits, 1)
        self.assertEqual(picker.text(), '3/4/2024')
        self.assertIsInstance(window.findChildren(TKRDatePicker)[0], Due)
        window.close()


if __name__ == '__main__':
    unittest.main()
