// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krglobal.h"

#include <QColor>
#include <QPixmap>
#include <Qt>

namespace kr {

/// A colour as a 0x00BBGGRR value.
using TColor = qint32;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBlack = 0x000000;

/// Converts a 0x00BBGGRR colour to QColor and back.
KRDATEPICK_EXPORT QColor colorFromTColor(TColor color);
KRDATEPICK_EXPORT TColor tcolorFromColor(const QColor &color);

/// A mouse cursor number, as stored with a form: crDefault 0, crArrow -2, ...
using TCursor = qint16;
enum : TCursor {
    crDefault = 0,
    crNone = -1,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crUpArrow = -10,
    crHourGlass = -11,
    crDrag = -12,
    crNoDrop = -13,
    crHSplit = -14,
    crVSplit = -15,
    crMultiDrag = -16,
    crSQLWait = -17,
    crNo = -18,
    crAppStart = -19,
    crHelp = -20,
    crHandPoint = -21,
    crSizeAll = -22,
};

/// Returns the Qt cursor shape of a cursor number; numbers without one give the arrow.
KRDATEPICK_EXPORT Qt::CursorShape cursorShape(TCursor cursor);

/// Returns \a picture with the colour of its bottom-left pixel made transparent, the way
/// glyphs and transparent images leave out their background.
KRDATEPICK_EXPORT QPixmap withTransparentCorner(const QPixmap &picture);

} // namespace kr
