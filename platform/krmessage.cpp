// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krmessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace kr {

namespace {
MessageHandler &currentHandler()
{
    static MessageHandler handler;
    return handler;
}
} // namespace

void ShowMessage(const QString &text)
{
    // Copy first: the handler may replace itself while it runs.
    const MessageHandler handler = currentHandler();
    if (handler) {
        handler(text);
        return;
    }
    showMessageBox(text);
}

void showMessageBox(const QString &text)
{
    // On the heap: the window it sits over may be deleted while it runs (a host closing its
    // form from a timer), and takes its child box along.
    const QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon, QApplication::applicationName(), text,
                                                      QMessageBox::Ok, QApplication::activeWindow());
    box->exec();
    delete box.data();
}

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

} // namespace kr
