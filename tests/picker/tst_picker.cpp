// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The picker's data model, its date text and its button layout.
#include "krdatepick.h"
#include "pickerloader.h"
#include "testmain.h"
#include "testsupport.h"
#include "ui_stored.h"

#include "krcalendar.h"

#include <QLabel>
#include <limits>

#include <QMetaProperty>
#include <QPainter>
#include <QtTest>

using namespace kr;
using namespace kr::test;

// This macro specialises a template in the global namespace, so it has to stay outside the
// anonymous namespace below.
Q_DECLARE_METATYPE(TCustomDatePicker::Tdateformat)

namespace {
// Both sides of a skin comparison are converted to RGB32, because QImage equality also depends on
// the pixel format and the decoder may choose another one.
QImage backImage()
{
    return QImage(QStringLiteral(":/krdatepick/back.bmp")).convertToFormat(QImage::Format_RGB32);
}

// Serial 0 stands for "no date" in the picker, so it becomes a null QDate here instead of the
// calendar day that serial 0 would convert to.
QDate dateOf(TDateTime serial)
{
    return serial == 0 ? QDate() : DateTimeToQDate(serial);
}
} // namespace

// QtTest runs the private slots in declaration order and feeds a slot from the function of the
// same name ending in _data. Each test builds its own picker or form, so no state passes from one
// test to the next. The tests read fields such as FButton directly and compare them with what the
// write methods, setProperty() or a loaded form should have produced.
class tst_Picker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void publishedPropertiesInOrder();
    void storedPropertiesApplyThroughWriteMethods();
    void cutYearRoundTrip();
    void writeMethodsValidate();
    void startOfWeek_data();
    void startOfWeek();
    void monthNamesKeepThreeCharacters();
    void fontLabelsColor();
    void dateFormatLeavesTextAlone();

    void yearZeroIsInvalid();
    void mes();
    void getSetDate();
    void outOfRangeDatesWriteTheEmptyForm_data();
    void outOfRangeDatesWriteTheEmptyForm();

    void buttonGeometry_data();
    void buttonGeometry();
    void resizeMovesButtonAndTextLimit();
    void buttonSizeMovesTextLimitAtOnce();
    void lowPickerGetsEmptyButton();
    void glyphAppliedAtFirstPaint();
    void objectPropertiesAreCopies();
    void nullSkinRestoresBack();
    void buttonCursor();
    void destructionReleasesButton();
};

// Pins the constructor's values. Forms leave out properties they do not store, so a changed
// default would silently change such forms when they load.
void tst_Picker::defaults()
{
    TKRDatePicker picker;
    QCOMPARE(picker.width(), 100);
    QCOMPARE(picker.Text(), QString());
    QCOMPARE(picker.EditMask(), QString());
    QCOMPARE(picker.maxLength(), 10);
    QCOMPARE(int(picker.CutYear), 30);
    QCOMPARE(picker.Separator, QChar(QLatin1Char('/')));
    QCOMPARE(picker.DateFormat, TCustomDatePicker::mmddyyyy);
    QCOMPARE(picker.ButtonKey, TCustomDatePicker::F4);
    // The key code and shift state follow from ButtonKey: plain F4 gives 115 with an empty shift
    // state, and the MonthYear form picker has the same code with ssCtrl.
    QCOMPARE(int(picker.FKeyCode), 115);
    QCOMPARE(int(picker.FKeyShift), 0);
    QCOMPARE(picker.ButtonSize, TCustomDatePicker::Small);
    QCOMPARE(int(picker.ButtonCursor), -2);
    QCOMPARE(picker.ColorCalendar, QColor(255, 255, 255));
    QCOMPARE(picker.FontLabelsColor, QColor(Qt::black));
    // White is 255 * 65536 + 255 * 256 + 255 = 16777215. It reads the same in either channel
    // order, so this line does not pin down the order of red and blue.
    QCOMPARE(kr::tcolorFromColor(picker.ColorCalendar), 16777215);
    QCOMPARE(int(picker.StartOfWeek), 0);
    QVERIFY(!picker.Masked && !picker.SkinTrnsparent && !picker.HideDay && !picker.OneClickOnly);
    QCOMPARE(picker.InvalidDateText, QStringLiteral("is not a valid date"));
    QCOMPARE(picker.BtnOkHint, QStringLiteral("Ok"));
    QCOMPARE(picker.BtnCancelHint, QStringLiteral("Cancel"));
    QCOMPARE(picker.BtnYearLeftHint, QStringLiteral("Previous year"));
    QCOMPARE(picker.BtnYearRightHint, QStringLiteral("Next year"));
    QCOMPARE(picker.BtnMonthLeftHint, QStringLiteral("Previous month"));
    QCOMPARE(picker.BtnMonthRightHint, QStringLiteral("Next month"));
    const QStringList months = {QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"),
                                QStringLiteral("APR"), QStringLiteral("MAY"), QStringLiteral("JUN"),
                                QStringLiteral("JUL"), QStringLiteral("AUG"), QStringLiteral("SEP"),
                                QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DEC")};
    // mes() counts months from 1 while the list counts from 0, hence m - 1.
    for (int m = 1; m <= 12; ++m)
        QCOMPARE(picker.mes(m), months.at(m - 1));
    QCOMPARE(picker.Skin.toImage().convertToFormat(QImage::Format_RGB32), backImage());
    QCOMPARE(picker.Skin.size(), QSize(100, 100));
    QVERIFY(picker.ButtonGlyph.isNull());
    QVERIFY(picker.AutoSelect);
    QVERIFY(!picker.FButton->FClickToggle);
    QCOMPARE(picker.FButton->ControlStyle() & csClickEvents, TControlStyle(csClickEvents));
    QCOMPARE(picker.FButton->NumGlyphs(), 1);
    QVERIFY(picker.MinDate.isNull() && picker.MaxDate.isNull());
    QCOMPARE(picker.OutOfRangeText, QStringLiteral("is out of range"));
    QVERIFY(!picker.LocaleNames && !picker.StepKeys);
}

// Guards the declaration order of the properties. Forms are applied in that order and some write
// methods build on earlier ones, such as HideDay on the mask set by Masked, so a new property
// belongs at the end.
void tst_Picker::publishedPropertiesInOrder()
{
    const QMetaObject &meta = TKRDatePicker::staticMetaObject;
    QStringList own;
    // Starting at propertyOffset() skips the inherited properties, so the list holds what
    // TKRDatePicker itself declares. Comparing string lists checks order as well as content.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        own << QString::fromLatin1(meta.property(i).name());
    const QStringList expected = QStringLiteral(
        "DateFormat ButtonSize CutYear ButtonCursor Masked Skin FontLabels FontLabelsColor ColorCalendar SkinTrnsparent "
        "ButtonGlyph ButtonKey HideDay OneClickOnly Separator InvalidDateText BtnOkHint BtnCancelHint "
        "BtnYearLeftHint BtnYearRightHint BtnMonthLeftHint BtnMonthRightHint Month01 Month02 Month03 "
        "Month04 Month05 Month06 Month07 Month08 Month09 Month10 Month11 Month12 StartOfWeek "
        // Added later, after all the others, so that older forms load as they did.
        "MinDate MaxDate OutOfRangeText LocaleNames StepKeys")
                                     .split(QLatin1Char(' '));
    QCOMPARE(own, expected);
    // Enumerations are stored by their value names.
    const QMetaProperty key = meta.property(meta.indexOfProperty("ButtonKey"));
    QVERIFY(key.isEnumType());
    QCOMPARE(QString::fromLatin1(key.enumerator().valueToKey(TCustomDatePicker::Alt_F12)),
             QStringLiteral("Alt_F12"));
    // writeMethodsValidate() depends on this count: it passes 36 as a key value that must be
    // refused. Adding a key means changing both places.
    QCOMPARE(key.enumerator().keyCount(), 36);
    // The text and Qt's own input mask are never stored with a form.
    const QMetaProperty text = meta.property(meta.indexOfProperty("text"));
    // indexOfProperty() finds the most derived declaration. QLineEdit stores its text by default,
    // and the list above has no "text", so the unstored declaration comes from a class between
    // QLineEdit and TKRDatePicker.
    QVERIFY(!text.isStored());
    QVERIFY(!meta.property(meta.indexOfProperty("inputMask")).isStored());
}

void tst_Picker::storedPropertiesApplyThroughWriteMethods()
{
    // uic code: properties arrive through setProperty() in file (declaration) order.
    QWidget form;
    // The generated struct holds plain pointers; the widgets belong to the form, which is declared
    // first and outlives their use here.
    Ui::StoredForm ui;
    ui.setupUi(&form);
    // HideDay after Masked leaves the month-year mask; the write methods did their work.
    QCOMPARE(ui.MonthYear->EditMask(), QStringLiteral("!99/9999;1;_"));
    QCOMPARE(ui.MonthYear->DateFormat, TCustomDatePicker::ddmmyyyy);
    QCOMPARE(ui.MonthYear->ButtonSize, TCustomDatePicker::Normal);
    // The normal button's side is the picker's height less 3, and its right edge lies 4 pixels
    // inside the picker: 21 - 3 = 18 and 100 - 4 - 18 = 78.
    QCOMPARE(ui.MonthYear->FButton->geometry(), QRect(78, 0, 18, 18));
    QCOMPARE(int(ui.MonthYear->CutYear), 65535);
    QCOMPARE(int(ui.MonthYear->FKeyCode), 115);
    QCOMPARE(ui.MonthYear->FKeyShift, TShiftState(ssCtrl));
    QCOMPARE(ui.MonthYear->Month01, QStringLiteral("Jan"));
    QCOMPARE(int(ui.MonthYear->StartOfWeek), 6);
    // Separator comes after HideDay: the month-year mask stays, with the new separator.
    QCOMPARE(ui.Dashed->EditMask(), QStringLiteral("!99-9999;1;_"));
    QCOMPARE(ui.Dashed->displayText(), QStringLiteral("__-____"));
    // Text() returns unfilled mask positions as spaces and keeps the separator, while
    // displayText() shows the mask's blank character in the same places.
    QCOMPARE(ui.Dashed->Text(), QStringLiteral("  -    "));
    // The properties published later load the same way, after all the others.
    QCOMPARE(ui.Limited->DateFormat, TCustomDatePicker::yyyymmdd);
    QCOMPARE(ui.Limited->EditMask(), QStringLiteral("!9999-99-99;1;_"));
    QCOMPARE(ui.Limited->MinDate, QDate(2024, 1, 1));
    QCOMPARE(ui.Limited->MaxDate, QDate(2024, 12, 31));
    QCOMPARE(ui.Limited->OutOfRangeText, QStringLiteral("is not this year"));
    QVERIFY(ui.Limited->LocaleNames && ui.Limited->StepKeys);
    // The capture starts before SetText(), so the single expected message covers both calls:
    // setting the text reports nothing, and GetDate() reports once.
    MessageCapture capture;
    // The eight digits fill the mask around its separators and become 2025-01-01, the first day
    // after MaxDate. The date is a real one, so the message uses OutOfRangeText and not
    // InvalidDateText.
    ui.Limited->SetText(QStringLiteral("20250101"));
    QCOMPARE(ui.Limited->GetDate(), 0.0);
    QCOMPARE(capture.messages, QStringList{QStringLiteral("2025-01-01 is not this year")});

    // QUiLoader applies the same file the same way.
    const auto loaded = loadUi(pickerUi(QStringLiteral(
        "<property name=\"DateFormat\" stdset=\"0\"><enum>TCustomDatePicker::ddmmyyyy</enum></property>"
        "<property name=\"Masked\" stdset=\"0\"><bool>true</bool></property>"
        "<property name=\"HideDay\" stdset=\"0\"><bool>true</bool></property>")));
    QVERIFY(loaded);
    auto *picker = loaded->findChild<TKRDatePicker *>(QStringLiteral("P"));
    QVERIFY(picker);
    QCOMPARE(picker->DateFormat, TCustomDatePicker::ddmmyyyy);
    QCOMPARE(picker->EditMask(), QStringLiteral("!99/9999;1;_"));
    // Properties a form does not store keep the constructor's values.
    QCOMPARE(int(picker->CutYear), 30);
    QCOMPARE(picker->Separator, QChar(QLatin1Char('/')));
}

// Checks that CutYear keeps its full 16-bit range, first through setProperty() and then through
// the text of a form.
void tst_Picker::cutYearRoundTrip()
{
    TKRDatePicker picker;
    for (int value = 0; value <= 65535; ++value) {
        picker.setProperty("CutYear", value);
        // A plain comparison with QFAIL names the value that was lost, which a bare check inside a
        // loop of 65536 rounds would not show.
        if (picker.property("CutYear").toInt() != value)
            QFAIL(qPrintable(QStringLiteral("CutYear %1 did not survive").arg(value)));
    }
    for (int value : {0, 29, 65535}) {
        const auto form = loadUi(pickerUi(
            QStringLiteral("<property name=\"CutYear\" stdset=\"0\"><number>%1</number></property>").arg(value)));
        QCOMPARE(int(form->findChild<TKRDatePicker *>()->CutYear), value);
    }
    // A loader's out-of-range number is refused, not wrapped into 16 bits.
    for (int value : {70000, -1}) {
        // Wrapping into 16 bits would turn 70000 into 4464 and -1 into 65535. The expected 30 is
        // the constructor's value, so the write must have been dropped entirely.
        const auto form = loadUi(pickerUi(
            QStringLiteral("<property name=\"CutYear\" stdset=\"0\"><number>%1</number></property>").arg(value)));
        QCOMPARE(int(form->findChild<TKRDatePicker *>()->CutYear), 30);
    }
}

// Values outside an enumeration can reach the write methods through a cast. Each one must be
// ignored as a whole, leaving the earlier value and what is derived from it, such as FKeyCode,
// unchanged.
void tst_Picker::writeMethodsValidate()
{
    TKRDatePicker picker;
    picker.SetDateFormat(TCustomDatePicker::Tdateformat(-1));
    QCOMPARE(picker.DateFormat, TCustomDatePicker::mmddyyyy);
    picker.SetButtonSize(TCustomDatePicker::TButtonSize(7));
    QCOMPARE(picker.ButtonSize, TCustomDatePicker::Small);
    picker.SetButtonKey(TCustomDatePicker::TButtonKey(36));
    QCOMPARE(picker.ButtonKey, TCustomDatePicker::F4);
    QCOMPARE(int(picker.FKeyCode), 115);
    // OverButton() is the write method of ButtonCursor, as buttonCursor() shows with a valid
    // value; 40000 is refused and -2 stays.
    picker.OverButton(40000);
    QCOMPARE(int(picker.ButtonCursor), -2);
}

// The rows marked as ignored expect 3 because startOfWeek() sets 3 before it writes the value.
// Valid days run from 0 to 6, so 7 is the first one refused.
void tst_Picker::startOfWeek_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("6") << 6 << 6;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("7 ignored") << 7 << 3;
    QTest::newRow("200 ignored") << 200 << 3;
    QTest::newRow("-1 ignored") << -1 << 3;
}

void tst_Picker::startOfWeek()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    TKRDatePicker picker;
    // Starting from 3 and not from the default 0 tells an ignored write apart from one that resets
    // the property.
    picker.SetStartOfWeek(3);
    picker.setProperty("StartOfWeek", value);
    QCOMPARE(int(picker.StartOfWeek), expected);
}

// Longer names are cut to their first three characters, and shorter ones stay as they are, without
// padding. The case is kept: "January" gives "Jan", not "JAN".
void tst_Picker::monthNamesKeepThreeCharacters()
{
    TKRDatePicker picker;
    picker.setProperty("Month01", QStringLiteral("January"));
    picker.setProperty("Month12", QStringLiteral("Dz"));
    QCOMPARE(picker.Month01, QStringLiteral("Jan"));
    QCOMPARE(picker.mes(1), QStringLiteral("Jan"));
    QCOMPARE(picker.mes(12), QStringLiteral("Dz"));
    // A name written straight into the field is cut the same way when read.
    picker.Month02 = QStringLiteral("February");
    QCOMPARE(picker.mes(2), QStringLiteral("Feb"));
}

void tst_Picker::fontLabelsColor()
{
    // GIVEN a form that stores the labels' colour right after their font
    const auto form = loadUi(pickerUi(QStringLiteral(
        "<property name=\"FontLabels\" stdset=\"0\"><font><pointsize>11</pointsize></font></property>"
        "<property name=\"FontLabelsColor\" stdset=\"0\"><color><red>200</red><green>10</green><blue>20</blue></color></property>")));
    QVERIFY(form);
    auto *picker = form->findChild<TKRDatePicker *>();
    QVERIFY(picker);
    // THEN the picker holds it; an invalid colour is refused
    QCOMPARE(picker->FontLabelsColor, QColor(200, 10, 20));
    picker->SetFontLabelsColor(QColor());
    QCOMPARE(picker->FontLabelsColor, QColor(200, 10, 20));
    const QMetaObject &meta = TKRDatePicker::staticMetaObject;
    // Forms are applied in declaration order, so the colour has to follow the font directly for
    // the two to load as a pair.
    QVERIFY(meta.indexOfProperty("FontLabelsColor") == meta.indexOfProperty("FontLabels") + 1);

    // WHEN the popup opens THEN both labels are written in that colour
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QStringList seen;
    {
        // The driver must exist before Click(), since the popup is modal and has to be inspected
        // and closed while it is open. Any other modal window is passed over, which leaves the
        // list empty and fails the comparison below.
        ModalDriver driver([&seen](QWidget *modal) {
            auto *popup = qobject_cast<TFKRCalendar *>(modal);
            if (!popup)
                return;
            // The colour is looked up through the label's own foreground role, the one it paints
            // its text with, so a colour set on some other role would not pass.
            for (QLabel *label : {popup->Label1, popup->Label2})
                seen << label->palette().color(label->foregroundRole()).name();
            QTest::keyClick(popup->Cal1, Qt::Key_Escape);
        });
        picker->FButton->FClickToggle = false;
        picker->FButton->Click();
    }
    // 200, 10 and 20 are c8, 0a and 14 in hexadecimal. The value appears twice, once for each
    // label.
    QCOMPARE(seen, (QStringList{QStringLiteral("#c80a14"), QStringLiteral("#c80a14")}));
}

// Changing the format reinterprets the text and does not rewrite it: "3/4/2005" was 4 March under
// the default mmddyyyy and reads as 3 April under ddmmyyyy.
void tst_Picker::dateFormatLeavesTextAlone()
{
    TKRDatePicker picker;
    picker.SetText(QStringLiteral("3/4/2005"));
    picker.SetDateFormat(TCustomDatePicker::ddmmyyyy);
    QCOMPARE(picker.Text(), QStringLiteral("3/4/2005"));
    QCOMPARE(dateOf(picker.GetDate()), QDate(2005, 4, 3));
}

void tst_Picker::yearZeroIsInvalid()
{
    TKRDatePicker picker;
    MessageCapture capture;
    // A failed conversion returns 0.0, the same value as an empty date, so the message is what
    // tells the two apart.
    QCOMPARE(picker.stodate(QStringLiteral("1/1/0000")), 0.0);
    QCOMPARE(capture.messages, QStringList{QStringLiteral("1/1/0000 is not a valid date")});
    // Enter in the box: the message, then the empty form; nothing is left half done.
    picker.SetText(QStringLiteral("1/1/0000"));
    picker.show();
    picker.setFocus();
    QTest::keyClick(&picker, Qt::Key_Return);
    QCOMPARE(picker.Text(), QString());
    // One message comes from stodate() above and one from Enter. A third would mean that clearing
    // the box had checked the text again.
    QCOMPARE(capture.messages.size(), 2);
}

void tst_Picker::mes()
{
    TKRDatePicker picker;
    QCOMPARE(picker.mes(1), QStringLiteral("JAN"));
    QCOMPARE(picker.mes(12), QStringLiteral("DEC"));
    // Numbers outside 1 to 12 give an empty string, so mes() can be called without a range check.
    for (int m : {0, 13, -1, 1000})
        QCOMPARE(picker.mes(m), QString());
}

void tst_Picker::getSetDate()
{
    TKRDatePicker picker;
    picker.SetDateFormat(TCustomDatePicker::ddmmyyyy);
    // EncodeDate() takes year, month and day, so this is 3 April. Without a mask the text has no
    // leading zeros; with one, the fixed two-digit places need them, giving "03/04/2005".
    picker.SetDate(EncodeDate(2005, 4, 3));
    QCOMPARE(picker.Text(), QStringLiteral("3/4/2005"));
    QCOMPARE(picker.GetDate(), EncodeDate(2005, 4, 3));
    picker.SetMasked(true);
    picker.SetDate(EncodeDate(2005, 4, 3));
    QCOMPARE(picker.Text(), QStringLiteral("03/04/2005"));
    picker.SetDate(0);
    QCOMPARE(picker.Text(), QStringLiteral("  /  /    "));
    MessageCapture capture;
    // April has 30 days, so this text fills the mask completely and still fails as a date.
    picker.SetText(QStringLiteral("31/04/2005"));
    QCOMPARE(picker.GetDate(), 0.0);
    QCOMPARE(capture.messages, QStringList{QStringLiteral("31/04/2005 is not a valid date")});
}

// The rows sit just past either end of years 1 to 9999 and far beyond them. At 3e6 days, about
// 8213 years after the end of 1899, the year has five digits and no longer fits the mask.
void tst_Picker::outOfRangeDatesWriteTheEmptyForm_data()
{
    QTest::addColumn<double>("serial");
    QTest::newRow("3e6 (year 10113)") << 3e6;
    QTest::newRow("past 9999") << QDateToDateTime(QDate(9999, 12, 31)) + 1;
    QTest::newRow("before year 1") << QDateToDateTime(QDate(1, 1, 1)) - 1;
    QTest::newRow("-1e9") << -1e9;
    // NaN compares false with every bound, so a range check that looks for "too small" or "too
    // large" would let it through.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
}

void tst_Picker::outOfRangeDatesWriteTheEmptyForm()
{
    QFETCH(double, serial);
    TKRDatePicker picker;
    for (bool masked : {false, true}) {
        picker.SetMasked(masked);
        const QString empty = masked ? QStringLiteral("  /  /    ") : QString();
        // A valid date goes in first, so an empty text afterwards proves that SetDate() cleared it
        // and did not merely return early.
        picker.SetDate(EncodeDate(2024, 3, 15));
        picker.SetDate(serial);
        QCOMPARE(picker.Text(), empty);
        QCOMPARE(picker.GetDate(), 0.0);
        picker.SetHideDay(true);
        picker.SetDate(serial);
        QCOMPARE(picker.Text(), masked ? QStringLiteral("  /    ") : QString());
        // The day is switched back on so that the masked round starts with the full date mask and
        // not the month-year one.
        picker.SetHideDay(false);
    }
}

// For a picker of 100 by 21, the small button's side is 21 - 10 = 11 and its x is 100 - 7 - 11 =
// 82; the normal one has 21 - 3 = 18 and 100 - 4 - 18 = 78. The edit rectangle's width is 100 - 4
// less the side and a gap of 2: 83 or 76.
void tst_Picker::buttonGeometry_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QRect>("editRect");
    QTest::newRow("small") << 0 << QRect(82, 3, 11, 11) << QRect(0, 0, 83, 18);
    QTest::newRow("normal") << 1 << QRect(78, 0, 18, 18) << QRect(0, 0, 76, 18);
}

void tst_Picker::buttonGeometry()
{
    QFETCH(int, size);
    QFETCH(QRect, button);
    QFETCH(QRect, editRect);
    TKRDatePicker picker;
    picker.resize(100, 21);
    picker.show();
    picker.SetButtonSize(TCustomDatePicker::TButtonSize(size));
    QCOMPARE(picker.FButton->geometry(), button);
    picker.SetEditRect();
    QCOMPARE(picker.EditRect(), editRect);
    // The text's right margin keeps typed text clear of the button.
    QVERIFY(picker.width() - picker.textMargins().right() < button.left());
}

void tst_Picker::resizeMovesButtonAndTextLimit()
{
    TKRDatePicker picker;
    picker.resize(100, 21);
    picker.show();
    picker.resize(150, 31);
    // The small button follows the new height: 31 - 10 = 21 for the side and 150 - 7 - 21 = 122
    // for x.
    QCOMPARE(picker.FButton->geometry(), QRect(122, 3, 21, 21));
    QCOMPARE(picker.EditRect(), QRect(0, 0, 146 - 21 - 2, 28));
    QVERIFY(picker.width() - picker.textMargins().right() < picker.FButton->x());
}

// Unlike buttonGeometry(), this test does not call SetEditRect() itself, so it fails if
// SetButtonSize() moves the button without updating the text limit.
void tst_Picker::buttonSizeMovesTextLimitAtOnce()
{
    // GIVEN a shown picker with a small button
    TKRDatePicker picker;
    picker.resize(100, 21);
    picker.show();
    QCOMPARE(picker.EditRect(), QRect(0, 0, 83, 18));
    // WHEN the button grows at run time THEN the text ends before it at once, no key needed
    picker.SetButtonSize(TCustomDatePicker::Normal);
    QCOMPARE(picker.EditRect(), QRect(0, 0, 76, 18));
    QVERIFY(picker.width() - picker.textMargins().right() < picker.FButton->x());
    picker.SetButtonSize(TCustomDatePicker::Small);
    QCOMPARE(picker.EditRect(), QRect(0, 0, 83, 18));
}

// The side is cut off at zero when the height is less than what is taken from it. At height 5 the
// small button would get 5 - 10 = -5 and becomes empty, while the normal one gets 5 - 3 = 2; at
// height 2 that one is empty too.
void tst_Picker::lowPickerGetsEmptyButton()
{
    TKRDatePicker picker;
    picker.show();
    picker.resize(100, 5);
    QCOMPARE(picker.FButton->size(), QSize(0, 0));
    picker.SetButtonSize(TCustomDatePicker::Normal);
    QCOMPARE(picker.FButton->size(), QSize(2, 2));
    picker.resize(100, 2);
    QCOMPARE(picker.FButton->size(), QSize(0, 0));
    picker.grab(); // painting an empty button is fine
}

void tst_Picker::glyphAppliedAtFirstPaint()
{
    QPixmap glyph(13, 13);
    glyph.fill(Qt::red);
    TKRDatePicker picker;
    // A streamed glyph reaches the field without the write method...
    picker.ButtonGlyph = glyph;
    QVERIFY(!picker.FButton->FGlyphApplied);
    // grab() renders the button at once, without showing it or waiting for the event loop, and so
    // triggers the first paint.
    picker.FButton->grab();
    // ...and shows from the button's first paint on.
    QVERIFY(picker.FButton->FGlyphApplied);
    // Equal cache keys mean that the button shares the picker's pixmap data and has not made a
    // changed copy.
    QCOMPARE(picker.FButton->Glyph().cacheKey(), glyph.cacheKey());
    QPixmap other(13, 13);
    other.fill(Qt::blue);
    picker.SetBtnGlyph(other);
    QVERIFY(!picker.FButton->FGlyphApplied);
    // SetBtnGlyph() hands the new glyph to the button at once, so Glyph() returns it although the
    // flag stays false until the next paint.
    QCOMPARE(picker.FButton->Glyph().toImage(), other.toImage());
}

void tst_Picker::objectPropertiesAreCopies()
{
    TKRDatePicker picker;
    QPixmap skin(10, 10);
    skin.fill(Qt::green);
    QPixmap glyph(8, 8);
    glyph.fill(Qt::yellow);
    QFont font(QStringLiteral("Serif"), 14);
    picker.SetBitmap(skin);
    picker.SetBtnGlyph(glyph);
    picker.SetFontLabels(font);
    // Later changes to the caller's objects do not reach the picker.
    skin.fill(Qt::black);
    glyph.fill(Qt::black);
    font.setPointSize(30);
    QCOMPARE(picker.Skin.toImage().pixelColor(5, 5), QColor(Qt::green));
    QCOMPARE(picker.ButtonGlyph.toImage().pixelColor(4, 4), QColor(Qt::yellow));
    QCOMPARE(picker.FButton->Glyph().toImage().pixelColor(4, 4), QColor(Qt::yellow));
    QCOMPARE(picker.FontLabels.pointSize(), 14);
}

void tst_Picker::nullSkinRestoresBack()
{
    TKRDatePicker picker;
    QPixmap skin(10, 10);
    skin.fill(Qt::green);
    picker.SetBitmap(skin);
    // A null pixmap means "use the default" and not "no skin", so Skin goes back to the built-in
    // picture and does not become null.
    picker.SetBitmap(QPixmap());
    QCOMPARE(picker.Skin.toImage().convertToFormat(QImage::Format_RGB32), backImage());
    // One decoded picture is shared by all pickers.
    TKRDatePicker second;
    // Painting into one picker's Skin would detach it from the shared data and give it a new key.
    QCOMPARE(second.Skin.cacheKey(), picker.Skin.cacheKey());
    // The default skin: silver face, white top-left edge, gray bottom-right edge.
    const QImage back = backImage();
    QCOMPARE(back.pixelColor(50, 50), QColor(192, 192, 192));
    QCOMPARE(back.pixelColor(0, 50), QColor(255, 255, 255));
    QCOMPARE(back.pixelColor(50, 0), QColor(255, 255, 255));
    QCOMPARE(back.pixelColor(99, 50), QColor(128, 128, 128));
    QCOMPARE(back.pixelColor(50, 99), QColor(128, 128, 128));
}

// A child widget without a cursor of its own takes its parent's, which here is the text box's
// I-beam. The button therefore needs an explicit one, the arrow at first, and changing it must
// leave the picker's I-beam alone.
void tst_Picker::buttonCursor()
{
    TKRDatePicker picker;
    QCOMPARE(picker.FButton->cursor().shape(), Qt::ArrowCursor);
    picker.OverButton(crHandPoint);
    QCOMPARE(int(picker.ButtonCursor), int(crHandPoint));
    QCOMPARE(picker.FButton->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(picker.cursor().shape(), Qt::IBeamCursor);
}

// The picker is created on the heap so that the test decides when it dies. QPointer turns null
// when its object is destroyed, and the first check makes sure that it was not null from the
// start.
void tst_Picker::destructionReleasesButton()
{
    auto *picker = new TKRDatePicker;
    QPointer<TDateBtn> button(picker->FButton);
    QVERIFY(button);
    delete picker;
    QVERIFY(button.isNull());
}

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included here,
// after the class definition.
KR_TEST_MAIN(tst_Picker)
#include "tst_picker.moc"
