// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krglobal.h"

namespace kr {

class TCalendar;

/// Installs the month grid's accessibility interface, once per process: TCalendar is a
/// table of 7 x 7 cells, a header row of weekday names over six week rows whose cells are
/// named by their full date; the selected day is selected, and focused while the grid has
/// the focus. Safe to call at any time; the grid's constructor calls it.
KRDATEPICK_EXPORT void installCalendarAccessibility();

/// Tells assistive technology that the grid's date changed: the new day's cell becomes the
/// selected (and, with the grid focused, the focused) one, so a screen reader speaks it.
/// Does nothing while no assistive technology listens.
KRDATEPICK_EXPORT void calendarDateChanged(TCalendar *grid);

} // namespace kr
