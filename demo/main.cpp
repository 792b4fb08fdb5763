// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krdatepick.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("KRDatePicker"));
    auto *label = new QLabel(QStringLiteral("Type a date or press F4:"), &window);
    label->move(10, 10);
    auto *picker = new TKRDatePicker(&window);
    picker->move(10, 35);
    window.resize(220, 80);
    const QStringList args = app.arguments();
    const int shot = args.indexOf(QStringLiteral("--render"));
    if (shot >= 0) {
        const QString file = args.value(shot + 1, QStringLiteral("picker.png"));
        window.show();
        window.grab().save(file);
        std::printf("wrote %s\n", qPrintable(file));
        return 0;
    }
    window.show();
    return app.exec();
}
