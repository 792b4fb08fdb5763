// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krdatetime.h"

#include <cmath>

namespace kr {

namespace {
std::function<QDate()> &todayProvider()
{
    static std::function<QDate()> provider;
    return provider;
}
} // namespace

DateRange DateRange::between(const QDate &minimum, const QDate &maximum)
{
    DateRange range;
    const DateRange all = range;
    if (minimum.isValid())
        range.first = all.bounded(minimum);
    if (maximum.isValid())
        range.last = all.bounded(maximum);
    return range;
}

QDate DateRange::bounded(const QDate &date) const
{
    if (!date.isValid() || date < first)
        return first;
    return date > last ? last : date;
}

namespace {
// The rules themselves, inlined where every reading of a date text runs them (the exported
// functions may not be, in a shared library).
constexpr bool leapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int daysInMonth(int year, int month)
{
    // The days of each month in a common year.
    constexpr int daysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return daysPerMonth[month - 1] + (month == 2 && leapYear(year) ? 1 : 0);
}
} // namespace

bool IsLeapYear(int Year)
{
    return leapYear(Year);
}

int DaysInAMonth(int Year, int Month)
{
    return daysInMonth(Year, Month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime &result)
{
    if (year < FirstYear || year > LastYear || day < 1 || day > daysInMonth(year, month))
        return false;
    // Days from 1 March of year 0 (Julian day 1721120) in the proleptic Gregorian calendar,
    // as QDate counts them, without its general calendar code: date text reading runs this
    // on every exit from a picker.
    const int y = year - (month <= 2 ? 1 : 0);
    const int shifted = month > 2 ? month - 3 : month + 9;
    const qint64 days = qint64(y) * 365 + y / 4 - y / 100 + y / 400 + (153 * shifted + 2) / 5 + day - 1;
    result = TDateTime(days + 1721120 - EpochJulianDay);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError("Invalid argument to date encode");
    return result;
}

namespace {
// The calendar day of a serial, whatever its time of day; invalid out of range.
QDate dayOf(TDateTime date)
{
    if (!std::isfinite(date) || std::fabs(date) > 1e7)
        return QDate();
    return QDate::fromJulianDay(qint64(std::trunc(date)) + EpochJulianDay);
}
} // namespace

QDate DateTimeToQDate(TDateTime date)
{
    // The serial 0 is the empty date, not 30 December 1899.
    if (date == 0)
        return QDate();
    return dayOf(date);
}

TDateTime QDateToDateTime(const QDate &date)
{
    return date.isValid() ? TDateTime(date.toJulianDay() - EpochJulianDay) : 0;
}

void DecodeDate(TDateTime date, int &year, int &month, int &day)
{
    // One calendar conversion for all three parts.
    dayOf(date).getDate(&year, &month, &day);
}

TDateTime Date()
{
    const auto &provider = todayProvider();
    return QDateToDateTime(provider ? provider() : QDate::currentDate());
}

void setTodayProvider(std::function<QDate()> provider)
{
    todayProvider() = std::move(provider);
}

} // namespace kr
