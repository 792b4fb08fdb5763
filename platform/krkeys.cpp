// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krkeys.h"

namespace kr {

// Translates Qt key codes and modifier flags, each on its own and without shared state, into the
// numbers that key handlers compare.
quint16 virtualKey(int qtKey)
{
    // Both numberings run consecutively here, so the offset carries over: Key_F4 gives 112 + 3 =
    // 115, which is VK::F4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return quint16(VK::F1 + (qtKey - Qt::Key_F1));
    // Qt's codes for these keys equal their character codes, so Key_A passes through as 65 whether
    // or not Shift is held.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return quint16(qtKey);
    switch (qtKey) {
    case Qt::Key_Backspace: return VK::Back;
    // Qt reports Shift+Tab as Key_Backtab; the Shift itself shows only in shiftState.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK::Return;
    case Qt::Key_Escape: return VK::Escape;
    case Qt::Key_Space: return VK::Space;
    case Qt::Key_PageUp: return VK::Prior;
    case Qt::Key_PageDown: return VK::Next;
    case Qt::Key_End: return VK::End;
    case Qt::Key_Home: return VK::Home;
    case Qt::Key_Left: return VK::Left;
    case Qt::Key_Up: return VK::Up;
    case Qt::Key_Right: return VK::Right;
    case Qt::Key_Down: return VK::Down;
    case Qt::Key_Insert: return VK::Insert;
    case Qt::Key_Delete: return VK::Delete;
    default: return 0;
    }
}

// Flags other than these three are dropped, so a keypad arrow still yields 0 and passes the Shift
// != 0 tests in KeyDown as unmodified; Ctrl+Shift gives 4 | 1 = 5.
TShiftState shiftState(Qt::KeyboardModifiers modifiers)
{
    TShiftState state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= ssShift;
    if (modifiers & Qt::AltModifier)
        state |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        state |= ssCtrl;
    return state;
}

} // namespace kr
