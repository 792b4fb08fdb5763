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
    Cancel = 3,
    Back = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Shift = 16,
    Control = 17,
    Menu = 18,
    Pause = 19,
    Capital = 20,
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
    Select = 41,
    Execute = 43,
    Snapshot = 44,
    Insert = 45,
    Delete = 46,
    Help = 47,
    LWin = 91,
    Apps = 93,
    Numpad0 = 96,
    Multiply = 106,
    Add = 107,
    Subtract = 109,
    Decimal = 110,
    Divide = 111,
    F1 = 112,
    F4 = F1 + 3,
    F12 = 123,
    F13 = 124,
    F24 = 135,
    NumLock = 144,
    Scroll = 145,
    OemSemicolon = 186, ///< ';' and ':'
    OemPlus = 187,      ///< '=' and '+'
    OemComma = 188,     ///< ',' and '<'
    OemMinus = 189,     ///< '-' and '_'
    OemPeriod = 190,    ///< '.' and '>'
    OemSlash = 191,     ///< '/' and '?'
    OemTilde = 192,     ///< '`' and '~'
    OemOpenBracket = 219,  ///< '[' and '{'
    OemBackslash = 220,    ///< '\\' and '|'
    OemCloseBracket = 221, ///< ']' and '}'
    OemQuote = 222,        ///< '\'' and '"'
    /// A key the table does not know: it still reaches the key handlers under this code.
    Unassigned = 255,
};
}

/// The characters the edit's KeyPress handler sees for Backspace and the clipboard keys
/// (Ctrl+C, Ctrl+V, Ctrl+X), typed or sent for the platform's copy, paste and cut keys.
namespace KeyChar {
enum : char16_t {
    Copy = 3,
    Backspace = 8,
    Paste = 22,
    Cut = 24,
};
}

/// Returns the virtual-key code of a Qt key: Return and keypad Enter are 13, F1-F24 are
/// 112-135, letters and digits their upper-case character codes, punctuation the codes of
/// the US layout's keys that carry it (the shifted digits their digit's), modifier keys
/// their own codes; VK::Unassigned for any other key, so that every key has a code.
KRDATEPICK_EXPORT quint16 virtualKey(int qtKey);
/// As virtualKey(int), with the keypad's digits and operators given their own codes when
/// \a modifiers holds Qt::KeypadModifier.
KRDATEPICK_EXPORT quint16 virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

/// Returns the modifier set of Qt modifiers (the keypad flag is not a modifier).
KRDATEPICK_EXPORT TShiftState shiftState(Qt::KeyboardModifiers modifiers);

} // namespace kr
