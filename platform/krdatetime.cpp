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

bool IsLeapYear(int Year)
{
    return calendar::leapYear(Year);
}

int DaysInAMonth(int Year, int Month)
{
    return calendar::daysInMonth(Year, Month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime &result)
{
    return calendar::encode(year, month, day, result);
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
