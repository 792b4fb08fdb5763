// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krdatetime.h"
#include "krmessage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace kr::test {

/// Captures every ShowMessage while it lives, instead of showing a message box.
class MessageCapture
{
public:
    MessageCapture()
    {
        m_previous = setMessageHandler([this](const QString &text) { messages << text; });
    }
    ~MessageCapture() { setMessageHandler(std::move(m_previous)); }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    QStringList messages;

private:
    MessageHandler m_previous;
};

/// Sends \a widget one left-button mouse event at \a pos with the time stamp \a timestamp,
/// as the window system would (a double click is two presses close in time).
inline void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, ulong timestamp)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(widget, &event);
}

/// sendMouse at the screen point \a at: where the event lands on the screen is what counts.
inline void sendMouseAtScreen(QWidget *widget, QEvent::Type type, const QPoint &at, ulong timestamp)
{
    sendMouse(widget, type, widget->mapFromGlobal(at), timestamp);
}

/// Pins "today" while it lives.
class TodayPin
{
public:
    explicit TodayPin(const QDate &today) { setTodayProvider([today] { return today; }); }
    ~TodayPin() { setTodayProvider({}); }
};

/// Returns the window that holds the input now: the open popup (a popup form shown by
/// ShowModal) or else the active modal dialog (a message box); nullptr if neither.
inline QWidget *activeModal()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

/// Returns whether \a window gets the keyboard: it is the active window, or the open
/// popup (a popup takes the keys while its parent window stays the active one).
inline bool takesKeys(const QWidget *window)
{
    return QApplication::activeWindow() == window || QApplication::activePopupWidget() == window;
}

/// While it lives, runs \a step on each modal widget or popup that appears (polling every 10 ms),
/// so a test can drive a modal loop from inside. A modal widget that the step left open
/// is closed, so a failed check inside the step never leaves the loop hanging. Scoped, so
/// a step that captures locals by reference never outlives them.
class ModalDriver
{
public:
    explicit ModalDriver(std::function<void(QWidget *modal)> step)
        : m_step(std::move(step))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }
    ModalDriver(const ModalDriver &) = delete;
    ModalDriver &operator=(const ModalDriver &) = delete;

    /// Returns how many modal widgets the step ran on.
    int handled() const { return m_handled; }

private:
    void poll()
    {
        QWidget *modal = activeModal();
        if (!modal || !modal->isVisible() || modal == m_current)
            return;
        m_current = modal;
        QPointer<QWidget> guard(modal);
        // Keys reach the modal's focused control only once it takes the keys; a dialog
        // counts as active while its parent is, so wait for the activation itself.
        // Should it never happen, the step's own checks fail; nothing to do here.
        (void)QTest::qWaitFor([guard] { return !guard || takesKeys(guard); }, 2000);
        if (!guard)
            return;
        ++m_handled;
        m_step(modal);
        if (guard && guard->isVisible())
            guard->close();
    }

    std::function<void(QWidget *)> m_step;
    QTimer m_timer;
    QPointer<QWidget> m_current;
    int m_handled = 0;
};

/// Runs \a step on the next modal widget that appears within \a timeoutMs. Only for a
/// modal that is certain to appear: prefer ModalDriver, which cannot outlive the test.
inline void whenModal(std::function<void(QWidget *modal)> step, int timeoutMs = 3000)
{
    auto *timer = new QTimer;
    auto elapsed = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, step, timeoutMs] {
        QWidget *modal = activeModal();
        *elapsed += 10;
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            QPointer<QWidget> guard(modal);
            (void)QTest::qWaitFor([guard] { return !guard || takesKeys(guard); }, 2000);
            if (!guard)
                return;
            step(modal);
            if (guard && guard->isVisible())
                guard->close();
        } else if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

} // namespace kr::test
