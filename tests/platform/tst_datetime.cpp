// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krdatetime.h"
#include "krkeys.h"
#include "testmain.h"

#include <QtTest>

using namespace kr;

// Checks the date serials and key codes that the rest of the library builds on. A serial is a
// double that counts days from 30 December 1899, and the tests take it through EncodeDate,
// DecodeDate and the two QDate conversions, with the edges of the year range included. The key
// tests pin virtualKey and shiftState to fixed numbers. Qt Test fills a table from each _data
// slot, then runs the slot of the same name once per row. The tests share no fixture, but the
// today provider is global and has to be put back.
class tst_DateTime : public QObject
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
    void keypadKeys_data();
    void keypadKeys();
    void shiftTranslation();
};

void tst_DateTime::encodeDecode_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("serial");
    // Day zero is 30 December 1899, so 1 January 1900 is 2, and earlier dates are negative.
    QTest::newRow("epoch") << 1899 << 12 << 30 << 0.0;
    QTest::newRow("day after") << 1899 << 12 << 31 << 1.0;
    QTest::newRow("1900") << 1900 << 1 << 1 << 2.0;
    QTest::newRow("y2k") << 2000 << 1 << 1 << 36526.0;
    QTest::newRow("leap day") << 2024 << 2 << 29 << 45351.0;
    QTest::newRow("year 1") << 1 << 1 << 1 << -693593.0;
    QTest::newRow("year 9999") << 9999 << 12 << 31 << 2958465.0;
}

void tst_DateTime::encodeDecode()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(double, serial);
    // Each row is checked both ways, so an offset in one direction cannot be hidden by the same
    // offset in the other.
    QCOMPARE(EncodeDate(year, month, day), serial);
    int y = 0, m = 0, d = 0;
    DecodeDate(serial, y, m, d);
    QCOMPARE(y, year);
    QCOMPARE(m, month);
    QCOMPARE(d, day);
}

void tst_DateTime::encodeRefuses_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::newRow("year 0") << 0 << 1 << 1;
    QTest::newRow("year 10000") << 10000 << 1 << 1;
    QTest::newRow("month 13") << 2024 << 13 << 1;
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, unlike 2024 in the table
    // above.
    QTest::newRow("29 Feb 1900") << 1900 << 2 << 29;
    QTest::newRow("day 0") << 2024 << 1 << 0;
}

void tst_DateTime::encodeRefuses()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    // The 123 is a marker: a refused date must leave the output argument as it was, not zero it.
    TDateTime result = 123;
    QVERIFY(!TryEncodeDate(year, month, day, result));
    QCOMPARE(result, 123.0);
    bool thrown = false;
    try {
        // The same bad date makes the throwing form raise EConvertError, where the Try form
        // returns false.
        EncodeDate(year, month, day);
    } catch (const EConvertError &) {
        thrown = true;
    }
    QVERIFY(thrown);
}

void tst_DateTime::decodeTruncatesTowardZero()
{
    int y = 0, m = 0, d = 0;
    // The fraction is dropped toward zero: -1.25 becomes -1, which is 29 December. Rounding down
    // would give -2, the 28th.
    DecodeDate(-1.25, y, m, d);
    QCOMPARE(QDate(y, m, d), QDate(1899, 12, 29));
    DecodeDate(45351.99, y, m, d);
    QCOMPARE(QDate(y, m, d), QDate(2024, 2, 29));
}

void tst_DateTime::qdateConversion_data()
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

void tst_DateTime::qdateConversion()
{
    QFETCH(double, serial);
    QFETCH(QDate, date);
    QCOMPARE(DateTimeToQDate(serial), date);
    QCOMPARE(DateTimeToQDate(serial).isNull(), date.isNull());
    // A null QDate must come back as 0. DecodeDate, by contrast, reads 0 as the real day 30
    // December 1899.
    QCOMPARE(QDateToDateTime(date), serial);
    // A time of day (away from zero, as serials before the epoch carry it) stays out of it.
    if (serial != 0)
        QCOMPARE(DateTimeToQDate(serial + (serial < 0 ? -0.75 : 0.75)), date);
}

void tst_DateTime::todayIsInjectable()
{
    setTodayProvider([] { return QDate(2024, 3, 15); });
    QCOMPARE(Date(), EncodeDate(2024, 3, 15));
    // An empty provider brings back the system date, which the next line relies on. The provider
    // outlives this test, so the fixed date would otherwise leak into later callers of Date().
    setTodayProvider({});
    QCOMPARE(DateTimeToQDate(Date()), QDate::currentDate());
}

void tst_DateTime::keyTranslation_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("code");
    // The cast is needed because the column was declared as int, and Qt Test checks the type of
    // each value streamed into a row.
    QTest::newRow("return") << int(Qt::Key_Return) << 13;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << 13;
    QTest::newRow("escape") << int(Qt::Key_Escape) << 27;
    QTest::newRow("left") << int(Qt::Key_Left) << 37;
    QTest::newRow("down") << int(Qt::Key_Down) << 40;
    QTest::newRow("F1") << int(Qt::Key_F1) << 112;
    QTest::newRow("F4") << int(Qt::Key_F4) << 115;
    QTest::newRow("F12") << int(Qt::Key_F12) << 123;
    // Function keys run on without a gap from F1 at 112, so F13 is 112 + 12 = 124 and F24 is 112 +
    // 23 = 135.
    QTest::newRow("F13") << int(Qt::Key_F13) << 124;
    QTest::newRow("F24") << int(Qt::Key_F24) << 135;
    QTest::newRow("A") << int(Qt::Key_A) << 65;
    // Keys without a code of their own used to skip the key handlers altogether.
    QTest::newRow("slash") << int(Qt::Key_Slash) << 191;
    // A shifted character reports the key it is typed with: the question mark shares 191 with the
    // slash, and the exclamation mark gives 49, the code of the digit 1.
    QTest::newRow("question mark") << int(Qt::Key_Question) << 191;
    QTest::newRow("minus") << int(Qt::Key_Minus) << 189;
    QTest::newRow("period") << int(Qt::Key_Period) << 190;
    QTest::newRow("comma") << int(Qt::Key_Comma) << 188;
    QTest::newRow("colon") << int(Qt::Key_Colon) << 186;
    QTest::newRow("exclamation mark") << int(Qt::Key_Exclam) << 49;
    QTest::newRow("shift") << int(Qt::Key_Shift) << 16;
    QTest::newRow("control") << int(Qt::Key_Control) << 17;
    QTest::newRow("alt") << int(Qt::Key_Alt) << 18;
    QTest::newRow("caps lock") << int(Qt::Key_CapsLock) << 20;
    QTest::newRow("menu") << int(Qt::Key_Menu) << 93;
    // 255 is the common fallback, also given to letters outside A-Z. It is not 0, the value a
    // form's key handler sets to stop a key.
    QTest::newRow("unknown key") << int(Qt::Key_unknown) << 255;
    QTest::newRow("letter outside A-Z") << int(Qt::Key_Adiaeresis) << 255;
}

void tst_DateTime::keyTranslation()
{
    QFETCH(int, qtKey);
    QFETCH(int, code);
    QCOMPARE(int(virtualKey(qtKey)), code);
    // Without the keypad flag the two forms agree.
    QCOMPARE(int(virtualKey(qtKey, Qt::ShiftModifier)), code);
}

void tst_DateTime::keypadKeys_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("code");
    // With the keypad flag digits count up from 96, so 9 is 105. The operators also differ from
    // the main keys, such as minus with 109 instead of 189, while Enter stays 13.
    QTest::newRow("0") << int(Qt::Key_0) << 96;
    QTest::newRow("9") << int(Qt::Key_9) << 105;
    QTest::newRow("*") << int(Qt::Key_Asterisk) << 106;
    QTest::newRow("+") << int(Qt::Key_Plus) << 107;
    QTest::newRow("-") << int(Qt::Key_Minus) << 109;
    QTest::newRow(".") << int(Qt::Key_Period) << 110;
    QTest::newRow("/") << int(Qt::Key_Slash) << 111;
    QTest::newRow("enter") << int(Qt::Key_Enter) << 13;
}

void tst_DateTime::keypadKeys()
{
    QFETCH(int, qtKey);
    QFETCH(int, code);
    QCOMPARE(int(virtualKey(qtKey, Qt::KeypadModifier)), code);
}

void tst_DateTime::shiftTranslation()
{
    QCOMPARE(shiftState(Qt::NoModifier), TShiftState(0));
    QCOMPARE(shiftState(Qt::ShiftModifier), TShiftState(ssShift));
    QCOMPARE(shiftState(Qt::AltModifier), TShiftState(ssAlt));
    // The keypad flag adds nothing to the shift state; only virtualKey takes account of it.
    QCOMPARE(shiftState(Qt::ControlModifier | Qt::KeypadModifier), TShiftState(ssCtrl));
    // All three modifiers together fill the low three bits, which makes 7.
    QCOMPARE(shiftState(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier), TShiftState(7));
}

KR_TEST_GUILESS_MAIN(tst_DateTime)
#include "tst_datetime.moc"
