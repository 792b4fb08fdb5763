// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The picker's edit masks and the filter typed (and pasted) text passes.
#include "pickerloader.h"
#include "pickerwindow.h"
#include "testmain.h"

#include <QClipboard>
#include <QMessageBox>
#include <QDataWidgetMapper>
#include <QStandardItemModel>

using namespace kr;
using namespace kr::test;


class tst_Typing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void masksFollowWriteMethods_data();
    void masksFollowWriteMethods();
    void masksAfterLoading_data();
    void masksAfterLoading();
    void lengthLimit();
    void maskedTextFitsMask();
    void typingUnmasked_data();
    void typingUnmasked();
    void typingMasked_data();
    void typingMasked();
    void partlyFilledMaskReadsAsTyped_data();
    void partlyFilledMaskReadsAsTyped();
    void hostKeyPressSeesEveryCharacter();
    void clipboard();
    void pastePassesTheFilter();
    void maskedMonthYearInEveryWriteOrder_data();
    void maskedMonthYearInEveryWriteOrder();
    void switchingModeKeepsTheDate_data();
    void switchingModeKeepsTheDate();
    void switchingModeNamesNoDate_data();
    void switchingModeNamesNoDate();
    void modeChangeCorrectsAsEnterDoes();
    void modeChangeMessageMayDeleteThePicker_data();
    void modeChangeMessageMayDeleteThePicker();
    void lineEditCallsFollowTheMask_data();
    void lineEditCallsFollowTheMask();
    void mapperWritesThroughTheMask();
    void middleClickPastePassesTheFilter_data();
    void middleClickPastePassesTheFilter();
    void yearFirst_data();
    void yearFirst();
    void switchingToYearFirstKeepsTheDate_data();
    void switchingToYearFirstKeepsTheDate();
};

void tst_Typing::masksFollowWriteMethods_data()
{
    // Steps: M/m = Masked true/false, H/h = HideDay true/false, any other = SetSep(char).
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");
    QTest::newRow("masked") << "M" << "!99/99/9999;1;_" << "__/__/____";
    QTest::newRow("dash") << "M-" << "!99-99-9999;1;_" << "__-__-____";
    QTest::newRow("month-year") << "MH" << "!99/9999;1;_" << "__/____";
    QTest::newRow("month-year, same separator") << "MH/" << "!99/9999;1;_" << "__/____";
    // While Masked and HideDay are both set the box carries the month-year mask, with the
    // separator, whatever the order of the writes.
    QTest::newRow("month-year, new separator") << "MH-" << "!99-9999;1;_" << "__-____";
    QTest::newRow("dash, then month-year") << "M-H" << "!99-9999;1;_" << "__-____";
    QTest::newRow("month-year, then masked") << "HM" << "!99/9999;1;_" << "__/____";
    QTest::newRow("month-year, dash, then masked") << "H-M" << "!99-9999;1;_" << "__-____";
    QTest::newRow("month-year, semicolon escaped") << "MH;" << "!99\\;9999;1;_" << "__;____";
    QTest::newRow("dash, then full date") << "M-h" << "!99/99/9999;1;_" << "__/__/____";
    QTest::newRow("masked again") << "MHM" << "!99/9999;1;_" << "__/____";
    QTest::newRow("unmasked keeps the text") << "Mm" << "" << "  /  /    ";
    QTest::newRow("unmasked separator") << "-" << "" << "";
    QTest::newRow("unmasked month-year") << "H" << "" << "";
    QTest::newRow("digit refused") << "M9" << "!99/99/9999;1;_" << "__/__/____";
    QTest::newRow("semicolon escaped") << "M;" << "!99\\;99\\;9999;1;_" << "__;__;____";
    QTest::newRow("bang escaped") << "M!" << "!99\\!99\\!9999;1;_" << "__!__!____";
    QTest::newRow("colon escaped") << "M:" << "!99\\:99\\:9999;1;_" << "__:__:____";
}

void tst_Typing::masksFollowWriteMethods()
{
    QFETCH(QString, steps);
    QFETCH(QString, mask);
    QFETCH(QString, shown);
    TKRDatePicker picker;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'M': picker.SetMasked(true); break;
        case 'm': picker.SetMasked(false); break;
        case 'H': picker.SetHideDay(true); break;
        case 'h': picker.SetHideDay(false); break;
        default: picker.SetSep(step); break;
        }
    }
    QCOMPARE(picker.EditMask(), mask);
    QCOMPARE(picker.displayText(), shown);
    // The mask is set exactly while Masked is true.
    QCOMPARE(!picker.EditMask().isEmpty(), picker.Masked);
    QVERIFY(picker.Separator.isDigit() == false);
}

void tst_Typing::masksAfterLoading_data()
{
    // A form stores only what differs from the constructor's values.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("mask");
    const QString masked = QStringLiteral("<property name=\"Masked\" stdset=\"0\"><bool>true</bool></property>");
    const QString hideDay = QStringLiteral("<property name=\"HideDay\" stdset=\"0\"><bool>true</bool></property>");
    const QString dash = QStringLiteral(
        "<property name=\"Separator\" stdset=\"0\"><char><unicode>45</unicode></char></property>");
    QTest::newRow("not masked") << hideDay + dash << "";
    QTest::newRow("masked") << masked << "!99/99/9999;1;_";
    QTest::newRow("masked dash") << masked + dash << "!99-99-9999;1;_";
    QTest::newRow("masked month-year") << masked + hideDay << "!99/9999;1;_";
    QTest::newRow("masked month-year dash") << masked + hideDay + dash << "!99-9999;1;_";
}

void tst_Typing::masksAfterLoading()
{
    QFETCH(QString, stored);
    QFETCH(QString, mask);
    const auto form = loadUi(pickerUi(stored));
    QVERIFY(form);
    auto *picker = form->findChild<TKRDatePicker *>();
    QVERIFY(picker);
    QCOMPARE(picker->EditMask(), mask);
    QCOMPARE(picker->GetDate(), 0.0); // a loaded picker starts with an empty box
}

void tst_Typing::lengthLimit()
{
    TKRDatePicker never;
    QCOMPARE(never.maxLength(), 10);
    TKRDatePicker picker;
    picker.SetMasked(true);
    QCOMPARE(picker.maxLength(), 10);
    picker.SetHideDay(true);
    QCOMPARE(picker.maxLength(), 7);
    picker.SetMasked(false);
    QCOMPARE(picker.maxLength(), 32767); // no limit at all
}

void tst_Typing::maskedTextFitsMask()
{
    TKRDatePicker picker;
    picker.SetMasked(true);
    picker.SetDate(EncodeDate(2005, 4, 3));
    QCOMPARE(picker.Text(), QStringLiteral("04/03/2005"));
    // A new separator shows at once in the text already there.
    picker.SetSep(QLatin1Char('-'));
    QCOMPARE(picker.displayText(), QStringLiteral("04-03-2005"));
    picker.SetDate(0);
    QCOMPARE(picker.Text(), QStringLiteral("  -  -    "));
    QCOMPARE(picker.displayText(), QStringLiteral("__-__-____"));
}

void tst_Typing::typingUnmasked_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("dots") << "1.2.2024" << "1.2.2024";
    QTest::newRow("dashes") << "1-2-2024" << "1-2-2024";
    QTest::newRow("slashes") << "1/2/2024" << "1/2/2024";
    QTest::newRow("letters, blanks, colons dropped") << "1a/ 2:/x2024" << "1/2/2024";
    QTest::newRow("length limit") << "12/31/20245" << "12/31/2024";
}

void tst_Typing::typingUnmasked()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    PickerWindow w;
    w.type(keys);
    QCOMPARE(w.picker->Text(), text);
}

void tst_Typing::typingMasked_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("all digits") << "03042005" << "03/04/2005" << "03/04/2005";
    QTest::newRow("typed separators") << "3/4/2005" << "3_/4_/2005" << " 3/ 4/2005";
    QTest::newRow("letters refused") << "0x3a0b4" << "03/04/____" << "03/04/    ";
}

void tst_Typing::typingMasked()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    PickerWindow w;
    w.picker->SetMasked(true);
    w.picker->SetSelStart(0);
    w.type(keys);
    QCOMPARE(w.picker->displayText(), shown);
    QCOMPARE(w.picker->Text(), text);
    // Backspace blanks the last typed position.
    QTest::keyClick(w.picker, Qt::Key_Backspace);
    QCOMPARE(w.picker->displayText().size(), 10);
}

void tst_Typing::partlyFilledMaskReadsAsTyped_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QDate>("date");
    QTest::newRow("day first") << 1 << QDate(2005, 4, 3);
    QTest::newRow("month first") << 0 << QDate(2005, 3, 4);
}

void tst_Typing::partlyFilledMaskReadsAsTyped()
{
    QFETCH(int, format);
    QFETCH(QDate, date);
    PickerWindow w;
    w.picker->SetDateFormat(TCustomDatePicker::Tdateformat(format));
    w.picker->SetMasked(true);
    w.picker->SetSelStart(0);
    w.type(QStringLiteral("3/4/2005"));
    QCOMPARE(w.picker->Text(), QStringLiteral(" 3/ 4/2005"));
    MessageCapture capture;
    QCOMPARE(DateTimeToQDate(w.picker->GetDate()), date);
    QCOMPARE(capture.messages, QStringList());
}

void tst_Typing::hostKeyPressSeesEveryCharacter()
{
    PickerWindow w;
    QString seen;
    w.picker->OnKeyPress = [&seen](QChar &key) {
        seen += key;
        if (key == QLatin1Char('a'))
            key = QLatin1Char('5'); // the host may turn a letter into a digit...
        else if (key == QLatin1Char('7'))
            key = QLatin1Char('x'); // ...but cannot make the picker take a letter
    };
    w.type(QStringLiteral("a/7/b"));
    QCOMPARE(seen, QStringLiteral("a/7/b"));
    QCOMPARE(w.picker->Text(), QStringLiteral("5//"));
}

void tst_Typing::clipboard()
{
    PickerWindow w;
    w.type(QStringLiteral("3/4/2005"));
    w.picker->setSelection(0, 3);
    QTest::keyClick(w.picker, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("3/4"));
    QTest::keyClick(w.picker, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w.picker->Text(), QStringLiteral("/2005"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("3/4"));

    w.picker->SetMasked(true);
    w.picker->SetText(QStringLiteral("03/04/2005"));
    w.picker->setSelection(0, 2);
    QTest::keyClick(w.picker, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("03"));
    QCOMPARE(w.picker->displayText(), QStringLiteral("__/04/2005"));
}

void tst_Typing::pastePassesTheFilter()
{
    PickerWindow w;
    QGuiApplication::clipboard()->setText(QStringLiteral("12ab/3\n/2024 "));
    QTest::keyClick(w.picker, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.picker->Text(), QStringLiteral("12/3/2024"));

    w.picker->SetText(QString());
    w.picker->SetMasked(true);
    w.picker->SetSelStart(0);
    QGuiApplication::clipboard()->setText(QStringLiteral("0x3/04/2005"));
    QTest::keyClick(w.picker, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.picker->displayText(), QStringLiteral("03/04/2005"));
}

namespace {
// Applies write steps: M/m = Masked true/false, H/h = HideDay true/false, D/d = DateFormat
// ddmmyyyy/mmddyyyy, any other character = SetSep(character).
void applySteps(TCustomDatePicker *picker, const QString &steps)
{
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'M': picker->SetMasked(true); break;
        case 'm': picker->SetMasked(false); break;
        case 'H': picker->SetHideDay(true); break;
        case 'h': picker->SetHideDay(false); break;
        case 'D': picker->SetDateFormat(TCustomDatePicker::ddmmyyyy); break;
        case 'd': picker->SetDateFormat(TCustomDatePicker::mmddyyyy); break;
        default: picker->SetSep(step); break;
        }
    }
}
} // namespace

void tst_Typing::maskedMonthYearInEveryWriteOrder_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("shown");
    QTest::newRow("hide day, then masked") << "H-M" << "03-2024";
    QTest::newRow("masked twice") << "-MHM" << "03-2024";
    QTest::newRow("separator last") << "MH-" << "03-2024";
    QTest::newRow("day first, separator last") << "DMH-" << "03-2024";
    QTest::newRow("separator after all, twice") << "MH-." << "03.2024";
}

void tst_Typing::maskedMonthYearInEveryWriteOrder()
{
    QFETCH(QString, steps);
    QFETCH(QString, shown);
    // GIVEN a masked month-year picker set up in this order
    PickerWindow w;
    applySteps(w.picker, steps);
    const QString mask = w.picker->EditMask();
    QCOMPARE(mask, QStringLiteral("!99") + w.picker->Separator + QStringLiteral("9999;1;_"));
    // WHEN a date is written THEN it shows as month and year
    w.picker->SetDate(EncodeDate(2024, 3, 15));
    QCOMPARE(w.picker->displayText(), shown);
    MessageCapture capture;
    // WHEN the focus leaves THEN the month-year mask and the month stay
    QTest::keyClick(w.picker, Qt::Key_Tab);
    QCOMPARE(w.picker->EditMask(), mask);
    QCOMPARE(w.picker->displayText(), shown);
    QCOMPARE(DateTimeToQDate(w.picker->GetDate()), QDate(2024, 3, 1));
    // WHEN the user types a month and year and presses Enter THEN they are kept
    w.picker->setFocus(Qt::OtherFocusReason);
    w.picker->SetSelStart(0);
    w.type(QStringLiteral("111999"));
    QTest::keyClick(w.picker, Qt::Key_Return);
    QCOMPARE(DateTimeToQDate(w.picker->GetDate()), QDate(1999, 11, 1));
    QCOMPARE(capture.messages, QStringList());
}

void tst_Typing::switchingModeKeepsTheDate_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    const QDate march15(2024, 3, 15);
    const QDate march1(2024, 3, 1);
    QTest::newRow("masked full date to month-year") << "M" << "H" << "03/2024" << march1;
    QTest::newRow("plain full date to month-year") << "" << "H" << "3/15/2024" << march1;
    QTest::newRow("masked, day first, to month-year") << "MD" << "H" << "03/2024" << march1;
    QTest::newRow("plain full date to masked month-year") << "H" << "M" << " 3/2024" << march1;
    QTest::newRow("month-year to full date") << "H" << "h" << "3/1/2024" << march1;
    QTest::newRow("masked month-year to full date") << "MH" << "h" << "03/01/2024" << march1;
    QTest::newRow("masked month-year to plain") << "MH" << "m" << "03/2024" << march1;
    QTest::newRow("masked to plain") << "M" << "m" << "03/15/2024" << march15;
    QTest::newRow("plain to masked") << "" << "M" << " 3/15/2024" << march15;
    QTest::newRow("masked separator") << "M" << "-" << "03-15-2024" << march15;
    QTest::newRow("plain separator keeps the text") << "" << "-" << "3/15/2024" << march15;
}

void tst_Typing::switchingModeKeepsTheDate()
{
    QFETCH(QString, before);
    QFETCH(QString, steps);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // GIVEN a picker that holds 15 March 2024 (in month-year mode: March 2024)
    TKRDatePicker picker;
    applySteps(&picker, before);
    picker.SetDate(EncodeDate(2024, 3, 15));
    MessageCapture capture;
    // WHEN its mode changes THEN the box still names that date (month and year)
    applySteps(&picker, steps);
    QCOMPARE(picker.Text(), text);
    QCOMPARE(DateTimeToQDate(picker.GetDate()), date);
    QCOMPARE(capture.messages, QStringList());
}

void tst_Typing::switchingModeNamesNoDate_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("enterReports");
    const QString none;
    const QString tail = QStringLiteral(" is not a valid date");
    // Laid into another mask, the digits of a text that names no date move into other
    // groups: the text goes, as Enter would take it, with its message.
    QTest::newRow("123/4/2024 masked") << "" << "123/4/2024" << "M" << "  /  /    " << "123/4/2024" + tail << false;
    QTest::newRow("1/234/2024 masked") << "" << "1/234/2024" << "M" << "  /  /    " << "1/234/2024" + tail << false;
    QTest::newRow("02/30/2024 to month-year") << "M" << "02302024" << "H" << "  /    " << "02/30/2024" + tail << false;
    QTest::newRow("12/45/2024 to month-year") << "M" << "12452024" << "H" << "  /    " << "12/45/2024" + tail << false;
    QTest::newRow("13/45/2024 to month-year") << "M" << "13452024" << "H" << "  /    " << "13/45/2024" + tail << false;
    QTest::newRow("13/1024 day first to full date") << "MDH" << "131024" << "h" << "  /  /    " << "13/1024" + tail
                                                    << false;
    QTest::newRow("5/2024 to plain month-year") << "" << "5/2024" << "H" << "" << "5/2024" + tail << false;
    // A partly typed text names no date without a word, and goes so where it would name one.
    QTest::newRow("1115 masked") << "" << "1115" << "M" << "  /  /    " << none << false;
    QTest::newRow("masked 3 to month-year") << "M" << "3" << "H" << "  /    " << none << false;
    QTest::newRow("plain 3 to month-year") << "" << "3" << "H" << "" << none << false;
    // Where its digits stay in their groups and still name no date, the text stays; an
    // impossible date is then reported at Enter, as always.
    QTest::newRow("02/30/2024, new separator") << "M" << "02302024" << "-" << "02-30-2024" << none << true;
    QTest::newRow("02/30/2024 unmasked") << "M" << "02302024" << "m" << "02/30/2024" << none << true;
    QTest::newRow("02/30/2024 plain to month-year") << "" << "02/30/2024" << "H" << "02/30/2024" << none << true;
    QTest::newRow("02/30/2024 plain, new separator") << "" << "02/30/2024" << "-" << "02/30/2024" << none << true;
    QTest::newRow("12 masked") << "" << "12" << "M" << "12/  /    " << none << false;
    QTest::newRow("masked 3 unmasked") << "M" << "3" << "m" << " 3/  /    " << none << false;
}

void tst_Typing::switchingModeNamesNoDate()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, steps);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(bool, enterReports);
    // GIVEN a picker into which the user typed a text that names no date
    PickerWindow w;
    applySteps(w.picker, before);
    w.picker->SetSelStart(0);
    w.type(typed);
    QCOMPARE(w.picker->date(), QDate());
    QSignalSpy changed(w.picker, &TCustomDatePicker::dateChanged);
    MessageCapture capture;
    // WHEN the program changes the mode
    applySteps(w.picker, steps);
    // THEN the box names no date still: the text stays or goes, never silently when it was
    // an impossible date
    QCOMPARE(w.picker->Text(), text);
    QCOMPARE(w.picker->date(), QDate());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(capture.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // AND Enter reports a kept impossible date, and nothing already reported
    capture.messages.clear();
    QTest::keyClick(w.picker, Qt::Key_Return);
    QCOMPARE(capture.messages.size(), enterReports ? 1 : 0);
    QCOMPARE(changed.count(), 0);
}

void tst_Typing::modeChangeCorrectsAsEnterDoes()
{
    // GIVEN a picker that corrects to its previous date, holding 15 March 2024, over which
    // the user typed a text that names no date
    PickerWindow w;
    w.picker->setCorrectionMode(TCustomDatePicker::CorrectToPreviousValue);
    w.picker->SetDate(EncodeDate(2024, 3, 15));
    w.picker->SelectAll();
    w.type(QStringLiteral("123/4/2024"));
    MessageCapture capture;
    // WHEN the program masks the box
    w.picker->SetMasked(true);
    // THEN the text is reported, and the box holds the date it held before, as after Enter
    QCOMPARE(capture.messages, QStringList{QStringLiteral("123/4/2024 is not a valid date")});
    QCOMPARE(w.picker->Text(), QStringLiteral("03/15/2024"));
    QCOMPARE(w.picker->date(), QDate(2024, 3, 15));
}

void tst_Typing::modeChangeMessageMayDeleteThePicker_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("message");
    QTest::newRow("Masked") << "" << "123/4/2024" << "M" << "123/4/2024 is not a valid date";
    QTest::newRow("HideDay") << "M" << "02302024" << "H" << "02/30/2024 is not a valid date";
}

void tst_Typing::modeChangeMessageMayDeleteThePicker()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, steps);
    QFETCH(QString, message);
    // GIVEN a picker holding a typed text that names no date, in a window
    PickerWindow w;
    applySteps(w.picker, before);
    w.picker->SetSelStart(0);
    w.type(typed);
    QPointer<TKRDatePicker> picker(w.picker);
    QSignalSpy masked(w.picker, &TCustomDatePicker::maskedChanged);
    QSignalSpy hideDay(w.picker, &TCustomDatePicker::hideDayChanged);
    // WHEN the program changes the mode, and the host deletes the picker while the real
    // message box is open
    QStringList shown;
    {
        ModalDriver driver([&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                shown << box->text();
                delete picker.data();
                box->accept();
            }
        });
        applySteps(w.picker, steps);
    }
    // THEN the message was shown, and the mode change stopped with the picker
    QCOMPARE(shown, QStringList{message});
    QVERIFY(picker.isNull());
    QCOMPARE(masked.count() + hideDay.count(), 0);
}

void tst_Typing::lineEditCallsFollowTheMask_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("date");
    QTest::newRow("setText") << "setText" << "12/31/2024" << "12/31/2024" << QDate(2024, 12, 31);
    QTest::newRow("clear") << "clear" << "  /  /    " << "__/__/____" << QDate();
    QTest::newRow("backspace") << "backspace" << "03/15/ 202" << "03/15/202_" << QDate(1202, 3, 15);
    QTest::newRow("del at start") << "del" << " 3/15/2024" << "_3/15/2024" << QDate(2024, 3, 15);
    QTest::newRow("insert over selection") << "insert" << "07/15/2024" << "07/15/2024" << QDate(2024, 7, 15);
    QTest::newRow("text property") << "property" << "12/31/2024" << "12/31/2024" << QDate(2024, 12, 31);
}

void tst_Typing::lineEditCallsFollowTheMask()
{
    QFETCH(QString, call);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QDate, date);
    // GIVEN a masked picker that holds 15 March 2024
    PickerWindow w;
    w.picker->SetMasked(true);
    w.picker->SetDate(EncodeDate(2024, 3, 15));
    // WHEN the host changes the text with QLineEdit's own calls
    QLineEdit *edit = w.picker;
    if (call == QLatin1String("setText")) {
        edit->setText(QStringLiteral("12/31/2024"));
    } else if (call == QLatin1String("clear")) {
        edit->clear();
    } else if (call == QLatin1String("backspace")) {
        edit->setCursorPosition(10);
        edit->backspace();
    } else if (call == QLatin1String("del")) {
        edit->setCursorPosition(0);
        edit->del();
    } else if (call == QLatin1String("insert")) {
        edit->setSelection(0, 2);
        edit->insert(QStringLiteral("07"));
    } else {
        QVERIFY(w.picker->setProperty("text", QStringLiteral("12/31/2024")));
    }
    // THEN the mask, Text(), what is shown and GetDate agree
    QCOMPARE(w.picker->Text(), text);
    QCOMPARE(w.picker->displayText(), shown);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(w.picker->EditMask(), QStringLiteral("!99/99/9999;1;_"));
    MessageCapture capture;
    const auto held = [&w] { return w.picker->GetDate() == 0 ? QDate() : DateTimeToQDate(w.picker->GetDate()); };
    QCOMPARE(held(), date);
    // WHEN the focus leaves THEN the same date is written back
    QTest::keyClick(w.picker, Qt::Key_Tab);
    QCOMPARE(held(), date);
    QCOMPARE(capture.messages, QStringList());
}

void tst_Typing::mapperWritesThroughTheMask()
{
    // GIVEN a masked picker bound to a model column by a data-widget mapper
    PickerWindow w;
    w.picker->SetMasked(true);
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("12/31/2024"));
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    // The picker's USER property is its date; a mapper bound to the text uses this one.
    mapper.addMapping(w.picker, 0, "text");
    // WHEN the mapper fills the picker THEN the mask holds the date
    mapper.toFirst();
    QCOMPARE(w.picker->Text(), QStringLiteral("12/31/2024"));
    QCOMPARE(DateTimeToQDate(w.picker->GetDate()), QDate(2024, 12, 31));
    // WHEN the picker is cleared and submitted THEN the model gets the program's text
    w.picker->SetDate(0);
    mapper.submit();
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("  /  /    "));
}

void tst_Typing::middleClickPastePassesTheFilter_data()
{
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << false << "1/2/2024";
    QTest::newRow("masked") << true << " 1/ 2/2024";
}

void tst_Typing::middleClickPastePassesTheFilter()
{
    QFETCH(bool, masked);
    QFETCH(QString, text);
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        KR_SKIP("this platform has no selection to paste with the middle button");
    // GIVEN text with letters selected elsewhere
    PickerWindow w;
    w.picker->SetMasked(masked);
    w.picker->SetSelStart(0);
    clipboard->setText(QStringLiteral("x1y/2z/2024"), QClipboard::Selection);
    // WHEN the user middle-clicks the box THEN the text passes the filter or the mask
    QTest::mouseClick(w.picker, Qt::MiddleButton, Qt::NoModifier, QPoint(2, w.picker->height() / 2));
    QCOMPARE(w.picker->Text(), text);
    MessageCapture capture;
    QTest::keyClick(w.picker, Qt::Key_Return);
    QCOMPARE(DateTimeToQDate(w.picker->GetDate()), QDate(2024, 1, 2));
    QCOMPARE(capture.messages, QStringList());
}

void tst_Typing::yearFirst_data()
{
    QTest::addColumn<bool>("masked");
    QTest::addColumn<bool>("monthYear");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    QTest::newRow("ISO date") << false << false << "2024-3-5" << "2024-03-05" << none;
    QTest::newRow("two-digit year") << false << false << "24.3.5" << "2024-03-05" << none;
    QTest::newRow("compact") << false << false << "20240305" << "2024-03-05" << none;
    QTest::newRow("impossible") << false << false << "2024-2-30" << ""
                                << QStringList{QStringLiteral("2024-2-30 is not a valid date")};
    QTest::newRow("masked, all digits") << true << false << "20240305" << "2024-03-05" << none;
    QTest::newRow("masked, typed separators") << true << false << "2024-3-5" << "2024-03-05" << none;
    QTest::newRow("month and year") << false << true << "2024-3" << "2024-03" << none;
    QTest::newRow("masked month and year") << true << true << "202403" << "2024-03" << none;
    QTest::newRow("full date into month and year") << false << true << "2024-03-15" << "2024-03" << none;
}

void tst_Typing::yearFirst()
{
    QFETCH(bool, masked);
    QFETCH(bool, monthYear);
    QFETCH(QString, keys);
    QFETCH(QString, entered);
    QFETCH(QStringList, messages);
    // GIVEN a picker that writes year, month, day with '-'
    PickerWindow w;
    w.picker->SetDateFormat(TCustomDatePicker::yyyymmdd);
    w.picker->SetHideDay(monthYear);
    w.picker->SetMasked(masked);
    w.picker->SetSep(QLatin1Char('-'));
    if (masked)
        QCOMPARE(w.picker->EditMask(), monthYear ? QStringLiteral("!9999-99;1;_") : QStringLiteral("!9999-99-99;1;_"));
    w.picker->SetSelStart(0);
    MessageCapture capture;
    // WHEN the user types and presses Enter
    w.type(keys);
    QTest::keyClick(w.picker, Qt::Key_Return);
    // THEN the box holds the date as ISO 8601 writes it, or the message said why not
    QCOMPARE(w.picker->Text(), entered);
    QCOMPARE(capture.messages, messages);
}

void tst_Typing::switchingToYearFirstKeepsTheDate_data()
{
    QTest::addColumn<bool>("masked");
    QTest::addColumn<bool>("monthYear");
    QTest::addColumn<QString>("yearFirst");
    QTest::addColumn<QString>("mask");
    QTest::newRow("plain") << false << false << "2024/03/05" << "";
    QTest::newRow("masked") << true << false << "2024/03/05" << "!9999/99/99;1;_";
    QTest::newRow("masked month and year") << true << true << "2024/03" << "!9999/99;1;_";
}

void tst_Typing::switchingToYearFirstKeepsTheDate()
{
    QFETCH(bool, masked);
    QFETCH(bool, monthYear);
    QFETCH(QString, yearFirst);
    QFETCH(QString, mask);
    // GIVEN a month-first picker holding 5 March 2024
    TKRDatePicker picker;
    picker.SetMasked(masked);
    picker.SetHideDay(monthYear);
    picker.setDate(QDate(2024, 3, 5));
    const QString monthFirst = picker.Text();
    QSignalSpy changed(&picker, &TCustomDatePicker::dateChanged);
    // WHEN the order becomes year first, and back
    picker.SetDateFormat(TCustomDatePicker::yyyymmdd);
    // THEN the groups move, the mask takes their shape, and the date stays
    QCOMPARE(picker.Text(), yearFirst);
    QCOMPARE(picker.EditMask(), mask);
    QCOMPARE(picker.date(), monthYear ? QDate(2024, 3, 1) : QDate(2024, 3, 5));
    picker.SetDateFormat(TCustomDatePicker::mmddyyyy);
    QCOMPARE(picker.Text(), monthFirst);
    QCOMPARE(changed.count(), 0);
}

KR_TEST_MAIN(tst_Typing)
#include "tst_typing.moc"
