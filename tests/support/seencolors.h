// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

// What a user sees, measured on grabbed pictures rather than taken from palettes.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QtMath>

namespace kr::test {

/// The palette a dark desktop theme gives Qt programs (KDE Breeze Dark, GNOME's dark
/// style through Qt's Fusion): light text on dark grounds, a saturated blue selection.
inline QPalette darkPalette()
{
    QPalette palette;
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(Qt::white);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    return palette;
}

/// Relative luminance of a pixel (WCAG), computed here on its own so that a fault in the
/// library's formula cannot hide itself.
inline qreal seenLuminance(QRgb pixel)
{
    const auto linear = [](int channel) {
        const qreal c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

/// The background of \a area: its most frequent colour.
inline QRgb seenBackground(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most || (it.value() == most && it.key() < best)) {
            best = it.key();
            most = it.value();
        }
    }
    return best;
}

/// The contrast of the text in \a area of a grabbed picture against its background: the
/// background is the area's most frequent colour, the text the pixel that differs most
/// from it. 1 when the area shows one colour only (text drawn in its background colour).
inline qreal seenContrast(const QImage &image, const QRect &area)
{
    const qreal ground = seenLuminance(seenBackground(image, area));
    qreal best = 1.0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const qreal ink = seenLuminance(image.pixel(x, y));
            best = qMax(best, (qMax(ink, ground) + 0.05) / (qMin(ink, ground) + 0.05));
        }
    }
    return best;
}

} // namespace kr::test
