// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// A window for tests/wayland/run_popup.sh: two pickers on a magenta window (the second one
// close to the window's left edge, where its popup reaches past the window), their popup
// skin plain cyan, so a screenshot shows where both really are. Prints one event per line,
// flushed at once; coordinates count from the top-left corner of the window's client area:
//   platform <name>
//   picker <x> <y> <w> <h>
//   picker2 <x> <y> <w> <h>
//   ready
//   focus in|out                  the picker got or lost the keyboard focus
//   popup open <x> <y> <w> <h>    where the popup was asked to go
//   popup date "<bottom label>"   the popup's date moved
//   popup close <result>          1 confirmed, 2 cancelled
//   text "<text>"                 the picker's text changed
#include "krcalendar.h"
#include "krdatepick.h"
#include "testmain.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QString rectFields(const QRect &r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

class Probe : public QObject
{
public:
    Probe(QWidget *window, TKRDatePicker *picker)
        : m_window(window)
        , m_picker(picker)
    {
        qApp->installEventFilter(this);
        connect(picker, &QLineEdit::textChanged, this, [this] { say(QStringLiteral("text \"%1\"").arg(m_picker->Text())); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_picker && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            say(event->type() == QEvent::FocusIn ? QStringLiteral("focus in") : QStringLiteral("focus out"));
        auto *popup = qobject_cast<TFKRCalendar *>(watched);
        if (popup && event->type() == QEvent::ShowToParent) {
            const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
            say(QStringLiteral("popup open %1").arg(rectFields(popup->geometry().translated(-origin))));
            connect(popup->Cal1, &kr::TCalendar::OnChange, this, [popup] {
                say(QStringLiteral("popup date \"%1\"").arg(popup->Label2->text()));
            });
        } else if (popup && event->type() == QEvent::Hide) {
            say(QStringLiteral("popup close %1").arg(popup->ModalResult()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    TKRDatePicker *m_picker;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    kr::test::pinEnvironment();

    QWidget window;
    window.setWindowTitle(QStringLiteral("KR popup probe"));
    window.resize(480, 360);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::magenta);
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    auto *picker = new TKRDatePicker(&window);
    picker->setGeometry(249, 55, 100, 21);
    QPixmap skin(203, 184);
    skin.fill(Qt::cyan);
    picker->SetBitmap(skin);
    picker->setText(QStringLiteral("3/15/2024"));
    auto *nearEdge = new TKRDatePicker(&window);
    nearEdge->setGeometry(10, 200, 100, 21);
    nearEdge->SetBitmap(skin);
    nearEdge->setText(QStringLiteral("3/15/2024"));

    Probe probe(&window, picker);
    say(QStringLiteral("platform %1").arg(QGuiApplication::platformName()));
    window.show();
    picker->setFocus();

    // Ready once the window is on the screen and has painted.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed())
            return;
        poll.stop();
        QTimer::singleShot(300, [&] {
            say(QStringLiteral("picker %1").arg(rectFields(picker->geometry())));
            say(QStringLiteral("picker2 %1").arg(rectFields(nearEdge->geometry())));
            say(QStringLiteral("ready"));
        });
    });
    poll.start(20);
    return app.exec();
}
