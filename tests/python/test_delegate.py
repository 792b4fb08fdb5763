# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
"""kr.DateItemDelegate from Python: a QTableView round trip, value kinds, the prototype, an
impossible date, a mapper, a Python subclass."""

import unittest

from PyQt6 import sip
from PyQt6.QtCore import QDate, QDateTime, QLocale, Qt, QTime
from PyQt6.QtGui import QStandardItemModel
from PyQt6.QtTest import QSignalSpy, QTest
from PyQt6.QtWidgets import QApplication, QDataWidgetMapper, QTableView, QVBoxLayout, QWidget

from krtest import PickerTestCase, TCustomDatePicker, TKRDatePicker, kr, wait_for

EDIT = Qt.ItemDataRole.EditRole


class DateTable:
    """A one-column model of values in a shown table view edited with kr.DateItemDelegate."""

    def __init__(self, values, delegate_class=kr.DateItemDelegate):
        self.model = QStandardItemModel(len(values), 1)
        for row, value in enumerate(values):
            self.model.setData(self.model.index(row, 0), value, EDIT)
        self.view = QTableView()
        self.dates = delegate_class(self.view)
        self.view.setItemDelegateForColumn(0, self.dates)
        self.view.setModel(self.model)
        self.view.resize(400, 200)
        self.view.setColumnWidth(0, 150)
        self.view.show()
        QTest.qWaitForWindowExposed(self.view)
        self.view.activateWindow()
        QTest.qWaitForWindowActive(self.view)

    def edit(self, row):
        index = self.model.index(row, 0)
        self.view.setCurrentIndex(index)
        self.view.edit(index)
        editor = QApplication.focusWidget()
        return editor if isinstance(editor, TKRDatePicker) else None

    def stored(self, row):
        return self.model.data(self.model.index(row, 0), EDIT)


def type_over(editor, text):
    editor.selectAll()
    QTest.keyClick(editor, Qt.Key.Key_Delete)
    if text:
        QTest.keyClicks(editor, text)


def gone(editor):
    return wait_for(lambda: sip.isdeleted(editor))


class TestDelegate(PickerTestCase):

    def test_table_round_trip_keeps_the_value_kind(self):
        noon = QDateTime(QDate(2024, 3, 5), QTime(12, 30))
        rows = [
            # (model value, editor shows, typed (None: untouched), model holds after Enter)
            ('QDate', QDate(2024, 3, 5), '3/5/2024', '7/4/2024', QDate(2024, 7, 4)),
            ('QDate cleared', QDate(2024, 3, 5), '3/5/2024', '', QDate()),
            ('QDateTime keeps its time', noon, '3/5/2024', '7/4/2024', QDateTime(QDate(2024, 7, 4), QTime(12, 30))),
            ('ISO text', '2024-03-05', '3/5/2024', '7/4/2024', '2024-07-04'),
            ('ISO text with a time', '2024-03-05 08:00:00', '3/5/2024', '7/4/24', '2024-07-04 08:00:00'),
            ('ISO text cleared', '2024-03-05', '3/5/2024', '', None),
            ('untouched is not written', '2024-03-05', '3/5/2024', None, '2024-03-05'),
        ]
        for label, value, shown, typed, stored in rows:
            with self.subTest(label):
                # GIVEN a cell holding the value, edited with the delegate
                table = DateTable([value])
                written = QSignalSpy(table.model.dataChanged)
                editor = table.edit(0)
                # THEN the editor is a picker (made in C++, seen as one from Python) showing the date
                self.assertIs(type(editor), TKRDatePicker)
                self.assertEqual(editor.text(), shown)
                # WHEN the user types a date (or clears the box, or nothing) and presses Enter
                if typed is not None:
                    type_over(editor, typed)
                QTest.keyClick(editor, Qt.Key.Key_Return)
                self.assertTrue(gone(editor))
                # THEN the model holds the kind of value it held, an untouched cell unwritten
                now = table.stored(0)
                self.assertIs(type(now), type(stored))
                self.assertEqual(now, stored)
                self.assertEqual(len(written), 0 if typed is None else 1)
                self.assertEqual(self.messages.texts, [])
                table.view.close()

    def test_editors_copy_the_prototype(self):
        # GIVEN a delegate whose prototype writes day first, masked, with '.'
        table = DateTable([QDate(2024, 3, 5), QDate(1999, 12, 31)])
        prototype = table.dates.prototype()
        self.assertIs(type(prototype), TKRDatePicker)
        prototype.SetDateFormat(TCustomDatePicker.Tdateformat.ddmmyyyy)
        prototype.SetMasked(True)
        prototype.SetSep('.')
        prototype.OneClickOnly = True
        prototype.SetCutYear(50)
        # THEN the view shows the dates so
        self.assertEqual(table.dates.displayText(table.stored(0), QLocale.c()), '05.03.2024')
        # AND an editor carries the prototype's settings
        editor = table.edit(0)
        self.assertEqual((editor.DateFormat, editor.Masked, editor.Separator, editor.OneClickOnly, editor.CutYear),
                         (TCustomDatePicker.Tdateformat.ddmmyyyy, True, '.', True, 50))
        self.assertEqual(editor.text(), '05.03.2024')
        self.assertEqual(editor.correctionMode(), TCustomDatePicker.CorrectionMode.CorrectToPreviousValue)
        QTest.keyClick(editor, Qt.Key.Key_Escape)
        # AND month-year mode shows month and year
        prototype.SetHideDay(True)
        self.assertEqual(table.dates.displayText(table.stored(1), QLocale.c()), '12.1999')
        table.view.close()

    def test_impossible_date_keeps_the_models_date(self):
        # GIVEN a cell edited with a picker
        table = DateTable([QDate(2024, 3, 5), QDate(1999, 12, 31)])
        editor = table.edit(1)
        self.assertEqual(editor.text(), '12/31/1999')
        # WHEN the user types an impossible date over it and presses Enter
        type_over(editor, '2/30/2024')
        QTest.keyClick(editor, Qt.Key.Key_Return)
        # THEN the Python handler got the message once, and the model keeps its date
        self.assertTrue(gone(editor))
        self.assertEqual(self.messages.texts, ['2/30/2024 is not a valid date'])
        self.assertEqual(table.stored(1), QDate(1999, 12, 31))
        self.assertEqual(table.stored(0), QDate(2024, 3, 5))
        table.view.close()

    def test_helpers(self):
        self.assertEqual(kr.DateItemDelegate.dateOf(QDate(2024, 3, 5)), QDate(2024, 3, 5))
        self.assertEqual(kr.DateItemDelegate.dateOf('2024-03-05T10:00:00'), QDate(2024, 3, 5))
        self.assertEqual(kr.DateItemDelegate.dateOf(QDateTime(QDate(2024, 3, 5), QTime(1, 2))), QDate(2024, 3, 5))
        self.assertFalse(kr.DateItemDelegate.dateOf('soon').isValid())
        self.assertFalse(kr.DateItemDelegate.dateOf(None).isValid())
        self.assertEqual(kr.DateItemDelegate.valueLike('2024-01-01 08:00', QDate(2025, 2, 3)), '2025-02-03 08:00')
        self.assertEqual(kr.DateItemDelegate.valueLike(QDate(2024, 1, 1), QDate(2025, 2, 3)), QDate(2025, 2, 3))
        self.assertIsNone(kr.DateItemDelegate.valueLike('2024-01-01', QDate()))

    def test_mapper_round_trip(self):
        # GIVEN a form field mapped to a date column with the delegate
        model = QStandardItemModel(2, 1)
        model.setData(model.index(0, 0), '2024-03-05', EDIT)
        model.setData(model.index(1, 0), QDate(2001, 9, 11), EDIT)
        form = QWidget()
        layout = QVBoxLayout(form)
        due = TKRDatePicker(form)
        other = TKRDatePicker(form)
        layout.addWidget(due)
        layout.addWidget(other)
        mapper = QDataWidgetMapper(form)
        mapper.setModel(model)
        mapper.setItemDelegate(kr.DateItemDelegate(mapper))
        mapper.addMapping(due, 0)
        mapper.toFirst()
        form.show()
        QTest.qWaitForWindowExposed(form)
        form.activateWindow()
        QTest.qWaitForWindowActive(form)
        # THEN the field shows the model's date
        self.assertEqual(due.text(), '3/5/2024')
        # WHEN the user types another date and leaves the field
        due.setFocus()
        type_over(due, '4/6/2024')
        other.setFocus()
        # THEN the model holds it, as text as before
        self.assertEqual(model.data(model.index(0, 0), EDIT), '2024-04-06')
        # AND the next row comes as a date
        mapper.toNext()
        self.assertEqual(due.date(), QDate(2001, 9, 11))
        self.assertEqual(self.messages.texts, [])
        form.close()

    def test_python_subclass(self):
        class Marked(kr.DateItemDelegate):
            made = 0

            def createEditor(self, parent, option, index):
                editor = super().createEditor(parent, option, index)
                Marked.made += 1
                editor.setObjectName('marked')
                return editor

            def displayText(self, value, locale):
                return '[' + super().displayText(value, locale) + ']'

        table = DateTable([QDate(2024, 3, 5)], Marked)
        self.assertEqual(table.dates.displayText(QDate(2024, 3, 5), QLocale.c()), '[3/5/2024]')
        editor = table.edit(0)
        self.assertEqual((Marked.made, editor.objectName(), editor.text()), (1, 'marked', '3/5/2024'))
        type_over(editor, '7/4/2024')
        QTest.keyClick(editor, Qt.Key.Key_Return)
        self.assertTrue(gone(editor))
        self.assertEqual(table.stored(0), QDate(2024, 7, 4))
        table.view.close()


if __name__ == '__main__':
    unittest.main()
