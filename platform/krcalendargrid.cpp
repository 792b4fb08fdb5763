// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krcalendargrid.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace kr {

namespace {

constexpr int columnCount = 7;
// The header row and six week rows: enough for a 31-day month starting on the last column.
constexpr int rowCount = 7;

// The short day names for column weekdays 0 (Sunday) to 6, kept across grids because a
// popup builds a new grid on every opening; rebuilt only when a grid's locale differs.
const QString &shortDayName(const QLocale &locale, int weekday)
{
    static QLocale cachedLocale;
    static QString names[columnCount];
    static bool filled = false;
    if (!filled || cachedLocale != locale) {
        for (int i = 0; i < columnCount; ++i)
            names[i] = locale.dayName(i == 0 ? 7 : i, QLocale::ShortFormat);
        cachedLocale = locale;
        filled = true;
    }
    return names[weekday];
}

const QString &dayNumber(int day)
{
    static const QString numbers[32] = {
        QString(),           QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("3"),
        QStringLiteral("4"),  QStringLiteral("5"),  QStringLiteral("6"),  QStringLiteral("7"),
        QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15"),
        QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("19"),
        QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23"),
        QStringLiteral("24"), QStringLiteral("25"), QStringLiteral("26"), QStringLiteral("27"),
        QStringLiteral("28"), QStringLiteral("29"), QStringLiteral("30"), QStringLiteral("31"),
    };
    return numbers[day];
}

bool inRange(const QDate &date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

QColor blend(const QColor &from, const QColor &to, qreal amount)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount);
}

} // namespace

TCalendar::TCalendar(QWidget *parent)
    : QWidget(parent)
    , m_date(DateTimeToQDate(kr::Date()))
    , m_color(palette().color(QPalette::Base))
{
    if (!inRange(m_date)) // only a broken clock or provider gets here
        m_date = QDate(2000, 1, 1);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent, m_color.alpha() == 255);
    setAccessibleName(tr("Calendar"));
    updateAccessibleDate();
}

TDateTime TCalendar::Date() const
{
    return QDateToDateTime(m_date);
}

void TCalendar::SetDate(TDateTime date)
{
    setQDate(DateTimeToQDate(date));
}

void TCalendar::PrevYear()
{
    if (Year() > 1)
        setQDate(m_date.addYears(-1));
}

void TCalendar::NextYear()
{
    if (Year() < 9999)
        setQDate(m_date.addYears(1));
}

void TCalendar::PrevMonth()
{
    if (Year() > 1 || Month() > 1)
        setQDate(m_date.addMonths(-1));
}

void TCalendar::NextMonth()
{
    if (Year() < 9999 || Month() < 12)
        setQDate(m_date.addMonths(1));
}

void TCalendar::SetStartOfWeek(int day)
{
    if (day < 0 || day >= columnCount || day == m_startOfWeek)
        return;
    m_startOfWeek = day;
    update();
}

void TCalendar::SetColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    setAttribute(Qt::WA_OpaquePaintEvent, m_color.alpha() == 255);
    update();
}

QRect TCalendar::dayRect(int day) const
{
    if (day < 1 || day > m_date.daysInMonth())
        return QRect();
    const int index = firstDayColumn() + day - 1;
    return cellRect(1 + index / columnCount, index % columnCount);
}

QSize TCalendar::sizeHint() const
{
    return QSize(186, 120);
}

QSize TCalendar::minimumSizeHint() const
{
    return QSize(columnCount * 12, rowCount * 10);
}

int TCalendar::firstDayColumn() const
{
    // QDate counts Monday 1 to Sunday 7; the columns count Sunday as 0.
    const int weekday = QDate(m_date.year(), m_date.month(), 1).dayOfWeek() % 7;
    return (weekday - m_startOfWeek + columnCount) % columnCount;
}

QRect TCalendar::cellRect(int row, int column) const
{
    // Spread the leftover pixels over the cells instead of leaving a gap at the edge.
    const int left = column * width() / columnCount;
    const int right = (column + 1) * width() / columnCount;
    const int top = row * height() / rowCount;
    const int bottom = (row + 1) * height() / rowCount;
    return QRect(left, top, right - left, bottom - top);
}

int TCalendar::dayAt(const QPoint &pos) const
{
    if (!rect().contains(pos))
        return 0;
    int row = 0;
    while (row + 1 < rowCount && cellRect(row + 1, 0).top() <= pos.y())
        ++row;
    int column = 0;
    while (column + 1 < columnCount && cellRect(0, column + 1).left() <= pos.x())
        ++column;
    if (row == 0)
        return 0;
    const int day = (row - 1) * columnCount + column - firstDayColumn() + 1;
    return day >= 1 && day <= m_date.daysInMonth() ? day : 0;
}

bool TCalendar::setQDate(const QDate &date)
{
    if (!inRange(date) || date == m_date)
        return false;
    m_date = date;
    updateAccessibleDate();
    update();
    Q_EMIT OnChange();
    return true;
}

void TCalendar::userSelect(const QDate &date)
{
    if (!inRange(date))
        return;
    // An OnClick handler may close the popup and delete the grid with it.
    const QPointer<TCalendar> alive(this);
    Q_EMIT OnClick();
    if (alive)
        setQDate(date);
}

void TCalendar::updateAccessibleDate()
{
    // Screen readers take the date from the description: the name stays "Calendar". Qt
    // sends the DescriptionChanged event itself when accessibility is active.
    setAccessibleDescription(locale().toString(m_date, QLocale::LongFormat));
}

void TCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &pal = palette();
    const QColor text = pal.color(QPalette::Text);

    painter.fillRect(rect(), m_color);
    const QRect header(0, 0, width(), cellRect(1, 0).top());
    painter.fillRect(header, blend(m_color, text, 0.08));

    painter.setPen(text);
    painter.setFont(headerFont());
    for (int column = 0; column < columnCount; ++column)
        painter.drawText(cellRect(0, column), Qt::AlignCenter,
                         shortDayName(locale(), (m_startOfWeek + column) % columnCount));
    painter.setFont(font());

    const int days = m_date.daysInMonth();
    for (int day = 1; day <= days; ++day) {
        const QRect cell = dayRect(day);
        if (day == m_date.day()) {
            painter.fillRect(cell, pal.color(QPalette::Highlight));
            painter.setPen(pal.color(QPalette::HighlightedText));
            painter.drawText(cell, Qt::AlignCenter, dayNumber(day));
            painter.setPen(text);
        } else {
            painter.drawText(cell, Qt::AlignCenter, dayNumber(day));
        }
    }

    // Lines on the cell borders and round the grid, drawn last so the highlight keeps
    // its outline.
    painter.setPen(blend(m_color, text, 0.25));
    for (int column = 1; column < columnCount; ++column) {
        const int x = cellRect(0, column).left();
        painter.drawLine(x, 0, x, height() - 1);
    }
    for (int row = 1; row < rowCount; ++row) {
        const int y = cellRect(row, 0).top();
        painter.drawLine(0, y, width() - 1, y);
    }
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QFont TCalendar::headerFont() const
{
    // Short day names such as "Wed" can be wider than a column of the designed grid;
    // shrink the font for the header rather than let the names touch the lines.
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int day = 0; day < columnCount; ++day)
        widest = qMax(widest, metrics.horizontalAdvance(shortDayName(locale(), day)));
    const int room = width() / columnCount - 4;
    QFont header = font();
    if (widest > room && room > 0) {
        const qreal size = header.pointSizeF() > 0 ? header.pointSizeF() : QFontInfo(header).pointSizeF();
        header.setPointSizeF(qMax(size * room / widest, size * 0.6));
    }
    return header;
}

void TCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QPoint pos = event->position().toPoint();
#else
    const QPoint pos = event->pos();
#endif
    if (const int day = dayAt(pos))
        userSelect(QDate(Year(), Month(), day));
}

void TCalendar::keyPressEvent(QKeyEvent *event)
{
    // The form owns the Ctrl and Alt combinations (year and month steps, closing).
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left: userSelect(m_date.addDays(-1)); break;
    case Qt::Key_Right: userSelect(m_date.addDays(1)); break;
    case Qt::Key_Up: userSelect(m_date.addDays(-7)); break;
    case Qt::Key_Down: userSelect(m_date.addDays(7)); break;
    case Qt::Key_Home: userSelect(QDate(Year(), Month(), 1)); break;
    case Qt::Key_End: userSelect(QDate(Year(), Month(), m_date.daysInMonth())); break;
    case Qt::Key_PageUp: PrevMonth(); break;
    case Qt::Key_PageDown: NextMonth(); break;
    default: event->ignore(); return;
    }
    event->accept();
}

void TCalendar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange) {
        updateAccessibleDate();
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace kr
