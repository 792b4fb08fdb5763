// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "datetime.h"
#include "message.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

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

/// Pins "today" while it lives.
class TodayPin
{
public:
    explicit TodayPin(const QDate &today) { setTodayProvider([today] { return today; }); }
    ~TodayPin() { setTodayProvider({}); }
};

/// Runs \a step on the next modal widget that appears (polling briefly), so a test can
/// drive a modal loop from inside. If no modal widget appears within \a timeoutMs, nothing
/// runs. A modal widget that the step left open is closed, so a failed check inside the
/// step never leaves the loop hanging.
inline void whenModal(std::function<void(QWidget *modal)> step, int timeoutMs = 3000)
{
    auto *timer = new QTimer;
    auto *elapsed = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, step, timeoutMs] {
        QWidget *modal = QApplication::activeModalWidget();
        *elapsed += 10;
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
            step(modal);
            if (modal->isVisible() && QApplication::activeModalWidget() == modal)
                modal->close();
            return;
        }
        if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
        }
    });
    timer->start(10);
}

} // namespace kr::test
