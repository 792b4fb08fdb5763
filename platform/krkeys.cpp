// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krkeys.h"

namespace kr {

namespace {
// Punctuation by the US layout key that carries it; the shifted digits map to their digit.
quint16 punctuationKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK::OemSemicolon;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return VK::OemPlus;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK::OemComma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VK::OemMinus;
    case Qt::Key_Period:
    case Qt::Key_Greater: return VK::OemPeriod;
    case Qt::Key_Slash:
    case Qt::Key_Question: return VK::OemSlash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK::OemTilde;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK::OemOpenBracket;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK::OemBackslash;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK::OemCloseBracket;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK::OemQuote;
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return 0;
    }
}
} // namespace

quint16 virtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return quint16(VK::F1 + (qtKey - Qt::Key_F1));
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return quint16(qtKey);
    if (const quint16 code = punctuationKey(qtKey))
        return code;
    switch (qtKey) {
    case Qt::Key_Cancel: return VK::Cancel;
    case Qt::Key_Backspace: return VK::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK::Tab;
    case Qt::Key_Clear: return VK::Clear;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK::Return;
    case Qt::Key_Shift: return VK::Shift;
    case Qt::Key_Control: return VK::Control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK::Menu;
    case Qt::Key_Pause: return VK::Pause;
    case Qt::Key_CapsLock: return VK::Capital;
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
    case Qt::Key_Select: return VK::Select;
    case Qt::Key_Execute: return VK::Execute;
    case Qt::Key_Print: return VK::Snapshot;
    case Qt::Key_Insert: return VK::Insert;
    case Qt::Key_Delete: return VK::Delete;
    case Qt::Key_Help: return VK::Help;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return VK::LWin;
    case Qt::Key_Menu: return VK::Apps;
    case Qt::Key_NumLock: return VK::NumLock;
    case Qt::Key_ScrollLock: return VK::Scroll;
    default: return VK::Unassigned;
    }
}

quint16 virtualKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return quint16(VK::Numpad0 + (qtKey - Qt::Key_0));
        switch (qtKey) {
        case Qt::Key_Asterisk: return VK::Multiply;
        case Qt::Key_Plus: return VK::Add;
        case Qt::Key_Minus: return VK::Subtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return VK::Decimal;
        case Qt::Key_Slash: return VK::Divide;
        default: break;
        }
    }
    return virtualKey(qtKey);
}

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
