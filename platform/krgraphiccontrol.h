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

/// Eats what is left of a mouse click that opened or closed a window, so that it does not
/// act on that window or on whatever lies under it: the click's release and, should the
/// user have double-clicked, the second press, the double-click event and the second
/// release. A second press counts as the rest of the double click only near the first one
/// (the drag distance, on the screen) and within the double-click time, by the events' own
/// time stamps: a quick click elsewhere is the user's next click and goes through.
class KRDATEPICK_EXPORT ClickRest : public QObject
{
public:
    /// Where the rest begins: at the first click's release, or, the release having come,
    /// at the second press.
    enum class From { Release, SecondPress };

    /// Eats the rest of the click of \a button pressed at \a pressTime at \a pressAt (on the
    /// screen) while it lives, up to the end of the double click.
    ClickRest(Qt::MouseButton button, ulong pressTime, const QPoint &pressAt, From from);
    ~ClickRest() override;
    ClickRest(const ClickRest &) = delete;
    ClickRest &operator=(const ClickRest &) = delete;

    /// Eats the rest of a click whose press has just closed a window: lives until the rest
    /// has passed, or 3 seconds should no release ever come.
    static void afterClosingPress(Qt::MouseButton button, ulong pressTime, const QPoint &pressAt);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State { FirstRelease, SecondPress, SecondRelease, Done };
    bool finish(bool eaten);

    Qt::MouseButton m_button;
    ulong m_pressTime;
    QPoint m_pressAt;
    State m_state;
    bool m_selfOwned = false;
};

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
    /// mouse: the moves and the release that follow come here wherever they happen. While
    /// the release's handler runs a window of its own (a popup), the rest of a double click
    /// is kept from it (see ClickRest).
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
    // The press that began the click, on the screen, by its time stamp.
    ulong m_pressTime = 0;
    QPoint m_pressAt;
};

} // namespace kr
