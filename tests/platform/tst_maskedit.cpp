// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krmaskedit.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using kr::TCustomMaskEdit;

namespace {

// Used by most masked tests. As the tests show, the part before the first semicolon lays out ten
// positions, digits at 0-1, 3-4 and 6-9 and separators at 2 and 5. Text() keeps the separators,
// and an empty position shows as the last part's underscore.
const QString fullDate = QStringLiteral("!99/99/9999;1;_");

// Gives every character a readable, unambiguous name in the log. Control characters and U+007F
// become their decimal code after a hash, so Ctrl+V reads "#22" and Backspace "#8", and a failed
// comparison prints something visible.
QString charName(QChar c)
{
    // The null test has to come first: a null QChar has code 0, so the range test below would turn
    // it into "#0" and a dropped character would look like a control character.
    if (c.isNull())
        return QStringLiteral("null");
    if (c.unicode() < 32 || c.unicode() == 127)
        return QStringLiteral("#%1").arg(uint(c.unicode()));
    return QString(c);
}

// Logs its handlers (and, through hookLog, the host events they raise) in call order.
// With dropLetters it refuses letters after the inherited step, like a date box does.
class RecordingEdit : public TCustomMaskEdit
{
public:
    using TCustomMaskEdit::TCustomMaskEdit;

    // Shared by the overrides below and the handlers that hookLog installs, which is what makes
    // the relative order of protected handler and host event visible. Host::show() empties it, so
    // the entries a test reads date from after the focus was set.
    QStringList log;
    bool dropLetters = false;

    // The entries that start with \a prefix.
    QStringList entries(const QString &prefix) const
    {
        // Matches from the start of the entry, which separates the sources: "KeyPress" finds
        // neither "OnKeyPress a" nor "after KeyPress null". A key number is a prefix as well, so
        // "KeyDown 1" would also find "KeyDown 16".
        QStringList found;
        for (const QString &entry : log) {
            if (entry.startsWith(prefix))
                found << entry;
        }
        return found;
    }

protected:
    // Logs before calling the inherited step, because that step raises OnKeyDown and the log has
    // to show the protected handler first. Key is passed by reference and may come back changed;
    // the "after" entry appears just in that case. Backspace in a masked box gives "KeyDown 8",
    // "OnKeyDown 8", "after KeyDown 0".
    void KeyDown(quint16 &Key, kr::TShiftState Shift) override
    {
        const quint16 received = Key;
        log << QStringLiteral("KeyDown %1").arg(Key);
        TCustomMaskEdit::KeyDown(Key, Shift);
        if (Key != received)
            log << QStringLiteral("after KeyDown %1").arg(Key);
    }
    // Follows the pattern of KeyDown for the character. An "after" entry covers both a change made
    // by the inherited step, including the host's OnKeyPress, and a letter refused here.
    void KeyPress(QChar &Key) override
    {
        const QChar received = Key;
        log << QStringLiteral("KeyPress ") + charName(Key);
        TCustomMaskEdit::KeyPress(Key);
        // Comes after the inherited call, so OnKeyPress still sees the letter before it is
        // dropped. textEntryPassesKeyPress counts on this when it expects as many host events as
        // input characters. A null QChar means that no character is left to insert.
        if (dropLetters && Key.isLetter())
            Key = QChar();
        if (Key != received)
            log << QStringLiteral("after KeyPress ") + charName(Key);
    }
    // The entry is written before the inherited call raises OnEnter, so a regular entry logs
    // "DoEnter" and then "OnEnter".
    void DoEnter() override
    {
        log << QStringLiteral("DoEnter");
        TCustomMaskEdit::DoEnter();
    }
    // Same order as DoEnter: the own entry first, then the inherited step that emits OnExit.
    void CMExit() override
    {
        log << QStringLiteral("CMExit");
        TCustomMaskEdit::CMExit();
    }
};

// OnKeyDown and OnKeyPress are assigned, so a test that assigns its own handler replaces the
// logging one and gets no further "OnKeyDown" or "OnKeyPress" entries. OnEnter and OnExit are
// connected as signals and would keep logging beside another receiver.
void hookLog(RecordingEdit *edit)
{
    edit->OnKeyDown
        = [edit](quint16 &key, kr::TShiftState) { edit->log << QStringLiteral("OnKeyDown %1").arg(key); };
    edit->OnKeyPress = [edit](QChar &key) { edit->log << QStringLiteral("OnKeyPress ") + charName(key); };
    QObject::connect(edit, &TCustomMaskEdit::OnEnter, [edit] { edit->log << QStringLiteral("OnEnter"); });
    QObject::connect(edit, &TCustomMaskEdit::OnExit, [edit] { edit->log << QStringLiteral("OnExit"); });
}

// A top-level window (or dialog) with another line edit, the edit under test and a push
// button, in that tab order.
struct Host
{
    // Builds the controls without showing them, so a test can still set mask, text or default
    // button before show(). The dialog flag matters for Return and Escape, which QDialog handles
    // itself and a plain QWidget does not.
    explicit Host(bool dialog = false)
        : window(dialog ? new QDialog : new QWidget)
    {
        auto *layout = new QVBoxLayout(window.get());
        // Qt's tab order follows the order in which the children are created, so these three
        // constructions decide it, not the layout calls. tabAndMouseMoveFocus needs the other line
        // edit directly before the edit under test.
        other = new QLineEdit(window.get());
        edit = new RecordingEdit(window.get());
        button = new QPushButton(QStringLiteral("OK"), window.get());
        // A push button inside a QDialog is auto-default unless told otherwise, and Return would
        // then click it even without setDefault(). Switching this off makes the "dialog, none" row
        // of returnAndDefaultButton truly a dialog without a default button.
        button->setAutoDefault(false);
        layout->addWidget(other);
        layout->addWidget(edit);
        layout->addWidget(button);
        hookLog(edit);
    }

    // Shows the window, makes it active and gives \a focus the focus; clears the log.
    bool show(QWidget *focus)
    {
        window->show();
        window->activateWindow();
        // Focus takes real effect only in an active window, so the activation, which the window
        // system may deliver later, is awaited before the focus is set. A timeout returns false,
        // which the caller's QVERIFY reports.
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        // This reason counts as an entry. When the edit itself gets the focus, DoEnter runs and
        // AutoSelect selects the whole text, so a test that depends on a caret or selection must
        // set it again after show().
        focus->setFocus(Qt::OtherFocusReason);
        if (!QTest::qWaitFor([focus] { return focus->hasFocus(); }))
            return false;
        // Removes the "DoEnter" and "OnEnter" that giving the edit the focus has just logged, so
        // tests can compare the complete log with what their own action causes.
        edit->log.clear();
        return true;
    }

    // Owns the window and, through Qt's parent relation, the three controls. The raw pointers
    // below stay valid as long as the host and must not be deleted separately.
    std::unique_ptr<QWidget> window;
    QLineEdit *other;
    RecordingEdit *edit;
    QPushButton *button;
};

// A host whose edit starts with \a mask and \a text, the caret at \a caret.
struct Prepared : Host
{
    // An empty mask gives a plain box. The mask is set before the text so that the text is laid
    // out by it, and the caret comes last because it refers to the finished text. The window is a
    // plain one; a test that needs a dialog uses Host directly.
    Prepared(const QString &mask, const QString &text, int caret)
    {
        edit->SetEditMask(mask);
        edit->SetText(text);
        edit->SetSelStart(caret);
    }
};

// Opens the edit's context menu and triggers the action named \a name.
void triggerMenuAction(QWidget *edit, const QString &name)
{
    // The event goes straight to the edit, and the menu is looked up as the active popup
    // afterwards, so this relies on the edit opening its menu without blocking. A failing QVERIFY
    // marks the test as failed but leaves just this function; the caller goes on.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(edit, &event);
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // Triggering the action may close and delete the menu. The guarded pointer turns null then,
    // which keeps the close() at the end from touching a deleted object.
    QPointer<QMenu> guard(menu);
    QAction *action = nullptr;
    const auto actions = menu->actions();
    for (QAction *candidate : actions) {
        // Compares object names instead of the visible labels, which depend on the language and
        // carry shortcut text.
        if (candidate->objectName() == name)
            action = candidate;
    }
    QVERIFY2(action, qPrintable(name));
    QVERIFY(action->isEnabled());
    action->trigger();
    if (guard)
        menu->close();
}

// Drags \a text over the edit and drops it there, as a drag from another program does.
// Returns whether the edit accepted the drag.
bool dropText(QWidget *edit, const QString &text, const QPoint &pos)
{
    // Both events hold a pointer to this object and do not own it, so it must live until the drop
    // has been handled.
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    // A refused drag ends here without a drop, as it would with a real drag source. The read-only
    // rows rely on this false; for an accepted drag the result is that of the drop event.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    return drop.isAccepted();
}

// Delivers the text in one input method event with no preceding composition text, so several
// characters reach the edit at once without any key event.
void commitText(QWidget *edit, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
}

// The route by which text reaches the edit. The data tables name one per row and the switch in the
// test function turns it into events, so a new value needs a branch in each test whose rows use
// it.
enum class Entry { Typed, CtrlV, ShiftInsert, Menu, Drop, InputMethod };

} // namespace

// Lets addColumn() and QFETCH carry these types through QVariant; QString, QStringList and QLocale
// are known to Qt already. The macro specialises a Qt template and therefore has to stand at
// global scope, outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(Qt::FocusReason)
Q_DECLARE_METATYPE(Entry)

class tst_MaskEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    // Qt Test finds the tests through these slots and takes the rows for a slot from the one with
    // the same name plus "_data". Such a function is not run as a test itself, and the test
    // function runs once per row.
    void testDefaults();
    void handlerOrder_data();
    void handlerOrder();
    void deleteKeyTypesNoCharacter_data();
    void deleteKeyTypesNoCharacter();
    void hostKeyPressChangesCharacter_data();
    void hostKeyPressChangesCharacter();
    void hostKeyDownZeroStopsKey_data();
    void hostKeyDownZeroStopsKey();
    void hostKeyPressDropsCharacter_data();
    void hostKeyPressDropsCharacter();

    void typingIntoMask();
    void typingStopsAtMaskLength();
    void editingKeys_data();
    void editingKeys();
    void settingMaskReformatsText();
    void sameMaskChangesNothing();
    void removingMaskKeepsText();
    void separatorsFollowEachEditsLocale_data();
    void separatorsFollowEachEditsLocale();
    void readOnlyRefusesEdits_data();
    void readOnlyRefusesEdits();

    void copyAndCut_data();
    void copyAndCut();
    void textEntryPassesKeyPress_data();
    void textEntryPassesKeyPress();

    void enterByReason_data();
    void enterByReason();
    void exitByReason_data();
    void exitByReason();
    void tabAndMouseMoveFocus();
    void modalDialogIsNoExit();
    void deactivationIsNoExit();
    void popupIsNoExit();
    void autoSelect_data();
    void autoSelect();

    void returnAndDefaultButton_data();
    void returnAndDefaultButton();
    void escape_data();
    void escape();
    void escapeRestoresChangedMask_data();
    void escapeRestoresChangedMask();
};

void tst_MaskEdit::testDefaults()
{
    RecordingEdit edit;
    QVERIFY(edit.EditMask().isEmpty());
    QVERIFY(edit.Text().isEmpty());
    QVERIFY(edit.AutoSelect);
    // QLineEdit's own default limit. removingMaskKeepsText expects the same number back once a
    // mask has gone.
    QCOMPARE(edit.maxLength(), 32767);
    QVERIFY(!edit.isReadOnly());
}

// KeyDown receives a key number, KeyPress the character typed: the A key gives 65 in the first and
// "a" in the second. The log column holds the complete expected log, so an unexpected "after"
// entry fails a row too.
void tst_MaskEdit::handlerOrder_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");

    // Every row starts from "xy" with the caret between the two letters.
    QTest::newRow("letter") << Qt::Key_A
                            << QStringList { "KeyDown 65", "OnKeyDown 65", "KeyPress a", "OnKeyPress a" }
                            << "xay" << 2;
    QTest::newRow("digit") << Qt::Key_5
                           << QStringList { "KeyDown 53", "OnKeyDown 53", "KeyPress 5", "OnKeyPress 5" }
                           << "x5y" << 2;
    // In a plain box Backspace goes on to KeyPress as character 8. With a mask it ends in KeyDown,
    // as editingKeys checks.
    QTest::newRow("backspace") << Qt::Key_Backspace
                               << QStringList { "KeyDown 8", "OnKeyDown 8", "KeyPress #8", "OnKeyPress #8" }
                               << "y" << 0;
    // From here to F5 the keys type no character, so their log ends after the KeyDown pair, even
    // for Delete, which does change the text.
    QTest::newRow("delete") << Qt::Key_Delete << QStringList { "KeyDown 46", "OnKeyDown 46" } << "x" << 1;
    QTest::newRow("left") << Qt::Key_Left << QStringList { "KeyDown 37", "OnKeyDown 37" } << "xy" << 0;
    QTest::newRow("home") << Qt::Key_Home << QStringList { "KeyDown 36", "OnKeyDown 36" } << "xy" << 0;
    QTest::newRow("f5") << Qt::Key_F5 << QStringList { "KeyDown 116", "OnKeyDown 116" } << "xy" << 1;
    // Return and Escape do pass KeyPress, as characters 13 and 27, but leave text and caret alone.
    // The host here is a plain window without a default button, so nothing takes either key
    // earlier.
    QTest::newRow("return") << Qt::Key_Return
                            << QStringList { "KeyDown 13", "OnKeyDown 13", "KeyPress #13", "OnKeyPress #13" }
                            << "xy" << 1;
    QTest::newRow("escape") << Qt::Key_Escape
                            << QStringList { "KeyDown 27", "OnKeyDown 27", "KeyPress #27", "OnKeyPress #27" }
                            << "xy" << 1;
}

void tst_MaskEdit::handlerOrder()
{
    QFETCH(Qt::Key, key);
    QFETCH(QStringList, log);
    QFETCH(QString, text);
    QFETCH(int, caret);

    // The null string as mask means a plain box. The caret given here does not survive show(),
    // whose focus change selects the text; without setting it again below, the "a" would replace
    // "xy" instead of giving "xay".
    Prepared host(QString(), QStringLiteral("xy"), 1);
    QVERIFY(host.show(host.edit));
    host.edit->SetSelStart(1);
    QTest::keyClick(host.edit, key);
    QCOMPARE(host.edit->log, log);
    QCOMPARE(host.edit->Text(), text);
    QCOMPARE(host.edit->SelStart(), caret);
}

void tst_MaskEdit::deleteKeyTypesNoCharacter_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // Deleting at caret 1 shortens a plain text, while the mask keeps its length: the second digit
    // of "12" becomes a blank and nothing behind it moves up.
    QTest::newRow("plain") << QString() << "xy"
                           << "x";
    QTest::newRow("masked") << fullDate << "12/34/5678"
                            << "1_/34/5678";
}

void tst_MaskEdit::deleteKeyTypesNoCharacter()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    // X11 sends the Delete key with the text U+007F.
    Prepared host(mask, text, 1);
    QVERIFY(host.show(host.edit));
    host.edit->SetSelStart(1);
    // Built by hand because the test depends on the exact text in the event. If U+007F were
    // treated as typed, it would show up as a "KeyPress #127" entry, which the last check rules
    // out.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(host.edit, &press);
    QCOMPARE(host.edit->displayText(), shown);
    QCOMPARE(host.edit->SelStart(), 1);
    QCOMPARE(host.edit->entries(QStringLiteral("KeyDown ")), QStringList { "KeyDown 46" });
    QVERIFY(host.edit->entries(QStringLiteral("KeyPress")).isEmpty());
}

void tst_MaskEdit::hostKeyPressChangesCharacter_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << QString() << "5";
    // The mask takes digits in its first position, so "a" itself would be refused. Seeing the "5"
    // shows that the host's change is applied before the mask judges the character.
    QTest::newRow("masked") << fullDate << "5_/__/____";
}

void tst_MaskEdit::hostKeyPressChangesCharacter()
{
    QFETCH(QString, mask);
    QFETCH(QString, shown);

    Prepared host(mask, QString(), 0);
    QVERIFY(host.show(host.edit));
    // Replaces the logging handler from hookLog. The character is passed by reference, and what
    // the handler leaves in it is what gets inserted.
    host.edit->OnKeyPress = [](QChar &key) {
        if (key == QLatin1Char('a'))
            key = QLatin1Char('5');
    };
    QTest::keyClick(host.edit, Qt::Key_A);
    QCOMPARE(host.edit->displayText(), shown);
    QCOMPARE(host.edit->SelStart(), 1);
}

void tst_MaskEdit::hostKeyDownZeroStopsKey_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // Each key would leave a trace on these texts if it got through: a digit, Backspace, Delete,
    // paste or cut changes the text, and an arrow key ends the selection.
    const QString plain = QStringLiteral("1234");
    const QString dated = QStringLiteral("12/34/5678");
    QTest::newRow("plain digit") << QString() << plain << Qt::Key_7 << Qt::KeyboardModifiers();
    QTest::newRow("plain backspace") << QString() << plain << Qt::Key_Backspace << Qt::KeyboardModifiers();
    QTest::newRow("plain delete") << QString() << plain << Qt::Key_Delete << Qt::KeyboardModifiers();
    QTest::newRow("plain left") << QString() << plain << Qt::Key_Left << Qt::KeyboardModifiers();
    QTest::newRow("plain paste") << QString() << plain << Qt::Key_V
                                 << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("plain cut") << QString() << plain << Qt::Key_X
                               << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("masked digit") << fullDate << dated << Qt::Key_7 << Qt::KeyboardModifiers();
    QTest::newRow("masked backspace") << fullDate << dated << Qt::Key_Backspace << Qt::KeyboardModifiers();
    QTest::newRow("masked delete") << fullDate << dated << Qt::Key_Delete << Qt::KeyboardModifiers();
    QTest::newRow("masked right") << fullDate << dated << Qt::Key_Right << Qt::KeyboardModifiers();
    QTest::newRow("masked paste") << fullDate << dated << Qt::Key_V
                                  << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void tst_MaskEdit::hostKeyDownZeroStopsKey()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    QApplication::clipboard()->setText(QStringLiteral("99"));
    Prepared host(mask, text, 2);
    QVERIFY(host.show(host.edit));
    // Set after show(), which would otherwise leave the whole text selected. The range covers "23"
    // in the plain text and "2/" in the masked one.
    host.edit->setSelection(1, 2);
    const QString shown = host.edit->displayText();
    // Zero is the value for a key already dealt with. The handler zeroes every key it gets,
    // including the Ctrl press that comes before a shortcut.
    host.edit->OnKeyDown = [](quint16 &key, kr::TShiftState) { key = 0; };

    QTest::keyClick(host.edit, key, modifiers);
    // The Ctrl key's own press runs KeyDown as well (17).
    QCOMPARE(host.edit->entries(QStringLiteral("KeyDown ")).size(), modifiers ? 2 : 1);
    QCOMPARE(host.edit->entries(QStringLiteral("KeyDown 17")).size(), modifiers ? 1 : 0);
    QVERIFY(host.edit->entries(QStringLiteral("KeyPress")).isEmpty());
    QCOMPARE(host.edit->displayText(), shown);
    QCOMPARE(host.edit->selectionStart(), 1);
    QCOMPARE(host.edit->selectedText().size(), 2);
    // Meant for the cut row: a cut that got through would have put "23" here. In the paste rows
    // the same "99" would have shown up in the text.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("99"));
}

void tst_MaskEdit::hostKeyPressDropsCharacter_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << QString() << "12";
    QTest::newRow("masked") << fullDate << "12/__/____";
}

void tst_MaskEdit::hostKeyPressDropsCharacter()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);

    Prepared host(mask, QStringLiteral("12"), 2);
    QVERIFY(host.show(host.edit));
    host.edit->SetSelStart(2);
    // A null QChar drops the character. Each drop also logs an "after KeyPress null" entry, which
    // the prefix used in the count below does not match.
    host.edit->OnKeyPress = [](QChar &key) { key = QChar(); };
    QTest::keyClicks(host.edit, QStringLiteral("34"));
    QCOMPARE(host.edit->displayText(), text);
    // Both characters still have to arrive at KeyPress; dropping the first must not stop the next
    // one from being offered.
    QCOMPARE(host.edit->entries(QStringLiteral("KeyPress ")).size(), 2);
}

void tst_MaskEdit::typingIntoMask()
{
    // GIVEN an empty box with the full-date mask
    Prepared host(fullDate, QString(), 0);
    // displayText() and Text() differ from here on. The first shows the mask with underscores
    // where the user left them; the second has spaces for blanks and moves them in front of the
    // characters within each field.
    QVERIFY(host.show(host.edit));
    RecordingEdit *edit = host.edit;
    QCOMPARE(edit->displayText(), QStringLiteral("__/__/____"));
    QCOMPARE(edit->Text(), QStringLiteral("  /  /    "));
    QCOMPARE(edit->maxLength(), 10);

    // WHEN a one-digit day is typed THEN it fills the first position
    QTest::keyClick(edit, '3');
    QCOMPARE(edit->displayText(), QStringLiteral("3_/__/____"));
    QCOMPARE(edit->Text(), QStringLiteral(" 3/  /    "));
    QCOMPARE(edit->SelStart(), 1);

    // WHEN the separator is typed THEN the caret skips to the month
    QTest::keyClick(edit, '/');
    // The caret stood at 1, with the second day position still empty. The separator leaves that
    // position blank and goes past the literal at 2 to the first month position, 3.
    QCOMPARE(edit->SelStart(), 3);

    // WHEN the rest is typed THEN the short fields read with leading blanks
    QTest::keyClicks(edit, QStringLiteral("4/2005"));
    // The "4" lands at 3, the separator moves the caret on to 6, and "2005" fills 6 to 9, which
    // leaves the caret behind the last position at 10.
    QCOMPARE(edit->displayText(), QStringLiteral("3_/4_/2005"));
    QCOMPARE(edit->Text(), QStringLiteral(" 3/ 4/2005"));
    // Reads the value through Qt's property system, the way generic code does that knows just
    // QObject. It has to agree with Text() and not with the underscored display.
    QCOMPARE(edit->property("text").toString(), QStringLiteral(" 3/ 4/2005"));
    QCOMPARE(edit->SelStart(), 10);

    // WHEN a letter is typed THEN the mask refuses it
    QTest::keyClick(edit, 'x');
    QCOMPARE(edit->displayText(), QStringLiteral("3_/4_/2005"));
}

void tst_MaskEdit::typingStopsAtMaskLength()
{
    Prepared host(fullDate, QString(), 0);
    QVERIFY(host.show(host.edit));
    // No separators are typed: after 2 and 4 digits the next digit goes past the literal by
    // itself. Eight digits plus two literals make the length of 10.
    QTest::keyClicks(host.edit, QStringLiteral("12345678"));
    QCOMPARE(host.edit->displayText(), QStringLiteral("12/34/5678"));
    QCOMPARE(host.edit->SelStart(), 10);
    QTest::keyClicks(host.edit, QStringLiteral("90"));
    QCOMPARE(host.edit->displayText(), QStringLiteral("12/34/5678"));
    QCOMPARE(host.edit->Text().size(), 10);
    QCOMPARE(host.edit->maxLength(), 10);
}

// Positions count from 0, with literals at 2 and 5. Deleting blanks a position and never pulls
// later digits forward, so the text keeps its ten characters.
void tst_MaskEdit::editingKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("caretAfter");

    // Every row starts from "12/34/5678".
    QTest::newRow("backspace at end") << Qt::Key_Backspace << 10 << 0 << "12/34/567_" << 9;
    // Caret 3 is just behind the separator. Backspace cannot remove the literal, so it takes the
    // digit before it, at 1, and the caret lands there.
    QTest::newRow("backspace over literal") << Qt::Key_Backspace << 3 << 0 << "1_/34/5678" << 1;
    QTest::newRow("backspace at start") << Qt::Key_Backspace << 0 << 0 << "12/34/5678" << 0;
    // Covers positions 1 to 3, that is "2/3". Both digits turn blank, the separator between them
    // stays, and the caret goes to the start of the range.
    QTest::newRow("backspace selection") << Qt::Key_Backspace << 1 << 3 << "1_/_4/5678" << 1;
    QTest::newRow("delete first") << Qt::Key_Delete << 0 << 0 << "_2/34/5678" << 0;
    // The caret is in front of the literal, so the digit behind it, at 3, is cleared while the
    // caret stays at 2.
    QTest::newRow("delete at literal") << Qt::Key_Delete << 2 << 0 << "12/_4/5678" << 2;
    QTest::newRow("delete selection") << Qt::Key_Delete << 0 << 5 << "__/__/5678" << 0;
    QTest::newRow("right over literal") << Qt::Key_Right << 1 << 0 << "12/34/5678" << 3;
    QTest::newRow("left over literal") << Qt::Key_Left << 3 << 0 << "12/34/5678" << 1;
    // With a selection the arrow key just ends it: the caret goes to the end of the range at 4,
    // not one step further.
    QTest::newRow("right ends selection") << Qt::Key_Right << 0 << 4 << "12/34/5678" << 4;
    QTest::newRow("home") << Qt::Key_Home << 5 << 0 << "12/34/5678" << 0;
    QTest::newRow("end") << Qt::Key_End << 4 << 0 << "12/34/5678" << 10;
}

void tst_MaskEdit::editingKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, caret);
    QFETCH(int, selection);
    QFETCH(QString, shown);
    QFETCH(int, caretAfter);

    Prepared host(fullDate, QStringLiteral("12/34/5678"), caret);
    QVERIFY(host.show(host.edit));
    // The selection that show() leaves behind has to go in every row. A zero length cannot be
    // relied on to place a bare caret, so those rows set it through SetSelStart() as well.
    host.edit->setSelection(caret, selection);
    if (selection == 0)
        host.edit->SetSelStart(caret);
    QTest::keyClick(host.edit, key);
    QCOMPARE(host.edit->displayText(), shown);
    QCOMPARE(host.edit->SelStart(), caretAfter);
    QVERIFY(!host.edit->hasSelectedText());
    // The inherited KeyDown took the key: nothing else sees it.
    QCOMPARE(host.edit->entries(QStringLiteral("after KeyDown")), QStringList { "after KeyDown 0" });
    QVERIFY(host.edit->entries(QStringLiteral("KeyPress")).isEmpty());
}

void tst_MaskEdit::settingMaskReformatsText()
{
    RecordingEdit edit;
    edit.SetText(QStringLiteral("1/2/2005"));
    QSignalSpy changed(&edit, &QLineEdit::textChanged);
    edit.SetEditMask(fullDate);
    QCOMPARE(edit.EditMask(), fullDate);
    // Text set by code is laid out with the blank in front, "_1", unlike typed text, which shows
    // "1_" until it is laid out anew. Text() gives " 1" for both.
    QCOMPARE(edit.displayText(), QStringLiteral("_1/_2/2005"));
    QCOMPARE(edit.Text(), QStringLiteral(" 1/ 2/2005"));
    QCOMPARE(edit.maxLength(), 10);
    // At least one signal is required; how many steps the change takes is left open.
    QVERIFY(changed.count() >= 1);

    // A mask with other separators lays the same content out anew.
    edit.SetEditMask(QStringLiteral("!99\\-99\\-9999;1;_"));
    // The backslash in the mask, doubled for the C++ literal, makes the following character a
    // fixed one, so these dashes do not depend on the locale as "/" does. The day, month and year
    // of the old layout move into the new one.
    QCOMPARE(edit.displayText(), QStringLiteral("_1-_2-2005"));
    QCOMPARE(edit.Text(), QStringLiteral(" 1- 2-2005"));
}

// In a mask "/" and ":" stand for the date and time separators of the edit's locale. The Finnish
// row is the one where the time separator differs from the colon as well.
void tst_MaskEdit::separatorsFollowEachEditsLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::newRow("C") << QLocale::c() << QStringLiteral("__/__/____") << QStringLiteral("__:__");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("__.__.____")
                            << QStringLiteral("__:__");
    QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden) << QStringLiteral("__-__-____")
                             << QStringLiteral("__:__");
    QTest::newRow("Finnish") << QLocale(QLocale::Finnish, QLocale::Finland) << QStringLiteral("__.__.____")
                             << QStringLiteral("__.__");
}

void tst_MaskEdit::separatorsFollowEachEditsLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, date);
    QFETCH(QString, time);
    // Edits of the row's locale and of the C locale made in turn: each shows the
    // separators of its own.
    QWidget local;
    // A child widget takes over its parent's locale, so the edits created below get theirs without
    // a call of their own.
    local.setLocale(locale);
    QWidget plain;
    plain.setLocale(QLocale::c());
    // The second round returns to the first locale after the other one has been used. Separators
    // remembered from the previous edit, instead of taken from the edit's own locale, would show
    // up here.
    for (int round = 0; round < 2; ++round) {
        for (QWidget *parent : {&local, &plain}) {
            const bool own = parent == &local;
            TCustomMaskEdit dateEdit(parent);
            dateEdit.SetEditMask(fullDate);
            QCOMPARE(dateEdit.displayText(), own ? date : QStringLiteral("__/__/____"));
            TCustomMaskEdit timeEdit(parent);
            timeEdit.SetEditMask(QStringLiteral("!99:99;1;_"));
            QCOMPARE(timeEdit.displayText(), own ? time : QStringLiteral("__:__"));
        }
    }
}

void tst_MaskEdit::sameMaskChangesNothing()
{
    Prepared host(fullDate, QString(), 0);
    QVERIFY(host.show(host.edit));
    // Typing leaves the blanks behind the digits, "3_/4_/____". A new layout by the same mask
    // would give "_3/_4/____", so the unchanged display proves that setting the mask did no work
    // at all.
    QTest::keyClicks(host.edit, QStringLiteral("3/4"));
    host.edit->setSelection(3, 2);
    const QString shown = host.edit->displayText();
    QSignalSpy changed(host.edit, &QLineEdit::textChanged);

    host.edit->SetEditMask(fullDate);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(host.edit->displayText(), shown);
    QCOMPARE(host.edit->displayText(), QStringLiteral("3_/4_/____"));
    QCOMPARE(host.edit->selectionStart(), 3);
    QCOMPARE(host.edit->selectedText().size(), 2);
}

void tst_MaskEdit::removingMaskKeepsText()
{
    // GIVEN a masked box holding a typed date
    Prepared host(fullDate, QString(), 0);
    QVERIFY(host.show(host.edit));
    QTest::keyClicks(host.edit, QStringLiteral("3/4/2005"));

    // WHEN the mask is removed THEN the text stays and the limit goes
    host.edit->SetEditMask(QString());
    QVERIFY(host.edit->EditMask().isEmpty());
    QCOMPARE(host.edit->Text(), QStringLiteral(" 3/ 4/2005"));
    // Without a mask the two views are equal. The display changes from "3_/4_/2005" to the value
    // Text() already had, with real spaces in it.
    QCOMPARE(host.edit->displayText(), QStringLiteral(" 3/ 4/2005"));
    QCOMPARE(host.edit->maxLength(), 32767);

    // WHEN more is typed at the end THEN the box takes any character
    host.edit->end(false);
    QTest::keyClicks(host.edit, QStringLiteral(" ab"));
    QCOMPARE(host.edit->Text(), QStringLiteral(" 3/ 4/2005 ab"));
}

void tst_MaskEdit::readOnlyRefusesEdits_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<Entry>("entry");
    // Read by the Typed rows alone; the others pass Key_unknown. Key_X stands for a cut and is
    // sent together with Ctrl, while the other keys go without a modifier.
    QTest::addColumn<Qt::Key>("key");

    const QString plain;
    QTest::newRow("plain digit") << plain << Entry::Typed << Qt::Key_7;
    QTest::newRow("plain backspace") << plain << Entry::Typed << Qt::Key_Backspace;
    QTest::newRow("plain delete") << plain << Entry::Typed << Qt::Key_Delete;
    QTest::newRow("plain cut") << plain << Entry::Typed << Qt::Key_X;
    QTest::newRow("plain paste") << plain << Entry::CtrlV << Qt::Key_unknown;
    QTest::newRow("plain menu") << plain << Entry::Menu << Qt::Key_unknown;
    QTest::newRow("plain drop") << plain << Entry::Drop << Qt::Key_unknown;
    QTest::newRow("plain input method") << plain << Entry::InputMethod << Qt::Key_unknown;
    QTest::newRow("masked digit") << fullDate << Entry::Typed << Qt::Key_7;
    QTest::newRow("masked backspace") << fullDate << Entry::Typed << Qt::Key_Backspace;
    QTest::newRow("masked delete") << fullDate << Entry::Typed << Qt::Key_Delete;
    QTest::newRow("masked cut") << fullDate << Entry::Typed << Qt::Key_X;
    QTest::newRow("masked paste") << fullDate << Entry::CtrlV << Qt::Key_unknown;
    QTest::newRow("masked drop") << fullDate << Entry::Drop << Qt::Key_unknown;
}

void tst_MaskEdit::readOnlyRefusesEdits()
{
    QFETCH(QString, mask);
    QFETCH(Entry, entry);
    QFETCH(Qt::Key, key);

    QApplication::clipboard()->setText(QStringLiteral("99"));
    Prepared host(mask, QStringLiteral("12/34/5678"), 3);
    QVERIFY(host.show(host.edit));
    host.edit->setReadOnly(true);
    // Selects "34", so any entry that got through would be visible: a paste would give
    // "12/99/5678" in either box and a deletion would remove or blank the two digits.
    host.edit->setSelection(3, 2);
    const QString before = host.edit->Text();

    switch (entry) {
    case Entry::Typed:
        QTest::keyClick(host.edit, key, key == Qt::Key_X ? Qt::ControlModifier : Qt::NoModifier);
        break;
    case Entry::CtrlV:
        QTest::keyClick(host.edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Entry::Menu: {
        // The menu offers no paste for a read-only box.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), host.edit->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(host.edit, &event);
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *paste = nullptr;
        const auto actions = menu->actions();
        for (QAction *action : actions) {
            if (action->objectName() == QLatin1String("edit-paste"))
                paste = action;
        }
        // Both forms of refusal are accepted, a menu without the action and one that shows it
        // disabled. If it exists it is triggered anyway, and the text comparison at the end covers
        // the outcome.
        QVERIFY(!paste || !paste->isEnabled());
        if (paste)
            paste->trigger();
        menu->close();
        break;
    }
    case Entry::Drop:
        QVERIFY(!dropText(host.edit, QStringLiteral("99"), QPoint(2, host.edit->height() / 2)));
        break;
    case Entry::InputMethod:
        commitText(host.edit, QStringLiteral("99"));
        break;
    default:
        break;
    }
    QCOMPARE(host.edit->Text(), before);
    // A cut is refused as a whole: besides keeping the text it must not copy "34" over the
    // clipboard.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("99"));
}

void tst_MaskEdit::copyAndCut_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("command"); // a shortcut's key, or a context menu action
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("shownAfter");

    // Every row starts from "12/34/5678" with the day and its separator selected.
    const QString date = QStringLiteral("12/34/5678");
    QTest::newRow("plain ctrl+c") << QString() << "C"
                                  << "12/" << date;
    QTest::newRow("plain ctrl+x") << QString() << "X"
                                  << "12/"
                                  << "34/5678";
    QTest::newRow("masked ctrl+c") << fullDate << "C"
                                   << "12/" << date;
    // The separator is copied with the day but cannot be removed from the mask, so the display
    // blanks the two digits alone. The plain box loses all three characters.
    QTest::newRow("masked ctrl+x") << fullDate << "X"
                                   << "12/"
                                   << "__/34/5678";
    QTest::newRow("plain menu cut") << QString() << "edit-cut"
                                    << "12/"
                                    << "34/5678";
    QTest::newRow("masked menu copy") << fullDate << "edit-copy"
                                      << "12/" << date;
    QTest::newRow("masked menu cut") << fullDate << "edit-cut"
                                     << "12/"
                                     << "__/34/5678";
    // Delete leaves the clipboard alone, hence the "old" that the test puts there beforehand.
    QTest::newRow("masked menu delete") << fullDate << "edit-delete"
                                        << "old"
                                        << "__/34/5678";
}

void tst_MaskEdit::copyAndCut()
{
    QFETCH(QString, mask);
    QFETCH(QString, command);
    QFETCH(QString, copied);
    QFETCH(QString, shownAfter);

    QApplication::clipboard()->setText(QStringLiteral("old"));
    Prepared host(mask, QStringLiteral("12/34/5678"), 0);
    QVERIFY(host.show(host.edit));
    host.edit->setSelection(0, 3);
    // The length tells the two kinds of command apart: a single letter is pressed with Ctrl, a
    // longer name is looked up in the context menu. In the log, a Ctrl+letter character is the
    // letter's place in the alphabet, 3 for C and 24 for X.
    if (command.size() == 1) {
        QTest::keyClick(host.edit, command.at(0).toLatin1(), Qt::ControlModifier);
        // The shortcut travels through KeyPress as its control character.
        QCOMPARE(host.edit->entries(QStringLiteral("KeyPress ")),
            QStringList { QStringLiteral("KeyPress #%1").arg(command == QLatin1String("C") ? 3 : 24) });
    } else {
        triggerMenuAction(host.edit, command);
        // Waits for the popup to go, so that no open menu takes the input of the next row.
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
    QCOMPARE(QApplication::clipboard()->text(), copied);
    QCOMPARE(host.edit->displayText(), shownAfter);
}

void tst_MaskEdit::textEntryPassesKeyPress_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");

    // The edit under test refuses letters in its KeyPress, whatever way they come.
    const QString letters = QStringLiteral("a1b2c3");
    QTest::newRow("typed") << QString() << Entry::Typed << letters << "123";
    QTest::newRow("ctrl+v") << QString() << Entry::CtrlV << letters << "123";
    QTest::newRow("shift+insert") << QString() << Entry::ShiftInsert << letters << "123";
    QTest::newRow("menu") << QString() << Entry::Menu << letters << "123";
    QTest::newRow("drop") << QString() << Entry::Drop << letters << "123";
    QTest::newRow("input method") << QString() << Entry::InputMethod << letters << "123";
    // Entered text is treated like typing on every route: its separators move the caret on, and
    // the result shows the typed form "3_/4_/2005", not the "_3/_4/2005" that setting the text
    // would lay out.
    const QString date = QStringLiteral("3/4/2005");
    QTest::newRow("masked typed") << fullDate << Entry::Typed << date << "3_/4_/2005";
    QTest::newRow("masked ctrl+v") << fullDate << Entry::CtrlV << date << "3_/4_/2005";
    QTest::newRow("masked menu") << fullDate << Entry::Menu << date << "3_/4_/2005";
    QTest::newRow("masked drop") << fullDate << Entry::Drop << date << "3_/4_/2005";
    QTest::newRow("masked input method") << fullDate << Entry::InputMethod << date << "3_/4_/2005";
}

void tst_MaskEdit::textEntryPassesKeyPress()
{
    QFETCH(QString, mask);
    QFETCH(Entry, entry);
    QFETCH(QString, input);
    QFETCH(QString, shown);

    Prepared host(mask, QString(), 0);
    QVERIFY(host.show(host.edit));
    host.edit->dropLetters = true;
    // Set for every row, though just the paste routes read it. For the others it does no harm,
    // because their text comes with the events.
    QApplication::clipboard()->setText(input);

    switch (entry) {
    case Entry::Typed:
        QTest::keyClicks(host.edit, input);
        break;
    case Entry::CtrlV:
        QTest::keyClick(host.edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Entry::ShiftInsert:
        QTest::keyClick(host.edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Entry::Menu:
        triggerMenuAction(host.edit, QStringLiteral("edit-paste"));
        break;
    case Entry::Drop:
        // A point near the left edge at half height, inside the edit. The box is empty, so the
        // drop starts at the first position.
        QVERIFY(dropText(host.edit, input, QPoint(2, host.edit->height() / 2)));
        break;
    case Entry::InputMethod:
        commitText(host.edit, input);
        break;
    }
    QCOMPARE(host.edit->displayText(), shown);
    // Every character passed KeyPress on its own.
    QStringList expected;
    for (const QChar c : input)
        expected << QStringLiteral("KeyPress ") + c;
    // Holds what KeyPress received, before any letter was dropped, so the refused letters are
    // expected here as well.
    QStringList seen = host.edit->entries(QStringLiteral("KeyPress "));
    QStringList hooked = host.edit->entries(QStringLiteral("OnKeyPress "));
    // The paste shortcut passes first, as its control character.
    const bool byKey = entry == Entry::CtrlV || entry == Entry::ShiftInsert;
    // removeAll() returns how many entries it removed, so one call checks the shortcut's entry and
    // strips it before the comparison with the input. Ctrl+V is character 22, and Shift+Insert
    // arrives as the same character.
    QCOMPARE(seen.removeAll(QStringLiteral("KeyPress #22")), byKey ? 1 : 0);
    QCOMPARE(hooked.removeAll(QStringLiteral("OnKeyPress #22")), byKey ? 1 : 0);
    QCOMPARE(seen, expected);
    QCOMPARE(hooked.size(), input.size());
}

void tst_MaskEdit::enterByReason_data()
{
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("entered");

    QTest::newRow("tab") << Qt::TabFocusReason << true;
    QTest::newRow("backtab") << Qt::BacktabFocusReason << true;
    QTest::newRow("mouse") << Qt::MouseFocusReason << true;
    QTest::newRow("shortcut") << Qt::ShortcutFocusReason << true;
    // This is the reason a plain setFocus() call uses, so focus set by code counts as an entry.
    // The last two rows stand for focus that comes back with the window or after a popup, which
    // does not.
    QTest::newRow("other") << Qt::OtherFocusReason << true;
    QTest::newRow("active window") << Qt::ActiveWindowFocusReason << false;
    QTest::newRow("popup") << Qt::PopupFocusReason << false;
}

void tst_MaskEdit::enterByReason()
{
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, entered);

    Host host;
    QVERIFY(host.show(host.other));
    // Passing the reason directly tests how the edit judges it without needing the real cause,
    // such as a popup. The tests further down produce some of these causes for real.
    host.edit->setFocus(reason);
    QTRY_VERIFY(host.edit->hasFocus());
    const QStringList expected = entered ? QStringList { "DoEnter", "OnEnter" } : QStringList();
    QCOMPARE(host.edit->log, expected);
}

void tst_MaskEdit::exitByReason_data()
{
    // Leaving is judged by the same reasons as entering, so both tests share one table, and a row
    // added there runs in both. For the exit test the "entered" column says whether the edit
    // counts as left.
    enterByReason_data();
}

void tst_MaskEdit::exitByReason()
{
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, entered);

    Host host;
    QVERIFY(host.show(host.edit));
    host.other->setFocus(reason);
    QTRY_VERIFY(host.other->hasFocus());
    const QStringList expected = entered ? QStringList { "CMExit", "OnExit" } : QStringList();
    QCOMPARE(host.edit->log, expected);
}

void tst_MaskEdit::tabAndMouseMoveFocus()
{
    // GIVEN the other line edit has the focus
    Host host;
    QVERIFY(host.show(host.other));

    // WHEN Tab is pressed THEN the edit is entered
    QTest::keyClick(host.other, Qt::Key_Tab);
    // The complete log is compared next, so it also shows that the move by Tab brought the edit no
    // key event of its own.
    QTRY_VERIFY(host.edit->hasFocus());
    QCOMPARE(host.edit->log, QStringList({ "DoEnter", "OnEnter" }));

    // WHEN the other control is clicked THEN the edit is left
    host.edit->log.clear();
    QTest::mouseClick(host.other, Qt::LeftButton);
    QTRY_VERIFY(host.other->hasFocus());
    QCOMPARE(host.edit->log, QStringList({ "CMExit", "OnExit" }));

    // WHEN the edit is clicked THEN it is entered again
    host.edit->log.clear();
    QTest::mouseClick(host.edit, Qt::LeftButton);
    QTRY_VERIFY(host.edit->hasFocus());
    QCOMPARE(host.edit->log, QStringList({ "DoEnter", "OnEnter" }));

    // WHEN Shift+Tab is pressed THEN the edit is left
    host.edit->log.clear();
    // Shift is logged as 16, but no entry for the tab key follows: it moves the focus without
    // passing KeyDown.
    QTest::keyClick(host.edit, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(host.other->hasFocus());
    // The Shift key's own press reaches the edit first.
    QCOMPARE(host.edit->log, QStringList({ "KeyDown 16", "OnKeyDown 16", "CMExit", "OnExit" }));
}

void tst_MaskEdit::modalDialogIsNoExit()
{
    // GIVEN the edit has the focus in an active window
    Host host;
    QVERIFY(host.show(host.edit));

    // WHEN a modal dialog opens over the window THEN the edit loses the focus but is not left
    bool ran = false;
    // Starts as true so that the check after the dialog fails if the callback never ran.
    bool editFocused = true;
    QStringList logInside;
    // Has to be arranged before exec(), which does not return until the dialog is closed, here by
    // the callback itself. The captured locals outlive that call.
    kr::test::whenModal([&](QWidget *modal) {
        // The dialog shows before it becomes active, and the focus moves with the activation.
        // (QWindow counts a dialog as active while its parent is, so ask the application.)
        ran = QTest::qWaitFor([modal] { return QApplication::activeWindow() == modal; });
        editFocused = host.edit->hasFocus();
        logInside = host.edit->log;
        modal->close();
    });
    QDialog dialog(host.window.get());
    // Gives the dialog a control that can take the focus.
    auto *field = new QLineEdit(&dialog);
    Q_UNUSED(field);
    dialog.exec();
    // The results are checked out here because a failing QVERIFY returns at once; inside the
    // callback it would skip modal->close() and leave exec() waiting.
    QVERIFY(ran);
    QVERIFY(!editFocused);
    QCOMPARE(logInside, QStringList());

    // WHEN the dialog has gone and the window is active again THEN the edit has the focus
    // back and was neither left nor entered
    host.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host.window.get()));
    QTRY_VERIFY(host.edit->hasFocus());
    QCOMPARE(host.edit->log, QStringList());
}

void tst_MaskEdit::deactivationIsNoExit()
{
    // GIVEN the edit has the focus in an active window
    Host host;
    QVERIFY(host.show(host.edit));

    // WHEN another window becomes active THEN the edit is not left
    QWidget second;
    auto *field = new QLineEdit(&second);
    Q_UNUSED(field);
    second.show();
    second.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&second));
    QTRY_VERIFY(!host.edit->hasFocus());
    // The focus is really gone at this point, as the line above waits for it, and still neither
    // CMExit nor OnExit may have run.
    QCOMPARE(host.edit->log, QStringList());

    // WHEN the window is active again THEN the edit is not entered
    host.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host.window.get()));
    QTRY_VERIFY(host.edit->hasFocus());
    QCOMPARE(host.edit->log, QStringList());
}

void tst_MaskEdit::popupIsNoExit()
{
    // GIVEN the edit has the focus
    Host host;
    QVERIFY(host.show(host.edit));

    // WHEN its context menu opens THEN the edit is not left
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), host.edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(host.edit, &event);
    // Guarded because the menu may delete itself on closing.
    QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(host.edit->log, QStringList());

    // WHEN the menu closes THEN the edit is not entered
    menu->close();
    // Waits for the focus in case it returns through the event loop. The log must then still be
    // empty, so the return counts as no entry.
    QTRY_VERIFY(host.edit->hasFocus());
    QCOMPARE(host.edit->log, QStringList());
}

void tst_MaskEdit::autoSelect_data()
{
    QTest::addColumn<bool>("autoSelect");
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("selected");

    QTest::newRow("tab") << true << Qt::TabFocusReason << true;
    QTest::newRow("backtab") << true << Qt::BacktabFocusReason << true;
    // Focus set by code selects the text like the tab key does.
    QTest::newRow("code") << true << Qt::OtherFocusReason << true;
    QTest::newRow("tab, off") << false << Qt::TabFocusReason << false;
    QTest::newRow("code, off") << false << Qt::OtherFocusReason << false;
}

void tst_MaskEdit::autoSelect()
{
    QFETCH(bool, autoSelect);
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, selected);

    Host host;
    host.edit->SetText(QStringLiteral("hello"));
    // Gives the edit a caret and no selection beforehand, so a selection found at the end can come
    // just from taking the focus.
    host.edit->SetSelStart(2);
    host.edit->AutoSelect = autoSelect;
    // The focus starts on the other control; giving it to the edit here would already trigger the
    // selection under test.
    QVERIFY(host.show(host.other));
    host.edit->setFocus(reason);
    QTRY_VERIFY(host.edit->hasFocus());
    QCOMPARE(host.edit->selectedText(), selected ? QStringLiteral("hello") : QString());
}

void tst_MaskEdit::returnAndDefaultButton_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<bool>("hasDefault");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The edit sees the key or the button does, never both: with a default button the click is
    // expected and KeyDown 13 is not, without one it is the other way round.
    QTest::addColumn<bool>("keyDown");
    QTest::addColumn<int>("clicks");

    const Qt::KeyboardModifiers none;
    QTest::newRow("dialog, default") << true << true << Qt::Key_Return << none << false << 1;
    QTest::newRow("dialog, keypad, default")
        << true << true << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << false << 1;
    QTest::newRow("dialog, none") << true << false << Qt::Key_Return << none << true << 0;
    // QWidget has no handling for default buttons, unlike QDialog, so in this row the click cannot
    // come from the window.
    QTest::newRow("window, default") << false << true << Qt::Key_Return << none << false << 1;
    QTest::newRow("window, none") << false << false << Qt::Key_Return << none << true << 0;
}

void tst_MaskEdit::returnAndDefaultButton()
{
    QFETCH(bool, dialog);
    QFETCH(bool, hasDefault);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, keyDown);
    QFETCH(int, clicks);

    Host host(dialog);
    host.button->setDefault(hasDefault);
    QSignalSpy clicked(host.button, &QPushButton::clicked);
    QVERIFY(host.show(host.edit));
    QTest::keyClick(host.edit, key, modifiers);
    // Both the protected handler and the host event are counted, so a key that goes to the button
    // must not show up in either.
    QCOMPARE(host.edit->entries(QStringLiteral("KeyDown 13")).size(), keyDown ? 1 : 0);
    QCOMPARE(host.edit->entries(QStringLiteral("OnKeyDown 13")).size(), keyDown ? 1 : 0);
    QCOMPARE(clicked.count(), clicks);
    // The button is connected to nothing that closes the window, so Return must not have closed
    // the dialog by another way.
    QVERIFY(host.window->isVisible());
}

void tst_MaskEdit::escape_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<bool>("keyDown");

    // In a dialog Escape rejects it and the edit's KeyDown is not run; in a plain window nothing
    // else wants the key, and it arrives as 27.
    QTest::newRow("dialog") << true << false;
    QTest::newRow("window") << false << true;
}

void tst_MaskEdit::escape()
{
    QFETCH(bool, dialog);
    QFETCH(bool, keyDown);

    Host host(dialog);
    QVERIFY(host.show(host.edit));
    // Stays 0 for the plain window, where there is no rejected signal to connect to.
    int rejections = 0;
    if (auto *form = qobject_cast<QDialog *>(host.window.get()))
        connect(form, &QDialog::rejected, this, [&rejections] { ++rejections; });
    QTest::keyClick(host.edit, Qt::Key_Escape);
    QCOMPARE(host.edit->entries(QStringLiteral("KeyDown 27")).size(), keyDown ? 1 : 0);
    QCOMPARE(rejections, dialog ? 1 : 0);
    QCOMPARE(host.window->isVisible(), !dialog);
}

void tst_MaskEdit::escapeRestoresChangedMask_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::newRow("dialog") << true;
    QTest::newRow("window") << false;
}

void tst_MaskEdit::escapeRestoresChangedMask()
{
    QFETCH(bool, dialog);
    // GIVEN a masked edit that took the focus holding a date
    Host host(dialog);
    // Uses Host because Prepared always builds a plain window. Mask and text are in place before
    // the edit gets the focus, since the text held on entry is the one Escape brings back.
    host.edit->SetEditMask(fullDate);
    host.edit->SetText(QStringLiteral("03/15/2024"));
    // The focus goes to the other control first, so that the entry by Tab below is a separate step
    // and happens with the date already set.
    QVERIFY(host.show(host.other));
    host.edit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(host.edit->hasFocus());
    int rejections = 0;
    if (auto *form = qobject_cast<QDialog *>(host.window.get()))
        connect(form, &QDialog::rejected, this, [&rejections] { ++rejections; });
    // WHEN the user changes the text and presses Escape
    host.edit->SetSelStart(0);
    // In a full mask typed digits overwrite in place, so "12" turns "03" into "12" and the rest of
    // the date stays.
    QTest::keyClicks(host.edit, QStringLiteral("12"));
    QCOMPARE(host.edit->Text(), QStringLiteral("12/15/2024"));
    QTest::keyClick(host.edit, Qt::Key_Escape);
    // THEN the edit has its text back and the window stays open
    QCOMPARE(host.edit->Text(), QStringLiteral("03/15/2024"));
    QCOMPARE(host.edit->displayText(), QStringLiteral("03/15/2024"));
    // The first Escape is used up by restoring the text, so the dialog must not see it as a
    // rejection.
    QCOMPARE(rejections, 0);
    QVERIFY(host.window->isVisible());
    // WHEN Escape comes again THEN it goes on as usual: a dialog closes
    QTest::keyClick(host.edit, Qt::Key_Escape);
    // The text already equals the one held on entry, so there is nothing to restore and the key is
    // free for the dialog. In the plain window nothing happens.
    QCOMPARE(host.edit->Text(), QStringLiteral("03/15/2024"));
    QCOMPARE(rejections, dialog ? 1 : 0);
    QCOMPARE(host.window->isVisible(), !dialog);
}

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it has to
// be included below, after the full class definition.
KR_TEST_MAIN(tst_MaskEdit)
#include "tst_maskedit.moc"
