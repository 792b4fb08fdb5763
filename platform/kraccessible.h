// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krglobal.h"

class QWidget;

namespace kr {

class TCalendar;

/// Installs the accessibility interfaces of the platform widgets, once per process:
/// - TCalendar is a table of 7 x 7 cells, a header row of weekday names over six week rows
///   whose cells are named by their full date; the selected day is selected, and focused
///   while the grid has the focus.
/// - TSpeedButton is a button named by its hint (tool tip) unless it has an accessible
///   name of its own, with a "Press" action that clicks it as the mouse does, although it
///   never takes the focus.
/// - TImage is a graphic that pointer hit-testing passes through, as the mouse does.
/// - TForm answers hit-tests with the topmost child that takes the mouse.
/// Safe to call at any time; constructors of these widgets call it.
KRDATEPICK_EXPORT void installAccessibility();

/// Tells assistive technology that the grid's date changed: the new day's cell becomes the
/// selected (and, with the grid focused, the focused) one, so a screen reader speaks it.
/// Does nothing while no assistive technology listens.
KRDATEPICK_EXPORT void calendarDateChanged(TCalendar *grid);

} // namespace kr
