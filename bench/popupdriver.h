// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

// Opens the popup of a date field with a real click and catches its first painted frame:
// the picker's, QDateEdit's calendar popup and, where the benchmarks are built with KDE's
// widgets, KDateComboBox's. Shared by the latency benchmark and the instruction counts.
//
// The clock starts before the click. An application-wide event filter, armed before the
// click, catches the first paint event that reaches the month grid (the picker's
// kr::TCalendar; the table view inside QDateEdit's QCalendarWidget; KDE's KDateTable) and
// posts a queued call. That call runs once the event that painted the frame has been
// handled, so after the window's backing store was flushed: its time stamp is the end. It
// then closes the popup (the picker's: a modal result of Cancel ends its modal loop; the
// others: hidden).
#include "benchsupport.h"
#include "krtcalendar.h"
#include "krcalendar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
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

namespace krbench {

inline bool isPickerGrid(QWidget *w)
{
    return qobject_cast<kr::TCalendar *>(w) != nullptr;
}

// The table view of a QCalendarWidget, or its viewport, which receives the paint events.
inline bool isDateEditGrid(QWidget *w)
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

// KDE's month grid; its class is private to KDE's library, its name is not.
inline bool isDateComboGrid(QWidget *w)
{
    return w->inherits("KDateTable");
}

// CPU time of this thread in nanoseconds: unlike the clock on the wall, it does not count
// the time other programs on a busy machine take the processor away.
inline qint64 threadCpuNs()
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
// from a queued call. started and stopped, when set, run right before the click and at the
// end of the measured span (callgrind's collection is switched there).
class FirstPaintProbe : public QObject
{
public:
    std::function<bool(QWidget *)> matches;
    std::function<void(QWidget *grid)> finish;
    std::function<void()> started;
    std::function<void()> stopped;
    QElapsedTimer clock;
    qint64 startCpuNs = 0;
    qint64 endNs = -1;
    qint64 endCpuNs = -1;

    void arm()
    {
        endNs = -1;
        endCpuNs = -1;
        m_armed = true;
        m_running = true;
        startCpuNs = threadCpuNs();
        clock.start();
        if (started)
            started();
    }
    // Ends a span whose frame never came, so that started and stopped stay in pairs.
    void disarm()
    {
        m_armed = false;
        stop();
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
                    stop();
                    finish(grid);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    void stop()
    {
        if (!m_running)
            return;
        m_running = false;
        if (stopped)
            stopped();
    }

    bool m_armed = false;
    bool m_running = false;
};

// The point of a combo box's drop-down arrow (QDateEdit's calendar button is drawn as
// one), found the way the widget itself hit-tests it.
inline QPoint comboArrow(QWidget *widget, bool editable)
{
    QStyleOptionComboBox option;
    option.initFrom(widget);
    option.editable = editable;
    option.subControls = QStyle::SC_All;
    return widget->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, widget).center();
}

// Lets pending work (deferred deletes, repaints of the host) run between measurements.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Returns the time from the click to the first painted frame of the picker's popup, -1
// when it did not come.
inline Latency openPicker(TKRDatePicker *picker, FirstPaintProbe &probe)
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
    probe.disarm();
    guard.stop();
    settle();
    return probe.latency();
}

// A popup that stays with its widget (QDateEdit's, KDateComboBox's): opened on the click,
// which returns with it shown; the finish step hides it.
inline Latency openKeptPopup(QWidget *widget, const QPoint &arrow, bool (*grid)(QWidget *), FirstPaintProbe &probe)
{
    QEventLoop loop;
    probe.matches = grid;
    probe.finish = [&loop](QWidget *painted) {
        if (painted)
            painted->window()->hide();
        loop.quit();
    };
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(10000);
    probe.arm();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, arrow);
    if (!probe.done())
        loop.exec();
    probe.disarm();
    guard.stop();
    if (QApplication::activePopupWidget())
        QApplication::activePopupWidget()->hide();
    settle();
    return probe.latency();
}

inline Latency openDateEdit(QDateEdit *edit, FirstPaintProbe &probe)
{
    // QDateEdit opens its calendar on the press.
    return openKeptPopup(edit, comboArrow(edit, true), isDateEditGrid, probe);
}

// Opens the popup of any widget the benchmarks build (see newWidget).
inline Latency openPopup(Kind kind, QWidget *widget, FirstPaintProbe &probe)
{
    switch (kind) {
    case Kind::Picker: return openPicker(static_cast<TKRDatePicker *>(widget), probe);
    case Kind::DateEdit: return openDateEdit(static_cast<QDateEdit *>(widget), probe);
#ifdef KR_BENCH_KDE
    case Kind::DateCombo: return openKeptPopup(widget, comboArrow(widget, true), isDateComboGrid, probe);
#endif
    default: return Latency();
    }
}

} // namespace krbench
