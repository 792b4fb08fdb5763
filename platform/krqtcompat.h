// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

// Spellings that differ between Qt 5 and Qt 6, for the library's own sources (not installed).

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

} // namespace kr
