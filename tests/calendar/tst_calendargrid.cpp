// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krtcalendar.h"
#include "krdatetime.h"
#include "krgraphics.h"
#include "krimage.h"
#include "desktopfonts.h"
#include "seencolors.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QStyleHints>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <functional>
#include <limits>
#include <memory>

using kr::TCalendar;
using kr::TImage;
using kr::test::sendMouse;
using kr::test::sendMouseAtScreen;

namespace {

// The grid's designed size in the popup.
constexpr int gridWidth = 186;
constexpr int gridHeight = 120;

enum class Step { PrevYear, NextYear, PrevMonth, NextMonth };

kr::TDateTime serial(const QDate &date)
{
    return kr::QDateToDateTime(date);
}

QDate dateOf(const TCalendar &grid)
{
    return kr::DateTimeToQDate(grid.Date());
}

// The centre of a cell of a 7 x 7 grid of the designed size; row 0 is the header.
QPoint designedCellCentre(int row, int column)
{
    return QPoint((2 * column + 1) * gridWidth / 14, (2 * row + 1) * gridHeight / 14);
}

// Records key presses that reach it, to see what the grid lets through to its form.
class KeyRecorder : public QWidget
{
public:
    QStringList keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // QTest presses the modifier keys themselves too; only the combinations matter.
        if (event->key() == Qt::Key_Control || event->key() == Qt::Key_Alt || event->key() == Qt::Key_Shift)
            return;
        keys << QKeySequence(int(event->modifiers()) | event->key()).toString(QKeySequence::PortableText);
    }
};

class PressRecorder : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Logs OnClick and OnChange in order with the date the grid holds at that moment.
class SignalLog
{
public:
    explicit SignalLog(TCalendar &grid)
    {
        QObject::connect(&grid, &TCalendar::OnClick, [this, &grid] {
            entries << QStringLiteral("click ") + dateOf(grid).toString(Qt::ISODate);
        });
        QObject::connect(&grid, &TCalendar::OnChange, [this, &grid] {
            entries << QStringLiteral("change ") + dateOf(grid).toString(Qt::ISODate);
        });
    }
    QStringList entries;
};

// A picture with detail in every pixel, so that any difference in stretching shows; its
// bottom-left colour comes back along the left edge, so leaving it out makes holes.
QPixmap patternPixmap(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37) % 256, (y * 59) % 256, ((x + y) * 23) % 256));
    }
    for (int y = 0; y < size.height(); y += 3)
        image.setPixel(0, y, image.pixel(0, size.height() - 1));
    return QPixmap::fromImage(image);
}

// Draws a picture stretched over itself the plain way, as the reference for TImage.
class StretchedReference : public QWidget
{
public:
    QPixmap picture;
    bool transparent = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QPixmap drawn = transparent ? kr::withTransparentCorner(picture) : picture;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, drawn.devicePixelRatio() < devicePixelRatioF());
        painter.drawPixmap(rect(), drawn);
    }
};

// A green form with an image stretched over all of it; the image is its first child.
std::unique_ptr<QWidget> formWithImage(const QSize &size)
{
    auto form = std::make_unique<QWidget>();
    form->resize(size);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, Qt::green);
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    auto *image = new TImage(form.get());
    image->setGeometry(form->rect());
    image->SetStretch(true);
    return form;
}

QImage stretchedReference(const QPixmap &picture, bool transparent, const QSize &size)
{
    QWidget form;
    form.resize(size);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, Qt::green);
    form.setPalette(palette);
    form.setAutoFillBackground(true);
    auto *reference = new StretchedReference;
    reference->setParent(&form);
    reference->setGeometry(form.rect());
    reference->picture = picture;
    reference->transparent = transparent;
    return form.grab().toImage();
}

QPixmap filledPixmap(const QSize &size, const QColor &color)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

// One change to a grid's settings, for table-driven tests.
using GridChange = std::function<void(TCalendar &)>;

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(GridChange)

class tst_CalendarGrid : public QObject
{
    Q_OBJECT

public:
    static void initMain() { kr::enableHighDpi(); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void firstGridIsATable();
    void newGridShowsToday();
    void setDate_data();
    void setDate();
    void navigation_data();
    void navigation();
    void startOfWeek_data();
    void startOfWeek();
    void startOfWeekIgnoresOutOfRange();
    void mouseSelection_data();
    void mouseSelection();
    void clickComesBeforeChange_data();
    void clickComesBeforeChange();
    void keyboard_data();
    void keyboard();
    void modifiedKeysReachForm();
    void paintsColorAndHighlight();
    void accessibleDate();
    void properties();
    void textContrast_data();
    void textContrast();
    void lightPaletteKeepsItsText();
    void rightToLeft();
    void sharedTextsPaintAsOwn_data();
    void sharedTextsPaintAsOwn();
    void keptFrameFollowsEveryChange_data();
    void keptFrameFollowsEveryChange();
    void outlineCoversTheOuterPixels();
    void restOfClosingClickIsEaten_data();
    void restOfClosingClickIsEaten();

    void imageDrawing_data();
    void imageDrawing();
    void imageSizes_data();
    void imageSizes();
    void imageKeepsOwnCopy();
    void imageStretchedAsDrawn_data();
    void imageStretchedAsDrawn();
    void imageFollowsPictureSizeAndTransparency();
    void imageLetsMouseThrough();

private:
    // A grid of the designed size showing \a date with weeks starting on Sunday.
    static void prepare(TCalendar &grid, const QDate &date)
    {
        grid.resize(gridWidth, gridHeight);
        grid.SetDate(serial(date));
    }

    QDate m_today = QDate(2024, 3, 15);
};

void tst_CalendarGrid::initTestCase()
{
    kr::setTodayProvider([this] { return m_today; });
}

void tst_CalendarGrid::cleanupTestCase()
{
    kr::setTodayProvider({});
}

void tst_CalendarGrid::firstGridIsATable()
{
    // The first grid of the process sends accessibility events from its constructor, before
    // any other of the library's widgets has installed anything: Qt keeps the interface it
    // makes for the first event, so the grid's own must be there by then. Runs first.
    TCalendar grid;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
}

void tst_CalendarGrid::newGridShowsToday()
{
    TCalendar grid;
    QCOMPARE(dateOf(grid), m_today);
    QCOMPARE(grid.Year(), 2024);
    QCOMPARE(grid.Month(), 3);
    QCOMPARE(grid.Day(), 15);
    QCOMPARE(grid.StartOfWeek(), 0);
    QCOMPARE(grid.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(grid.sizeHint(), QSize(gridWidth, gridHeight));
}

void tst_CalendarGrid::setDate_data()
{
    QTest::addColumn<kr::TDateTime>("value");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<int>("changes");

    const QDate start(2024, 3, 15); // the pinned today every grid starts at
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("other day") << serial(QDate(2024, 3, 20)) << QDate(2024, 3, 20) << 1;
    QTest::newRow("other year") << serial(QDate(1999, 12, 31)) << QDate(1999, 12, 31) << 1;
    QTest::newRow("same day") << serial(start) << start << 0;
    QTest::newRow("same day with time") << serial(start) + 0.75 << start << 0;
    QTest::newRow("other day with time") << serial(QDate(2024, 3, 20)) + 0.5 << QDate(2024, 3, 20) << 1;
    QTest::newRow("first day of year 1") << serial(QDate(1, 1, 1)) << QDate(1, 1, 1) << 1;
    QTest::newRow("last day of 9999") << serial(QDate(9999, 12, 31)) << QDate(9999, 12, 31) << 1;
    QTest::newRow("before year 1") << serial(QDate(1, 1, 1)) - 1 << start << 0;
    QTest::newRow("after 9999") << serial(QDate(9999, 12, 31)) + 1 << start << 0;
    QTest::newRow("far out") << 1e12 << start << 0;
    QTest::newRow("not a number") << nan << start << 0;
    QTest::newRow("infinity") << inf << start << 0;
}

void tst_CalendarGrid::setDate()
{
    QFETCH(kr::TDateTime, value);
    QFETCH(QDate, expected);
    QFETCH(int, changes);

    TCalendar grid;
    QSignalSpy changed(&grid, &TCalendar::OnChange);
    QSignalSpy clicked(&grid, &TCalendar::OnClick);
    grid.SetDate(value);
    QCOMPARE(grid.Date(), serial(expected));
    QCOMPARE(grid.Year(), expected.year());
    QCOMPARE(grid.Month(), expected.month());
    QCOMPARE(grid.Day(), expected.day());
    QCOMPARE(changed.count(), changes);
    QCOMPARE(clicked.count(), 0);
}

void tst_CalendarGrid::navigation_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("31 Mar back to leap Feb") << QDate(2024, 3, 31) << Step::PrevMonth << QDate(2024, 2, 29);
    QTest::newRow("31 Mar back to common Feb") << QDate(2023, 3, 31) << Step::PrevMonth << QDate(2023, 2, 28);
    QTest::newRow("31 May back to Apr") << QDate(2024, 5, 31) << Step::PrevMonth << QDate(2024, 4, 30);
    QTest::newRow("Jan back to Dec") << QDate(2024, 1, 15) << Step::PrevMonth << QDate(2023, 12, 15);
    QTest::newRow("31 Jan on to leap Feb") << QDate(2024, 1, 31) << Step::NextMonth << QDate(2024, 2, 29);
    QTest::newRow("31 Jan on to common Feb") << QDate(2023, 1, 31) << Step::NextMonth << QDate(2023, 2, 28);
    QTest::newRow("31 Dec on to Jan") << QDate(2024, 12, 31) << Step::NextMonth << QDate(2025, 1, 31);
    QTest::newRow("29 Feb on a year") << QDate(2024, 2, 29) << Step::NextYear << QDate(2025, 2, 28);
    QTest::newRow("29 Feb back a year") << QDate(2024, 2, 29) << Step::PrevYear << QDate(2023, 2, 28);
    QTest::newRow("15 Mar back a year") << QDate(2024, 3, 15) << Step::PrevYear << QDate(2023, 3, 15);
    QTest::newRow("15 Mar on a year") << QDate(2024, 3, 15) << Step::NextYear << QDate(2025, 3, 15);
    QTest::newRow("Feb of year 1 back") << QDate(1, 2, 15) << Step::PrevMonth << QDate(1, 1, 15);
    QTest::newRow("Jan of year 1 back") << QDate(1, 1, 15) << Step::PrevMonth << QDate(1, 1, 15);
    QTest::newRow("year 1 back") << QDate(1, 6, 10) << Step::PrevYear << QDate(1, 6, 10);
    QTest::newRow("year 2 back") << QDate(2, 6, 10) << Step::PrevYear << QDate(1, 6, 10);
    QTest::newRow("Dec of 9999 on") << QDate(9999, 12, 20) << Step::NextMonth << QDate(9999, 12, 20);
    QTest::newRow("Nov of 9999 on") << QDate(9999, 11, 30) << Step::NextMonth << QDate(9999, 12, 30);
    QTest::newRow("9999 on") << QDate(9999, 6, 10) << Step::NextYear << QDate(9999, 6, 10);
    QTest::newRow("9998 on") << QDate(9998, 6, 10) << Step::NextYear << QDate(9999, 6, 10);
    // 30 December 1899 has the empty date's serial: no step lands on it.
    QTest::newRow("month back onto 30 Dec 1899") << QDate(1900, 1, 30) << Step::PrevMonth << QDate(1900, 1, 30);
    QTest::newRow("month on onto 30 Dec 1899") << QDate(1899, 11, 30) << Step::NextMonth << QDate(1899, 11, 30);
    QTest::newRow("year back onto 30 Dec 1899") << QDate(1900, 12, 30) << Step::PrevYear << QDate(1900, 12, 30);
    QTest::newRow("year on onto 30 Dec 1899") << QDate(1898, 12, 30) << Step::NextYear << QDate(1898, 12, 30);
    QTest::newRow("month back past it") << QDate(1900, 1, 31) << Step::PrevMonth << QDate(1899, 12, 31);
}

void tst_CalendarGrid::navigation()
{
    QFETCH(QDate, start);
    QFETCH(Step, step);
    QFETCH(QDate, expected);

    TCalendar grid;
    grid.SetDate(serial(start));
    QSignalSpy changed(&grid, &TCalendar::OnChange);
    QSignalSpy clicked(&grid, &TCalendar::OnClick);
    switch (step) {
    case Step::PrevYear: grid.PrevYear(); break;
    case Step::NextYear: grid.NextYear(); break;
    case Step::PrevMonth: grid.PrevMonth(); break;
    case Step::NextMonth: grid.NextMonth(); break;
    }
    QCOMPARE(dateOf(grid), expected);
    QCOMPARE(changed.count(), expected == start ? 0 : 1);
    QCOMPARE(clicked.count(), 0);
}

void tst_CalendarGrid::startOfWeek_data()
{
    QTest::addColumn<int>("startOfWeek");
    QTest::addColumn<int>("firstDayColumn");
    QTest::addColumn<int>("secondRowFirstDay");

    // March 2024 begins on a Friday.
    QTest::newRow("Sunday") << 0 << 5 << 3;
    QTest::newRow("Monday") << 1 << 4 << 4;
    QTest::newRow("Tuesday") << 2 << 3 << 5;
    QTest::newRow("Wednesday") << 3 << 2 << 6;
    QTest::newRow("Thursday") << 4 << 1 << 7;
    QTest::newRow("Friday") << 5 << 0 << 8;
    QTest::newRow("Saturday") << 6 << 6 << 2;
}

void tst_CalendarGrid::startOfWeek()
{
    QFETCH(int, startOfWeek);
    QFETCH(int, firstDayColumn);
    QFETCH(int, secondRowFirstDay);

    TCalendar grid;
    prepare(grid, QDate(2024, 3, 15));
    grid.SetStartOfWeek(startOfWeek);
    QCOMPARE(grid.StartOfWeek(), startOfWeek);
    QVERIFY(grid.dayRect(1).contains(designedCellCentre(1, firstDayColumn)));

    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(&grid, Qt::LeftButton, {}, designedCellCentre(2, 0));
    QCOMPARE(dateOf(grid), QDate(2024, 3, secondRowFirstDay));
}

void tst_CalendarGrid::startOfWeekIgnoresOutOfRange()
{
    TCalendar grid;
    grid.SetStartOfWeek(1);
    const QRect firstDay = grid.dayRect(1);
    for (int day : { -1, 7, 100 }) {
        grid.SetStartOfWeek(day);
        QCOMPARE(grid.StartOfWeek(), 1);
    }
    QCOMPARE(grid.dayRect(1), firstDay);
}

void tst_CalendarGrid::mouseSelection_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("button"); // a Qt::MouseButton
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("changes");

    // March 2024 from Sunday: the 1st is in column 5 of the first week row, the 31st in
    // column 0 of the sixth. The grid starts at 15 March.
    QTest::newRow("other day") << "day" << 20 << int(Qt::LeftButton) << QDate(2024, 3, 20) << 1 << 1;
    QTest::newRow("first day") << "day" << 1 << int(Qt::LeftButton) << QDate(2024, 3, 1) << 1 << 1;
    QTest::newRow("last day") << "day" << 31 << int(Qt::LeftButton) << QDate(2024, 3, 31) << 1 << 1;
    QTest::newRow("selected day") << "day" << 15 << int(Qt::LeftButton) << QDate(2024, 3, 15) << 1 << 0;
    QTest::newRow("right button") << "day" << 20 << int(Qt::RightButton) << QDate(2024, 3, 15) << 0 << 0;
    QTest::newRow("header") << "header" << 0 << int(Qt::LeftButton) << QDate(2024, 3, 15) << 0 << 0;
    QTest::newRow("blank before the 1st") << "before" << 0 << int(Qt::LeftButton) << QDate(2024, 3, 15) << 0 << 0;
    QTest::newRow("blank after the 31st") << "after" << 0 << int(Qt::LeftButton) << QDate(2024, 3, 15) << 0 << 0;
}

void tst_CalendarGrid::mouseSelection()
{
    QFETCH(QString, target);
    QFETCH(int, day);
    QFETCH(int, button);
    QFETCH(QDate, expected);
    QFETCH(int, clicks);
    QFETCH(int, changes);

    TCalendar grid;
    prepare(grid, QDate(2024, 3, 15));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QPoint pos;
    if (target == QLatin1String("day"))
        pos = grid.dayRect(day).center();
    else if (target == QLatin1String("header"))
        pos = designedCellCentre(0, 5);
    else if (target == QLatin1String("before"))
        pos = designedCellCentre(1, 2);
    else
        pos = designedCellCentre(6, 1);

    QSignalSpy changed(&grid, &TCalendar::OnChange);
    QSignalSpy clicked(&grid, &TCalendar::OnClick);
    QTest::mouseClick(&grid, Qt::MouseButton(button), {}, pos);
    QCOMPARE(dateOf(grid), expected);
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(changed.count(), changes);
}

void tst_CalendarGrid::clickComesBeforeChange_data()
{
    QTest::addColumn<bool>("useMouse");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("mouse") << true << 0 << QStringList { "click 2024-03-15", "change 2024-03-20" };
    QTest::newRow("right arrow") << false << int(Qt::Key_Right)
                                 << QStringList { "click 2024-03-15", "change 2024-03-16" };
    QTest::newRow("end") << false << int(Qt::Key_End) << QStringList { "click 2024-03-15", "change 2024-03-31" };
    QTest::newRow("page down") << false << int(Qt::Key_PageDown) << QStringList { "change 2024-04-15" };
}

void tst_CalendarGrid::clickComesBeforeChange()
{
    QFETCH(bool, useMouse);
    QFETCH(int, key);
    QFETCH(QStringList, expected);

    TCalendar grid;
    prepare(grid, QDate(2024, 3, 15));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    SignalLog log(grid);
    if (useMouse)
        QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.dayRect(20).center());
    else
        QTest::keyClick(&grid, Qt::Key(key));
    QCOMPARE(log.entries, expected);
}

void tst_CalendarGrid::keyboard_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("accepted");

    const QDate mid(2024, 3, 15);
    const Qt::KeyboardModifiers none;
    QTest::newRow("left") << mid << int(Qt::Key_Left) << none << QDate(2024, 3, 14) << 1 << true;
    QTest::newRow("right") << mid << int(Qt::Key_Right) << none << QDate(2024, 3, 16) << 1 << true;
    QTest::newRow("up") << mid << int(Qt::Key_Up) << none << QDate(2024, 3, 8) << 1 << true;
    QTest::newRow("down") << mid << int(Qt::Key_Down) << none << QDate(2024, 3, 22) << 1 << true;
    QTest::newRow("home") << mid << int(Qt::Key_Home) << none << QDate(2024, 3, 1) << 1 << true;
    QTest::newRow("end") << mid << int(Qt::Key_End) << none << QDate(2024, 3, 31) << 1 << true;
    QTest::newRow("end of leap Feb") << QDate(2024, 2, 3) << int(Qt::Key_End) << none << QDate(2024, 2, 29) << 1
                                     << true;
    QTest::newRow("home on the 1st") << QDate(2024, 3, 1) << int(Qt::Key_Home) << none << QDate(2024, 3, 1) << 1
                                     << true;
    QTest::newRow("left into Feb") << QDate(2024, 3, 1) << int(Qt::Key_Left) << none << QDate(2024, 2, 29) << 1
                                   << true;
    QTest::newRow("down into Apr") << QDate(2024, 3, 28) << int(Qt::Key_Down) << none << QDate(2024, 4, 4) << 1
                                   << true;
    QTest::newRow("up into last year") << QDate(2024, 1, 3) << int(Qt::Key_Up) << none << QDate(2023, 12, 27)
                                       << 1 << true;
    QTest::newRow("shift right") << mid << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << QDate(2024, 3, 16) << 1 << true;
    QTest::newRow("keypad right") << mid << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << QDate(2024, 3, 16) << 1 << true;
    QTest::newRow("left at year 1") << QDate(1, 1, 1) << int(Qt::Key_Left) << none << QDate(1, 1, 1) << 0 << true;
    QTest::newRow("right at 9999") << QDate(9999, 12, 31) << int(Qt::Key_Right) << none << QDate(9999, 12, 31)
                                   << 0 << true;
    // The grid never moves onto 30 December 1899, the day of the empty date's serial.
    QTest::newRow("left onto 30 Dec 1899") << QDate(1899, 12, 31) << int(Qt::Key_Left) << none
                                           << QDate(1899, 12, 31) << 0 << true;
    QTest::newRow("right onto 30 Dec 1899") << QDate(1899, 12, 29) << int(Qt::Key_Right) << none
                                            << QDate(1899, 12, 29) << 0 << true;
    QTest::newRow("up onto 30 Dec 1899") << QDate(1900, 1, 6) << int(Qt::Key_Up) << none << QDate(1900, 1, 6)
                                         << 0 << true;
    QTest::newRow("end past 30 Dec 1899") << QDate(1899, 12, 29) << int(Qt::Key_End) << none
                                          << QDate(1899, 12, 31) << 1 << true;
    QTest::newRow("left from 29 Dec 1899") << QDate(1899, 12, 29) << int(Qt::Key_Left) << none
                                           << QDate(1899, 12, 28) << 1 << true;
    QTest::newRow("page up") << QDate(2024, 3, 31) << int(Qt::Key_PageUp) << none << QDate(2024, 2, 29) << 0
                             << true;
    QTest::newRow("page down") << mid << int(Qt::Key_PageDown) << none << QDate(2024, 4, 15) << 0 << true;
    QTest::newRow("ctrl left") << mid << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ControlModifier) << mid
                               << 0 << false;
    QTest::newRow("alt down") << mid << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier) << mid << 0
                              << false;
    QTest::newRow("ctrl shift home") << mid << int(Qt::Key_Home)
                                     << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << mid
                                     << 0 << false;
    QTest::newRow("ctrl page down") << mid << int(Qt::Key_PageDown)
                                    << Qt::KeyboardModifiers(Qt::ControlModifier) << mid << 0 << false;
    QTest::newRow("letter") << mid << int(Qt::Key_A) << none << mid << 0 << false;
    QTest::newRow("return") << mid << int(Qt::Key_Return) << none << mid << 0 << false;
    QTest::newRow("escape") << mid << int(Qt::Key_Escape) << none << mid << 0 << false;
}

void tst_CalendarGrid::keyboard()
{
    QFETCH(QDate, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QDate, expected);
    QFETCH(int, clicks);
    QFETCH(bool, accepted);

    TCalendar grid;
    prepare(grid, start);
    QSignalSpy changed(&grid, &TCalendar::OnChange);
    QSignalSpy clicked(&grid, &TCalendar::OnClick);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&grid, &press);
    QCOMPARE(press.isAccepted(), accepted);
    QCOMPARE(dateOf(grid), expected);
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(changed.count(), expected == start ? 0 : 1);
}

void tst_CalendarGrid::modifiedKeysReachForm()
{
    KeyRecorder form;
    auto *grid = new TCalendar(&form);
    prepare(*grid, QDate(2024, 3, 15));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QTest::keyClick(grid, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(form.keys, QStringList({ "Ctrl+Left", "Alt+Up", "Return" }));
    QCOMPARE(dateOf(*grid), QDate(2024, 3, 16));
}

void tst_CalendarGrid::paintsColorAndHighlight()
{
    TCalendar grid;
    prepare(grid, QDate(2024, 3, 15));
    // Colours the small font's day numbers read on even where its thin smoothed strokes
    // show little of their colour, so that the grid keeps them as they are.
    const QColor background(0xA0, 0xD0, 0xF0);
    grid.SetColor(background);
    QCOMPARE(grid.Color(), background);
    // One highlight for every colour group, whether or not the window counts as active.
    const QColor highlight(0x70, 0x10, 0x00);
    QPalette palette = grid.palette();
    palette.setColor(QPalette::Highlight, highlight);
    grid.setPalette(palette);
    // A small font keeps the day numbers clear of the pixels looked at near cell corners.
    QFont font = grid.font();
    font.setPixelSize(8);
    grid.setFont(font);

    const QImage image = grid.grab().toImage();
    QCOMPARE(image.size(), QSize(gridWidth, gridHeight));
    // Column 0 of the first week row holds no day in March 2024.
    QCOMPARE(image.pixelColor(designedCellCentre(1, 0)), background);
    const QRect selected = grid.dayRect(15);
    QCOMPARE(image.pixelColor(selected.topLeft() + QPoint(3, 3)), highlight);
    // The highlight moves with the date.
    grid.SetDate(serial(QDate(2024, 3, 20)));
    const QImage moved = grid.grab().toImage();
    QCOMPARE(moved.pixelColor(selected.topLeft() + QPoint(3, 3)), background);
    QCOMPARE(moved.pixelColor(grid.dayRect(20).topLeft() + QPoint(3, 3)), highlight);
}

void tst_CalendarGrid::accessibleDate()
{
    TCalendar grid;
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Calendar"));
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Friday, 15 March 2024"));

    grid.NextMonth();
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Calendar"));
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Monday, 15 April 2024"));
    grid.SetDate(serial(QDate(1, 1, 1)));
    QCOMPARE(grid.accessibleDescription(), QStringLiteral("Monday, 1 January 0001"));
}

void tst_CalendarGrid::properties()
{
    TCalendar grid;
    QVERIFY(grid.setProperty("Color", QColor(Qt::yellow)));
    QVERIFY(grid.setProperty("StartOfWeek", 1));
    QCOMPARE(grid.Color(), QColor(Qt::yellow));
    QCOMPARE(grid.StartOfWeek(), 1);

    TImage image;
    const QPixmap picture = filledPixmap(QSize(3, 2), Qt::red);
    QVERIFY(image.setProperty("Picture", picture));
    QVERIFY(image.setProperty("Stretch", true));
    QVERIFY(image.setProperty("Transparent", true));
    QCOMPARE(image.Picture().size(), QSize(3, 2));
    QVERIFY(image.Stretch());
    QVERIFY(image.Transparent());
}

void tst_CalendarGrid::textContrast_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("background");
    // The popup's default white, the class library's info-tip yellow, a dark grid, and a
    // middle grey where neither the palette's black nor its white text is enough.
    const QList<QPair<const char *, QColor>> grounds = {
        {"white", QColor(Qt::white)},
        {"info yellow", QColor(0xff, 0xff, 0xe1)},
        {"near black", QColor(0x20, 0x20, 0x20)},
        {"middle grey", QColor(0x76, 0x76, 0x76)},
    };
    // Smoothed strokes thinner than a pixel show less than their colour: each desktop font.
    for (const QString &family : kr::test::desktopFontFamilies()) {
        const QByteArray font = family.isEmpty() ? QByteArrayLiteral("default font") : family.toUtf8();
        for (const bool dark : {false, true}) {
            for (const auto &ground : grounds)
                QTest::addRow("%s, %s palette, %s", font.constData(), dark ? "dark" : "light", ground.first)
                    << family << dark << ground.second;
        }
    }
}

void tst_CalendarGrid::textContrast()
{
    QFETCH(QString, family);
    QFETCH(bool, dark);
    QFETCH(QColor, background);
    if (!family.isEmpty() && !kr::test::hasFontFamily(family))
        KR_SKIP("the font is not installed (tools/install-deps.sh installs it)");
    TCalendar grid;
    if (!family.isEmpty())
        grid.setFont(QFont(family, grid.font().pointSize()));
    prepare(grid, QDate(2024, 3, 15));
    if (dark)
        grid.setPalette(kr::test::darkPalette());
    grid.SetColor(background);

    const QImage image = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Each cell a little inside its lines, so the lines do not count as text.
    const auto inside = [](const QRect &cell) { return cell.adjusted(2, 2, -2, -2); };
    for (int column = 0; column < 7; ++column) {
        const QRect header = inside(QRect(column * gridWidth / 7, 0, gridWidth / 7, gridHeight / 7));
        QVERIFY2(kr::test::seenContrast(image, header) >= kr::readableContrast,
                 qPrintable(QStringLiteral("weekday name in column %1: %2").arg(column).arg(kr::test::seenContrast(image, header))));
    }
    for (const int day : {1, 14, 15, 28, 31}) {
        const qreal contrast = kr::test::seenContrast(image, inside(grid.dayRect(day)));
        QVERIFY2(contrast >= kr::readableContrast,
                 qPrintable(QStringLiteral("day %1%2: %3").arg(day).arg(day == 15 ? " (selected)" : "").arg(contrast)));
    }
}

void tst_CalendarGrid::lightPaletteKeepsItsText()
{
    // GIVEN the default light palette and the popup's white grid
    TCalendar grid;
    prepare(grid, QDate(2024, 3, 15));
    grid.SetColor(Qt::white);
    // WHEN it is painted
    const QImage image = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // THEN the day numbers are drawn in the palette's own text colour, as before
    const QRect cell = grid.dayRect(14).adjusted(2, 2, -2, -2);
    const QColor text = grid.palette().color(QPalette::Text);
    bool found = false;
    for (int y = cell.top(); y <= cell.bottom() && !found; ++y)
        for (int x = cell.left(); x <= cell.right() && !found; ++x)
            found = image.pixelColor(x, y) == text;
    QVERIFY2(found, "no pixel of the day number 14 has the palette's text colour");
    // AND the selection keeps its hue, only as dark as white text needs
    const QColor fill = image.pixelColor(grid.dayRect(15).topLeft() + QPoint(3, 3));
    const QColor highlight = grid.palette().color(QPalette::Highlight);
    QVERIFY(kr::contrastRatio(fill, grid.palette().color(QPalette::HighlightedText)) >= kr::readableContrast);
    QVERIFY2(qAbs(fill.hsvHue() - highlight.hsvHue()) <= 3, qPrintable(fill.name() + QLatin1Char(' ') + highlight.name()));
}

void tst_CalendarGrid::sharedTextsPaintAsOwn_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("startOfWeek");
    QTest::addColumn<bool>("bold");
    QTest::newRow("same month") << QDate(2024, 3, 15) << 0 << 0 << false;
    QTest::newRow("another month, other days selected") << QDate(2023, 2, 28) << 0 << 0 << false;
    QTest::newRow("larger font") << QDate(2024, 3, 15) << 14 << 0 << false;
    QTest::newRow("bold font") << QDate(2024, 3, 15) << 0 << 0 << true;
    QTest::newRow("weeks from Monday") << QDate(2024, 3, 15) << 0 << 1 << false;
}

void tst_CalendarGrid::sharedTextsPaintAsOwn()
{
    QFETCH(QDate, date);
    QFETCH(int, pointSize);
    QFETCH(int, startOfWeek);
    QFETCH(bool, bold);
    const auto setUp = [&](TCalendar &grid) {
        QFont font = grid.font();
        if (pointSize > 0)
            font.setPointSize(pointSize);
        font.setBold(bold);
        grid.setFont(font);
        grid.SetStartOfWeek(startOfWeek);
        prepare(grid, date);
    };
    // GIVEN texts laid out by an earlier grid in the default font on 15 March 2024
    std::shared_ptr<kr::TCalendarTexts> texts;
    {
        TCalendar earlier;
        prepare(earlier, QDate(2024, 3, 15));
        texts = earlier.TextCache();
        earlier.grab();
    }
    // WHEN a new grid draws from them
    TCalendar shared;
    shared.SetTextCache(texts);
    setUp(shared);
    const QImage fromShared = shared.grab().toImage();
    // THEN it paints exactly what a grid laying out its own texts paints
    TCalendar own;
    setUp(own);
    QCOMPARE(own.TextCache() == texts, false);
    QCOMPARE(fromShared, own.grab().toImage());
    // AND the texts are still shared with the grid that was given them
    QVERIFY(shared.TextCache() == texts);
}

void tst_CalendarGrid::keptFrameFollowsEveryChange_data()
{
    QTest::addColumn<GridChange>("change");
    QTest::newRow("day") << GridChange([](TCalendar &g) { g.SetDate(serial(QDate(2024, 3, 16))); });
    QTest::newRow("month") << GridChange([](TCalendar &g) { g.SetDate(serial(QDate(2024, 4, 15))); });
    QTest::newRow("colour") << GridChange([](TCalendar &g) { g.SetColor(QColor(200, 230, 255)); });
    QTest::newRow("font") << GridChange([](TCalendar &g) {
        QFont font = g.font();
        font.setBold(true);
        g.setFont(font);
    });
    QTest::newRow("week start") << GridChange([](TCalendar &g) { g.SetStartOfWeek(1); });
    QTest::newRow("range") << GridChange(
        [](TCalendar &g) { g.SetDateRange(kr::DateRange::between(QDate(2024, 3, 10), QDate(2024, 3, 20))); });
    QTest::newRow("direction") << GridChange([](TCalendar &g) { g.setLayoutDirection(Qt::RightToLeft); });
    QTest::newRow("size") << GridChange([](TCalendar &g) { g.resize(gridWidth + 14, gridHeight); });
    QTest::newRow("highlight") << GridChange([](TCalendar &g) {
        QPalette palette = g.palette();
        palette.setColor(QPalette::Highlight, QColor(0, 110, 40));
        g.setPalette(palette);
    });
    QTest::newRow("locale") << GridChange([](TCalendar &g) { g.setLocale(QLocale(QLocale::German)); });
}

void tst_CalendarGrid::keptFrameFollowsEveryChange()
{
    // A grid's frame is kept for the next grid that draws the same (a popup opening again).
    QFETCH(GridChange, change);
    const auto draw = [](TCalendar &grid) {
        QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        grid.render(&image);
        return image;
    };
    // GIVEN a grid on 15 March 2024 has been drawn
    TCalendar first;
    prepare(first, QDate(2024, 3, 15));
    const QImage before = draw(first);
    // WHEN a second grid that differs in one thing draws
    TCalendar second;
    prepare(second, QDate(2024, 3, 15));
    change(second);
    const QImage afterFirst = draw(second);
    // THEN it shows that difference
    QVERIFY(afterFirst != before);
    // AND exactly what it draws afresh, after a grid of another size took the kept frame
    TCalendar other;
    prepare(other, QDate(2024, 3, 15));
    other.resize(gridWidth * 2, gridHeight * 2);
    draw(other);
    QCOMPARE(afterFirst, draw(second));
}

void tst_CalendarGrid::outlineCoversTheOuterPixels()
{
    // GIVEN a grid drawn one to one into a picture
    TCalendar grid;
    prepare(grid, QDate(2024, 3, 15));
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    grid.render(&image);
    // THEN its outline runs along its outermost columns and rows, in the colour of the lines
    // between the cells, and the cells next to it keep their own colour
    const int right = grid.width() - 1;
    const int bottom = grid.height() - 1;
    const QRect cell = grid.dayRect(14);
    const int y = cell.center().y();
    const int x = grid.dayRect(10).left() + 2;
    const QColor line = image.pixelColor(cell.left(), y);
    QVERIFY(line != image.pixelColor(right - 2, y));
    QCOMPARE(image.pixelColor(0, y), line);
    QCOMPARE(image.pixelColor(right, y), line);
    QCOMPARE(image.pixelColor(x, 0), line);
    QCOMPARE(image.pixelColor(x, bottom), line);
}

void tst_CalendarGrid::rightToLeft()
{
    // GIVEN two grids on the same month, one laid out right to left
    TCalendar leftToRight, rightToLeft;
    prepare(leftToRight, QDate(2024, 3, 15));
    prepare(rightToLeft, QDate(2024, 3, 15));
    rightToLeft.setLayoutDirection(Qt::RightToLeft);

    // THEN every day sits in the mirrored cell: the week starts at the right
    for (int day = 1; day <= 31; ++day) {
        const QRect ltr = leftToRight.dayRect(day);
        const QRect rtl = rightToLeft.dayRect(day);
        QCOMPARE(rtl.top(), ltr.top());
        QCOMPARE(rtl.width(), ltr.width());
        QCOMPARE(rtl.left(), gridWidth - ltr.left() - ltr.width());
    }

    // WHEN the user clicks the mirrored cell of the 20th
    rightToLeft.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rightToLeft));
    QSignalSpy clicked(&rightToLeft, &TCalendar::OnClick);
    const QRect ltr20 = leftToRight.dayRect(20);
    QTest::mouseClick(&rightToLeft, Qt::LeftButton, {}, QPoint(gridWidth - 1 - ltr20.center().x(), ltr20.center().y()));
    // THEN the 20th is selected
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(dateOf(rightToLeft), QDate(2024, 3, 20));

    // WHEN the user presses Left: the next day lies to the left
    QTest::keyClick(&rightToLeft, Qt::Key_Left);
    QCOMPARE(dateOf(rightToLeft), QDate(2024, 3, 21));
    QTest::keyClick(&rightToLeft, Qt::Key_Right);
    QTest::keyClick(&rightToLeft, Qt::Key_Right);
    QCOMPARE(dateOf(rightToLeft), QDate(2024, 3, 19));
    QCOMPARE(clicked.count(), 4);

    // AND a grid switched back follows at once
    rightToLeft.setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(rightToLeft.dayRect(20), ltr20);
}

void tst_CalendarGrid::restOfClosingClickIsEaten_data()
{
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("secondPressAfter"); // ms after the first press
    QTest::addColumn<QPoint>("secondPressOffset"); // from the first press, on the screen
    QTest::addColumn<int>("buttonClicks");
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int near = QApplication::startDragDistance();
    const QPoint same(0, 0);
    QTest::newRow("double click that closed the grid") << true << interval / 2 << same << 1;
    QTest::newRow("double click, hand moved a little") << true << interval / 2 << QPoint(near - near / 2, -(near / 2)) << 1;
    QTest::newRow("quick press just beyond the drag distance") << true << interval / 2 << QPoint(near + 1, 0) << 2;
    QTest::newRow("quick press elsewhere") << true << interval / 2 << QPoint(40, 10) << 2;
    QTest::newRow("two slow clicks") << true << interval + 50 << same << 2;
    QTest::newRow("two slow clicks elsewhere") << true << interval + 50 << QPoint(40, 10) << 2;
    QTest::newRow("grid stays open") << false << interval / 2 << same << 2;
}

void tst_CalendarGrid::restOfClosingClickIsEaten()
{
    QFETCH(bool, closes);
    QFETCH(int, secondPressAfter);
    QFETCH(QPoint, secondPressOffset);
    QFETCH(int, buttonClicks);

    // GIVEN a grid in a popup window that closes when a day is picked, over a button of
    // another window: the button lies under the 20th
    QWidget popup;
    auto *grid = new TCalendar(&popup);
    grid->setGeometry(0, 0, gridWidth, gridHeight);
    grid->SetDate(serial(QDate(2024, 3, 15)));
    popup.move(200, 200);
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    const QPoint firstPress = grid->mapToGlobal(grid->dayRect(20).center());
    QWidget below;
    auto *button = new QPushButton(QStringLiteral("below"), &below);
    button->setGeometry(0, 0, 100, 60);
    below.move(firstPress - QPoint(30, 30));
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    popup.raise();
    const QPoint secondPress = firstPress + secondPressOffset;
    QVERIFY(button->rect().contains(button->mapFromGlobal(firstPress)));
    QVERIFY(button->rect().contains(button->mapFromGlobal(secondPress)));
    if (closes)
        QObject::connect(grid, &TCalendar::OnClick, &popup, &QWidget::hide);
    QSignalSpy buttonClicked(button, &QPushButton::clicked);
    QSignalSpy dayClicked(grid, &TCalendar::OnClick);

    // WHEN the user presses the 20th: it is picked (and the grid closes)
    const ulong start = 100000;
    sendMouseAtScreen(grid, QEvent::MouseButtonPress, firstPress, start);
    QCOMPARE(dayClicked.count(), 1);
    QCOMPARE(popup.isVisible(), !closes);
    // AND the release and a second click follow, landing on what lies below
    QWidget *target = closes ? static_cast<QWidget *>(button) : grid;
    sendMouseAtScreen(target, QEvent::MouseButtonRelease, firstPress, start + 60);
    sendMouseAtScreen(button, QEvent::MouseButtonPress, secondPress, start + ulong(secondPressAfter));
    sendMouseAtScreen(button, QEvent::MouseButtonDblClick, secondPress, start + ulong(secondPressAfter));
    sendMouseAtScreen(button, QEvent::MouseButtonRelease, secondPress, start + ulong(secondPressAfter) + 60);
    // AND later the user clicks the button on purpose
    QTest::mouseClick(button, Qt::LeftButton, {}, button->mapFromGlobal(secondPress));

    // THEN only the clicks that are no part of the closing double click reach the button
    QCOMPARE(buttonClicked.count(), buttonClicks);
    QCOMPARE(dayClicked.count(), 1);
}

void tst_CalendarGrid::imageDrawing_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QColor>("expected");

    // A 10 x 10 white picture with a red square from (3,3) to (6,6), on a green form of
    // 40 x 40; white, the colour of the bottom-left pixel, is the transparent colour.
    const QColor form(Qt::green), picture(Qt::white), square(Qt::red);
    QTest::newRow("opaque corner colour") << false << false << QPoint(1, 1) << picture;
    QTest::newRow("transparent corner colour") << true << false << QPoint(1, 1) << form;
    QTest::newRow("transparent bottom-left") << true << false << QPoint(0, 9) << form;
    QTest::newRow("transparent keeps the rest") << true << false << QPoint(4, 4) << square;
    QTest::newRow("beside the picture") << false << false << QPoint(20, 20) << form;
    QTest::newRow("stretched") << false << true << QPoint(20, 20) << square;
    QTest::newRow("stretched corner colour") << false << true << QPoint(36, 36) << picture;
    QTest::newRow("stretched transparent") << true << true << QPoint(36, 36) << form;
    QTest::newRow("stretched transparent square") << true << true << QPoint(20, 20) << square;
}

void tst_CalendarGrid::imageDrawing()
{
    QFETCH(bool, transparent);
    QFETCH(bool, stretch);
    QFETCH(QPoint, pos);
    QFETCH(QColor, expected);

    QWidget form;
    form.resize(40, 40);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, Qt::green);
    form.setPalette(palette);
    form.setAutoFillBackground(true);

    QPixmap picture = filledPixmap(QSize(10, 10), Qt::white);
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(3, 3, 4, 4), Qt::red);
    }
    auto *image = new TImage(&form);
    image->setGeometry(form.rect());
    image->SetTransparent(transparent);
    image->SetPicture(picture);
    image->SetStretch(stretch);
    QCOMPARE(image->Transparent(), transparent);
    QCOMPARE(image->Stretch(), stretch);

    QCOMPARE(form.grab().toImage().pixelColor(pos), expected);
}

void tst_CalendarGrid::imageSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QColor>("expected");

    // Blue pictures stretched over a green 40 x 40 form.
    QTest::newRow("null") << QSize() << false << QPoint(5, 5) << QColor(Qt::green);
    QTest::newRow("null transparent") << QSize() << true << QPoint(5, 5) << QColor(Qt::green);
    QTest::newRow("one pixel") << QSize(1, 1) << false << QPoint(30, 30) << QColor(Qt::blue);
    QTest::newRow("one pixel transparent") << QSize(1, 1) << true << QPoint(30, 30) << QColor(Qt::green);
    QTest::newRow("huge") << QSize(4000, 4000) << false << QPoint(20, 20) << QColor(Qt::blue);
    QTest::newRow("huge transparent") << QSize(4000, 4000) << true << QPoint(20, 20) << QColor(Qt::green);
}

void tst_CalendarGrid::imageSizes()
{
    QFETCH(QSize, size);
    QFETCH(bool, transparent);
    QFETCH(QPoint, pos);
    QFETCH(QColor, expected);

    QWidget form;
    form.resize(40, 40);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, Qt::green);
    form.setPalette(palette);
    form.setAutoFillBackground(true);

    auto *image = new TImage(&form);
    image->setGeometry(form.rect());
    image->SetStretch(true);
    image->SetTransparent(transparent);
    image->SetPicture(size.isValid() ? filledPixmap(size, Qt::blue) : QPixmap());
    QCOMPARE(image->Picture().size(), size.isValid() ? size : QSize(0, 0));

    QCOMPARE(form.grab().toImage().pixelColor(pos), expected);
}

void tst_CalendarGrid::imageKeepsOwnCopy()
{
    TImage image;
    QPixmap picture = filledPixmap(QSize(4, 4), Qt::red);
    image.SetPicture(picture);
    picture.fill(Qt::blue);
    QCOMPARE(image.Picture().toImage().pixelColor(1, 1), QColor(Qt::red));
}

void tst_CalendarGrid::imageStretchedAsDrawn_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparent");
    // The popup's sizes: the skin over the shown form, a form a row shorter, a smaller and a
    // larger picture, the same size.
    const struct {
        const char *name;
        QSize picture;
        QSize size;
    } rows[] = {
        {"popup", QSize(100, 100), QSize(203, 182)},
        {"one row shorter", QSize(203, 184), QSize(203, 182)},
        {"one-click", QSize(17, 13), QSize(203, 179)},
        {"larger picture", QSize(300, 250), QSize(203, 182)},
        {"same size", QSize(40, 30), QSize(40, 30)},
    };
    for (const auto &row : rows) {
        QTest::newRow(row.name) << row.picture << row.size << false;
        QTest::newRow(qPrintable(QLatin1String(row.name) + QLatin1String(" transparent")))
            << row.picture << row.size << true;
    }
}

void tst_CalendarGrid::imageStretchedAsDrawn()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, size);
    QFETCH(bool, transparent);
    // GIVEN a picture stretched over a form by the image
    const QPixmap pattern = patternPixmap(picture);
    const auto form = formWithImage(size);
    auto *image = static_cast<TImage *>(form->children().constFirst());
    image->SetTransparent(transparent);
    image->SetPicture(pattern);
    // THEN it shows the very pixels a painter stretching the picture draws, at the first
    // paint and at the next (from the kept copy)
    const QImage expected = stretchedReference(pattern, transparent, size);
    QCOMPARE(form->grab().toImage(), expected);
    QCOMPARE(form->grab().toImage(), expected);
    // AND a rendering that scales the form on its way still shows the picture stretched
    QImage scaled(size * 3 / 2, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    {
        QPainter painter(&scaled);
        painter.scale(1.5, 1.5);
        form->render(&painter);
    }
    QImage scaledExpected(scaled.size(), QImage::Format_ARGB32_Premultiplied);
    scaledExpected.fill(Qt::transparent);
    {
        QWidget reference;
        reference.resize(size);
        QPalette palette = reference.palette();
        palette.setColor(QPalette::Window, Qt::green);
        reference.setPalette(palette);
        reference.setAutoFillBackground(true);
        auto *drawn = new StretchedReference;
        drawn->setParent(&reference);
        drawn->setGeometry(reference.rect());
        drawn->picture = pattern;
        drawn->transparent = transparent;
        QPainter painter(&scaledExpected);
        painter.scale(1.5, 1.5);
        reference.render(&painter);
    }
    QCOMPARE(scaled, scaledExpected);
}

void tst_CalendarGrid::imageFollowsPictureSizeAndTransparency()
{
    // GIVEN an image that has shown a picture once
    const auto form = formWithImage(QSize(60, 40));
    auto *image = static_cast<TImage *>(form->children().constFirst());
    const QPixmap first = patternPixmap(QSize(20, 10));
    image->SetPicture(first);
    QCOMPARE(form->grab().toImage(), stretchedReference(first, false, QSize(60, 40)));

    // WHEN it gets another picture THEN it shows that one
    QPixmap second = filledPixmap(QSize(20, 10), Qt::blue);
    image->SetPicture(second);
    QCOMPARE(form->grab().toImage(), stretchedReference(second, false, QSize(60, 40)));
    // AND a picture changed in place counts as another picture
    second.fill(Qt::red);
    image->SetPicture(second);
    QCOMPARE(form->grab().toImage().pixelColor(30, 20), QColor(Qt::red));

    // WHEN its transparency changes THEN its picture shows with and without holes
    image->SetPicture(first);
    image->SetTransparent(true);
    QCOMPARE(form->grab().toImage(), stretchedReference(first, true, QSize(60, 40)));
    image->SetTransparent(false);
    QCOMPARE(form->grab().toImage(), stretchedReference(first, false, QSize(60, 40)));

    // WHEN the form and the image grow THEN the picture is stretched over the new size
    form->resize(90, 70);
    image->setGeometry(form->rect());
    QCOMPARE(form->grab().toImage(), stretchedReference(first, false, QSize(90, 70)));
}

void tst_CalendarGrid::imageLetsMouseThrough()
{
    PressRecorder form;
    form.resize(60, 60);
    auto *image = new TImage(&form);
    image->setGeometry(form.rect());
    image->SetPicture(filledPixmap(QSize(60, 60), Qt::red));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Sent to the window, so Qt picks the widget under the mouse as it does for a user.
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(form.presses, 1);
}

KR_TEST_MAIN(tst_CalendarGrid)
#include "tst_calendargrid.moc"
