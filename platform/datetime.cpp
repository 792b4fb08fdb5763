// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "datetime.h"

#include <cmath>

namespace kr {

namespace {
// Julian day number of 30 December 1899, the serial 0.
constexpr qint64 epochJulianDay = 2415019;

// The function-local static is built on first use, so a call during static initialisation still
// finds it ready.
std::function<QDate()> &todayProvider()
{
    static std::function<QDate()> provider;
    return provider;
}
} // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime &result)
{
    // QDate itself accepts years outside this range. A failed call leaves result untouched.
    if (year < 1 || year > 9999)
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    // 1 January 1900 is Julian day 2415021, so its serial is 2.
    result = TDateTime(date.toJulianDay() - epochJulianDay);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError("Invalid argument to date encode");
    return result;
}

QDate DateTimeToQDate(TDateTime date)
{
    // Checked before the cast below, because converting NaN or an oversized double to qint64 is
    // undefined.
    if (!std::isfinite(date) || std::fabs(date) > 1e7)
        return QDate();
    // Truncation goes toward zero: 1.75 gives 31 December 1899, -1.25 gives 29 December.
    return QDate::fromJulianDay(qint64(std::trunc(date)) + epochJulianDay);
}

TDateTime QDateToDateTime(const QDate &date)
{
    // An invalid date shares the result 0 with 30 December 1899.
    return date.isValid() ? TDateTime(date.toJulianDay() - epochJulianDay) : 0;
}

void DecodeDate(TDateTime date, int &year, int &month, int &day)
{
    // An out-of-range serial gives an invalid QDate, so all three parts become 0.
    const QDate d = DateTimeToQDate(date);
    year = d.year();
    month = d.month();
    day = d.day();
}

TDateTime Date()
{
    const auto &provider = todayProvider();
    // Calling an empty std::function would throw, hence the test.
    return QDateToDateTime(provider ? provider() : QDate::currentDate());
}

void setTodayProvider(std::function<QDate()> provider)
{
    todayProvider() = std::move(provider);
}

} // namespace kr
