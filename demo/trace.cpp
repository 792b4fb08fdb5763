// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// Trace output of `PickerDemo --trace`: one event per line on standard output (UTF-8),
// written and flushed at once. Fields are separated by one space; coordinates are global
// screen pixels; names are object names (KRDatePicker1 .. KRDatePicker4, Form1).
//
//   geometry <name> <x> <y> <w> <h>   places, printed as a block at start for Form1 (its
//                                     client area), each picker and each picker's button,
//                                     named <picker>.FButton. The block is printed again
//                                     when the window moves or is resized; the latest wins.
//   coordinates window                only where a program cannot know global positions
//                                     (Wayland), as the very first line: every coordinate
//                                     counts from the top-left corner of the window that
//                                     holds the widget (for a popup: its parent window),
//                                     not from the screen's.
//   ready                             ends the first geometry block: input can start.
//   text <picker> "<text>"            the picker's Text() changed (masked blanks included).
//   focus <picker> in|out             the picker got or lost the keyboard focus (also when
//                                     its popup takes or gives back the activation).
//   popup <picker> open <x> <y> <w> <h>   the picker's calendar popup was shown there.
//   popup <picker> close <result>     it was closed: 1 confirmed, 2 cancelled.
//   message "<text>"                  the invalid-date message box is shown now...
//   message close                     ...and was closed.
//
// In quoted text a backslash and a double quote are escaped with a backslash, and control
// characters are written as \n, \t or \xHH, so every event stays on one line.
#include "trace.h"

#include "krform.h"
#include "krcalendar.h"
#include "mainform.h"
#include "traceformat.h"

#include <QApplication>
#include <QEvent>
#include <QFileDevice>
#include <utility>

namespace {
using kr::trace::quoted;
using kr::trace::rectFields;

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The drop-down button has no window: its place on the picker, in global coordinates.
QRect globalRect(const kr::TGraphicControl *control)
{
    return QRect(control->parentWidget()->mapToGlobal(control->pos()), control->size());
}
} // namespace

PickerTrace::PickerTrace(TForm1 *form, QIODevice *out, QObject *parent)
    : QObject(parent)
    , m_form(form)
    , m_out(out)
{
    for (TKRDatePicker *picker : form->pickers()) {
        m_lastText.insert(picker, picker->Text());
        connect(picker, &QLineEdit::textChanged, this, [this, picker] {
            // The box may rewrite its display more than once per edit: report real changes.
            const QString text = picker->Text();
            if (text == m_lastText.value(picker))
                return;
            m_lastText.insert(picker, text);
            print(QStringLiteral("text %1 %2").arg(picker->objectName(), quoted(text)));
        });
    }
    // Focus changes and popups are seen application-wide: a popup is a window of its own.
    qApp->installEventFilter(this);
    m_previousHandler = kr::setMessageHandler([this](const QString &text) { showMessage(text); });
}

PickerTrace::~PickerTrace()
{
    qApp->removeEventFilter(this);
    kr::setMessageHandler(std::move(m_previousHandler));
}

void PickerTrace::start()
{
    if (!kr::globalWindowPositions())
        writeLine(QStringLiteral("coordinates window"));
    printGeometry();
    m_started = true;
    print(QStringLiteral("ready"));
    const QStringList held = std::exchange(m_held, {});
    for (const QString &line : held)
        print(line);
}

void PickerTrace::printGeometry()
{
    if (!m_form)
        return;
    const auto geometry = [](const QString &name, const QRect &r) {
        return QStringLiteral("geometry %1 %2").arg(name, rectFields(r));
    };
    QStringList lines { geometry(m_form->objectName(), globalRect(m_form)) };
    for (TKRDatePicker *picker : m_form->pickers()) {
        lines << geometry(picker->objectName(), globalRect(picker));
        lines << geometry(picker->objectName() + QStringLiteral(".FButton"), globalRect(picker->FButton));
    }
    // The block goes out whole, ahead of any held events.
    for (const QString &line : lines)
        writeLine(line);
}

void PickerTrace::writeLine(const QString &line)
{
    m_out->write(line.toUtf8() + '\n');
    // A script reads the lines while the program runs.
    if (auto *file = qobject_cast<QFileDevice *>(m_out))
        file->flush();
}

void PickerTrace::print(const QString &line)
{
    if (!m_started)
        m_held << line;
    else
        writeLine(line);
}

void PickerTrace::showMessage(const QString &text)
{
    print(QStringLiteral("message %1").arg(quoted(text)));
    if (m_previousHandler)
        m_previousHandler(text);
    else
        kr::showMessageBox(text);
    print(QStringLiteral("message close"));
}

TKRDatePicker *PickerTrace::pickerOf(QObject *object) const
{
    if (!m_form)
        return nullptr;
    for (TKRDatePicker *picker : m_form->pickers()) {
        if (picker == object)
            return picker;
    }
    return nullptr;
}

QString PickerTrace::popupOwner(QObject *popup) const
{
    const auto *calendar = static_cast<TFKRCalendar *>(popup);
    return calendar->FPicker ? calendar->FPicker->objectName() : QStringLiteral("?");
}

bool PickerTrace::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (TKRDatePicker *picker = pickerOf(watched)) {
            print(QStringLiteral("focus %1 %2")
                      .arg(picker->objectName(),
                          event->type() == QEvent::FocusIn ? QStringLiteral("in") : QStringLiteral("out")));
        }
        break;
    case QEvent::ShowToParent:
        // Sent right after Show has been handled: by then the popup has its final size.
        if (auto *popup = qobject_cast<TFKRCalendar *>(watched)) {
            m_openPopups.insert(popup);
            print(QStringLiteral("popup %1 open %2").arg(popupOwner(popup), rectFields(popup->geometry())));
        }
        break;
    case QEvent::Hide:
        // A popup being destroyed is no TFKRCalendar any more: it is only forgotten.
        if (m_openPopups.remove(watched)) {
            if (auto *popup = qobject_cast<TFKRCalendar *>(watched))
                print(QStringLiteral("popup %1 close %2").arg(popupOwner(popup)).arg(popup->ModalResult()));
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (m_started && watched == m_form)
            printGeometry();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
