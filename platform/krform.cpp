// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krform.h"

#include "kraccessible.h"
#include "krqtcompat.h"

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <utility>
#include <vector>

namespace kr {

namespace {
TForm *innermostModal = nullptr;

// Holds the keys that reach the program after a form run by ShowModal closed and before its
// caller has taken the result, then hands them on in their order to the window that has the
// keyboard by then. Keys typed right after the one that closed the form can arrive in one
// batch with it (a busy program reads them together), and are then delivered inside the
// form's loop: to the closed form's window, whose grid took End as "last day" and changed
// the picked date, or to the picker just before the result was written over them.
class KeysAfterClosing : public QObject
{
public:
    KeysAfterClosing(QWindow *closed, QWindow *fallback)
        : QObject(qApp)
        , m_closed(closed)
        , m_fallback(fallback)
    {
        qApp->installEventFilter(this);
    }

    // Once the event loop runs again, the caller has taken the result.
    void replayLater()
    {
        if (m_scheduled)
            return;
        m_scheduled = true;
        QMetaObject::invokeMethod(this, [this] { replay(); }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Keys as the window system delivers them, to windows; whatever a program sends
        // to a widget itself goes through.
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        auto copy = std::make_unique<QKeyEvent>(type, key->key(), key->modifiers(), key->nativeScanCode(),
                                                key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                                key->isAutoRepeat(), key->count());
        copy->setTimestamp(key->timestamp());
        m_keys.push_back({QPointer<QObject>(watched), std::move(copy)});
        return true;
    }

private:
    void replay()
    {
        qApp->removeEventFilter(this);
        const auto keys = std::move(m_keys);
        for (const Held &held : keys) {
            QObject *target = held.receiver;
            if (!target || target == m_closed)
                target = QGuiApplication::focusWindow();
            if (!target || target == m_closed)
                target = m_fallback;
            if (target)
                QCoreApplication::sendEvent(target, held.event.get());
        }
        deleteLater();
    }

    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QKeyEvent> event;
    };
    QPointer<QWindow> m_closed;
    QPointer<QWindow> m_fallback;
    std::vector<Held> m_keys;
    bool m_scheduled = false;
};
} // namespace

// Holds back the repaint of the window under a form until the form has shown its first
// frame. Qt repaints a window by walking all of its widgets for every changed spot, and
// opening the form changes spots (the focus frame and the button of the picker it drops
// from): in a window with thousands of widgets that would come before the form the user
// waits for. Only the order changes: Qt's pending request is taken from the queue and
// posted again once the form has painted, or at the latest when its call ends.
class HeldRepaint
{
public:
    explicit HeldRepaint(QWidget *window)
        : m_window(window)
    {
        take();
    }
    ~HeldRepaint() { release(); }
    HeldRepaint(const HeldRepaint &) = delete;
    HeldRepaint &operator=(const HeldRepaint &) = delete;

    // Takes the window's repaint request out of the queue, if one waits there.
    void take()
    {
        if (!m_window)
            return;
        QCoreApplication::removePostedEvents(m_window, QEvent::UpdateRequest);
        m_held = true;
    }

    void release()
    {
        if (!m_held)
            return;
        m_held = false;
        if (m_window)
            QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }

private:
    QPointer<QWidget> m_window;
    bool m_held = false;
};

TForm::TForm(QWidget *parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    // A click outside closes the form and is used up by that, wherever it landed.
    setAttribute(Qt::WA_NoMouseReplay);
    installAccessibility();
    qApp->installEventFilter(this);
}

TForm::~TForm()
{
    qApp->removeEventFilter(this);
    if (m_keysAfterClosing)
        static_cast<KeysAfterClosing *>(m_keysAfterClosing.data())->replayLater();
    if (m_loop) {
        m_loop->quit();
        if (innermostModal == this)
            innermostModal = m_outerModal;
    }
}

int TForm::ShowModal()
{
    m_modalResult = mrNone;
    m_releaseRequested = false;
    m_inShowModal = true;
    // The form may be deleted inside its own loop (its owner went): then it was cancelled.
    QPointer<TForm> self(this);
    // A plain nested loop rather than an application-modal exec(): a popup holds mouse
    // and keyboard by itself, while a modal window would leave the keyboard with the
    // blocked window under it on Wayland.
    HeldRepaint held(parentWidget() ? parentWidget()->window() : nullptr);
    // Calls queued before the form opened run first, while the focus is still where it
    // was: the form takes it at once (a line edit drops its selection when a queued
    // window activation finds it unfocused).
    QCoreApplication::sendPostedEvents();
    if (!self)
        return mrCancel;
    QEventLoop loop;
    m_loop = &loop;
    m_outerModal = std::exchange(innermostModal, this);
    focusFirstControl();
    show();
    if (self && isVisible()) {
        // The window system gives a popup no focus of its own.
        focusFirstControl();
        // The focus left the window under the form, which asked for a repaint again.
        held.take();
        m_heldRepaint = &held;
        // A form the window system never shows lets the window under it repaint soon all
        // the same.
        QTimer::singleShot(100, this, [this] { releaseHeldRepaint(); });
        loop.exec();
    }
    if (!self)
        return mrCancel;
    m_heldRepaint = nullptr;
    if (m_keysAfterClosing)
        static_cast<KeysAfterClosing *>(m_keysAfterClosing.data())->replayLater();
    m_keysAfterClosing = nullptr;
    innermostModal = m_outerModal;
    m_outerModal = nullptr;
    m_loop = nullptr;
    m_inShowModal = false;
    return m_modalResult;
}

TForm *TForm::ShownModal()
{
    return innermostModal;
}

void TForm::focusFirstControl()
{
    QWidget *target = focusWidget();
    if (!target || !isAncestorOf(target)) {
        target = nullptr;
        // The focus chain is a ring through the form; the bound only guards a broken one.
        QWidget *candidate = nextInFocusChain();
        for (int steps = 0; candidate && candidate != this && steps < 1000; ++steps) {
            if (isAncestorOf(candidate) && candidate->isEnabled() && candidate->isVisibleTo(this)
                && (candidate->focusPolicy() & Qt::TabFocus)) {
                target = candidate;
                break;
            }
            candidate = candidate->nextInFocusChain();
        }
    }
    if (target && QApplication::focusWidget() != target)
        target->setFocus(Qt::PopupFocusReason);
}

void TForm::SetModalResult(int result)
{
    m_modalResult = result;
    if (result != mrNone && isVisible())
        done(result);
}

void TForm::done(int result)
{
    if (m_closing)
        return;
    m_modalResult = result == mrNone ? int(mrCancel) : result;
    TCloseAction action = caHide;
    if (OnClose) {
        m_closing = true;
        OnClose(action);
        m_closing = false;
    }
    if (action == caNone) {
        m_modalResult = mrNone;
        return;
    }
    QDialog::done(m_modalResult);
    if (action == caFree) {
        m_releaseRequested = true;
        // A form left by ShowModal belongs to its caller until that has read it.
        if (!m_inShowModal)
            deleteLater();
    }
}

void TForm::reject()
{
    // A key that already closed the form may still reach it afterwards: keep that result.
    if (isVisible())
        SetModalResult(mrCancel);
}

void TForm::accept()
{
    SetModalResult(mrOk);
}

void TForm::setVisible(bool visible)
{
    // A form paints with the raster engine only, and a popup form is a new window at every
    // opening: its window is made for raster painting (on Qt 5; Qt 6 does so by itself).
    if (visible && !testAttribute(Qt::WA_WState_Created))
        createRasterOnlyWindow([this] { create(); });
    QDialog::setVisible(visible);
}

void TForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Q_EMIT OnShow();
    // OnShow may size the form before it is visible, when no resize event comes yet.
    alignClients();
}

void TForm::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The form's first frame is being painted: the window under it repaints after it.
    releaseHeldRepaint();
}

void TForm::releaseHeldRepaint()
{
    if (m_heldRepaint)
        m_heldRepaint->release();
}

void TForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (m_loop) {
        m_loop->quit();
        if (!m_keysAfterClosing) {
            QWidget *owner = parentWidget();
            m_keysAfterClosing = new KeysAfterClosing(windowHandle(), owner ? owner->window()->windowHandle() : nullptr);
        }
    }
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    alignClients();
}

namespace {
// Whether a child asks to fill the form through a property "alClient": the dynamic one form
// files set, or one its class declares. Reading a property by name walks the whole table of
// a widget's properties, for every child at every resize: the classes that declare none are
// remembered, and children without the dynamic property are passed over.
bool fillsForm(const QWidget *child)
{
    static QHash<QByteArray, bool> declares;
    const QMetaObject *meta = child->metaObject();
    const QByteArray name = QByteArray::fromRawData(meta->className(), int(qstrlen(meta->className())));
    auto known = declares.constFind(name);
    if (known == declares.constEnd())
        known = declares.insert(QByteArray(meta->className()), meta->indexOfProperty("alClient") >= 0);
    if (!known.value() && !child->dynamicPropertyNames().contains(QByteArrayLiteral("alClient")))
        return false;
    return child->property("alClient").toBool();
}
} // namespace

void TForm::alignClients()
{
    const auto children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (fillsForm(child))
            child->setGeometry(rect());
    }
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    // Keys delivered to the form first (no control has the focus, or the form itself has
    // it) are previewed here; keys propagated from a control were previewed at the control.
    QWidget *focus = QApplication::focusWidget();
    if (KeyPreview && (focus == nullptr || focus == this) && previewKey(event))
        return;
    QDialog::keyPressEvent(event);
}

bool TForm::previewKey(QKeyEvent *event)
{
    const quint16 code = virtualKey(event->key());
    // Keys without a code (a modifier pressed alone) are nothing for the handler to judge.
    if (!OnKeyDown || code == 0)
        return false;
    quint16 key = code;
    OnKeyDown(key, shiftState(event->modifiers()));
    if (key == 0) {
        event->accept();
        return true;
    }
    return false;
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (KeyPreview && event->type() == QEvent::KeyPress && watched != this) {
        // Only the first delivery, to the focused control: propagation to parents after
        // it would show the form the same key twice.
        QWidget *focus = QApplication::focusWidget();
        if (watched == focus && focus && isAncestorOf(focus))
            return previewKey(static_cast<QKeyEvent *>(event));
    }
    return QDialog::eventFilter(watched, event);
}

bool globalWindowPositions()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace kr
