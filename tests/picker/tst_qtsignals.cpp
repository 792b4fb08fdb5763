// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// What Qt programs expect of a line edit and a date editor: change signals, the end of
// editing, the button key against window shortcuts, size hints that fit a date.
#include "desktopfonts.h"
#include "pickerwindow.h"
#include "pickerbutton.h"
#include "testmain.h"

#include <QAction>
#include <QDateEdit>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

using namespace kr;
using namespace kr::test;

namespace {

// Records the picker's text at each signal, to show what a receiver sees.
struct SignalLog {
    QStringList entries;

    explicit SignalLog(TKRDatePicker *picker)
    {
        QObject::connect(picker, &TCustomDatePicker::dateEdited, picker, [this, picker](const QDate &date) {
            entries << QStringLiteral("dateEdited %1 %2").arg(date.toString(Qt::ISODate), picker->Text());
        });
        QObject::connect(picker, &QLineEdit::returnPressed, picker,
                         [this, picker] { entries << QStringLiteral("returnPressed ") + picker->Text(); });
        QObject::connect(picker, &QLineEdit::editingFinished, picker,
                         [this, picker] { entries << QStringLiteral("editingFinished ") + picker->Text(); });
    }
};

QStringList dates(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &call : spy)
        list << call.at(0).toDate().toString(Qt::ISODate);
    return list;
}

// The caret's rectangle, as input methods see it.
QRect caretRect(QWidget *edit)
{
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

} // namespace

class tst_QtSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void dateChangedFollowsTheParsedDate();
    void programWritesAreNoEdits();
    void enterEndsEditingAfterRewrite_data();
    void enterEndsEditingAfterRewrite();
    void focusLossEndsEditing();
    void popupIsNoEndOfEditing();
    void readOnlyEnterIsNoEdit();
    void propertyNotifySignals_data();
    void propertyNotifySignals();
    void formatChangeChangesTheDate();
    void buttonKeyBeatsWindowShortcut_data();
    void buttonKeyBeatsWindowShortcut();
    void sizeHintsFitADate_data();
    void sizeHintsFitADate();
};

void tst_QtSignals::initTestCase()
{
    setTodayProvider([] { return QDate(2024, 3, 15); });
}

void tst_QtSignals::dateChangedFollowsTheParsedDate()
{
    MessageCapture capture;
    // GIVEN an empty picker with the focus
    PickerWindow w;
    QSignalSpy changed(w.picker, &TCustomDatePicker::dateChanged);
    // WHEN the user types 3/4/2024 key by key
    const QString keys = QStringLiteral("3/4/2024");
    QStringList afterEachKey;
    for (const QChar key : keys) {
        QTest::keyClick(w.picker, key.toLatin1());
        afterEachKey << QString::number(changed.count());
    }
    // THEN dateChanged comes only for keys that change the date the text names
    QCOMPARE(afterEachKey.join(QLatin1Char(' ')), QStringLiteral("0 0 1 1 2 3 4 5"));
    QCOMPARE(dates(changed), (QStringList{QStringLiteral("2000-03-04"), QStringLiteral("2002-03-04"),
                                          QStringLiteral("2020-03-04"), QStringLiteral("1202-03-04"),
                                          QStringLiteral("2024-03-04")}));
    // WHEN Enter rewrites the text in its normal form
    QTest::keyClick(w.picker, Qt::Key_Return);
    // THEN the date stayed, so no dateChanged
    QCOMPARE(changed.count(), 5);
    // WHEN the user clears the box and leaves it
    w.picker->selectAll();
    QTest::keyClick(w.picker, Qt::Key_Delete);
    // THEN the empty date is reported once
    QCOMPARE(changed.count(), 6);
    QVERIFY(changed.last().at(0).toDate().isNull());
    QTest::keyClick(w.picker, Qt::Key_Tab);
    QCOMPARE(changed.count(), 6);
    QCOMPARE(capture.messages, QStringList());
}

void tst_QtSignals::programWritesAreNoEdits()
{
    PickerWindow w;
    QSignalSpy changed(w.picker, &TCustomDatePicker::dateChanged);
    QSignalSpy edited(w.picker, &TCustomDatePicker::dateEdited);
    // WHEN the program writes a date through each of its ways, one of them twice
    w.picker->setDate(QDate(2024, 3, 5));
    w.picker->setDate(QDate(2024, 3, 5));
    w.picker->SetDate(EncodeDate(2025, 1, 2));
    w.picker->setProperty("date", QDate(2026, 6, 7));
    // THEN each new date is reported once by dateChanged, none as the user's
    QCOMPARE(dates(changed), (QStringList{QStringLiteral("2024-03-05"), QStringLiteral("2025-01-02"),
                                          QStringLiteral("2026-06-07")}));
    QCOMPARE(edited.count(), 0);
    // AND leaving the box afterwards is no edit either
    QTest::keyClick(w.picker, Qt::Key_Tab);
    QCOMPARE(edited.count(), 0);
    QCOMPARE(changed.count(), 3);
}

void tst_QtSignals::enterEndsEditingAfterRewrite_data()
{
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("short year") << false << "5-3-24"
                                << QStringList{QStringLiteral("dateEdited 2024-05-03 5/3/2024"),
                                               QStringLiteral("returnPressed 5/3/2024"),
                                               QStringLiteral("editingFinished 5/3/2024")}
                                << QStringList();
    QTest::newRow("masked") << true << "050324"
                            << QStringList{QStringLiteral("dateEdited 2024-05-03 05/03/2024"),
                                           QStringLiteral("returnPressed 05/03/2024"),
                                           QStringLiteral("editingFinished 05/03/2024")}
                            << QStringList();
    QTest::newRow("impossible") << false << "2/30/2024"
                                << QStringList{QStringLiteral("dateEdited  "), QStringLiteral("returnPressed "),
                                               QStringLiteral("editingFinished ")}
                                << QStringList{QStringLiteral("2/30/2024 is not a valid date")};
}

void tst_QtSignals::enterEndsEditingAfterRewrite()
{
    QFETCH(bool, masked);
    QFETCH(QString, typed);
    QFETCH(QStringList, log);
    QFETCH(QStringList, messages);
    MessageCapture capture;
    // GIVEN a picker with the focus
    PickerWindow w;
    w.picker->SetMasked(masked);
    SignalLog signalLog(w.picker);
    // WHEN the user types a date and presses Enter
    w.type(typed);
    QVERIFY(signalLog.entries.isEmpty());
    QTest::keyClick(w.picker, Qt::Key_Return);
    // THEN the date is the user's, and editing ends, all after the text was rewritten
    QCOMPARE(signalLog.entries, log);
    QCOMPARE(capture.messages, messages);
    // AND leaving the box now ends editing once more, without a new edit
    QTest::keyClick(w.picker, Qt::Key_Tab);
    QCOMPARE(signalLog.entries.mid(log.size()), QStringList{log.last()});
}

void tst_QtSignals::focusLossEndsEditing()
{
    MessageCapture capture;
    // GIVEN a picker with the focus, untouched
    PickerWindow w;
    SignalLog signalLog(w.picker);
    // WHEN the user leaves it without typing
    QTest::keyClick(w.picker, Qt::Key_Tab);
    // THEN editing ends, but nothing was edited
    QCOMPARE(signalLog.entries, QStringList{QStringLiteral("editingFinished ")});
    // WHEN the user comes back, types a date and leaves
    QTest::keyClick(w.other, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), w.picker);
    w.type(QStringLiteral("12/28/24"));
    QTest::keyClick(w.picker, Qt::Key_Tab);
    // THEN the rewritten date is the user's, before the host's OnExit sees it
    QCOMPARE(signalLog.entries.mid(1), (QStringList{QStringLiteral("dateEdited 2024-12-28 12/28/2024"),
                                                    QStringLiteral("editingFinished 12/28/2024")}));
    QCOMPARE(w.exits, 2);
    QCOMPARE(w.textAtExit, QStringLiteral("12/28/2024"));
    QCOMPARE(capture.messages, QStringList());
}

void tst_QtSignals::popupIsNoEndOfEditing()
{
    MessageCapture capture;
    // GIVEN a picker holding a date the user typed
    PickerWindow w;
    w.type(QStringLiteral("1/2/2024"));
    SignalLog signalLog(w.picker);
    QSignalSpy changed(w.picker, &TCustomDatePicker::dateChanged);
    // WHEN the user opens the popup and cancels it
    {
        ModalDriver driver([](QWidget *modal) {
            auto *popup = qobject_cast<TFKRCalendar *>(modal);
            QVERIFY(popup);
            QTest::keyClick(popup->Cal1, Qt::Key_Escape);
        });
        QTest::keyClick(w.picker, Qt::Key_F4);
        QCOMPARE(driver.handled(), 1);
    }
    // THEN opening the popup ended no editing and changed nothing
    QCOMPARE(signalLog.entries, QStringList());
    QCOMPARE(changed.count(), 0);
    // WHEN the user opens it again and picks 20 April 2005
    w.reactivate();
    {
        ModalDriver driver([](QWidget *modal) {
            auto *popup = qobject_cast<TFKRCalendar *>(modal);
            QVERIFY(popup);
            popup->Cal1->SetDate(EncodeDate(2005, 4, 20));
            QTest::mouseClick(popup->BtnOk, Qt::LeftButton);
        });
        kr::test::clickButton(w.picker);
        QCOMPARE(driver.handled(), 1);
    }
    // THEN the pick is the user's date, and editing goes on
    QCOMPARE(signalLog.entries, QStringList{QStringLiteral("dateEdited 2005-04-20 4/20/2005")});
    QCOMPARE(dates(changed), QStringList{QStringLiteral("2005-04-20")});
    QCOMPARE(w.exits, 0);
    QCOMPARE(capture.messages, QStringList());
}

void tst_QtSignals::readOnlyEnterIsNoEdit()
{
    PickerWindow w;
    w.picker->setDate(QDate(2024, 3, 5));
    w.picker->setReadOnly(true);
    SignalLog signalLog(w.picker);
    QTest::keyClick(w.picker, Qt::Key_Return);
    QCOMPARE(signalLog.entries, (QStringList{QStringLiteral("returnPressed 3/5/2024"),
                                             QStringLiteral("editingFinished 3/5/2024")}));
}

void tst_QtSignals::propertyNotifySignals_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("date") << QByteArray("date") << QVariant(QDate(2024, 3, 5));
    QTest::newRow("DateFormat") << QByteArray("DateFormat") << QVariant(int(TCustomDatePicker::ddmmyyyy));
    QTest::newRow("Masked") << QByteArray("Masked") << QVariant(true);
    QTest::newRow("HideDay") << QByteArray("HideDay") << QVariant(true);
    QTest::newRow("Separator") << QByteArray("Separator") << QVariant(QChar(QLatin1Char('-')));
}

void tst_QtSignals::propertyNotifySignals()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, value);
    TKRDatePicker picker;
    const QMetaProperty property = picker.metaObject()->property(picker.metaObject()->indexOfProperty(name));
    QVERIFY(property.hasNotifySignal());
    QSignalSpy notified(&picker, property.notifySignal());
    QVERIFY(notified.isValid());
    // A write that changes the value notifies once; writing it again, or a refused value, not.
    QVERIFY(picker.setProperty(name, value));
    QCOMPARE(notified.count(), 1);
    QVERIFY(picker.setProperty(name, value));
    QCOMPARE(notified.count(), 1);
    if (property.isEnumType())
        QCOMPARE(picker.property(name).toInt(), value.toInt());
    else
        QCOMPARE(picker.property(name), value);
}

void tst_QtSignals::formatChangeChangesTheDate()
{
    // The text stays, but reads as another date in the other order.
    TKRDatePicker picker;
    picker.SetText(QStringLiteral("3/4/2024"));
    QSignalSpy changed(&picker, &TCustomDatePicker::dateChanged);
    picker.SetDateFormat(TCustomDatePicker::ddmmyyyy);
    QCOMPARE(picker.Text(), QStringLiteral("3/4/2024"));
    QCOMPARE(dates(changed), QStringList{QStringLiteral("2024-04-03")});
    picker.SetCutYear(10);
    QCOMPARE(changed.count(), 1);
}

void tst_QtSignals::buttonKeyBeatsWindowShortcut_data()
{
    QTest::addColumn<int>("buttonKey");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("popups");
    QTest::addColumn<int>("triggered");
    using P = TCustomDatePicker;
    const QKeySequence f4(Qt::Key_F4);
    const QKeySequence ctrlF4(QKeySequence(QStringLiteral("Ctrl+F4")));
    QTest::newRow("F4 opens the popup") << int(P::F4) << f4 << int(Qt::Key_F4) << 0 << 1 << 0;
    QTest::newRow("F5 reaches the shortcut") << int(P::F4) << QKeySequence(Qt::Key_F5) << int(Qt::Key_F5) << 0 << 0 << 1;
    QTest::newRow("Ctrl_F4: Ctrl+F4 opens") << int(P::Ctrl_F4) << ctrlF4 << int(Qt::Key_F4) << int(Qt::ControlModifier)
                                           << 1 << 0;
    QTest::newRow("Ctrl_F4: F4 reaches the shortcut") << int(P::Ctrl_F4) << f4 << int(Qt::Key_F4) << 0 << 0 << 1;
    QTest::newRow("F4: Ctrl+F4 reaches the shortcut") << int(P::F4) << ctrlF4 << int(Qt::Key_F4)
                                                     << int(Qt::ControlModifier) << 0 << 1;
}

void tst_QtSignals::buttonKeyBeatsWindowShortcut()
{
    QFETCH(int, buttonKey);
    QFETCH(QKeySequence, shortcut);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, popups);
    QFETCH(int, triggered);
    // GIVEN a window with an action on a key, and a picker with the focus
    PickerWindow w;
    w.picker->SetButtonKey(TCustomDatePicker::TButtonKey(buttonKey));
    QAction action(&w.window);
    action.setShortcut(shortcut);
    w.window.addAction(&action);
    QSignalSpy fired(&action, &QAction::triggered);
    // WHEN the user presses the key in the picker
    const int opened = popupsDuring([&] {
        QTest::keyClick(w.picker, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    });
    // THEN the picker's own key opens the popup, any other reaches the window's action
    QCOMPARE(opened, popups);
    QCOMPARE(fired.count(), triggered);
}

void tst_QtSignals::sizeHintsFitADate_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("masked");
    // Fonts differ in how far the caret and the text's ink reach past the font's height.
    for (const QString &family : kr::test::desktopFontFamilies()) {
        const QByteArray font = family.isEmpty() ? QByteArrayLiteral("default font") : family.toUtf8();
        QTest::addRow("%s", font.constData()) << family << 0 << false;
        QTest::addRow("%s, masked", font.constData()) << family << 0 << true;
        for (const int size : {8, 10, 16, 24})
            QTest::addRow("%s, %d pt", font.constData(), size) << family << size << (size == 16);
    }
}

void tst_QtSignals::sizeHintsFitADate()
{
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(bool, masked);
    if (!family.isEmpty() && !kr::test::hasFontFamily(family))
        KR_SKIP("the font is not installed (tools/install-deps.sh installs it)");
    // GIVEN a picker and a QDateEdit in the same font, in a window
    QWidget window;
    QFont font = window.font();
    if (!family.isEmpty())
        font.setFamily(family);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    window.setFont(font);
    auto *picker = new TKRDatePicker(&window);
    auto *reference = new QDateEdit(&window);
    reference->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    picker->SetMasked(masked);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(picker->font(), reference->font());

    const QSize minimum = picker->minimumSizeHint();
    const QSize hint = picker->sizeHint();
    QVERIFY(hint.width() >= minimum.width());
    // As high as a line edit, about as large as a QDateEdit showing the same date (its
    // spin buttons take about the room of the picker's button).
    QLineEdit line(&window);
    QCOMPARE(hint.height(), line.sizeHint().height());
    // At its least, as high as its text and frame need (or the picker's own 21 pixels), no
    // higher than a line edit's least: Designer drops it at its default 100 x 21.
    const int frame = picker->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, picker);
    QVERIFY(minimum.height() <= line.minimumSizeHint().height());
    QVERIFY(minimum.height() >= QFontMetrics(picker->font()).height() + 2 * frame);
    QVERIFY(qAbs(hint.height() - reference->sizeHint().height()) <= 2);
    const int referenceWidth = reference->minimumSizeHint().width();
    QVERIFY2(qAbs(minimum.width() - referenceWidth) <= referenceWidth / 10,
             qPrintable(QStringLiteral("%1 against %2").arg(minimum.width()).arg(referenceWidth)));

    // WHEN a layout squeezes the picker to its minimum and it holds a date
    for (const QSize &size : {minimum, hint}) {
        picker->resize(size);
        picker->setDate(QDate(2024, 12, 28));
        // THEN the whole date is visible: from the caret before its first character to the
        // caret after its last is the width of the text (nothing scrolled out), and the
        // last caret stands clear of the button
        picker->setCursorPosition(0);
        (void)picker->grab(); // QLineEdit scrolls its text when it paints
        const int first = caretRect(picker).center().x();
        picker->setCursorPosition(picker->text().size());
        (void)picker->grab();
        const int last = caretRect(picker).center().x();
        const int textWidth = QFontMetrics(picker->font()).horizontalAdvance(picker->text());
        QVERIFY2(qAbs(last - first - textWidth) <= 1,
                 qPrintable(QStringLiteral("%1 px of %2 shown at width %3").arg(last - first).arg(textWidth).arg(size.width())));
        // and the text is not cut at the top or the bottom
        QVERIFY(caretRect(picker).top() >= 0 && caretRect(picker).bottom() < size.height());
        QVERIFY2(caretRect(picker).right() <= picker->FButton->x(),
                 qPrintable(QStringLiteral("caret at %1, button at %2").arg(caretRect(picker).right()).arg(picker->FButton->x())));
    }
}

KR_TEST_MAIN(tst_QtSignals)
#include "tst_qtsignals.moc"
