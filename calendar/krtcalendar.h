// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krdatetime.h"
#include "krglobal.h"

#include <QColor>
#include <QDate>
#include <QWidget>

#include <memory>

namespace kr {

/// Day numbers and day names laid out for drawing, shared by the grids of one owner: a
/// popup's grid lives for one opening, and laying its texts out again is most of what
/// painting it costs.
class TCalendarTexts;

/// A painted month grid: a header row of short day names over six week rows, the
/// selected day highlighted. It has no child widgets and keeps nothing expensive per
/// instance, because a date popup builds a new one every time it opens.
///
/// A new grid shows today (kr::Date()). The date always holds a day of its range (by
/// default the years 1 to 9999) that a serial can name: never 30 December 1899, whose
/// serial 0 is the empty date. A time of day given to SetDate is dropped.
class KRDATEPICK_EXPORT TCalendar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int StartOfWeek READ StartOfWeek WRITE SetStartOfWeek)

public:
    explicit TCalendar(QWidget *parent = nullptr);

    /// Returns the selected date as a serial without time of day.
    TDateTime Date() const;
    /// Selects \a date, moved to the nearest day of the range; a serial outside the years 1
    /// to 9999 (or not a number) is ignored.
    void SetDate(TDateTime date);

    /// Returns the year, month (1-12) and day of the selected date.
    int Year() const { return m_date.year(); }
    int Month() const { return m_date.month(); }
    int Day() const { return m_date.day(); }

    /// Move the date one year back or forward, keeping month and day (29 February turns
    /// into 28 February in a year without it). Into a year the range only partly holds, the
    /// date stops at the range's nearest day; past the range nothing happens.
    void PrevYear();
    void NextYear();
    /// Move the date one month back or forward, cutting the day down to the new month's
    /// length; at the range's limits as the year steps do.
    void PrevMonth();
    void NextMonth();

    /// Returns the days the grid offers. Default the years 1 to 9999.
    DateRange dateRange() const { return m_range; }
    /// Sets the days the grid offers: the others are drawn as unavailable and cannot be
    /// picked; the date moves into the range.
    void SetDateRange(const DateRange &range);
    /// Returns whether the grid can select \a date: a day of its range that is not the
    /// empty date's.
    bool holds(const QDate &date) const;

    /// Returns the weekday of the first column, 0 (Sunday) to 6 (Saturday).
    int StartOfWeek() const { return m_startOfWeek; }
    /// Sets the weekday of the first column; values outside 0..6 are ignored.
    void SetStartOfWeek(int day);

    /// Returns the background colour of the grid, by default the palette's Base colour.
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);

    /// Shares laid-out texts with other grids. The owner of short-lived grids keeps one and
    /// hands it to each; a grid given none lays its texts out for itself.
    void SetTextCache(std::shared_ptr<TCalendarTexts> texts) { m_texts = std::move(texts); }
    /// Returns the texts this grid draws from, made empty for it when it has none yet.
    std::shared_ptr<TCalendarTexts> TextCache();

    /// Returns the cell of \a day in the shown month, or an empty rectangle when the
    /// month has no such day.
    QRect dayRect(int day) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// Emitted after every change of the date, whatever caused it.
    void OnChange();
    /// Emitted when the user picks a day with the mouse or moves the selection with the
    /// arrow, Home or End keys; the date still holds the old day then and moves right
    /// after (with its OnChange, unless the day is the selected one).
    void OnClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Colours {
        QColor text, ground, selectedText, selectedFill;
    };
    Colours colours();
    void paintGrid(QPainter &painter, const Colours &colours);
    QFont headerFont() const;
    QFont fittedHeaderFont(int room) const;
    QColor headerFill(const QColor &text) const;
    int firstDayColumn() const;
    int columnLeft(int edge) const;
    QRect cellRect(int row, int column) const;
    int dayAt(const QPoint &pos) const;
    bool setQDate(const QDate &date);
    void userSelect(const QDate &date);
    /// Navigation by month or year to \a target: within the range, or stopped at its
    /// nearest day when that lies in the same month (\a byYear: year) as the target.
    void navigate(const QDate &target, bool byYear);
    void updateAccessibleDate();

    QDate m_date;
    DateRange m_range;
    QColor m_color;
    int m_startOfWeek = 0;
    std::shared_ptr<TCalendarTexts> m_texts;
};

} // namespace kr
