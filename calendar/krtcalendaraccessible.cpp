// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krtcalendaraccessible.h"

#include "krtcalendar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <utility>

namespace kr {

namespace {

constexpr int gridColumns = 7;
// A header row of weekday names over six week rows, as the grid paints them.
constexpr int gridRows = 7;

// Column of the first day of the grid's month, counted from the StartOfWeek column.
int firstDayColumn(const TCalendar *grid)
{
    // QDate counts Monday 1 to Sunday 7; StartOfWeek counts Sunday as 0.
    const int weekday = QDate(grid->Year(), grid->Month(), 1).dayOfWeek() % 7;
    return (weekday - grid->StartOfWeek() + gridColumns) % gridColumns;
}

QDate shownDate(const TCalendar *grid)
{
    return QDate(grid->Year(), grid->Month(), grid->Day());
}

// Cells are told apart by a key: header cells by column, day cells by their date (so a
// new day is a new object and screen readers speak it even at the same place of another
// month), cells without a day by their place.
qint64 headerKey(int column) { return -1 - column; }
qint64 emptyKey(int index) { return -100 - index; }
bool isHeaderKey(qint64 key) { return key <= -1 && key >= -gridColumns; }
bool isDayKey(qint64 key) { return key > 0; }

class CalendarAccessible;

// Grids someone asked about: their moves are reported even while Qt's own accessibility
// is off (a test's update handler, a bridge that queried the grid).
QSet<const QObject *> &watchedGrids()
{
    static QSet<const QObject *> grids;
    return grids;
}

/// One cell of the grid: a weekday name, a day of the shown month, or an empty place.
class CalendarCell : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    CalendarCell(TCalendar *grid, qint64 key)
        : m_grid(grid)
        , m_key(key)
    {
    }

    QDate date() const { return isDayKey(m_key) ? QDate::fromJulianDay(m_key) : QDate(); }

    // Place in the table, or -1 when the cell's day is not in the shown month.
    int index() const
    {
        if (!m_grid)
            return -1;
        if (isHeaderKey(m_key))
            return int(-1 - m_key);
        if (!isDayKey(m_key))
            return int(-100 - m_key);
        const QDate day = date();
        if (day.year() != m_grid->Year() || day.month() != m_grid->Month())
            return -1;
        return gridColumns + firstDayColumn(m_grid) + day.day() - 1;
    }

    bool isValid() const override { return m_grid && index() >= 0; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_grid ? m_grid->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_grid ? QAccessible::queryAccessibleInterface(m_grid) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return QString();
        if (isHeaderKey(m_key)) {
            const int weekday = (m_grid->StartOfWeek() + index()) % gridColumns;
            return m_grid->locale().dayName(weekday == 0 ? 7 : weekday, QLocale::LongFormat);
        }
        const QDate day = date();
        return day.isValid() ? m_grid->locale().toString(day, QLocale::LongFormat) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override;

    QAccessible::Role role() const override
    {
        return isHeaderKey(m_key) ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !m_grid->isVisible();
        state.disabled = !m_grid->isEnabled();
        if (isDayKey(m_key)) {
            // A day outside the grid's range is there, but unavailable: it cannot be picked.
            if (!m_grid->holds(date())) {
                state.disabled = true;
                return state;
            }
            state.selectable = true;
            state.focusable = true;
            if (date() == shownDate(m_grid)) {
                state.selected = true;
                state.focused = m_grid->hasFocus();
            }
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return isDayKey(m_key) && m_grid && date() == shownDate(m_grid); }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return isValid() ? index() % gridColumns : -1; }
    int rowIndex() const override { return isValid() ? index() / gridColumns : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    qint64 key() const { return m_key; }

private:
    QPointer<TCalendar> m_grid;
    qint64 m_key;
};

/// The month grid as a table of cells. Cells are made when first asked for and kept in
/// Qt's accessibility cache until the grid goes or their month is no longer shown.
class CalendarAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit CalendarAccessible(TCalendar *grid)
        : QAccessibleWidget(grid, QAccessible::Table)
        , m_announced(shownDate(grid))
    {
        // The grid may get the focus before anyone asked for this interface: announce the
        // day once the focus change has been reported for the grid itself.
        m_watched = grid;
        watchedGrids().insert(grid);
        m_focusWatcher.reset(new FocusWatcher(this));
        grid->installEventFilter(m_focusWatcher.get());
        if (grid->hasFocus())
            announceFocusLater();
    }

    ~CalendarAccessible() override
    {
        watchedGrids().remove(m_watched);
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    TCalendar *grid() const { return static_cast<TCalendar *>(widget()); }

    CalendarCell *cellFor(qint64 key) const
    {
        if (const QAccessible::Id id = m_cells.value(key))
            return static_cast<CalendarCell *>(QAccessible::accessibleInterface(id));
        auto *cell = new CalendarCell(grid(), key);
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    CalendarCell *cellAtIndex(int index) const
    {
        if (index < 0 || index >= gridRows * gridColumns)
            return nullptr;
        if (index < gridColumns)
            return cellFor(headerKey(index));
        const int day = index - gridColumns - firstDayColumn(grid()) + 1;
        const QDate shown = shownDate(grid());
        if (day < 1 || day > shown.daysInMonth())
            return cellFor(emptyKey(index));
        return cellFor(QDate(shown.year(), shown.month(), day).toJulianDay());
    }

    CalendarCell *selectedCell() const
    {
        return cellFor(shownDate(grid()).toJulianDay());
    }

    // Cell rectangle in grid coordinates: columns as the grid places its days (so a
    // mirrored grid stays right), rows at the grid's even split of its height.
    QRect cellRect(int index) const
    {
        const TCalendar *g = grid();
        const int row = index / gridColumns;
        const int column = index % gridColumns;
        // Any month has a day in every column within its first 28 days.
        const int first = firstDayColumn(g);
        const int day = (column - first + gridColumns) % gridColumns + 1;
        const QRect dayCell = g->dayRect(day);
        const int top = row * g->height() / gridRows;
        const int bottom = (row + 1) * g->height() / gridRows;
        return QRect(dayCell.left(), top, dayCell.width(), bottom - top);
    }

    // The grid's date moved: selection (and focus) go to the new day's cell.
    void dateChanged()
    {
        const QDate now = shownDate(grid());
        const QDate before = std::exchange(m_announced, now);
        if (now == before)
            return;
        if (before.year() != now.year() || before.month() != now.month()) {
            dropCellsOutsideMonth();
            QAccessibleTableModelChangeEvent change(grid(), QAccessibleTableModelChangeEvent::DataChanged);
            change.setFirstRow(1);
            change.setLastRow(gridRows - 1);
            change.setFirstColumn(0);
            change.setLastColumn(gridColumns - 1);
            QAccessible::updateAccessibility(&change);
        } else if (before.isValid()) {
            QAccessibleEvent removed(cellFor(before.toJulianDay()), QAccessible::SelectionRemove);
            QAccessible::updateAccessibility(&removed);
        }
        announce(grid()->hasFocus());
    }

    void announce(bool withFocus)
    {
        CalendarCell *cell = selectedCell();
        QAccessibleEvent selection(cell, QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
        if (withFocus) {
            QAccessibleEvent focus(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }

    void announceFocusLater()
    {
        QPointer<TCalendar> target(grid());
        QTimer::singleShot(0, grid(), [target] {
            if (!target || !target->hasFocus())
                return;
            if (auto *self = dynamic_cast<CalendarAccessible *>(QAccessible::queryAccessibleInterface(target)))
                self->announce(true);
        });
    }

    // QAccessibleInterface
    int childCount() const override { return gridRows * gridColumns; }
    QAccessibleInterface *child(int index) const override { return cellAtIndex(index); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *cell = dynamic_cast<const CalendarCell *>(child);
        return cell && cell->isValid() && cell->parent() == this ? cell->index() : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = grid()->mapFromGlobal(QPoint(x, y));
        for (int index = 0; index < childCount(); ++index) {
            if (cellRect(index).contains(local))
                return cellAtIndex(index);
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        return grid()->hasFocus() ? selectedCell() : nullptr;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || row >= gridRows || column < 0 || column >= gridColumns)
            return nullptr;
        return cellAtIndex(row * gridColumns + column);
    }
    int selectedCellCount() const override { return 1; }
    QList<QAccessibleInterface *> selectedCells() const override { return { selectedCell() }; }
    QString columnDescription(int column) const override
    {
        QAccessibleInterface *header = cellAt(0, column);
        return header ? header->text(QAccessible::Name) : QString();
    }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return gridColumns; }
    int rowCount() const override { return gridRows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    class FocusWatcher : public QObject
    {
    public:
        explicit FocusWatcher(CalendarAccessible *owner) : m_owner(owner) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::FocusIn)
                m_owner->announceFocusLater();
            return false;
        }

    private:
        CalendarAccessible *m_owner;
    };

    void dropCellsOutsideMonth()
    {
        for (auto it = m_cells.begin(); it != m_cells.end();) {
            if (isDayKey(it.key())) {
                const QDate day = QDate::fromJulianDay(it.key());
                if (day.year() != grid()->Year() || day.month() != grid()->Month()) {
                    QAccessible::deleteAccessibleInterface(it.value());
                    it = m_cells.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }

    mutable QHash<qint64, QAccessible::Id> m_cells;
    QDate m_announced;
    const QObject *m_watched = nullptr; // only a key: the grid may be gone already
    std::unique_ptr<FocusWatcher> m_focusWatcher;
};

QRect CalendarCell::rect() const
{
    if (!isValid())
        return QRect();
    auto *table = dynamic_cast<CalendarAccessible *>(parent());
    if (!table)
        return QRect();
    const QRect local = table->cellRect(index());
    return QRect(m_grid->mapToGlobal(local.topLeft()), local.size());
}

QList<QAccessibleInterface *> CalendarCell::columnHeaderCells() const
{
    if (!isValid() || isHeaderKey(m_key))
        return {};
    auto *table = dynamic_cast<CalendarAccessible *>(parent());
    return table ? QList<QAccessibleInterface *> { table->cellAt(0, columnIndex()) } : QList<QAccessibleInterface *> {};
}

QAccessibleInterface *calendarFactory(const QString &className, QObject *object)
{
    if (object && object->isWidgetType() && className == QLatin1String("kr::TCalendar"))
        return new CalendarAccessible(static_cast<TCalendar *>(object));
    return nullptr;
}

} // namespace

void installCalendarAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(calendarFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void calendarDateChanged(TCalendar *grid)
{
    if (!grid || (!QAccessible::isActive() && !watchedGrids().contains(grid)))
        return;
    if (auto *table = dynamic_cast<CalendarAccessible *>(QAccessible::queryAccessibleInterface(grid)))
        table->dateChanged();
}

} // namespace kr
