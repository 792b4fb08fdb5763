// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krmessage.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QIODevice;
class TForm1;
class TKRDatePicker;

/// Writes what a person does to the demo's pickers to \a out (standard output in the
/// program), one line per event, for scripts that drive the demo from outside; the line
/// format is described in trace.cpp. Watches from construction; start() writes the
/// widgets' places and then the events seen so far.
class PickerTrace : public QObject
{
    Q_OBJECT

public:
    PickerTrace(TForm1 *form, QIODevice *out, QObject *parent = nullptr);
    ~PickerTrace() override;

    /// Prints the geometry block and "ready", then every event held back until now.
    void start();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void printGeometry();
    void print(const QString &line);
    void writeLine(const QString &line);
    void showMessage(const QString &text);
    TKRDatePicker *pickerOf(QObject *object) const;
    QString popupOwner(QObject *popup) const;

    QPointer<TForm1> m_form;
    QIODevice *m_out;
    bool m_started = false;
    QStringList m_held;
    QHash<TKRDatePicker *, QString> m_lastText;
    QSet<QObject *> m_openPopups;
    kr::MessageHandler m_previousHandler;
};
