// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

namespace kr {

/// Lets screen readers see the picker as an editable text with its drop-down button as a
/// child: a push button of its own name, pressable through the accessibility interface.
/// Installs the factory once; later calls do nothing.
void installPickerAccessibility();

} // namespace kr
