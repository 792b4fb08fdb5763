// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krglobal.h"

#include <QDate>
#include <functional>
#include <stdexcept>

namespace kr {

/// A date as a count of days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

/// The Julian day of 30 December 1899, the serial 0.
constexpr qint64 EpochJulianDay = 2415019;

/// Thrown by EncodeDate for a year, month and day that form no date.
class KRDATEPICK_EXPORT EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The years the serials hold: there is no year 0, and four digits end at 9999.
constexpr int FirstYear = 1;
constexpr int LastYear = 9999;

/// A range of dates, both ends included, within the years the serials hold. The default
/// range is all of them.
struct KRDATEPICK_EXPORT DateRange {
    // As Julian days, which QDate takes without any calendar arithmetic: a range is made for
    // every reading of a date text.
    QDate first = QDate::fromJulianDay(1721426); // 1 January of year 1
    QDate last = QDate::fromJulianDay(5373484);  // 31 December 9999

    /// Returns the range from \a minimum to \a maximum; a null (or invalid) end is open,
    /// and an end beyond the years the serials hold is held to them.
    static DateRange between(const QDate &minimum, const QDate &maximum);

    /// Returns whether \a date is a valid date of the range.
    bool contains(const QDate &date) const { return date.isValid() && first <= date && date <= last; }
    /// Returns \a date moved to the nearest date of the range; an invalid date gives first.
    QDate bounded(const QDate &date) const;
    bool operator==(const DateRange &other) const { return first == other.first && last == other.last; }
    bool operator!=(const DateRange &other) const { return !(*this == other); }
};

/// Returns whether \a Year is a leap year: divisible by 4, and not by 100 unless by 400.
KRDATEPICK_EXPORT bool IsLeapYear(int Year);

/// Returns the days of month \a Month (1-12) in \a Year; 0 for any other month.
KRDATEPICK_EXPORT int DaysInAMonth(int Year, int Month);

/// Stores the serial of the given date in \a result and returns true, or returns false
/// when the parts form no date. Years run from FirstYear to LastYear.
KRDATEPICK_EXPORT bool TryEncodeDate(int year, int month, int day, TDateTime &result);

/// Returns the serial of the given date; throws EConvertError when the parts form no date.
KRDATEPICK_EXPORT TDateTime EncodeDate(int year, int month, int day);

/// Splits a serial into its parts. The time of day is ignored: the serial is truncated
/// toward zero, so -1.25 is 29 December 1899.
KRDATEPICK_EXPORT void DecodeDate(TDateTime date, int &year, int &month, int &day);

/// Converts between serials and QDate. The serial 0, the empty date, and serials out of
/// range give a null or invalid QDate; an invalid QDate gives 0.
KRDATEPICK_EXPORT QDate DateTimeToQDate(TDateTime date);
KRDATEPICK_EXPORT TDateTime QDateToDateTime(const QDate &date);

/// Returns today's date as a serial without time of day.
KRDATEPICK_EXPORT TDateTime Date();

/// Replaces the source of "today" (tests pin it); an empty function restores the clock.
KRDATEPICK_EXPORT void setTodayProvider(std::function<QDate()> provider);

} // namespace kr
