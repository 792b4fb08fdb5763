// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krdatetext.h"

#include <cmath>

namespace kr::datetext {

namespace {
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

// Masked text pads every year to four digits; plain text pads only the years below 1000,
// which would otherwise read back as 19xx or 2xxx.
int yearWidth(int year, bool masked)
{
    return masked || year < 1000 ? 4 : 1;
}

// The parts of a date the picker can write: not the empty date, a finite serial, a year
// from 1 to 9999. Anything else is written as the empty form.
bool writableParts(TDateTime date, int &year, int &month, int &day)
{
    if (date == 0 || !std::isfinite(date))
        return false;
    DecodeDate(date, year, month, day);
    return year >= 1 && year <= 9999;
}
} // namespace

DigitGroups digitGroups(QStringView text) noexcept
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

int yearOf(int value, int length, quint16 cutYear) noexcept
{
    switch (length) {
    case 0: return 2000;
    case 1: return 2000 + value;
    case 2: return unsigned(value) < cutYear ? 2000 + value : 1900 + value;
    case 3: return 1000 + value;
    default: return value;
    }
}

namespace {
// The calendar day a full date's groups name: month and day in the date order, the year by
// the year table. False when the month or the day group is empty: the text names nothing.
bool dayParts(const DigitGroups &g, bool dayFirst, quint16 cutYear, int &year, int &month, int &day)
{
    const int m = dayFirst ? 1 : 0;
    const int d = 1 - m;
    if (g.length[m] == 0 || g.length[d] == 0)
        return false;
    year = yearOf(g.value[2], g.length[2], cutYear);
    month = g.value[m];
    day = g.value[d];
    return true;
}
} // namespace

Reading readDate(QStringView text, bool dayFirst, quint16 cutYear) noexcept
{
    Reading r;
    int y, m, d;
    if (!dayParts(digitGroups(text), dayFirst, cutYear, y, m, d))
        return r;
    // Month and day must form a day of that year's calendar; the year 0, which the day and
    // month test lets through, names no date either. Nor does 30 December 1899: its serial
    // is the empty date's, so the box cannot hold that day.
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

Reading readMonthYear(QStringView text, bool dayFirst, quint16 cutYear) noexcept
{
    const DigitGroups g = digitGroups(text);
    Reading r;
    // A full date typed into a month-year box keeps its month and year, when it is a day
    // of the calendar (30 December 1899 too: its month is one the box can hold).
    if (g.length[2] > 0) {
        int y, m, d;
        if (!dayParts(g, dayFirst, cutYear, y, m, d))
            return r;
        TDateTime day = 0;
        r.invalid = !TryEncodeDate(y, m, d, day) || !TryEncodeDate(y, m, 1, r.date);
        if (r.invalid)
            r.date = 0;
        return r;
    }
    if (g.length[0] == 0)
        return r;
    r.invalid = !TryEncodeDate(yearOf(g.value[1], g.length[1], cutYear), g.value[0], 1, r.date);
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
    // groups (123/4/2024 becomes 12/ 3/   4, 3 December 2004) or be cut off.
    if (after.date != 0)
        return ModeChange::Empty;
    return sameDigitGroups(textBefore, textAfter) ? ModeChange::Keep : ModeChange::Empty;
}

bool continuesAsFullDate(QStringView text) noexcept
{
    int at = 0;
    const auto group = [&] {
        const int start = at;
        while (at < text.size() && isDigit(text.at(at)))
            ++at;
        return at - start >= 1 && at - start <= 2;
    };
    if (!group() || at == text.size())
        return false;
    ++at; // the separator between month and year
    return group() && at == text.size();
}

QString emptyText(bool monthYear, const Format &format)
{
    if (!format.masked)
        return QString();
    // The blank form of the mask: two blanks per day and month, four for the year.
    const QString two(2, QLatin1Char(' '));
    const QString year(4, QLatin1Char(' '));
    return monthYear ? two + format.separator + year : two + format.separator + two + format.separator + year;
}

QString writeDate(TDateTime date, const Format &format)
{
    int y, m, d;
    if (!writableParts(date, y, m, d))
        return emptyText(false, format);
    // Written into one buffer: one allocation for the whole text.
    const int width = format.masked ? 2 : 1;
    QChar text[16];
    QChar *out = putNumber(text, format.dayFirst ? d : m, width);
    *out++ = format.separator;
    out = putNumber(out, format.dayFirst ? m : d, width);
    *out++ = format.separator;
    out = putNumber(out, y, yearWidth(y, format.masked));
    return QString(text, int(out - text));
}

QString writeMonthYear(TDateTime date, const Format &format)
{
    int y, m, d;
    if (!writableParts(date, y, m, d))
        return emptyText(true, format);
    QChar text[8];
    QChar *out = putNumber(text, m, format.masked ? 2 : 1);
    *out++ = format.separator;
    out = putNumber(out, y, yearWidth(y, format.masked));
    return QString(text, int(out - text));
}

QString padded(int value, int width)
{
    QChar text[10];
    return QString(text, int(putNumber(text, qBound(0, value, 99999), width) - text));
}

QString invalidDateMessage(QStringView text, QStringView tail)
{
    // One allocation for the message.
    QString message;
    message.reserve(text.size() + 1 + tail.size());
    message.append(text.data(), int(text.size()));
    message.append(QLatin1Char(' '));
    message.append(tail.data(), int(tail.size()));
    return message;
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

} // namespace kr::datetext
