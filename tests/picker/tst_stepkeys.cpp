// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// StepKeys: Up and Down step the date group under the caret, Page Up and Page Down the
// month, the wheel steps while the box has the focus; always to a real date in range.
#include "pickerwindow.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QWheelEvent>

using namespace kr;
using namespace kr::test;

namespace {
// Sends a wheel turn of \a notches (one notch is 120 eighths of a degree) over \a widget;
// returns whether the widget took it (an ignored turn goes on to the parents: a scroll area).
bool turnWheel(QWidget *widget, int notches, int eighths = 120)
{
    const QPointF at(widget->rect().center());
    QWheelEvent event(at, QPointF(widget->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, notches * eighths), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}
} // namespace

class tst_StepKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void steps_data();
    void steps();
    void stepsAreEdits();
    void offByDefaultAndReadOnly();
    void typoIsSaidNotStepped();
    void wheel();
};

void tst_StepKeys::initTestCase()
{
    setTodayProvider([] { return QDate(2024, 3, 15); });
}

void tst_StepKeys::steps_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<bool>("monthYear");
    QTest::addColumn<QDate>("maxDate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stepped");
    QTest::addColumn<int>("caretAfter");
    using P = TCustomDatePicker;
    const QDate open;
    const int mm = P::mmddyyyy, dd = P::ddmmyyyy, yyyy = P::yyyymmdd;
    QTest::newRow("day up") << mm << false << false << open << "3/15/2024" << 3 << int(Qt::Key_Up) << "3/16/2024" << 4;
    QTest::newRow("month down") << mm << false << false << open << "3/15/2024" << 0 << int(Qt::Key_Down)
                                << "2/15/2024" << 1;
    QTest::newRow("year up") << mm << false << false << open << "3/15/2024" << 7 << int(Qt::Key_Up) << "3/15/2025" << 9;
    QTest::newRow("31 January + 1 month") << mm << false << false << open << "1/31/2024" << 1 << int(Qt::Key_Up)
                                          << "2/29/2024" << 1;
    QTest::newRow("day first, day up") << dd << false << false << open << "31/12/2024" << 1 << int(Qt::Key_Up)
                                       << "1/1/2025" << 1;
    QTest::newRow("masked, caret kept") << mm << true << false << open << "01312024" << 1 << int(Qt::Key_Up)
                                        << "02/29/2024" << 2;
    QTest::newRow("Page Up steps the month") << mm << false << false << open << "3/15/2024" << 8
                                             << int(Qt::Key_PageUp) << "4/15/2024" << 1;
    QTest::newRow("Page Down steps the month") << mm << false << false << open << "3/15/2024" << 3
                                               << int(Qt::Key_PageDown) << "2/15/2024" << 1;
    QTest::newRow("year first, year up") << yyyy << false << false << open << "2024-03-15" << 2 << int(Qt::Key_Up)
                                         << "2025/03/15" << 4;
    QTest::newRow("month and year, year down") << mm << true << true << open << "032024" << 5 << int(Qt::Key_Down)
                                               << "03/2023" << 7;
    QTest::newRow("month and year, month up") << mm << false << true << open << "12/2024" << 0 << int(Qt::Key_Up)
                                              << "1/2025" << 1;
    QTest::newRow("held to MaxDate") << mm << false << false << QDate(2024, 3, 31) << "3/30/2024" << 3
                                     << int(Qt::Key_PageUp) << "3/31/2024" << 1;
    QTest::newRow("empty box steps from today") << mm << false << false << open << "" << 0 << int(Qt::Key_Up)
                                                << "4/15/2024" << 1;
}

void tst_StepKeys::steps()
{
    QFETCH(int, format);
    QFETCH(bool, masked);
    QFETCH(bool, monthYear);
    QFETCH(QDate, maxDate);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(QString, stepped);
    QFETCH(int, caretAfter);
    PickerWindow w;
    w.picker->StepKeys = true;
    w.picker->SetDateFormat(TCustomDatePicker::Tdateformat(format));
    w.picker->SetMasked(masked);
    w.picker->SetHideDay(monthYear);
    w.picker->SetMaxDate(maxDate);
    w.picker->SetText(text);
    w.picker->SetSelStart(caret);
    MessageCapture capture;
    QTest::keyClick(w.picker, Qt::Key(key));
    QCOMPARE(w.picker->Text(), stepped);
    QCOMPARE(w.picker->cursorPosition(), caretAfter);
    QCOMPARE(capture.messages, QStringList());
}

void tst_StepKeys::stepsAreEdits()
{
    // GIVEN a picker holding 15 March 2024, the caret in the day
    PickerWindow w;
    w.picker->StepKeys = true;
    w.picker->setDate(QDate(2024, 3, 15));
    w.picker->SetSelStart(3);
    QSignalSpy changed(w.picker, &TCustomDatePicker::dateChanged);
    QSignalSpy edited(w.picker, &TCustomDatePicker::dateEdited);
    // WHEN the user presses Up twice
    QTest::keyClick(w.picker, Qt::Key_Up);
    QTest::keyClick(w.picker, Qt::Key_Up);
    // THEN each step is a change and an edit of the user's
    QCOMPARE(changed.count(), 2);
    QCOMPARE(edited.count(), 2);
    QCOMPARE(edited.at(1).at(0).toDate(), QDate(2024, 3, 17));
    // AND leaving the box commits nothing new
    w.other->setFocus(Qt::TabFocusReason);
    QCOMPARE(edited.count(), 2);
    QCOMPARE(w.picker->Text(), QStringLiteral("3/17/2024"));
}

void tst_StepKeys::offByDefaultAndReadOnly()
{
    for (const bool readOnly : {false, true}) {
        PickerWindow w;
        w.picker->StepKeys = readOnly;
        w.picker->setReadOnly(readOnly);
        w.picker->SetText(QStringLiteral("3/15/2024"));
        w.picker->SetSelStart(3);
        QSignalSpy edited(w.picker, &TCustomDatePicker::dateEdited);
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown})
            QTest::keyClick(w.picker, key);
        turnWheel(w.picker, 1);
        QCOMPARE(w.picker->Text(), QStringLiteral("3/15/2024"));
        QCOMPARE(edited.count(), 0);
    }
}

void tst_StepKeys::typoIsSaidNotStepped()
{
    PickerWindow w;
    w.picker->StepKeys = true;
    w.picker->SetText(QStringLiteral("2/30/2024"));
    w.picker->SetSelStart(3);
    MessageCapture capture;
    QTest::keyClick(w.picker, Qt::Key_Up);
    QCOMPARE(capture.messages, QStringList{QStringLiteral("2/30/2024 is not a valid date")});
    QCOMPARE(w.picker->Text(), QString());
}

void tst_StepKeys::wheel()
{
    // GIVEN a picker holding 15 March 2024, and another control with the focus
    PickerWindow w;
    w.picker->StepKeys = true;
    w.picker->setDate(QDate(2024, 3, 15));
    w.other->setFocus();
    // WHEN the wheel turns over the picker
    // THEN it leaves the turn to its parents (a scrolling form scrolls on) and the date stays
    QVERIFY(!turnWheel(w.picker, -2));
    QCOMPARE(w.picker->Text(), QStringLiteral("3/15/2024"));
    // WHEN it turns two notches, in quarter notches, with the box focused
    w.picker->setFocus();
    w.picker->SetSelStart(3);
    bool taken = true;
    for (int i = 0; i < 8; ++i)
        taken = turnWheel(w.picker, 1, 30) && taken;
    // THEN the picker took every turn and the day stepped twice
    QVERIFY(taken);
    QCOMPARE(w.picker->Text(), QStringLiteral("3/17/2024"));
}

KR_TEST_MAIN(tst_StepKeys)
#include "tst_stepkeys.moc"
