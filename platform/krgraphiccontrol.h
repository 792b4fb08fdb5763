// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krglobal.h"

#include <QCursor>
#include <QObject>
#include <QPixmap>
#include <QRect>

class QMouseEvent;
class QPainter;

namespace kr {

/// A control without a window of its own: it lives in a rectangle of its parent widget,
/// which paints it and hands it the mouse. The parent calls paintIn() from its paint
/// event and hostEvent() for every event it receives; the control asks the parent to
/// repaint its rectangle. Destroyed with its parent.
///
/// The geometry API mirrors QWidget's (x, y, width, height, geometry, setGeometry, resize,
/// move, update, repaint, grab, cursor), in the parent's coordinates.
class KRDATEPICK_EXPORT TGraphicControl : public QObject
{
    Q_OBJECT

public:
    explicit TGraphicControl(QWidget *parent);
    ~TGraphicControl() override;

    /// Returns the widget that holds, paints and feeds the control.
    QWidget *parentWidget() const { return m_parent; }

    QRect geometry() const { return m_geometry; }
    int x() const { return m_geometry.x(); }
    int y() const { return m_geometry.y(); }
    int width() const { return m_geometry.width(); }
    int height() const { return m_geometry.height(); }
    QPoint pos() const { return m_geometry.topLeft(); }
    QSize size() const { return m_geometry.size(); }
    /// Returns the control's own rectangle, at (0, 0).
    QRect rect() const { return QRect(QPoint(), m_geometry.size()); }
    /// Moves and sizes the control and repaints what it covered and covers now.
    void setGeometry(const QRect &geometry);
    void setGeometry(int x, int y, int w, int h) { setGeometry(QRect(x, y, w, h)); }
    void resize(int w, int h) { setGeometry(QRect(m_geometry.topLeft(), QSize(w, h))); }
    void resize(const QSize &size) { setGeometry(QRect(m_geometry.topLeft(), size)); }
    void move(int x, int y) { setGeometry(QRect(QPoint(x, y), m_geometry.size())); }

    /// Whether the control shows and takes the mouse. Default true.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    /// Whether the control reacts to the mouse: its own flag and its parent's. Default true.
    bool isEnabled() const;
    void setEnabled(bool enabled);

    /// The mouse cursor while the pointer is over the control. Default the arrow.
    QCursor cursor() const { return m_cursor; }
    void setCursor(const QCursor &cursor);
    /// Returns whether the pointer is over the control.
    bool underMouse() const { return m_hovered; }

    /// Asks the parent to repaint the control's rectangle (later, or at once).
    void update();
    void repaint();
    /// Returns what the parent shows in the control's rectangle, painted now.
    QPixmap grab();

    /// Paints the control on Canvas(), in its own coordinates. Can be called again from an
    /// override, within the same paint.
    virtual void Paint() {}
    /// Returns the painter of the paint in progress, or nullptr outside one.
    QPainter *Canvas() const { return m_canvas; }

    /// Paints the control with \a painter, which paints on the parent. For the parent's
    /// paint event, after the parent's own painting.
    void paintIn(QPainter &painter);
    /// Lets the control see an event of its parent's. Returns true when the event was the
    /// control's (a press on it and the moves and release that follow); the parent then
    /// stops there.
    bool hostEvent(QEvent *event);

protected:
    /// Mouse events in the control's coordinates. A press on the control captures the
    /// mouse: the moves and the release that follow come here wherever they happen.
    virtual void mousePressEvent(QMouseEvent *event);
    virtual void mouseMoveEvent(QMouseEvent *event);
    virtual void mouseReleaseEvent(QMouseEvent *event);
    /// The pointer entered or left the control.
    virtual void hoverChanged() {}
    /// Returns whether a modal loop ended since the parent last saw a mouse event: a mouse
    /// release that came meanwhile went to the modal window and is lost to the control.
    bool modalEndedSinceLastMouseEvent() const { return m_modalEnded; }

private:
    void setHovered(bool hovered);
    bool routeMouse(QMouseEvent *event);

    QWidget *m_parent;
    QRect m_geometry;
    QCursor m_cursor;
    QPainter *m_canvas = nullptr;
    // The parent's own cursor while the control shows its cursor over it.
    QCursor m_parentCursor;
    bool m_parentHadCursor = false;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_hovered = false;
    bool m_captured = false;
    bool m_modalEnded = false;
};

} // namespace kr
