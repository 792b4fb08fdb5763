// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

// Spellings that differ between Qt versions, for the library's own sources (not installed).
// Every Qt version check of the library is here.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QtGlobal>

namespace kr {

/// Returns the position of a mouse or drop event in the receiving widget, in whole pixels.
template <typename Event> QPoint eventPosition(const Event *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->position().toPoint();
#else
    return event->pos();
#endif
}

/// Returns the position of a mouse event on the screen, in whole pixels.
template <typename Event> QPoint globalEventPosition(const Event *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->globalPosition().toPoint();
#else
    return event->globalPos();
#endif
}

/// Hands \a handler a copy of \a event with its position moved by -\a origin (into a child's
/// coordinates). Qt 5 and Qt 6 build mouse events differently, and Qt 6's cannot be copied.
template <typename Handler> void withMouseEventAt(const QMouseEvent *event, const QPoint &origin, Handler handler)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QPointF local = event->position() - QPointF(origin);
    QMouseEvent copy(event->type(), local, local, event->globalPosition(), event->button(), event->buttons(),
        event->modifiers(), event->pointingDevice());
#else
    const QPointF local = event->localPos() - QPointF(origin);
    QMouseEvent copy(event->type(), local, local, event->screenPos(), event->button(), event->buttons(),
        event->modifiers(), event->source());
#endif
    copy.setTimestamp(event->timestamp());
    handler(&copy);
}

/// Runs \a create, which makes a widget window, so that the window is for raster painting
/// only. Qt 5 readies every widget window for OpenGL children too unless told not to, and
/// on X11 that searches the display's GL configurations anew for each new window; Qt 6
/// readies only the windows that hold such children. The application's own setting is
/// back as it was when \a create returns.
template <typename Create> void createRasterOnlyWindow(Create create)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    const bool forced = QCoreApplication::testAttribute(Qt::AA_ForceRasterWidgets);
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, true);
    create();
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, forced);
#else
    Q_UNUSED(create)
#endif
}

/// Asks Qt 5 to scale for the screen as Qt 6 does by itself (before the application object
/// exists); nothing on Qt 6.
inline void requestScreenScaling()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Qt 5 rounds 1.25 or 1.5 to a whole factor and then draws its fonts at the screen's
    // dots per inch over unscaled geometry, so texts overlap; Qt 6 keeps the fraction.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#endif
}

} // namespace kr
