// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// Many pickers made and destroyed and many popups opened and closed leave nothing behind:
// every object is destroyed, no popup remains, and (in the sanitizer build, or under
// valgrind through tools/reliability.sh --valgrind) no memory is lost.
#include "pickerwindow.h"
#include "pickerbutton.h"
#include "testmain.h"

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define KR_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature. The test sits in its own nested #if because a
// preprocessor without that macro could not parse the call on the same line as the defined()
// check.
#define KR_HAS_LSAN 1
#endif
#endif
#ifdef KR_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
// Only says that the client requests compile. Whether the program really runs under valgrind is
// asked at run time in nothingLeaked().
#define KR_HAS_MEMCHECK 1
#endif

using namespace kr;
using namespace kr::test;

namespace {
// Runs pending deleteLater() calls explicitly, since processEvents() alone can leave them queued,
// then handles whatever events remain.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
} // namespace

class tst_Leaks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void thousandPickers();
    void hundredPopups();
    // Must stay last: Qt Test runs the slots in declaration order, and this one judges what the
    // others left behind.
    void nothingLeaked();
};

void tst_Leaks::initTestCase()
{
    setTodayProvider([] { return QDate(2024, 3, 15); });
}

void tst_Leaks::thousandPickers()
{
    settle();
    const int windowsBefore = QApplication::topLevelWidgets().size();
    QWidget form;
    QPixmap glyph(12, 12);
    glyph.fill(Qt::red);
    QPixmap skin(40, 30);
    skin.fill(Qt::blue);
    int destroyed = 0;
    // Cache key of the first picker's default skin. Equal keys mean the pickers share one pixmap
    // instead of each holding a copy.
    qint64 sharedSkin = 0;
    for (int i = 0; i < 1000; ++i) {
        // Every property that owns something: masks, pictures, texts, fonts.
        auto *picker = new TKRDatePicker(i % 2 ? &form : nullptr);
        connect(picker, &QObject::destroyed, this, [&destroyed] { ++destroyed; });
        if (i == 0)
            sharedSkin = picker->Skin.cacheKey();
        QCOMPARE(picker->Skin.cacheKey(), sharedSkin);
        picker->SetMasked(i % 3 == 0);
        picker->SetHideDay(i % 5 == 0);
        picker->SetSep(i % 7 == 0 ? QLatin1Char('-') : QLatin1Char('.'));
        if (i % 4 == 0)
            picker->SetBtnGlyph(glyph);
        if (i % 6 == 0)
            picker->SetBitmap(skin);
        // The day stays within 1 to 28, so the date is always valid: i = 27 gives 3/28/2024 and i
        // = 28 gives 3/1/2024.
        picker->SetText(QStringLiteral("3/%1/2024").arg(i % 28 + 1));
        picker->FButton->repaint();
        // Multiples of ten are even, so these pickers have no parent and show as windows of their
        // own.
        if (i % 10 == 0) {
            picker->show();
            picker->grab();
        }
        // Even pickers have no parent and must be deleted here. Odd ones vary: 9 is deleted at
        // once while still a child, 5 is queued with deleteLater(), 7 is left to the form.
        if (i % 2 == 0 || i % 3 == 0)
            delete picker;
        else if (i % 5 == 0)
            picker->deleteLater();
    }
    // The rest go with their form.
    qDeleteAll(form.findChildren<TKRDatePicker *>(QString(), Qt::FindDirectChildrenOnly));
    // A picker deleted above with a deleteLater() still pending takes that event with it, so it is
    // counted once.
    settle();
    QCOMPARE(destroyed, 1000);
    QCOMPARE(form.findChildren<QObject *>().size(), 0);
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore + 1); // the form itself
}

void tst_Leaks::hundredPopups()
{
    PickerWindow w;
    MessageCapture capture;
    int opened = 0;
    int confirmed = 0;
    QPointer<TFKRCalendar> last;
    // Runs from the driver's timer inside the popup's modal loop, while the click or key press
    // that opened the popup has not yet returned.
    ModalDriver driver([&](QWidget *modal) {
        auto *popup = qobject_cast<TFKRCalendar *>(modal);
        if (!popup)
            return;
        last = popup;
        ++opened;
        // A failed check returns from this lambda only. The driver then closes the popup, so the
        // loop still ends.
        QCOMPARE(popupCount(), 1);
        // A different way out each time: OK, Enter, a day in one-click mode, Cancel, Escape.
        switch (opened % 5) {
        case 0:
            QTest::keyClick(popup->Cal1, Qt::Key_Right, Qt::ControlModifier);
            QTest::mouseClick(popup->BtnOk, Qt::LeftButton);
            ++confirmed;
            break;
        case 1:
            QTest::keyClick(popup->Cal1, Qt::Key_Return);
            ++confirmed;
            break;
        case 2:
            if (popup->FPicker->OneClickOnly) {
                QTest::keyClick(popup->Cal1, Qt::Key_Down);
                ++confirmed;
            } else {
                QTest::mouseClick(popup->BtnCancel, Qt::LeftButton);
            }
            break;
        case 3:
            QTest::mouseClick(popup->BtnCancel, Qt::LeftButton);
            break;
        default:
            QTest::keyClick(popup->Cal1, Qt::Key_Escape);
            break;
        }
    });
    for (int i = 0; i < 100; ++i) {
        w.picker->OneClickOnly = i % 10 == 2;
        w.picker->SetMasked(i % 3 == 0);
        if (i % 2)
            kr::test::clickButton(w.picker);
        else
            QTest::keyClick(w.picker, Qt::Key_F4);
        // The opening call returns only after the popup has closed, so the count is already final:
        // exactly one popup per round.
        QCOMPARE(opened, i + 1);
        // Freed by the picker before it returned, not later.
        QVERIFY(last.isNull());
        QCOMPARE(popupCount(), 0);
        w.reactivate();
    }
    // Cases 0 and 1 each come up 20 times in 100 popups, which makes 40.
    QVERIFY(confirmed >= 40);
    QVERIFY(w.picker->GetDate() != 0);
    QCOMPARE(capture.messages, QStringList());
    settle();
    QCOMPARE(popupCount(), 0);
}

void tst_Leaks::nothingLeaked()
{
    settle();
    // Everything Qt still holds is reachable; anything unreachable now is ours.
#ifdef KR_HAS_LSAN
    QCOMPARE(__lsan_do_recoverable_leak_check(), 0);
    std::printf("leak check: no leaks (LeakSanitizer)\n");
    return;
#endif
#ifdef KR_HAS_MEMCHECK
    if (RUNNING_ON_VALGRIND) {
        unsigned long definite = 0, dubious = 0, reachable = 0, suppressed = 0;
        // The counts below come from the latest leak check, so this has to run first.
        VALGRIND_DO_LEAK_CHECK;
        VALGRIND_COUNT_LEAK_BLOCKS(definite, dubious, reachable, suppressed);
        QCOMPARE(definite, 0ul);
        std::printf("leak check: no blocks definitely lost (valgrind; %lu possibly lost, %lu reachable, "
                    "%lu suppressed)\n", dubious, reachable, suppressed);
        return;
    }
#endif
    // Skipping, rather than passing, keeps a run without a checker from looking like a leak-free
    // one.
    KR_SKIP("no leak checker here: tools/reliability.sh runs this test under ASan and under valgrind");
}

KR_TEST_MAIN(tst_Leaks)
#include "tst_leaks.moc"
