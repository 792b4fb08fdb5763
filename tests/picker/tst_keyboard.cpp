// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The picker's keys, focus entry and the validation when focus leaves it.
#include "pickerwindow.h"
#include "pickerbutton.h"

#include <QDialog>
#include <QPushButton>

using namespace kr;
using namespace kr::test;

class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keyTable();
    void buttonKeyOpens_data();
    void buttonKeyOpens();
    void lastButtonKeyWins();
    void keyOpensWhateverTheToggle();
    void keyClickKeyOpensThreeTimes();
    void hostZeroingKeySuppressesSteps();
    void enterNormalises_data();
    void enterNormalises();
    void enterSelection();
    void leavingImpossibleDate();
    void leavingEmptyBox();
    void popupIsNoFocusLoss();
    void focusEntry_data();
    void focusEntry();
    void monthYearSurvivesFocusAndEnter_data();
    void monthYearSurvivesFocusAndEnter();
    void monthYearTyped_data();
    void monthYearTyped();
    void monthOutOfRange();
    void readOnlyKeepsText();
    void defaultButtonTakesEnter();
};

void TestKeyboard::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    setTodayProvider([] { return QDate(2024, 3, 15); });
}

void TestKeyboard::keyTable()
{
    TKRDatePicker picker;
    for (int value = TCustomDatePicker::Alt_F12; value >= TCustomDatePicker::F1; --value) {
        picker.setProperty("ButtonKey", value);
        QCOMPARE(int(picker.ButtonKey), value);
        QCOMPARE(int(picker.FKeyCode), 112 + value % 12);
        const TShiftState shift = value < 12 ? 0 : value < 24 ? ssCtrl : ssAlt;
        QCOMPARE(picker.FKeyShift, shift);
    }
}

void TestKeyboard::buttonKeyOpens_data()
{
    QTest::addColumn<int>("buttonKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("opened");
    using P = TCustomDatePicker;
    QTest::newRow("F4") << int(P::F4) << 0 << 1;
    QTest::newRow("Shift+F4") << int(P::F4) << int(Qt::ShiftModifier) << 0;
    QTest::newRow("Ctrl+F4") << int(P::F4) << int(Qt::ControlModifier) << 0;
    QTest::newRow("Alt+F4") << int(P::F4) << int(Qt::AltModifier) << 0;
    QTest::newRow("Ctrl_F4: Ctrl+F4") << int(P::Ctrl_F4) << int(Qt::ControlModifier) << 1;
    QTest::newRow("Ctrl_F4: Ctrl+Shift+F4") << int(P::Ctrl_F4) << int(Qt::ControlModifier | Qt::ShiftModifier) << 0;
    QTest::newRow("Ctrl_F4: F4") << int(P::Ctrl_F4) << 0 << 0;
    QTest::newRow("Alt_F4: Alt+F4") << int(P::Alt_F4) << int(Qt::AltModifier) << 1;
}

void TestKeyboard::buttonKeyOpens()
{
    QFETCH(int, buttonKey);
    QFETCH(int, modifiers);
    QFETCH(int, opened);
    PickerWindow w;
    w.picker->SetButtonKey(TCustomDatePicker::TButtonKey(buttonKey));
    const int count = popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4, Qt::KeyboardModifiers(modifiers)); });
    QCOMPARE(count, opened);
}

void TestKeyboard::lastButtonKeyWins()
{
    PickerWindow w;
    w.picker->SetButtonKey(TCustomDatePicker::Ctrl_F4);
    w.picker->SetButtonKey(TCustomDatePicker::Alt_F4);
    w.picker->SetButtonKey(TCustomDatePicker::F4);
    QCOMPARE(int(w.picker->FKeyCode), 115);
    QCOMPARE(w.picker->FKeyShift, TShiftState(0));
    int count = 0;
    for (auto modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::NoModifier})
        count += popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4, modifier); });
    QCOMPARE(count, 1);
}

void TestKeyboard::keyOpensWhateverTheToggle()
{
    PickerWindow w;
    w.picker->FButton->FClickToggle = true;
    QCOMPARE(popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4); }), 1);
    w.reactivate();
    // Right after a popup opened by the key the toggle is set; the key still opens.
    QVERIFY(w.picker->FButton->FClickToggle);
    QCOMPARE(popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4); }), 1);
}

void TestKeyboard::keyClickKeyOpensThreeTimes()
{
    PickerWindow w;
    int count = popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4); });
    w.reactivate();
    count += popupsDuring([&] { kr::test::clickButton(w.picker); });
    w.reactivate();
    count += popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4); });
    QCOMPARE(count, 3);
}

void TestKeyboard::hostZeroingKeySuppressesSteps()
{
    PickerWindow w;
    w.picker->OnKeyDown = [](quint16 &key, TShiftState) { key = 0; };
    w.picker->SetText(QStringLiteral("3/4/5"));
    w.picker->FButton->resize(30, 30); // SetEditRect must notice this at the next key
    QTest::keyClick(w.picker, Qt::Key_Return);
    QCOMPARE(w.picker->Text(), QStringLiteral("3/4/5"));
    QCOMPARE(popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4); }), 0);
    QCOMPARE(w.picker->EditRect().width(), 96 - 30 - 2);
}

void TestKeyboard::enterNormalises_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dashes, day first") << "5-3-2024" << 1 << false << 0 << "5/3/2024";
    QTest::newRow("short year") << "3/4/5" << 1 << false << 0 << "3/4/2005";
    QTest::newRow("padded short year") << "03/04/05" << 1 << false << 0 << "3/4/2005";
    QTest::newRow("masked") << "03/04/05" << 1 << true << 0 << "03/04/2005";
    QTest::newRow("shift+enter") << "5-3-2024" << 1 << false << int(Qt::ShiftModifier) << "5/3/2024";
    QTest::newRow("ctrl+enter") << "5-3-2024" << 1 << false << int(Qt::ControlModifier) << "5/3/2024";
    QTest::newRow("keypad enter") << "5-3-2024" << 0 << false << int(Qt::KeypadModifier) << "5/3/2024";
}

void TestKeyboard::enterNormalises()
{
    QFETCH(QString, text);
    QFETCH(int, format);
    QFETCH(bool, masked);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    PickerWindow w;
    w.picker->SetDateFormat(TCustomDatePicker::Tdateformat(format));
    w.picker->SetMasked(masked);
    w.picker->SetText(text);
    const auto key = (modifiers & Qt::KeypadModifier) ? Qt::Key_Enter : Qt::Key_Return;
    QTest::keyClick(w.picker, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.picker->Text(), expected);
}

void TestKeyboard::enterSelection()
{
    PickerWindow w;
    w.picker->SetText(QStringLiteral("3/4/5"));
    QTest::keyClick(w.picker, Qt::Key_Return);
    QCOMPARE(w.picker->selectedText(), QStringLiteral("3/4/2005"));
    w.picker->AutoSelect = false;
    w.picker->SetText(QStringLiteral("3/4/6"));
    QTest::keyClick(w.picker, Qt::Key_Return);
    QVERIFY(!w.picker->hasSelectedText());
    QCOMPARE(w.picker->cursorPosition(), 8);
}

void TestKeyboard::leavingImpossibleDate()
{
    PickerWindow w;
    w.type(QStringLiteral("4/31/2024"));
    MessageCapture capture;
    QTest::keyClick(w.picker, Qt::Key_Tab);
    QCOMPARE(capture.messages, QStringList{QStringLiteral("4/31/2024 is not a valid date")});
    QCOMPARE(w.exits, 1);
    QCOMPARE(w.textAtExit, QString()); // the host's OnExit sees the rewritten text
    QCOMPARE(QApplication::focusWidget(), w.other);
}

void TestKeyboard::leavingEmptyBox()
{
    PickerWindow w;
    w.picker->SetMasked(true);
    MessageCapture capture;
    QTest::keyClick(w.picker, Qt::Key_Tab);
    QCOMPARE(capture.messages, QStringList());
    QCOMPARE(w.exits, 1);
    QCOMPARE(w.textAtExit, QStringLiteral("  /  /    "));
}

void TestKeyboard::popupIsNoFocusLoss()
{
    PickerWindow w;
    w.picker->SetText(QStringLiteral("3/4/5"));
    QCOMPARE(popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4); }), 1);
    QCOMPARE(w.exits, 0);
    QCOMPARE(w.picker->Text(), QStringLiteral("3/4/5"));
}

void TestKeyboard::focusEntry_data()
{
    QTest::addColumn<bool>("autoSelect");
    QTest::newRow("select all") << true;
    QTest::newRow("caret to end") << false;
}

void TestKeyboard::focusEntry()
{
    QFETCH(bool, autoSelect);
    PickerWindow w;
    int enters = 0;
    w.picker->OnEnter = [&enters] { ++enters; };
    w.picker->SetText(QStringLiteral("3/4/2005"));
    w.picker->AutoSelect = autoSelect;
    w.other->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.other, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), w.picker);
    QCOMPARE(enters, 1);
    QCOMPARE(w.picker->hasSelectedText(), autoSelect);
    if (!autoSelect)
        QCOMPARE(w.picker->cursorPosition(), 8);
}

void TestKeyboard::monthYearSurvivesFocusAndEnter_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("day first") << 1;
    QTest::newRow("month first") << 0;
}

void TestKeyboard::monthYearSurvivesFocusAndEnter()
{
    QFETCH(int, format);
    PickerWindow w;
    w.picker->SetDateFormat(TCustomDatePicker::Tdateformat(format));
    w.picker->SetMasked(true);
    w.picker->SetHideDay(true);
    // GIVEN 15 March 2024 picked in the popup
    {
        ModalDriver driver([](QWidget *modal) {
            auto *popup = qobject_cast<TFKRCalendar *>(modal);
            QVERIFY(popup);
            popup->Cal1->SetDate(EncodeDate(2024, 3, 15));
            QTest::keyClick(popup->Cal1, Qt::Key_Return);
        });
        QTest::keyClick(w.picker, Qt::Key_F4);
    }
    QCOMPARE(w.picker->Text(), QStringLiteral("03/2024"));
    w.reactivate();
    MessageCapture capture;
    // WHEN the user tabs away and back and presses Enter
    w.tabAwayAndBack();
    QCOMPARE(w.picker->Text(), QStringLiteral("03/2024"));
    QCOMPARE(w.picker->EditMask(), TCustomDatePicker::MonthYearMask());
    QTest::keyClick(w.picker, Qt::Key_Return);
    // THEN the month and year are still there and nothing was reported
    QCOMPARE(w.picker->Text(), QStringLiteral("03/2024"));
    QCOMPARE(capture.messages, QStringList());
    QCOMPARE(DateTimeToQDate(w.picker->GetDate()), QDate(2024, 3, 1));
}

void TestKeyboard::monthYearTyped_data()
{
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::newRow("masked 0324") << true << "0324" << "03/2024";
    QTest::newRow("plain 3/24") << false << "3/24" << "3/2024";
    QTest::newRow("plain 12/1999") << false << "12/1999" << "12/1999";
}

void TestKeyboard::monthYearTyped()
{
    QFETCH(bool, masked);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    PickerWindow w;
    w.picker->SetMasked(masked);
    w.picker->SetHideDay(true);
    w.picker->SetSelStart(0);
    MessageCapture capture;
    w.type(keys);
    QTest::keyClick(w.picker, Qt::Key_Tab);
    QCOMPARE(w.picker->Text(), expected);
    QCOMPARE(capture.messages, QStringList());
}

void TestKeyboard::monthOutOfRange()
{
    PickerWindow w;
    w.picker->SetHideDay(true);
    w.type(QStringLiteral("13/2024"));
    MessageCapture capture;
    QTest::keyClick(w.picker, Qt::Key_Return);
    QCOMPARE(capture.messages, QStringList{QStringLiteral("13/2024 is not a valid date")});
    QCOMPARE(w.picker->Text(), QString());
}

void TestKeyboard::readOnlyKeepsText()
{
    PickerWindow w;
    w.picker->SetText(QStringLiteral("4/31/2024"));
    w.picker->setReadOnly(true);
    MessageCapture capture;
    QTest::keyClick(w.picker, Qt::Key_Return);
    QTest::keyClick(w.picker, Qt::Key_Tab);
    QCOMPARE(w.picker->Text(), QStringLiteral("4/31/2024"));
    QCOMPARE(capture.messages, QStringList());
    QCOMPARE(w.exits, 1);
}

void TestKeyboard::defaultButtonTakesEnter()
{
    // GIVEN a dialog with a default button: Enter clicks it and the picker does not see it
    QDialog dialog;
    auto *picker = new TKRDatePicker(&dialog);
    auto *button = new QPushButton(QStringLiteral("OK"), &dialog);
    button->move(0, 40);
    button->setDefault(true);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    picker->setFocus();
    picker->SetText(QStringLiteral("3/4/5"));
    QTest::keyClick(picker, Qt::Key_Return);
    QCOMPARE(clicks, 1);
    QCOMPARE(picker->Text(), QStringLiteral("3/4/5"));

    // WHEN the form has no default button THEN the picker gets the key
    button->setDefault(false);
    button->setAutoDefault(false);
    dialog.show();
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Return);
    QCOMPARE(picker->Text(), QStringLiteral("3/4/2005"));
    QCOMPARE(clicks, 1);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
