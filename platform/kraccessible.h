// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krglobal.h"

class QWidget;

namespace kr {

/// Installs the accessibility interfaces of the platform widgets, once per process:
/// - TSpeedButton is a button named by its hint (tool tip) unless it has an accessible
///   name of its own, with a "Press" action that clicks it as the mouse does, although it
///   never takes the focus.
/// - TImage is a graphic that pointer hit-testing passes through, as the mouse does.
/// - TForm answers hit-tests with the topmost child that takes the mouse.
/// Safe to call at any time; constructors of these widgets call it.
KRDATEPICK_EXPORT void installAccessibility();

} // namespace kr
