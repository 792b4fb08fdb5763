// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// MinDate and MaxDate: a date outside them is refused like an impossible one, on every
// way in (typing, pasting, the program, item delegates, mappers), and item models keep
// their dates.
#include "krdateitemdelegate.h"
#include "pickerwindow.h"
#include "popupfixture.h"
#include "testmain.h"

#include <QAccessible>
#include <QClipboard>
#include <QDataWidgetMapper>
#include <QStandardItemModel>
#include <QTableView>

using namespace kr;
using namespace kr::test;

namespace {
const QDate minDate(2024, 3, 10);
const QDate maxDate(2024, 3, 20);
} // namespace

class tst_DateRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void outsideIsRefused_data();
    void outsideIsRefused();
    void limitsRefuseEachOther();
    void monthYearTakesMonthsInRange_data();
    void monthYearTakesMonthsInRange();
    void delegateKeepsTheModelDate_data();
    void delegateKeepsTheModelDate();
    void mapperKeepsTheModelDate();
    void popupOpensOnTheNearestDate_data();
    void popupOpensOnTheNearestDate();
    void popupStaysInRange_data();
    void popupStaysInRange();
    void unavailableDaysCannotBePicked();
};

void tst_DateRange::initTestCase()
{
    setTodayProvider([] { return QDate(2024, 3, 15); });
}

void tst_DateRange::outsideIsRefused_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("taken");
    for (const char *way : {"typed, Enter", "typed, focus loss", "pasted, Enter", "SetDate", "setDate"}) {
        QTest::addRow("%s, the first day", way) << QString::fromLatin1(way) << minDate << true;
        QTest::addRow("%s, the last day", way) << QString::fromLatin1(way) << maxDate << true;
        QTest::addRow("%s, the day before", way) << QString::fromLatin1(way) << minDate.addDays(-1) << false;
        QTest::addRow("%s, the day after", way) << QString::fromLatin1(way) << maxDate.addDays(1) << false;
    }
}

void tst_DateRange::outsideIsRefused()
{
    QFETCH(QString, way);
    QFETCH(QDate, date);
    QFETCH(bool, taken);
    // GIVEN a picker that takes 10 to 20 March 2024
    PickerWindow w;
    w.picker->SetMinDate(minDate);
    w.picker->SetMaxDate(maxDate);
    QCOMPARE(w.picker->dateRange().first, minDate);
    QCOMPARE(w.picker->dateRange().last, maxDate);
    const QString text = w.picker->date2str(QDateToDateTime(date));
    MessageCapture capture;
    // WHEN the date comes in
    if (way.startsWith(QLatin1String("typed"))) {
        w.type(text);
    } else if (way.startsWith(QLatin1String("pasted"))) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(w.picker, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("SetDate")) {
        w.picker->SetDate(QDateToDateTime(date));
    } else {
        w.picker->setDate(date);
    }
    if (way.endsWith(QLatin1String("Enter")))
        QTest::keyClick(w.picker, Qt::Key_Return);
    else if (way.endsWith(QLatin1String("focus loss")))
        w.other->setFocus(Qt::TabFocusReason);
    // THEN it is the box's date, or the message said it is out of range and the box is empty
    if (taken) {
        QCOMPARE(w.picker->date(), date);
        QCOMPARE(capture.messages, QStringList());
    } else {
        const QString named = way == QLatin1String("setDate") ? date.toString(Qt::ISODate) : text;
        QCOMPARE(capture.messages, QStringList{named + QStringLiteral(" is out of range")});
        QCOMPARE(w.picker->Text(), QString());
        QVERIFY(w.picker->date().isNull());
    }
}

void tst_DateRange::limitsRefuseEachOther()
{
    TKRDatePicker picker;
    picker.SetMaxDate(QDate(2024, 3, 20));
    // A MinDate after MaxDate is refused, and so is a MaxDate before MinDate.
    picker.SetMinDate(QDate(2024, 3, 21));
    QVERIFY(picker.MinDate.isNull());
    picker.SetMinDate(QDate(2024, 3, 20));
    QCOMPARE(picker.MinDate, QDate(2024, 3, 20));
    picker.SetMaxDate(QDate(2024, 3, 19));
    QCOMPARE(picker.MaxDate, QDate(2024, 3, 20));
    // A null date lifts a limit: the years 1-9999 remain.
    picker.setProperty("MaxDate", QDate());
    QVERIFY(picker.MaxDate.isNull());
    QCOMPARE(picker.dateRange().last, QDate(9999, 12, 31));
    picker.resetMinDate();
    QCOMPARE(picker.dateRange().first, QDate(1, 1, 1));
}

void tst_DateRange::monthYearTakesMonthsInRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    QTest::newRow("the first month") << "3/2024" << QDate(2024, 3, 1);
    QTest::newRow("the month before") << "2/2024" << QDate();
    QTest::newRow("the month after") << "4/2024" << QDate();
}

void tst_DateRange::monthYearTakesMonthsInRange()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    // GIVEN a month-year picker that takes 10 to 20 March 2024
    PickerWindow w;
    w.picker->SetHideDay(true);
    w.picker->SetMinDate(minDate);
    w.picker->SetMaxDate(maxDate);
    MessageCapture capture;
    // WHEN the user types a month and presses Enter
    w.type(typed);
    QTest::keyClick(w.picker, Qt::Key_Return);
    // THEN a month with a day in range is taken, day 1 included
    QCOMPARE(w.picker->date(), date);
    QCOMPARE(capture.messages.size(), date.isValid() ? 0 : 1);
}

void tst_DateRange::delegateKeepsTheModelDate_data()
{
    QTest::addColumn<QDate>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QDate>("after");
    QTest::newRow("typed outside") << QDate(2024, 3, 15) << "3/25/2024"
                                   << QStringList{QStringLiteral("3/25/2024 is out of range")} << QDate(2024, 3, 15);
    QTest::newRow("typed inside") << QDate(2024, 3, 15) << "3/12/2024" << QStringList() << QDate(2024, 3, 12);
    // The model's date is outside the limits: said as the editor opens, and kept.
    QTest::newRow("stored outside, untouched") << QDate(2023, 1, 1) << ""
                                               << QStringList{QStringLiteral("2023-01-01 is out of range")}
                                               << QDate(2023, 1, 1);
}

void tst_DateRange::delegateKeepsTheModelDate()
{
    QFETCH(QDate, stored);
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(QDate, after);
    // GIVEN a table whose pickers take 10 to 20 March 2024
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), stored);
    DateItemDelegate delegate;
    delegate.prototype()->SetMinDate(minDate);
    delegate.prototype()->SetMaxDate(maxDate);
    QTableView view;
    view.setItemDelegate(&delegate);
    view.setModel(&model);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    MessageCapture capture;
    // WHEN the user edits the cell (or leaves it as it is) and presses Enter
    view.edit(model.index(0, 0));
    QPointer<TKRDatePicker> editor = view.viewport()->findChild<TKRDatePicker *>();
    QVERIFY(editor);
    QCOMPARE(editor->MinDate, minDate);
    editor->setFocus();
    if (!typed.isEmpty()) {
        editor->selectAll();
        QTest::keyClicks(editor, typed);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!editor);
    // THEN the message came once where the date was outside, and the model holds its date
    QCOMPARE(capture.messages, messages);
    QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toDate(), after);
}

void tst_DateRange::mapperKeepsTheModelDate()
{
    // GIVEN a form field that takes 10 to 20 March 2024, bound to a model holding the 15th
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QDate(2024, 3, 15));
    PickerWindow w;
    w.picker->SetMinDate(minDate);
    w.picker->SetMaxDate(maxDate);
    QDataWidgetMapper mapper;
    mapper.setItemDelegate(new DateItemDelegate(&mapper));
    mapper.setModel(&model);
    mapper.addMapping(w.picker, 0);
    mapper.toFirst();
    MessageCapture capture;
    // WHEN the user types a date outside and leaves the field
    w.picker->selectAll();
    w.type(QStringLiteral("4/1/2024"));
    w.other->setFocus(Qt::TabFocusReason);
    // THEN the message says so, the field shows the model's date again, which it keeps
    QCOMPARE(capture.messages, QStringList{QStringLiteral("4/1/2024 is out of range")});
    QCOMPARE(w.picker->Text(), QStringLiteral("3/15/2024"));
    QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toDate(), QDate(2024, 3, 15));
}

void tst_DateRange::popupOpensOnTheNearestDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("opensOn");
    QTest::newRow("inside") << "3/12/2024" << QDate(2024, 3, 12);
    QTest::newRow("before") << "1/1/2024" << minDate;
    QTest::newRow("after") << "12/31/2024" << maxDate;
    // Today (15 March) is inside.
    QTest::newRow("empty") << "" << QDate(2024, 3, 15);
}

void tst_DateRange::popupOpensOnTheNearestDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, opensOn);
    // GIVEN a picker that takes 10 to 20 March 2024, holding the row's text
    PopupFixture f;
    f.picker->SetMinDate(minDate);
    f.picker->SetMaxDate(maxDate);
    f.picker->SetText(text);
    MessageCapture capture;
    // WHEN the popup opens
    QDate shown;
    DateRange offered;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        shown = DateTimeToQDate(popup->Cal1->Date());
        offered = popup->Cal1->dateRange();
    });
    // THEN its grid offers the picker's dates and shows the nearest of them; the box's date
    // outside them is shown by that, not by a message
    QCOMPARE(offered.first, minDate);
    QCOMPARE(offered.last, maxDate);
    QCOMPARE(shown, opensOn);
    QCOMPARE(capture.messages, QStringList());
    QCOMPARE(f.picker->Text(), text);
}

void tst_DateRange::popupStaysInRange_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QDate>("to");
    // Year steps: into a year the range only partly holds, at its nearest day.
    const QDate first(2024, 3, 10), last(2025, 9, 20);
    QTest::newRow("previous month into the first month") << QDate(2024, 4, 5) << "month back" << first;
    QTest::newRow("previous month past the first") << first << "month back" << first;
    QTest::newRow("next year into the last year") << QDate(2024, 11, 1) << "year on" << last;
    QTest::newRow("next year past the last") << QDate(2025, 2, 1) << "year on" << QDate(2025, 2, 1);
    QTest::newRow("next month, a day in range") << QDate(2025, 8, 25) << "month on" << last;
    QTest::newRow("left from the first day") << first << "Left" << first;
    QTest::newRow("Home in the first month") << QDate(2024, 3, 25) << "Home" << first;
    QTest::newRow("End in the last month") << QDate(2025, 9, 1) << "End" << last;
    QTest::newRow("Page Down past the last") << last << "Page Down" << last;
}

void tst_DateRange::popupStaysInRange()
{
    QFETCH(QDate, from);
    QFETCH(QString, how);
    QFETCH(QDate, to);
    // GIVEN a popup that offers 10 March 2024 to 20 September 2025
    PopupFixture f;
    f.picker->SetMinDate(QDate(2024, 3, 10));
    f.picker->SetMaxDate(QDate(2025, 9, 20));
    f.picker->setDate(from);
    QDate shown;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        // WHEN the user moves with the buttons, the form's keys or the grid's keys
        if (how == QLatin1String("month back"))
            QTest::mouseClick(popup->BtnLeftM, Qt::LeftButton);
        else if (how == QLatin1String("month on"))
            QTest::mouseClick(popup->BtnRightM, Qt::LeftButton);
        else if (how == QLatin1String("year on"))
            QTest::keyClick(popup->Cal1, Qt::Key_Right, Qt::AltModifier);
        else if (how == QLatin1String("Left"))
            QTest::keyClick(popup->Cal1, Qt::Key_Left);
        else if (how == QLatin1String("Home"))
            QTest::keyClick(popup->Cal1, Qt::Key_Home);
        else if (how == QLatin1String("End"))
            QTest::keyClick(popup->Cal1, Qt::Key_End);
        else
            QTest::keyClick(popup->Cal1, Qt::Key_PageDown);
        shown = DateTimeToQDate(popup->Cal1->Date());
    });
    // THEN the grid stops at the limits
    QCOMPARE(shown, to);
}

void tst_DateRange::unavailableDaysCannotBePicked()
{
    // GIVEN a one-click popup that offers 10 to 20 March 2024, opened on the 15th
    PopupFixture f;
    f.picker->OneClickOnly = true;
    f.picker->SetMinDate(minDate);
    f.picker->SetMaxDate(maxDate);
    QSignalSpy edited(f.picker, &TCustomDatePicker::dateEdited);
    QImage painted;
    QAccessible::State fifth, fifteenth;
    bool stillOpen = false;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        painted = popup->Cal1->grab().toImage();
        // Screen readers hear the days outside as unavailable.
        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(popup->Cal1);
        QAccessibleTableInterface *table = grid ? grid->tableInterface() : nullptr;
        QVERIFY(table);
        for (int i = 0; i < grid->childCount(); ++i) {
            QAccessibleInterface *cell = grid->child(i);
            if (cell && cell->text(QAccessible::Name) == QLocale().toString(QDate(2024, 3, 5), QLocale::LongFormat))
                fifth = cell->state();
            if (cell && cell->text(QAccessible::Name) == QLocale().toString(QDate(2024, 3, 15), QLocale::LongFormat))
                fifteenth = cell->state();
        }
        // WHEN the user clicks the 5th, outside the range
        QTest::mouseClick(popup->Cal1, Qt::LeftButton, Qt::NoModifier, popup->Cal1->dayRect(5).center());
        stillOpen = popup->isVisible();
        QCOMPARE(DateTimeToQDate(popup->Cal1->Date()), QDate(2024, 3, 15));
    });
    // THEN nothing was picked: the popup stayed open on the 15th, and nothing was written
    QVERIFY(stillOpen);
    QCOMPARE(edited.count(), 0);
    QVERIFY(fifth.disabled && !fifth.selectable);
    QVERIFY(!fifteenth.disabled && fifteenth.selectable && fifteenth.selected);
    QVERIFY(!painted.isNull());
}

KR_TEST_MAIN(tst_DateRange)
#include "tst_daterange.moc"
