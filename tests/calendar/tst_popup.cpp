// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The calendar popup and how the picker's button opens it and applies its result.
#include "krcalendar.h"
#include "krgraphics.h"
#include "krdatepick.h"
#include "popupfixture.h"
#include "testmain.h"
#include "testsupport.h"

#include <QScreen>
#include <QtTest>

using namespace kr;
using namespace kr::test;

namespace {
void saveShot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("KR_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(dir + QLatin1Char('/') + name);
}

QDate shown(TFKRCalendar *popup)
{
    return DateTimeToQDate(popup->Cal1->Date());
}
} // namespace

class tst_Popup : public QObject
{
    Q_OBJECT

public:
    static void initMain() { kr::enableHighDpi(); }

private Q_SLOTS:
    void initTestCase();
    void fiveClicksOpenFivePopups();
    void popupIsFreedOnEveryWayOut_data();
    void popupIsFreedOnEveryWayOut();
    void pickerDeletedWhileOpen();
    void placement_data();
    void placement();
    void placementOnTheRealScreen();
    void sizesAndLabels_data();
    void sizesAndLabels();
    void navigationButtons_data();
    void navigationButtons();
    void formKeys_data();
    void formKeys();
    void hintsAtEachOpening();
    void oneClickLayout();
    void oneClickConfirmsOnKeyboardMove();
    void cancelLeavesTextAndSelection_data();
    void cancelLeavesTextAndSelection();
    void okWritesLabel_data();
    void okWritesLabel();
    void readOnlyKeepsText_data();
    void readOnlyKeepsText();
    void startDate_data();
    void startDate();
    void gridNeverReachesTheEmptyDatesDay();
    void dressedFromPicker();
    void windowIsForRasterPaintingOnly();
    void picturesFollowEachOpening();
    void formShowSizesWhenCalledItself();
    void formFontFallsBack();
    void localeMonthNames_data();
    void localeMonthNames();
};

void tst_Popup::initTestCase()
{
    setTodayProvider([] { return QDate(2024, 3, 5); });
}

void tst_Popup::fiveClicksOpenFivePopups()
{
    PopupFixture f;
    int opened = 0;
    for (int i = 0; i < 5; ++i)
        opened += withPopup(f.picker, [](TFKRCalendar *popup) { QTest::keyClick(popup->Cal1, Qt::Key_Escape); });
    QCOMPARE(opened, 5);
    QVERIFY(!f.picker->FButton->FClickToggle);
}

void tst_Popup::popupIsFreedOnEveryWayOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("ok") << "ok";
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("escape") << "escape";
    QTest::newRow("enter") << "enter";
    QTest::newRow("small cross") << "cross";
}

void tst_Popup::popupIsFreedOnEveryWayOut()
{
    QFETCH(QString, way);
    PopupFixture f;
    f.picker->OneClickOnly = way == QLatin1String("cross");
    QPointer<TFKRCalendar> seen;
    const int opened = withPopup(f.picker, [&](TFKRCalendar *popup) {
        seen = popup;
        if (way == QLatin1String("ok"))
            QTest::mouseClick(popup->BtnOk, Qt::LeftButton);
        else if (way == QLatin1String("cancel"))
            QTest::mouseClick(popup->BtnCancel, Qt::LeftButton);
        else if (way == QLatin1String("cross"))
            QTest::mouseClick(popup->BtnCancel2, Qt::LeftButton);
        else
            QTest::keyClick(popup->Cal1, way == QLatin1String("escape") ? Qt::Key_Escape : Qt::Key_Return);
    });
    QCOMPARE(opened, 1);
    QVERIFY(seen.isNull());
    // A release scheduled by the close action must not find it again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void tst_Popup::pickerDeletedWhileOpen()
{
    PopupFixture f;
    QPointer<TKRDatePicker> picker(f.picker);
    QPointer<TFKRCalendar> seen;
    {
        ModalDriver driver([&](QWidget *modal) {
            seen = qobject_cast<TFKRCalendar *>(modal);
            delete picker.data(); // the host drops the picker while its popup is open
        });
        f.picker->FButton->FClickToggle = false;
        f.picker->FButton->Click();
    }
    QVERIFY(picker.isNull());
    QVERIFY(seen.isNull());
}

void tst_Popup::placement_data()
{
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    const QRect xga(0, 0, 1024, 768);
    QTest::newRow("under the picker") << QPoint(249, 276) << xga << QPoint(49, 277);
    QTest::newRow("right edge") << QPoint(1030, 300) << xga << QPoint(821, 301);
    QTest::newRow("left edge") << QPoint(150, 300) << xga << QPoint(0, 301);
    QTest::newRow("foot of screen") << QPoint(600, 700) << xga << QPoint(400, 564);
    QTest::newRow("wider than screen") << QPoint(150, 10) << QRect(0, 0, 100, 768) << QPoint(-103, 11);
    // A second screen to the right, not at the origin: the popup stays on it.
    const QRect second(1024, 0, 1280, 1024);
    QTest::newRow("second screen left edge") << QPoint(1100, 300) << second << QPoint(1024, 301);
    QTest::newRow("second screen right edge") << QPoint(2310, 300) << second << QPoint(2101, 301);
    QTest::newRow("second screen foot") << QPoint(1500, 1010) << second << QPoint(1300, 820);
    QTest::newRow("screen above") << QPoint(300, -700) << QRect(0, -768, 1024, 768) << QPoint(100, -699);
    // No screen (positions relative to the window, as on Wayland): no clamps at all.
    QTest::newRow("no screen, left of the window") << QPoint(150, 300) << QRect() << QPoint(-50, 301);
    QTest::newRow("no screen, far down") << QPoint(600, 700) << QRect() << QPoint(400, 701);
}

void tst_Popup::placement()
{
    QFETCH(QPoint, corner);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    QCOMPARE(TDateBtn::PopupPosition(corner, QSize(203, 184), screen), expected);
}

void tst_Popup::placementOnTheRealScreen()
{
    PopupFixture f;
    const QPoint corner = f.window.mapToGlobal(QPoint(149, 76));
    const QRect area = f.picker->screen()->geometry();
    QPoint where;
    withPopup(f.picker, [&](TFKRCalendar *popup) { where = popup->pos(); });
    QCOMPARE(where, TDateBtn::PopupPosition(corner, QSize(203, 184), area));
}

void tst_Popup::sizesAndLabels_data()
{
    QTest::addColumn<bool>("masked");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("oneClick");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("label");
    QTest::newRow("default") << false << 0 << false << QSize(203, 182) << "3/5/2024";
    QTest::newRow("masked") << true << 0 << false << QSize(203, 182) << "03/05/2024";
    QTest::newRow("day first masked") << true << 1 << false << QSize(203, 182) << "05/03/2024";
    QTest::newRow("one click") << false << 0 << true << QSize(203, 179) << "3/5/2024";
}

void tst_Popup::sizesAndLabels()
{
    QFETCH(bool, masked);
    QFETCH(int, format);
    QFETCH(bool, oneClick);
    QFETCH(QSize, size);
    QFETCH(QString, label);
    PopupFixture f;
    f.picker->SetMasked(masked);
    f.picker->SetDateFormat(TCustomDatePicker::Tdateformat(format));
    f.picker->OneClickOnly = oneClick;
    f.picker->SetHideDay(false);
    QSize seenSize;
    QString title, bottom;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        seenSize = popup->size();
        title = popup->Label1->text();
        bottom = popup->Label2->text();
        saveShot(popup, oneClick ? QStringLiteral("popup-oneclick.png") : QStringLiteral("popup.png"));
        QTest::keyClick(popup->Cal1, Qt::Key_Escape);
    });
    QCOMPARE(seenSize, size);
    QCOMPARE(title, QStringLiteral("MAR-2024"));
    QCOMPARE(bottom, label);
}

void tst_Popup::navigationButtons_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QString>("title");
    QTest::newRow("month back from 31 March") << QDate(2024, 3, 31) << "BtnLeftM" << QDate(2024, 2, 29) << "FEB-2024";
    QTest::newRow("year on from 29 Feb") << QDate(2024, 2, 29) << "BtnRightY" << QDate(2025, 2, 28) << "FEB-2025";
    QTest::newRow("year back") << QDate(2024, 3, 15) << "BtnLeftY" << QDate(2023, 3, 15) << "MAR-2023";
    QTest::newRow("month on from 31 Jan") << QDate(2024, 1, 31) << "BtnRightM" << QDate(2024, 2, 29) << "FEB-2024";
}

void tst_Popup::navigationButtons()
{
    QFETCH(QDate, start);
    QFETCH(QString, button);
    QFETCH(QDate, expected);
    QFETCH(QString, title);
    PopupFixture f;
    f.picker->SetDate(QDateToDateTime(start));
    QDate after;
    QString seenTitle, seenLabel;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        QTest::mouseClick(popup->findChild<TSpeedButton *>(button), Qt::LeftButton);
        after = shown(popup);
        seenTitle = popup->Label1->text();
        seenLabel = popup->Label2->text();
        QTest::keyClick(popup->Cal1, Qt::Key_Escape);
    });
    QCOMPARE(after, expected);
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenLabel, f.picker->date2str(QDateToDateTime(expected)));
}

void tst_Popup::formKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QDate>("expected");
    const QDate start(2024, 3, 15);
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << QDate(2024, 2, 15);
    QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << int(Qt::ControlModifier) << QDate(2024, 2, 15);
    QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier) << QDate(2023, 3, 15);
    QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << int(Qt::ControlModifier) << QDate(2024, 4, 15);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << QDate(2025, 3, 15);
    QTest::newRow("Ctrl+Shift+Left") << int(Qt::Key_Left) << int(Qt::ControlModifier | Qt::ShiftModifier) << start;
    QTest::newRow("Alt+Ctrl+Right") << int(Qt::Key_Right) << int(Qt::ControlModifier | Qt::AltModifier) << start;
    QTest::newRow("plain Right moves a day") << int(Qt::Key_Right) << 0 << QDate(2024, 3, 16);
}

void tst_Popup::formKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QDate, expected);
    PopupFixture f;
    f.picker->SetDate(QDateToDateTime(QDate(2024, 3, 15)));
    QDate after;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        QCOMPARE(QApplication::focusWidget(), popup->Cal1);
        QTest::keyClick(popup->Cal1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        after = shown(popup);
        QTest::keyClick(popup->Cal1, Qt::Key_Escape);
    });
    QCOMPARE(after, expected);
}

void tst_Popup::hintsAtEachOpening()
{
    PopupFixture f;
    QStringList hints;
    auto collect = [&](TFKRCalendar *popup) {
        hints = QStringList{popup->BtnLeftY->toolTip(), popup->BtnRightY->toolTip(), popup->BtnLeftM->toolTip(),
                            popup->BtnRightM->toolTip(), popup->BtnOk->toolTip(), popup->BtnCancel->toolTip(),
                            popup->BtnCancel2->toolTip()};
        QTest::keyClick(popup->Cal1, Qt::Key_Escape);
    };
    withPopup(f.picker, collect);
    QCOMPARE(hints, (QStringList{QStringLiteral("Previous year"), QStringLiteral("Next year"),
                                 QStringLiteral("Previous month"), QStringLiteral("Next month"),
                                 QStringLiteral("Ok"), QStringLiteral("Cancel"), QString()}));
    f.picker->setProperty("BtnOkHint", QStringLiteral("Take it"));
    f.picker->setProperty("BtnYearLeftHint", QStringLiteral("Year back"));
    withPopup(f.picker, collect);
    QCOMPARE(hints.at(0), QStringLiteral("Year back"));
    QCOMPARE(hints.at(4), QStringLiteral("Take it"));
}

void tst_Popup::oneClickLayout()
{
    PopupFixture f;
    f.picker->OneClickOnly = true;
    bool okShown = true, cancelShown = true, crossShown = false;
    QRect crossGeometry;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        okShown = popup->BtnOk->isVisible();
        cancelShown = popup->BtnCancel->isVisible();
        crossShown = popup->BtnCancel2->isVisible();
        crossGeometry = popup->BtnCancel2->geometry();
        QTest::mouseClick(popup->Cal1, Qt::LeftButton, {}, popup->Cal1->dayRect(20).center());
    });
    QVERIFY(!okShown && !cancelShown && crossShown);
    QCOMPARE(crossGeometry, QRect(190, 2, 10, 12));
    QCOMPARE(f.picker->Text(), QStringLiteral("3/20/2024"));

    // Without the one-click layout a click only moves the selection.
    f.picker->OneClickOnly = false;
    QDate selected;
    bool stillOpen = false;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        QTest::mouseClick(popup->Cal1, Qt::LeftButton, {}, popup->Cal1->dayRect(7).center());
        stillOpen = popup->isVisible();
        selected = shown(popup);
        QTest::keyClick(popup->Cal1, Qt::Key_Escape);
    });
    QVERIFY(stillOpen);
    QCOMPARE(selected, QDate(2024, 3, 7));
    QCOMPARE(f.picker->Text(), QStringLiteral("3/20/2024"));
}

void tst_Popup::oneClickConfirmsOnKeyboardMove()
{
    // GIVEN a one-click picker holding 15 March
    PopupFixture f;
    f.picker->OneClickOnly = true;
    f.picker->SetText(QStringLiteral("3/15/2024"));
    QSignalSpy edited(f.picker, &TCustomDatePicker::dateEdited);
    // WHEN the user moves a week down in its popup
    withPopup(f.picker, [&](TFKRCalendar *popup) { QTest::keyClick(popup->Cal1, Qt::Key_Down); });
    // THEN that move confirms: the box holds the 22nd, reported as the user's edit
    QCOMPARE(f.picker->Text(), QStringLiteral("3/22/2024"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toDate(), QDate(2024, 3, 22));
}

void tst_Popup::cancelLeavesTextAndSelection_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("cancel button") << "cancel";
    QTest::newRow("escape") << "escape";
    QTest::newRow("small cross") << "cross";
}

void tst_Popup::cancelLeavesTextAndSelection()
{
    QFETCH(QString, way);
    // GIVEN a picker holding 15 March, part of its text selected
    PopupFixture f;
    f.picker->OneClickOnly = way == QLatin1String("cross");
    f.picker->SetText(QStringLiteral("3/15/2024"));
    f.picker->setSelection(2, 3);
    QSignalSpy changed(f.picker, &TCustomDatePicker::dateChanged);
    QSignalSpy edited(f.picker, &TCustomDatePicker::dateEdited);
    // WHEN the user browses in the popup and cancels it
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        // Browse first (in the one-click layout with the buttons, which do not confirm).
        if (way == QLatin1String("cross"))
            QTest::mouseClick(popup->BtnRightM, Qt::LeftButton);
        else
            QTest::keyClick(popup->Cal1, Qt::Key_Right);
        if (way == QLatin1String("cancel"))
            QTest::mouseClick(popup->BtnCancel, Qt::LeftButton);
        else if (way == QLatin1String("cross"))
            QTest::mouseClick(popup->BtnCancel2, Qt::LeftButton);
        else
            QTest::keyClick(popup->Cal1, Qt::Key_Escape);
    });
    // THEN text, selection and date are as they were, and no edit is reported
    QCOMPARE(f.picker->Text(), QStringLiteral("3/15/2024"));
    QCOMPARE(f.picker->selectionStart(), 2);
    QCOMPARE(f.picker->selectedText(), QStringLiteral("15/"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(edited.count(), 0);
}

void tst_Popup::okWritesLabel_data()
{
    QTest::addColumn<bool>("masked");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("hideDay");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << false << 0 << false << "3/15/2024";
    QTest::newRow("masked") << true << 0 << false << "03/15/2024";
    QTest::newRow("month-year day first masked") << true << 1 << true << "03/2024";
    QTest::newRow("month-year month first masked") << true << 0 << true << "03/2024";
    QTest::newRow("month-year day first plain") << false << 1 << true << "3/2024";
    QTest::newRow("month-year month first plain") << false << 0 << true << "3/2024";
    QTest::newRow("year first plain") << false << 2 << false << "2024/03/15";
    QTest::newRow("month-year year first masked") << true << 2 << true << "2024/03";
}

void tst_Popup::okWritesLabel()
{
    QFETCH(bool, masked);
    QFETCH(int, format);
    QFETCH(bool, hideDay);
    QFETCH(QString, expected);
    // GIVEN an empty picker in the row's format
    PopupFixture f;
    f.picker->SetDateFormat(TCustomDatePicker::Tdateformat(format));
    f.picker->SetMasked(masked);
    f.picker->SetHideDay(hideDay);
    QSignalSpy edited(f.picker, &TCustomDatePicker::dateEdited);
    // WHEN the user picks 15 March 2024 and confirms with OK
    QString label;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        popup->Cal1->SetDate(QDateToDateTime(QDate(2024, 3, 15)));
        label = popup->Label2->text();
        QTest::mouseClick(popup->BtnOk, Qt::LeftButton);
    });
    // THEN the bottom label showed the whole date, the box holds it in its own form,
    // selected, and the pick is reported once as the user's edit of the date it names
    QCOMPARE(label, f.picker->date2str(QDateToDateTime(QDate(2024, 3, 15))));
    QCOMPARE(f.picker->Text(), expected);
    QVERIFY(f.picker->hasSelectedText());
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toDate(), hideDay ? QDate(2024, 3, 1) : QDate(2024, 3, 15));
}

void tst_Popup::readOnlyKeepsText_data()
{
    QTest::addColumn<bool>("autoSelect");
    QTest::newRow("auto select") << true;
    QTest::newRow("caret to end") << false;
}

void tst_Popup::readOnlyKeepsText()
{
    QFETCH(bool, autoSelect);
    // GIVEN a read-only picker holding 15 March
    PopupFixture f;
    f.picker->SetText(QStringLiteral("3/15/2024"));
    f.picker->setReadOnly(true);
    f.picker->setProperty("AutoSelect", autoSelect);
    f.picker->SetSelStart(1);
    QSignalSpy changed(f.picker, &TCustomDatePicker::dateChanged);
    QSignalSpy edited(f.picker, &TCustomDatePicker::dateEdited);
    // WHEN the user picks the next day in its popup and confirms
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        QTest::keyClick(popup->Cal1, Qt::Key_Right);
        QTest::mouseClick(popup->BtnOk, Qt::LeftButton);
    });
    // THEN the text stays, only the selection follows AutoSelect, and nothing is reported
    QCOMPARE(f.picker->Text(), QStringLiteral("3/15/2024"));
    QCOMPARE(f.picker->hasSelectedText(), autoSelect);
    if (!autoSelect)
        QCOMPARE(f.picker->cursorPosition(), 9);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(edited.count(), 0);
}

void tst_Popup::startDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<int>("messages");
    QTest::newRow("empty") << "" << false << QDate(2024, 3, 5) << 0;
    QTest::newRow("blank mask") << "" << true << QDate(2024, 3, 5) << 0;
    QTest::newRow("impossible") << "31/02/2024" << false << QDate(2024, 3, 5) << 1;
    QTest::newRow("30 April") << "30/04/2024" << false << QDate(2024, 4, 30) << 0;
    QTest::newRow("partly filled mask") << "3/4/2005" << true << QDate(2005, 4, 3) << 0;
    // The empty date's day: a date the box cannot hold, said once as any impossible date.
    QTest::newRow("30 December 1899") << "30/12/1899" << false << QDate(2024, 3, 5) << 1;
}

void tst_Popup::startDate()
{
    QFETCH(QString, text);
    QFETCH(bool, masked);
    QFETCH(QDate, expected);
    QFETCH(int, messages);
    PopupFixture f;
    f.picker->SetDateFormat(TCustomDatePicker::ddmmyyyy);
    f.picker->SetMasked(masked);
    f.picker->SetText(text);
    MessageCapture capture;
    QDate opened;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        opened = shown(popup);
        QTest::keyClick(popup->Cal1, Qt::Key_Escape);
    });
    QCOMPARE(opened, expected);
    QCOMPARE(capture.messages.size(), messages);
}

void tst_Popup::gridNeverReachesTheEmptyDatesDay()
{
    // GIVEN a picker holding 1 January 1900
    PopupFixture f;
    f.picker->SetText(QStringLiteral("1/1/1900"));
    QSignalSpy edited(f.picker, &TCustomDatePicker::dateEdited);
    MessageCapture capture;
    QDate afterFirst, afterSecond;
    QString label;
    // WHEN the user steps back over the end of 1899 in its popup and confirms
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        QTest::keyClick(popup->Cal1, Qt::Key_Left);
        afterFirst = shown(popup);
        QTest::keyClick(popup->Cal1, Qt::Key_Left); // onto 30 December 1899, the serial 0
        afterSecond = shown(popup);
        label = popup->Label2->text();
        QTest::mouseClick(popup->BtnOk, Qt::LeftButton);
    });
    // THEN the grid stays on 31 December: the box never loses its date through the popup
    QCOMPARE(afterFirst, QDate(1899, 12, 31));
    QCOMPARE(afterSecond, QDate(1899, 12, 31));
    QCOMPARE(label, QStringLiteral("12/31/1899"));
    QCOMPARE(f.picker->Text(), QStringLiteral("12/31/1899"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toDate(), QDate(1899, 12, 31));
    QCOMPARE(capture.messages, QStringList());
}

void tst_Popup::windowIsForRasterPaintingOnly()
{
    // GIVEN an application that leaves its widget windows ready for OpenGL children
    PopupFixture f;
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ForceRasterWidgets));
    // WHEN the popup shows
    QSurface::SurfaceType surface = QSurface::OpenGLSurface;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        QVERIFY(popup->windowHandle());
        surface = popup->windowHandle()->surfaceType();
        QTest::keyClick(popup->Cal1, Qt::Key_Escape);
    });
    // THEN its window was made for raster painting, all it does
    QCOMPARE(surface, QSurface::RasterSurface);
    // AND the application's setting for its own windows is as it was
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ForceRasterWidgets));
}

void tst_Popup::dressedFromPicker()
{
    PopupFixture f;
    QPixmap skin(20, 20);
    skin.fill(Qt::darkCyan);
    f.picker->SetBitmap(skin);
    f.picker->SkinTrnsparent = true;
    f.picker->SetColorCalendar(QColor(Qt::yellow));
    f.picker->SetStartOfWeek(1);
    QFont font(QStringLiteral("Serif"), 13, QFont::Bold);
    f.picker->SetFontLabels(font);
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        QCOMPARE(popup->FPicker, f.picker);
        QVERIFY(popup->Image1->Transparent());
        QCOMPARE(popup->Image1->Picture().size(), skin.size());
        QCOMPARE(popup->Image1->Picture().cacheKey(), f.picker->Skin.cacheKey());
        QCOMPARE(popup->Image1->geometry(), popup->rect());
        QCOMPARE(popup->Cal1->Color(), QColor(Qt::yellow));
        QCOMPARE(popup->Cal1->StartOfWeek(), 1);
        for (QLabel *label : {popup->Label1, popup->Label2}) {
            QCOMPARE(label->font().family(), font.family());
            QCOMPARE(label->font().pointSize(), 13);
            QVERIFY(label->font().bold());
        }
        QVERIFY(popup->windowFlags() & Qt::FramelessWindowHint);
        QTest::keyClick(popup->Cal1, Qt::Key_Escape);
    });
}

void tst_Popup::picturesFollowEachOpening()
{
    // Left of the grid only the skin is drawn.
    const QPoint skinSpot(3, 100);
    // GIVEN a picker with a skin of its own
    PopupFixture f;
    QPixmap first(20, 20);
    first.fill(Qt::darkCyan);
    f.picker->SetBitmap(first);
    // WHEN the popup opens THEN it shows that skin
    QColor shown;
    qint64 okGlyph = 0;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        shown = popup->grab().toImage().pixelColor(skinSpot);
        okGlyph = popup->BtnOk->Glyph().cacheKey();
    });
    QCOMPARE(shown, QColor(Qt::darkCyan));

    // WHEN the skin changes and the popup opens again
    QPixmap second(20, 20);
    second.fill(Qt::darkMagenta);
    f.picker->SetBitmap(second);
    qint64 okGlyphAgain = -1;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        shown = popup->grab().toImage().pixelColor(skinSpot);
        okGlyphAgain = popup->BtnOk->Glyph().cacheKey();
    });
    // THEN the new popup shows the new skin
    QCOMPARE(shown, QColor(Qt::darkMagenta));
    // AND its glyphs are the pictures decoded for the first popup, not decoded again
    QCOMPARE(okGlyphAgain, okGlyph);

    // WHEN the skin is to be drawn transparent THEN the form's own ground shows where the
    // skin has its corner colour (everywhere, in a skin of one colour)
    f.picker->SkinTrnsparent = true;
    QColor ground;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        shown = popup->grab().toImage().pixelColor(skinSpot);
        ground = popup->palette().color(QPalette::Window);
    });
    QCOMPARE(shown, ground);
}

void tst_Popup::formShowSizesWhenCalledItself()
{
    // GIVEN a popup that has not been shown, as its form file makes it
    PopupFixture f;
    TFKRCalendar popup(f.picker);
    popup.FPicker = f.picker;
    QCOMPARE(popup.size(), QSize(203, 184));
    // WHEN its FormShow runs outside a show THEN it sizes the form all the same
    popup.FormShow();
    QCOMPARE(popup.size(), QSize(203, 182));
    // AND the one-click layout keeps the height it was given
    popup.BtnCancel->hide();
    popup.resize(203, 179);
    popup.FormShow();
    QCOMPARE(popup.size(), QSize(203, 179));
}

void tst_Popup::formFontFallsBack()
{
    // GIVEN a host program that names no fonts of its own
    PopupFixture f;
    // WHEN the popup opens
    const int opened = withPopup(f.picker, [](TFKRCalendar *popup) {
        // THEN its form asks for "MS Sans Serif", which falls back to fonts of about its size
        QCOMPARE(popup->font().family(), QStringLiteral("MS Sans Serif"));
        // Qt keeps the names in lower case.
        const QStringList expected { QStringLiteral("microsoft sans serif"), QStringLiteral("arial"),
            QStringLiteral("liberation sans"), QStringLiteral("arimo"), QStringLiteral("dejavu sans condensed") };
        QCOMPARE(QFont::substitutes(QStringLiteral("MS Sans Serif")), expected);
    });
    QCOMPARE(opened, 1);
    // AND registering again adds nothing
    registerFontSubstitutes();
    QCOMPARE(QFont::substitutes(QStringLiteral("MS Sans Serif")).size(), 5);
}

void tst_Popup::localeMonthNames_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("pointSize");
    for (const char *name : {"C", "de_DE", "fr_FR", "ru_RU", "vi_VN", "el_GR"}) {
        QTest::addRow("%s, 8 pt", name) << QString::fromLatin1(name) << 8;
        QTest::addRow("%s, 16 pt", name) << QString::fromLatin1(name) << 16;
    }
}

void tst_Popup::localeMonthNames()
{
    QFETCH(QString, locale);
    QFETCH(int, pointSize);
    // GIVEN a picker that takes its month names from its locale, in a large or small font
    PopupFixture f;
    f.picker->LocaleNames = true;
    f.picker->setLocale(QLocale(locale));
    QFont font = f.picker->FontLabels;
    font.setPointSize(pointSize);
    f.picker->SetFontLabels(font);
    QCOMPARE(f.picker->mes(3), QLocale(locale).standaloneMonthName(3, QLocale::ShortFormat));
    // WHEN the popup shows each month of 2024
    // THEN the title names it as the locale does, whole: it fits its label
    QStringList cut;
    const int opened = withPopup(f.picker, [&](TFKRCalendar *popup) {
        popup->Cal1->SetDate(QDateToDateTime(QDate(2024, 1, 1)));
        for (int month = 1; month <= 12; ++month) {
            const QString title = QLocale(locale).standaloneMonthName(month, QLocale::ShortFormat)
                + QStringLiteral("-2024");
            QCOMPARE(popup->Label1->text(), title);
            if (QFontMetrics(popup->Label1->font()).horizontalAdvance(title) > popup->Label1->contentsRect().width())
                cut << title;
            popup->Cal1->NextMonth();
        }
    });
    QCOMPARE(opened, 1);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
}

KR_TEST_MAIN(tst_Popup)
#include "tst_popup.moc"
