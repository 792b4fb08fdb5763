// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The picker's keys, focus entry and the validation when focus leaves it.
#include "pickerwindow.h"
#include "pickerbutton.h"
#include "testmain.h"

#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>

using namespace kr;
using namespace kr::test;

namespace {
// How a text reaches the box.
enum Way { Typed, Pasted, SetText, LineEditSetText };
} // namespace

// Drives a date picker with simulated keys inside a small window and checks the text, date,
// messages and signals that result. Most tests build a fresh PickerWindow, apply format, mask and
// hide-day settings, feed in text, then commit it with Enter or by moving the focus away with Tab.
// MessageCapture collects the invalid-date messages from the moment it is created, and
// popupsDuring counts the popups opened while its callback runs. Tests with a _data twin run once
// per row, so the row values and the checks in the body have to be read together. The one state
// shared between tests is the fixed today that initTestCase installs.
class tst_Keyboard : public QObject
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
    void emptyDatesDayIsReported_data();
    void emptyDatesDayIsReported();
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
    void modifiedEnterInDialog_data();
    void modifiedEnterInDialog();
    void monthYearReadsFullDate_data();
    void monthYearReadsFullDate();
    void monthYearPopupOpensOnHeldMonth();
    void maskedMonthYearTakesFullDate_data();
    void maskedMonthYearTakesFullDate();
    void escapeUndoesTypedFullDate();
    void writtenTextIgnoresMaxLength();
    void keyDownRunsForEveryKey_data();
    void keyDownRunsForEveryKey();
};

void tst_Keyboard::initTestCase()
{
    // Today is pinned before the first test runs, so a result that depends on the current date is
    // the same on whatever day the suite runs.
    setTodayProvider([] { return QDate(2024, 3, 15); });
}

// Walks the whole enum and derives the expected key from the number alone: the remainder by 12
// picks the function key and the block of 12 picks the modifier. Value 15, for example, must give
// key code 112 + 3 = 115 with ssCtrl. Inserting or reordering enum values breaks this arithmetic.
void tst_Keyboard::keyTable()
{
    TKRDatePicker picker;
    for (int value = TCustomDatePicker::Alt_F12; value >= TCustomDatePicker::F1; --value) {
        // Written by property name rather than through SetButtonKey, so the property's own wiring
        // is covered. Under a misspelt or undeclared name Qt would just add a dynamic property,
        // and the comparison of ButtonKey below would fail.
        picker.setProperty("ButtonKey", value);
        QCOMPARE(int(picker.ButtonKey), value);
        QCOMPARE(int(picker.FKeyCode), 112 + value % 12);
        const TShiftState shift = value < 12 ? 0 : value < 24 ? ssCtrl : ssAlt;
        QCOMPARE(picker.FKeyShift, shift);
    }
}

// The modifiers must match the button key exactly, with neither one missing nor one too many:
// Ctrl_F4 opens on Ctrl+F4 but not on Ctrl+Shift+F4 or on a bare F4.
void tst_Keyboard::buttonKeyOpens_data()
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

// Each row presses F4, so what varies is the configured button key and the modifiers held. The
// result is a popup count rather than a flag, so a key that opened two popups would fail as well.
void tst_Keyboard::buttonKeyOpens()
{
    QFETCH(int, buttonKey);
    QFETCH(int, modifiers);
    QFETCH(int, opened);
    PickerWindow w;
    w.picker->SetButtonKey(TCustomDatePicker::TButtonKey(buttonKey));
    const int count = popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4, Qt::KeyboardModifiers(modifiers)); });
    QCOMPARE(count, opened);
}

// Each assignment must replace the one before, modifier included. If the shift state of Ctrl_F4 or
// Alt_F4 lingered, FKeyShift would not be 0 at the end.
void tst_Keyboard::lastButtonKeyWins()
{
    PickerWindow w;
    w.picker->SetButtonKey(TCustomDatePicker::Ctrl_F4);
    w.picker->SetButtonKey(TCustomDatePicker::Alt_F4);
    w.picker->SetButtonKey(TCustomDatePicker::F4);
    QCOMPARE(int(w.picker->FKeyCode), 115);
    QCOMPARE(w.picker->FKeyShift, TShiftState(0));
    int count = 0;
    // All three combinations set earlier are tried, and the counts are added up. A total of 1,
    // together with the FKeyShift check above, means the plain F4 opened the popup and the two
    // older keys are dead.
    for (auto modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::NoModifier})
        count += popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4, modifier); });
    QCOMPARE(count, 1);
}

void tst_Keyboard::keyOpensWhateverTheToggle()
{
    PickerWindow w;
    // The toggle is forced on by hand here, to show that the key path does not consult it when it
    // opens the popup.
    w.picker->FButton->FClickToggle = true;
    QCOMPARE(popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4); }), 1);
    // The offscreen platform does not activate the window again once the popup has closed, so this
    // is done by hand before the next key is sent.
    w.reactivate();
    // Right after a popup opened by the key the toggle is set; the key still opens.
    QVERIFY(w.picker->FButton->FClickToggle);
    QCOMPARE(popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4); }), 1);
}

// Alternates key, button click and key, and expects one popup from each. State left behind by one
// way of opening must not swallow the next, which would bring the sum below 3.
void tst_Keyboard::keyClickKeyOpensThreeTimes()
{
    PickerWindow w;
    int count = popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4); });
    w.reactivate();
    count += popupsDuring([&] { kr::test::clickButton(w.picker); });
    w.reactivate();
    count += popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4); });
    QCOMPARE(count, 3);
}

void tst_Keyboard::hostZeroingKeySuppressesSteps()
{
    PickerWindow w;
    // The handler gets the key by reference, so writing 0 tells the picker that the host has
    // consumed it. Enter then does not normalise and F4 does not open, but the layout update below
    // still has to happen.
    w.picker->OnKeyDown = [](quint16 &key, TShiftState) { key = 0; };
    w.picker->SetText(QStringLiteral("3/4/5"));
    w.picker->FButton->resize(30, 30); // SetEditRect must notice this at the next key
    QTest::keyClick(w.picker, Qt::Key_Return);
    QCOMPARE(w.picker->Text(), QStringLiteral("3/4/5"));
    QCOMPARE(popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4); }), 0);
    // The expected width is 96 - 30 - 2 = 64, with 30 being the button width set above. It proves
    // that the edit rectangle was recomputed even though the host took the key.
    QCOMPARE(w.picker->EditRect().width(), 96 - 30 - 2);
}

// Enter rewrites the text in the picker's own form without swapping its parts. The plain box drops
// leading zeros, so 03/04/05 becomes 3/4/2005, while the masked box keeps two digits for day and
// month and gives 03/04/2005. Year 5 is read as 2005.
void tst_Keyboard::enterNormalises_data()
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

void tst_Keyboard::enterNormalises()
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
    // Qt has two Enter keys: Key_Enter on the keypad and Key_Return on the main block. The key is
    // chosen to agree with the modifier, so that the simulated event is one a real keyboard sends.
    const auto key = (modifiers & Qt::KeypadModifier) ? Qt::Key_Enter : Qt::Key_Return;
    QTest::keyClick(w.picker, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.picker->Text(), expected);
}

// Enter leaves the rewritten text fully selected while AutoSelect is on. With it off nothing is
// selected and the caret stands at the end, position 8, which is the length of 3/4/2006.
void tst_Keyboard::enterSelection()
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

void tst_Keyboard::leavingImpossibleDate()
{
    PickerWindow w;
    // April has 30 days, so the text has the shape of a date but names none. It is typed before
    // the capture starts, so the message checked below comes from leaving the box.
    w.type(QStringLiteral("4/31/2024"));
    MessageCapture capture;
    QTest::keyClick(w.picker, Qt::Key_Tab);
    QCOMPARE(capture.messages, QStringList{QStringLiteral("4/31/2024 is not a valid date")});
    // The host is told of the exit once although the date was bad. Validation runs before that
    // notification, which is why textAtExit is already empty.
    QCOMPARE(w.exits, 1);
    QCOMPARE(w.textAtExit, QString()); // the host's OnExit sees the rewritten text
    // Reporting the error does not hold the user in the box: the focus still arrives at the next
    // widget.
    QCOMPARE(QApplication::focusWidget(), w.other);
}

// An empty masked box does not hold an empty string but the blanks and separators of its mask.
// That text has to count as no date, so leaving it gives no message and changes nothing.
void tst_Keyboard::leavingEmptyBox()
{
    PickerWindow w;
    w.picker->SetMasked(true);
    MessageCapture capture;
    QTest::keyClick(w.picker, Qt::Key_Tab);
    QCOMPARE(capture.messages, QStringList());
    QCOMPARE(w.exits, 1);
    QCOMPARE(w.textAtExit, QStringLiteral("  /  /    "));
}

void tst_Keyboard::emptyDatesDayIsReported_data()
{
    QTest::addColumn<bool>("masked");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("reported");
    // The format column is declared as int, and QTest requires streamed values to have exactly the
    // column's type, so the enum values are first copied into ints.
    const int mm = TCustomDatePicker::mmddyyyy;
    const int dd = TCustomDatePicker::ddmmyyyy;
    QTest::newRow("plain, Enter") << false << mm << true << "12/30/1899" << "12/30/1899";
    QTest::newRow("plain, focus loss") << false << mm << false << "12/30/1899" << "12/30/1899";
    // In the masked rows the keys are digits alone, because the mask supplies the separators. The
    // report still shows the text with its slashes.
    QTest::newRow("masked, Enter") << true << mm << true << "12301899" << "12/30/1899";
    QTest::newRow("masked, focus loss") << true << mm << false << "12301899" << "12/30/1899";
    QTest::newRow("day first, Enter") << false << dd << true << "30.12.1899" << "30.12.1899";
    // Year 899 is completed to 1899, which lands on the same unrepresentable day. The message must
    // quote the text as it was typed, not the completed year.
    QTest::newRow("short year, Enter") << false << mm << true << "12/30/899" << "12/30/899";
}

void tst_Keyboard::emptyDatesDayIsReported()
{
    QFETCH(bool, masked);
    QFETCH(int, format);
    QFETCH(bool, enter);
    QFETCH(QString, keys);
    QFETCH(QString, reported);
    // GIVEN a picker into which the user typed 30 December 1899, whose serial is the empty
    // date's: the box cannot hold that day
    PickerWindow w;
    w.picker->SetDateFormat(TCustomDatePicker::Tdateformat(format));
    w.picker->SetMasked(masked);
    // Typing into a mask fills positions from the caret onwards, so the caret must start at the
    // first one or the digits would land in the wrong fields.
    w.picker->SetSelStart(0);
    w.type(keys);
    MessageCapture capture;
    // The spy is attached after the typing, so it counts the signals of the commit and not those
    // of single keystrokes.
    QSignalSpy edited(w.picker, &TCustomDatePicker::dateEdited);
    // WHEN the user commits it
    QTest::keyClick(w.picker, enter ? Qt::Key_Return : Qt::Key_Tab);
    // THEN it is reported once, as any impossible date, and the box shows its empty form
    QCOMPARE(capture.messages, QStringList{reported + QStringLiteral(" is not a valid date")});
    QCOMPARE(w.picker->Text(), masked ? QStringLiteral("  /  /    ") : QString());
    // Clearing an impossible date is still an edit by the user: dateEdited fires once and carries
    // a null date.
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toDate(), QDate());
}

// Opening the popup takes the focus from the box, yet must not count as leaving it. Otherwise the
// text would already be normalised to 3/4/2005 and the exit would have been counted.
void tst_Keyboard::popupIsNoFocusLoss()
{
    PickerWindow w;
    w.picker->SetText(QStringLiteral("3/4/5"));
    QCOMPARE(popupsDuring([&] { QTest::keyClick(w.picker, Qt::Key_F4); }), 1);
    QCOMPARE(w.exits, 0);
    QCOMPARE(w.picker->Text(), QStringLiteral("3/4/5"));
}

void tst_Keyboard::focusEntry_data()
{
    QTest::addColumn<bool>("autoSelect");
    QTest::newRow("select all") << true;
    QTest::newRow("caret to end") << false;
}

void tst_Keyboard::focusEntry()
{
    QFETCH(bool, autoSelect);
    PickerWindow w;
    QSignalSpy enters(w.picker, &TCustomMaskEdit::OnEnter);
    w.picker->SetText(QStringLiteral("3/4/2005"));
    w.picker->AutoSelect = autoSelect;
    // The focus is first parked on the neighbour, so that the Backtab below is a real keyboard
    // entry into the picker. The spy already watches at this point, so its count of 1 also shows
    // that leaving emits no OnEnter.
    w.other->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.other, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), w.picker);
    QCOMPARE(enters.count(), 1);
    QCOMPARE(w.picker->hasSelectedText(), autoSelect);
    if (!autoSelect)
        QCOMPARE(w.picker->cursorPosition(), 8);
}

void tst_Keyboard::monthYearSurvivesFocusAndEnter_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("day first") << 1;
    QTest::newRow("month first") << 0;
}

// Follows a picked date through focus changes and Enter in the masked month-year box. The box
// keeps no day, so 15 March shows as 03/2024, and each later validation must read that text as a
// month and year rather than as a broken full date.
void tst_Keyboard::monthYearSurvivesFocusAndEnter()
{
    QFETCH(int, format);
    PickerWindow w;
    w.picker->SetDateFormat(TCustomDatePicker::Tdateformat(format));
    w.picker->SetMasked(true);
    w.picker->SetHideDay(true);
    // GIVEN 15 March 2024 picked in the popup
    {
        // The driver must exist before F4 is sent, because its callback is what operates the popup
        // and closes it from inside.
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
    // The text alone is not enough: the box must also be back in its month-year mask, since a
    // full-date mask left in place would change how the next keys are taken.
    QCOMPARE(w.picker->EditMask(), w.picker->MonthYearMask());
    QTest::keyClick(w.picker, Qt::Key_Return);
    // THEN the month and year are still there and nothing was reported
    QCOMPARE(w.picker->Text(), QStringLiteral("03/2024"));
    QCOMPARE(capture.messages, QStringList());
    // The day picked in the popup is gone, so the date read back is the first of the month, 1
    // March 2024 and not the 15th.
    QCOMPARE(DateTimeToQDate(w.picker->GetDate()), QDate(2024, 3, 1));
}

void tst_Keyboard::monthYearTyped_data()
{
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    // The mask puts 03 in the month and 24 in the first two of the four year positions. The two
    // blanks left over make it a short year, completed to 2024.
    QTest::newRow("masked 0324") << true << "0324" << "03/2024";
    QTest::newRow("plain 3/24") << false << "3/24" << "3/2024";
    QTest::newRow("plain 12/1999") << false << "12/1999" << "12/1999";
}

void tst_Keyboard::monthYearTyped()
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

// Month 13 does not exist, and the text has no third part that could make it a full date. It is
// reported as typed and the box is emptied.
void tst_Keyboard::monthOutOfRange()
{
    PickerWindow w;
    w.picker->SetHideDay(true);
    w.type(QStringLiteral("13/2024"));
    MessageCapture capture;
    QTest::keyClick(w.picker, Qt::Key_Return);
    QCOMPARE(capture.messages, QStringList{QStringLiteral("13/2024 is not a valid date")});
    QCOMPARE(w.picker->Text(), QString());
}

// The text is an impossible date on purpose: in a writable box both Enter and Tab would report it
// and clear it. Read-only mode must suppress both steps, while the host still hears of the exit.
void tst_Keyboard::readOnlyKeepsText()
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

void tst_Keyboard::defaultButtonTakesEnter()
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
    // A widget receives the keyboard focus only once its window is active, so the setFocus below
    // depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    picker->setFocus();
    picker->SetText(QStringLiteral("3/4/5"));
    QTest::keyClick(picker, Qt::Key_Return);
    QCOMPARE(clicks, 1);
    QCOMPARE(picker->Text(), QStringLiteral("3/4/5"));

    // WHEN the form has no default button THEN the picker gets the key
    button->setDefault(false);
    // Push buttons in a QDialog are auto-default unless told otherwise. Clearing the default flag
    // alone would still let the dialog pick this button for Enter, and the key would click it
    // again.
    button->setAutoDefault(false);
    dialog.show();
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Return);
    QCOMPARE(picker->Text(), QStringLiteral("3/4/2005"));
    QCOMPARE(clicks, 1);
}

void tst_Keyboard::modifiedEnterInDialog_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::newRow("shift") << int(Qt::ShiftModifier);
    QTest::newRow("ctrl") << int(Qt::ControlModifier);
}

// The counterpart of defaultButtonTakesEnter: QDialog clicks its default button on a plain Enter,
// so with Shift or Ctrl held the key has to do the picker's work, turning 3/4/5 into 3/4/2005.
void tst_Keyboard::modifiedEnterInDialog()
{
    QFETCH(int, modifiers);
    // GIVEN a dialog with a default button and a picker holding a short date
    QDialog dialog;
    auto *picker = new TKRDatePicker(&dialog);
    auto *button = new QPushButton(QStringLiteral("OK"), &dialog);
    button->move(0, 40);
    button->setDefault(true);
    QSignalSpy clicked(button, &QPushButton::clicked);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    picker->setFocus();
    picker->SetText(QStringLiteral("3/4/5"));
    // WHEN the user presses Enter with a modifier, which the default button does not take
    QTest::keyClick(picker, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    // THEN the picker acts as on Enter and the dialog stays open
    QCOMPARE(picker->Text(), QStringLiteral("3/4/2005"));
    QCOMPARE(clicked.count(), 0);
    QVERIFY(dialog.isVisible());
}

void tst_Keyboard::monthYearReadsFullDate_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("message");
    const int mm = TCustomDatePicker::mmddyyyy;
    const int dd = TCustomDatePicker::ddmmyyyy;
    // A full date typed into a month-year box keeps its month and year.
    QTest::newRow("3/15/2024") << mm << "3/15/2024" << "3/2024" << QDate(2024, 3, 1) << false;
    QTest::newRow("3/5/24") << mm << "3/5/24" << "3/2024" << QDate(2024, 3, 1) << false;
    QTest::newRow("12/31/99") << mm << "12/31/99" << "12/1999" << QDate(1999, 12, 1) << false;
    QTest::newRow("15/3/2024 day first") << dd << "15/3/2024" << "3/2024" << QDate(2024, 3, 1) << false;
    QTest::newRow("2/30/2024 is none") << mm << "2/30/2024" << "" << QDate() << true;
    // In a day-first picker 15 would be the month. The parts are not swapped to rescue the date,
    // so it is reported as impossible.
    QTest::newRow("3/15/2024 day first is none") << dd << "3/15/2024" << "" << QDate() << true;
    // Month and year: the year by the full date's rules.
    QTest::newRow("3/24") << mm << "3/24" << "3/2024" << QDate(2024, 3, 1) << false;
    // A short year is completed according to its size: 5 becomes 2005 here, 99 becomes 1999 above
    // and 999 becomes 1999 below. A missing year, as in the next row, counts as 2000.
    QTest::newRow("3/5") << mm << "3/5" << "3/2005" << QDate(2005, 3, 1) << false;
    QTest::newRow("3") << mm << "3" << "3/2000" << QDate(2000, 3, 1) << false;
    QTest::newRow("3/999") << mm << "3/999" << "3/1999" << QDate(1999, 3, 1) << false;
    // With two parts the order is month then year even in a day-first format, since there is no
    // day to come first.
    QTest::newRow("3/24 day first") << dd << "3/24" << "3/2024" << QDate(2024, 3, 1) << false;
    QTest::newRow("13/2024") << mm << "13/2024" << "" << QDate() << true;
    QTest::newRow("0/2024") << mm << "0/2024" << "" << QDate() << true;
    // Four zeros are taken as the year 0, which is impossible, and not as a short year that would
    // be completed to 2000.
    QTest::newRow("3/0000") << mm << "3/0000" << "" << QDate() << true;
    QTest::newRow("empty") << mm << "" << "" << QDate() << false;
}

void tst_Keyboard::monthYearReadsFullDate()
{
    QFETCH(int, format);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QDate, date);
    QFETCH(bool, message);
    // GIVEN a month-year picker without a mask
    PickerWindow w;
    w.picker->SetDateFormat(TCustomDatePicker::Tdateformat(format));
    w.picker->SetHideDay(true);
    MessageCapture capture;
    // WHEN the user types and presses Enter
    w.type(typed);
    QTest::keyClick(w.picker, Qt::Key_Return);
    // THEN month and year are written, or an impossible date is reported
    QCOMPARE(w.picker->Text(), written);
    QCOMPARE(capture.messages.size(), message ? 1 : 0);
    if (message)
        QCOMPARE(capture.messages.first(), typed + QStringLiteral(" is not a valid date"));
    // GetDate returns 0 for an empty box, and serial 0 would convert to 30 December 1899. It is
    // mapped to a null QDate first, so that it can be compared with the rows that expect no date.
    QCOMPARE(w.picker->GetDate() == 0 ? QDate() : DateTimeToQDate(w.picker->GetDate()), date);
    // WHEN the focus leaves THEN nothing changes any more
    QTest::keyClick(w.picker, Qt::Key_Tab);
    // The normalised text must survive a second validation unchanged, and an error already
    // reported on Enter must not be reported again on leaving.
    QCOMPARE(w.picker->Text(), written);
    QCOMPARE(capture.messages.size(), message ? 1 : 0);
}

void tst_Keyboard::monthYearPopupOpensOnHeldMonth()
{
    // GIVEN a picker holding 15 March 2024, then switched to month-year mode
    PickerWindow w;
    w.picker->SetDate(EncodeDate(2024, 3, 15));
    // The order matters: the date is set while the box still shows a day, so the switch itself has
    // to carry the month and year over into the new form.
    w.picker->SetHideDay(true);
    QDate shown;
    MessageCapture capture;
    // WHEN the popup opens THEN it shows March 2024
    {
        ModalDriver driver([&shown](QWidget *modal) {
            auto *popup = qobject_cast<TFKRCalendar *>(modal);
            QVERIFY(popup);
            // The day is fixed at 1 because the test compares the month and year the popup opens
            // on, not which day it marks.
            shown = QDate(popup->Cal1->Year(), popup->Cal1->Month(), 1);
            QTest::keyClick(popup->Cal1, Qt::Key_Escape);
        });
        QTest::keyClick(w.picker, Qt::Key_F4);
    }
    QCOMPARE(shown, QDate(2024, 3, 1));
    QCOMPARE(capture.messages, QStringList());
}

void tst_Keyboard::maskedMonthYearTakesFullDate_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("message");
    const int mm = TCustomDatePicker::mmddyyyy;
    const int dd = TCustomDatePicker::ddmmyyyy;
    // An empty message column means that no report is expected, which the test body detects with
    // isEmpty.
    const QString none;
    const int typed = Typed, pasted = Pasted, set = SetText, lineEditSet = LineEditSetText;
    // A full date typed into the masked month-year box ends as the plain box reads it.
    QTest::newRow("03/15/2024") << mm << "03/15/2024" << typed << true << "03/2024" << none;
    QTest::newRow("3/15/2024") << mm << "3/15/2024" << typed << true << "03/2024" << none;
    QTest::newRow("3/5/24") << mm << "3/5/24" << typed << true << "03/2024" << none;
    QTest::newRow("15/03/2024 day first") << dd << "15/03/2024" << typed << true << "03/2024" << none;
    QTest::newRow("2024/03/15 year first") << int(TCustomDatePicker::yyyymmdd) << "2024/03/15" << typed << true
                                           << "2024/03" << none;
    QTest::newRow("03/15/2024 pasted") << mm << "03/15/2024" << pasted << true << "03/2024" << none;
    QTest::newRow("15/3/2024 pasted, day first") << dd << "15/3/2024" << pasted << true << "03/2024" << none;
    // Six digits would also fit the month-year box, but the third part makes this a full date:
    // month 3, day 15 and short year 20, hence 03/2020.
    QTest::newRow("03/15/20, focus loss") << mm << "03/15/20" << typed << false << "03/2020" << none;
    QTest::newRow("03/15/2024 pasted, focus loss") << mm << "03/15/2024" << pasted << false << "03/2024" << none;
    // As a full date this day cannot be held, since its serial is that of the empty date. Here
    // just the month and year are kept, so the box holds 1 December 1899, which is an ordinary
    // date.
    QTest::newRow("12/30/1899") << mm << "12/30/1899" << typed << true << "12/1899" << none;
    // An impossible full date is reported as in the plain box.
    QTest::newRow("2/30/2024") << mm << "2/30/2024" << typed << true << "  /    " << "2/30/2024";
    QTest::newRow("2/30/2024, focus loss") << mm << "2/30/2024" << typed << false << "  /    " << "2/30/2024";
    QTest::newRow("3/15/2024 day first") << dd << "3/15/2024" << pasted << true << "  /    " << "3/15/2024";
    // Set by the program (SetText, the text property; QLineEdit's setText within its
    // maxLength), then committed by the user.
    QTest::newRow("03/15/2024 set") << mm << "03/15/2024" << set << true << "03/2024" << none;
    QTest::newRow("3/5/24 set, focus loss") << mm << "3/5/24" << set << false << "03/2024" << none;
    QTest::newRow("3/15/24 QLineEdit::setText") << mm << "3/15/24" << lineEditSet << true << "03/2024" << none;
    QTest::newRow("2/30/24 QLineEdit::setText") << mm << "2/30/24" << lineEditSet << false << "  /    "
                                                << "2/30/24";
    QTest::newRow("2024/3/15 set, year first") << int(TCustomDatePicker::yyyymmdd) << "2024/3/15" << set << true
                                                << "2024/03" << none;
    QTest::newRow("2/30/2024 set") << mm << "2/30/2024" << set << true << "  /    " << "2/30/2024";
    // Month and year as before.
    QTest::newRow("03/2024") << mm << "03/2024" << typed << true << "03/2024" << none;
}

void tst_Keyboard::maskedMonthYearTakesFullDate()
{
    QFETCH(int, format);
    QFETCH(QString, keys);
    QFETCH(int, way);
    QFETCH(bool, enter);
    QFETCH(QString, written);
    QFETCH(QString, message);
    // GIVEN a masked month-year picker
    PickerWindow w;
    w.picker->SetDateFormat(TCustomDatePicker::Tdateformat(format));
    w.picker->SetMasked(true);
    w.picker->SetHideDay(true);
    w.picker->SetSelStart(0);
    MessageCapture capture;
    QSignalSpy edited(w.picker, &TCustomDatePicker::dateEdited);
    // WHEN the user types (or pastes, or the host sets) a full date and the user commits it
    if (way == Pasted) {
        QApplication::clipboard()->setText(keys);
        // The paste goes through the real clipboard and the Ctrl+V shortcut, so the whole text
        // reaches the box in one step instead of key by key.
        QTest::keyClick(w.picker, Qt::Key_V, Qt::ControlModifier);
    } else if (way == SetText) {
        w.picker->SetText(keys);
    } else if (way == LineEditSetText) {
        // The qualified call skips the picker's own SetText and enters through the base class. The
        // rows that use it hold 7 characters, as many as 03/2024, so the base class has no reason
        // to cut them.
        w.picker->QLineEdit::setText(keys);
    } else {
        w.type(keys);
    }
    QTest::keyClick(w.picker, enter ? Qt::Key_Return : Qt::Key_Tab);
    // THEN the box holds its month and year in the month-year mask, or reports it
    QCOMPARE(w.picker->Text(), written);
    QCOMPARE(w.picker->EditMask(), w.picker->MonthYearMask());
    QCOMPARE(capture.messages, message.isEmpty() ? QStringList() : QStringList{message + QStringLiteral(" is not a valid date")});
    // However the text got in, the commit is announced once, with no extra signal for the change
    // of mask.
    QCOMPARE(edited.count(), 1);
    // AND it reads as the plain month-year box reads the same typing
    TKRDatePicker plain;
    plain.SetDateFormat(TCustomDatePicker::Tdateformat(format));
    plain.SetHideDay(true);
    plain.SetText(keys);
    QCOMPARE(w.picker->date(), plain.date());
}

void tst_Keyboard::escapeUndoesTypedFullDate()
{
    // GIVEN a masked month-year picker holding February 2030, just entered
    PickerWindow w;
    w.picker->SetMasked(true);
    w.picker->SetHideDay(true);
    w.picker->SetDate(EncodeDate(2030, 2, 1));
    // Leaving and coming back makes 02/2030 the text the box was entered with, which is what
    // Escape restores, and selects it so that typing replaces it.
    w.tabAwayAndBack();
    QCOMPARE(w.picker->Text(), QStringLiteral("02/2030"));
    // WHEN the user starts typing a full date over it (all selected) and thinks better of it
    QCOMPARE(w.picker->selectedText(), QStringLiteral("02/2030"));
    w.type(QStringLiteral("03/15/2"));
    // Checks that the third part really moved the box into the full-date mask. Without this, the
    // mask check after Escape would pass even if the mask had not changed at all.
    QCOMPARE(w.picker->EditMask(), w.picker->FullDateMask());
    QTest::keyClick(w.picker, Qt::Key_Escape);
    // THEN the box is back as it was, in its own mask
    QCOMPARE(w.picker->Text(), QStringLiteral("02/2030"));
    QCOMPARE(w.picker->EditMask(), w.picker->MonthYearMask());
    QCOMPARE(w.picker->date(), QDate(2030, 2, 1));
}

void tst_Keyboard::writtenTextIgnoresMaxLength()
{
    // GIVEN a picker whose host limits typing to 8 characters
    PickerWindow w;
    // The limit fits the typed 12/31/24 exactly, at 8 characters, but not the normalised
    // 12/31/2024, which has 10. Applied to the picker's own writes, it would cut the year down to
    // 20.
    w.picker->setMaxLength(8);
    // WHEN the user types a short date and presses Enter THEN the whole date is written
    w.type(QStringLiteral("12/31/24"));
    QTest::keyClick(w.picker, Qt::Key_Return);
    QCOMPARE(w.picker->Text(), QStringLiteral("12/31/2024"));
    MessageCapture capture;
    QCOMPARE(DateTimeToQDate(w.picker->GetDate()), QDate(2024, 12, 31));
    // WHEN the program writes a date THEN it is written whole too
    w.picker->SetDate(EncodeDate(2023, 11, 30));
    QCOMPARE(w.picker->Text(), QStringLiteral("11/30/2023"));
    // Leaving validates the box again, so a text longer than the limit must also pass through that
    // rewrite uncut and without a message.
    QTest::keyClick(w.picker, Qt::Key_Tab);
    QCOMPARE(w.picker->Text(), QStringLiteral("11/30/2023"));
    QCOMPARE(capture.messages, QStringList());
    // WHEN the user types over it THEN the host's limit still holds
    w.picker->setFocus(Qt::OtherFocusReason);
    w.picker->SelectAll();
    // Eleven characters are sent over the selected text and the first 8 are kept, which leaves
    // 1/2/2024. The longer writes before must not have raised the limit, as the last check
    // confirms.
    w.type(QStringLiteral("1/2/2024567"));
    QCOMPARE(w.picker->Text(), QStringLiteral("1/2/2024"));
    QCOMPARE(w.picker->maxLength(), 8);
}

void tst_Keyboard::keyDownRunsForEveryKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    QTest::newRow("/") << int(Qt::Key_Slash) << 0 << 191;
    QTest::newRow("-") << int(Qt::Key_Minus) << 0 << 189;
    QTest::newRow(".") << int(Qt::Key_Period) << 0 << 190;
    // The same Qt key as in the first row, but the keypad modifier turns the code the host sees
    // from 191 into 111.
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << int(Qt::KeypadModifier) << 111;
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << 0 << 16;
    QTest::newRow("control alone") << int(Qt::Key_Control) << 0 << 17;
    // A key without a code of its own still reaches the handler, as 255. It must not arrive as 0,
    // since that is the value a host writes to consume a key.
    QTest::newRow("unknown") << int(Qt::Key_Adiaeresis) << 0 << 255;
}

void tst_Keyboard::keyDownRunsForEveryKey()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    PickerWindow w;
    QList<int> seen;
    w.picker->OnKeyDown = [&seen](quint16 &k, TShiftState) { seen << k; };
    // A press without a release is enough, and comparing with a one-element list shows that the
    // handler ran exactly once, modifier keys pressed alone included.
    QTest::keyPress(w.picker, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(seen, QList<int>{code});
    // A host that takes the key (sets it to 0) keeps it out of the box.
    w.picker->OnKeyDown = [](quint16 &k, TShiftState) { k = 0; };
    w.picker->SetText(QString());
    // This overload sends the character along with the key, so the slash would be inserted into
    // the box if the handler had not consumed it.
    QTest::keyClick(w.picker, '/');
    QCOMPARE(w.picker->Text(), QString());
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after the class
// definition for its slots to be linked in and found by QTest.
KR_TEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
