// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The date text rules on any bytes, without a widget: full dates and month-year texts in
// the three date orders, any CutYear and separator, masked or not. What the rules read agrees
// with a plain reading of them (digit buffers, the year table, the calendar of QDate, the
// empty date's day refused); every date they read, and a date of the years 1-9999 drawn
// from the input, is written and reads back as itself (day 1 of its month for month and
// year).
//
// Input: one byte of flags (bits 0-1 the order, 4 masked), CutYear (2 bytes, low first), one byte
// for the separator, three bytes for a date, then the text, read as Latin-1 and as UTF-8.
#include "fuzzinput.h"
#include "krdatetext.h"

#include <QDate>

using namespace kr;
using namespace kr::datetext;
using kr::fuzz::Input;

namespace {

QString describe(const Format &f, const QString &text, TDateTime date)
{
    // Concatenated, not arg()-chained: the text may itself hold "%1".
    return QStringLiteral("text '") + text + QStringLiteral("' (") + QString::fromLatin1(text.toUtf8().toHex())
        + QStringLiteral(") order ") + QString::number(int(f.order)) + QStringLiteral(" masked ")
        + QString::number(f.masked) + QStringLiteral(" cut ") + QString::number(f.cutYear)
        + QStringLiteral(" separator '") + f.separator + QStringLiteral("' -> ") + QString::number(date, 'f', 1);
}

// The reading rules as written out in words: three digit buffers of at most four digits,
// a group counter moved on by every other character, the year table, QDate's calendar.
Reading reference(const QString &text, Order order, quint16 cutYear, bool monthYear)
{
    const bool yearFirst = order == Order::YearMonthDay;
    // Year first, eight digits alone are ISO 8601's compact form.
    bool compact = yearFirst && text.size() == 8;
    for (const QChar c : text)
        compact = compact && c.unicode() >= u'0' && c.unicode() <= u'9';
    int value[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int group = 0;
    for (const QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9') {
            ++group;
        } else if (group < 3 && digits[group] < 4) {
            value[group] = value[group] * 10 + (c.unicode() - u'0');
            ++digits[group];
        }
    }
    const auto yearOfGroup = [&](int g) {
        switch (digits[g]) {
        case 0: return 2000;
        case 1: return 2000 + value[g];
        case 2: return value[g] < int(cutYear) ? 2000 + value[g] : 1900 + value[g];
        case 3: return 1000 + value[g];
        default: return value[g];
        }
    };
    const auto named = [](int year, int month, int day) {
        Reading r;
        // QDate knows no year 0 either.
        const QDate date(year, month, day);
        r.invalid = !date.isValid();
        r.date = r.invalid ? 0 : QDateToDateTime(date);
        return r;
    };
    // A full date: a day of the calendar; as month and year, its month. 30 December 1899
    // has the serial of the empty date: as a full date, a day the box cannot hold.
    const auto fullDate = [&](int year, int month, int day) {
        if (monthYear)
            return QDate(year, month, day).isValid() ? named(year, month, 1) : named(year, month, day);
        Reading r = named(year, month, day);
        if (QDate(year, month, day) == QDate(1899, 12, 30))
            r.invalid = true;
        return r;
    };
    if (compact)
        return fullDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
    if (monthYear && digits[2] == 0) {
        const int m = yearFirst ? 1 : 0;
        if (digits[m] == 0)
            return Reading();
        return named(yearOfGroup(1 - m), value[m], 1);
    }
    const int y = yearFirst ? 0 : 2;
    const int m = order == Order::DayMonthYear || yearFirst ? 1 : 0;
    const int d = order == Order::DayMonthYear ? 0 : (yearFirst ? 2 : 1);
    if (digits[m] == 0 || digits[d] == 0)
        return Reading();
    return fullDate(yearOfGroup(y), value[m], value[d]);
}

// A date the rules read or were given: written in the format, it reads back as itself.
void checkWritten(const Format &f, const QString &text, TDateTime date, bool monthYear)
{
    // Described only when a check fails: building the text costs more than the checks.
    const auto what = [&] { return describe(f, text, date); };
    KR_FUZZ_CHECK(date == double(qint64(date)), what());
    const QDate day = DateTimeToQDate(date);
    KR_FUZZ_CHECK(day.isValid() && day.year() >= 1 && day.year() <= 9999, what());
    if (monthYear)
        KR_FUZZ_CHECK(day.day() == 1, what());
    const QString written = write(date, monthYear, f);
    const Reading again = read(written, monthYear, f);
    KR_FUZZ_CHECK(again.date == date && !again.invalid, what() + QStringLiteral(" written '") + written
                      + QStringLiteral("' reads ") + QString::number(again.date, 'f', 1));
    // The masked form fills the mask, and its digits alone fill the mask's fields.
    if (f.masked) {
        KR_FUZZ_CHECK(written.size() == (monthYear ? 7 : 10), what() + QStringLiteral(" written '") + written + QLatin1Char('\''));
        KR_FUZZ_CHECK(maskDigits(written, f.separator).size() == (monthYear ? 6 : 8), what() + written);
    }
}

void checkText(const Format &f, const QString &text)
{
    for (const bool monthYear : {false, true}) {
        const Reading r = read(text, monthYear, f);
        const Reading expected = reference(text, f.order, f.cutYear, monthYear);
        KR_FUZZ_CHECK(r.date == expected.date && r.invalid == expected.invalid,
                      describe(f, text, r.date) + QStringLiteral(" month-year ") + QString::number(monthYear)
                          + QStringLiteral(" expected ") + QString::number(expected.date, 'f', 1)
                          + QStringLiteral(" invalid ") + QString::number(r.invalid));
        // A text that is reported names no date.
        KR_FUZZ_CHECK(!r.invalid || r.date == 0, describe(f, text, r.date));
        if (r.date != 0)
            checkWritten(f, text, r.date, monthYear);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    const uint8_t flags = in.byte();
    Format f;
    f.order = Order((flags & 3) % 3);
    f.masked = flags & 4;
    f.cutYear = in.u16();
    const QChar separator(in.byte());
    // The picker refuses a separator that could not be read back and keeps '/'.
    f.separator = isSeparator(separator) ? separator : QChar(u'/');
    const uint32_t dateBits = in.byte() | (uint32_t(in.byte()) << 8) | (uint32_t(in.byte()) << 16);

    // A date of the years 1-9999 written in the format reads back as itself.
    {
        const TDateTime first = EncodeDate(1, 1, 1);
        const TDateTime span = EncodeDate(9999, 12, 31) - first + 1;
        TDateTime date = first + TDateTime(dateBits % uint32_t(span));
        if (date == 0)
            date = 1;
        checkWritten(f, QString(), date, false);
        checkWritten(f, QString(), firstOfMonth(date), true);
    }

    const QByteArray bytes = in.rest();
    checkText(f, QString::fromLatin1(bytes));
    checkText(f, QString::fromUtf8(bytes));
    return 0;
}
