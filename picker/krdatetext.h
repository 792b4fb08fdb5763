// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krdatetime.h"

#include <QChar>
#include <QString>
#include <QStringView>

/// The rules of the picker's date text, without a widget: reading a text as a date or a
/// month and year, writing a date back, and the masks the text sits in. Plain functions on
/// values; the picker keeps its settings and shows the invalid-date message itself.
namespace kr::datetext {

/// How a picker writes and reads its text.
struct Format {
    bool dayFirst = false;          ///< Day before month (ddmmyyyy); month first otherwise.
    QChar separator = u'/';         ///< Between the groups of a written date.
    bool masked = false;            ///< Written numbers are zero-padded (day, month 2, year 4).
    quint16 cutYear = 30;           ///< Two-digit years below it are 20xx, the others 19xx.
};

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

/// Reads a full date: the first two groups are month and day (day and month when
/// \a dayFirst), the third the year. Nothing when either of the first two is empty. A day
/// and month that form no day of the year's calendar, and 30 December 1899 (its serial is
/// the empty date's: the box cannot hold it), are reported.
Reading readDate(QStringView text, bool dayFirst, quint16 cutYear) noexcept;
/// Reads a month and year: day 1 of the month. A text with digits in its third group is a
/// full date and keeps its month and year; otherwise the first group is the month and the
/// second the year, by readDate's year rules.
Reading readMonthYear(QStringView text, bool dayFirst, quint16 cutYear) noexcept;
/// Reads a text the way \a monthYear asks.
inline Reading read(QStringView text, bool monthYear, const Format &format) noexcept
{
    return monthYear ? readMonthYear(text, format.dayFirst, format.cutYear)
                     : readDate(text, format.dayFirst, format.cutYear);
}

/// Returns day 1 of the month of \a date.
TDateTime firstOfMonth(TDateTime date) noexcept;

/// What a change of mode (mask, month-year mode, separator) does with the box's text.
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
/// (digits and separators), begins the year of a full date: the text is a group of one or
/// two digits, a separator and a group of one or two, as the first two groups of a full
/// date are typed (03/15 of 03/15/2024).
bool continuesAsFullDate(QStringView text) noexcept;

/// Returns the text of a date in the format; the empty form for 0 and for any serial
/// outside the years 1-9999. Years below 1000 are written with four digits also unpadded,
/// so that they read back as themselves.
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

/// Returns \a value (0-99999) in decimal, zero-padded to \a width digits.
QString padded(int value, int width);

/// Returns the invalid-date message for \a text: the text as given, one blank, \a tail.
QString invalidDateMessage(QStringView text, QStringView tail);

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

} // namespace kr::datetext
