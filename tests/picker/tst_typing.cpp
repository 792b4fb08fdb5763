// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The picker's edit masks and the filter typed (and pasted) text passes.
#include "pickerloader.h"
#include "pickerwindow.h"

#include <QClipboard>

using namespace kr;
using namespace kr::test;


class TestTyping : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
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
};

void TestTyping::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestTyping::masksFollowWriteMethods_data()
{
    // Steps: M/m = Masked true/false, H/h = HideDay true/false, any other = SetSep(char).
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");
    QTest::newRow("masked") << "M" << "!99/99/9999;1;_" << "__/__/____";
    QTest::newRow("dash") << "M-" << "!99-99-9999;1;_" << "__-__-____";
    QTest::newRow("month-year") << "MH" << "!99/9999;1;_" << "__/____";
    QTest::newRow("month-year, same separator") << "MH/" << "!99/9999;1;_" << "__/____";
    QTest::newRow("month-year, new separator") << "MH-" << "!99-99-9999;1;_" << "__-__-____";
    QTest::newRow("dash, then month-year") << "M-H" << "!99/9999;1;_" << "__/____";
    QTest::newRow("dash, then full date") << "M-h" << "!99/99/9999;1;_" << "__/__/____";
    QTest::newRow("masked again") << "MHM" << "!99/99/9999;1;_" << "__/__/____";
    QTest::newRow("unmasked keeps the text") << "Mm" << "" << "  /  /    ";
    QTest::newRow("unmasked separator") << "-" << "" << "";
    QTest::newRow("unmasked month-year") << "H" << "" << "";
    QTest::newRow("digit refused") << "M9" << "!99/99/9999;1;_" << "__/__/____";
    QTest::newRow("semicolon escaped") << "M;" << "!99\\;99\\;9999;1;_" << "__;__;____";
    QTest::newRow("bang escaped") << "M!" << "!99\\!99\\!9999;1;_" << "__!__!____";
    QTest::newRow("colon escaped") << "M:" << "!99\\:99\\:9999;1;_" << "__:__:____";
}

void TestTyping::masksFollowWriteMethods()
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

void TestTyping::masksAfterLoading_data()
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
    QTest::newRow("masked month-year dash") << masked + hideDay + dash << "!99-99-9999;1;_";
}

void TestTyping::masksAfterLoading()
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

void TestTyping::lengthLimit()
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

void TestTyping::maskedTextFitsMask()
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

void TestTyping::typingUnmasked_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("dots") << "1.2.2024" << "1.2.2024";
    QTest::newRow("dashes") << "1-2-2024" << "1-2-2024";
    QTest::newRow("slashes") << "1/2/2024" << "1/2/2024";
    QTest::newRow("letters, blanks, colons dropped") << "1a/ 2:/x2024" << "1/2/2024";
    QTest::newRow("length limit") << "12/31/20245" << "12/31/2024";
}

void TestTyping::typingUnmasked()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    PickerWindow w;
    w.type(keys);
    QCOMPARE(w.picker->Text(), text);
}

void TestTyping::typingMasked_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("all digits") << "03042005" << "03/04/2005" << "03/04/2005";
    QTest::newRow("typed separators") << "3/4/2005" << "3_/4_/2005" << " 3/ 4/2005";
    QTest::newRow("letters refused") << "0x3a0b4" << "03/04/____" << "03/04/    ";
}

void TestTyping::typingMasked()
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

void TestTyping::partlyFilledMaskReadsAsTyped_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QDate>("date");
    QTest::newRow("day first") << 1 << QDate(2005, 4, 3);
    QTest::newRow("month first") << 0 << QDate(2005, 3, 4);
}

void TestTyping::partlyFilledMaskReadsAsTyped()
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

void TestTyping::hostKeyPressSeesEveryCharacter()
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

void TestTyping::clipboard()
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

void TestTyping::pastePassesTheFilter()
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

QTEST_MAIN(TestTyping)
#include "tst_typing.moc"
