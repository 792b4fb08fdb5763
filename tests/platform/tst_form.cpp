// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krform.h"
#include "testmain.h"
#include "testsupport.h"

#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

using kr::TForm;

namespace {

// A line edit that logs the keys reaching its keyPressEvent; with ignoreKeys it lets
// every key go on to its parent.
class KeyChild : public QLineEdit
{
public:
    KeyChild(QStringList *log, QWidget *parent)
        : QLineEdit(parent)
        , m_log(log)
    { }

    bool ignoreKeys = false;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        *m_log << QStringLiteral("child %1").arg(kr::virtualKey(event->key()));
        if (ignoreKeys)
            event->ignore();
        else
            QLineEdit::keyPressEvent(event);
    }

private:
    QStringList *m_log;
};

enum class Close { Result, Reject, CloseWindow, Escape, EscapeInChild };

// Closes \a form the way \a how says; a result closes it with mrOk.
void closeForm(TForm *form, Close how)
{
    switch (how) {
    case Close::Result:
        form->SetModalResult(kr::mrOk);
        break;
    case Close::Reject:
        form->reject();
        break;
    case Close::CloseWindow:
        form->close();
        break;
    case Close::Escape:
        QTest::keyClick(form, Qt::Key_Escape);
        break;
    case Close::EscapeInChild:
        QTest::keyClick(form->findChild<QLineEdit *>(), Qt::Key_Escape);
        break;
    }
}

int resultOf(Close how)
{
    return how == Close::Result ? int(kr::mrOk) : int(kr::mrCancel);
}

void addCloseRows()
{
    QTest::addColumn<Close>("how");

    QTest::newRow("result") << Close::Result;
    QTest::newRow("reject") << Close::Reject;
    QTest::newRow("close") << Close::CloseWindow;
    QTest::newRow("escape") << Close::Escape;
    QTest::newRow("escape in child") << Close::EscapeInChild;
}

// A form holding one line edit.
TForm *makeForm(QWidget *owner = nullptr)
{
    auto *form = new TForm(owner);
    form->resize(160, 120);
    auto *field = new QLineEdit(form);
    field->setGeometry(10, 10, 100, 24);
    return form;
}

// Counts its paint events.
class PaintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Notes, in order, the paint events that reach the watched widgets.
class PaintOrder : public QObject
{
public:
    QHash<QObject *, QString> names;
    QStringList seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && names.contains(watched))
            seen << names.value(watched);
        return false;
    }
};

// A window with a widget in it, shown and painted.
struct WindowUnder {
    QWidget window;
    PaintCounter *widget;
    WindowUnder()
    {
        window.resize(240, 160);
        widget = new PaintCounter(&window);
        widget->setGeometry(10, 10, 60, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(widget->paints > 0);
    }
};

// A child that says it fills the form through a property of its class.
class DeclaredClient : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool alClient MEMBER alClient)

public:
    using QWidget::QWidget;
    bool alClient = true;
};

} // namespace

Q_DECLARE_METATYPE(Close)
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class tst_Form : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void testDefaults();
    void showModalReturnsResult_data();
    void showModalReturnsResult();
    void zeroResultKeepsFormOpen();
    void cancelWays_data();
    void cancelWays();
    void clickOutsideCancels();
    void keysAfterClosingFollowTheResult_data();
    void keysAfterClosingFollowTheResult();
    void closeActionNoneKeepsFormOpen_data();
    void closeActionNoneKeepsFormOpen();
    void freedFormOutlivesShowModal_data();
    void freedFormOutlivesShowModal();
    void freedFormWithoutShowModal_data();
    void freedFormWithoutShowModal();

    void keyPreview_data();
    void keyPreview();
    void keyPreviewWithoutFocusedControl_data();
    void keyPreviewWithoutFocusedControl();
    void keyPreviewInShowModal();

    void clientChildrenFillForm();
    void clientChildrenByDynamicOrDeclaredProperty();
    void onShowRuns();
    void windowUnderRepaintsAfterFirstFrame();
    void windowUnderRepaintsWhenFormNeverPaints();
    void windowUnderRepaintsAfterQuickClose();
};

void tst_Form::testDefaults()
{
    TForm form;
    QVERIFY(form.isWindow());
    QCOMPARE(form.windowType(), Qt::Popup);
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form.ModalResult(), int(kr::mrNone));
    QVERIFY(!form.KeyPreview);
    QVERIFY(!form.ReleaseRequested());
    QVERIFY(!form.isVisible());
}

void tst_Form::showModalReturnsResult_data()
{
    QTest::addColumn<int>("result");

    QTest::newRow("ok") << int(kr::mrOk);
    QTest::newRow("cancel") << int(kr::mrCancel);
    QTest::newRow("other") << 42;
    QTest::newRow("negative") << -3;
}

void tst_Form::showModalReturnsResult()
{
    QFETCH(int, result);

    std::unique_ptr<TForm> form(makeForm());
    // A result left from before does not end the next ShowModal at once.
    form->SetModalResult(kr::mrOk);
    int resultInside = -1;
    bool wasModal = false;
    kr::test::whenModal([&](QWidget *modal) {
        wasModal = modal == form.get();
        resultInside = form->ModalResult();
        form->SetModalResult(result);
    });
    QCOMPARE(form->ShowModal(), result);
    QVERIFY(wasModal);
    QCOMPARE(resultInside, int(kr::mrNone));
    QCOMPARE(form->ModalResult(), result);
    QVERIFY(!form->isVisible());
}

void tst_Form::zeroResultKeepsFormOpen()
{
    std::unique_ptr<TForm> form(makeForm());
    bool openAfterZero = false;
    kr::test::whenModal([&](QWidget *) {
        form->SetModalResult(kr::mrNone);
        QCoreApplication::processEvents();
        openAfterZero = form->isVisible() && kr::test::activeModal() == form.get();
        form->SetModalResult(kr::mrOk);
    });
    QCOMPARE(form->ShowModal(), int(kr::mrOk));
    QVERIFY(openAfterZero);
}

void tst_Form::cancelWays_data()
{
    addCloseRows();
}

void tst_Form::cancelWays()
{
    QFETCH(Close, how);

    std::unique_ptr<TForm> form(makeForm());
    kr::test::whenModal([&](QWidget *) { closeForm(form.get(), how); });
    QCOMPARE(form->ShowModal(), resultOf(how));
    QCOMPARE(form->ModalResult(), resultOf(how));
    QVERIFY(!form->isVisible());
}

void tst_Form::clickOutsideCancels()
{
    // GIVEN a window with a button, and the form open over it, away from the button
    QWidget window;
    window.resize(400, 300);
    auto *button = new QPushButton(QStringLiteral("Beneath"), &window);
    button->setGeometry(300, 250, 80, 30);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy buttonClicks(button, &QPushButton::clicked);
    std::unique_ptr<TForm> form(makeForm(&window));
    form->move(window.mapToGlobal(QPoint(10, 10)));
    bool wasOpen = false;
    kr::test::whenModal([&](QWidget *) {
        wasOpen = form->isVisible();
        // WHEN the user clicks the button outside the form
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(340, 265));
    });
    // THEN the form is cancelled, and the click did nothing else
    QCOMPARE(form->ShowModal(), int(kr::mrCancel));
    QVERIFY(wasOpen);
    QVERIFY(!form->isVisible());
    QCOMPARE(buttonClicks.count(), 0);
    // AND the next click on the button is an ordinary click
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(340, 265));
    QCOMPARE(buttonClicks.count(), 1);
}

void tst_Form::keysAfterClosingFollowTheResult_data()
{
    QTest::addColumn<bool>("toClosedForm");
    // The window system may still address keys to the form's window (it held the keyboard).
    QTest::newRow("addressed to the closed form") << true;
    QTest::newRow("addressed to the owner's window") << false;
}

void tst_Form::keysAfterClosingFollowTheResult()
{
    QFETCH(bool, toClosedForm);
    // GIVEN a window whose line edit has the focus, and a form over it with a filled field
    QWidget window;
    window.resize(400, 300);
    auto *box = new QLineEdit(&window);
    box->setGeometry(10, 10, 200, 24);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    std::unique_ptr<TForm> form(makeForm(&window));
    auto *field = form->findChild<QLineEdit *>();
    field->setText(QStringLiteral("form"));
    kr::test::whenModal([&](QWidget *) {
        // WHEN the user confirms the form and at once types End and Backspace: a busy
        // program gets them in one batch with the confirming key, inside the form's loop
        form->SetModalResult(kr::mrOk);
        QWindow *addressee = toClosedForm ? form->windowHandle() : window.windowHandle();
        for (const Qt::Key key : {Qt::Key_End, Qt::Key_Backspace}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(addressee, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QCoreApplication::sendEvent(addressee, &release);
        }
    });
    QCOMPARE(form->ShowModal(), int(kr::mrOk));
    // AND the caller writes the form's result into the box
    QCOMPARE(box->text(), QString());
    box->setText(QStringLiteral("3/16/2024"));
    box->setCursorPosition(0);
    // THEN the keys reach the box once the event loop runs again, after the result
    QCoreApplication::sendPostedEvents();
    QCOMPARE(box->text(), QStringLiteral("3/16/202"));
    // AND none of them reached the closed form
    QCOMPARE(field->text(), QStringLiteral("form"));
}

void tst_Form::closeActionNoneKeepsFormOpen_data()
{
    addCloseRows();
}

void tst_Form::closeActionNoneKeepsFormOpen()
{
    QFETCH(Close, how);

    // GIVEN a form whose OnClose refuses the first close
    std::unique_ptr<TForm> form(makeForm());
    int closes = 0;
    form->OnClose = [&closes](kr::TCloseAction &action) {
        ++closes;
        action = closes == 1 ? kr::caNone : kr::caHide;
    };

    bool openAfterRefusal = false;
    int resultAfterRefusal = -1;
    kr::test::whenModal([&](QWidget *) {
        // WHEN it is closed THEN it stays open with no result
        closeForm(form.get(), how);
        QCoreApplication::processEvents();
        openAfterRefusal = form->isVisible() && kr::test::activeModal() == form.get();
        resultAfterRefusal = form->ModalResult();
        // WHEN it is closed again THEN it closes
        form->SetModalResult(kr::mrOk);
    });
    QCOMPARE(form->ShowModal(), int(kr::mrOk));
    QVERIFY(openAfterRefusal);
    QCOMPARE(resultAfterRefusal, int(kr::mrNone));
    QCOMPARE(closes, 2);
}

void tst_Form::freedFormOutlivesShowModal_data()
{
    QTest::addColumn<Close>("how");
    QTest::addColumn<bool>("owned");

    QTest::newRow("result") << Close::Result << false;
    QTest::newRow("reject") << Close::Reject << false;
    QTest::newRow("close") << Close::CloseWindow << false;
    QTest::newRow("escape") << Close::Escape << false;
    QTest::newRow("result, owned") << Close::Result << true;
    QTest::newRow("close, owned") << Close::CloseWindow << true;
}

void tst_Form::freedFormOutlivesShowModal()
{
    QFETCH(Close, how);
    QFETCH(bool, owned);

    // GIVEN a form that asks to be freed when it closes
    std::unique_ptr<QWidget> owner(owned ? new QWidget : nullptr);
    TForm *form = makeForm(owner.get());
    QPointer<TForm> guard(form);
    int destroyed = 0;
    connect(form, &QObject::destroyed, this, [&destroyed] { ++destroyed; });
    form->OnClose = [](kr::TCloseAction &action) { action = kr::caFree; };

    // WHEN ShowModal ends THEN the caller can still read the form, also after the event
    // loop has run and deferred deletions were made
    kr::test::whenModal([&](QWidget *) { closeForm(form, how); });
    const int result = form->ShowModal();
    QCOMPARE(result, resultOf(how));
    QVERIFY(guard);
    QCOMPARE(form->ModalResult(), result);
    QVERIFY(form->ReleaseRequested());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard);
    QCOMPARE(destroyed, 0);

    // WHEN the caller frees it THEN it goes exactly once
    delete form;
    QCOMPARE(destroyed, 1);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    owner.reset();
    QCOMPARE(destroyed, 1);
}

void tst_Form::freedFormWithoutShowModal_data()
{
    QTest::addColumn<Close>("how");
    QTest::addColumn<bool>("owned");

    QTest::newRow("result") << Close::Result << false;
    QTest::newRow("close") << Close::CloseWindow << false;
    QTest::newRow("escape") << Close::Escape << false;
    QTest::newRow("result, owned") << Close::Result << true;
    QTest::newRow("close, owned") << Close::CloseWindow << true;
}

void tst_Form::freedFormWithoutShowModal()
{
    QFETCH(Close, how);
    QFETCH(bool, owned);

    // GIVEN a shown form that asks to be freed when it closes
    std::unique_ptr<QWidget> owner(owned ? new QWidget : nullptr);
    TForm *form = makeForm(owner.get());
    QPointer<TForm> guard(form);
    int destroyed = 0;
    connect(form, &QObject::destroyed, this, [&destroyed] { ++destroyed; });
    form->OnClose = [](kr::TCloseAction &action) { action = kr::caFree; };
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    // WHEN it closes THEN it hides at once and is deleted later
    closeForm(form, how);
    QVERIFY(guard);
    QVERIFY(!form->isVisible());
    QVERIFY(form->ReleaseRequested());
    QCOMPARE(destroyed, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
    QCOMPARE(destroyed, 1);

    // THEN nothing deletes it a second time
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (owner)
        QVERIFY(owner->findChildren<TForm *>().isEmpty());
    owner.reset();
    QCOMPARE(destroyed, 1);
}

void tst_Form::keyPreview_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("childIgnores");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("text");

    const Qt::KeyboardModifiers none;
    QTest::newRow("preview") << true << false << false << Qt::Key_A << none
                             << QStringList { "form 65", "child 65" } << "a";
    QTest::newRow("no preview") << false << false << false << Qt::Key_A << none << QStringList { "child 65" }
                                << "a";
    QTest::newRow("preview stops") << true << true << false << Qt::Key_A << none << QStringList { "form 65" }
                                   << "";
    QTest::newRow("propagated") << true << false << true << Qt::Key_F5 << none
                                << QStringList { "form 116", "child 116" } << "";
    QTest::newRow("propagated, no preview")
        << false << false << true << Qt::Key_F5 << none << QStringList { "child 116" } << "";
    // The Shift key's own press is a key too (16), previewed like the shifted digit.
    QTest::newRow("shifted") << true << false << false << Qt::Key_5
                             << Qt::KeyboardModifiers(Qt::ShiftModifier)
                             << QStringList { "form 16", "child 16", "form 53", "child 53" } << "5";
}

void tst_Form::keyPreview()
{
    QFETCH(bool, preview);
    QFETCH(bool, stop);
    QFETCH(bool, childIgnores);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, log);
    QFETCH(QString, text);

    QStringList seen;
    TForm form;
    form.resize(160, 120);
    form.KeyPreview = preview;
    form.OnKeyDown = [&seen, stop](quint16 &key, kr::TShiftState) {
        seen << QStringLiteral("form %1").arg(key);
        if (stop)
            key = 0;
    };
    auto *child = new KeyChild(&seen, &form);
    child->ignoreKeys = childIgnores;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    child->setFocus();
    QTRY_VERIFY(child->hasFocus());

    QTest::keyClick(child, key, modifiers);
    QCOMPARE(seen, log);
    QCOMPARE(child->text(), text);
    QVERIFY(form.isVisible());
}

void tst_Form::keyPreviewWithoutFocusedControl_data()
{
    QTest::addColumn<bool>("formFocusable");

    QTest::newRow("no focus") << false;
    QTest::newRow("form focused") << true;
}

void tst_Form::keyPreviewWithoutFocusedControl()
{
    QFETCH(bool, formFocusable);

    QStringList seen;
    TForm form;
    form.resize(160, 120);
    form.KeyPreview = true;
    form.OnKeyDown = [&seen](quint16 &key, kr::TShiftState) {
        seen << QStringLiteral("form %1").arg(key);
        if (key == kr::VK::Escape)
            key = 0;
    };
    if (formFocusable)
        form.setFocusPolicy(Qt::StrongFocus);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    if (formFocusable) {
        form.setFocus();
        QTRY_VERIFY(form.hasFocus());
    }

    QTest::keyClick(&form, Qt::Key_A);
    QTest::keyClick(&form, Qt::Key_Escape); // stopped by the preview: no cancel
    QCOMPARE(seen, QStringList({ "form 65", "form 27" }));
    QVERIFY(form.isVisible());
    QCOMPARE(form.ModalResult(), int(kr::mrNone));
}

void tst_Form::keyPreviewInShowModal()
{
    // GIVEN a modal form whose key handler confirms on Enter, as a popup does
    QStringList seen;
    TForm form;
    form.resize(160, 120);
    form.KeyPreview = true;
    auto *child = new KeyChild(&seen, &form);
    form.OnKeyDown = [&](quint16 &key, kr::TShiftState) {
        seen << QStringLiteral("form %1").arg(key);
        if (key == kr::VK::Return)
            form.SetModalResult(kr::mrOk);
    };

    // WHEN a digit and Enter are typed into its focused control
    kr::test::whenModal([&](QWidget *) {
        child->setFocus();
        if (!QTest::qWaitFor([child] { return child->hasFocus(); }))
            return;
        QTest::keyClick(child, Qt::Key_7);
        QTest::keyClick(child, Qt::Key_Return);
    });

    // THEN the form saw both first and closed with its result
    QCOMPARE(form.ShowModal(), int(kr::mrOk));
    QCOMPARE(seen.mid(0, 3), QStringList({ "form 55", "child 55", "form 13" }));
    QCOMPARE(child->text(), QStringLiteral("7"));
}

void tst_Form::clientChildrenFillForm()
{
    TForm form;
    auto *client = new QWidget(&form);
    client->setProperty("alClient", true);
    auto *other = new QWidget(&form);
    other->setGeometry(5, 5, 20, 20);
    form.resize(200, 150);

    // GIVEN the form is shown THEN the client child covers it
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(client->geometry(), QRect(0, 0, 200, 150));
    QCOMPARE(other->geometry(), QRect(5, 5, 20, 20));

    // WHEN it is resized THEN the client child follows
    form.resize(120, 90);
    QTRY_COMPARE(client->geometry(), QRect(0, 0, 120, 90));
    QCOMPARE(other->geometry(), QRect(5, 5, 20, 20));
}

void tst_Form::clientChildrenByDynamicOrDeclaredProperty()
{
    TForm form;
    auto *declared = new DeclaredClient(&form);
    auto *declaredOff = new DeclaredClient(&form);
    declaredOff->alClient = false;
    auto *dynamicOff = new QWidget(&form);
    dynamicOff->setProperty("alClient", false);
    auto *later = new QWidget(&form);
    for (QWidget *child : std::initializer_list<QWidget *>{declaredOff, dynamicOff, later})
        child->setGeometry(5, 5, 20, 20);
    form.resize(200, 150);

    // GIVEN the form is shown THEN the child whose class says so covers it, the others not
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(declared->geometry(), QRect(0, 0, 200, 150));
    for (QWidget *child : std::initializer_list<QWidget *>{declaredOff, dynamicOff, later})
        QCOMPARE(child->geometry(), QRect(5, 5, 20, 20));

    // WHEN children change their minds and the form is resized THEN they follow
    declared->alClient = false;
    declaredOff->alClient = true;
    dynamicOff->setProperty("alClient", true);
    later->setProperty("alClient", true);
    form.resize(120, 90);
    QTRY_COMPARE(declaredOff->geometry(), QRect(0, 0, 120, 90));
    QCOMPARE(dynamicOff->geometry(), QRect(0, 0, 120, 90));
    QCOMPARE(later->geometry(), QRect(0, 0, 120, 90));
    QCOMPARE(declared->geometry(), QRect(0, 0, 200, 150));
}

void tst_Form::onShowRuns()
{
    TForm form;
    form.resize(100, 80);
    int shows = 0;
    QObject::connect(&form, &TForm::OnShow, [&shows] { ++shows; });
    QCOMPARE(shows, 0);
    form.show();
    QCOMPARE(shows, 1);
    form.hide();
    QCOMPARE(shows, 1);

    int showsInside = -1;
    kr::test::whenModal([&](QWidget *) {
        showsInside = shows;
        form.SetModalResult(kr::mrOk);
    });
    QCOMPARE(form.ShowModal(), int(kr::mrOk));
    QCOMPARE(showsInside, 2);
}

void tst_Form::windowUnderRepaintsAfterFirstFrame()
{
    // GIVEN a window whose widget waits for a repaint as a form drops from the window
    WindowUnder under;
    TForm form(&under.window);
    form.resize(80, 60);
    PaintOrder order;
    order.names = {{under.widget, QStringLiteral("under")}, {&form, QStringLiteral("form")}};
    qApp->installEventFilter(&order);
    under.widget->update();
    const int before = under.widget->paints;
    // WHEN the form is shown modally
    int paintsWhileOpen = -1;
    kr::test::whenModal([&](QWidget *) {
        // THEN the widget under it is repainted while the form is open
        (void)QTest::qWaitFor([&] { return under.widget->paints > before; }, 2000);
        paintsWhileOpen = under.widget->paints;
        form.SetModalResult(kr::mrOk);
    });
    QCOMPARE(form.ShowModal(), int(kr::mrOk));
    qApp->removeEventFilter(&order);
    QVERIFY(paintsWhileOpen > before);
    // AND only after the form's first frame
    QVERIFY2(order.seen.indexOf(QStringLiteral("form")) >= 0, qPrintable(order.seen.join(QLatin1Char(' '))));
    QVERIFY2(order.seen.indexOf(QStringLiteral("form")) < order.seen.indexOf(QStringLiteral("under")),
             qPrintable(order.seen.join(QLatin1Char(' '))));
}

void tst_Form::windowUnderRepaintsWhenFormNeverPaints()
{
    // GIVEN a form that paints nothing (its updates are off) over a window whose widget
    // waits for a repaint
    WindowUnder under;
    TForm form(&under.window);
    form.resize(80, 60);
    form.setUpdatesEnabled(false);
    under.widget->update();
    const int before = under.widget->paints;
    // WHEN the form is shown modally THEN the widget under it is repainted all the same
    int paintsWhileOpen = -1;
    kr::test::whenModal([&](QWidget *) {
        (void)QTest::qWaitFor([&] { return under.widget->paints > before; }, 2000);
        paintsWhileOpen = under.widget->paints;
        form.SetModalResult(kr::mrOk);
    });
    QCOMPARE(form.ShowModal(), int(kr::mrOk));
    QVERIFY(paintsWhileOpen > before);
}

void tst_Form::windowUnderRepaintsAfterQuickClose()
{
    // GIVEN a window whose widget waits for a repaint
    WindowUnder under;
    std::unique_ptr<TForm> form(makeForm(&under.window));
    under.widget->update();
    const int before = under.widget->paints;
    // WHEN a form over it is closed as soon as its loop runs
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, form.get(), [&form] { form->SetModalResult(kr::mrCancel); });
    closer.start(1);
    QCOMPARE(form->ShowModal(), int(kr::mrCancel));
    // THEN the widget is repainted once the program runs on
    QTRY_VERIFY(under.widget->paints > before);
}

KR_TEST_MAIN(tst_Form)
#include "tst_form.moc"
