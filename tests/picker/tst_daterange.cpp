// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// MinDate and MaxDate: a date outside them is refused like an impossible one, on every
// way in (typing, pasting, the program, item delegates, mappers), and item models keep
// their dates.
#include "krdateitemdelegate.h"
#include "pickerwindow.h"
#include "testmain.h"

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

KR_TEST_MAIN(tst_DateRange)
#include "tst_daterange.moc"
