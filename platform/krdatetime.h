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

/// Thrown by EncodeDate for a year, month and day that form no date.
class KRDATEPICK_EXPORT EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Returns whether \a Year is a leap year: divisible by 4, and not by 100 unless by 400.
KRDATEPICK_EXPORT bool IsLeapYear(int Year);

/// Returns the days of month \a Month (1-12) in \a Year; 0 for any other month.
KRDATEPICK_EXPORT int DaysInAMonth(int Year, int Month);

/// Stores the serial of the given date in \a result and returns true, or returns false
/// when the parts form no date. Years run from 1 to 9999; there is no year 0.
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
