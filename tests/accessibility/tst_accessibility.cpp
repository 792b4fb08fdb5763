// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// What a screen reader learns from the popup through Qt's accessibility interfaces: the
// names of its buttons and its title, the month grid as a table of days, the events that
// make each move of the selected day spoken, hit-testing through the background picture,
// the demo's captions naming their pickers, and the picker's text read run by run (over
// the accessibility bus too, when the bridge is live).
#include "krcalendar.h"
#include "krdatepick.h"
#include "mainform.h"
#include "pickerwindow.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAccessible>
#include <QtTest>
#include <memory>
#include <utility>
#ifdef KR_HAVE_DBUS
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

using namespace kr;
using namespace kr::test;

namespace {

// Records the accessibility events while it lives: (type, name of the object they are for,
// whether that object says it is focused, whether it says it is selected).
struct EventRecord {
    QAccessible::Event type;
    QString name;
    bool focused;
    bool selected;
};

class EventCapture
{
public:
    EventCapture()
    {
        s_current = this;
        QAccessible::installUpdateHandler(&EventCapture::handle);
    }
    ~EventCapture()
    {
        QAccessible::installUpdateHandler(nullptr);
        s_current = nullptr;
    }
    EventCapture(const EventCapture &) = delete;
    EventCapture &operator=(const EventCapture &) = delete;

    // Names of the objects that got an event of \a type, in order.
    QStringList namesOf(QAccessible::Event type) const
    {
        QStringList names;
        for (const EventRecord &record : records) {
            if (record.type == type)
                names << record.name;
        }
        return names;
    }
    void clear() { records.clear(); }

    QList<EventRecord> records;

private:
    static void handle(QAccessibleEvent *event)
    {
        if (!s_current)
            return;
        QAccessibleInterface *iface = event->accessibleInterface();
        if (!iface || !iface->isValid())
            return;
        const QAccessible::State state = iface->state();
        s_current->records.append({ event->type(), iface->text(QAccessible::Name), bool(state.focused),
                                    bool(state.selected) });
    }
    static EventCapture *s_current;
};
EventCapture *EventCapture::s_current = nullptr;

QAccessibleInterface *accessibleOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString longDate(const QDate &date)
{
    return QLocale::c().toString(date, QLocale::LongFormat);
}

QPoint globalCentre(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// Opens the picker's popup with F4 and runs \a step inside it; returns the modal result
// the step left (the popup is cancelled if it is still open).
void withPopup(PickerWindow &w, const std::function<void(TFKRCalendar *)> &step)
{
    int opened = 0;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *popup = qobject_cast<TFKRCalendar *>(modal)) {
            ++opened;
            step(popup);
        }
    });
    QTest::keyClick(w.picker, Qt::Key_F4);
    QCOMPARE(opened, 1);
}

#ifdef KR_HAVE_DBUS
// A widget's text as a screen reader reads it: over the accessibility bus, from a bus
// connection of its own, through the text interface of AT-SPI that Qt's bridge serves.
class AtSpiText
{
public:
    // The widget is found on the bus by its accessible name, which must be unique.
    explicit AtSpiText(const QString &name)
    {
        // Where the accessibility bus is, and the name the bridge goes by on it.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
            QStringLiteral("GetAddress")));
        const QString address = reply.arguments().value(0).toString();
        if (address.isEmpty())
            return;
        m_bus = QDBusConnection::connectToBus(address, QStringLiteral("kr-atspi-reader"));
        // The bridge is another connection this process holds on that bus: the one that
        // serves the widget.
        const QDBusMessage names = m_bus.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames")));
        const QStringList all = names.arguments().value(0).toStringList();
        for (const QString &service : all) {
            if (!service.startsWith(QLatin1Char(':')) || service == m_bus.baseService())
                continue;
            QDBusMessage pid = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("GetConnectionUnixProcessID"));
            pid.setArguments({service});
            if (m_bus.call(pid).arguments().value(0).toLongLong() != QCoreApplication::applicationPid())
                continue;
            m_service = service;
            m_path = find(QStringLiteral("/org/a11y/atspi/accessible/root"), name, 0);
            if (!m_path.isEmpty())
                return;
        }
    }
    ~AtSpiText() { QDBusConnection::disconnectFromBus(QStringLiteral("kr-atspi-reader")); }
    AtSpiText(const AtSpiText &) = delete;
    AtSpiText &operator=(const AtSpiText &) = delete;

    bool isConnected() const { return m_bus.isConnected() && !m_service.isEmpty() && !m_path.isEmpty(); }

    int characterCount()
    {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                        {QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("CharacterCount")});
        return reply.arguments().value(0).value<QDBusVariant>().variant().toInt();
    }
    // GetAttributeRun(offset, includeDefaults) answers the attributes, start and end.
    QDBusMessage attributeRun(int offset)
    {
        return call(QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetAttributeRun"), {offset, false});
    }

private:
    // The path of the object named \a name below \a path, walking the tree as a screen
    // reader does; empty if there is none.
    QString find(const QString &path, const QString &name, int depth)
    {
        if (depth > 4)
            return QString();
        const QDBusMessage named = call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                        {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")});
        if (named.arguments().value(0).value<QDBusVariant>().variant().toString() == name)
            return path;
        const QDBusMessage children = call(path, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"), {});
        const QDBusArgument list = children.arguments().value(0).value<QDBusArgument>();
        QStringList paths;
        list.beginArray();
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath child;
            list.beginStructure();
            list >> service >> child;
            list.endStructure();
            paths << child.path();
        }
        list.endArray();
        for (const QString &child : std::as_const(paths)) {
            const QString found = find(child, name, depth + 1);
            if (!found.isEmpty())
                return found;
        }
        return QString();
    }

    QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments)
    {
        return call(m_path, interface, method, arguments);
    }
    // Calls a method of an object of this program and waits for the answer while the
    // program, which serves it, goes on running its event loop.
    QDBusMessage call(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(m_service, path, interface, method);
        message.setArguments(arguments);
        QDBusPendingCallWatcher watcher(m_bus.asyncCall(message, 20000));
        if (!QTest::qWaitFor([&watcher] { return watcher.isFinished(); }, 20000))
            return QDBusMessage();
        return watcher.reply();
    }

    QString m_path;
    QString m_service;
    QDBusConnection m_bus{QString()};
};
#endif

} // namespace

class tst_Accessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void firstPickerIsReadAsAPicker(); // first: no picker may exist before it
    void constructionKeepsOnlyHeardInterfaces_data();
    void constructionKeepsOnlyHeardInterfaces();
    void buttonsAreNamedByTheirHints_data();
    void buttonsAreNamedByTheirHints();
    void smallCrossIsNamed();
    void buttonsArePressableWithoutFocus_data();
    void buttonsArePressableWithoutFocus();
    void popupTitleSaysMonthAndYear();
    void gridIsTableOfDays_data();
    void gridIsTableOfDays();
    void movesUpdateTheCells_data();
    void movesUpdateTheCells();
    void movesAreAnnounced_data();
    void movesAreAnnounced();
    void focusOnOpeningGoesToTheDay();
    void hitTestingPassesThroughTheBackground_data();
    void hitTestingPassesThroughTheBackground();
    void demoCaptionsNameTheirPickers_data();
    void demoCaptionsNameTheirPickers();
    void textRunsHoldEveryCharacter_data();
    void textRunsHoldEveryCharacter();
};

void tst_Accessibility::initTestCase()
{
    setTodayProvider([] { return QDate(2024, 3, 15); });
}

void tst_Accessibility::cleanupTestCase()
{
    setTodayProvider({});
}

void tst_Accessibility::firstPickerIsReadAsAPicker()
{
    // GIVEN the first picker the program makes (Qt keeps the interface it builds for an
    // object's first announcement, and a line edit announces its text while it is built)
    PickerWindow w;
    w.picker->SetText(QStringLiteral("7/4/2025"));
    // THEN a screen reader meets a picker: its button as its child, its text in one run
    QAccessibleInterface *iface = accessibleOf(w.picker);
    QVERIFY(iface);
    QVERIFY(iface->childCount() >= 1);
    QCOMPARE(iface->child(0)->role(), QAccessible::PushButton);
    int start = -1, end = -1;
    iface->textInterface()->attributes(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 8);
}

namespace {
// The interfaces announcements were made through, with the object each stands for.
QList<std::pair<QObject *, QAccessible::Id>> announcedIds;
void recordAnnouncedId(QAccessibleEvent *event)
{
    if (QAccessibleInterface *iface = event->accessibleInterface())
        announcedIds.append({ iface->object(), QAccessible::uniqueId(iface) });
}
} // namespace

void tst_Accessibility::constructionKeepsOnlyHeardInterfaces_data()
{
    QTest::addColumn<bool>("listening");
    QTest::newRow("nobody listens") << false;
    QTest::newRow("a screen reader listens") << true;
}

void tst_Accessibility::constructionKeepsOnlyHeardInterfaces()
{
    QFETCH(bool, listening);
    if (QAccessible::isActive() != listening)
        KR_SKIP(listening ? "only a live bridge listens: tst_accessibility_live runs this row"
                          : "the live bridge listens throughout: the offscreen run covers this row");
    // GIVEN a picker built while a screen reader listens or not, its announcements recorded
    announcedIds.clear();
    QAccessible::installUpdateHandler(&recordAnnouncedId);
    auto picker = std::make_unique<TKRDatePicker>();
    QAccessible::installUpdateHandler(nullptr);
    // THEN what a listening reader was told of the picker stays there for it to ask, and
    // nothing announced while nobody listened is kept (Qt 6.8 shows such announcements to
    // an update handler too; Qt 6.4 and 5 show it none)
    QList<QAccessible::Id> ofPicker;
    for (const auto &announced : std::as_const(announcedIds)) {
        if (announced.first == picker.get())
            ofPicker << announced.second;
    }
    if (listening)
        QVERIFY(!ofPicker.isEmpty());
    for (QAccessible::Id id : std::as_const(ofPicker)) {
        QAccessibleInterface *told = QAccessible::accessibleInterface(id);
        if (listening) {
            QVERIFY(told && told->isValid());
            QCOMPARE(told->role(), QAccessible::EditableText);
        } else {
            QVERIFY(!told);
        }
    }
    // AND a later query meets a picker, its button its child, either way
    QAccessibleInterface *iface = accessibleOf(picker.get());
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(iface->childCount(), 1);
    QCOMPARE(iface->child(0)->role(), QAccessible::PushButton);
    // AND the text a program writes reaches it
    picker->SetText(QStringLiteral("7/4/2025"));
    QCOMPARE(accessibleOf(picker.get())->text(QAccessible::Value), QStringLiteral("7/4/2025"));
}

void tst_Accessibility::buttonsAreNamedByTheirHints_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("defaultName");

    QTest::newRow("year back") << "BtnLeftY" << "Previous year";
    QTest::newRow("month back") << "BtnLeftM" << "Previous month";
    QTest::newRow("month on") << "BtnRightM" << "Next month";
    QTest::newRow("year on") << "BtnRightY" << "Next year";
    QTest::newRow("ok") << "BtnOk" << "Ok";
    QTest::newRow("cancel") << "BtnCancel" << "Cancel";
}

void tst_Accessibility::buttonsAreNamedByTheirHints()
{
    QFETCH(QString, button);
    QFETCH(QString, defaultName);

    // GIVEN a picker with its default hints, then one whose hints were translated
    for (const bool translated : { false, true }) {
        PickerWindow w;
        const QString expected = translated ? QStringLiteral("Übersetzt %1").arg(button) : defaultName;
        if (translated) {
            w.picker->BtnYearLeftHint = QStringLiteral("Übersetzt BtnLeftY");
            w.picker->BtnMonthLeftHint = QStringLiteral("Übersetzt BtnLeftM");
            w.picker->BtnMonthRightHint = QStringLiteral("Übersetzt BtnRightM");
            w.picker->BtnYearRightHint = QStringLiteral("Übersetzt BtnRightY");
            w.picker->BtnOkHint = QStringLiteral("Übersetzt BtnOk");
            w.picker->BtnCancelHint = QStringLiteral("Übersetzt BtnCancel");
        }
        // WHEN the popup is open THEN the button is a button named by its hint, said once
        withPopup(w, [&](TFKRCalendar *popup) {
            auto *target = popup->findChild<TSpeedButton *>(button);
            QVERIFY(target);
            QAccessibleInterface *iface = accessibleOf(target);
            QVERIFY(iface);
            QCOMPARE(iface->role(), QAccessible::Button);
            QCOMPARE(iface->text(QAccessible::Name), expected);
            QCOMPARE(iface->text(QAccessible::Description), QString());
            QVERIFY(!iface->state().invisible);
            QCOMPARE(iface->parent()->object(), popup);
        });
    }
}

void tst_Accessibility::smallCrossIsNamed()
{
    // GIVEN the one-click layout, whose only way out is the small cross
    PickerWindow w;
    w.picker->OneClickOnly = true;
    w.picker->BtnCancelHint = QStringLiteral("Close");
    withPopup(w, [&](TFKRCalendar *popup) {
        // THEN the cross is named like Cancel, and the hidden OK and Cancel say so
        QAccessibleInterface *cross = accessibleOf(popup->BtnCancel2);
        QCOMPARE(cross->text(QAccessible::Name), QStringLiteral("Close"));
        QVERIFY(!cross->state().invisible);
        QVERIFY(accessibleOf(popup->BtnOk)->state().invisible);
        QVERIFY(accessibleOf(popup->BtnCancel)->state().invisible);
    });
}

void tst_Accessibility::buttonsArePressableWithoutFocus_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("shownAfter");
    QTest::addColumn<int>("result");

    QTest::newRow("year back") << "BtnLeftY" << QDate(2023, 3, 15) << int(mrNone);
    QTest::newRow("month back") << "BtnLeftM" << QDate(2024, 2, 15) << int(mrNone);
    QTest::newRow("month on") << "BtnRightM" << QDate(2024, 4, 15) << int(mrNone);
    QTest::newRow("year on") << "BtnRightY" << QDate(2025, 3, 15) << int(mrNone);
    QTest::newRow("ok") << "BtnOk" << QDate(2024, 3, 15) << int(mrOk);
    QTest::newRow("cancel") << "BtnCancel" << QDate(2024, 3, 15) << int(mrCancel);
}

void tst_Accessibility::buttonsArePressableWithoutFocus()
{
    QFETCH(QString, button);
    QFETCH(QDate, shownAfter);
    QFETCH(int, result);

    PickerWindow w;
    w.picker->setText(QStringLiteral("3/15/2024"));
    QSignalSpy textChanges(w.picker, &QLineEdit::textChanged);
    QDate shown;
    int resultAfter = -1;
    bool focusable = true;
    bool gridKeptFocus = false;
    withPopup(w, [&](TFKRCalendar *popup) {
        auto *target = popup->findChild<TSpeedButton *>(button);
        QVERIFY(target);
        QAccessibleInterface *iface = accessibleOf(target);
        QAccessibleActionInterface *actions = iface->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        focusable = iface->state().focusable;
        // WHEN a screen reader presses the button
        const QPointer<TFKRCalendar> alive(popup);
        actions->doAction(QAccessibleActionInterface::pressAction());
        // THEN it acts as a click, once, and the grid keeps the keyboard
        QVERIFY(alive);
        shown = DateTimeToQDate(popup->Cal1->Date());
        resultAfter = popup->isVisible() ? int(mrNone) : popup->ModalResult();
        gridKeptFocus = popup->isVisible() ? popup->Cal1->hasFocus() : true;
    });
    QVERIFY(!focusable);
    QVERIFY(gridKeptFocus);
    QCOMPARE(shown, shownAfter);
    QCOMPARE(resultAfter, result);
    // Confirming writes the shown day back (the same day here), cancelling leaves the text.
    QCOMPARE(w.picker->Text(), QStringLiteral("3/15/2024"));
    QVERIFY(result == mrOk || textChanges.isEmpty());
}

void tst_Accessibility::popupTitleSaysMonthAndYear()
{
    PickerWindow w;
    w.picker->setText(QStringLiteral("12/31/2024"));
    QStringList names;
    QStringList announced;
    withPopup(w, [&](TFKRCalendar *popup) {
        QAccessibleInterface *iface = accessibleOf(popup);
        QCOMPARE(iface->role(), QAccessible::Dialog);
        names << iface->text(QAccessible::Name);
        // WHEN the month changes THEN the name follows, with an event a reader hears
        EventCapture events;
        QTest::keyClick(popup->Cal1, Qt::Key_Right, Qt::ControlModifier);
        names << iface->text(QAccessible::Name);
        announced = events.namesOf(QAccessible::NameChanged);
    });
    QCOMPARE(names, QStringList({ QStringLiteral("December 2024"), QStringLiteral("January 2025") }));
    if (!QAccessible::isActive())
        KR_SKIP("Qt reports accessibility events only with a live bridge: tst_accessibility_live runs this");
    QVERIFY2(announced.contains(QStringLiteral("January 2025")), qPrintable(announced.join(QLatin1Char('|'))));
}

void tst_Accessibility::gridIsTableOfDays_data()
{
    QTest::addColumn<int>("startOfWeek");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("firstHeader");

    // 1 March 2024 is a Friday.
    QTest::newRow("sunday first") << 0 << QDate(2024, 3, 15) << 3 << 5 << "Sunday";
    QTest::newRow("monday first") << 1 << QDate(2024, 3, 15) << 3 << 4 << "Monday";
    QTest::newRow("saturday first, 1st") << 6 << QDate(2024, 3, 1) << 1 << 6 << "Saturday";
    QTest::newRow("last day, sixth row") << 0 << QDate(2024, 3, 31) << 6 << 0 << "Sunday";
}

void tst_Accessibility::gridIsTableOfDays()
{
    QFETCH(int, startOfWeek);
    QFETCH(QDate, date);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, firstHeader);

    PickerWindow w;
    w.picker->SetStartOfWeek(startOfWeek);
    w.picker->setText(QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year()));
    withPopup(w, [&](TFKRCalendar *popup) {
        QAccessibleInterface *grid = accessibleOf(popup->Cal1);
        QCOMPARE(grid->role(), QAccessible::Table);
        QAccessibleTableInterface *table = grid->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 7);
        QCOMPARE(table->columnCount(), 7);
        QCOMPARE(grid->childCount(), 49);

        // The header row names the weekdays in full.
        QAccessibleInterface *header = table->cellAt(0, 0);
        QCOMPARE(header->role(), QAccessible::ColumnHeader);
        QCOMPARE(header->text(QAccessible::Name), firstHeader);
        QCOMPARE(table->columnDescription(0), firstHeader);

        // The selected day's cell: its full date, selected and focused, where it is drawn.
        QAccessibleInterface *cell = table->cellAt(row, column);
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), longDate(date));
        QVERIFY(cell->state().selected);
        QVERIFY(cell->state().focused);
        QCOMPARE(cell->rect(), QRect(popup->Cal1->mapToGlobal(popup->Cal1->dayRect(date.day()).topLeft()),
                                     popup->Cal1->dayRect(date.day()).size()));
        QCOMPARE(grid->indexOfChild(cell), row * 7 + column);
        QCOMPARE(grid->child(row * 7 + column), cell);
        QCOMPARE(cell->parent(), grid);
        QCOMPARE(grid->focusChild(), cell);
        QCOMPARE(table->selectedCells(), QList<QAccessibleInterface *>({ cell }));
        QAccessibleTableCellInterface *cellInfo = cell->tableCellInterface();
        QVERIFY(cellInfo);
        QCOMPARE(cellInfo->rowIndex(), row);
        QCOMPARE(cellInfo->columnIndex(), column);
        QCOMPARE(cellInfo->columnHeaderCells().value(0)->text(QAccessible::Name),
                 table->cellAt(0, column)->text(QAccessible::Name));

        // Every other day is there, named and not selected; places without a day are empty.
        int days = 0;
        for (int r = 1; r < 7; ++r) {
            for (int c = 0; c < 7; ++c) {
                QAccessibleInterface *other = table->cellAt(r, c);
                const QString name = other->text(QAccessible::Name);
                if (name.isEmpty())
                    continue;
                ++days;
                QVERIFY2(other == cell || !other->state().selected, qPrintable(name));
            }
        }
        QCOMPARE(days, date.daysInMonth());
    });
}

void tst_Accessibility::movesUpdateTheCells_data()
{
    movesAreAnnounced_data();
}

void tst_Accessibility::movesUpdateTheCells()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QDate, after);

    PickerWindow w;
    w.picker->setText(QStringLiteral("3/15/2024"));
    QString focusChild;
    QStringList selectedNames;
    bool focused = false;
    withPopup(w, [&](TFKRCalendar *popup) {
        // GIVEN the popup open on 15 March 2024
        QAccessibleInterface *grid = accessibleOf(popup->Cal1);
        // WHEN the user moves the selected day
        QTest::keyClick(popup->Cal1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // THEN the grid's focused child and its only selected cell are the new day
        if (QAccessibleInterface *child = grid->focusChild()) {
            focusChild = child->text(QAccessible::Name);
            focused = child->state().focused && child->state().selected;
        }
        for (int i = 0; i < grid->childCount(); ++i) {
            if (grid->child(i)->state().selected)
                selectedNames << grid->child(i)->text(QAccessible::Name);
        }
    });
    QCOMPARE(focusChild, longDate(after));
    QVERIFY(focused);
    QCOMPARE(selectedNames, QStringList({ longDate(after) }));
}

void tst_Accessibility::movesAreAnnounced_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QDate>("after");

    const int none = int(Qt::NoModifier);
    QTest::newRow("day on") << int(Qt::Key_Right) << none << QDate(2024, 3, 16);
    QTest::newRow("day back") << int(Qt::Key_Left) << none << QDate(2024, 3, 14);
    QTest::newRow("week on") << int(Qt::Key_Down) << none << QDate(2024, 3, 22);
    QTest::newRow("home") << int(Qt::Key_Home) << none << QDate(2024, 3, 1);
    QTest::newRow("end") << int(Qt::Key_End) << none << QDate(2024, 3, 31);
    QTest::newRow("page down") << int(Qt::Key_PageDown) << none << QDate(2024, 4, 15);
    QTest::newRow("ctrl+left, month") << int(Qt::Key_Left) << int(Qt::ControlModifier) << QDate(2024, 2, 15);
    QTest::newRow("alt+right, year") << int(Qt::Key_Right) << int(Qt::AltModifier) << QDate(2025, 3, 15);
}

void tst_Accessibility::movesAreAnnounced()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QDate, after);
    if (!QAccessible::isActive())
        KR_SKIP("Qt reports accessibility events only with a live bridge: tst_accessibility_live runs this");

    PickerWindow w;
    w.picker->setText(QStringLiteral("3/15/2024"));
    QList<EventRecord> focusEvents;
    QStringList selected;
    QStringList unselected;
    QString focusChild;
    withPopup(w, [&](TFKRCalendar *popup) {
        // GIVEN the popup open on 15 March 2024, a screen reader looking at the grid
        QVERIFY(accessibleOf(popup->Cal1));
        EventCapture events;
        // WHEN the user moves the selected day
        QTest::keyClick(popup->Cal1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // THEN the new day's cell gets the selection and the focus, named by its date
        for (const EventRecord &record : std::as_const(events.records)) {
            if (record.type == QAccessible::Focus)
                focusEvents << record;
            else if (record.type == QAccessible::Selection && record.selected)
                selected << record.name;
            else if (record.type == QAccessible::SelectionRemove && !record.selected)
                unselected << record.name;
        }
        if (QAccessibleInterface *child = accessibleOf(popup->Cal1)->focusChild())
            focusChild = child->text(QAccessible::Name);
    });
    QCOMPARE(focusEvents.size(), 1);
    QCOMPARE(focusEvents.first().name, longDate(after));
    QVERIFY(focusEvents.first().focused);
    QCOMPARE(selected, QStringList({ longDate(after) }));
    QCOMPARE(focusChild, longDate(after));
    // Within the month the old day says it lost the selection; another month's days are gone.
    if (after.month() == 3 && after.year() == 2024)
        QCOMPARE(unselected, QStringList({ longDate(QDate(2024, 3, 15)) }));
    else
        QVERIFY(unselected.isEmpty());
}

void tst_Accessibility::focusOnOpeningGoesToTheDay()
{
    if (!QAccessible::isActive())
        KR_SKIP("Qt reports accessibility events only with a live bridge: tst_accessibility_live runs this");
    PickerWindow w;
    w.picker->setText(QStringLiteral("3/15/2024"));
    EventCapture events;
    QString lastFocus;
    withPopup(w, [&](TFKRCalendar *popup) {
        // The day is announced after the grid itself got the focus, so it is said last.
        QTRY_VERIFY(!events.namesOf(QAccessible::Focus).isEmpty()
                    && events.namesOf(QAccessible::Focus).constLast() == longDate(QDate(2024, 3, 15)));
        lastFocus = events.namesOf(QAccessible::Focus).constLast();
        QVERIFY(popup->Cal1->hasFocus());
    });
    QCOMPARE(lastFocus, longDate(QDate(2024, 3, 15)));
}

void tst_Accessibility::hitTestingPassesThroughTheBackground_data()
{
    QTest::addColumn<QString>("target");

    QTest::newRow("ok") << "BtnOk";
    QTest::newRow("cancel") << "BtnCancel";
    QTest::newRow("year back") << "BtnLeftY";
    QTest::newRow("title") << "Label1";
    QTest::newRow("date") << "Label2";
    QTest::newRow("grid") << "Cal1";
}

void tst_Accessibility::hitTestingPassesThroughTheBackground()
{
    QFETCH(QString, target);

    PickerWindow w;
    w.picker->setText(QStringLiteral("3/15/2024"));
    withPopup(w, [&](TFKRCalendar *popup) {
        QAccessibleInterface *form = accessibleOf(popup);
        auto *widget = popup->findChild<QWidget *>(target);
        QVERIFY(widget);
        // The picture is there, as a graphic...
        QCOMPARE(accessibleOf(popup->Image1)->role(), QAccessible::Graphic);
        // ...but the pointer finds what lies on it.
        const QPoint point = target == QLatin1String("Cal1")
            ? popup->Cal1->mapToGlobal(popup->Cal1->dayRect(15).center())
            : globalCentre(widget);
        QAccessibleInterface *hit = form->childAt(point.x(), point.y());
        QVERIFY(hit);
        QCOMPARE(hit->object(), widget);
        if (target == QLatin1String("Cal1")) {
            QAccessibleInterface *cell = hit->childAt(point.x(), point.y());
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), longDate(QDate(2024, 3, 15)));
        }
        // Bare skin is nothing to find.
        const QPoint skin = popup->mapToGlobal(QPoint(2, 100));
        QAccessibleInterface *bare = form->childAt(skin.x(), skin.y());
        QVERIFY2(!bare || bare->object() != popup->Image1, "hit-testing found the background picture");
    });
}

void tst_Accessibility::demoCaptionsNameTheirPickers_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("secondCaption");

    QTest::newRow("1") << "KRDatePicker1" << "Label1" << "Label6";
    QTest::newRow("2") << "KRDatePicker2" << "Label2" << "Label8";
    QTest::newRow("3") << "KRDatePicker3" << "Label3" << "Label7";
    QTest::newRow("4") << "KRDatePicker4" << "Label4" << "Label9";
}

void tst_Accessibility::demoCaptionsNameTheirPickers()
{
    QFETCH(QString, picker);
    QFETCH(QString, caption);
    QFETCH(QString, secondCaption);

    TForm1 form;
    auto *field = form.findChild<TKRDatePicker *>(picker);
    auto *label = form.findChild<QLabel *>(caption);
    auto *second = form.findChild<QLabel *>(secondCaption);
    QVERIFY(field && label && second);
    QCOMPARE(label->buddy(), field);
    QCOMPARE(second->buddy(), field);
    QAccessibleInterface *iface = accessibleOf(field);
    QCOMPARE(iface->text(QAccessible::Name), label->text());
    // Both caption lines label the field.
    QList<QObject *> labels;
    const auto relations = iface->relations(QAccessible::Label);
    for (const auto &relation : relations)
        labels << relation.first->object();
    QVERIFY(labels.contains(label));
    QVERIFY(labels.contains(second));
}

void tst_Accessibility::textRunsHoldEveryCharacter_data()
{
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << false << QChar(u'/') << "7/4/2025";
    QTest::newRow("masked, dashes") << true << QChar(u'-') << "05-24-2025";
    QTest::newRow("masked, partly filled") << true << QChar(u'/') << "3/4";
    QTest::newRow("empty") << false << QChar(u'/') << "";
}

void tst_Accessibility::textRunsHoldEveryCharacter()
{
    QFETCH(bool, masked);
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    // GIVEN a picker holding a date, as after a pick in its popup
    PickerWindow w;
    w.picker->SetSep(separator);
    w.picker->SetMasked(masked);
    w.picker->SetText(text);
    QAccessibleTextInterface *textInterface = accessibleOf(w.picker)->textInterface();
    QVERIFY(textInterface);
    const int count = textInterface->characterCount();
    QCOMPARE(count, int(w.picker->text().size()));
    // THEN every character lies in a run of attributes: a screen reader builds the line it
    // speaks from the runs, and drops what no run holds
    for (int offset = 0; offset < count; ++offset) {
        int start = -1, end = -1;
        textInterface->attributes(offset, &start, &end);
        QVERIFY2(start <= offset && offset < end, qPrintable(QStringLiteral("offset %1: run %2-%3").arg(offset).arg(start).arg(end)));
    }
#ifdef KR_HAVE_DBUS
    // AND so it is read over the accessibility bus, offset by offset
    if (!QAccessible::isActive())
        KR_SKIP("the accessibility bus is read only with a live bridge: tst_accessibility_live runs this");
    w.picker->setAccessibleName(QStringLiteral("read run by run"));
    AtSpiText bus(w.picker->accessibleName());
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5's bridge lists no object of this program on the bus here (nor the popup probe's:
    // atspi_popup runs on Qt 6 only); its interface checks above still hold.
    if (!bus.isConnected())
        KR_SKIP("Qt 5's AT-SPI bridge serves no object on the accessibility bus here");
#endif
    QVERIFY2(bus.isConnected(), "the picker is not on the accessibility bus");
    QCOMPARE(bus.characterCount(), count);
    for (int offset = 0; offset < count; ++offset) {
        const QDBusMessage reply = bus.attributeRun(offset);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        const int start = reply.arguments().value(1).toInt();
        const int end = reply.arguments().value(2).toInt();
        QVERIFY2(start <= offset && offset < end, qPrintable(QStringLiteral("offset %1: run %2-%3 over the bus").arg(offset).arg(start).arg(end)));
    }
#endif
}

KR_TEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
