// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krdatetime.h"

#include <QChar>
#include <QString>
#include <QStringView>

/// The rules of the picker's date text, without a widget: reading a text as a date or a
/// month and year, deciding what the end of an edit makes of it, writing a date back, the
/// masks the text sits in, and stepping a date group. Plain functions on values; the
/// picker keeps its settings and shows the invalid-date message itself.
namespace kr::datetext {

/// The order of the groups of a date text.
enum class Order : quint8 {
    MonthDayYear, ///< 3/15/2024
    DayMonthYear, ///< 15/3/2024
    YearMonthDay, ///< 2024-03-15: always zero-padded, as ISO 8601 writes it
};

/// How a picker writes and reads its text.
struct Format {
    Order order = Order::MonthDayYear;
    QChar separator = u'/';         ///< Between the groups of a written date.
    bool masked = false;            ///< Written numbers are zero-padded (day, month 2, year 4).
    quint16 cutYear = 30;           ///< Two-digit years below it are 20xx, the others 19xx.
};

/// What a group of a date text holds.
enum class Part : quint8 { Day, Month, Year };

/// Returns what group \a group (0-2) holds in the order, for a full date or, with
/// \a monthYear, a month and year (group 2 then holds nothing: Part::Day).
Part partOf(int group, Order order, bool monthYear) noexcept;
/// Returns the group that holds \a part, or -1 (the day of a month and year).
int groupOf(Part part, Order order, bool monthYear) noexcept;

/// Returns whether \a c is one of '0' to '9'; other scripts' digits are no date digits.
constexpr bool isDigit(QChar c) noexcept
{
    return unsigned(c.unicode()) - u'0' <= 9u;
}

/// The first three digit groups of a text. Every character that is no digit ends a group,
/// each on its own; a group keeps its first four digits.
struct DigitGroups {
    int value[3] = {0, 0, 0};
    int length[3] = {0, 0, 0};
};
DigitGroups digitGroups(QStringView text) noexcept;

/// Returns the year a year group stands for: none 2000, one digit 200x, two digits 20xx
/// below \a cutYear and 19xx from it on, three 1xxx, four as written.
int yearOf(int value, int length, quint16 cutYear) noexcept;

/// What a text names: a date, nothing (0, said silently), or a day and month that form no
/// date (0, to be reported with the invalid-date message).
struct Reading {
    TDateTime date = 0;
    bool invalid = false;
};

/// Reads a full date, its groups in the order: the year group by yearOf, nothing when the
/// month or the day group is empty. In the year-first order a text of exactly eight digits
/// is ISO 8601's compact form (20240315). A day and month that form no day of the year's
/// calendar, and 30 December 1899 (its serial is the empty date's: the box cannot hold it),
/// are reported.
Reading readDate(QStringView text, Order order, quint16 cutYear) noexcept;
/// Reads a month and year: day 1 of the month. A text with digits in its third group is a
/// full date and keeps its month and year; otherwise the month group and the year group,
/// in the order (year first in the year-first order, else month first), by readDate's year
/// rules; nothing when the month group is empty.
Reading readMonthYear(QStringView text, Order order, quint16 cutYear) noexcept;
/// Reads a text the way \a monthYear asks.
inline Reading read(QStringView text, bool monthYear, const Format &format) noexcept
{
    return monthYear ? readMonthYear(text, format.order, format.cutYear)
                     : readDate(text, format.order, format.cutYear);
}

/// Why the end of an edit refuses a text.
enum class Fault : quint8 {
    None,       ///< A date, or none at all (said silently).
    NotADate,   ///< A day and a month that form no date.
    OutOfRange, ///< A date outside the allowed range.
};

/// What the end of an edit (Enter, focus loss, the popup reading its start) makes of a
/// text: a date, none (0, silently), or 0 with the fault the message reports.
struct Verdict {
    TDateTime date = 0;
    Fault fault = Fault::None;
};
/// Returns whether month and year of \a date (day 1 of a month) lie in \a range: one of
/// the month's days does.
bool monthInRange(TDateTime date, const DateRange &range) noexcept;
/// Returns whether \a date (a full date, or day 1 of a month in month-year mode) lies in
/// \a range as accept() sees it.
inline bool inRange(TDateTime date, bool monthYear, const DateRange &range) noexcept
{
    if (monthYear)
        return monthInRange(date, range);
    // In Julian days, without a QDate: every reading of a date text holds its date against
    // the range. (NaN compares false.)
    const double day = date + double(EpochJulianDay);
    return double(range.first.toJulianDay()) <= day && day < double(range.last.toJulianDay() + 1);
}
/// Reads \a text as read() does and holds the date against \a range: in month-year mode a
/// month is in range when one of its days is. No range (nullptr) holds it to nothing but the
/// years the serials hold, which reading a date already does.
inline Verdict accept(QStringView text, bool monthYear, const Format &format, const DateRange *range) noexcept
{
    const Reading r = read(text, monthYear, format);
    if (r.invalid)
        return {0, Fault::NotADate};
    if (range && r.date != 0 && !inRange(r.date, monthYear, *range))
        return {0, Fault::OutOfRange};
    return {r.date, Fault::None};
}

/// Returns the message for a refused text: the text as given, one blank, then the tail of
/// its fault (\a notADate or \a outOfRange).
QString message(QStringView text, Fault fault, QStringView notADate, QStringView outOfRange);

/// Returns day 1 of the month of \a date.
TDateTime firstOfMonth(TDateTime date) noexcept;

/// What a change of mode (mask, month-year mode, separator, a regrouping date order) does
/// with the box's text.
enum class ModeChange {
    Keep,    ///< The text stays as the new mode lays it: it names what it named.
    Rewrite, ///< The text names a date that the new mode would lose: the date is written again.
    Empty,   ///< The text names no date, and the new mode would read a date in it or change its
             ///< digits: the box takes its empty form (said with the invalid-date message when
             ///< the text was an impossible date).
};
/// Returns what a change of mode does with a text that read \a before in the old mode and,
/// laid into the new one, reads \a after there (in month-year mode when \a monthYear).
/// \a textBefore and \a textAfter are the text's digits and separators in both modes, empty
/// mask positions left out. A text that names no date never comes out naming one, nor with
/// its digits in other groups.
ModeChange modeChange(const Reading &before, QStringView textBefore, const Reading &after, QStringView textAfter,
                      bool monthYear) noexcept;

/// Returns whether a separator typed after \a text, a month and year as typed so far
/// (digits and separators), begins the last group of a full date: the text is a group of
/// one or two digits (the year's one to four in the year-first order), a separator and a
/// group of one or two, as the first two groups of a full date are typed (03/15 of
/// 03/15/2024).
bool continuesAsFullDate(QStringView text, Order order) noexcept;

/// Returns the text of a date in the format; the empty form for 0 and for any serial
/// outside the years the serials hold. Years below 1000 are written with four digits also
/// unpadded, so that they read back as themselves.
QString writeDate(TDateTime date, const Format &format);
/// Returns month and year of a date joined by the separator, as writeDate writes them.
QString writeMonthYear(TDateTime date, const Format &format);
/// Writes the way \a monthYear asks.
inline QString write(TDateTime date, bool monthYear, const Format &format)
{
    return monthYear ? writeMonthYear(date, format) : writeDate(date, format);
}
/// Returns the empty form: the blank form of the mask when masked, else the empty text.
QString emptyText(bool monthYear, const Format &format);
/// Returns the month and year of a written full date (the popup's date label), as
/// writeMonthYear would write them: its date groups, the day left out.
QString monthYearPart(QStringView written, const Format &format);

/// The masks: a full date with the format's separator, a full date with '/' (what turning
/// month-year mode off sets until the box is left), and a month and year with the separator.
QString fullDateMask(const Format &format);
QString fixedFullDateMask(Order order);
QString monthYearMask(const Format &format);

/// Returns \a value (0-99999) in decimal, zero-padded to \a width digits.
QString padded(int value, int width);

/// Returns whether \a c can separate the groups of a date: a digit would be read as part
/// of a group, a null character or one beyond 8 bits never reads back.
constexpr bool isSeparator(QChar c) noexcept
{
    return !c.isNull() && c.unicode() <= 255 && !isDigit(c);
}

/// Returns the written text of a date with its separators left out: a mask brings its
/// own literals, and the zero-padded digits alone fill its fields exactly.
QString maskDigits(QStringView written, QChar separator);

/// Returns the first three characters of a month name, never half a surrogate pair.
QString monthName(QStringView name);

/// Returns the group (0-2) the caret at \a caret stands in: the number of separators
/// before it. Blanks are empty positions of a mask, not separators; a caret right after a
/// group's last digit still stands in that group.
int groupAt(QStringView text, int caret) noexcept;
/// Returns the position after the last character of group \a group (0-2) of \a text.
int groupEnd(QStringView text, int group) noexcept;
/// Returns \a date stepped by \a steps days, months or years (\a part); a day past the end
/// of the new month is its last day (31 January + 1 month is the end of February). The
/// result is held to \a range; in month-year mode it is day 1 of its month.
TDateTime step(TDateTime date, Part part, int steps, bool monthYear, const DateRange &range) noexcept;

} // namespace kr::datetext
