// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krdatetext.h"

#include "krmaskengine.h"

#include <QStringList>

#include <cmath>

namespace kr::datetext {

namespace {
// The digit groups and the year table, inlined into the readers: they run on every
// reading of a text (the exported functions below may not be, in a shared library).
inline DigitGroups groupsOf(QStringView text) noexcept
{
    DigitGroups g;
    const QChar *c = text.data();
    const QChar *const end = c + text.size();
    for (int group = 0; group < 3 && c != end; ++group, ++c) {
        int v = 0, n = 0;
        for (; c != end && isDigit(*c); ++c) {
            if (n < 4) {
                v = v * 10 + (c->unicode() - u'0');
                ++n;
            }
        }
        g.value[group] = v;
        g.length[group] = n;
        if (c == end)
            break;
    }
    return g;
}

inline int yearFrom(int value, int length, quint16 cutYear) noexcept
{
    switch (length) {
    case 0: return 2000;
    case 1: return 2000 + value;
    case 2: return unsigned(value) < cutYear ? 2000 + value : 1900 + value;
    case 3: return 1000 + value;
    default: return value;
    }
}

// Writes the decimal digits of a value (0-99999), zero-padded to width. Returns the end of
// what it wrote. Plain buffer work: the picker writes its text on every Enter and exit.
QChar *putNumber(QChar *out, int value, int width)
{
    char16_t digits[10];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 10);
    while (count < width && count < 10)
        digits[count++] = u'0';
    while (count > 0)
        *out++ = QChar(digits[--count]);
    return out;
}

// The year-first order is ISO 8601's and always zero-padded; the others pad when masked.
bool padsDigits(const Format &format)
{
    return format.masked || format.order == Order::YearMonthDay;
}

// Padded text pads every year to four digits; plain text pads only the years below 1000,
// which would otherwise read back as 19xx or 2xxx.
int yearWidth(int year, const Format &format)
{
    return padsDigits(format) || year < 1000 ? 4 : 1;
}

// The parts of a date the picker can write: not the empty date, a finite serial, a year
// the serials hold. Anything else is written as the empty form.
bool writableParts(TDateTime date, int &year, int &month, int &day)
{
    if (date == 0 || !std::isfinite(date))
        return false;
    DecodeDate(date, year, month, day);
    return year >= FirstYear && year <= LastYear;
}

// Where the parts of a full date sit, by group.
struct Groups {
    int year, month, day;
};

constexpr Groups fullDateGroups(Order order)
{
    switch (order) {
    case Order::DayMonthYear: return {2, 1, 0};
    case Order::YearMonthDay: return {0, 1, 2};
    case Order::MonthDayYear: break;
    }
    return {2, 0, 1};
}

// A month and year: the year first in the year-first order, else the month first.
constexpr Groups monthYearGroups(Order order)
{
    return order == Order::YearMonthDay ? Groups{0, 1, -1} : Groups{1, 0, -1};
}

// Writes the groups of a date in the order: the table read at compile time, so each order
// gets straight-line code (the picker writes its text on every Enter and exit).
template <Order order, bool monthYear>
QString writeIn(int year, int month, int day, const Format &format)
{
    constexpr Groups at = monthYear ? monthYearGroups(order) : fullDateGroups(order);
    const int width = padsDigits(format) ? 2 : 1;
    // Written into one buffer: one allocation for the whole text.
    QChar text[16];
    QChar *out = text;
    const auto put = [&](int group) {
        if (group == at.year)
            out = putNumber(out, year, yearWidth(year, format));
        else if (group == at.month)
            out = putNumber(out, month, width);
        else
            out = putNumber(out, day, width);
    };
    put(0);
    *out++ = format.separator;
    put(1);
    if (!monthYear) {
        *out++ = format.separator;
        put(2);
    }
    return QString(text, int(out - text));
}

// Writes the groups of a date (day < 0: a month and year) in the format's order.
QString writeGroups(int year, int month, int day, const Format &format)
{
    const bool monthYear = day < 0;
    switch (format.order) {
    case Order::DayMonthYear:
        return monthYear ? writeIn<Order::DayMonthYear, true>(year, month, day, format)
                         : writeIn<Order::DayMonthYear, false>(year, month, day, format);
    case Order::YearMonthDay:
        return monthYear ? writeIn<Order::YearMonthDay, true>(year, month, day, format)
                         : writeIn<Order::YearMonthDay, false>(year, month, day, format);
    case Order::MonthDayYear:
        break;
    }
    return monthYear ? writeIn<Order::MonthDayYear, true>(year, month, day, format)
                     : writeIn<Order::MonthDayYear, false>(year, month, day, format);
}

// ISO 8601's compact form, eight digits and nothing else: 20240315.
bool isCompact(QStringView text)
{
    if (text.size() != 8)
        return false;
    for (const QChar c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

bool readCompact(QStringView text, int &year, int &month, int &day)
{
    if (!isCompact(text))
        return false;
    const auto number = [text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i)
            value = value * 10 + (text.at(i).unicode() - u'0');
        return value;
    };
    year = number(0, 4);
    month = number(4, 2);
    day = number(6, 2);
    return true;
}

// The calendar day a full date's groups name, by the order and the year table. False when
// the month or the day group is empty: the text names nothing.
bool dayParts(QStringView text, Order order, quint16 cutYear, int &year, int &month, int &day)
{
    if (order == Order::YearMonthDay && readCompact(text, year, month, day))
        return true;
    const DigitGroups g = groupsOf(text);
    const Groups at = fullDateGroups(order);
    if (g.length[at.month] == 0 || g.length[at.day] == 0)
        return false;
    year = yearFrom(g.value[at.year], g.length[at.year], cutYear);
    month = g.value[at.month];
    day = g.value[at.day];
    return true;
}

// The groups of a date in the order, each a run of \a position (four for the year, two for
// month and day) joined by \a separator: the shape of the empty form and of the masks.
QString layout(Order order, bool monthYear, const QString &separator, QChar position)
{
    const Groups at = monthYear ? monthYearGroups(order) : fullDateGroups(order);
    QString text;
    for (int group = 0; group < (monthYear ? 2 : 3); ++group) {
        if (group > 0)
            text += separator;
        text += QString(group == at.year ? 4 : 2, position);
    }
    return text;
}
} // namespace

Part partOf(int group, Order order, bool monthYear) noexcept
{
    const Groups at = monthYear ? monthYearGroups(order) : fullDateGroups(order);
    if (group == at.year)
        return Part::Year;
    return group == at.month ? Part::Month : Part::Day;
}

int groupOf(Part part, Order order, bool monthYear) noexcept
{
    const Groups at = monthYear ? monthYearGroups(order) : fullDateGroups(order);
    switch (part) {
    case Part::Year: return at.year;
    case Part::Month: return at.month;
    case Part::Day: return at.day;
    }
    return -1;
}

DigitGroups digitGroups(QStringView text) noexcept
{
    return groupsOf(text);
}

int yearOf(int value, int length, quint16 cutYear) noexcept
{
    return yearFrom(value, length, cutYear);
}

Reading readDate(QStringView text, Order order, quint16 cutYear) noexcept
{
    Reading r;
    int y, m, d;
    if (!dayParts(text, order, cutYear, y, m, d))
        return r;
    // Month and day must form a day of that year's calendar; the year 0, which the day
    // and month test lets through, names no date either. Nor does 30 December 1899: its
    // serial is the empty date's, so the box cannot hold that day.
    r.invalid = !TryEncodeDate(y, m, d, r.date) || r.date == 0;
    if (r.invalid)
        r.date = 0;
    return r;
}

TDateTime firstOfMonth(TDateTime date) noexcept
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    TDateTime first = 0;
    TryEncodeDate(y, m, 1, first);
    return first;
}

Reading readMonthYear(QStringView text, Order order, quint16 cutYear) noexcept
{
    const DigitGroups g = groupsOf(text);
    Reading r;
    // A full date typed into a month-year box keeps its month and year, when it is a day
    // of the calendar (30 December 1899 too: its month is one the box can hold).
    if (g.length[2] > 0 || (order == Order::YearMonthDay && isCompact(text))) {
        int y, m, d;
        if (!dayParts(text, order, cutYear, y, m, d))
            return r;
        TDateTime day = 0;
        r.invalid = !TryEncodeDate(y, m, d, day) || !TryEncodeDate(y, m, 1, r.date);
        if (r.invalid)
            r.date = 0;
        return r;
    }
    const Groups at = monthYearGroups(order);
    if (g.length[at.month] == 0)
        return r;
    r.invalid = !TryEncodeDate(yearFrom(g.value[at.year], g.length[at.year], cutYear), g.value[at.month], 1, r.date);
    if (r.invalid)
        r.date = 0;
    return r;
}

namespace {
// All the digit groups of two texts, each digit as written, are the same; groups without a
// digit after the last one with digits do not count (12 and 12/  /    hold the same).
bool sameDigitGroups(QStringView a, QStringView b) noexcept
{
    const auto trimmed = [](QStringView text) {
        qsizetype end = text.size();
        while (end > 0 && !isDigit(text.at(end - 1)))
            --end;
        return text.left(end);
    };
    const QStringView x = trimmed(a), y = trimmed(b);
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        // Digits as written; any two characters that are no digits end a group alike.
        if (isDigit(x.at(i)) != isDigit(y.at(i)) || (isDigit(x.at(i)) && x.at(i) != y.at(i)))
            return false;
    }
    return true;
}
} // namespace

ModeChange modeChange(const Reading &before, QStringView textBefore, const Reading &after, QStringView textAfter,
                      bool monthYear) noexcept
{
    if (before.date != 0)
        return after.date == (monthYear ? firstOfMonth(before.date) : before.date) ? ModeChange::Keep
                                                                                     : ModeChange::Rewrite;
    // No date, and none may come of it: laid into another mask its digits can move into other
    // groups (123/4/2024 becomes 12/ 3/   4, 3 December 2004) or be cut off. An impossible
    // date stays one, to be reported: read in the new mode as nothing at all (a blank the
    // mask left in front of it), it would go at Enter without a word.
    if (after.date != 0 || (before.invalid && !after.invalid))
        return ModeChange::Empty;
    return sameDigitGroups(textBefore, textAfter) ? ModeChange::Keep : ModeChange::Empty;
}

bool continuesAsFullDate(QStringView text, Order order) noexcept
{
    int at = 0;
    const auto group = [&](int longest) {
        const int start = at;
        while (at < text.size() && isDigit(text.at(at)))
            ++at;
        return at - start >= 1 && at - start <= longest;
    };
    // The first group is a month or a day, or in the year-first order the year.
    if (!group(order == Order::YearMonthDay ? 4 : 2) || at == text.size())
        return false;
    ++at; // the separator between the two groups
    return group(2) && at == text.size();
}

bool monthInRange(TDateTime date, const DateRange &range) noexcept
{
    const QDate day = DateTimeToQDate(date);
    return day.isValid() && day.addMonths(1).addDays(-1) >= range.first && day <= range.last;
}

QString message(QStringView text, Fault fault, QStringView notADate, QStringView outOfRange)
{
    const QStringView tail = fault == Fault::OutOfRange ? outOfRange : notADate;
    // One allocation for the message.
    QString message;
    message.reserve(text.size() + 1 + tail.size());
    message.append(text.data(), int(text.size()));
    message.append(QLatin1Char(' '));
    message.append(tail.data(), int(tail.size()));
    return message;
}

QString emptyText(bool monthYear, const Format &format)
{
    if (!format.masked)
        return QString();
    // The blank form of the mask: a blank for each digit position.
    return layout(format.order, monthYear, format.separator, QLatin1Char(' '));
}

QString writeDate(TDateTime date, const Format &format)
{
    int y, m, d;
    if (!writableParts(date, y, m, d))
        return emptyText(false, format);
    return writeGroups(y, m, d, format);
}

QString writeMonthYear(TDateTime date, const Format &format)
{
    int y, m, d;
    if (!writableParts(date, y, m, d))
        return emptyText(true, format);
    return writeGroups(y, m, -1, format);
}

QString monthYearPart(QStringView written, const Format &format)
{
    const QStringList parts = written.toString().split(format.separator);
    if (parts.size() != 3)
        return written.toString();
    const Groups full = fullDateGroups(format.order);
    const Groups kept = monthYearGroups(format.order);
    QString text;
    for (int group = 0; group < 2; ++group) {
        if (group > 0)
            text += format.separator;
        text += parts.at(group == kept.year ? full.year : full.month);
    }
    return text;
}

// Leading blanks ('!'), digit positions that may stay empty ('9'), separators kept in the
// text, '_' for an empty position.
QString fullDateMask(const Format &format)
{
    return QLatin1Char('!') + layout(format.order, false, MaskEngine::escaped(format.separator), QLatin1Char('9')) + QStringLiteral(";1;_");
}

QString fixedFullDateMask(Order order)
{
    return QLatin1Char('!') + layout(order, false, QStringLiteral("/"), QLatin1Char('9')) + QStringLiteral(";1;_");
}

QString monthYearMask(const Format &format)
{
    return QLatin1Char('!') + layout(format.order, true, MaskEngine::escaped(format.separator), QLatin1Char('9')) + QStringLiteral(";1;_");
}

QString padded(int value, int width)
{
    QChar text[10];
    return QString(text, int(putNumber(text, qBound(0, value, 99999), width) - text));
}

QString maskDigits(QStringView written, QChar separator)
{
    QString digits;
    digits.reserve(int(written.size()));
    for (const QChar c : written) {
        if (c != separator)
            digits.append(c);
    }
    return digits;
}

QString monthName(QStringView name)
{
    int end = 0;
    for (int count = 0; count < 3 && end < name.size(); ++count) {
        const bool pair = name.at(end).isHighSurrogate() && end + 1 < name.size() && name.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return name.left(end).toString();
}

int groupAt(QStringView text, int caret) noexcept
{
    int group = 0;
    const int end = qBound(0, caret, int(text.size()));
    for (int i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        if (!isDigit(c) && c != QLatin1Char(' '))
            ++group;
    }
    return qMin(group, 2);
}

int groupEnd(QStringView text, int group) noexcept
{
    int seen = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isDigit(c) && c != QLatin1Char(' ') && seen++ == group)
            return i;
    }
    return int(text.size());
}

TDateTime step(TDateTime date, Part part, int steps, bool monthYear, const DateRange &range) noexcept
{
    QDate day = DateTimeToQDate(date);
    if (!day.isValid())
        return 0;
    switch (part) {
    case Part::Day: day = day.addDays(steps); break;
    case Part::Month: day = day.addMonths(steps); break;
    case Part::Year: day = day.addYears(steps); break;
    }
    if (monthYear) {
        // Month by month: the first of a month in range is held to it, not to its own day.
        day = QDate(day.year(), day.month(), 1);
        const QDate first(range.first.year(), range.first.month(), 1);
        const QDate last(range.last.year(), range.last.month(), 1);
        return QDateToDateTime(day < first ? first : (day > last ? last : day));
    }
    day = range.bounded(day);
    // The serial 0 is the empty date: step past its day, the way the step went.
    if (QDateToDateTime(day) == 0) {
        const QDate past = day.addDays(steps > 0 ? 1 : -1);
        day = range.contains(past) ? past : day.addDays(steps > 0 ? -1 : 1);
    }
    return QDateToDateTime(day);
}

} // namespace kr::datetext
