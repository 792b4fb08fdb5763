// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krdatetime.h"
#include "krkeys.h"

#include <QtTest>

using namespace kr;

class TestDateTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodeDecode_data();
    void encodeDecode();
    void encodeRefuses_data();
    void encodeRefuses();
    void decodeTruncatesTowardZero();
    void todayIsInjectable();
    void qdateConversion_data();
    void qdateConversion();
    void keyTranslation_data();
    void keyTranslation();
    void shiftTranslation();
};

void TestDateTime::encodeDecode_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("serial");
    QTest::newRow("epoch") << 1899 << 12 << 30 << 0.0;
    QTest::newRow("day after") << 1899 << 12 << 31 << 1.0;
    QTest::newRow("1900") << 1900 << 1 << 1 << 2.0;
    QTest::newRow("y2k") << 2000 << 1 << 1 << 36526.0;
    QTest::newRow("leap day") << 2024 << 2 << 29 << 45351.0;
    QTest::newRow("year 1") << 1 << 1 << 1 << -693593.0;
    QTest::newRow("year 9999") << 9999 << 12 << 31 << 2958465.0;
}

void TestDateTime::encodeDecode()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(double, serial);
    QCOMPARE(EncodeDate(year, month, day), serial);
    int y = 0, m = 0, d = 0;
    DecodeDate(serial, y, m, d);
    QCOMPARE(y, year);
    QCOMPARE(m, month);
    QCOMPARE(d, day);
}

void TestDateTime::encodeRefuses_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::newRow("year 0") << 0 << 1 << 1;
    QTest::newRow("year 10000") << 10000 << 1 << 1;
    QTest::newRow("month 13") << 2024 << 13 << 1;
    QTest::newRow("29 Feb 1900") << 1900 << 2 << 29;
    QTest::newRow("day 0") << 2024 << 1 << 0;
}

void TestDateTime::encodeRefuses()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    TDateTime result = 123;
    QVERIFY(!TryEncodeDate(year, month, day, result));
    QCOMPARE(result, 123.0);
    bool thrown = false;
    try {
        EncodeDate(year, month, day);
    } catch (const EConvertError &) {
        thrown = true;
    }
    QVERIFY(thrown);
}

void TestDateTime::decodeTruncatesTowardZero()
{
    int y = 0, m = 0, d = 0;
    DecodeDate(-1.25, y, m, d);
    QCOMPARE(QDate(y, m, d), QDate(1899, 12, 29));
    DecodeDate(45351.99, y, m, d);
    QCOMPARE(QDate(y, m, d), QDate(2024, 2, 29));
}

void TestDateTime::qdateConversion_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<QDate>("date");
    // The serial 0 is the empty date, a null QDate, both ways.
    QTest::newRow("empty date") << 0.0 << QDate();
    QTest::newRow("day before") << -1.0 << QDate(1899, 12, 29);
    QTest::newRow("day after") << 1.0 << QDate(1899, 12, 31);
    QTest::newRow("leap day") << 45351.0 << QDate(2024, 2, 29);
    QTest::newRow("year 1") << -693593.0 << QDate(1, 1, 1);
    QTest::newRow("year 9999") << 2958465.0 << QDate(9999, 12, 31);
}

void TestDateTime::qdateConversion()
{
    QFETCH(double, serial);
    QFETCH(QDate, date);
    QCOMPARE(DateTimeToQDate(serial), date);
    QCOMPARE(DateTimeToQDate(serial).isNull(), date.isNull());
    QCOMPARE(QDateToDateTime(date), serial);
    // A time of day (away from zero, as serials before the epoch carry it) stays out of it.
    if (serial != 0)
        QCOMPARE(DateTimeToQDate(serial + (serial < 0 ? -0.75 : 0.75)), date);
}

void TestDateTime::todayIsInjectable()
{
    setTodayProvider([] { return QDate(2024, 3, 15); });
    QCOMPARE(Date(), EncodeDate(2024, 3, 15));
    setTodayProvider({});
    QCOMPARE(DateTimeToQDate(Date()), QDate::currentDate());
}

void TestDateTime::keyTranslation_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("code");
    QTest::newRow("return") << int(Qt::Key_Return) << 13;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << 13;
    QTest::newRow("escape") << int(Qt::Key_Escape) << 27;
    QTest::newRow("left") << int(Qt::Key_Left) << 37;
    QTest::newRow("down") << int(Qt::Key_Down) << 40;
    QTest::newRow("F1") << int(Qt::Key_F1) << 112;
    QTest::newRow("F4") << int(Qt::Key_F4) << 115;
    QTest::newRow("F12") << int(Qt::Key_F12) << 123;
    QTest::newRow("F13 has none") << int(Qt::Key_F13) << 0;
    QTest::newRow("A") << int(Qt::Key_A) << 65;
}

void TestDateTime::keyTranslation()
{
    QFETCH(int, qtKey);
    QFETCH(int, code);
    QCOMPARE(int(virtualKey(qtKey)), code);
}

void TestDateTime::shiftTranslation()
{
    QCOMPARE(shiftState(Qt::NoModifier), TShiftState(0));
    QCOMPARE(shiftState(Qt::ShiftModifier), TShiftState(ssShift));
    QCOMPARE(shiftState(Qt::AltModifier), TShiftState(ssAlt));
    QCOMPARE(shiftState(Qt::ControlModifier | Qt::KeypadModifier), TShiftState(ssCtrl));
    QCOMPARE(shiftState(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier), TShiftState(7));
}

QTEST_GUILESS_MAIN(TestDateTime)
#include "tst_datetime.moc"
