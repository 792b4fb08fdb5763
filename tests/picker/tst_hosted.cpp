// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The picker hosted by Qt's own machinery, with the real message box and its nested loop:
// item views (an editor factory, kr::DateItemDelegate), data-widget mappers, a real SQLite
// file, and windows and editors deleted while a message box or the popup runs. Nothing may
// touch a freed object, every impossible date is reported once, and no typo replaces a date
// a model holds.
#include "krdateitemdelegate.h"
#include "messageboxes.h"
#include "pickerbutton.h"
#include "pickerwindow.h"
#include "testmain.h"

#include <QDataWidgetMapper>
#include <QDateTime>
#include <QItemEditorFactory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>

using namespace kr;
using namespace kr::test;

namespace {

// How the user ends an edit.
enum class Commit { Enter, Tab, ClickElsewhere };
// Which delegate edits the table: the README's factory of plain pickers, or the library's own.
enum class Delegate { Factory, DateItem };

void endEdit(QWidget *editor, QWidget *elsewhere, Commit how)
{
    switch (how) {
    case Commit::Enter:
        QTest::keyClick(editor, Qt::Key_Return);
        break;
    case Commit::Tab:
        QTest::keyClick(editor, Qt::Key_Tab);
        break;
    case Commit::ClickElsewhere:
        QTest::mouseClick(elsewhere, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Offscreen, a click moves no focus by itself; the user's click would.
        elsewhere->setFocus(Qt::MouseFocusReason);
        break;
    }
}

// A table of one date column edited with pickers, shown and active.
struct DateTable {
    QStandardItemModel model{3, 1};
    QItemEditorFactory factory;
    QStyledItemDelegate plain;
    DateItemDelegate dates;
    QTableView view;

    explicit DateTable(Delegate delegate, const QVariantList &values = {QDate(2024, 3, 5), QDate(1999, 12, 31),
                                                                        QDate(2024, 7, 4)})
    {
        for (int row = 0; row < values.size(); ++row)
            model.setData(model.index(row, 0), values.at(row));
        factory.registerEditor(QMetaType::QDate, new QStandardItemEditorCreator<TKRDatePicker>());
        plain.setItemEditorFactory(&factory);
        if (delegate == Delegate::Factory)
            view.setItemDelegate(&plain);
        else
            view.setItemDelegate(&dates);
        view.setModel(&model);
        view.resize(400, 200);
        view.setColumnWidth(0, 150);
        view.show();
        view.activateWindow();
    }

    TKRDatePicker *editor() const { return view.viewport()->findChild<TKRDatePicker *>(); }

    /// Opens the editor of row \a row and gives it the focus.
    TKRDatePicker *edit(int row)
    {
        const QModelIndex index = model.index(row, 0);
        view.setCurrentIndex(index);
        view.edit(index);
        TKRDatePicker *picker = editor();
        if (picker)
            picker->setFocus();
        return picker;
    }

    QVariant stored(int row) const { return model.data(model.index(row, 0), Qt::EditRole); }
};

// Opens the picker's popup with its button and runs \a step in it; cancels it after.
void withPopupOf(TKRDatePicker *picker, const std::function<void(TFKRCalendar *)> &step)
{
    ModalDriver driver([&](QWidget *modal) {
        if (auto *popup = qobject_cast<TFKRCalendar *>(modal)) {
            step(popup);
            QTest::keyClick(popup->Cal1, Qt::Key_Escape);
        }
    });
    clickButton(picker);
}

// Types over the whole box: "" clears it.
void typeOver(TKRDatePicker *picker, const QString &text)
{
    picker->selectAll();
    if (text.isEmpty())
        QTest::keyClick(picker, Qt::Key_Delete);
    else
        QTest::keyClicks(picker, text);
}

} // namespace

Q_DECLARE_METATYPE(Commit)
Q_DECLARE_METATYPE(Delegate)

class tst_Hosted : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tableKeepsItsDateOnATypo_data();
    void tableKeepsItsDateOnATypo();
    void tableCommits_data();
    void tableCommits();
    void tablePopupPick_data();
    void tablePopupPick();
    void mapperKeepsItsDateOnATypo_data();
    void mapperKeepsItsDateOnATypo();
    void hostDeletesInNestedLoop_data();
    void hostDeletesInNestedLoop();
    void messageBoxOutlivesItsWindow();
    void delegateKeepsTheValueKind_data();
    void delegateKeepsTheValueKind();
    void delegateCopiesThePrototype();
    void delegateEditorsStepAndName_data();
    void delegateEditorsStepAndName();
    void sqliteTable();
};

void tst_Hosted::initTestCase()
{
    setTodayProvider([] { return QDate(2024, 3, 15); });
}

void tst_Hosted::tableKeepsItsDateOnATypo_data()
{
    QTest::addColumn<Delegate>("delegate");
    QTest::addColumn<Commit>("how");
    for (const Delegate delegate : {Delegate::Factory, Delegate::DateItem}) {
        const char *name = delegate == Delegate::Factory ? "factory" : "DateItemDelegate";
        QTest::addRow("%s, Enter", name) << delegate << Commit::Enter;
        QTest::addRow("%s, Tab", name) << delegate << Commit::Tab;
        QTest::addRow("%s, click elsewhere", name) << delegate << Commit::ClickElsewhere;
    }
}

void tst_Hosted::tableKeepsItsDateOnATypo()
{
    QFETCH(Delegate, delegate);
    QFETCH(Commit, how);
    // GIVEN a table cell edited with a picker
    DateTable table(delegate);
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    QPointer<TKRDatePicker> editor = table.edit(1);
    QVERIFY(editor);
    QCOMPARE(editor->Text(), QStringLiteral("12/31/1999"));
    MessageBoxes boxes;

    // WHEN the user types an impossible date over it and ends the edit; the delegate commits
    // and closes (deletes) the editor, on Enter while the message box runs
    typeOver(editor, QStringLiteral("2/30/2024"));
    endEdit(editor, table.view.viewport(), how);

    // THEN the message came once, the editor is gone (Tab opens the next row's), and the
    // model keeps its date
    QTRY_VERIFY(!editor);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("2/30/2024 is not a valid date")});
    QCOMPARE(table.stored(1).userType(), int(QMetaType::QDate));
    QCOMPARE(table.stored(1).toDate(), QDate(1999, 12, 31));
    QCOMPARE(table.stored(0).toDate(), QDate(2024, 3, 5));
}

void tst_Hosted::tableCommits_data()
{
    QTest::addColumn<Delegate>("delegate");
    QTest::addColumn<Commit>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");
    const struct {
        Commit how;
        const char *name;
    } commits[] = {{Commit::Enter, "Enter"}, {Commit::Tab, "Tab"}, {Commit::ClickElsewhere, "click elsewhere"}};
    for (const Delegate delegate : {Delegate::Factory, Delegate::DateItem}) {
        const char *name = delegate == Delegate::Factory ? "factory" : "DateItemDelegate";
        for (const auto &commit : commits) {
            QTest::addRow("%s, %s, typed", name, commit.name)
                << delegate << commit.how << QStringLiteral("7/4/24") << QDate(2024, 7, 4);
            QTest::addRow("%s, %s, cleared", name, commit.name) << delegate << commit.how << QString() << QDate();
        }
    }
}

void tst_Hosted::tableCommits()
{
    QFETCH(Delegate, delegate);
    QFETCH(Commit, how);
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    // GIVEN a table cell edited with a picker
    DateTable table(delegate);
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    QPointer<TKRDatePicker> editor = table.edit(1);
    QVERIFY(editor);
    MessageBoxes boxes;
    // WHEN the user types a date (or clears the box) and ends the edit
    typeOver(editor, typed);
    endEdit(editor, table.view.viewport(), how);
    // THEN the model holds it as a QDate, a cleared box as a null QDate, without a message
    QTRY_VERIFY(!editor);
    QCOMPARE(table.stored(1).userType(), int(QMetaType::QDate));
    QCOMPARE(table.stored(1).toDate(), stored);
    QCOMPARE(boxes.texts, QStringList());
}

void tst_Hosted::tablePopupPick_data()
{
    QTest::addColumn<Delegate>("delegate");
    QTest::addColumn<Commit>("how");
    QTest::newRow("factory, Tab") << Delegate::Factory << Commit::Tab;
    QTest::newRow("DateItemDelegate, Enter") << Delegate::DateItem << Commit::Enter;
    QTest::newRow("DateItemDelegate, click elsewhere") << Delegate::DateItem << Commit::ClickElsewhere;
}

void tst_Hosted::tablePopupPick()
{
    QFETCH(Delegate, delegate);
    QFETCH(Commit, how);
    // GIVEN a table cell edited with a picker
    DateTable table(delegate);
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    QPointer<TKRDatePicker> editor = table.edit(1);
    QVERIFY(editor);
    // WHEN the user picks 20 April 2005 in the popup, confirms with OK, and ends the edit
    {
        ModalDriver driver([](QWidget *modal) {
            if (auto *popup = qobject_cast<TFKRCalendar *>(modal)) {
                popup->Cal1->SetDate(EncodeDate(2005, 4, 20));
                QTest::mouseClick(popup->BtnOk, Qt::LeftButton);
            }
        });
        clickButton(editor);
        QTRY_COMPARE(driver.handled(), 1);
    }
    QVERIFY(editor);
    QCOMPARE(editor->date(), QDate(2005, 4, 20));
    table.view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    // (Qt 5 may end the editing as the window is activated again; that commits the pick too.)
    if (editor) {
        editor->setFocus();
        endEdit(editor, table.view.viewport(), how);
    }
    // THEN the model holds the picked date
    QTRY_VERIFY(!editor || !editor->isVisible());
    QCOMPARE(table.stored(1).toDate(), QDate(2005, 4, 20));
}

void tst_Hosted::mapperKeepsItsDateOnATypo_data()
{
    QTest::addColumn<Delegate>("delegate");
    QTest::addColumn<Commit>("how");
    QTest::addColumn<QString>("shownAfter");
    for (const Delegate delegate : {Delegate::Factory, Delegate::DateItem}) {
        // Either delegate writes the date property, so the box goes back to the model's date
        // after the message rather than standing empty for the next commit to store.
        const char *name = delegate == Delegate::Factory ? "plain delegate" : "DateItemDelegate";
        const QString shown = QStringLiteral("12/31/1999");
        QTest::addRow("%s, Enter", name) << delegate << Commit::Enter << shown;
        QTest::addRow("%s, Tab", name) << delegate << Commit::Tab << shown;
        QTest::addRow("%s, click elsewhere", name) << delegate << Commit::ClickElsewhere << shown;
    }
}

void tst_Hosted::mapperKeepsItsDateOnATypo()
{
    QFETCH(Delegate, delegate);
    QFETCH(Commit, how);
    QFETCH(QString, shownAfter);
    // GIVEN a form field bound to a date column by a mapper that commits at once
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QDate(1999, 12, 31));
    PickerWindow w;
    QDataWidgetMapper mapper;
    DateItemDelegate dates;
    if (delegate == Delegate::DateItem)
        mapper.setItemDelegate(&dates);
    mapper.setModel(&model);
    mapper.addMapping(w.picker, 0);
    mapper.toFirst();
    QCOMPARE(w.picker->Text(), QStringLiteral("12/31/1999"));
    MessageBoxes boxes;

    // WHEN the user types an impossible date and ends the edit
    typeOver(w.picker, QStringLiteral("2/30/2024"));
    endEdit(w.picker, w.other, how);

    // THEN the message came once, and the model keeps its date
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("2/30/2024 is not a valid date")});
    QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toDate(), QDate(1999, 12, 31));
    QCOMPARE(w.picker->Text(), shownAfter);

    // WHEN the user comes back and leaves the box again (the window is activated first, as
    // the offscreen platform does not do after a message box)
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.picker->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.picker->hasFocus());
    w.other->setFocus(Qt::TabFocusReason);
    // THEN the model still holds its date, and no further message comes
    QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toDate(), QDate(1999, 12, 31));
    QCOMPARE(w.picker->date(), QDate(1999, 12, 31));
    QCOMPARE(boxes.texts.size(), 1);
}

void tst_Hosted::hostDeletesInNestedLoop_data()
{
    // Where the nested loop runs, and how the host deletes the picker inside it.
    QTest::addColumn<QString>("loop");
    QTest::addColumn<QString>("deletion");
    const char *const loops[] = {"Enter message", "focus loss message", "setDate over a typo",
                                 "setDate of an unrepresentable date", "popup start message", "popup"};
    const char *const deletions[] = {"deleteLater", "window closed", "window deleted"};
    for (const char *loop : loops) {
        for (const char *deletion : deletions) {
            // Deleted at once inside a focus change, the window takes along the widget Qt's
            // own focus code is still working on: no host may do that.
            if (qstrcmp(loop, "focus loss message") == 0 && qstrcmp(deletion, "window deleted") == 0)
                continue;
            QTest::addRow("%s, %s", loop, deletion) << QString::fromLatin1(loop) << QString::fromLatin1(deletion);
        }
    }
}

void tst_Hosted::hostDeletesInNestedLoop()
{
    QFETCH(QString, loop);
    QFETCH(QString, deletion);
    // GIVEN a window of the host's with a picker holding an impossible date
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(320, 200);
    QPointer<TKRDatePicker> picker = new TKRDatePicker(window);
    picker->setGeometry(49, 55, 100, 21);
    auto *other = new QLineEdit(window);
    other->setGeometry(49, 100, 100, 21);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    picker->setFocus();
    QTest::keyClicks(picker, QStringLiteral("2/30/2024"));
    QPointer<QWidget> windowGuard(window);
    QSignalSpy edited(picker.data(), &TCustomDatePicker::dateEdited);

    // WHEN the host deletes it while the message box or the popup runs
    const auto deleteNow = [&] {
        if (deletion == QLatin1String("deleteLater"))
            picker->deleteLater();
        else if (deletion == QLatin1String("window closed"))
            windowGuard->close();
        else
            delete windowGuard.data();
    };
    int seen = 0;
    ModalDriver driver([&](QWidget *modal) {
        ++seen;
        const QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(modal);
        deleteNow();
        // A box the deletion left standing (its window goes later) is answered as a user would.
        if (box)
            QTest::keyClick(box, Qt::Key_Return);
    });
    if (loop == QLatin1String("Enter message")) {
        QTest::keyClick(picker, Qt::Key_Return);
    } else if (loop == QLatin1String("focus loss message")) {
        other->setFocus(Qt::TabFocusReason);
    } else if (loop == QLatin1String("setDate over a typo")) {
        picker->setDate(QDate(2024, 1, 1));
    } else if (loop == QLatin1String("setDate of an unrepresentable date")) {
        picker->SetText(QString());
        picker->setDate(QDate(10000, 1, 1));
    } else if (loop == QLatin1String("popup start message")) {
        clickButton(picker);
    } else {
        picker->SetText(QStringLiteral("3/4/2024"));
        QTest::keyClick(picker, Qt::Key_F4);
    }
    // THEN nothing touched the freed picker (the sanitizer build checks) and it is gone;
    // deleted at once, it ended the event there and reported no edit
    QTRY_VERIFY(!picker);
    QCOMPARE(seen, 1);
    if (deletion == QLatin1String("window deleted"))
        QCOMPARE(edited.count(), 0);
    if (windowGuard)
        delete windowGuard.data();
}

void tst_Hosted::messageBoxOutlivesItsWindow()
{
    // GIVEN a window the message box sits over
    auto *window = new QWidget;
    window->resize(200, 100);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QPointer<QWidget> guard(window);
    // WHEN the host deletes that window (a timer of its own, say) while the box shows
    MessageBoxes boxes([&guard] { delete guard.data(); });
    ShowMessage(QStringLiteral("Gone"));
    // THEN the box went with its window, once
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Gone")});
    QVERIFY(!guard);
}

void tst_Hosted::delegateKeepsTheValueKind_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    const QDateTime noon(QDate(2024, 3, 5), QTime(12, 30));
    QTest::newRow("QDate") << QVariant(QDate(2024, 3, 5)) << "3/5/2024" << "7/4/2024" << QVariant(QDate(2024, 7, 4));
    QTest::newRow("QDate cleared") << QVariant(QDate(2024, 3, 5)) << "3/5/2024" << "" << QVariant(QDate());
    QTest::newRow("QDateTime keeps its time")
        << QVariant(noon) << "3/5/2024" << "7/4/2024" << QVariant(QDateTime(QDate(2024, 7, 4), QTime(12, 30)));
    QTest::newRow("ISO text") << QVariant(QStringLiteral("2024-03-05")) << "3/5/2024" << "7/4/2024"
                              << QVariant(QStringLiteral("2024-07-04"));
    QTest::newRow("ISO text with a time") << QVariant(QStringLiteral("2024-03-05 08:00:00")) << "3/5/2024"
                                          << "7/4/2024" << QVariant(QStringLiteral("2024-07-04 08:00:00"));
    QTest::newRow("ISO text cleared") << QVariant(QStringLiteral("2024-03-05")) << "3/5/2024" << "" << QVariant();
    QTest::newRow("nothing yet") << QVariant() << "" << "7/4/2024" << QVariant(QDate(2024, 7, 4));
    QTest::newRow("other text, untouched") << QVariant(QStringLiteral("soon")) << "soon" << "-"
                                           << QVariant(QStringLiteral("soon"));
    QTest::newRow("untouched date is not written")
        << QVariant(QStringLiteral("2024-03-05")) << "3/5/2024" << "-" << QVariant(QStringLiteral("2024-03-05"));
}

void tst_Hosted::delegateKeepsTheValueKind()
{
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    // GIVEN a cell holding the value, edited with DateItemDelegate
    DateTable table(Delegate::DateItem, {value});
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    QSignalSpy written(&table.model, &QAbstractItemModel::dataChanged);
    QPointer<TKRDatePicker> editor = table.edit(0);
    QVERIFY(editor);
    // THEN the editor shows the date in the picker's own form
    QCOMPARE(editor->Text(), shown);
    // WHEN the user types a date (or clears the box; "-" touches nothing) and presses Enter
    MessageBoxes boxes;
    if (typed != QLatin1String("-"))
        typeOver(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!editor);
    // THEN the model holds it as the kind of value it held, and an untouched cell is not
    // written at all
    const QVariant now = table.stored(0);
    QCOMPARE(now.isValid(), stored.isValid());
    if (stored.isValid())
        QCOMPARE(now.userType(), stored.userType());
    QCOMPARE(now, stored);
    QCOMPARE(written.count(), typed == QLatin1String("-") ? 0 : 1);
    QCOMPARE(boxes.texts, QStringList());
}

void tst_Hosted::delegateCopiesThePrototype()
{
    // GIVEN a delegate whose prototype writes day first, masked, with '.'
    DateTable table(Delegate::DateItem);
    TKRDatePicker *prototype = table.dates.prototype();
    prototype->SetDateFormat(TCustomDatePicker::ddmmyyyy);
    prototype->SetMasked(true);
    prototype->SetSep(QLatin1Char('.'));
    prototype->OneClickOnly = true;
    prototype->SetCutYear(50);
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    // THEN the view shows the dates so
    QCOMPARE(table.dates.displayText(table.stored(0), QLocale::c()), QStringLiteral("05.03.2024"));
    // AND an editor carries the prototype's settings
    TKRDatePicker *editor = table.edit(0);
    QVERIFY(editor);
    QCOMPARE(editor->DateFormat, TCustomDatePicker::ddmmyyyy);
    QVERIFY(editor->Masked);
    QCOMPARE(editor->Separator, QLatin1Char('.'));
    QVERIFY(editor->OneClickOnly);
    QCOMPARE(int(editor->CutYear), 50);
    QCOMPARE(editor->Text(), QStringLiteral("05.03.2024"));
    QCOMPARE(editor->correctionMode(), TCustomDatePicker::CorrectToPreviousValue);
    // AND month-year mode shows month and year
    prototype->SetHideDay(true);
    QCOMPARE(table.dates.displayText(table.stored(1), QLocale::c()), QStringLiteral("12.1999"));
}

void tst_Hosted::delegateEditorsStepAndName_data()
{
    QTest::addColumn<bool>("stepKeys");
    QTest::addColumn<QDate>("stored");
    // Without StepKeys, Up goes on to the view, which ends the edit and moves a row up.
    QTest::newRow("StepKeys") << true << QDate(2024, 3, 16);
    QTest::newRow("without") << false << QDate(2024, 3, 15);
}

void tst_Hosted::delegateEditorsStepAndName()
{
    QFETCH(bool, stepKeys);
    QFETCH(QDate, stored);
    // GIVEN a table whose editors write year first, step with the keys, name months as the
    // locale does and take March 2024 only
    DateTable table(Delegate::DateItem, {QDate(2024, 3, 1), QDate(2024, 3, 15)});
    TKRDatePicker *prototype = table.dates.prototype();
    prototype->SetDateFormat(TCustomDatePicker::yyyymmdd);
    prototype->SetSep(QLatin1Char('-'));
    prototype->StepKeys = stepKeys;
    prototype->LocaleNames = true;
    prototype->setLocale(QLocale(QLocale::German));
    prototype->SetMinDate(QDate(2024, 3, 1));
    prototype->SetMaxDate(QDate(2024, 3, 31));
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    QCOMPARE(table.dates.displayText(table.stored(1), QLocale::c()), QStringLiteral("2024-03-15"));
    QPointer<TKRDatePicker> editor = table.edit(1);
    QVERIFY(editor);
    QCOMPARE(editor->Text(), QStringLiteral("2024-03-15"));
    // THEN the editor's popup names the month in the locale's words
    QString title;
    withPopupOf(editor, [&](TFKRCalendar *popup) { title = popup->Label1->text(); });
    QCOMPARE(title, QLocale(QLocale::German).standaloneMonthName(3, QLocale::ShortFormat) + QStringLiteral("-2024"));
    table.view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    // WHEN the user presses Up in the day and then Enter
    if (editor) {
        editor->setFocus();
        editor->SetSelStart(9);
        QTest::keyClick(editor, Qt::Key_Up);
    }
    if (editor)
        QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!editor);
    // THEN the model holds the stepped date (or, without StepKeys, the one it had)
    QCOMPARE(table.stored(1).toDate(), stored);
}

void tst_Hosted::sqliteTable()
{
    // GIVEN a SQLite file with a DATE column, shown in a table edited with DateItemDelegate
    QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")), "Qt's SQLite driver is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("dates.sqlite"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("editing"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE due (id INTEGER PRIMARY KEY, day DATE)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO due VALUES (1, '2024-03-05'), (2, '1999-12-31'), "
                                          "(3, '2024-07-04'), (4, NULL)")));

        QSqlTableModel model(nullptr, db);
        model.setTable(QStringLiteral("due"));
        model.setEditStrategy(QSqlTableModel::OnManualSubmit);
        QVERIFY(model.select());
        // What the driver hands the delegate: text.
        QCOMPARE(model.data(model.index(0, 1)).userType(), int(QMetaType::QString));
        DateItemDelegate delegate;
        QTableView view;
        view.setModel(&model);
        view.setItemDelegateForColumn(1, &delegate);
        view.resize(400, 200);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        MessageBoxes boxes;
        const auto editRow = [&](int row, const QString &typed, Commit how) {
            const QModelIndex index = model.index(row, 1);
            view.setCurrentIndex(index);
            view.edit(index);
            QPointer<TKRDatePicker> editor = view.viewport()->findChild<TKRDatePicker *>();
            QVERIFY(editor);
            editor->setFocus();
            typeOver(editor, typed);
            endEdit(editor, view.viewport(), how);
            QTRY_VERIFY(!editor);
        };
        // WHEN the user types a new date, a typo, clears one and fills the empty one
        editRow(0, QStringLiteral("7/14/2025"), Commit::Enter);
        editRow(1, QStringLiteral("2/30/2024"), Commit::Enter);
        editRow(2, QString(), Commit::ClickElsewhere);
        editRow(3, QStringLiteral("1/2/03"), Commit::Enter);
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("2/30/2024 is not a valid date")});
        // AND saves
        QVERIFY(model.submitAll());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("editing"));

    // THEN the file, opened afresh, holds ISO dates, the typo changed nothing, the cleared
    // date is NULL
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reading"));
    db.setDatabaseName(file);
    QVERIFY(db.open());
    QSqlQuery query(QStringLiteral("SELECT day FROM due ORDER BY id"), db);
    QStringList days;
    while (query.next())
        days << (query.value(0).isNull() ? QStringLiteral("NULL") : query.value(0).toString());
    QCOMPARE(days, (QStringList{QStringLiteral("2025-07-14"), QStringLiteral("1999-12-31"), QStringLiteral("NULL"),
                                QStringLiteral("2003-01-02")}));
    query = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("reading"));
}

KR_TEST_MAIN(tst_Hosted)
#include "tst_hosted.moc"
