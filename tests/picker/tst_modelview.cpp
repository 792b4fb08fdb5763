// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The picker's QDate face: the USER property item delegates and QDataWidgetMapper use,
// a real QTableView with an item editor factory, and a real mapper.
#include "pickerwindow.h"
#include "pickerbutton.h"
#include "testmain.h"

#include <QApplication>
#include <QDataWidgetMapper>
#include <QItemEditorFactory>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace kr;
using namespace kr::test;

namespace {

// Picker settings a row of a table applies: format, mask, separator.
struct Setup {
    TCustomDatePicker::Tdateformat format;
    bool masked;
    QChar separator;
};

void apply(TCustomDatePicker &picker, const Setup &setup)
{
    picker.SetDateFormat(setup.format);
    picker.SetMasked(setup.masked);
    picker.SetSep(setup.separator);
}

const Setup setups[] = {
    {TCustomDatePicker::mmddyyyy, false, QLatin1Char('/')},
    {TCustomDatePicker::ddmmyyyy, false, QLatin1Char('-')},
    {TCustomDatePicker::mmddyyyy, true, QLatin1Char('/')},
    {TCustomDatePicker::ddmmyyyy, true, QLatin1Char('.')},
};

// The edges of the range the picker holds, then dates drawn from it with a fixed seed.
QList<QDate> sampleDates(int count)
{
    QList<QDate> dates = {QDate(1, 1, 1),     QDate(9999, 12, 31), QDate(1899, 12, 29), QDate(1899, 12, 31),
                          QDate(1900, 2, 28), QDate(2000, 2, 29),  QDate(2024, 12, 28), QDate(999, 1, 1)};
    QRandomGenerator random(16);
    const qint64 first = QDate(1, 1, 1).toJulianDay();
    const qint64 last = QDate(9999, 12, 31).toJulianDay();
    while (dates.size() < count) {
        const QDate date = QDate::fromJulianDay(first + qint64(random.bounded(int(last - first + 1))));
        if (date != QDate(1899, 12, 30))
            dates << date;
    }
    return dates;
}

// A model of one QDate column, an item editor factory that makes pickers for QDate.
struct DateTable {
    QStandardItemModel model{3, 1};
    QItemEditorFactory factory;
    QStyledItemDelegate delegate;
    QTableView view;

    DateTable()
    {
        model.setData(model.index(0, 0), QDate(2024, 3, 5));
        model.setData(model.index(1, 0), QDate(1999, 12, 31));
        model.setData(model.index(2, 0), QDate(2024, 7, 4));
        factory.registerEditor(QMetaType::QDate, new QStandardItemEditorCreator<TKRDatePicker>());
        delegate.setItemEditorFactory(&factory);
        view.setItemDelegate(&delegate);
        view.setModel(&model);
        view.resize(400, 200);
        view.setColumnWidth(0, 150);
    }

    TKRDatePicker *editor() const { return view.viewport()->findChild<TKRDatePicker *>(); }
};

} // namespace

class tst_ModelView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void dateIsTheUserProperty();
    void dateReadsTheBox_data();
    void dateReadsTheBox();
    void datePropertyRoundTrip();
    void unrepresentableDates_data();
    void unrepresentableDates();
    void delegateRoundTrip();
    void tableEditor_data();
    void tableEditor();
    void tableEditorOpensPopup_data();
    void tableEditorOpensPopup();
    void mapperRoundTrip();
    void mapperCommitsNormalisedDate_data();
    void mapperCommitsNormalisedDate();
};

void tst_ModelView::initTestCase()
{
    setTodayProvider([] { return QDate(2024, 3, 15); });
}

void tst_ModelView::dateIsTheUserProperty()
{
    const QMetaProperty user = TKRDatePicker::staticMetaObject.userProperty();
    QCOMPARE(QByteArray(user.name()), QByteArray("date"));
    QCOMPARE(user.userType(), int(QMetaType::QDate));
    QVERIFY(user.isWritable());
    QVERIFY(user.hasNotifySignal());
    QCOMPARE(QByteArray(user.notifySignal().name()), QByteArray("dateChanged"));
    // Forms never store a date: a loaded picker starts empty.
    QVERIFY(!user.isStored());
    QVERIFY(!user.isDesignable());
    // What an item editor factory reports for the picker.
    QStandardItemEditorCreator<TKRDatePicker> creator;
    QCOMPARE(creator.valuePropertyName(), QByteArray("date"));
}

void tst_ModelView::dateReadsTheBox_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<bool>("hideDay");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    using P = TCustomDatePicker;
    QTest::newRow("empty") << int(P::mmddyyyy) << false << false << "" << QDate();
    QTest::newRow("blank mask") << int(P::mmddyyyy) << true << false << "" << QDate();
    QTest::newRow("short year") << int(P::mmddyyyy) << false << false << "7/4/24" << QDate(2024, 7, 4);
    QTest::newRow("day first") << int(P::ddmmyyyy) << false << false << "7/4/24" << QDate(2024, 4, 7);
    QTest::newRow("masked") << int(P::ddmmyyyy) << true << false << "05032024" << QDate(2024, 3, 5);
    QTest::newRow("impossible day") << int(P::ddmmyyyy) << false << false << "31/02/2024" << QDate();
    QTest::newRow("ISO text") << int(P::mmddyyyy) << false << false << "2024-03-05" << QDate();
    QTest::newRow("no day") << int(P::mmddyyyy) << false << false << "2005" << QDate();
    QTest::newRow("month-year") << int(P::ddmmyyyy) << true << true << "032024" << QDate(2024, 3, 1);
}

void tst_ModelView::dateReadsTheBox()
{
    QFETCH(int, format);
    QFETCH(bool, masked);
    QFETCH(bool, hideDay);
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    TKRDatePicker picker;
    picker.SetDateFormat(TCustomDatePicker::Tdateformat(format));
    picker.SetMasked(masked);
    picker.SetHideDay(hideDay);
    picker.SetText(text);
    const QString shown = picker.Text();
    MessageCapture capture;
    QCOMPARE(picker.date(), expected);
    QCOMPARE(picker.property("date").toDate(), expected);
    // Reading is no Enter: no message, and the text stays as it was.
    QCOMPARE(capture.messages, QStringList());
    QCOMPARE(picker.Text(), shown);
}

void tst_ModelView::datePropertyRoundTrip()
{
    const QList<QDate> dates = sampleDates(2000);
    for (const Setup &setup : setups) {
        TKRDatePicker picker;
        apply(picker, setup);
        MessageCapture capture;
        for (const QDate &date : dates) {
            picker.setProperty("date", date);
            if (picker.property("date").toDate() != date)
                QFAIL(qPrintable(QStringLiteral("%1 came back as %2 (text %3)")
                                     .arg(date.toString(Qt::ISODate),
                                          picker.date().toString(Qt::ISODate), picker.Text())));
        }
        // The empty date too.
        picker.setProperty("date", QDate());
        QVERIFY(picker.date().isNull());
        QCOMPARE(picker.Text(), picker.date2str(0));
        QCOMPARE(capture.messages, QStringList());
    }
}

void tst_ModelView::unrepresentableDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("message");
    QTest::newRow("serial 0") << QDate(1899, 12, 30) << "1899-12-30 is not a valid date";
    QTest::newRow("year 10000") << QDate(10000, 1, 1) << "10000-01-01 is not a valid date";
    QTest::newRow("before year 1") << QDate(-1, 12, 31) << "-0001-12-31 is not a valid date";
}

void tst_ModelView::unrepresentableDates()
{
    QFETCH(QDate, date);
    QFETCH(QString, message);
    // GIVEN a picker holding a date
    TKRDatePicker picker;
    picker.setDate(QDate(2024, 3, 5));
    QSignalSpy changed(&picker, &TCustomDatePicker::dateChanged);
    MessageCapture capture;
    // WHEN a date the box cannot hold is written
    picker.setDate(date);
    // THEN the invalid-date message says so and the box is empty
    QCOMPARE(capture.messages, QStringList{message});
    QVERIFY(picker.date().isNull());
    QCOMPARE(picker.Text(), QString());
    QCOMPARE(changed.count(), 1);
    QVERIFY(changed.at(0).at(0).toDate().isNull());
}

void tst_ModelView::delegateRoundTrip()
{
    // The delegate's own setEditorData and setModelData, as views and mappers call them.
    QStandardItemModel model(1, 1);
    QStyledItemDelegate delegate;
    const QModelIndex index = model.index(0, 0);
    const QList<QDate> dates = sampleDates(300);
    for (const Setup &setup : setups) {
        TKRDatePicker editor;
        apply(editor, setup);
        MessageCapture capture;
        for (const QDate &date : dates) {
            model.setData(index, date);
            delegate.setEditorData(&editor, index);
            model.setData(index, QStringLiteral("overwritten"));
            delegate.setModelData(&editor, &model, index);
            const QVariant stored = model.data(index, Qt::EditRole);
            if (stored.userType() != QMetaType::QDate || stored.toDate() != date)
                QFAIL(qPrintable(QStringLiteral("%1 came back as %2").arg(date.toString(Qt::ISODate), stored.toString())));
        }
        // A cleared box stores a null QDate, not a string.
        editor.SetText(QString());
        delegate.setModelData(&editor, &model, index);
        const QVariant cleared = model.data(index, Qt::EditRole);
        QCOMPARE(cleared.userType(), int(QMetaType::QDate));
        QVERIFY(cleared.toDate().isNull());
        QCOMPARE(capture.messages, QStringList());
    }
}

void tst_ModelView::tableEditor_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QDate>("stored");
    QTest::newRow("untouched") << "" << QDate(2024, 3, 5);
    QTest::newRow("typed") << "07/04/2024" << QDate(2024, 7, 4);
    QTest::newRow("typed short year") << "7/4/24" << QDate(2024, 7, 4);
    QTest::newRow("cleared") << "clear" << QDate();
}

void tst_ModelView::tableEditor()
{
    QFETCH(QString, action);
    QFETCH(QDate, stored);
    MessageCapture capture;
    // GIVEN a table whose QDate column is edited with pickers
    DateTable table;
    table.view.show();
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    const QModelIndex index = table.model.index(0, 0);
    table.view.setCurrentIndex(index);
    table.view.edit(index);
    TKRDatePicker *editor = table.editor();
    QVERIFY(editor);
    // THEN the editor shows the model's date in its own format
    QCOMPARE(editor->Text(), QStringLiteral("3/5/2024"));
    QCOMPARE(editor->date(), QDate(2024, 3, 5));
    QSignalSpy edited(editor, &TCustomDatePicker::dateEdited);

    // WHEN the user edits the date and presses Enter
    editor->setFocus();
    if (action == QLatin1String("clear")) {
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
    } else if (!action.isEmpty()) {
        editor->selectAll();
        QTest::keyClicks(editor, action);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    // THEN the model holds that QDate (the delegate commits once the editor has seen Enter)
    QTRY_VERIFY(!table.editor());
    const QVariant value = table.model.data(index, Qt::EditRole);
    QCOMPARE(value.userType(), int(QMetaType::QDate));
    QCOMPARE(value.toDate(), stored);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(capture.messages, QStringList());
    // AND the other rows are untouched
    QCOMPARE(table.model.data(table.model.index(1, 0)).toDate(), QDate(1999, 12, 31));
}

void tst_ModelView::tableEditorOpensPopup_data()
{
    QTest::addColumn<bool>("activationMoves");
    QTest::newRow("popup keeps the activation") << false;
    // What a window system may do while the popup shows: take the activation from every
    // window for a moment, before the popup has it again.
    QTest::newRow("activation moves meanwhile") << true;
}

void tst_ModelView::tableEditorOpensPopup()
{
    QFETCH(bool, activationMoves);
    MessageCapture capture;
    // GIVEN an open picker editor in a table
    DateTable table;
    table.view.show();
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    const QModelIndex index = table.model.index(1, 0);
    table.view.setCurrentIndex(index);
    table.view.edit(index);
    QPointer<TKRDatePicker> editor = table.editor();
    QVERIFY(editor);
    editor->setFocus();
    QSignalSpy finished(editor.data(), &QLineEdit::editingFinished);

    // WHEN the user clicks the drop-down button and picks 20 April 2005
    bool editorOpenDuringPopup = false;
    {
        ModalDriver driver([&](QWidget *modal) {
            auto *popup = qobject_cast<TFKRCalendar *>(modal);
            QVERIFY(popup);
            QCOMPARE(DateTimeToQDate(popup->Cal1->Date()), QDate(1999, 12, 31));
            if (activationMoves) {
                // The focus leaves for no window at all, as the window system's activation
                // changes deliver it to the editor, and then comes back to the popup.
                popup->Cal1->clearFocus();
                QVERIFY(!QApplication::focusWidget());
                QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                QApplication::sendEvent(editor.data(), &focusOut);
                popup->Cal1->setFocus();
            }
            editorOpenDuringPopup = !editor.isNull() && editor->isVisible();
            popup->Cal1->SetDate(EncodeDate(2005, 4, 20));
            QTest::mouseClick(popup->BtnOk, Qt::LeftButton);
        });
        kr::test::clickButton(editor);
        QTRY_COMPARE(driver.handled(), 1);
    }
    // THEN the editor stayed open, holds the date, and opening the popup ended no editing
    QVERIFY(editorOpenDuringPopup);
    QVERIFY(editor);
    QCOMPARE(editor->date(), QDate(2005, 4, 20));
    QCOMPARE(finished.count(), 0);

    // WHEN the user confirms with Enter (the window is re-activated first, as the offscreen
    // platform does not; on Qt 5 that focus change may already end the editing, which
    // must commit the picked date just the same)
    table.view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    if (editor && editor->isVisible()) {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // THEN the model holds the picked QDate
    QTRY_VERIFY(editor.isNull() || !editor->isVisible());
    const QVariant value = table.model.data(index, Qt::EditRole);
    QCOMPARE(value.userType(), int(QMetaType::QDate));
    QCOMPARE(value.toDate(), QDate(2005, 4, 20));
    QCOMPARE(capture.messages, QStringList());
}

void tst_ModelView::mapperRoundTrip()
{
    // Every date the mapper writes into the picker is the one it submits back.
    QStandardItemModel model(1, 1);
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    const QModelIndex index = model.index(0, 0);
    const QList<QDate> dates = sampleDates(300);
    for (const Setup &setup : setups) {
        TKRDatePicker picker;
        apply(picker, setup);
        mapper.clearMapping();
        mapper.addMapping(&picker, 0);
        QCOMPARE(mapper.mappedPropertyName(&picker), QByteArray("date"));
        MessageCapture capture;
        for (const QDate &date : dates) {
            model.setData(index, date);
            mapper.setCurrentIndex(0);
            {
                // Behind the mapper's back, or it would show the new value at once.
                const QSignalBlocker quiet(&model);
                model.setData(index, QStringLiteral("overwritten"));
            }
            QVERIFY(mapper.submit());
            const QVariant stored = model.data(index, Qt::EditRole);
            if (stored.userType() != QMetaType::QDate || stored.toDate() != date)
                QFAIL(qPrintable(QStringLiteral("%1 came back as %2").arg(date.toString(Qt::ISODate), stored.toString())));
        }
        QCOMPARE(capture.messages, QStringList());
    }
}

void tst_ModelView::mapperCommitsNormalisedDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("short year") << "5-3-24" << QDate(2024, 3, 5) << "5/3/2024" << QStringList();
    QTest::newRow("cleared") << "" << QDate() << "" << QStringList();
    // The typo never reaches the model, and the box shows the model's date again.
    QTest::newRow("impossible") << "31/02/2024" << QDate(2024, 12, 28) << "28/12/2024"
                                << QStringList{QStringLiteral("31/02/2024 is not a valid date")};
}

void tst_ModelView::mapperCommitsNormalisedDate()
{
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    // GIVEN a form whose picker a mapper binds to a QDate column, on its first row
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QDate(2024, 12, 28));
    model.setData(model.index(1, 0), QDate());
    PickerWindow w;
    w.picker->SetDateFormat(TCustomDatePicker::ddmmyyyy);
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    mapper.addMapping(w.picker, 0);
    mapper.toFirst();
    QCOMPARE(w.picker->Text(), QStringLiteral("28/12/2024"));
    MessageCapture capture;

    // WHEN the user types over the date and leaves the box
    w.picker->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(w.picker, Qt::Key_Delete);
    else
        w.type(typed);
    QTest::keyClick(w.picker, Qt::Key_Tab);

    // THEN the model holds the date the box shows, as a QDate (a typo leaves it as it was)
    QCOMPARE(w.picker->Text(), shown);
    const QVariant value = model.data(model.index(0, 0), Qt::EditRole);
    QCOMPARE(value.userType(), int(QMetaType::QDate));
    QCOMPARE(value.toDate(), stored);
    QCOMPARE(capture.messages, messages);

    // WHEN the mapper moves to the row without a date, and back
    mapper.toNext();
    // THEN the box is empty, then shows the committed date again
    QCOMPARE(w.picker->Text(), QString());
    mapper.toFirst();
    QCOMPARE(w.picker->date(), stored);
    QCOMPARE(capture.messages, messages);
}

KR_TEST_MAIN(tst_ModelView)
#include "tst_modelview.moc"
