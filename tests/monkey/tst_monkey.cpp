// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// Random keyboard and mouse sequences against a picker on a form and into its popup, from
// a fixed seed, over the property combinations that change its behaviour. After every
// step the box must hold a date text and nothing else, the mask must match Masked, no
// popup may be left, and Enter or leaving the box must never turn a date into nothing
// without a message.
//
// KR_MONKEY_SEED and KR_MONKEY_STEPS (steps per combination) change the run; a failure
// names the combination, the seed and the last steps, so it can be run again alone.
#include "pickerwindow.h"
#include "pickerbutton.h"
#include "testmain.h"

#include <QClipboard>
#include <cstdio>
#include <iterator>
#include <QRandomGenerator>

using namespace kr;
using namespace kr::test;

namespace {

// QLineEdit::text() is not virtual, so the cast reads the line's own content with its blanks,
// which can differ from what the picker returns from Text().
QString lineText(const TKRDatePicker *picker)
{
    return static_cast<const QLineEdit *>(picker)->text();
}

// The state of one row: all choices come from its own seeded generator, so the same seed draws the
// same sequence. It holds references, so the window and the message capture must outlive it.
struct Monkey {
    PickerWindow &w;
    MessageCapture &capture;
    QRandomGenerator random;
    int events = 0;
    int popups = 0;
    QStringList log; // the last steps, for a failure message
    // Once set, it makes the loop in monkey() stop after the current step.
    QString failure; // the first broken property

    Monkey(PickerWindow &window, MessageCapture &messages, quint32 seed)
        : w(window), capture(messages), random(seed)
    {
    }

    // A number in [0, n); n must be above 0, which is why callers with a size that may be 0 use
    // qMax(1, ...).
    int pick(int n) { return int(random.bounded(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    void note(const QString &step)
    {
        log << step;
        if (log.size() > 12)
            log.removeFirst();
    }
    // Records and returns, so the caller carries on. Later failures in the same step are dropped,
    // as they may only follow from the first.
    void fail(const QString &what)
    {
        if (failure.isEmpty())
            failure = what + QStringLiteral("\n  box '%1' mask '%2'\n  last steps: %3")
                                 .arg(w.picker->Text(), w.picker->EditMask(), log.join(QStringLiteral(", ")));
    }

    // Events go through key(), keyChar() and click() so that they are counted; monkey() relies on
    // the count at its end.
    void key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ++events;
        QTest::keyClick(target, k, mods);
    }
    void keyChar(QWidget *target, char c)
    {
        ++events;
        QTest::keyClick(target, c);
    }
    void click(QWidget *target, const QPoint &pos, bool twice = false)
    {
        ++events;
        if (twice)
            QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, pos);
        else
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, pos);
    }
    QPoint anywhere(const QWidget *target) { return QPoint(pick(qMax(1, target->width())), pick(qMax(1, target->height()))); }

    // Random keys and clicks on the popup's grid and buttons, then a way out.
    void drivePopup(TFKRCalendar *popup)
    {
        // monkey() compares this count before and after a step to learn whether the step drove a
        // popup.
        ++popups;
        if (popupCount() != 1)
            fail(QStringLiteral("%1 popups open at once").arg(popupCount()));
        // Keys sent before the popup has the activation would miss its key preview.
        if (!QTest::qWaitForWindowActive(popup))
            fail(QStringLiteral("the popup did not become active"));
        // Any key or click below may close the popup and delete it; the guard then becomes null,
        // so it is tested before the popup is used again.
        QPointer<TFKRCalendar> guard(popup);
        static const Qt::Key gridKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                           Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
                                           Qt::Key_Space, Qt::Key_5, Qt::Key_Tab};
        // Qt::NoModifier stands twice so that two keys in five are plain ones.
        static const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::NoModifier, Qt::ControlModifier,
                                                     Qt::AltModifier, Qt::ShiftModifier};
        // Zero to seven actions: five in ten are keys, three are clicks on the grid and two are
        // clicks on a button or label. With zero the popup goes straight to its way out.
        const int steps = pick(8);
        for (int i = 0; i < steps && guard && guard->isVisible(); ++i) {
            const int what = pick(10);
            if (what < 5) {
                const Qt::Key k = gridKeys[pick(int(std::size(gridKeys)))];
                const Qt::KeyboardModifiers m = mods[pick(int(std::size(mods)))];
                note(QStringLiteral("popup key %1/%2").arg(int(k), 0, 16).arg(int(m), 0, 16));
                key(popup->Cal1, k, m);
            } else if (what < 8) {
                note(QStringLiteral("popup grid click"));
                click(popup->Cal1, anywhere(popup->Cal1));
            } else {
                QWidget *buttons[] = {popup->BtnLeftY, popup->BtnLeftM, popup->BtnRightM, popup->BtnRightY,
                                      popup->Label1, popup->Image1};
                QWidget *b = buttons[pick(int(std::size(buttons)))];
                note(QStringLiteral("popup click %1").arg(b->objectName()));
                click(b, anywhere(b));
            }
        }
        // One of the random actions already closed it, so there is nothing left to leave.
        if (!guard || !guard->isVisible())
            return;
        // Each of the four ways out must close the popup at once; otherwise the check below
        // records a failure.
        switch (pick(4)) {
        case 0:
            note(QStringLiteral("popup Escape"));
            key(popup->Cal1, Qt::Key_Escape);
            break;
        case 1:
            note(QStringLiteral("popup Enter"));
            key(popup->Cal1, Qt::Key_Return);
            break;
        case 2:
            note(QStringLiteral("popup OK"));
            // BtnOk is not shown in every popup; when it is hidden, the click goes to BtnCancel2,
            // so the popup still gets a way out.
            click(popup->BtnOk->isVisible() ? popup->BtnOk : popup->BtnCancel2, QPoint(4, 4));
            break;
        default:
            note(QStringLiteral("popup Cancel"));
            click(popup->BtnCancel->isVisible() ? popup->BtnCancel : popup->BtnCancel2, QPoint(4, 4));
            break;
        }
        if (guard && guard->isVisible())
            fail(QStringLiteral("the popup did not close"));
    }

    // Enter or a focus loss normalises the text: a date stays that date, an impossible one
    // is reported, and a read-only box keeps its text.
    void confirm(bool byEnter)
    {
        TKRDatePicker *p = w.picker;
        const QString text = p->Text();
        // Reading the date can itself report a message, so growth in the count across GetDate() is
        // how an invalid text is recognised.
        const int messages0 = capture.messages.size();
        const TDateTime before = p->GetDate();
        const bool invalid = capture.messages.size() > messages0;
        // Counted again after that read, so that its own message is not taken for one from Enter
        // or the focus loss.
        const int messages1 = capture.messages.size();
        // Must be read before the event. A box without the focus cannot lose it, so in that case
        // leaving proves nothing and the date checks are skipped.
        const bool hadFocus = p->hasFocus();
        if (byEnter) {
            note(QStringLiteral("Enter"));
            key(p, Qt::Key_Return);
        } else if (chance(50)) {
            note(QStringLiteral("Tab"));
            key(p, Qt::Key_Tab);
        } else {
            note(QStringLiteral("click the other box"));
            click(w.other, QPoint(5, 5));
        }
        const bool normalised = byEnter || hadFocus;
        const int reported = capture.messages.size() - messages1;
        // The only promise for a read-only box is an unchanged text, so messages and dates are not
        // looked at.
        if (p->isReadOnly()) {
            if (p->Text() != text)
                fail(QStringLiteral("read-only text changed from '%1'").arg(text));
            return;
        }
        if (!normalised)
            return;
        // The text is read once more after the event. Whatever it was before, the normalised text
        // must now read without a message.
        const int messages2 = capture.messages.size();
        const TDateTime after = p->GetDate();
        if (capture.messages.size() != messages2)
            fail(QStringLiteral("the normalised text '%1' is reported as invalid").arg(p->Text()));
        if (invalid) {
            // An invalid text needs both: at least one message from the event itself, and no date
            // afterwards. A value of 0 stands for no date.
            if (reported == 0)
                fail(QStringLiteral("'%1' was invalid but nothing was reported").arg(text));
            if (after != 0)
                fail(QStringLiteral("'%1' was invalid but reads as a date").arg(text));
        } else if (before != 0) {
            // Every date is written so that it reads back as itself (years below 1000 too).
            if (after != before)
                fail(QStringLiteral("'%1' (%2) became '%3' (%4)")
                         .arg(text, DateTimeToQDate(before).toString(Qt::ISODate), p->Text(),
                              DateTimeToQDate(after).toString(Qt::ISODate)));
        } else if (after != 0 || reported != 0) {
            // A text that named no date without being invalid, such as an empty box, must neither
            // gain a date nor cause a message.
            fail(QStringLiteral("'%1' named no date but became '%2'").arg(text, p->Text()));
        }
    }

    // One draw from 0 to 99 chooses the action, and the width of each range is its weight in
    // percent: 30 for digits, 8 for separators, 8 for Enter, 2 for Escape. A draw of 70 is F4.
    // Each branch must send at least one event, because monkey() checks that there are no fewer
    // events than steps.
    void step()
    {
        TKRDatePicker *p = w.picker;
        const int what = pick(100);
        static const char digits[] = "0123456789";
        static const char others[] = "/-.;!a ";
        if (what < 30) {
            const char c = digits[pick(10)];
            note(QString(QLatin1Char(c)));
            keyChar(p, c);
        } else if (what < 38) {
            // Half the time the picker's own separator, else one of '/', '-' and '.', the first
            // three of others, so wrong separators are typed as well.
            const char c = chance(50) ? char(p->Separator.toLatin1()) : others[pick(3)];
            note(QString(QLatin1Char(c)));
            keyChar(p, c);
        } else if (what < 42) {
            // The size of the array counts the closing NUL, so 1 is taken off to leave the seven
            // real characters.
            const char c = others[pick(int(sizeof others) - 1)];
            note(QString(QLatin1Char(c)));
            keyChar(p, c);
        } else if (what < 50) {
            const bool back = chance(50);
            note(back ? QStringLiteral("Backspace") : QStringLiteral("Delete"));
            key(p, back ? Qt::Key_Backspace : Qt::Key_Delete);
        } else if (what < 58) {
            static const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
            const Qt::Key k = moves[pick(4)];
            // With Shift the move leaves a selection, so that later typing, deleting and pasting
            // also act on selected text.
            const Qt::KeyboardModifiers m = chance(30) ? Qt::ShiftModifier : Qt::NoModifier;
            note(QStringLiteral("move %1/%2").arg(int(k), 0, 16).arg(int(m), 0, 16));
            key(p, k, m);
        } else if (what < 66) {
            confirm(true);
        } else if (what < 68) {
            note(QStringLiteral("Escape"));
            key(p, Qt::Key_Escape);
        } else if (what < 72) {
            note(QStringLiteral("F4"));
            key(p, Qt::Key_F4);
        } else if (what < 78) {
            static const Qt::Key clip[] = {Qt::Key_A, Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_Z};
            const Qt::Key k = clip[pick(5)];
            // Only half the pastes bring new text; the others use what the clipboard holds, for
            // example from an earlier Ctrl+C or Ctrl+X.
            if (k == Qt::Key_V && chance(50)) {
                static const char pasteable[] = "0123456789/-.ab ;!";
                QString s;
                // The length is drawn once, before the first pass, and is 0 to 11. Letters are
                // among the characters so that pastes must be filtered.
                for (int i = pick(12); i > 0; --i)
                    s += QLatin1Char(pasteable[pick(int(sizeof pasteable) - 1)]);
                QApplication::clipboard()->setText(s);
                note(QStringLiteral("clipboard '%1'").arg(s));
            }
            // Qt's letter keys have the codes of the capital letters, so the key can be logged as
            // a character.
            note(QStringLiteral("Ctrl+%1").arg(QChar(char16_t(k))));
            key(p, k, Qt::ControlModifier);
        } else if (what < 84) {
            // A click in the text area, left of the button.
            const QPoint at(pick(qMax(1, p->FButton->x())), pick(qMax(1, p->height())));
            const bool twice = chance(25);
            note(QStringLiteral("%1 text %2,%3").arg(twice ? QStringLiteral("double-click") : QStringLiteral("click")).arg(at.x()).arg(at.y()));
            click(p, at, twice);
        } else if (what < 90) {
            const bool twice = chance(15);
            note(twice ? QStringLiteral("double-click button") : QStringLiteral("click button"));
            // Sent to the picker itself, so the point is in the picker's coordinates and not in
            // the button's.
            click(p, kr::test::buttonCentre(p), twice);
        } else if (what < 95) {
            confirm(false);
        } else {
            // By mouse, so that coming back from the other box is a focus entry.
            note(QStringLiteral("back to the box"));
            // Clicking the box means little while its window is inactive, so the activation is
            // awaited first.
            w.window.activateWindow();
            if (!QTest::qWaitForWindowActive(&w.window))
                fail(QStringLiteral("the form did not become active"));
            click(p, QPoint(2, p->height() / 2));
        }
    }

    // Holds after every step, whatever the step did, so it may assume nothing about the last
    // action.
    void checkBox()
    {
        TKRDatePicker *p = w.picker;
        // Both sides are bools, and being equal is the fault: a masked box without a mask, or an
        // unmasked box with one.
        if (p->EditMask().isEmpty() == p->Masked)
            fail(QStringLiteral("mask '%1' with Masked %2").arg(p->EditMask()).arg(p->Masked));
        // All three usual separators are allowed whichever is set. A masked box may also hold
        // spaces, which is how its text gives empty positions.
        QString allowed = QStringLiteral("0123456789-./") + p->Separator;
        if (p->Masked)
            allowed += QLatin1Char(' ');
        for (const QChar c : p->Text()) {
            if (!allowed.contains(c))
                fail(QStringLiteral("'%1' in the text").arg(c));
        }
        const QString shown = lineText(p);
        for (const QChar c : shown) {
            // The mask's '_' may be seen in the line but not in Text(), so it is accepted here
            // only.
            if (!allowed.contains(c) && !(p->Masked && c == QLatin1Char('_')))
                fail(QStringLiteral("'%1' shown in the box").arg(c));
        }
        // A masked line always shows each position, filled or not, so its length never varies with
        // what was typed.
        if (p->Masked && shown.size() != p->maxLength())
            fail(QStringLiteral("masked box shows '%1', not %2 positions").arg(shown).arg(p->maxLength()));
        // A popup closed with deleteLater() lives until its deferred delete is delivered; sending
        // those events now keeps it out of the count below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (popupCount() != 0)
            fail(QStringLiteral("%1 popups left after closing").arg(popupCount()));
    }
};

// Sums over all rows, printed by cleanupTestCase(). They are globals because each row has its own
// Monkey.
int totalEvents = 0;
int totalPopups = 0;
int totalSteps = 0;
int totalRows = 0;

// An unset variable, or one that is no unsigned 32-bit number, gives the fixed default, so a plain
// run repeats the same sequences.
quint32 baseSeed()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("KR_MONKEY_SEED").toUInt(&ok);
    return ok ? seed : 20260101u;
}

// Zero and negative values fall back to 150 too, so a row never passes by doing nothing.
int stepsPerRow()
{
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("KR_MONKEY_STEPS", &ok);
    return ok && steps > 0 ? steps : 150;
}
} // namespace

// Qt Test finds the private slots by name: it runs initTestCase() first, then monkey() once per
// row of monkey_data(), and cleanupTestCase() last.
class tst_Monkey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void monkey_data();
    void monkey();
    void cleanupTestCase();
};

void tst_Monkey::initTestCase()
{
    // Fixes today at 15 March 2024, so results that depend on the current date do not change from
    // day to day.
    setTodayProvider([] { return QDate(2024, 3, 15); });
    qInfo("seed %u, %d steps per combination", baseSeed(), stepsPerRow());
}

void tst_Monkey::monkey_data()
{
    // The columns must keep the order and types of the values streamed into newRow() below, and
    // QFETCH finds them by these names.
    QTest::addColumn<bool>("masked");
    QTest::addColumn<bool>("monthYear");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("oneClick");
    QTest::addColumn<bool>("dayFirst");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<quint32>("seed");
    // Every combination; the row name spells it: M masked, Y month-year, R read-only,
    // 1 one-click, D day first, then the separator.
    const QString separators = QStringLiteral("/-.");
    quint32 n = 0;
    // Five switches as five bits, times three separators, make 96 rows. Bits 5 with '-' is masked
    // and read-only, named "MyR2d-".
    for (int bits = 0; bits < 32; ++bits) {
        for (const QChar sep : separators) {
            QString name;
            name += bits & 1 ? QLatin1Char('M') : QLatin1Char('m');
            name += bits & 2 ? QLatin1Char('Y') : QLatin1Char('y');
            name += bits & 4 ? QLatin1Char('R') : QLatin1Char('r');
            name += bits & 8 ? QLatin1Char('1') : QLatin1Char('2');
            name += bits & 16 ? QLatin1Char('D') : QLatin1Char('d');
            name += sep;
            // Each row gets its own seed, the base plus its index: "MyR2d-" is row 5 * 3 + 1 = 16,
            // so 20260117 by default. To repeat one row, keep KR_MONKEY_SEED at the base and
            // select the row by name, as the seed in a failure message already includes the index.
            QTest::newRow(qPrintable(name)) << bool(bits & 1) << bool(bits & 2) << bool(bits & 4) << bool(bits & 8)
                                            << bool(bits & 16) << sep << baseSeed() + n++;
        }
    }
}

void tst_Monkey::monkey()
{
    QFETCH(bool, masked);
    QFETCH(bool, monthYear);
    QFETCH(bool, readOnly);
    QFETCH(bool, oneClick);
    QFETCH(bool, dayFirst);
    QFETCH(QChar, separator);
    QFETCH(quint32, seed);

    PickerWindow w;
    MessageCapture capture;
    w.picker->SetDateFormat(dayFirst ? TCustomDatePicker::ddmmyyyy : TCustomDatePicker::mmddyyyy);
    w.picker->SetMasked(masked);
    w.picker->SetHideDay(monthYear);
    w.picker->SetSep(separator);
    w.picker->OneClickOnly = oneClick;
    // A read-only box starts with a date in it: there is nothing else to keep.
    if (readOnly)
        w.picker->SetDate(EncodeDate(2021, 7, 9));
    // Set after the date and the other properties, so that the box is fully prepared before it
    // becomes read-only.
    w.picker->setReadOnly(readOnly);

    Monkey m(w, capture, seed);
    // Drives the popups that open during a step; any other modal window counts as a failure. The
    // lambda refers to m, so the driver is declared after it and is destroyed first.
    ModalDriver driver([&m](QWidget *modal) {
        if (auto *popup = qobject_cast<TFKRCalendar *>(modal))
            m.drivePopup(popup);
        else
            m.fail(QStringLiteral("unexpected modal %1").arg(QString::fromLatin1(modal->metaObject()->className())));
    });
    const int steps = stepsPerRow();
    for (int i = 0; i < steps && m.failure.isEmpty(); ++i) {
        // A step that drove a popup took the activation away from the form, so the form gets it
        // back before the box is checked and the next step sends its keys.
        const int popupsBefore = m.popups;
        m.step();
        if (m.popups != popupsBefore)
            w.reactivate();
        m.checkBox();
        // The message is completed here because only this loop knows the step number. The loop
        // condition then ends the row, so the prefix is added once.
        if (!m.failure.isEmpty())
            m.failure = QStringLiteral("step %1 (seed %2): %3").arg(i).arg(seed).arg(m.failure);
        ++totalSteps;
    }
    // Added before the checks, because a failing QVERIFY2 returns from the function and the row
    // would be missing from the totals.
    totalEvents += m.events;
    totalPopups += m.popups;
    ++totalRows;
    QVERIFY2(m.failure.isEmpty(), qPrintable(m.failure));
    // Guards the test itself: fewer events than steps would mean that some step did nothing.
    QVERIFY(m.events >= steps);
}

void tst_Monkey::cleanupTestCase()
{
    std::printf("monkey: %d events in %d steps over %d combinations, %d popups driven\n", totalEvents, totalSteps,
                totalRows, totalPopups);
    std::fflush(stdout);
}

KR_TEST_MAIN(tst_Monkey)
#include "tst_monkey.moc"
