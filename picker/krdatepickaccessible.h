// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

class QObject;

namespace kr {

/// Lets screen readers see the picker as an editable text with its drop-down button as a
/// child: a push button of its own name, pressable through the accessibility interface.
/// Installs the factory once; later calls do nothing.
void installPickerAccessibility();

/// Frees the interface Qt built for an announcement about \a object while no assistive
/// technology listens: nobody holds it, and the next query builds it anew. Keeps it when
/// one listens, as that one may have been told of it.
void releaseUnheardInterface(QObject *object);

} // namespace kr
