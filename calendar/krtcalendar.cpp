// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krtcalendar.h"

#include "krgraphiccontrol.h"
#include "krtcalendaraccessible.h"
#include "krgraphics.h"
#include "krqtcompat.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QStaticText>

#include <optional>
#include <vector>

namespace kr {

// Texts kept laid out per font; the grid draws two fonts (header and days), and a change
// of font, locale or anything else just adds texts until the next clean-out.
class TCalendarTexts
{
public:
    const QStaticText &text(const QString &string, const QFont &font)
    {
        Slot *slot = &slotFor(font);
        auto it = slot->texts.find(string);
        if (it == slot->texts.end()) {
            if (slot->texts.size() >= maxTexts)
                slot->texts.clear();
            QStaticText laidOut(string);
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.prepare(QTransform(), font);
            it = slot->texts.insert(string, laidOut);
        }
        return *it;
    }

    /// How much of its colour a digit in \a font gives its most covered pixel where the
    /// grid draws it (at a whole pixel): 1 where a stroke covers a pixel, less where smoothed
    /// strokes are thinner; the least over the ten digits.
    qreal ink(const QFont &font)
    {
        Slot &slot = slotFor(font);
        if (slot.ink < 0)
            slot.ink = measureInk(font);
        return slot.ink;
    }

    /// The font of the header's day names in a grid of \a font: what \a fit gives for the
    /// locale, the room of a column and the screen's resolution, kept while they stay.
    template<typename Fit>
    QFont headerFont(const QFont &font, const QLocale &locale, int room, int dpi, Fit fit)
    {
        Slot &slot = slotFor(font);
        if (!slot.header || slot.header->locale != locale || slot.header->room != room || slot.header->dpi != dpi)
            slot.header = HeaderFont{locale, room, dpi, fit()};
        return slot.header->font;
    }

private:
    static constexpr int maxSlots = 4;
    static constexpr int maxTexts = 128;
    struct HeaderFont {
        QLocale locale;
        int room;
        int dpi;
        QFont font;
    };
    struct Slot {
        QFont font;
        QHash<QString, QStaticText> texts;
        qreal ink = -1;
        std::optional<HeaderFont> header;
    };

    Slot &slotFor(const QFont &font)
    {
        for (Slot &candidate : m_slots) {
            if (candidate.font == font)
                return candidate;
        }
        if (m_slots.size() >= maxSlots)
            m_slots.clear();
        m_slots.push_back({font, {}});
        return m_slots.back();
    }

    // Draws the digits black on white, each in a column of its own, and reads their
    // darkest pixels.
    static qreal measureInk(const QFont &font)
    {
        const QFontMetrics metrics(font);
        const int column = metrics.horizontalAdvance(QStringLiteral("00")) + 2;
        QImage image(column * 10, metrics.height() + 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int digit = 0; digit < 10; ++digit) {
            QStaticText text(QString(QChar(char16_t(u'0' + digit))));
            text.setTextFormat(Qt::PlainText);
            text.prepare(QTransform(), font);
            painter.drawStaticText(QPoint(digit * column + 1, 1), text);
        }
        painter.end();
        int faintest = 0;
        for (int digit = 0; digit < 10; ++digit) {
            int darkest = 255;
            for (int y = 0; y < image.height(); ++y)
                for (int x = digit * column; x < (digit + 1) * column; ++x)
                    darkest = qMin(darkest, qGray(image.pixel(x, y)));
            faintest = qMax(faintest, darkest);
        }
        return (255 - faintest) / 255.0;
    }

    std::vector<Slot> m_slots;
};

namespace {

// Everything a grid's frame shows depends on. Popups open again and again on the same
// month: the last frame drawn is kept, and a grid that would draw the same copies it.
struct GridFrameKey {
    QSize size;
    qreal ratio = 0;
    QImage::Format format = QImage::Format_Invalid;
    QRgb colour = 0, text = 0, ground = 0, selectedText = 0, selectedFill = 0;
    QFont font;
    int dpi = 0;
    QLocale locale;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    int startOfWeek = 0;
    QDate date;
    DateRange range;

    bool operator==(const GridFrameKey &other) const
    {
        return size == other.size && ratio == other.ratio && format == other.format && colour == other.colour
            && text == other.text && ground == other.ground && selectedText == other.selectedText
            && selectedFill == other.selectedFill && font == other.font && dpi == other.dpi
            && locale == other.locale && direction == other.direction && startOfWeek == other.startOfWeek
            && date == other.date && range == other.range;
    }
};

struct GridFrame {
    GridFrameKey key;
    QImage image;
};

// One frame for the process: the popup on screen is the one that opens again.
GridFrame &lastGridFrame()
{
    static GridFrame frame;
    return frame;
}

// Whether a painter moves by whole device pixels and does not scale: there a solid
// rectangle covers exactly the pixels a one-pixel pen line would, at a fraction of the cost
// (a popup draws a dozen lines in its first frame).
bool linesAsFills(const QPainter &painter)
{
    const QTransform device = painter.deviceTransform();
    return device.type() <= QTransform::TxTranslate && onWholeDevicePixels(device);
}

// Draws a laid-out text centred in a cell, at a whole pixel (as TCalendarTexts::ink
// measures it).
void drawCentred(QPainter &painter, const QRect &cell, const QStaticText &text)
{
    const QSizeF size = text.size();
    painter.drawStaticText(QPoint(cell.x() + qRound((cell.width() - size.width()) / 2),
                                  cell.y() + qRound((cell.height() - size.height()) / 2)),
                           text);
}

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
    if (!holds(m_date)) // only a broken clock or provider gets here
        m_date = QDate(2000, 1, 1);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent, m_color.alpha() == 255);
    // Before the first accessibility event: Qt keeps the interface it makes for that one.
    installCalendarAccessibility();
    setAccessibleName(tr("Calendar"));
    updateAccessibleDate();
}

TDateTime TCalendar::Date() const
{
    return QDateToDateTime(m_date);
}

void TCalendar::SetDate(TDateTime date)
{
    const QDate day = DateTimeToQDate(date);
    if (DateRange().contains(day))
        setQDate(m_range.bounded(day));
}

bool TCalendar::holds(const QDate &date) const
{
    return m_range.contains(date) && QDateToDateTime(date) != 0;
}

void TCalendar::SetDateRange(const DateRange &range)
{
    if (range == m_range)
        return;
    m_range = range;
    if (!setQDate(m_range.bounded(m_date)))
        update();
    // The cells' availability changed.
    calendarDateChanged(this);
}

void TCalendar::navigate(const QDate &target, bool byYear)
{
    if (!m_range.contains(target)) {
        const QDate nearest = m_range.bounded(target);
        const bool sameSpan = nearest.year() == target.year() && (byYear || nearest.month() == target.month());
        if (!sameSpan)
            return;
        setQDate(nearest);
        return;
    }
    setQDate(target);
}

void TCalendar::PrevYear()
{
    navigate(m_date.addYears(-1), true);
}

void TCalendar::NextYear()
{
    navigate(m_date.addYears(1), true);
}

void TCalendar::PrevMonth()
{
    navigate(m_date.addMonths(-1), false);
}

void TCalendar::NextMonth()
{
    navigate(m_date.addMonths(1), false);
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

int TCalendar::columnLeft(int edge) const
{
    // Spread the leftover pixels over the cells instead of leaving a gap at the edge.
    return edge * width() / columnCount;
}

QRect TCalendar::cellRect(int row, int column) const
{
    const int top = row * height() / rowCount;
    const int bottom = (row + 1) * height() / rowCount;
    QRect cell(columnLeft(column), top, columnLeft(column + 1) - columnLeft(column), bottom - top);
    // Right to left, the first weekday is the rightmost column: the mirror image, pixel
    // for pixel, of the left-to-right grid.
    if (isRightToLeft())
        cell.moveLeft(width() - cell.left() - cell.width());
    return cell;
}

int TCalendar::dayAt(const QPoint &pos) const
{
    if (!rect().contains(pos))
        return 0;
    int row = 0;
    while (row + 1 < rowCount && cellRect(row + 1, 0).top() <= pos.y())
        ++row;
    const int x = isRightToLeft() ? width() - 1 - pos.x() : pos.x();
    int column = 0;
    while (column + 1 < columnCount && columnLeft(column + 1) <= x)
        ++column;
    if (row == 0)
        return 0;
    const int day = (row - 1) * columnCount + column - firstDayColumn() + 1;
    return day >= 1 && day <= m_date.daysInMonth() ? day : 0;
}

bool TCalendar::setQDate(const QDate &date)
{
    if (!holds(date) || date == m_date)
        return false;
    m_date = date;
    updateAccessibleDate();
    update();
    Q_EMIT OnChange();
    return true;
}

void TCalendar::userSelect(const QDate &date)
{
    // An unavailable day is no pick: nothing happens, in the one-click layout too.
    if (!holds(date))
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
    // The description alone is not spoken: the day's cell takes selection and focus.
    calendarDateChanged(this);
}

TCalendar::Colours TCalendar::colours()
{
    // The grid paints its own background, so its text takes its colour from that
    // background rather than from the desktop palette: a dark theme's light text would
    // vanish on a light grid.
    // Thin smoothed digits show only part of their colour: the choice counts with what
    // their strongest pixels show, and a grid colour on which no text colour reads so is
    // shaded away from the text, just enough.
    const QPalette &pal = palette();
    const qreal ink = TextCache()->ink(font());
    Colours colours;
    colours.text = readableTextColor(m_color, pal.color(QPalette::Text), ink);
    colours.ground = fillForText(m_color, colours.text, ink);
    colours.selectedText = pal.color(QPalette::HighlightedText);
    colours.selectedFill = fillForText(pal.color(QPalette::Highlight), colours.selectedText, ink);
    return colours;
}

void TCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Colours colours = this->colours();
    // A grid that covers its cells and lands on whole device pixels is drawn into a picture
    // of the screen's own pixel format, which the next popup showing the same copies.
    const QPaintDevice *target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const QTransform device = painter.deviceTransform();
    if (!target || target->devType() != QInternal::Image || colours.ground.alpha() != 255
        || !onWholeDevicePixels(device)) {
        paintGrid(painter, colours);
        return;
    }
    GridFrameKey key;
    key.size = size();
    key.ratio = device.m11();
    key.format = static_cast<const QImage *>(target)->format();
    key.colour = m_color.rgba();
    key.text = colours.text.rgba();
    key.ground = colours.ground.rgba();
    key.selectedText = colours.selectedText.rgba();
    key.selectedFill = colours.selectedFill.rgba();
    key.font = font();
    key.dpi = logicalDpiY();
    key.locale = locale();
    key.direction = layoutDirection();
    key.startOfWeek = m_startOfWeek;
    key.date = m_date;
    key.range = m_range;
    GridFrame &frame = lastGridFrame();
    if (frame.image.isNull() || !(frame.key == key)) {
        const QSize pixels = size() * int(key.ratio);
        if (frame.image.size() != pixels || frame.image.format() != key.format)
            frame.image = QImage(pixels, key.format);
        frame.image.setDevicePixelRatio(key.ratio);
        frame.key = key;
        QPainter framePainter(&frame.image);
        paintGrid(framePainter, colours);
    }
    painter.drawImage(0, 0, frame.image);
}

void TCalendar::paintGrid(QPainter &painter, const Colours &colours)
{
    const QColor &text = colours.text;
    const QColor &ground = colours.ground;
    const QFont dayFont = font();
    painter.fillRect(rect(), ground);
    const QRect header(0, 0, width(), cellRect(1, 0).top());
    painter.fillRect(header, headerFill(text));

    painter.setPen(text);
    const QFont nameFont = headerFont();
    painter.setFont(nameFont);
    for (int column = 0; column < columnCount; ++column)
        drawCentred(painter, cellRect(0, column),
                    m_texts->text(shortDayName(locale(), (m_startOfWeek + column) % columnCount), nameFont));
    painter.setFont(dayFont);

    const QColor &selectedText = colours.selectedText;
    const QColor &selectedFill = colours.selectedFill;
    const int days = m_date.daysInMonth();
    // Days the range does not offer are drawn faint, in the grid's own colours.
    const QColor unavailable = blend(ground, text, 0.35);
    for (int day = 1; day <= days; ++day) {
        const QRect cell = dayRect(day);
        if (!holds(QDate(Year(), Month(), day))) {
            painter.setPen(unavailable);
            drawCentred(painter, cell, m_texts->text(dayNumber(day), dayFont));
            painter.setPen(text);
        } else if (day == m_date.day()) {
            painter.fillRect(cell, selectedFill);
            painter.setPen(selectedText);
            drawCentred(painter, cell, m_texts->text(dayNumber(day), dayFont));
            painter.setPen(text);
        } else {
            drawCentred(painter, cell, m_texts->text(dayNumber(day), dayFont));
        }
    }

    // Lines on the cell borders and round the grid, drawn last so the highlight keeps
    // its outline.
    const QColor lines = blend(ground, text, 0.25);
    painter.setPen(lines);
    const bool fills = linesAsFills(painter);
    for (int column = 1; column < columnCount; ++column) {
        const int x = isRightToLeft() ? width() - 1 - columnLeft(column) : columnLeft(column);
        if (fills)
            painter.fillRect(QRect(x, 0, 1, height()), lines);
        else
            painter.drawLine(x, 0, x, height() - 1);
    }
    for (int row = 1; row < rowCount; ++row) {
        const int y = cellRect(row, 0).top();
        if (fills)
            painter.fillRect(QRect(0, y, width(), 1), lines);
        else
            painter.drawLine(0, y, width() - 1, y);
    }
    if (fills) {
        for (const QRect &side : {QRect(0, 0, width(), 1), QRect(0, height() - 1, width(), 1), QRect(0, 0, 1, height()),
                                  QRect(width() - 1, 0, 1, height())})
            painter.fillRect(side, lines);
    } else {
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

QColor TCalendar::headerFill(const QColor &text) const
{
    // A shade of the grid's colour sets the header row apart. The weekday names are
    // small, and thin smoothed letters look lighter than their colour: keep a wide margin
    // above the least contrast, shading away from the text where the grid's colour is
    // a middle tone.
    constexpr qreal wanted = 7.0;
    const QColor toward = blend(m_color, text, 0.08);
    if (contrastRatio(text, toward) >= wanted)
        return toward;
    const QColor away = relativeLuminance(text) < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
    QColor fill = m_color;
    for (int step = 1; step <= 10 && contrastRatio(text, fill) < wanted; ++step)
        fill = blend(m_color, away, step * 0.05);
    return fill;
}

std::shared_ptr<TCalendarTexts> TCalendar::TextCache()
{
    if (!m_texts)
        m_texts = std::make_shared<TCalendarTexts>();
    return m_texts;
}

QFont TCalendar::headerFont() const
{
    // Short day names such as "Wed" can be wider than a column of the designed grid;
    // shrink the font for the header rather than let the names touch the lines. Measuring
    // the names costs more than the rest of the frame: every popup asks again.
    const int room = width() / columnCount - 4;
    const auto fit = [this, room] { return fittedHeaderFont(room); };
    return m_texts ? m_texts->headerFont(font(), locale(), room, logicalDpiY(), fit) : fit();
}

QFont TCalendar::fittedHeaderFont(int room) const
{
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int day = 0; day < columnCount; ++day)
        widest = qMax(widest, metrics.horizontalAdvance(shortDayName(locale(), day)));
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
    const QPoint pos = eventPosition(event);
    const int day = dayAt(pos);
    if (!day)
        return;
    const QPointer<QWidget> shownIn(window());
    userSelect(QDate(Year(), Month(), day));
    if (!shownIn || !shownIn->isVisible())
        ClickRest::afterClosingPress(event->button(), event->timestamp(), globalEventPosition(event));
}

void TCalendar::keyPressEvent(QKeyEvent *event)
{
    // The form owns the Ctrl and Alt combinations (year and month steps, closing).
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        event->ignore();
        return;
    }
    // Left and Right move on screen: right to left, the next day lies to the left.
    const int forward = isRightToLeft() ? -1 : 1;
    switch (event->key()) {
    case Qt::Key_Left: userSelect(m_date.addDays(-forward)); break;
    case Qt::Key_Right: userSelect(m_date.addDays(forward)); break;
    case Qt::Key_Up: userSelect(m_date.addDays(-7)); break;
    case Qt::Key_Down: userSelect(m_date.addDays(7)); break;
    // The month's first and last days the range offers.
    case Qt::Key_Home: userSelect(m_range.bounded(QDate(Year(), Month(), 1))); break;
    case Qt::Key_End: userSelect(m_range.bounded(QDate(Year(), Month(), m_date.daysInMonth()))); break;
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
    } else if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace kr
