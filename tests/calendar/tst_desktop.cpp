// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The picker and its popup on the desktops users have: a dark palette, right-to-left
// layouts, screens with two device pixels per pixel, a picker near the foot of the
// screen, a double click in the one-click popup. Measured on what is drawn.
#include "krgraphics.h"
#include "krcalendar.h"
#include "krdatepick.h"
#include "popupfixture.h"
#include "seencolors.h"
#include "testmain.h"
#include "testsupport.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QtTest>

using namespace kr;
using namespace kr::test;

namespace {
QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The area of \a child in the coordinates of \a grab, a picture of \a top at its device
// pixel ratio.
QRect areaIn(const QImage &grab, const QWidget *top, const QWidget *child)
{
    const qreal ratio = grab.devicePixelRatio();
    const QRect logical(child->mapTo(top, QPoint(0, 0)), child->size());
    return QRect((QPointF(logical.topLeft()) * ratio).toPoint(), (QSizeF(logical.size()) * ratio).toSize());
}
} // namespace

class tst_Desktop : public QObject
{
    Q_OBJECT

public:
    static void initMain() { kr::enableHighDpi(); }

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void popupContrast_data();
    void popupContrast();
    void pickerMirrored_data();
    void pickerMirrored();
    void popupMirrored();
    void placementAbove_data();
    void placementAbove();
    void popupNeverCoversItsPicker_data();
    void popupNeverCoversItsPicker();
    void popupStaysInTheFreeArea_data();
    void popupStaysInTheFreeArea();
    void doubleClickInOneClickPopup_data();
    void doubleClickInOneClickPopup();
    void doubleClickOnTheButton_data();
    void doubleClickOnTheButton();
    void sizesAtScreenScale();
    void screenshots_data();
    void screenshots();

private:
    QPalette m_desktopPalette;
};

void tst_Desktop::initTestCase()
{
    setTodayProvider([] { return QDate(2024, 3, 5); });
    m_desktopPalette = QApplication::palette();
}

void tst_Desktop::cleanup()
{
    QApplication::setPalette(m_desktopPalette);
}

void tst_Desktop::popupContrast_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("gridColor");
    QTest::addColumn<bool>("oneClick");
    for (const bool dark : {false, true}) {
        const char *palette = dark ? "dark" : "light";
        QTest::addRow("%s desktop, white grid", palette) << dark << QColor(Qt::white) << false;
        QTest::addRow("%s desktop, white grid, one click", palette) << dark << QColor(Qt::white) << true;
        QTest::addRow("%s desktop, dark grid", palette) << dark << QColor(0x30, 0x30, 0x40) << false;
    }
}

void tst_Desktop::popupContrast()
{
    QFETCH(bool, dark);
    QFETCH(QColor, gridColor);
    QFETCH(bool, oneClick);
    // GIVEN the desktop's palette and a picker with the default skin and label colour
    if (dark)
        QApplication::setPalette(darkPalette());
    PopupFixture f;
    f.picker->SetColorCalendar(gridColor);
    f.picker->OneClickOnly = oneClick;
    // WHEN its popup is open
    QImage shot;
    QRect title, date;
    QList<QRect> cells;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        shot = popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
        title = areaIn(shot, popup, popup->Label1);
        date = areaIn(shot, popup, popup->Label2);
        // The header row, a day, the selected day (the 5th).
        const QRect grid = areaIn(shot, popup, popup->Cal1);
        const qreal ratio = shot.devicePixelRatio();
        for (const int day : {0, 12, 5}) {
            const QRect cell = day ? popup->Cal1->dayRect(day) : QRect(0, 0, popup->Cal1->width() / 7, popup->Cal1->height() / 7);
            cells << QRect(grid.topLeft() + (QPointF(cell.topLeft()) * ratio).toPoint(),
                           (QSizeF(cell.size()) * ratio).toSize()).adjusted(2, 2, -2, -2);
        }
    });
    QVERIFY(!shot.isNull());
    // THEN every text in it reads against what lies behind it
    QVERIFY2(seenContrast(shot, title) >= readableContrast, qPrintable(QString::number(seenContrast(shot, title))));
    QVERIFY2(seenContrast(shot, date) >= readableContrast, qPrintable(QString::number(seenContrast(shot, date))));
    const char *names[] = {"weekday name", "day", "selected day"};
    for (int i = 0; i < cells.size(); ++i)
        QVERIFY2(seenContrast(shot, cells.at(i)) >= readableContrast,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(names[i])).arg(seenContrast(shot, cells.at(i)))));
}

void tst_Desktop::pickerMirrored_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QRect>("editRect");
    QTest::addColumn<int>("leftMargin");
    QTest::addColumn<int>("rightMargin");
    // A 100 x 21 picker: the design's numbers left to right, the same ones from the
    // left edge right to left.
    const int small = TCustomDatePicker::Small, normal = TCustomDatePicker::Normal;
    QTest::newRow("small, left to right") << small << int(Qt::LeftToRight) << QRect(82, 3, 11, 11)
                                          << QRect(0, 0, 83, 18) << 0 << 19;
    QTest::newRow("small, right to left") << small << int(Qt::RightToLeft) << QRect(7, 3, 11, 11)
                                          << QRect(13, 0, 83, 18) << 19 << 0;
    QTest::newRow("normal, left to right") << normal << int(Qt::LeftToRight) << QRect(78, 0, 18, 18)
                                           << QRect(0, 0, 76, 18) << 0 << 23;
    QTest::newRow("normal, right to left") << normal << int(Qt::RightToLeft) << QRect(4, 0, 18, 18)
                                           << QRect(20, 0, 76, 18) << 23 << 0;
}

void tst_Desktop::pickerMirrored()
{
    QFETCH(int, size);
    QFETCH(int, direction);
    QFETCH(QRect, button);
    QFETCH(QRect, editRect);
    QFETCH(int, leftMargin);
    QFETCH(int, rightMargin);
    // GIVEN a picker in a window of the given direction
    PopupFixture f{Qt::LayoutDirection(direction)};
    f.picker->SetButtonSize(TCustomDatePicker::TButtonSize(size));
    f.picker->SetEditRect();
    // THEN button and text area take their sides
    QCOMPARE(f.picker->FButton->geometry(), button);
    QCOMPARE(f.picker->EditRect(), editRect);
    QCOMPARE(f.picker->textMargins(), QMargins(leftMargin, 0, rightMargin, 0));

    // WHEN the window turns the other way, THEN the picker follows at once
    const auto other = direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;
    f.window.setLayoutDirection(other);
    QCOMPARE(f.picker->FButton->geometry().left(), 100 - button.right() - 1);
    QCOMPARE(f.picker->textMargins(), QMargins(rightMargin, 0, leftMargin, 0));
}

void tst_Desktop::popupMirrored()
{
    // GIVEN a picker laid out right to left
    PopupFixture f{Qt::RightToLeft};
    f.picker->SetDate(QDateToDateTime(QDate(2024, 3, 15)));
    QMap<QString, QRect> seen;
    QImage yearBackGlyph, monthOnGlyph;
    QRect day1, day20;
    QDate afterYearBack;
    // WHEN its popup opens
    const int opened = withPopup(f.picker, [&](TFKRCalendar *popup) {
        QCOMPARE(popup->layoutDirection(), Qt::RightToLeft);
        for (QWidget *child : popup->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            seen.insert(child->objectName(), child->geometry());
        yearBackGlyph = popup->BtnLeftY->Glyph().toImage();
        monthOnGlyph = popup->BtnRightM->Glyph().toImage();
        day1 = popup->Cal1->dayRect(1);
        day20 = popup->Cal1->dayRect(20);
        QTest::mouseClick(popup->BtnLeftY, Qt::LeftButton);
        afterYearBack = DateTimeToQDate(popup->Cal1->Date());
    });
    QCOMPARE(opened, 1);
    // THEN every control sits at its designed distance from the other edge of the
    // 203-pixel form
    const auto mirrored = [](int left, int top, int width, int height) {
        return QRect(203 - left - width, top, width, height);
    };
    QCOMPARE(seen.value(QStringLiteral("BtnLeftY")), mirrored(7, 2, 23, 25));
    QCOMPARE(seen.value(QStringLiteral("BtnLeftM")), mirrored(31, 2, 23, 25));
    QCOMPARE(seen.value(QStringLiteral("BtnRightM")), mirrored(141, 2, 23, 25));
    QCOMPARE(seen.value(QStringLiteral("BtnRightY")), mirrored(165, 2, 23, 25));
    QCOMPARE(seen.value(QStringLiteral("BtnOk")), mirrored(9, 152, 25, 25));
    QCOMPARE(seen.value(QStringLiteral("BtnCancel")), mirrored(170, 152, 25, 25));
    QCOMPARE(seen.value(QStringLiteral("Cal1")), mirrored(8, 29, 186, 120));
    QCOMPARE(seen.value(QStringLiteral("Label1")), mirrored(60, 7, 80, 18));
    QCOMPARE(seen.value(QStringLiteral("Image1")), QRect(0, 0, 203, 182));
    // AND the arrows point the way they lead: back is to the right
    QCOMPARE(yearBackGlyph, loadPicture(QStringLiteral(":/krcalendar/yearright.bmp")).toImage());
    QCOMPARE(monthOnGlyph, loadPicture(QStringLiteral(":/krcalendar/monthleft.bmp")).toImage());
    // AND the week runs from the right, the mirror image of the left-to-right grid:
    // March 2024 starts on a Friday (sixth column from the right), the 20th is a Wednesday
    QCOMPARE(day1.left(), 186 - 6 * 186 / 7);
    QCOMPARE(day20.left(), 186 - 4 * 186 / 7);
    // AND the year-back button still goes back a year
    QCOMPARE(afterYearBack, QDate(2023, 3, 15));
}

void tst_Desktop::placementAbove_data()
{
    QTest::addColumn<QRect>("picker");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("expected");
    const QRect xga(0, 0, 1024, 768);
    const int ltr = Qt::LeftToRight, rtl = Qt::RightToLeft;
    // The design's placement where the popup fits under the picker.
    QTest::newRow("room below") << QRect(149, 255, 100, 21) << xga << ltr << QPoint(49, 277);
    QTest::newRow("just room below") << QRect(500, 542, 100, 21) << xga << ltr << QPoint(400, 564);
    // Near the foot of the screen the popup goes above the picker, not over it.
    QTest::newRow("foot of screen") << QRect(500, 679, 100, 21) << xga << ltr << QPoint(400, 679 - 1 - 184);
    QTest::newRow("panel at the foot") << QRect(500, 600, 100, 21) << QRect(0, 0, 1024, 728) << ltr
                                       << QPoint(400, 600 - 1 - 184);
    // No room above either: the design's clamp, over the picker, stays on the screen.
    QTest::newRow("short screen") << QRect(500, 150, 100, 21) << QRect(0, 0, 1024, 300) << ltr << QPoint(400, 96);
    // Right to left: the left edges line up, 3 pixels apart; clamped on the screen.
    QTest::newRow("right to left") << QRect(149, 255, 100, 21) << xga << rtl << QPoint(146, 277);
    QTest::newRow("right to left, right edge") << QRect(900, 255, 100, 21) << xga << rtl << QPoint(821, 277);
    QTest::newRow("right to left, foot") << QRect(149, 679, 100, 21) << xga << rtl << QPoint(146, 679 - 1 - 184);
    // A second screen below the first one.
    QTest::newRow("lower screen foot") << QRect(500, 1500, 100, 21) << QRect(0, 768, 1024, 768) << ltr
                                       << QPoint(400, 1500 - 1 - 184);
}

void tst_Desktop::placementAbove()
{
    QFETCH(QRect, picker);
    QFETCH(QRect, screen);
    QFETCH(int, direction);
    QFETCH(QPoint, expected);
    const QPoint corner = picker.topLeft() + QPoint(picker.width(), picker.height());
    QCOMPARE(TDateBtn::PopupPosition(corner, QSize(203, 184), screen, picker, Qt::LayoutDirection(direction)), expected);
}

void tst_Desktop::popupNeverCoversItsPicker_data()
{
    QTest::addColumn<int>("fromFoot"); // distance of the window's foot from the screen's
    QTest::addColumn<bool>("oneClick");
    QTest::addColumn<int>("direction");
    const int ltr = Qt::LeftToRight, rtl = Qt::RightToLeft;
    QTest::newRow("middle of the screen") << 300 << false << ltr;
    QTest::newRow("near the foot") << 40 << false << ltr;
    QTest::newRow("near the foot, one click") << 40 << true << ltr;
    QTest::newRow("at the foot") << 0 << false << ltr;
    QTest::newRow("middle, right to left") << 300 << false << rtl;
    QTest::newRow("at the foot, right to left") << 0 << false << rtl;
}

void tst_Desktop::popupNeverCoversItsPicker()
{
    QFETCH(int, fromFoot);
    QFETCH(bool, oneClick);
    QFETCH(int, direction);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // GIVEN a window whose foot lies the given distance above the foot of the screen
    PopupFixture f{Qt::LayoutDirection(direction), QPoint(area.left() + 100, area.bottom() + 1 - fromFoot - 200)};
    f.picker->OneClickOnly = oneClick;
    // WHEN the popup opens
    QRect popupRect;
    withPopup(f.picker, [&](TFKRCalendar *popup) { popupRect = popup->geometry(); });
    // THEN it lies on the screen's free area, clear of the picker, one pixel row away
    const QRect picker = globalRect(f.picker);
    QVERIFY2(area.contains(popupRect), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(popupRect.x()).arg(popupRect.y()).arg(popupRect.width()).arg(popupRect.height())));
    QVERIFY(!popupRect.intersects(picker));
    if (popupRect.top() > picker.top())
        QCOMPARE(popupRect.top(), picker.bottom() + 2);
    else
        QCOMPARE(popupRect.bottom(), picker.top() - 2);
    // AND it hangs from the picker's outer edge on the button's side
    if (direction == Qt::LeftToRight)
        QCOMPARE(popupRect.right(), picker.right() + 3);
    else
        QCOMPARE(popupRect.left(), picker.left() - 3);
}

void tst_Desktop::popupStaysInTheFreeArea_data()
{
    QTest::addColumn<int>("belowFoot"); // how far the picker's top lies below the free area's foot
    QTest::addColumn<bool>("oneClick");
    QTest::addColumn<int>("direction");
    const int ltr = Qt::LeftToRight, rtl = Qt::RightToLeft;
    // A window partly off the screen; the button key still opens the popup.
    QTest::newRow("picker below the foot") << 150 << false << ltr;
    QTest::newRow("picker just below the foot") << 1 << false << ltr;
    QTest::newRow("picker below, one click") << 150 << true << ltr;
    QTest::newRow("picker below, right to left") << 150 << false << rtl;
    QTest::newRow("picker across the foot") << -10 << false << ltr;
}

void tst_Desktop::popupStaysInTheFreeArea()
{
    QFETCH(int, belowFoot);
    QFETCH(bool, oneClick);
    QFETCH(int, direction);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // GIVEN a window hanging over the foot of the screen, its picker's top the given
    // distance below the free area's foot (the picker lies at 55 in the window)
    PopupFixture f{Qt::LayoutDirection(direction), QPoint(area.left() + 100, area.bottom() + 1 + belowFoot - 55)};
    f.picker->OneClickOnly = oneClick;
    // WHEN the popup opens
    QRect popupRect;
    withPopup(f.picker, [&](TFKRCalendar *popup) { popupRect = popup->geometry(); });
    // THEN it lies on the free area, where the clamp under its foot puts the form's 184 rows
    const QString where = QStringLiteral("%1,%2 %3x%4").arg(popupRect.x()).arg(popupRect.y()).arg(popupRect.width()).arg(popupRect.height());
    QVERIFY2(area.contains(popupRect), qPrintable(where));
    QCOMPARE(popupRect.top(), area.bottom() + 1 - 20 - 184);
    QVERIFY(!popupRect.intersects(globalRect(f.picker)));
}

void tst_Desktop::doubleClickInOneClickPopup_data()
{
    QTest::addColumn<QPoint>("secondPressOffset"); // from the first press, on the screen
    QTest::addColumn<int>("secondPressAfter"); // ms after the first press
    QTest::addColumn<bool>("opensSecondPopup");
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QTest::newRow("rest of the double click") << QPoint(0, 0) << interval / 2 << false;
    QTest::newRow("quick click on a button elsewhere") << QPoint(60, 30) << interval / 2 << true;
    QTest::newRow("slow second click at the same point") << QPoint(0, 0) << interval + 50 << true;
}

void tst_Desktop::doubleClickInOneClickPopup()
{
    QFETCH(QPoint, secondPressOffset);
    QFETCH(int, secondPressAfter);
    QFETCH(bool, opensSecondPopup);

    // GIVEN a one-click picker and a second picker, whose button is put where the second
    // press lands once the first one's popup is open
    PopupFixture f;
    f.window.resize(600, 500);
    f.picker->move(249, 55); // its popup well inside the window
    f.picker->OneClickOnly = true;
    auto *second = new TKRDatePicker(&f.window);
    second->setGeometry(49, 150, 100, 21);
    second->show();
    QPoint firstPress;
    int opened = 0;
    ModalDriver driver([&](QWidget *modal) {
        auto *popup = qobject_cast<TFKRCalendar *>(modal);
        if (!popup)
            return;
        ++opened;
        if (opened > 1) { // the second picker's popup
            QTest::keyClick(popup->Cal1, Qt::Key_Escape);
            return;
        }
        firstPress = popup->Cal1->mapToGlobal(popup->Cal1->dayRect(20).center());
        second->move(f.window.mapFromGlobal(firstPress + secondPressOffset) - buttonCentre(second));
        // WHEN the user presses a day: the press confirms and closes
        sendMouse(popup->Cal1, QEvent::MouseButtonPress, popup->Cal1->mapFromGlobal(firstPress), 500000);
    });
    kr::test::clickButton(f.picker);
    QCOMPARE(opened, 1);
    QCOMPARE(f.picker->Text(), QStringLiteral("3/20/2024"));
    QVERIFY(f.window.rect().contains(second->geometry()));
    // AND the release arrives where the popup was, on the second button, and a second
    // click follows: a double click sends a double-click event after its second press
    const QPoint at = second->mapFromGlobal(firstPress + secondPressOffset);
    const ulong pressed = 500000 + ulong(secondPressAfter);
    sendMouse(second, QEvent::MouseButtonRelease, second->mapFromGlobal(firstPress), 500000 + 50);
    sendMouse(second, QEvent::MouseButtonPress, at, pressed);
    if (!opensSecondPopup)
        sendMouse(second, QEvent::MouseButtonDblClick, at, pressed);
    sendMouse(second, QEvent::MouseButtonRelease, at, pressed + 50);
    // THEN the second picker's popup opens only for a click of its own
    QCOMPARE(opened, opensSecondPopup ? 2 : 1);
    QCOMPARE(f.picker->Text(), QStringLiteral("3/20/2024"));
    // AND a deliberate click on it later opens it
    kr::test::clickButton(second);
    QCOMPARE(opened, opensSecondPopup ? 3 : 2);
}

void tst_Desktop::doubleClickOnTheButton_data()
{
    QTest::addColumn<QPoint>("secondPressOffset"); // from the first press, on the screen
    QTest::addColumn<int>("secondPressAfter"); // ms after the first press
    QTest::addColumn<bool>("staysOpen");
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QTest::newRow("rest of the double click") << QPoint(0, 0) << interval / 2 << true;
    QTest::newRow("quick click elsewhere") << QPoint(-60, -30) << interval / 2 << false;
    QTest::newRow("slow second click on the button") << QPoint(0, 0) << interval + 50 << false;
}

void tst_Desktop::doubleClickOnTheButton()
{
    QFETCH(QPoint, secondPressOffset);
    QFETCH(int, secondPressAfter);
    QFETCH(bool, staysOpen);
    // GIVEN a picker whose button the user clicks
    PopupFixture f;
    const QPoint firstPress = f.picker->mapToGlobal(buttonCentre(f.picker));
    const ulong pressed = 500000;
    int opened = 0;
    bool openAfterSecondClick = false;
    ModalDriver driver([&](QWidget *modal) {
        auto *popup = qobject_cast<TFKRCalendar *>(modal);
        if (!popup)
            return;
        ++opened;
        // WHEN a second click follows while the popup is open: it lands outside the
        // popup, which holds the mouse (a double click sends a double-click event after
        // its second press)
        const QPoint at = firstPress + secondPressOffset;
        const ulong second = pressed + ulong(secondPressAfter);
        sendMouseAtScreen(popup, QEvent::MouseButtonPress, at, second);
        if (popup->isVisible() && staysOpen)
            sendMouseAtScreen(popup, QEvent::MouseButtonDblClick, at, second);
        if (popup->isVisible())
            sendMouseAtScreen(popup, QEvent::MouseButtonRelease, at, second + 50);
        // THEN the rest of a double click leaves it open; any other click outside closes it
        openAfterSecondClick = popup->isVisible();
        if (popup->isVisible())
            QTest::keyClick(popup->Cal1, Qt::Key_Escape);
    });
    sendMouse(f.picker, QEvent::MouseButtonPress, buttonCentre(f.picker), pressed);
    sendMouse(f.picker, QEvent::MouseButtonRelease, buttonCentre(f.picker), pressed + 50);
    QCOMPARE(opened, 1);
    QCOMPARE(openAfterSecondClick, staysOpen);
    // AND a click of its own later opens it again
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    kr::test::clickButton(f.picker);
    QCOMPARE(opened, 2);
}

void tst_Desktop::sizesAtScreenScale()
{
    // Run once as it is and once under QT_SCALE_FACTOR=2: logical sizes stay the
    // design's, the pictures carry as many device pixels as the screen shows.
    const qreal ratio = qGuiApp->devicePixelRatio();
    const qreal expectedRatio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
        : 1.0;
    QCOMPARE(ratio, expectedRatio);
    PopupFixture f;
    f.picker->SetDate(QDateToDateTime(QDate(2024, 12, 25)));
    QCOMPARE(f.picker->FButton->geometry(), QRect(82, 3, 11, 11));
    QCOMPARE(QSizeF(f.picker->Skin.size()) / f.picker->Skin.devicePixelRatio(), QSizeF(100, 100));
    QCOMPARE(f.picker->Skin.devicePixelRatio(), ratio);
    QSize size, shot;
    QSizeF glyph;
    qreal glyphRatio = 0;
    int titleRoom = 0, titleWidth = 0;
    withPopup(f.picker, [&](TFKRCalendar *popup) {
        size = popup->size();
        shot = popup->grab().size();
        glyph = QSizeF(popup->BtnOk->Glyph().size()) / popup->BtnOk->Glyph().devicePixelRatio();
        glyphRatio = popup->BtnOk->Glyph().devicePixelRatio();
        titleRoom = popup->Label1->contentsRect().width();
        titleWidth = popup->Label1->fontMetrics().horizontalAdvance(popup->Label1->text());
    });
    QCOMPARE(size, QSize(203, 182));
    QCOMPARE(shot, QSize(qRound(203 * ratio), qRound(182 * ratio)));
    QCOMPARE(glyph, QSizeF(16, 16));
    QCOMPARE(glyphRatio, ratio);
    // The title "DEC-2024" fits its label whole.
    QVERIFY2(titleWidth <= titleRoom, qPrintable(QStringLiteral("%1 > %2").arg(titleWidth).arg(titleRoom)));
}

void tst_Desktop::screenshots_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("direction");
    for (const bool dark : {false, true}) {
        for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft})
            QTest::addRow("%s-%s", dark ? "dark" : "light", direction == Qt::LeftToRight ? "ltr" : "rtl")
                << dark << int(direction);
    }
}

void tst_Desktop::screenshots()
{
    // The pictures of docs/matrix (tools/screenshots.sh): a captioned picker with its
    // popup open under it, as the screen shows them. Written only when
    // KR_SCREENSHOT_DIR names a folder; the pictures are checked either way.
    QFETCH(bool, dark);
    QFETCH(int, direction);
    if (dark)
        QApplication::setPalette(darkPalette());
    QWidget window;
    window.setLayoutDirection(Qt::LayoutDirection(direction));
    window.setGeometry(10, 10, 260, 90);
    // The size the popup's form is designed for; Qt 5 and Qt 6 differ in their default.
    QFont font = window.font();
    font.setPointSize(8);
    window.setFont(font);
    auto *caption = new QLabel(direction == Qt::LeftToRight ? QStringLiteral("Due date:") : QStringLiteral("\u05ea\u05d0\u05e8\u05d9\u05da:"), &window);
    caption->setGeometry(QStyle::visualRect(window.layoutDirection(), window.rect(), QRect(10, 57, 70, 21)));
    auto *picker = new TKRDatePicker(&window);
    picker->setGeometry(QStyle::visualRect(window.layoutDirection(), window.rect(), QRect(90, 55, 100, 21)));
    picker->SetText(QStringLiteral("3/15/2024"));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QImage picture;
    withPopup(picker, [&](TFKRCalendar *popup) {
        const QRect windowArea = window.geometry();
        const QRect popupArea = popup->geometry();
        const QRect all = windowArea.united(popupArea).adjusted(-8, -8, 8, 8);
        const qreal ratio = window.devicePixelRatioF();
        picture = QImage((QSizeF(all.size()) * ratio).toSize(), QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        picture.fill(window.palette().color(QPalette::Window).darker(dark ? 140 : 115));
        QPainter painter(&picture);
        painter.drawPixmap(windowArea.topLeft() - all.topLeft(), window.grab());
        painter.drawPixmap(popupArea.topLeft() - all.topLeft(), popup->grab());
    });
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() >= qRound(203 * window.devicePixelRatioF()));
    const QString dir = qEnvironmentVariable("KR_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    const QString name = QStringLiteral("%1-%2-x%3.png")
                             .arg(qEnvironmentVariable("KR_SCREENSHOT_PREFIX", QStringLiteral("qt%1").arg(QT_VERSION_MAJOR)),
                                  QString::fromLatin1(QTest::currentDataTag()))
                             .arg(qRound(window.devicePixelRatioF()));
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(picture.save(dir + QLatin1Char('/') + name));
}

KR_TEST_MAIN(tst_Desktop)
#include "tst_desktop.moc"
