// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krglobal.h"

#include <QColor>
#include <QPixmap>
#include <QTransform>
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

/// Returns the relative luminance of \a color (0 for black, 1 for white), as the WCAG
/// contrast formula uses it.
KRDATEPICK_EXPORT qreal relativeLuminance(const QColor &color);
/// Returns the contrast ratio of two colours, from 1 (the same) to 21 (black on white).
KRDATEPICK_EXPORT qreal contrastRatio(const QColor &a, const QColor &b);
/// The least contrast text needs against its background to stay readable.
constexpr qreal readableContrast = 4.5;
/// Returns the contrast text in \a text shows on \a background where its most covered pixel
/// takes only \a ink of its colour (smoothed strokes thinner than a pixel), from 0 to 1.
KRDATEPICK_EXPORT qreal inkedContrast(const QColor &text, const QColor &background, qreal ink);
/// Returns \a preferred when it reads on \a background with at least readableContrast,
/// otherwise black or white, whichever contrasts more; both measured with \a ink.
KRDATEPICK_EXPORT QColor readableTextColor(const QColor &background, const QColor &preferred, qreal ink = 1.0);
/// Returns \a fill, darkened or lightened just enough that \a text reads on it with at
/// least readableContrast (measured with \a ink); unchanged when it already does.
KRDATEPICK_EXPORT QColor fillForText(const QColor &fill, const QColor &text, qreal ink = 1.0);

/// Returns whether a painter with this device transform lands on whole device pixels: it
/// scales by a whole device pixel ratio (1 or more) and moves by whole pixels, so that a
/// picture drawn for that ratio is copied onto the device pixel for pixel.
KRDATEPICK_EXPORT bool onWholeDevicePixels(const QTransform &device);

/// Loads a built-in picture from \a path. Where the screens ask for more than one device
/// pixel per logical pixel and a variant drawn at twice the size exists (the same name
/// with "@2x" before the suffix), that one is loaded with a device pixel ratio of 2.
KRDATEPICK_EXPORT QPixmap loadPicture(const QString &path);
/// The same for the pictures a form file names: the forms' pixmap function, so that a form
/// built again shares the pictures decoded for the last one.
KRDATEPICK_EXPORT QPixmap formPicture(const char *path);

/// Names the fonts that stand in for "MS Sans Serif", which the forms ask for and are laid
/// out for (narrow letters, a 13-pixel line at 8 points): "Microsoft Sans Serif", then fonts
/// of about its size. Registered once per process; the popup form calls it as it is built,
/// so every host program gets it. Adds to substitutes a program set itself.
KRDATEPICK_EXPORT void registerFontSubstitutes();

/// Sets what a Qt 5 program needs for screens with more than 96 dots per inch (scaling by
/// the screen, by fractions too, and pictures with a device pixel ratio); Qt 6 does all of
/// it always. Call before the application object is created.
KRDATEPICK_EXPORT void enableHighDpi();

} // namespace kr
