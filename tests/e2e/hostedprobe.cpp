// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// A window for tests/e2e/run_hosted.sh: pickers hosted by Qt's own machinery over a real
// SQLite file, with the library's real message box.
//   kr_hostedprobe --create FILE   writes the table "due" the scenario starts from
//   kr_hostedprobe FILE            the window: a QTableView over a QSqlTableModel of FILE
//                                  (OnManualSubmit, kr::DateItemDelegate), a QTableView over a
//                                  QStandardItemModel of QDate items (QStyledItemDelegate with
//                                  an editor factory of plain pickers), a picker bound to the
//                                  second last SQL row by a QDataWidgetMapper (AutoSubmit, with
//                                  kr::DateItemDelegate) and one bound to the last row by a
//                                  mapper with Qt's own delegate, a line edit, Save
//                                  (submitAll) and Quit
//   kr_hostedprobe --dump FILE     prints what FILE holds: "row <id> <sqlite type> <day>"
//
// The window traces one event per line on standard output, flushed at once; coordinates
// are global screen pixels:
//   geometry <name> <x> <y> <w> <h>  window (its client area), sql.<row> and std.<row> (the
//                                    date cells), field and plainField with their .FButton,
//                                    note, save, quit;
//                                    editor.FButton for each editor as it opens
//   ready                            the window is active: input can start
//   active window|popup|messagebox   a window of the program was activated
//   focus <name>                     the keyboard focus moved there (none: out of the program)
//   editor <sql|std> <row> open <x> <y> <w> <h>   a picker opened as the cell's editor...
//   editor <sql|std> <row> closed    ...and was deleted
//   text <field|plainField|editor.sql.N|editor.std.N> "<text>"   a picker's text changed
//   messagebox open <x> <y> <w> <h>  the message box is on the screen there
//   message "<text>"                 the invalid-date message is shown now...
//   message close                    ...and was closed
//   popup open <x> <y> <w> <h>       a picker's calendar popup was shown there, followed by
//   popup day <d> <x> <y> <w> <h>    every day cell of the month it shows, and by
//   popup ok <x> <y> <w> <h>         its OK button
//   popup exposed                    the popup is on the screen: clicks reach it
//   popup date "<text>"              the date the popup shows moved
//   popup close <result>             it was closed: 1 confirmed, 2 cancelled
//   value <sql|std> <row> <type> <value>   a commit changed the model's value (NULL for none)
//   saved ok | saved failed "<error>"      Save was clicked: submitAll's result
//   final std <row> <type> <value>   on Quit, what the item model holds, row by row
//   quit                             the program is about to end
#include "krcalendar.h"
#include "krdateitemdelegate.h"
#include "krdatepick.h"
#include "krmessage.h"
#include "testmain.h"
#include "traceformat.h"

#include <QApplication>
#include <QDataWidgetMapper>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemEditorFactory>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

const QString connectionName = QStringLiteral("hosted");

using kr::trace::quoted;
using kr::trace::rectFields;

void say(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}


QRect globalRect(const QWidget *widget, const QRect &local)
{
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

QRect globalRect(const QWidget *widget)
{
    return globalRect(widget, widget->rect());
}

// The drop-down button has no window: its place on the picker.
QRect buttonRect(const TCustomDatePicker *picker)
{
    return QRect(picker->mapToGlobal(picker->FButton->pos()), picker->FButton->size());
}

// "<type> <value>": a null value (or a null date) reads NULL.
QString valueFields(const QVariant &value)
{
    const QString type = value.isValid() ? QString::fromLatin1(value.typeName()) : QStringLiteral("none");
    if (!value.isValid() || value.isNull())
        return type + QStringLiteral(" NULL");
    if (value.userType() == QMetaType::QDate)
        return type + QLatin1Char(' ')
            + (value.toDate().isValid() ? value.toDate().toString(Qt::ISODate) : QStringLiteral("NULL"));
    return type + QLatin1Char(' ') + value.toString();
}

QSqlDatabase openDatabase(const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(file);
    if (!db.open())
        std::fprintf(
            stderr, "hostedprobe: cannot open %s: %s\n", qPrintable(file), qPrintable(db.lastError().text()));
    return db;
}

int createFile(const QString &file)
{
    int status = 1;
    {
        QSqlDatabase db = openDatabase(file);
        QSqlQuery query(db);
        if (db.isOpen() && query.exec(QStringLiteral("CREATE TABLE due (id INTEGER PRIMARY KEY, day DATE)"))
            && query.exec(QStringLiteral(
                "INSERT INTO due VALUES (1, '2024-03-05'), (2, '1999-12-31'), "
                "(3, '2024-07-04'), (4, '2010-10-10'), (5, '2024-01-15'), (6, NULL), "
                "(7, '2020-02-02'), (8, '2021-06-01'), (9, '2022-11-11'), (10, '2023-05-06')")))
            status = 0;
        else
            std::fprintf(stderr, "hostedprobe: %s\n", qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(connectionName);
    return status;
}

int dumpFile(const QString &file)
{
    int status = 1;
    {
        QSqlDatabase db = openDatabase(file);
        QSqlQuery query(db);
        if (db.isOpen() && query.exec(QStringLiteral("SELECT id, typeof(day), day FROM due ORDER BY id"))) {
            while (query.next()) {
                say(QStringLiteral("row %1 %2 %3")
                        .arg(query.value(0).toInt())
                        .arg(query.value(1).toString(),
                            query.value(2).isNull() ? QStringLiteral("NULL") : query.value(2).toString()));
            }
            status = 0;
        } else {
            std::fprintf(stderr, "hostedprobe: %s\n", qPrintable(query.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return status;
}

// Sees focus, windows, editors, popups and message boxes application-wide.
class Probe : public QObject
{
public:
    Probe(QWidget *window, QTableView *sqlView, QTableView *stdView, QList<TKRDatePicker *> fields,
        int dayColumn)
        : m_window(window)
        , m_sqlView(sqlView)
        , m_stdView(stdView)
        , m_fields(std::move(fields))
        , m_dayColumn(dayColumn)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { say(QStringLiteral("focus ") + nameOf(now)); });
        for (TKRDatePicker *field : std::as_const(m_fields)) {
            connect(field, &QLineEdit::textChanged, this, [field] {
                say(QStringLiteral("text %1 %2").arg(field->objectName(), quoted(field->Text())));
            });
        }
        followValues(sqlView, QStringLiteral("sql"));
        followValues(stdView, QStringLiteral("std"));
    }

    ~Probe() override { qApp->removeEventFilter(this); }

    void printGeometry() const
    {
        say(QStringLiteral("geometry window ") + rectFields(globalRect(m_window)));
        for (const auto &[view, name] :
            { std::pair(m_sqlView, QStringLiteral("sql")), std::pair(m_stdView, QStringLiteral("std")) }) {
            const int column = view == m_sqlView ? m_dayColumn : 0;
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const QRect cell = view->visualRect(view->model()->index(row, column));
                say(QStringLiteral("geometry %1.%2 %3")
                        .arg(name)
                        .arg(row)
                        .arg(rectFields(globalRect(view->viewport(), cell))));
            }
        }
        for (const TKRDatePicker *field : m_fields) {
            say(QStringLiteral("geometry %1 %2").arg(field->objectName(), rectFields(globalRect(field))));
            say(QStringLiteral("geometry %1.FButton %2")
                    .arg(field->objectName(), rectFields(buttonRect(field))));
        }
        for (const char *name : { "note", "save", "quit" }) {
            if (const auto *widget = m_window->findChild<QWidget *>(QLatin1String(name)))
                say(QStringLiteral("geometry %1 %2")
                        .arg(QLatin1String(name), rectFields(globalRect(widget))));
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            // A popup takes no activation: it is ready for clicks once it is on the screen.
            for (QWidget *popup : std::as_const(m_popups)) {
                if (popup->windowHandle() == watched && popup->windowHandle()->isExposed()
                    && !m_exposed.contains(popup)) {
                    m_exposed.insert(popup);
                    say(QStringLiteral("popup exposed"));
                }
            }
            return false;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        switch (event->type()) {
        case QEvent::ShowToParent:
            // Sent right after Show has been handled: by then the widget has its final size.
            if (auto *popup = qobject_cast<TFKRCalendar *>(widget))
                popupShown(popup);
            else if (qobject_cast<QMessageBox *>(widget))
                say(QStringLiteral("messagebox open ") + rectFields(widget->geometry()));
            else if (auto *picker = qobject_cast<TKRDatePicker *>(widget))
                editorShown(picker);
            break;
        case QEvent::Hide:
            m_exposed.remove(widget);
            if (m_popups.remove(widget))
                say(QStringLiteral("popup close %1").arg(static_cast<TFKRCalendar *>(widget)->ModalResult()));
            break;
        case QEvent::WindowActivate:
            if (widget->isWindow())
                say(QStringLiteral("active ") + windowName(widget));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void followValues(QTableView *view, const QString &name)
    {
        QAbstractItemModel *model = view->model();
        const int column = view == m_sqlView ? m_dayColumn : 0;
        connect(model, &QAbstractItemModel::dataChanged, this,
            [model, name, column](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (column < topLeft.column() || column > bottomRight.column())
                    return;
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                    say(QStringLiteral("value %1 %2 %3")
                            .arg(name)
                            .arg(row)
                            .arg(valueFields(model->data(model->index(row, column), Qt::EditRole))));
                }
            });
    }

    // An editor is a picker in a view's viewport; its row is where it sits.
    void editorShown(TKRDatePicker *picker)
    {
        if (m_editors.contains(picker))
            return;
        QTableView *view = nullptr;
        for (QTableView *candidate : { m_sqlView, m_stdView }) {
            if (picker->parentWidget() == candidate->viewport())
                view = candidate;
        }
        if (!view)
            return;
        const int row = view->indexAt(picker->geometry().center()).row();
        const QString which = view == m_sqlView ? QStringLiteral("sql") : QStringLiteral("std");
        const QString name = QStringLiteral("editor.%1.%2").arg(which).arg(row);
        m_editors.insert(picker, name);
        say(QStringLiteral("editor %1 %2 open %3").arg(which).arg(row).arg(rectFields(globalRect(picker))));
        say(QStringLiteral("geometry editor.FButton ") + rectFields(buttonRect(picker)));
        connect(picker, &QLineEdit::textChanged, this,
            [picker, name] { say(QStringLiteral("text %1 %2").arg(name, quoted(picker->Text()))); });
        connect(picker, &QObject::destroyed, this, [this, picker, which, row] {
            m_editors.remove(picker);
            say(QStringLiteral("editor %1 %2 closed").arg(which).arg(row));
        });
    }

    void popupShown(TFKRCalendar *popup)
    {
        m_popups.insert(popup);
        say(QStringLiteral("popup open ") + rectFields(popup->geometry()));
        const int days = TCustomDatePicker::DaysInMonth(popup->Cal1->Month(), popup->Cal1->Year());
        for (int day = 1; day <= days; ++day)
            say(QStringLiteral("popup day %1 %2")
                    .arg(day)
                    .arg(rectFields(globalRect(popup->Cal1, popup->Cal1->dayRect(day)))));
        say(QStringLiteral("popup ok ") + rectFields(globalRect(popup->BtnOk)));
        if (popup->windowHandle() && popup->windowHandle()->isExposed()) {
            m_exposed.insert(popup);
            say(QStringLiteral("popup exposed"));
        }
        // A popup is built afresh for each opening.
        connect(popup->Cal1, &kr::TCalendar::OnChange, popup,
            [popup] { say(QStringLiteral("popup date ") + quoted(popup->Label2->text())); });
    }

    QString windowName(const QWidget *window) const
    {
        if (window == m_window)
            return QStringLiteral("window");
        if (qobject_cast<const TFKRCalendar *>(window))
            return QStringLiteral("popup");
        if (qobject_cast<const QMessageBox *>(window))
            return QStringLiteral("messagebox");
        return QString::fromLatin1(window->metaObject()->className());
    }

    QString nameOf(QWidget *widget) const
    {
        if (!widget)
            return QStringLiteral("none");
        if (m_editors.contains(widget))
            return m_editors.value(widget);
        if (!widget->objectName().isEmpty() && widget->window() == m_window)
            return widget->objectName();
        return windowName(widget->window());
    }

    QWidget *m_window;
    QTableView *m_sqlView;
    QTableView *m_stdView;
    QList<TKRDatePicker *> m_fields;
    int m_dayColumn;
    QHash<const QObject *, QString> m_editors;
    QSet<QWidget *> m_popups;
    QSet<QWidget *> m_exposed;
};

int runWindow(QApplication &app, const QString &file)
{
    QSqlDatabase db = openDatabase(file);
    if (!db.isOpen())
        return 1;
    // The library's own message box, named in the trace as it opens and closes.
    kr::setMessageHandler([](const QString &text) {
        say(QStringLiteral("message ") + quoted(text));
        kr::showMessageBox(text);
        say(QStringLiteral("message close"));
    });

    int status = 0;
    {
        // (a) The SQLite table, saved on request, edited with the library's delegate.
        QSqlTableModel sqlModel(nullptr, db);
        sqlModel.setTable(QStringLiteral("due"));
        sqlModel.setEditStrategy(QSqlTableModel::OnManualSubmit);
        sqlModel.setSort(0, Qt::AscendingOrder);
        if (!sqlModel.select()) {
            std::fprintf(stderr, "hostedprobe: %s\n", qPrintable(sqlModel.lastError().text()));
            return 1;
        }
        const int dayColumn = sqlModel.fieldIndex(QStringLiteral("day"));
        kr::DateItemDelegate sqlDates;

        // (b) QDate items, edited as the README shows for Qt's own delegate.
        const QDate dates[] = { QDate(2024, 3, 5), QDate(1999, 12, 31), QDate(2024, 7, 4),
            QDate(2010, 10, 10), QDate(2024, 1, 15), QDate(2020, 2, 2), QDate(2015, 5, 5) };
        QStandardItemModel stdModel(int(std::size(dates)), 1);
        for (int row = 0; row < stdModel.rowCount(); ++row)
            stdModel.setData(stdModel.index(row, 0), dates[row]);
        QItemEditorFactory factory;
        factory.registerEditor(QMetaType::QDate, new QStandardItemEditorCreator<TKRDatePicker>());
        QStyledItemDelegate stdDelegate;
        stdDelegate.setItemEditorFactory(&factory);

        // (c) Form fields: one bound to the second last SQL row by a mapper with the
        // library's delegate, one to the last row by a mapper with Qt's own.
        QDataWidgetMapper mapper;
        kr::DateItemDelegate mapperDates;
        QDataWidgetMapper plainMapper;

        // The window goes before the models and delegates its views and mapper use.
        QWidget window;
        window.setWindowTitle(QStringLiteral("KR hosted probe"));
        auto *sqlView = new QTableView(&window);
        sqlView->setObjectName(QStringLiteral("sqlTable"));
        sqlView->setModel(&sqlModel);
        sqlView->setItemDelegateForColumn(dayColumn, &sqlDates);
        sqlView->setColumnHidden(sqlModel.fieldIndex(QStringLiteral("id")), true);
        sqlView->setColumnWidth(dayColumn, 160);
        auto *stdView = new QTableView(&window);
        stdView->setObjectName(QStringLiteral("stdTable"));
        stdView->setModel(&stdModel);
        stdView->setItemDelegate(&stdDelegate);
        stdView->setColumnWidth(0, 160);
        for (QTableView *view : { sqlView, stdView }) {
            view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            view->verticalHeader()->setDefaultSectionSize(28);
            view->setMinimumSize(240, 320);
        }

        auto *field = new TKRDatePicker(&window);
        field->setObjectName(QStringLiteral("field"));
        auto *plainField = new TKRDatePicker(&window);
        plainField->setObjectName(QStringLiteral("plainField"));
        auto *note = new QLineEdit(&window);
        note->setObjectName(QStringLiteral("note"));
        // (d) Save and Quit.
        auto *save = new QPushButton(QStringLiteral("Save"), &window);
        save->setObjectName(QStringLiteral("save"));
        auto *quit = new QPushButton(QStringLiteral("Quit"), &window);
        quit->setObjectName(QStringLiteral("quit"));
        mapper.setModel(&sqlModel);
        mapper.setItemDelegate(&mapperDates);
        mapper.setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
        mapper.addMapping(field, dayColumn);
        mapper.setCurrentIndex(sqlModel.rowCount() - 2);
        plainMapper.setModel(&sqlModel);
        plainMapper.setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
        plainMapper.addMapping(plainField, dayColumn);
        plainMapper.setCurrentIndex(sqlModel.rowCount() - 1);

        auto *layout = new QGridLayout(&window);
        layout->addWidget(sqlView, 0, 0, 1, 3);
        layout->addWidget(stdView, 0, 3, 1, 3);
        layout->addWidget(new QLabel(QStringLiteral("Due"), &window), 1, 0);
        layout->addWidget(field, 1, 1);
        layout->addWidget(new QLabel(QStringLiteral("Note"), &window), 1, 2);
        layout->addWidget(note, 1, 3);
        layout->addWidget(save, 1, 4);
        layout->addWidget(quit, 1, 5);
        layout->addWidget(new QLabel(QStringLiteral("Plain"), &window), 2, 0);
        layout->addWidget(plainField, 2, 1);

        Probe probe(&window, sqlView, stdView, { field, plainField }, dayColumn);
        QObject::connect(save, &QPushButton::clicked, &window, [&sqlModel] {
            if (sqlModel.submitAll())
                say(QStringLiteral("saved ok"));
            else
                say(QStringLiteral("saved failed ") + quoted(sqlModel.lastError().text()));
        });
        QObject::connect(quit, &QPushButton::clicked, &window, [&stdModel, &app] {
            for (int row = 0; row < stdModel.rowCount(); ++row)
                say(QStringLiteral("final std %1 %2")
                        .arg(row)
                        .arg(valueFields(stdModel.data(stdModel.index(row, 0), Qt::EditRole))));
            say(QStringLiteral("quit"));
            app.quit();
        });

        window.move(40, 40);
        window.show();
        window.activateWindow();
        // Input can start once the window is on the screen and active.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!window.windowHandle() || !window.windowHandle()->isExposed() || !window.isActiveWindow())
                return;
            poll.stop();
            probe.printGeometry();
            say(QStringLiteral("ready"));
        });
        poll.start(20);
        status = app.exec();
    }
    kr::setMessageHandler({});
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    // The file modes need no display.
    if (argc == 3 && (qstrcmp(argv[1], "--create") == 0 || qstrcmp(argv[1], "--dump") == 0)) {
        QCoreApplication app(argc, argv);
        const QString file = QString::fromLocal8Bit(argv[2]);
        return qstrcmp(argv[1], "--create") == 0 ? createFile(file) : dumpFile(file);
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: kr_hostedprobe --create FILE | --dump FILE | FILE\n");
        return 2;
    }
    QApplication app(argc, argv);
    kr::test::pinEnvironment();
    return runWindow(app, QString::fromLocal8Bit(argv[1]));
}
