// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krcalendar.h"
#include "krdatepick.h"
#include "pickerbutton.h"
#include "pickerwindow.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

using namespace kr;
using namespace kr::test;

namespace {

enum class Release { Inside, Outside };

int countColor(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == color.rgb() ? 1 : 0;
    }
    return count;
}

// What the picker shows where its button is.
QImage buttonShot(TCustomDatePicker *picker)
{
    return picker->grab(picker->FButton->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

Q_DECLARE_METATYPE(Qt::MouseButton)
Q_DECLARE_METATYPE(Release)

/// The drop-down button as the user meets it: a control without a window of its own, that
/// the picker paints and hands the mouse to.
class tst_DateButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void hasNoWindowOfItsOwn();
    void clicks_data();
    void clicks();
    void drawnDownWhilePressed();
    void pressOnTextIsTheEdit();
    void cursorOverButtonOnly();
    void glyphPaintedByPicker();
    void clickAfterImpossibleDateElsewhere();
    void accessibleChild();
};

void tst_DateButton::hasNoWindowOfItsOwn()
{
    TKRDatePicker picker;
    QVERIFY(!picker.FButton->isWidgetType());
    QCOMPARE(picker.FButton->parent(), &picker);
    QCOMPARE(picker.FButton->parentWidget(), &picker);
    QVERIFY(picker.findChildren<QAbstractButton *>().isEmpty());
    QCOMPARE(picker.FButton->geometry(), QRect(82, 3, 11, 11));
}

void tst_DateButton::clicks_data()
{
    QTest::addColumn<bool>("toggle"); // FClickToggle before the click
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<Release>("release");
    QTest::addColumn<int>("popups");
    QTest::addColumn<int>("onClick");

    // The click reaches Click twice: the toggle ends as it began, and one of the two opens.
    QTest::newRow("click") << false << Qt::LeftButton << Release::Inside << 1 << 1;
    QTest::newRow("click after the key") << true << Qt::LeftButton << Release::Inside << 1 << 1;
    QTest::newRow("released outside") << false << Qt::LeftButton << Release::Outside << 0 << 0;
    QTest::newRow("right button") << false << Qt::RightButton << Release::Inside << 0 << 0;
}

void tst_DateButton::clicks()
{
    QFETCH(bool, toggle);
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(Release, release);
    QFETCH(int, popups);
    QFETCH(int, onClick);

    // GIVEN a shown picker whose button toggle holds a given state
    PickerWindow w;
    w.picker->FButton->FClickToggle = toggle;
    QSignalSpy clicked(w.picker->FButton, &TDateBtn::OnClick);
    const QPoint inside = buttonCentre(w.picker);
    const QPoint outside(5, 5); // over the text

    // WHEN the user presses on the button and lets go
    const int opened = popupsDuring([&] {
        QTest::mousePress(w.picker, mouseButton, Qt::NoModifier, inside);
        QTest::mouseRelease(w.picker, mouseButton, Qt::NoModifier, release == Release::Inside ? inside : outside);
    });

    // THEN the popup opened as often as expected, and the button is up again
    QCOMPARE(opened, popups);
    QCOMPARE(clicked.count(), onClick);
    QCOMPARE(w.picker->FButton->FClickToggle, toggle);
    QVERIFY(!w.picker->FButton->isDown());
}

void tst_DateButton::drawnDownWhilePressed()
{
    PickerWindow w;
    const QPoint inside = buttonCentre(w.picker);
    const QImage up = buttonShot(w.picker);

    // WHEN the button is pressed THEN it is drawn down
    QTest::mousePress(w.picker, Qt::LeftButton, Qt::NoModifier, inside);
    QVERIFY(w.picker->FButton->isDown());
    QVERIFY(buttonShot(w.picker) != up);

    // WHEN the pointer leaves it with the button held THEN it is drawn up, and the release
    // there opens nothing
    QTest::mouseMove(w.picker, QPoint(5, 5));
    QTest::mouseRelease(w.picker, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!w.picker->FButton->isDown());
    QCOMPARE(buttonShot(w.picker), up);
    QCOMPARE(popupCount(), 0);
}

void tst_DateButton::pressOnTextIsTheEdit()
{
    // GIVEN a picker holding a date, the focus elsewhere
    PickerWindow w;
    w.picker->SetText(QStringLiteral("3/4/2005"));
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());

    // WHEN the user clicks the text area THEN the picker takes the focus as an edit does
    QTest::mouseClick(w.picker, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    QTRY_VERIFY(w.picker->hasFocus());
    QCOMPARE(popupCount(), 0);

    // WHEN the focus is elsewhere and the user clicks the button THEN the picker takes the
    // focus too (the button itself takes none) and the popup opens once
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    QCOMPARE(popupsDuring([&] { clickButton(w.picker); }), 1);
}

void tst_DateButton::cursorOverButtonOnly()
{
    PickerWindow w;
    w.picker->OverButton(crHandPoint);
    QCOMPARE(w.picker->FButton->cursor().shape(), Qt::PointingHandCursor);

    // WHEN the pointer comes over the button THEN the button's cursor shows
    QTest::mouseMove(w.picker, QPoint(5, 10));
    QTRY_COMPARE(w.picker->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseMove(w.picker, buttonCentre(w.picker));
    QTRY_COMPARE(w.picker->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(w.picker->FButton->underMouse());

    // WHEN it moves back to the text THEN the edit's own cursor is back
    QTest::mouseMove(w.picker, QPoint(5, 10));
    QTRY_COMPARE(w.picker->cursor().shape(), Qt::IBeamCursor);
    QVERIFY(!w.picker->FButton->underMouse());
}

void tst_DateButton::glyphPaintedByPicker()
{
    // A glyph: a blue square on a red ground (its bottom-left colour, left out).
    QImage image(9, 9, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 3; y < 6; ++y) {
        for (int x = 3; x < 6; ++x)
            image.setPixel(x, y, QColor(Qt::blue).rgb());
    }
    PickerWindow w;
    w.picker->SetButtonSize(TCustomDatePicker::Normal);
    w.picker->SetBtnGlyph(QPixmap::fromImage(image));

    const QImage shot = buttonShot(w.picker);
    QCOMPARE(countColor(shot, Qt::blue), 9);
    QCOMPARE(countColor(shot, Qt::red), 0);
    QVERIFY(w.picker->FButton->FGlyphApplied);

    // Outside the button's rectangle the picker shows no glyph.
    const QImage text = w.picker->grab(QRect(0, 0, w.picker->FButton->x(), w.picker->height())).toImage();
    QCOMPARE(countColor(text.convertToFormat(QImage::Format_RGB32), Qt::blue), 0);
}

void tst_DateButton::clickAfterImpossibleDateElsewhere()
{
    // GIVEN an impossible date typed into one picker, and a second picker beside it
    TodayPin today(QDate(2024, 6, 15));
    PickerWindow w;
    auto *second = new TKRDatePicker(&w.window);
    second->setGeometry(49, 140, 100, 21);
    second->show();
    w.type(QStringLiteral("2/30/2024"));

    // WHEN the user clicks the second picker's button once: the first picker's focus loss
    // shows its message while the press is on its way, and the release goes to the message
    QStringList messages;
    int popups = 0;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            messages << box->text();
            QTest::mouseRelease(second, Qt::LeftButton, Qt::NoModifier, buttonCentre(second));
            box->accept();
        } else if (auto *popup = qobject_cast<TFKRCalendar *>(modal)) {
            ++popups;
            QTest::keyClick(popup->Cal1, Qt::Key_Escape);
        }
    });
    QTest::mousePress(second, Qt::LeftButton, Qt::NoModifier, buttonCentre(second));
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // THEN the message showed once, after it the popup opened once, and the button is up
    QCOMPARE(messages, QStringList{QStringLiteral("2/30/2024 is not a valid date")});
    QCOMPARE(popups, 1);
    QVERIFY(!second->FButton->isDown());

    // WHEN the user clicks the button again THEN it opens once more, as every click does
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    clickButton(second);
    QTRY_COMPARE(popups, 2);
    QVERIFY(!second->FButton->isDown());
    QCOMPARE(messages.size(), 1);
}

void tst_DateButton::accessibleChild()
{
    PickerWindow w;
    w.picker->SetText(QStringLiteral("3/4/2005"));

    // The picker is an editable text with the button as a child of its own.
    QAccessibleInterface *picker = QAccessible::queryAccessibleInterface(w.picker);
    QVERIFY(picker);
    QCOMPARE(picker->role(), QAccessible::EditableText);
    QVERIFY(picker->textInterface());
    QCOMPARE(picker->textInterface()->text(0, 8), QStringLiteral("3/4/2005"));
    QVERIFY(picker->childCount() >= 1);
    QAccessibleInterface *button = picker->child(0);
    QVERIFY(button);
    QCOMPARE(button->role(), QAccessible::PushButton);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Open calendar"));
    QCOMPARE(button->parent(), picker);
    QCOMPARE(picker->indexOfChild(button), 0);
    const QRect global(w.picker->mapToGlobal(w.picker->FButton->pos()), w.picker->FButton->size());
    QCOMPARE(button->rect(), global);
    QCOMPARE(picker->childAt(global.center().x(), global.center().y()), button);
    QVERIFY(!button->state().invisible);

    // Pressing it through the accessibility interface opens the popup once, whatever the
    // toggle held.
    QAccessibleActionInterface *actions = button->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    for (bool toggle : {false, true}) {
        w.picker->FButton->FClickToggle = toggle;
        QCOMPARE(popupsDuring([&] { actions->doAction(QAccessibleActionInterface::pressAction()); }), 1);
        w.reactivate();
    }
}

KR_TEST_MAIN(tst_DateButton)
#include "tst_datebutton.moc"
