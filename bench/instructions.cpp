// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// kr_bench_instructions: loops for counting instructions under callgrind, which gives the
// same count on every run however busy the machine is:
//
//   valgrind --tool=callgrind --collect-atstart=no kr_bench_instructions [--reps N]
//
// Each loop first runs once (caches filled), then N times with collection on; a dump named
// after it follows, so callgrind writes one file per loop:
//   stodate, fromString, date2str, toString   one pass over the fixed mix of texts or dates
//   stodate-valid, fromString-valid, stodate-invalid, fromString-invalid
//                                             one pass over the mix's valid / invalid texts
//   construct-QLineEdit, construct-QDateEdit, construct-TKRDatePicker
//                                             100 widgets built on a hidden form, then deleted
// Outside valgrind the program just runs the loops (a quick check that it works). It
// prints, per loop, how many calls or widgets one collected run covers.
#include "benchsupport.h"

#include <QApplication>
#include <valgrind/callgrind.h>

using namespace krbench;

namespace {

// Keeps results alive without the cost of a benchmark library.
volatile double sink;

template <typename Loop>
void counted(const char *name, int reps, long long units, Loop loop)
{
    loop();
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < reps; ++i)
        loop();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name);
    std::printf("UNITS\t%s\t%lld\n", name, units * reps);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    quietPlatformWarnings();
    silenceMessages();

    int reps = 100;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--reps") && i + 1 < args.size())
            reps = qMax(1, args.at(++i).toInt());
        else {
            std::fprintf(stderr, "usage: kr_bench_instructions [--reps N]\n");
            return 2;
        }
    }

    TKRDatePicker picker;
    const QStringList texts = dateTexts();
    const QVector<QDate> qdates = dates();
    const QVector<kr::TDateTime> serials = dateSerials();
    const QString format = dateEditFormat();

    counted("stodate", reps, texts.size(), [&] {
        for (const QString &text : texts)
            sink = picker.stodate(text);
    });
    counted("fromString", reps, texts.size(), [&] {
        for (const QString &text : texts)
            sink = QDate::fromString(text, format).toJulianDay();
    });
    // The mix split: dates that exist, and dates that do not (their message goes to a
    // handler that does nothing, so what counts is building it).
    for (const auto &[kind, subset] : {std::make_pair("valid", validDateTexts()),
                                       std::make_pair("invalid", invalidDateTexts())}) {
        const QStringList part = subset;
        counted((QByteArray("stodate-") + kind).constData(), reps, part.size(), [&] {
            for (const QString &text : part)
                sink = picker.stodate(text);
        });
        counted((QByteArray("fromString-") + kind).constData(), reps, part.size(), [&] {
            for (const QString &text : part)
                sink = QDate::fromString(text, format).toJulianDay();
        });
    }
    counted("date2str", reps, qdates.size(), [&] {
        for (kr::TDateTime serial : serials)
            sink = picker.date2str(serial).size();
    });
    counted("toString", reps, qdates.size(), [&] {
        for (const QDate &date : qdates)
            sink = date.toString(format).size();
    });

    // Widgets cost far more than texts: a few rounds are enough for a stable count.
    const int widgetReps = qMax(1, reps / 30);
    const int count = 100;
    QWidget form;
    form.resize(640, 480);
    std::vector<QWidget *> widgets(size_t(count), nullptr);
    const Kind kinds[] = {Kind::LineEdit, Kind::DateEdit, Kind::Picker};
    for (Kind kind : kinds) {
        const QByteArray name = QByteArray("construct-") + kindName(kind);
        counted(name.constData(), widgetReps, count, [&] {
            for (auto &w : widgets)
                w = newWidget(kind, &form);
            for (QWidget *w : widgets)
                delete w;
        });
    }
    return 0;
}
