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
//   construct-QLineEdit, construct-QDateEdit, construct-TKRDatePicker (and
//   construct-KDateComboBox in a build with KDE's widgets)
//                                             100 widgets built on a hidden form, then deleted
//   popup-first-KIND-N, popup-again-KIND-N    the click on a new widget's drop-down button to
//                                             the popup's first frame (popupdriver.h), first
//                                             opening and re-opening, in a shown window that
//                                             holds N widgets (the others pickers), N = 1
//                                             and 5000
// Outside valgrind the program just runs the loops (a quick check that it works). It
// prints, per loop, how many calls or widgets one collected run covers.
#include "benchsupport.h"
#include "popupdriver.h"

#include <QApplication>
#include <memory>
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

// Counts the openings of new widgets' popups in \a host: the first opening of each, or
// (again) the second; the other openings run uncounted.
void countedOpenings(const char *name, int reps, Kind kind, QWidget &host, bool again)
{
    FirstPaintProbe probe;
    qApp->installEventFilter(&probe);
    bool counting = false;
    probe.started = [&counting] {
        if (counting)
            CALLGRIND_TOGGLE_COLLECT;
    };
    probe.stopped = [&counting] {
        if (counting)
            CALLGRIND_TOGGLE_COLLECT;
    };
    CALLGRIND_ZERO_STATS;
    int failures = 0;
    for (int i = 0; i < reps; ++i) {
        QWidget *widget = newWidget(kind, &host);
        widget->setGeometry(20, 40, kind == Kind::Picker ? 100 : 130, 21);
        widget->show();
        settle();
        if (again && openPopup(kind, widget, probe).ms < 0)
            ++failures;
        counting = true;
        if (openPopup(kind, widget, probe).ms < 0)
            ++failures;
        counting = false;
        delete widget;
        settle();
    }
    CALLGRIND_DUMP_STATS_AT(name);
    qApp->removeEventFilter(&probe);
    if (failures)
        std::fprintf(stderr, "kr_bench_instructions: %d openings of %s never painted their grid\n", failures, name);
    std::printf("UNITS\t%s\t%d\n", name, reps);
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
    for (Kind kind : allKinds()) {
        const QByteArray name = QByteArray("construct-") + kindName(kind);
        counted(name.constData(), widgetReps, count, [&] {
            for (auto &w : widgets)
                w = newWidget(kind, &form);
            for (QWidget *w : widgets)
                delete w;
        });
    }

    // Popup openings in a window with one widget and with 5000: what grows with the window
    // is what the opening does to the window it opens from.
    const int popupReps = qMax(1, reps / 40);
    std::vector<Kind> popupKinds = {Kind::Picker, Kind::DateEdit};
    if (haveDateCombo())
        popupKinds.push_back(Kind::DateCombo);
    for (const int crowd : {1, 5000}) {
        auto host = std::make_unique<QWidget>();
        host->resize(480, 300);
        host->move(100, 100);
        // The others below the counted one, mostly outside the window.
        for (int i = 1; i < crowd; ++i)
            (new TKRDatePicker(host.get()))->setGeometry(10 + (i % 40) * 110, 80 + (i / 40) * 25, 100, 21);
        host->show();
        if (!QTest::qWaitForWindowExposed(host.get())) {
            std::fprintf(stderr, "kr_bench_instructions: the window was never exposed\n");
            return 1;
        }
        // The process's first openings set up fonts, styles and locale data: not counted.
        for (Kind kind : popupKinds)
            countedOpenings("warm-up", 1, kind, *host, true);
        for (Kind kind : popupKinds) {
            for (const bool again : {false, true}) {
                const QByteArray name = QByteArray("popup-") + (again ? "again-" : "first-") + kindName(kind) + '-'
                    + QByteArray::number(crowd);
                countedOpenings(name.constData(), popupReps, kind, *host, again);
            }
        }
    }
    return 0;
}
