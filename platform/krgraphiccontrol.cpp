// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krgraphiccontrol.h"

#include "krqtcompat.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

namespace kr {

// The starting state follows from what the caller has seen: with From::Release the first click's
// release is still to come, with From::SecondPress it has already been delivered.
ClickRest::ClickRest(Qt::MouseButton button, ulong pressTime, const QPoint &pressAt, From from)
    : m_button(button)
    , m_pressTime(pressTime)
    , m_pressAt(pressAt)
    , m_state(from == From::Release ? State::FirstRelease : State::SecondPress)
{
    // Filtering on the application catches mouse events for whatever window is under the pointer,
    // including one opened after this object was made.
    qApp->installEventFilter(this);
}

// A rest owned by the application is deleted as its child, when qApp is already null, hence the
// check.
ClickRest::~ClickRest()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void ClickRest::afterClosingPress(Qt::MouseButton button, ulong pressTime, const QPoint &pressAt)
{
    // Owned by the application, so it goes with it even when no event ends it first.
    auto *rest = new ClickRest(button, pressTime, pressAt, From::Release);
    rest->setParent(qApp);
    // Lets finish() delete the object. An instance on the stack, as in routeMouse(), must keep
    // this false.
    rest->m_selfOwned = true;
    // With the rest as its context, the timer is dropped if finish() got the object deleted
    // earlier.
    QTimer::singleShot(3000, rest, [rest] { rest->deleteLater(); });
}

bool ClickRest::eventFilter(QObject *, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != m_button)
        return false;
    switch (m_state) {
    case State::FirstRelease:
        // A new press before the awaited release means that release was lost, so the press is let
        // through and the filter ends.
        if (type != QEvent::MouseButtonRelease)
            return finish(false);
        m_state = State::SecondPress;
        return true;
    case State::SecondPress:
        // With a double-click interval of 400 ms and a first press at 1000, a near press stamped
        // 1350 is eaten, while one stamped 1450 passes and ends the filter.
        if (type == QEvent::MouseButtonRelease
            || (globalEventPosition(mouse) - m_pressAt).manhattanLength() > QApplication::startDragDistance()
            || mouse->timestamp() - m_pressTime > ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval()))
            return finish(false);
        m_state = State::SecondRelease;
        return true;
    case State::SecondRelease:
        // The double-click event follows the second press.
        if (type == QEvent::MouseButtonRelease)
            return finish(true);
        return true;
    case State::Done:
        return false;
    }
    return false;
}

// Ends the filtering and hands \a eaten back as the filter's answer for the current event. Done
// lets through whatever still arrives before a deferred deletion.
bool ClickRest::finish(bool eaten)
{
    m_state = State::Done;
    qApp->removeEventFilter(this);
    if (m_selfOwned)
        deleteLater();
    return eaten;
}

TGraphicControl::TGraphicControl(QWidget *parent)
    : QObject(parent)
    , m_parent(parent)
    , m_cursor(Qt::ArrowCursor)
{
}

// The hoverChanged() reached from here is this class's own, since derived parts are already
// destroyed.
TGraphicControl::~TGraphicControl()
{
    // Leave the parent's cursor as it was before the pointer came over the control.
    setHovered(false);
}

void TGraphicControl::setGeometry(const QRect &geometry)
{
    if (geometry == m_geometry)
        return;
    const QRect before = m_geometry;
    m_geometry = geometry;
    // The united rectangle also clears the old place: a move from (0, 0, 10, 10) to (20, 0, 10,
    // 10) updates (0, 0, 30, 10).
    if (m_parent && m_visible)
        m_parent->update(before.united(geometry));
}

void TGraphicControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (!visible) {
        // A hidden control must give the parent its cursor back and stop claiming the moves and
        // release of a press it had captured.
        setHovered(false);
        m_captured = false;
    }
    if (m_parent)
        m_parent->update(m_geometry);
}

bool TGraphicControl::isEnabled() const
{
    return m_enabled && (!m_parent || m_parent->isEnabled());
}

void TGraphicControl::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    update();
}

void TGraphicControl::setCursor(const QCursor &cursor)
{
    m_cursor = cursor;
    if (m_hovered && m_parent)
        m_parent->setCursor(m_cursor);
}

void TGraphicControl::update()
{
    if (m_parent && m_visible && !m_geometry.isEmpty())
        m_parent->update(m_geometry);
}

void TGraphicControl::repaint()
{
    if (m_parent && m_visible && !m_geometry.isEmpty())
        m_parent->repaint(m_geometry);
}

QPixmap TGraphicControl::grab()
{
    return m_parent ? m_parent->grab(m_geometry) : QPixmap();
}

void TGraphicControl::paintIn(QPainter &painter)
{
    if (!m_visible || m_geometry.isEmpty())
        return;
    painter.save();
    painter.translate(m_geometry.topLeft());
    // The clip is set after the translation because rect() starts at (0, 0); intersecting keeps
    // the parent's own clip in force.
    painter.setClipRect(rect(), Qt::IntersectClip);
    m_canvas = &painter;
    Paint();
    m_canvas = nullptr;
    painter.restore();
}

void TGraphicControl::setHovered(bool hovered)
{
    // Without this early return, a second entry would save the control's cursor as if it were the
    // parent's.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    if (m_parent) {
        // The control's cursor shows over the control only; the parent keeps its own.
        if (hovered) {
            // WA_SetCursor tells a cursor of the parent's own from an inherited one, which
            // unsetCursor() must bring back instead of a fixed copy.
            m_parentHadCursor = m_parent->testAttribute(Qt::WA_SetCursor);
            m_parentCursor = m_parent->cursor();
            m_parent->setCursor(m_cursor);
        } else if (m_parentHadCursor) {
            m_parent->setCursor(m_parentCursor);
        } else {
            m_parent->unsetCursor();
        }
    }
    hoverChanged();
}

bool TGraphicControl::routeMouse(QMouseEvent *event)
{
    const QPoint at = eventPosition(event);
    const bool inside = m_visible && m_geometry.contains(at);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press with no other button held starts afresh: a capture still standing lost
        // its release to a modal loop.
        if (m_captured && !(event->buttons() & ~event->button()))
            m_captured = false;
        // A second press in quick succession is one more press to a button.
        if (!inside || !isEnabled())
            return m_captured;
        // Only the press that starts a capture reaches mousePressEvent(); one with a further
        // button is claimed without a call.
        if (!m_captured) {
            m_captured = true;
            m_pressTime = event->timestamp();
            m_pressAt = globalEventPosition(event);
            withMouseEventAt(event, m_geometry.topLeft(), [this](QMouseEvent *local) { mousePressEvent(local); });
        }
        return true;
    case QEvent::MouseMove:
        // Hover follows the pointer even during a capture, so dragging off the control ends the
        // hover while the moves keep coming.
        setHovered(inside && isEnabled());
        if (!m_captured)
            return false;
        withMouseEventAt(event, m_geometry.topLeft(), [this](QMouseEvent *local) { mouseMoveEvent(local); });
        return true;
    case QEvent::MouseButtonRelease: {
        if (!m_captured)
            return false;
        // With two buttons down, the first release leaves the capture standing for the second. The
        // flag is cleared before the handler runs, as the handler may delete the control.
        if (event->buttons() == Qt::NoButton)
            m_captured = false;
        // A popup the release opens would take the second click of a double click as a
        // click outside it and close at once: while the handler runs, the rest is eaten.
        const ClickRest rest(event->button(), m_pressTime, m_pressAt, ClickRest::From::SecondPress);
        withMouseEventAt(event, m_geometry.topLeft(), [this](QMouseEvent *local) { mouseReleaseEvent(local); });
        return true;
    }
    default:
        return false;
    }
}

bool TGraphicControl::hostEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        // Handlers may run modal loops that delete the parent and this control with it.
        QPointer<TGraphicControl> self(this);
        const bool mine = routeMouse(static_cast<QMouseEvent *>(event));
        // Cleared only after routing, so that the handlers can still ask
        // modalEndedSinceLastMouseEvent().
        if (self)
            m_modalEnded = false;
        return mine;
    }
    case QEvent::Leave:
        setHovered(false);
        return false;
    case QEvent::WindowUnblocked:
        m_modalEnded = true;
        return false;
    case QEvent::EnabledChange:
        // The parent's change counts through isEnabled(), which needs both flags; losing either
        // drops hover and capture.
        if (!isEnabled()) {
            setHovered(false);
            m_captured = false;
        }
        update();
        return false;
    default:
        return false;
    }
}

// The default handlers do nothing, yet routeMouse() still claims the events, so the parent stops
// at them.
void TGraphicControl::mousePressEvent(QMouseEvent *)
{
}

void TGraphicControl::mouseMoveEvent(QMouseEvent *)
{
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent *)
{
}

} // namespace kr
