// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// kr_bench_popup: time from a click on the drop-down button to the popup's first painted
// frame, for the picker and for QDateEdit (calendar popup), first opening and re-opening.
//
// The clock starts before the click. An application-wide event filter, armed before the
// click, catches the first paint event that reaches the month grid (the picker's
// kr::TCalendar; the table view inside QDateEdit's QCalendarWidget) and posts a queued
// call. That call runs once the event that painted the frame has been handled, so after
// the window's backing store was flushed: its time stamp is the end. It then closes the
// popup (the picker's: a modal result of Cancel ends its modal loop; QDateEdit's: hidden).
//
// Every repetition puts a new picker and a new QDateEdit on a shown window; each opens
// once (first opening) and then again (re-opening), the two contenders taking turns and
// the order flipping every repetition. Medians are reported: of the time on the clock (the
// ratio) and of the CPU time this thread used meanwhile (beside it; on a busy machine the
// steadier of the two).
//
//   kr_bench_popup [--reps N] [--only picker|dateedit]
//       --only opens one contender alone (for profiling under callgrind).
#include "benchsupport.h"
#include "krtcalendar.h"
#include "krcalendar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <ctime>
#include <functional>

using namespace krbench;

namespace {

bool isPickerGrid(QWidget *w)
{
    return qobject_cast<kr::TCalendar *>(w) != nullptr;
}

// The table view of a QCalendarWidget, or its viewport, which receives the paint events.
bool isDateEditGrid(QWidget *w)
{
    bool inView = false;
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QTableView *>(p))
            inView = true;
        else if (qobject_cast<QCalendarWidget *>(p))
            return inView;
        if (p->isWindow())
            break;
    }
    return false;
}

// CPU time of this thread in nanoseconds: unlike the clock on the wall, it does not count
// the time other programs on a busy machine take the processor away.
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Latency {
    double ms = -1;    // wall clock
    double cpuMs = -1; // thread CPU time
};

// Catches the first paint of a matching widget after being armed and runs the finish step
// from a queued call.
class FirstPaintProbe : public QObject
{
public:
    std::function<bool(QWidget *)> matches;
    std::function<void(QWidget *grid)> finish;
    QElapsedTimer clock;
    qint64 startCpuNs = 0;
    qint64 endNs = -1;
    qint64 endCpuNs = -1;

    void arm()
    {
        endNs = -1;
        endCpuNs = -1;
        m_armed = true;
        startCpuNs = threadCpuNs();
        clock.start();
    }
    bool done() const { return endNs >= 0; }
    Latency latency() const
    {
        Latency result;
        if (done()) {
            result.ms = endNs / 1e6;
            result.cpuMs = (endCpuNs - startCpuNs) / 1e6;
        }
        return result;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_armed && event->type() == QEvent::Paint && watched->isWidgetType()
            && matches(static_cast<QWidget *>(watched))) {
            m_armed = false;
            QPointer<QWidget> grid(static_cast<QWidget *>(watched));
            QMetaObject::invokeMethod(
                this,
                [this, grid] {
                    endNs = clock.nsecsElapsed();
                    endCpuNs = threadCpuNs();
                    finish(grid);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_armed = false;
};

// The point of QDateEdit's drop-down arrow, found the way QDateEdit itself hit-tests it.
QPoint dateEditArrow(QDateEdit *edit)
{
    QStyleOptionComboBox option;
    option.initFrom(edit);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return edit->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, edit).center();
}

// Lets pending work (deferred deletes, repaints of the host) run between measurements.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Returns the time from the click to the first painted frame of the picker's popup, -1
// when it did not come.
Latency openPicker(TKRDatePicker *picker, FirstPaintProbe &probe)
{
    probe.matches = isPickerGrid;
    probe.finish = [](QWidget *grid) {
        if (auto *popup = grid ? qobject_cast<kr::TForm *>(grid->window()) : nullptr)
            popup->SetModalResult(kr::mrCancel);
    };
    // A popup that never paints must not leave the modal loop hanging.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (kr::TForm *popup = kr::TForm::ShownModal())
            popup->SetModalResult(kr::mrCancel);
    });
    guard.start(10000);
    probe.arm();
    // The button runs the popup's modal loop: the click returns after it was closed.
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->FButton->geometry().center());
    guard.stop();
    settle();
    return probe.latency();
}

Latency openDateEdit(QDateEdit *edit, FirstPaintProbe &probe)
{
    QEventLoop loop;
    probe.matches = isDateEditGrid;
    probe.finish = [&loop](QWidget *grid) {
        if (grid)
            grid->window()->hide();
        loop.quit();
    };
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(10000);
    probe.arm();
    // QDateEdit opens its calendar on the press; the click returns with it shown.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, dateEditArrow(edit));
    if (!probe.done())
        loop.exec();
    guard.stop();
    if (QApplication::activePopupWidget())
        QApplication::activePopupWidget()->hide();
    settle();
    return probe.latency();
}

QString ms(double value)
{
    return QStringLiteral("%1 ms").arg(value, 0, 'f', 2);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    quietPlatformWarnings();
    silenceMessages();

    int reps = 40;
    QString only;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--reps") && i + 1 < args.size())
            reps = qMax(1, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--only") && i + 1 < args.size())
            only = args.at(++i);
        else {
            std::fprintf(stderr, "usage: kr_bench_popup [--reps N] [--only picker|dateedit]\n");
            return 2;
        }
    }
    const bool runPicker = only.isEmpty() || only == QLatin1String("picker");
    const bool runDateEdit = only.isEmpty() || only == QLatin1String("dateedit");

    QWidget host;
    host.resize(400, 300);
    host.move(100, 100);
    host.show();
    if (!QTest::qWaitForWindowExposed(&host)) {
        std::fprintf(stderr, "kr_bench_popup: the window was never exposed\n");
        return 1;
    }

    FirstPaintProbe probe;
    app.installEventFilter(&probe);

    // The first repetitions warm the process (fonts, style, locale data) and are dropped.
    const int warmup = reps >= 10 ? 3 : 0;
    // Per measurement: picker first, picker again, QDateEdit first, QDateEdit again.
    std::vector<double> wall[4], cpu[4];
    int failures = 0;
    for (int rep = 0; rep < warmup + reps; ++rep) {
        auto *picker = new TKRDatePicker(&host);
        picker->setGeometry(40, 40, 100, 21);
        QDateEdit *edit = newDateEdit(&host);
        edit->setGeometry(200, 40, 120, 21);
        picker->show();
        edit->show();
        settle();

        Latency times[4];
        const bool pickerLeads = rep % 2 == 0;
        for (int round = 0; round < 2; ++round) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool pickerTurn = (turn == 0) == pickerLeads;
                if (pickerTurn && runPicker)
                    times[round] = openPicker(picker, probe);
                else if (!pickerTurn && runDateEdit)
                    times[2 + round] = openDateEdit(edit, probe);
            }
        }
        delete picker;
        delete edit;
        settle();

        for (int i = 0; i < 4; ++i) {
            const bool expected = i < 2 ? runPicker : runDateEdit;
            if (!expected)
                continue;
            if (times[i].ms < 0)
                ++failures;
            else if (rep >= warmup) {
                wall[i].push_back(times[i].ms);
                cpu[i].push_back(times[i].cpuMs);
            }
        }
    }
    app.removeEventFilter(&probe);
    if (failures) {
        std::fprintf(stderr, "kr_bench_popup: %d openings never painted their grid\n", failures);
        return 1;
    }

    double w[4], c[4];
    for (int i = 0; i < 4; ++i) {
        w[i] = median(wall[i]);
        c[i] = median(cpu[i]);
    }
    std::fprintf(stderr,
                 "popup, median of %d: picker first %.2f ms (CPU %.2f), again %.2f ms (CPU %.2f); "
                 "QDateEdit first %.2f ms (CPU %.2f), again %.2f ms (CPU %.2f)\n",
                 reps, w[0], c[0], w[1], c[1], w[2], c[2], w[3], c[3]);
    if (runPicker && runDateEdit) {
        const QString detail = QStringLiteral("click to first frame: picker %1, QDateEdit %2; CPU time %3 / %4 = %5");
        // Each repetition opened both side by side: their ratios give the spread.
        printRow("popup first opening / QDateEdit's", pairedRatios(wall[0], wall[2]), "<= 0.8",
                 detail.arg(ms(w[0]), ms(w[2]), ms(c[0]), ms(c[2])).arg(c[0] / c[2], 0, 'f', 2));
        printRow("popup re-opening / QDateEdit's (wall)", pairedRatios(wall[1], wall[3]), "<= 0.8",
                 detail.arg(ms(w[1]), ms(w[3]), ms(c[1]), ms(c[3])).arg(c[1] / c[3], 0, 'f', 2));
        printRow("popup re-opening / QDateEdit's (CPU)", pairedRatios(cpu[1], cpu[3]), "-",
                 QStringLiteral("CPU time: picker %1, QDateEdit %2").arg(ms(c[1]), ms(c[3])));
    }
    return 0;
}
