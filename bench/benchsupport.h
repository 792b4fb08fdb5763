// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krdatetime.h"
#include "krdatepick.h"
#include "krmessage.h"

#include <QDate>
#include <QDateEdit>
#include <QDebug>
#include <QLineEdit>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <vector>

#ifdef KR_BENCH_KDE
#include <KDateComboBox>
#endif

namespace krbench {

/// The widgets the benchmarks compare: a plain edit, Qt's date edit as users set it up
/// for this job, our picker and, in a build with KDE's widgets (KR_BENCH_KDE), KDE's date
/// field as it comes.
enum class Kind { LineEdit, DateEdit, Picker, DateCombo };

inline const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::LineEdit: return "QLineEdit";
    case Kind::DateEdit: return "QDateEdit";
    case Kind::Picker: return "TKRDatePicker";
    case Kind::DateCombo: return "KDateComboBox";
    }
    return "?";
}

/// Whether this build has KDE's date field to measure against.
constexpr bool haveDateCombo()
{
#ifdef KR_BENCH_KDE
    return true;
#else
    return false;
#endif
}

/// The kinds this build compares, in a fixed order.
inline std::vector<Kind> allKinds()
{
    std::vector<Kind> kinds = {Kind::LineEdit, Kind::DateEdit, Kind::Picker};
    if (haveDateCombo())
        kinds.push_back(Kind::DateCombo);
    return kinds;
}

/// The date format QDateEdit gets; it matches the picker's default text (mm/dd/yyyy,
/// not zero-padded).
inline QString dateEditFormat()
{
    return QStringLiteral("M/d/yyyy");
}

inline QDateEdit *newDateEdit(QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(dateEditFormat());
    return edit;
}

inline QWidget *newWidget(Kind kind, QWidget *parent)
{
    switch (kind) {
    case Kind::LineEdit: return new QLineEdit(parent);
    case Kind::DateEdit: return newDateEdit(parent);
    case Kind::Picker: return new TKRDatePicker(parent);
    case Kind::DateCombo:
#ifdef KR_BENCH_KDE
        return new KDateComboBox(parent);
#else
        break;
#endif
    }
    return nullptr;
}

/// A fixed mix of texts a date box reads: full dates, dates that do not exist, and what
/// a user leaves half typed.
inline QStringList dateTexts()
{
    return {
        // valid
        QStringLiteral("1/2/2024"), QStringLiteral("12/31/1999"), QStringLiteral("2/29/2000"),
        QStringLiteral("7/4/1976"), QStringLiteral("10/15/2023"), QStringLiteral("3/9/2031"),
        QStringLiteral("11/30/1985"), QStringLiteral("6/1/2010"),
        // invalid
        QStringLiteral("13/1/2020"), QStringLiteral("2/30/2021"), QStringLiteral("0/5/2010"),
        QStringLiteral("4/31/2019"),
        // partial
        QStringLiteral("12/"), QStringLiteral("3/4"), QString(), QStringLiteral("5//2020"),
    };
}

/// The valid texts of the mix (its first eight) and the invalid ones (the next four).
inline QStringList validDateTexts()
{
    return dateTexts().mid(0, 8);
}
inline QStringList invalidDateTexts()
{
    return dateTexts().mid(8, 4);
}

/// A fixed mix of dates to write as text.
inline QVector<QDate> dates()
{
    return {QDate(2024, 1, 2),  QDate(1999, 12, 31), QDate(2000, 2, 29), QDate(1976, 7, 4),
            QDate(2023, 10, 15), QDate(2031, 3, 9),  QDate(1985, 11, 30), QDate(2010, 6, 1),
            QDate(1900, 1, 1),  QDate(2099, 12, 31), QDate(2024, 9, 9),  QDate(1950, 5, 17)};
}

inline QVector<kr::TDateTime> dateSerials()
{
    QVector<kr::TDateTime> serials;
    for (const QDate &date : dates())
        serials << kr::QDateToDateTime(date);
    return serials;
}

/// The offscreen platform warns about every window feature it lacks (raise, keyboard
/// grabs); keep the benchmark output readable.
inline void quietPlatformWarnings()
{
    static QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
                return;
            previous(type, context, message);
        });
}

/// Messages about invalid dates would open message boxes: drop them.
inline void silenceMessages()
{
    kr::setMessageHandler([](const QString &) {});
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

/// Returns the value below which a share \a q of the \a sorted values lie (linear between
/// ranks).
inline double quantile(const std::vector<double> &sorted, double q)
{
    if (sorted.empty())
        return 0;
    const double position = q * double(sorted.size() - 1);
    const size_t below = size_t(position);
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (position - double(below));
}

/// Ratios of runs taken side by side (ours[i] / theirs[i], or theirs / ours for a speed-up):
/// their median and their run-to-run spread, the middle half of them (25th to 75th
/// percentile).
struct Ratios {
    double median = 0;
    double low = 0;
    double high = 0;
    size_t runs = 0;

    QString spread() const
    {
        return QStringLiteral("%1-%2 (%3 runs)").arg(low, 0, 'f', 2).arg(high, 0, 'f', 2).arg(runs);
    }
};

inline Ratios pairedRatios(const std::vector<double> &ours, const std::vector<double> &theirs, bool speedUp = false)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i) {
        if (ours[i] > 0 && theirs[i] > 0)
            ratios.push_back(speedUp ? theirs[i] / ours[i] : ours[i] / theirs[i]);
    }
    std::sort(ratios.begin(), ratios.end());
    Ratios r;
    r.runs = ratios.size();
    r.median = quantile(ratios, 0.5);
    r.low = quantile(ratios, 0.25);
    r.high = quantile(ratios, 0.75);
    return r;
}

/// Prints one line of the results table: the figure, our value divided by theirs, the
/// goal ("<= 1.3", ">= 50" or "-" for none), the measured values behind the ratio and the
/// ratio's run-to-run spread.
inline void printRow(const char *figure, double ratio, const char *goal, const QString &detail,
    const QString &spread = QString())
{
    std::printf("ROW\t%s\t%.3f\t%s\t%s\t%s\n", figure, ratio, goal, qPrintable(detail),
        spread.isEmpty() ? "-" : qPrintable(spread));
    std::fflush(stdout);
}

inline void printRow(const char *figure, const Ratios &ratios, const char *goal, const QString &detail)
{
    printRow(figure, ratios.median, goal, detail, ratios.spread());
}

} // namespace krbench
