// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krmessage.h"

#include <QApplication>
#include <QMessageBox>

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
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

} // namespace kr
