// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// kr_bench: construction, first frame and date text of the picker against QLineEdit and
// QDateEdit (and KDateComboBox in a build with KDE's widgets), on Google Benchmark. All benchmarks run in one process, repetitions shuffled
// (random interleaving), so load on a shared machine hits every contender alike; the
// table at the end compares medians of thread CPU time.
//
//   kr_bench [Google Benchmark flags]      e.g. --benchmark_repetitions=5
#include "benchsupport.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <benchmark/benchmark.h>
#include <memory>

using namespace krbench;

namespace {

// The form every constructed widget lives on; hidden, as a form is while it is built.
// Never freed: the process ends right after the benchmarks.
QWidget &parentForm()
{
    static QWidget *form = [] {
        auto *w = new QWidget;
        w->resize(640, 480);
        return w;
    }();
    return *form;
}

void constructDestroy(benchmark::State &state, Kind kind, int count)
{
    QWidget &form = parentForm();
    std::vector<QWidget *> widgets(size_t(count), nullptr);
    for (auto _ : state) {
        for (auto &w : widgets)
            w = newWidget(kind, &form);
        // Creation order: Qt finds each child at the front of its parent's list.
        for (QWidget *w : widgets)
            delete w;
    }
    // Each widget posts a polish request that its deletion withdraws; nothing is left.
    state.SetItemsProcessed(state.iterations() * count);
}

// Sets a flag when a paint event reaches the watched widget.
class PaintFlag : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// A new window holding one widget is shown; the frame is done when the widget has
// received its first paint event and the event that caused it has been handled, which
// includes flushing the window's backing store. No timers, no sleeping.
void showFirstFrame(benchmark::State &state, Kind kind)
{
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->resize(200, 60);
        QWidget *widget = newWidget(kind, window.get());
        widget->setGeometry(20, 20, 120, 21);
        PaintFlag flag;
        widget->installEventFilter(&flag);
        window->show();
        for (int rounds = 0; !flag.painted && rounds < 100000; ++rounds)
            QCoreApplication::processEvents();
        if (!flag.painted) {
            state.SkipWithError("the widget was never painted");
            break;
        }
        widget->removeEventFilter(&flag);
        window.reset();
    }
}

void readText(benchmark::State &state, bool ours)
{
    TKRDatePicker picker;
    const QStringList texts = dateTexts();
    const QString format = dateEditFormat();
    for (auto _ : state) {
        for (const QString &text : texts) {
            if (ours) {
                kr::TDateTime date = picker.stodate(text);
                benchmark::DoNotOptimize(date);
            } else {
                QDate date = QDate::fromString(text, format);
                benchmark::DoNotOptimize(date);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}

void writeText(benchmark::State &state, bool ours)
{
    TKRDatePicker picker;
    const QVector<QDate> qdates = dates();
    const QVector<kr::TDateTime> serials = dateSerials();
    const QString format = dateEditFormat();
    for (auto _ : state) {
        if (ours) {
            for (kr::TDateTime serial : serials) {
                QString text = picker.date2str(serial);
                benchmark::DoNotOptimize(text);
            }
        } else {
            for (const QDate &date : qdates) {
                QString text = date.toString(format);
                benchmark::DoNotOptimize(text);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * qdates.size());
}

const int counts[] = {1, 100, 1000};

// KDE's date field builds its whole drop-down with it, some hundred times the picker's
// cost: a thousand of them would take the run's time for one more figure.
bool measured(Kind kind, int count)
{
    return kind != Kind::DateCombo || count <= 100;
}

QString constructName(Kind kind, int count)
{
    return QStringLiteral("construct/%1/N=%2").arg(QLatin1String(kindName(kind))).arg(count);
}

QString frameName(Kind kind)
{
    return QStringLiteral("firstframe/%1").arg(QLatin1String(kindName(kind)));
}

void registerAll()
{
    for (int count : counts) {
        for (Kind kind : allKinds()) {
            if (!measured(kind, count))
                continue;
            benchmark::RegisterBenchmark(qPrintable(constructName(kind, count)),
                                         [kind, count](benchmark::State &s) { constructDestroy(s, kind, count); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
    for (Kind kind : allKinds()) {
        benchmark::RegisterBenchmark(qPrintable(frameName(kind)),
                                     [kind](benchmark::State &s) { showFirstFrame(s, kind); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("text/stodate", [](benchmark::State &s) { readText(s, true); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("text/QDate::fromString", [](benchmark::State &s) { readText(s, false); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("text/date2str", [](benchmark::State &s) { writeText(s, true); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("text/QDate::toString", [](benchmark::State &s) { writeText(s, false); })
        ->Unit(benchmark::kMicrosecond);
}

// True when the run failed or was skipped (Google Benchmark 1.8 renamed Run::error_occurred
// to Run::skipped).
template <typename Run> auto runSkipped(const Run &run, int) -> decltype(bool(run.skipped))
{
    return bool(run.skipped);
}
template <typename Run> bool runSkipped(const Run &run, long)
{
    return run.error_occurred;
}

// Prints the usual console output and keeps, per benchmark, the median CPU time per
// iteration (or the single run's, without repetitions).
class MedianCollector : public benchmark::ConsoleReporter
{
public:
    // Plain text: the output goes to a log, and the table is read from it.
    MedianCollector()
        : ConsoleReporter(OO_Tabular)
    {
    }

    QHash<QString, double> medians;
    /// Every repetition's CPU time per iteration, in the order they ran.
    QHash<QString, std::vector<double>> runs;

    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            if (runSkipped(run, 0))
                continue;
            const QString name = QString::fromStdString(run.run_name.function_name);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Iteration) {
                runs[name].push_back(run.GetAdjustedCPUTime());
                if (run.repetitions <= 1)
                    medians[name] = run.GetAdjustedCPUTime();
            }
        }
    }
};

// The ratio of two benchmarks, repetition by repetition.
Ratios ratiosOf(const MedianCollector &c, const QString &ours, const QString &theirs, bool speedUp = false)
{
    return pairedRatios(c.runs.value(ours), c.runs.value(theirs), speedUp);
}

QString micro(double us)
{
    return us >= 1000 ? QStringLiteral("%1 ms").arg(us / 1000, 0, 'f', 2)
                      : QStringLiteral("%1 us").arg(us, 0, 'f', us < 10 ? 3 : 1);
}

void printTable(const MedianCollector &c)
{
    const QHash<QString, double> &m = c.medians;
    auto has = [&m](const QString &name) { return m.value(name, 0) > 0; };
    for (int count : counts) {
        const QString ours = constructName(Kind::Picker, count);
        const QString line = constructName(Kind::LineEdit, count);
        const QString date = constructName(Kind::DateEdit, count);
        if (!has(ours) || !has(line) || !has(date))
            continue;
        const QString perWidget = QStringLiteral("per widget: picker %1, QLineEdit %2, QDateEdit %3")
                                      .arg(micro(m[ours] / count), micro(m[line] / count), micro(m[date] / count));
        printRow(qPrintable(QStringLiteral("construct+destroy N=%1 / QLineEdit").arg(count)),
                 ratiosOf(c, ours, line), "<= 1.3", perWidget);
        printRow(qPrintable(QStringLiteral("construct+destroy N=%1 / QDateEdit").arg(count)),
                 ratiosOf(c, ours, date), "-", perWidget);
        const QString combo = constructName(Kind::DateCombo, count);
        if (has(combo))
            printRow(qPrintable(QStringLiteral("construct+destroy N=%1 / KDateComboBox").arg(count)),
                     ratiosOf(c, ours, combo), "-",
                     QStringLiteral("per widget: picker %1, KDateComboBox %2")
                         .arg(micro(m[ours] / count), micro(m[combo] / count)));
    }
    // Linear growth: the cost of one widget among 1000 against one alone. Qt's own cost per
    // widget grows too (each deletion searches the queue of posted events, which holds one
    // polish request per widget not yet shown), so the picker is held to QLineEdit's growth.
    const QString ours1 = constructName(Kind::Picker, 1), ours1000 = constructName(Kind::Picker, 1000);
    const QString line1 = constructName(Kind::LineEdit, 1), line1000 = constructName(Kind::LineEdit, 1000);
    const QString date1 = constructName(Kind::DateEdit, 1), date1000 = constructName(Kind::DateEdit, 1000);
    if (has(ours1) && has(ours1000) && has(line1) && has(line1000) && has(date1) && has(date1000)) {
        const double ours = m[ours1000] / 1000 / m[ours1];
        const double line = m[line1000] / 1000 / m[line1];
        const double date = m[date1000] / 1000 / m[date1];
        printRow("construct+destroy growth N=1 to 1000 / QLineEdit's", ours / line, "<= 1.15",
                 QStringLiteral("per-widget time at N=1000 over N=1: picker %1, QLineEdit %2, QDateEdit %3")
                     .arg(ours, 0, 'f', 2)
                     .arg(line, 0, 'f', 2)
                     .arg(date, 0, 'f', 2));
    }
    const QString fOurs = frameName(Kind::Picker), fLine = frameName(Kind::LineEdit), fDate = frameName(Kind::DateEdit);
    if (has(fOurs) && has(fLine) && has(fDate)) {
        const QString detail = QStringLiteral("window with one widget: picker %1, QLineEdit %2, QDateEdit %3")
                                   .arg(micro(m[fOurs]), micro(m[fLine]), micro(m[fDate]));
        printRow("construct+show+first frame / QLineEdit", ratiosOf(c, fOurs, fLine), "-", detail);
        printRow("construct+show+first frame / QDateEdit", ratiosOf(c, fOurs, fDate), "-", detail);
    }
    const QString fCombo = frameName(Kind::DateCombo);
    if (has(fOurs) && has(fCombo))
        printRow("construct+show+first frame / KDateComboBox", ratiosOf(c, fOurs, fCombo), "-",
                 QStringLiteral("window with one widget: picker %1, KDateComboBox %2").arg(micro(m[fOurs]), micro(m[fCombo])));
    const QString sto = QStringLiteral("text/stodate"), from = QStringLiteral("text/QDate::fromString");
    const QString d2s = QStringLiteral("text/date2str"), to = QStringLiteral("text/QDate::toString");
    const int textCount = dateTexts().size(), dateCount = dates().size();
    if (has(sto) && has(from))
        printRow("stodate speed-up over QDate::fromString (CPU time)", ratiosOf(c, sto, from, true), "-",
                 QStringLiteral("per text: stodate %1, fromString %2")
                     .arg(micro(m[sto] / textCount), micro(m[from] / textCount)));
    if (has(d2s) && has(to))
        printRow("date2str speed-up over QDate::toString (CPU time)", ratiosOf(c, d2s, to, true), "-",
                 QStringLiteral("per date: date2str %1, toString %2")
                     .arg(micro(m[d2s] / dateCount), micro(m[to] / dateCount)));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    quietPlatformWarnings();
    silenceMessages();

    // Defaults first; flags given on the command line come later and win.
    std::vector<std::string> storage = {
        argv[0],
        "--benchmark_enable_random_interleaving=true",
        "--benchmark_repetitions=15",
        // Every repetition reaches the table (for the spread); the console shows them too.
        "--benchmark_report_aggregates_only=false",
        "--benchmark_min_time=0.1",
    };
    for (int i = 1; i < argc; ++i)
        storage.emplace_back(argv[i]);
    std::vector<char *> args;
    for (std::string &s : storage)
        args.push_back(s.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    registerAll();
    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    printTable(collector);
    return 0;
}
