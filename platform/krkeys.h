// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krglobal.h"

#include <Qt>

class QKeyEvent;

namespace kr {

/// The modifier keys held during a key event, compared as a whole set.
using TShiftState = quint8;
enum : TShiftState { ssShift = 1, ssAlt = 2, ssCtrl = 4 };

/// Virtual-key codes that key handlers compare.
namespace VK {
enum : quint16 {
    Back = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Prior = 33,
    Next = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    F1 = 112,
    F12 = 123,
};
}

/// Returns the virtual-key code of a Qt key: Return and keypad Enter are 13, F1-F12 are
/// 112-123, letters and digits their upper-case character codes; 0 for keys without one.
KRDATEPICK_EXPORT quint16 virtualKey(int qtKey);

/// Returns the modifier set of Qt modifiers (the keypad flag is not a modifier).
KRDATEPICK_EXPORT TShiftState shiftState(Qt::KeyboardModifiers modifiers);

} // namespace kr
