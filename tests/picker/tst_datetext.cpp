// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The date text rules on their own, without a widget or an application object: digit
// groups, the pivot year, validity, month lengths, the three date orders, writing with
// padding and separator, month and year, the masks, the verdict at the end of an edit and
// its message, stepping a group, month names.
#include "krdatetext.h"
#include "testmain.h"

#include <QtTest>

// Order travels through QVariant in the tables below, by addColumn<Order>() and QFETCH(Order,
// ...), so it is declared as a meta type. The macro has to stand at global scope, outside any
// namespace, and before the first use.
Q_DECLARE_METATYPE(kr::datetext::Order)
#include <climits>
#include <limits>

using namespace kr;
using namespace kr::datetext;

namespace {
// Turns a serial back into a QDate for comparing. Serial 0 means "no date" and becomes a null
// QDate, so a table row can state an empty result as QDate() instead of as 30 December 1899.
QDate dateOf(TDateTime serial)
{
    return serial == 0 ? QDate() : DateTimeToQDate(serial);
}

// Builds a Format from the fields a test cares about. The default cut year of 30 matches the 30
// passed straight to readDate() and readMonthYear() below; the comparisons between the two ways of
// reading depend on both being equal.
Format format(Order order, bool masked = false, QChar separator = u'/', quint16 cutYear = 30)
{
    Format f;
    f.order = order;
    f.masked = masked;
    f.separator = separator;
    f.cutYear = cutYear;
    return f;
}

// The two tails a message can end with. message() gets both and picks one by the fault, so they
// must differ for the test to tell which was taken.
const QString invalidTail = QStringLiteral("is not a valid date");
const QString rangeTail = QStringLiteral("is out of range");
// Short names that keep the table rows readable. The readDate() pair has QDate variables or
// columns called monthFirst and dayFirst, and the fetched ones hide these constants there.
constexpr Order monthFirst = Order::MonthDayYear;
constexpr Order dayFirst = Order::DayMonthYear;
constexpr Order yearFirst = Order::YearMonthDay;
} // namespace

// QTest runs each slot once for every row that the slot of the same name ending in _data has
// added, and the _data slots are not tests themselves. Many slots share their name with the
// function they test, so inside a member an unqualified call would find the slot; that is why
// those calls are written with kr::datetext:: in full, while read(), write() or groupAt() need no
// prefix.
class tst_DateText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readDate_data();
    void readDate();
    void readYearFirst_data();
    void readYearFirst();
    void cutYear_data();
    void cutYear();
    void digitGroups_data();
    void digitGroups();
    void message_data();
    void message();
    void accept_data();
    void accept();
    void daysInMonth_data();
    void daysInMonth();
    void writeDate_data();
    void writeDate();
    void outOfRangeDatesWriteTheEmptyForm_data();
    void outOfRangeDatesWriteTheEmptyForm();
    void readMonthYear_data();
    void readMonthYear();
    void modeChange_data();
    void modeChange();
    void continuesAsFullDate_data();
    void continuesAsFullDate();
    void writeMonthYear_data();
    void writeMonthYear();
    void writtenDatesReadBack_data();
    void writtenDatesReadBack();
    void spreadOfDatesReadsBack_data();
    void spreadOfDatesReadsBack();
    void separators_data();
    void separators();
    void maskDigits_data();
    void maskDigits();
    void padded_data();
    void padded();
    void monthNames_data();
    void monthNames();
    void masks_data();
    void masks();
    void monthYearPart_data();
    void monthYearPart();
    void groups_data();
    void groups();
    void step_data();
    void step();
};

// Each row gives one text and what it reads as in both orders. There are three outcomes: a date,
// no date with the invalid flag set, and no date without the flag. The last is for texts that lack
// a group a date needs, which is not counted as a mistake.
void tst_DateText::readDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("monthFirst");
    QTest::addColumn<QDate>("dayFirst");
    QTest::addColumn<bool>("monthFirstInvalid");
    QTest::addColumn<bool>("dayFirstInvalid");
    const QDate none;
    QTest::newRow("3/4/5") << "3/4/5" << QDate(2005, 3, 4) << QDate(2005, 4, 3) << false << false;
    QTest::newRow("3/4/05") << "3/4/05" << QDate(2005, 3, 4) << QDate(2005, 4, 3) << false << false;
    // With the cut at 30, a year of one or two digits below it belongs to the 2000s and any other
    // to the 1900s: 29 gives 2029, and 30 in the next row gives 1930.
    QTest::newRow("3/4/29") << "3/4/29" << QDate(2029, 3, 4) << QDate(2029, 4, 3) << false << false;
    QTest::newRow("3/4/30") << "3/4/30" << QDate(1930, 3, 4) << QDate(1930, 4, 3) << false << false;
    // A year of three digits gets 1000 added and the cut plays no part: 999 gives 1999 and 123
    // gives 1123.
    QTest::newRow("3/4/999") << "3/4/999" << QDate(1999, 3, 4) << QDate(1999, 4, 3) << false << false;
    QTest::newRow("3/4/123") << "3/4/123" << QDate(1123, 3, 4) << QDate(1123, 4, 3) << false << false;
    // A missing year reads as 2000, the same as a single 0. Day and month have no such default.
    QTest::newRow("3/4") << "3/4" << QDate(2000, 3, 4) << QDate(2000, 4, 3) << false << false;
    QTest::newRow("3/4/0") << "3/4/0" << QDate(2000, 3, 4) << QDate(2000, 4, 3) << false << false;
    // A group keeps its first four digits, so 20051 is cut to 2005 rather than refused.
    QTest::newRow("fifth year digit") << "3/4/20051" << QDate(2005, 3, 4) << QDate(2005, 4, 3) << false << false;
    QTest::newRow("dots") << "3.4.2005" << QDate(2005, 3, 4) << QDate(2005, 4, 3) << false << false;
    QTest::newRow("dashes") << "3-4-2005" << QDate(2005, 3, 4) << QDate(2005, 4, 3) << false << false;
    // Day first, the 31 lands in the month group, so the same text is a date in one order and
    // invalid in the other.
    QTest::newRow("12/31/2004") << "12/31/2004" << QDate(2004, 12, 31) << none << false << true;
    QTest::newRow("2/29/2000") << "2/29/2000" << QDate(2000, 2, 29) << none << false << true;
    QTest::newRow("2/29/1900") << "2/29/1900" << none << none << true << true;
    // A typed 0 is a filled group with an impossible value, so it is invalid. A group without
    // digits would only make the text incomplete.
    QTest::newRow("0/4/2005") << "0/4/2005" << none << none << true << true;
    // The first group is cut to 1234, which is neither a month nor a day, so both orders report
    // it.
    QTest::newRow("12345/6/7") << "12345/6/7" << none << none << true << true;
    QTest::newRow("empty") << "" << none << none << false << false;
    QTest::newRow("blank mask form") << "  /  /    " << none << none << false << false;
    // One group alone leaves the day or month unfilled. That gives no date but no fault either, so
    // the user is not told off for it.
    QTest::newRow("2005") << "2005" << none << none << false << false;
    // The second slash opens an empty group, so the three groups are 3, nothing and 4, and the 5
    // is dropped as a fourth.
    QTest::newRow("3//4/5") << "3//4/5" << none << none << false << false;
    // The blank is a non-digit and opens a group, which leaves the first group empty and shifts 3
    // and 4 along by one.
    QTest::newRow("leading blank") << " 3/4/5" << none << none << false << false;
    // 30 December 1899 has the empty date's serial: a day the box cannot hold.
    QTest::newRow("epoch is reported") << "12/30/1899" << none << none << true << true;
    QTest::newRow("epoch, day first") << "30/12/1899" << none << none << true << true;
    // Serials below zero are real dates; only 0 itself stands for none. A check such as serial > 0
    // in place of serial != 0 would lose this day.
    QTest::newRow("day before the epoch") << "12/29/1899" << QDate(1899, 12, 29) << none << false << true;
    // The run is cut after four digits, so its length can't overflow an int, and what remains is a
    // single group.
    QTest::newRow("60 digits") << QString(60, QLatin1Char('1')) << none << none << false << false;
    // Four digits are taken as the year they spell, so 0000 is year 0 and invalid, whereas the
    // single 0 further up means 2000.
    QTest::newRow("year 0000") << "1/1/0000" << none << none << true << true;
    // Digits of other scripts are no date digits: each one opens a group of its own.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\xd9\xa3/\xd9\xa4/2005") << none << none << false << false;
}

void tst_DateText::readDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, monthFirst);
    QFETCH(QDate, dayFirst);
    QFETCH(bool, monthFirstInvalid);
    QFETCH(bool, dayFirstInvalid);
    for (const bool first : {true, false}) {
        // The enumerators are spelled out because the fetched QDate variables hide the short names
        // monthFirst and dayFirst in this function.
        const Order order = first ? Order::MonthDayYear : Order::DayMonthYear;
        const Reading r = kr::datetext::readDate(text, order, 30);
        QCOMPARE(dateOf(r.date), first ? monthFirst : dayFirst);
        QCOMPARE(r.invalid, first ? monthFirstInvalid : dayFirstInvalid);
        // The same reading through the mode switch.
        const Reading same = read(text, false, format(order));
        // The serials are compared directly here, so a difference that dateOf() might level out,
        // such as a stray fraction of a day, would show.
        QCOMPARE(same.date, r.date);
        QCOMPARE(same.invalid, r.invalid);
    }
}

// Year first, a date needs month and day groups, or exactly eight digits in one run. The year
// group follows the same rules as in the other orders: 24 gives 2024, 30 gives 1930, 999 gives
// 1999.
void tst_DateText::readYearFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("invalid");
    const QDate none;
    QTest::newRow("ISO 8601") << "2024-03-15" << QDate(2024, 3, 15) << false;
    QTest::newRow("unpadded") << "2024/3/5" << QDate(2024, 3, 5) << false;
    QTest::newRow("two-digit year") << "24-3-15" << QDate(2024, 3, 15) << false;
    QTest::newRow("two-digit year past the cut") << "30-3-15" << QDate(1930, 3, 15) << false;
    QTest::newRow("three-digit year") << "999-1-2" << QDate(1999, 1, 2) << false;
    // The leading dash leaves the year group empty, and an empty year reads as 2000, just as it
    // does when the year comes last.
    QTest::newRow("no year") << "-3-15" << QDate(2000, 3, 15) << false;
    // The group 031 reads as month 31, which does not exist. QDate(2024, 31, 15) is a null date
    // for the same reason, so it compares equal to the empty result.
    QTest::newRow("fifth month digit dropped") << "2024-031-15" << QDate(2024, 31, 15) << true;
    // Digit groups alone would keep only 2024 of this run, so the compact form is split by
    // position: 2024, 03, 15.
    QTest::newRow("compact") << "20240315" << QDate(2024, 3, 15) << false;
    QTest::newRow("compact impossible") << "20240230" << none << true;
    // Split by position this is year 0000, month 01, day 01. All eight digits are there, so it
    // counts as a complete but impossible date.
    QTest::newRow("compact year 0") << "00000101" << none << true;
    // Seven or nine digits do not qualify as the compact form. They count as one group, a year
    // without month and day, and so give no date and no fault.
    QTest::newRow("seven digits are no compact date") << "2024031" << none << false;
    QTest::newRow("nine digits neither") << "202403151" << none << false;
    QTest::newRow("no day") << "2024-3" << none << false;
    QTest::newRow("year alone") << "2024" << none << false;
    QTest::newRow("impossible") << "2024-02-30" << none << true;
    QTest::newRow("month 13") << "2024-13-01" << none << true;
    QTest::newRow("year 0000") << "0000-01-01" << none << true;
    QTest::newRow("blank mask form") << "    -  -  " << none << false;
    // The dash opens the second group and the blank after it the third, so the month stays empty
    // and 3 lands in the day group. The text is incomplete, not invalid.
    QTest::newRow("partly filled mask") << "2024- 3- 5" << none << false;
}

void tst_DateText::readYearFirst()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(bool, invalid);
    const Reading r = kr::datetext::readDate(text, yearFirst, 30);
    QCOMPARE(dateOf(r.date), date);
    QCOMPARE(r.invalid, invalid);
}

// A two-digit year below the cut goes to 20xx, the rest to 19xx. A cut of 0 therefore sends every
// such year to the 1900s and a cut of 100 or more sends them all to the 2000s; 65535 is the
// largest value a quint16 can hold.
void tst_DateText::cutYear_data()
{
    QTest::addColumn<int>("cutYear");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("year");
    QTest::newRow("cut 0, 00") << 0 << "1/1/00" << 1900;
    QTest::newRow("cut 0, 29") << 0 << "1/1/29" << 1929;
    QTest::newRow("cut 100, 99") << 100 << "1/1/99" << 2099;
    QTest::newRow("cut 65535, 99") << 65535 << "1/1/99" << 2099;
    QTest::newRow("cut 50, 49") << 50 << "1/1/49" << 2049;
    QTest::newRow("cut 50, 50") << 50 << "1/1/50" << 1950;
}

void tst_DateText::cutYear()
{
    QFETCH(int, cutYear);
    QFETCH(QString, text);
    QFETCH(int, year);
    // The column is an int, and QFETCH needs the same type as the column, so the value is narrowed
    // to quint16 only here.
    QCOMPARE(dateOf(kr::datetext::readDate(text, monthFirst, quint16(cutYear)).date), QDate(year, 1, 1));
    // Year first, the same year table reads the first group.
    const QString yearFirstText = text.section(QLatin1Char('/'), 2) + QStringLiteral("/1/1");
    // section() takes everything from the third field on, so "1/1/49" yields "49" and the text
    // becomes "49/1/1". Month and day are both 1 in every row, which is why they need not be
    // swapped as well.
    QCOMPARE(dateOf(kr::datetext::readDate(yearFirstText, yearFirst, quint16(cutYear)).date), QDate(year, 1, 1));
}

// A group is described by its value and by the number of digits kept. The length is what tells an
// empty group from a typed zero, and the year 0003 from the short year 3.
void tst_DateText::digitGroups_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<int>>("lengths");
    QTest::newRow("three groups") << "12/31/2004" << QList<int>{12, 31, 2004} << QList<int>{2, 2, 4};
    QTest::newRow("fourth group dropped") << "1/2/3/4" << QList<int>{1, 2, 3} << QList<int>{1, 1, 1};
    // 123456 is cut to 1234 with length 4; the 5 and 6 vanish without opening a new group. The
    // third group was never reached and stays at 0 and 0.
    QTest::newRow("fifth digit dropped") << "123456/7" << QList<int>{1234, 7, 0} << QList<int>{4, 1, 0};
    QTest::newRow("each non-digit opens a group") << "3//4" << QList<int>{3, 0, 4} << QList<int>{1, 0, 1};
    QTest::newRow("leading blank") << " 3/4" << QList<int>{0, 3, 4} << QList<int>{0, 1, 1};
    // The value is 3 but the length is 4. Without the zeros in the count, a year written as 0003
    // could not be told from a typed 3, which means 2003.
    QTest::newRow("leading zeros count") << "0003/04" << QList<int>{3, 4, 0} << QList<int>{4, 2, 0};
    QTest::newRow("empty") << "" << QList<int>{0, 0, 0} << QList<int>{0, 0, 0};
    // Two letters open two further groups, all of them empty, so the result equals that of an
    // empty text.
    QTest::newRow("letters") << "ab" << QList<int>{0, 0, 0} << QList<int>{0, 0, 0};
}

void tst_DateText::digitGroups()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, values);
    QFETCH(QList<int>, lengths);
    const DigitGroups g = kr::datetext::digitGroups(text);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(g.value[i], values.at(i));
        QCOMPARE(g.length[i], lengths.at(i));
    }
}

// The message is the text, one blank and the tail for the fault. The tail column is what is passed
// for NotADate; the tail for OutOfRange is the constant rangeTail in every row.
void tst_DateText::message_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("message");
    const int notADate = int(Fault::NotADate);
    QTest::newRow("default") << "31/02/2005" << notADate << invalidTail << "31/02/2005 is not a valid date";
    // The tail passed for NotADate is present too, and must not appear when the fault is
    // OutOfRange.
    QTest::newRow("out of range") << "3/15/2024" << int(Fault::OutOfRange) << invalidTail
                                  << "3/15/2024 is out of range";
    // The text as it was read, blanks included.
    QTest::newRow("blanks kept") << " 2/30/2024 " << notADate << invalidTail << " 2/30/2024  is not a valid date";
    QTest::newRow("empty tail keeps the blank") << "13/2024" << notADate << "" << "13/2024 ";
    // Putting the message together with chained QString::arg() calls would replace the markers
    // inside the text or the tail. This row fails if that is ever done.
    QTest::newRow("percent signs stay") << "%1/%2" << notADate << "%3" << "%1/%2 %3";
}

void tst_DateText::message()
{
    QFETCH(QString, text);
    QFETCH(int, fault);
    QFETCH(QString, tail);
    QFETCH(QString, message);
    QCOMPARE(kr::datetext::message(text, Fault(fault), tail, rangeTail), message);
}

// The verdict carries a date only when the text names one inside the range; otherwise the date is
// empty and the fault tells why, or is None when the text simply names no date.
void tst_DateText::accept_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("monthYear");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("fault");
    // Both are null dates. As a bound, a null date leaves that side of the range open.
    const QDate none, open;
    const int ok = int(Fault::None), notADate = int(Fault::NotADate), outside = int(Fault::OutOfRange);
    QTest::newRow("a date") << "3/15/2024" << false << open << open << QDate(2024, 3, 15) << ok;
    QTest::newRow("none, silently") << "2024" << false << open << open << none << ok;
    QTest::newRow("not a date") << "2/30/2024" << false << open << open << none << notADate;
    QTest::newRow("on the first day") << "3/1/2024" << false << QDate(2024, 3, 1) << open << QDate(2024, 3, 1) << ok;
    // 2024 is a leap year, so 29 February is the day just before the bound. Together with the row
    // above it fixes the first day as part of the range.
    QTest::newRow("the day before") << "2/29/2024" << false << QDate(2024, 3, 1) << open << none << outside;
    QTest::newRow("on the last day") << "3/31/2024" << false << open << QDate(2024, 3, 31) << QDate(2024, 3, 31) << ok;
    QTest::newRow("the day after") << "4/1/2024" << false << open << QDate(2024, 3, 31) << none << outside;
    // Not a date is told before the range: the message names what is wrong with the text.
    QTest::newRow("not a date outside") << "2/30/2024" << false << QDate(2025, 1, 1) << open << none << notADate;
    // An empty text stays acceptable even under a narrow range, so a field can be left blank
    // whatever the limits are.
    QTest::newRow("no date is in every range") << "" << false << QDate(2025, 1, 1) << QDate(2025, 1, 2) << none << ok;
    // A month is in range when one of its days is.
    QTest::newRow("month of the first day") << "3/2024" << true << QDate(2024, 3, 20) << open << QDate(2024, 3, 1) << ok;
    // The last day of this month, 29 February, still lies before 20 March, so no day of it is in
    // range.
    QTest::newRow("month before") << "2/2024" << true << QDate(2024, 3, 20) << open << none << outside;
    QTest::newRow("month of the last day") << "3/2024" << true << open << QDate(2024, 3, 1) << QDate(2024, 3, 1) << ok;
    QTest::newRow("month after") << "4/2024" << true << open << QDate(2024, 3, 31) << none << outside;
}

void tst_DateText::accept()
{
    QFETCH(QString, text);
    QFETCH(bool, monthYear);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QDate, date);
    QFETCH(int, fault);
    // The range lives on the stack and accept() gets its address; a null pointer means no limits
    // at all.
    const DateRange range = DateRange::between(first, last);
    const Verdict v = kr::datetext::accept(text, monthYear, format(monthFirst), &range);
    // Without a range only the reading's own faults remain.
    const Verdict unlimited = kr::datetext::accept(text, monthYear, format(monthFirst), nullptr);
    // With the range gone, an OutOfRange row must turn into None, while NotADate and None stay as
    // they are. The date is not compared here, since the expected date of an OutOfRange row is the
    // empty one.
    QCOMPARE(int(unlimited.fault), fault == int(Fault::OutOfRange) ? int(Fault::None) : fault);
    QCOMPARE(dateOf(v.date), date);
    QCOMPARE(int(v.fault), fault);
}

// The February rows cover the leap year rule: 2000 divides by 400 and has 29 days, 1900 divides by
// 100 only and has 28, 2024 divides by 4 and has 29.
void tst_DateText::daysInMonth_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("days");
    QTest::newRow("Feb 2000") << 2 << 2000 << 29;
    QTest::newRow("Feb 1900") << 2 << 1900 << 28;
    QTest::newRow("Feb 2024") << 2 << 2024 << 29;
    QTest::newRow("Feb 2023") << 2 << 2023 << 28;
    QTest::newRow("Apr 2023") << 4 << 2023 << 30;
    QTest::newRow("Dec 2023") << 12 << 2023 << 31;
    // A month outside 1-12 has no days; no table is read past its end.
    QTest::newRow("month 0") << 0 << 2024 << 0;
    QTest::newRow("month 13") << 13 << 2024 << 0;
    QTest::newRow("month -1") << -1 << 2024 << 0;
    QTest::newRow("month 1000") << 1000 << 2024 << 0;
    // The two ends of the int range catch arithmetic done on the month before it is checked, such
    // as month - 1, which would overflow for INT_MIN.
    QTest::newRow("month INT_MIN") << INT_MIN << 2024 << 0;
    QTest::newRow("month INT_MAX") << INT_MAX << 2024 << 0;
}

void tst_DateText::daysInMonth()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, days);
    // The function takes the year first, although the table lists the month first.
    QCOMPARE(DaysInAMonth(year, month), days);
    // The last day of the month is a date, the day after it none.
    if (days > 0) {
        TDateTime serial = 0;
        // Ties the month length to the encoder: both must agree on the last valid day, for
        // instance 29 February 2024 encodes and 30 February does not.
        QVERIFY(TryEncodeDate(year, month, days, serial));
        QVERIFY(!TryEncodeDate(year, month, days + 1, serial));
        // This holds because the only leap years in rows with days are February rows. A row such
        // as March 2024 with 31 days would fail here although its length is right, since the year
        // is a leap year and the month is not 2.
        QCOMPARE(IsLeapYear(year), month == 2 && days == 29);
    }
}

void tst_DateText::writeDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<Order>("order");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    // Day and month differ and are both below 10, so one date shows a swapped order as well as a
    // missing or unwanted leading zero.
    const QDate april3(2005, 4, 3);
    // The masked flag decides only the padding of day and month, and only when the year comes
    // last: 03/04/2005 against 3/4/2005. The year has four digits in every form.
    QTest::newRow("dd masked") << april3 << dayFirst << true << "/" << "03/04/2005";
    QTest::newRow("dd plain") << april3 << dayFirst << false << "/" << "3/4/2005";
    QTest::newRow("mm masked") << april3 << monthFirst << true << "/" << "04/03/2005";
    QTest::newRow("mm plain") << april3 << monthFirst << false << "/" << "4/3/2005";
    QTest::newRow("dd masked dash") << april3 << dayFirst << true << "-" << "03-04-2005";
    QTest::newRow("999 masked") << QDate(999, 1, 1) << monthFirst << true << "/" << "01/01/0999";
    // Unpadded, 1/1/999 would read back as 1999.
    QTest::newRow("999 plain") << QDate(999, 1, 1) << monthFirst << false << "/" << "1/1/0999";
    QTest::newRow("year 1 plain") << QDate(1, 2, 3) << monthFirst << false << "/" << "2/3/0001";
    QTest::newRow("year 1000 plain") << QDate(1000, 2, 3) << monthFirst << false << "/" << "2/3/1000";
    // Year first is ISO 8601's order, zero-padded masked or not.
    QTest::newRow("yyyy masked dash") << april3 << yearFirst << true << "-" << "2005-04-03";
    QTest::newRow("yyyy plain dash") << april3 << yearFirst << false << "-" << "2005-04-03";
    QTest::newRow("yyyy plain slash") << april3 << yearFirst << false << "/" << "2005/04/03";
    QTest::newRow("yyyy year 1") << QDate(1, 2, 3) << yearFirst << false << "-" << "0001-02-03";
    // The empty masked form keeps the separators and puts a blank in each digit position, two, two
    // and four, so it is as long as a written date. Unmasked, the empty form is an empty string.
    QTest::newRow("empty masked") << QDate() << monthFirst << true << "/" << "  /  /    ";
    QTest::newRow("empty masked dash") << QDate() << monthFirst << true << "-" << "  -  -    ";
    QTest::newRow("empty masked year first") << QDate() << yearFirst << true << "-" << "    -  -  ";
    QTest::newRow("empty plain") << QDate() << monthFirst << false << "/" << "";
    QTest::newRow("empty plain year first") << QDate() << yearFirst << false << "-" << "";
    // Serial 0 cannot be told from the empty date, so this day is written as nothing.
    QTest::newRow("epoch is empty") << QDate(1899, 12, 30) << monthFirst << false << "/" << "";
}

void tst_DateText::writeDate()
{
    QFETCH(QDate, date);
    QFETCH(Order, order);
    QFETCH(bool, masked);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    const Format f = format(order, masked, separator.at(0));
    // A null QDate has to convert to the empty serial 0 for the rows without a date to come out as
    // the empty form.
    QCOMPARE(kr::datetext::writeDate(QDateToDateTime(date), f), expected);
    QCOMPARE(write(QDateToDateTime(date), false, f), expected);
    // A time of day is ignored (after the epoch; before it the serial counts down).
    if (date > QDate(1899, 12, 30))
        QCOMPARE(kr::datetext::writeDate(QDateToDateTime(date) + 0.75, f), expected);
}

// A serial that lies outside the years 1 to 9999 or is no number at all is written like the empty
// date, instead of giving a text that is too long for the mask or makes no sense.
void tst_DateText::outOfRangeDatesWriteTheEmptyForm_data()
{
    QTest::addColumn<double>("serial");
    QTest::newRow("3e6 (year 10113)") << 3e6;
    // One day past the last date that fits, so the limit is tested at its very edge; the next row
    // does the same at the lower end with the day before 1 January of year 1.
    QTest::newRow("past 9999") << QDateToDateTime(QDate(9999, 12, 31)) + 1;
    QTest::newRow("before year 1") << QDateToDateTime(QDate(1, 1, 1)) - 1;
    QTest::newRow("-1e9") << -1e9;
    // Every ordered comparison with NaN is false, so a check of the form "below the first or above
    // the last" would let it through.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
}

void tst_DateText::outOfRangeDatesWriteTheEmptyForm()
{
    QFETCH(double, serial);
    for (const bool masked : {false, true}) {
        const Format f = format(monthFirst, masked);
        QCOMPARE(kr::datetext::writeDate(serial, f), masked ? QStringLiteral("  /  /    ") : QString());
        QCOMPARE(kr::datetext::writeMonthYear(serial, f), masked ? QStringLiteral("  /    ") : QString());
        // The first argument of emptyText() chooses month and year when true. Tying it to the
        // writers keeps the empty form the same wherever it is produced.
        QCOMPARE(emptyText(false, f), kr::datetext::writeDate(serial, f));
        QCOMPARE(emptyText(true, f), kr::datetext::writeMonthYear(serial, f));
    }
}

// The result is day 1 of the month. Two groups are read as month and year, in that sequence for
// both month first and day first, while three groups are read as a full date in the given order
// and then reduced to the month.
void tst_DateText::readMonthYear_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("invalid");
    // Month and year: the year by the full date's rules.
    QTest::newRow("3/24") << monthFirst << "3/24" << QDate(2024, 3, 1) << false;
    // The 5 is a year and not a day, and one digit below the cut gives 2005.
    QTest::newRow("3/5") << monthFirst << "3/5" << QDate(2005, 3, 1) << false;
    QTest::newRow("3") << monthFirst << "3" << QDate(2000, 3, 1) << false;
    QTest::newRow("3/999") << monthFirst << "3/999" << QDate(1999, 3, 1) << false;
    QTest::newRow("3/24 day first") << dayFirst << "3/24" << QDate(2024, 3, 1) << false;
    QTest::newRow("03/2024 masked form") << monthFirst << "03/2024" << QDate(2024, 3, 1) << false;
    QTest::newRow("13/2024") << monthFirst << "13/2024" << QDate() << true;
    QTest::newRow("0/2024") << monthFirst << "0/2024" << QDate() << true;
    QTest::newRow("3/0000") << monthFirst << "3/0000" << QDate() << true;
    QTest::newRow("empty") << monthFirst << "" << QDate() << false;
    QTest::newRow("blank mask form") << monthFirst << "  /    " << QDate() << false;
    // An empty month group gives no date and no fault, even though a year is present; a typed 0,
    // as in 0/2024 above, is invalid.
    QTest::newRow("leading separator") << monthFirst << "/2024" << QDate() << false;
    // A full date keeps its month and year.
    QTest::newRow("3/15/2024") << monthFirst << "3/15/2024" << QDate(2024, 3, 1) << false;
    QTest::newRow("12/31/99") << monthFirst << "12/31/99" << QDate(1999, 12, 1) << false;
    QTest::newRow("15/3/2024 day first") << dayFirst << "15/3/2024" << QDate(2024, 3, 1) << false;
    // The day is dropped from the result but still has to exist: 30 February makes the whole text
    // invalid instead of yielding February 2024.
    QTest::newRow("2/30/2024 is none") << monthFirst << "2/30/2024" << QDate() << true;
    QTest::newRow("3/15/2024 day first is none") << dayFirst << "3/15/2024" << QDate() << true;
    // The month of the empty date's day is one the box can hold.
    QTest::newRow("12/1899") << monthFirst << "12/1899" << QDate(1899, 12, 1) << false;
    // As a full date this text is reported as invalid, because its serial is 0. Here only the
    // month counts, and 1 December 1899 has the serial -29, which can be stored.
    QTest::newRow("12/30/1899") << monthFirst << "12/30/1899" << QDate(1899, 12, 1) << false;
    QTest::newRow("year first 1899-12-30") << yearFirst << "1899-12-30" << QDate(1899, 12, 1) << false;
    // Year first, the year group comes before the month group.
    QTest::newRow("2024-03") << yearFirst << "2024-03" << QDate(2024, 3, 1) << false;
    QTest::newRow("24-3") << yearFirst << "24-3" << QDate(2024, 3, 1) << false;
    QTest::newRow("-3") << yearFirst << "-3" << QDate(2000, 3, 1) << false;
    // The only group is the year, so the month is unfilled. With the year last, a single group is
    // the month and the year falls back to 2000, as in the row "3".
    QTest::newRow("2024 has no month") << yearFirst << "2024" << QDate() << false;
    QTest::newRow("2024-13") << yearFirst << "2024-13" << QDate() << true;
    QTest::newRow("year first full date") << yearFirst << "2024-03-15" << QDate(2024, 3, 1) << false;
    QTest::newRow("year first compact") << yearFirst << "20240315" << QDate(2024, 3, 1) << false;
    QTest::newRow("year first blank mask form") << yearFirst << "    -  " << QDate() << false;
}

void tst_DateText::readMonthYear()
{
    QFETCH(Order, order);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(bool, invalid);
    const Reading r = kr::datetext::readMonthYear(text, order, 30);
    QCOMPARE(dateOf(r.date), date);
    QCOMPARE(r.invalid, invalid);
    // read() takes the mode as its second argument; true must lead to the same reading as the
    // direct call.
    const Reading same = read(text, true, format(order));
    QCOMPARE(same.date, r.date);
    QCOMPARE(same.invalid, r.invalid);
}

// The text before the change is read in the old mode and the text after it in the new mode. The
// change is Keep when the new text still says the same, Rewrite when a date was known but the new
// text no longer names it, and Empty when the old text named no date and the new one would claim
// something else.
void tst_DateText::modeChange_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("wasMonthYear");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("monthYear");
    QTest::addColumn<int>("change");
    const int keep = int(ModeChange::Keep), rewrite = int(ModeChange::Rewrite), empty = int(ModeChange::Empty);
    // A date is kept where the new mode reads it, written again where it would not.
    QTest::newRow("date, new separator") << "03/15/2024" << false << "03-15-2024" << false << keep;
    // Month-year mode reads 1 March where the full date was 15 March. The month is the same, so
    // that counts as the same date and the text, day included, stays.
    QTest::newRow("date to month-year") << "3/15/2024" << false << "3/15/2024" << true << keep;
    // In month-year mode 03/15 reads as March 2015, not March 2024, so the known date has to be
    // written again.
    QTest::newRow("date laid into month-year mask") << "03/15/2024" << false << "03/15" << true << rewrite;
    // As a full date, 3/2024 is month 3 and day 2024, which is invalid, although the date known
    // from before is 1 March 2024.
    QTest::newRow("month-year to full date") << "3/2024" << true << "3/2024" << false << rewrite;
    // A text that names no date keeps naming none, with the digits it has.
    QTest::newRow("impossible, new separator") << "02/30/2024" << false << "02-30-2024" << false << keep;
    QTest::newRow("impossible, mask removed") << "02/30/2024" << false << "02/30/2024" << false << keep;
    // The mask moves the digits so that an impossible text becomes 3 December 2004, a date the
    // user never entered.
    QTest::newRow("impossible laid into mask") << "123/4/2024" << false << "12/3/4" << false << empty;
    // Month 13 is invalid before and after, but the digits 2024 are lost, so the remaining text is
    // not the one that was typed.
    QTest::newRow("impossible cut") << "13/45/2024" << false << "13/45" << true << empty;
    // The characters are the same, yet month 5 with day 2024 was invalid and now reads as May
    // 2024.
    QTest::newRow("impossible read as month and year") << "5/2024" << false << "5/2024" << true << empty;
    // Four loose digits named no date; split by the mask they read as 15 November 2000, since a
    // missing year is 2000.
    QTest::newRow("partial laid into mask") << "1115" << false << "11/15/" << false << empty;
    // Both texts read as invalid with the same three groups, because reading ignores a fifth
    // digit. Only comparing the digits themselves shows that the 5 is gone.
    QTest::newRow("digit past the fourth cut") << "2/30/20245" << false << "2/30/2024" << false << empty;
    // The blank before 226 opens a fourth group, so reading drops 226 both times and sees 15 and
    // 88. Again it is the lost digits that decide.
    QTest::newRow("blank group dropped") << "15-88- 226" << true << "15-88" << true << empty;
    QTest::newRow("partial to month-year") << "3//" << false << "3/" << true << empty;
    // The digit is the same, but the blank in front now opens a group of its own and leaves the
    // month empty. The reading goes from invalid to merely incomplete, which would hide the fault.
    QTest::newRow("impossible read as nothing") << "0/" << true << " 0/    " << true << empty;
    QTest::newRow("blank") << "  /  /    " << false << "  /    " << true << keep;
}

void tst_DateText::modeChange()
{
    QFETCH(QString, before);
    QFETCH(bool, wasMonthYear);
    QFETCH(QString, after);
    QFETCH(bool, monthYear);
    QFETCH(int, change);
    const Format f = format(monthFirst);
    // One format serves both readings although the separators differ between the rows, because any
    // non-digit ends a group when reading.
    const ModeChange got = kr::datetext::modeChange(read(before, wasMonthYear, f), before, read(after, monthYear, f),
                                                    after, monthYear);
    QCOMPARE(int(got), change);
}

// While month and year are edited, the text can turn out to be the start of a full date. That
// takes exactly two filled groups, each no longer than day or month may be, or four digits for a
// leading year.
void tst_DateText::continuesAsFullDate_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("continues");
    QTest::newRow("03/15") << int(monthFirst) << "03/15" << true;
    QTest::newRow("3/5") << int(monthFirst) << "3/5" << true;
    QTest::newRow("15/03 day first") << int(dayFirst) << "15/03" << true;
    QTest::newRow("year first 2024-03") << int(yearFirst) << "2024-03" << true;
    // Three digits in the second group can only be part of a year, so this stays month and year.
    QTest::newRow("a year") << int(monthFirst) << "03/202" << false;
    QTest::newRow("month only") << int(monthFirst) << "03/" << false;
    QTest::newRow("three groups") << int(monthFirst) << "03/15/2" << false;
    QTest::newRow("long first group") << int(monthFirst) << "123/4" << false;
    QTest::newRow("empty") << int(monthFirst) << "" << false;
}

void tst_DateText::continuesAsFullDate()
{
    QFETCH(int, order);
    QFETCH(QString, text);
    QFETCH(bool, continues);
    // The order column holds an int here, so it is cast back to Order for the call.
    QCOMPARE(kr::datetext::continuesAsFullDate(text, Order(order)), continues);
}

// One expected text serves month first and day first, since without a day the two look alike. Year
// first has its own column and pads the month even when unmasked, as its full date does.
void tst_DateText::writeMonthYear_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("yearFirstExpected");
    QTest::newRow("masked") << QDate(2024, 3, 15) << true << "/" << "03/2024" << "2024/03";
    QTest::newRow("plain") << QDate(2024, 3, 15) << false << "/" << "3/2024" << "2024/03";
    QTest::newRow("plain December") << QDate(1999, 12, 31) << false << "/" << "12/1999" << "1999/12";
    QTest::newRow("plain year 999") << QDate(999, 3, 1) << false << "/" << "3/0999" << "0999/03";
    QTest::newRow("masked dot") << QDate(2024, 3, 15) << true << "." << "03.2024" << "2024.03";
    // The blanks follow the order: two and four with the year last, four and two with the year
    // first.
    QTest::newRow("empty masked") << QDate() << true << "-" << "  -    " << "    -  ";
    QTest::newRow("empty plain") << QDate() << false << "/" << "" << "";
}

void tst_DateText::writeMonthYear()
{
    QFETCH(QDate, date);
    QFETCH(bool, masked);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QFETCH(QString, yearFirstExpected);
    // All three orders run on each row, and the first character of the separator column is the one
    // used.
    for (const Order order : {monthFirst, dayFirst, yearFirst}) {
        const Format f = format(order, masked, separator.at(0));
        const QString wanted = order == yearFirst ? yearFirstExpected : expected;
        QCOMPARE(kr::datetext::writeMonthYear(QDateToDateTime(date), f), wanted);
        QCOMPARE(write(QDateToDateTime(date), true, f), wanted);
    }
}

// The dates sit where a written year could be misread: below 1000, where an unpadded 99 would come
// back as 1999, and at both ends of the supported years. 1929 and 2000 lie on either side of what
// the cut does to short years.
void tst_DateText::writtenDatesReadBack_data()
{
    QTest::addColumn<QDate>("date");
    QTest::newRow("1-01-01") << QDate(1, 1, 1);
    QTest::newRow("99-12-31") << QDate(99, 12, 31);
    QTest::newRow("999-06-15") << QDate(999, 6, 15);
    QTest::newRow("1000-01-01") << QDate(1000, 1, 1);
    QTest::newRow("1929-02-28") << QDate(1929, 2, 28);
    QTest::newRow("2000-02-29") << QDate(2000, 2, 29);
    QTest::newRow("9999-12-31") << QDate(9999, 12, 31);
}

void tst_DateText::writtenDatesReadBack()
{
    QFETCH(QDate, date);
    for (const bool masked : {false, true}) {
        for (const Order order : {monthFirst, dayFirst, yearFirst}) {
            const Format f = format(order, masked);
            const Reading full = kr::datetext::readDate(kr::datetext::writeDate(QDateToDateTime(date), f), order, 30);
            QCOMPARE(dateOf(full.date), date);
            QVERIFY(!full.invalid);
            const Reading monthYear = kr::datetext::readMonthYear(
                kr::datetext::writeMonthYear(QDateToDateTime(date), f), order, 30);
            // Writing month and year loses the day, so what comes back is day 1 of the month.
            QCOMPARE(dateOf(monthYear.date), QDate(date.year(), date.month(), 1));
            QVERIFY(!monthYear.invalid);
        }
    }
}

// The cut years include the extremes 0 and 65535 on purpose: written years have four digits, so
// the cut must not change what is read back. The separators include a blank and a letter from the
// upper half of the 8-bit range.
void tst_DateText::spreadOfDatesReadsBack_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("cutYear");
    QTest::newRow("mm plain /") << monthFirst << false << "/" << 30;
    QTest::newRow("dd plain -") << dayFirst << false << "-" << 0;
    QTest::newRow("mm masked .") << monthFirst << true << "." << 65535;
    QTest::newRow("dd masked blank") << dayFirst << true << " " << 100;
    QTest::newRow("dd plain 8-bit letter") << dayFirst << false << QString(QChar(0xE9)) << 50;
    QTest::newRow("yyyy plain -") << yearFirst << false << "-" << 30;
    QTest::newRow("yyyy masked /") << yearFirst << true << "/" << 0;
}

void tst_DateText::spreadOfDatesReadsBack()
{
    QFETCH(Order, order);
    QFETCH(bool, masked);
    QFETCH(QString, separator);
    QFETCH(int, cutYear);
    const Format f = format(order, masked, separator.at(0), quint16(cutYear));
    // Every eleventh day of the years 1-9999 (every weekday, month and day of the month in
    // turn), the last one and none of the empty date's: written, it reads back as itself,
    // its month as day 1 of that month; the masked forms fill the mask exactly. The fuzz
    // target of the date text covers the rest.
    const TDateTime first = EncodeDate(1, 1, 1);
    const TDateTime last = EncodeDate(9999, 12, 31);
    // The step is 11 days, but when it would jump past the end the loop goes to the last day
    // instead. From there d + 11 exceeds last, the d < last test fails, and the loop ends, so 31
    // December 9999 is tested exactly once.
    for (TDateTime d = first; d <= last; d = d + 11 > last && d < last ? last : d + 11) {
        // Serial 0 is written as the empty form, so its month could not read back as 1 December
        // 1899 and the check below would fail.
        if (d == 0)
            continue;
        const QString full = kr::datetext::writeDate(d, f);
        const Reading r = read(full, false, f);
        // Some 332,000 days pass through here for each row, so plain comparisons are used and the
        // message is built only on a failure. QFAIL then leaves the function, so the first bad day
        // is the one reported.
        if (r.date != d || r.invalid)
            QFAIL(qPrintable(QStringLiteral("'%1' reads as %2").arg(full).arg(r.date)));
        const QString monthYear = kr::datetext::writeMonthYear(d, f);
        const Reading m = read(monthYear, true, f);
        if (m.date != firstOfMonth(d) || m.invalid)
            QFAIL(qPrintable(QStringLiteral("'%1' reads as %2").arg(monthYear).arg(m.date)));
        // Ten is two, two and four digits with two separators; seven is two and four digits with
        // one. A shorter or longer text would not line up with the mask.
        if (masked && (full.size() != 10 || monthYear.size() != 7))
            QFAIL(qPrintable(full + QLatin1Char('|') + monthYear));
    }
}

// A separator is any character up to 0xFF except the digits and the null character. A digit as
// separator would merge with the groups around it when the text is read.
void tst_DateText::separators_data()
{
    QTest::addColumn<QChar>("c");
    QTest::addColumn<bool>("separates");
    QTest::newRow("slash") << QChar(u'/') << true;
    QTest::newRow("dash") << QChar(u'-') << true;
    QTest::newRow("blank") << QChar(u' ') << true;
    QTest::newRow("8-bit letter") << QChar(0xFF) << true;
    QTest::newRow("0") << QChar(u'0') << false;
    QTest::newRow("9") << QChar(u'9') << false;
    QTest::newRow("null") << QChar() << false;
    // 0x100 is the first code above the 8-bit range, while 0xFF above is the last one allowed.
    QTest::newRow("beyond 8 bits") << QChar(0x100) << false;
    // This is a digit by Unicode, but not one of 0 to 9, and it lies beyond 8 bits, so it is
    // neither a digit nor a separator here.
    QTest::newRow("Arabic-Indic three") << QChar(0x663) << false;
}

void tst_DateText::separators()
{
    QFETCH(QChar, c);
    QFETCH(bool, separates);
    QCOMPARE(isSeparator(c), separates);
    // Digits are 0 to 9 only. QChar::isDigit() would be wrong as a replacement, since it also
    // accepts digits of other scripts, such as the last row's.
    QCOMPARE(isDigit(c), c.unicode() >= u'0' && c.unicode() <= u'9');
}

// Removes the separators and leaves just the digit positions, eight for a full date and six for
// month and year. Blanks in those positions have to stay, or the positions behind them would
// shift.
void tst_DateText::maskDigits_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("digits");
    QTest::newRow("full date") << "03/04/2005" << "/" << "03042005";
    QTest::newRow("month and year") << "03-2024" << "-" << "032024";
    // With a blank as separator the blanks between the groups are the ones removed.
    QTest::newRow("blank separator") << "03 04 2005" << " " << "03042005";
    QTest::newRow("empty form keeps its blanks") << "  /  /    " << "/" << "        ";
}

void tst_DateText::maskDigits()
{
    QFETCH(QString, written);
    QFETCH(QString, separator);
    QFETCH(QString, digits);
    QCOMPARE(kr::datetext::maskDigits(written, separator.at(0)), digits);
}

void tst_DateText::padded_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("year 1") << 1 << 4 << "0001";
    QTest::newRow("year 999") << 999 << 4 << "0999";
    // The width is a minimum: a longer number is written in full and never cut.
    QTest::newRow("wider than the width") << 2024 << 2 << "2024";
    QTest::newRow("zero, width 1") << 0 << 1 << "0";
    QTest::newRow("day 7") << 7 << 2 << "07";
}

void tst_DateText::padded()
{
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(kr::datetext::padded(value, width), text);
}

// A month name is shortened to three characters, where a surrogate pair counts as one although it
// takes two QChars. Cutting at three QChars would split the pair in the first row and leave half a
// character.
void tst_DateText::monthNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    const QString smiley = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("pair third") << QStringLiteral("ab") + smiley + QStringLiteral("x") << QStringLiteral("ab") + smiley;
    QTest::newRow("pair first") << smiley + QStringLiteral("xyz") << smiley + QStringLiteral("xy");
    // Three pairs are six QChars, so the result may be twice as long as the character count
    // suggests.
    QTest::newRow("three pairs") << smiley + smiley + smiley + smiley << smiley + smiley + smiley;
    // 0xD83D is the first half of a pair, but an "a" follows it and not a second half. It counts
    // as one character, leaving room for "a" and "b".
    QTest::newRow("lone surrogate kept as it is") << QString(QChar(0xD83D)) + QStringLiteral("abc")
                                                  << QString(QChar(0xD83D)) + QStringLiteral("ab");
    QTest::newRow("short") << QStringLiteral("Dz") << QStringLiteral("Dz");
    QTest::newRow("long") << QStringLiteral("January") << QStringLiteral("Jan");
}

void tst_DateText::monthNames()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    QCOMPARE(monthName(name), kept);
}

// The digit groups in the mask follow the order, and full and month-year masks show the chosen
// separator. The fixed mask depends on the order alone and so has slashes in every row.
void tst_DateText::masks_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("monthYear");
    QTest::newRow("month first") << monthFirst << "/" << "!99/99/9999;1;_" << "!99/99/9999;1;_" << "!99/9999;1;_";
    QTest::newRow("day first dash") << dayFirst << "-" << "!99-99-9999;1;_" << "!99/99/9999;1;_" << "!99-9999;1;_";
    QTest::newRow("year first dash") << yearFirst << "-" << "!9999-99-99;1;_" << "!9999/99/99;1;_" << "!9999-99;1;_";
    // A separator that is mask syntax shows as itself.
    QTest::newRow("year first, 9 escaped") << yearFirst << ";" << "!9999\\;99\\;99;1;_" << "!9999/99/99;1;_"
                                           << "!9999\\;99;1;_";
}

void tst_DateText::masks()
{
    QFETCH(Order, order);
    QFETCH(QString, separator);
    QFETCH(QString, full);
    QFETCH(QString, fixed);
    QFETCH(QString, monthYear);
    const Format f = format(order, true, separator.at(0));
    QCOMPARE(fullDateMask(f), full);
    QCOMPARE(fixedFullDateMask(order), fixed);
    QCOMPARE(monthYearMask(f), monthYear);
    // The written forms fill their masks exactly: ten and seven positions.
    QCOMPARE(int(kr::datetext::writeDate(QDateToDateTime(QDate(2024, 3, 15)), f).size()), 10);
    QCOMPARE(int(kr::datetext::writeMonthYear(QDateToDateTime(QDate(2024, 3, 15)), f).size()), 7);
}

// The day group is taken out of a written full date and the rest stays as it was, padding
// included: 03/15/2024 gives 03/2024, 15/3/2024 gives 3/2024.
void tst_DateText::monthYearPart_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("monthYear");
    // The popup's date label, as the box writes it in month-year mode.
    QTest::newRow("month first") << monthFirst << "03/15/2024" << "03/2024";
    QTest::newRow("day first") << dayFirst << "15/3/2024" << "3/2024";
    QTest::newRow("year first") << yearFirst << "2024/03/15" << "2024/03";
}

void tst_DateText::monthYearPart()
{
    QFETCH(Order, order);
    QFETCH(QString, written);
    QFETCH(QString, monthYear);
    const Format f = format(order);
    // The format passed is unmasked in every row, so the zero in 03/2024 can only come from the
    // text itself.
    QCOMPARE(kr::datetext::monthYearPart(written, f), monthYear);
    // It is what writing the month and year gives.
    const Reading full = kr::datetext::readDate(written, order, 30);
    // A leading 0 is taken as the sign that the text was written padded, and the comparison is
    // made in that form. A new padded row must therefore begin with a 0: a day-first 15/03/2024
    // would be compared with the unpadded 3/2024.
    QCOMPARE(kr::datetext::monthYearPart(written, f), kr::datetext::writeMonthYear(full.date, format(order, written.startsWith(u'0'))));
}

// Groups are counted from 0, and a group's end is the caret position behind its last digit. A
// caret between a group and the separator after it still belongs to that group: in 3/15/2024
// position 1 is group 0 and position 2 is group 1.
void tst_DateText::groups_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("groupEnd");
    QTest::newRow("start") << "3/15/2024" << 0 << 0 << 1;
    QTest::newRow("after the first group") << "3/15/2024" << 1 << 0 << 1;
    QTest::newRow("after the separator") << "3/15/2024" << 2 << 1 << 4;
    QTest::newRow("in the year") << "3/15/2024" << 7 << 2 << 9;
    QTest::newRow("at the end") << "3/15/2024" << 9 << 2 << 9;
    // Blanks are the empty positions of a mask.
    QTest::newRow("masked, blank leads") << " 3/15/2024" << 2 << 0 << 2;
    QTest::newRow("masked month and year") << "03-2024" << 4 << 1 << 7;
    QTest::newRow("empty") << "" << 0 << 0 << 0;
}

void tst_DateText::groups()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, group);
    QFETCH(int, groupEnd);
    QCOMPARE(groupAt(text, caret), group);
    // The expected group from the table is passed on, so this check does not depend on groupAt().
    QCOMPARE(kr::datetext::groupEnd(text, group), groupEnd);
}

// Each row steps one part of a date by some amount within an optional range. A result that does
// not exist or lies outside the range is held to the nearest date that fits.
void tst_DateText::step_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("monthYear");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("to");
    const int day = int(Part::Day), month = int(Part::Month), year = int(Part::Year);
    const QDate open;
    QTest::newRow("next day") << QDate(2024, 2, 28) << day << 1 << false << open << open << QDate(2024, 2, 29);
    QTest::newRow("day before") << QDate(2024, 3, 1) << day << -1 << false << open << open << QDate(2024, 2, 29);
    // 31 February does not exist, so the day is lowered to the last one of the month, 29 in 2024;
    // the next row ends on 28 because 2023 is no leap year.
    QTest::newRow("Jan 31 + 1 month") << QDate(2024, 1, 31) << month << 1 << false << open << open << QDate(2024, 2, 29);
    QTest::newRow("Mar 31 - 1 month") << QDate(2023, 3, 31) << month << -1 << false << open << open << QDate(2023, 2, 28);
    QTest::newRow("Feb 29 + 1 year") << QDate(2024, 2, 29) << year << 1 << false << open << open << QDate(2025, 2, 28);
    // Five days on would be 4 April, so the step stops at the bound and does not stay where it
    // was.
    QTest::newRow("held to the last day") << QDate(2024, 3, 30) << day << 5 << false << open << QDate(2024, 3, 31)
                                          << QDate(2024, 3, 31);
    QTest::newRow("held to the first day") << QDate(2024, 3, 2) << month << -1 << false << QDate(2024, 3, 1) << open
                                           << QDate(2024, 3, 1);
    // The result is the last supported day and not 1 June 9999: a step past the end goes to the
    // end itself. The next row does the same downwards and lands on 1 January of year 1.
    QTest::newRow("held to 9999") << QDate(9999, 6, 1) << year << 1 << false << open << open << QDate(9999, 12, 31);
    QTest::newRow("held to year 1") << QDate(1, 6, 1) << year << -1 << false << open << open << QDate(1, 1, 1);
    // The serial 0 is the empty date: its day is stepped over.
    QTest::newRow("past the empty date") << QDate(1899, 12, 31) << day << -1 << false << open << open
                                         << QDate(1899, 12, 29);
    // One month on from 30 November is 30 December, again serial 0. The step runs forwards, so it
    // moves on to the 31st.
    QTest::newRow("month onto the empty date") << QDate(1899, 11, 30) << month << 1 << false << open << open
                                               << QDate(1899, 12, 31);
    // In month-year mode the date is day 1 of a month, and stepping past December carries into the
    // next year.
    QTest::newRow("month and year") << QDate(2024, 12, 1) << month << 1 << true << open << open << QDate(2025, 1, 1);
    // The step would reach February, which lies wholly before 15 March, so it is held to March.
    // The result is 1 March, earlier than the bound itself, because a month counts as in range
    // when one of its days is.
    QTest::newRow("month and year held to a month in range")
        << QDate(2024, 3, 1) << month << -1 << true << QDate(2024, 3, 15) << open << QDate(2024, 3, 1);
}

void tst_DateText::step()
{
    QFETCH(QDate, from);
    QFETCH(int, part);
    QFETCH(int, steps);
    QFETCH(bool, monthYear);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QDate, to);
    // Null bounds in a row leave that side open, so in rows without bounds only the supported
    // years limit the step.
    const TDateTime stepped
        = kr::datetext::step(QDateToDateTime(from), Part(part), steps, monthYear, DateRange::between(first, last));
    QCOMPARE(dateOf(stepped), to);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header; without it the class's meta object would be missing at link time.
KR_TEST_APPLESS_MAIN(tst_DateText)
#include "tst_datetext.moc"
