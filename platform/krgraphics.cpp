// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krgraphics.h"

#include "krqtcompat.h"

#include <QBitmap>
#include <QPixmapCache>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QtMath>

namespace kr {

QColor colorFromTColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor tcolorFromColor(const QColor &color)
{
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

Qt::CursorShape cursorShape(TCursor cursor)
{
    switch (cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

bool onWholeDevicePixels(const QTransform &device)
{
    const qreal ratio = device.m11();
    return device.type() <= QTransform::TxScale && device.m22() == ratio && ratio >= 1 && ratio == qFloor(ratio)
        && device.dx() == qFloor(device.dx()) && device.dy() == qFloor(device.dy());
}

QPixmap withTransparentCorner(const QPixmap &picture)
{
    if (picture.isNull())
        return picture;
    // Every popup shows the same glyphs and skin again: the masked copy is kept in Qt's
    // pixmap cache under the picture's identity, which any change of the picture renews.
    const QString key = QLatin1String("kr-transparent-corner-") + QString::number(picture.cacheKey());
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;
    const QImage image = picture.toImage();
    const QRgb corner = image.pixel(0, image.height() - 1);
    // The mask image marks the corner colour with 1, which a QBitmap reads as transparent.
    result = picture;
    result.setMask(QBitmap::fromImage(image.createMaskFromColor(corner, Qt::MaskInColor)));
    QPixmapCache::insert(key, result);
    return result;
}

namespace {
qreal linear(qreal channel)
{
    return channel <= 0.04045 ? channel / 12.92 : qPow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

qreal relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal la = relativeLuminance(a);
    const qreal lb = relativeLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

qreal inkedContrast(const QColor &text, const QColor &background, qreal ink)
{
    // Smoothing mixes the text's colour into the background's by the pixel's coverage.
    const QColor bg = background.toRgb(), fg = text.toRgb();
    const QColor seen = QColor::fromRgbF(bg.redF() + (fg.redF() - bg.redF()) * ink,
                                         bg.greenF() + (fg.greenF() - bg.greenF()) * ink,
                                         bg.blueF() + (fg.blueF() - bg.blueF()) * ink);
    return contrastRatio(seen, background);
}

QColor readableTextColor(const QColor &background, const QColor &preferred, qreal ink)
{
    if (preferred.isValid() && inkedContrast(preferred, background, ink) >= readableContrast)
        return preferred;
    const QColor black(Qt::black), white(Qt::white);
    return inkedContrast(black, background, ink) >= inkedContrast(white, background, ink) ? black : white;
}

QColor fillForText(const QColor &fill, const QColor &text, qreal ink)
{
    // Light text wants a darker fill, dark text a lighter one, at most as far as black or
    // white (where every text colour of full ink reaches the needed contrast).
    const QColor target = relativeLuminance(text) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    const QColor from = fill.toRgb();
    QColor result = from;
    for (int step = 1; step <= 20 && inkedContrast(text, result, ink) < readableContrast; ++step) {
        const qreal amount = step / 20.0;
        result = QColor::fromRgbF(from.redF() + (target.redF() - from.redF()) * amount,
                                  from.greenF() + (target.greenF() - from.greenF()) * amount,
                                  from.blueF() + (target.blueF() - from.blueF()) * amount);
    }
    return result;
}

QPixmap loadPicture(const QString &path)
{
    const bool gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    const bool large = gui && qGuiApp->devicePixelRatio() > 1.0;
    // Every popup shows the same pictures again: each is decoded once and then shared from
    // Qt's pixmap cache (its own cache, keyed by file name and date, costs a file look-up
    // per picture). The key holds the screens' need for the large variant, so a picture
    // follows a change of the device pixel ratio.
    const QString key = QLatin1String(large ? "kr-picture@2x:" : "kr-picture:") + path;
    QPixmap picture;
    if (gui && QPixmapCache::find(key, &picture))
        return picture;
    if (large) {
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        const QString largePath = dot < 0 ? path + QLatin1String("@2x")
                                          : path.left(dot) + QLatin1String("@2x") + path.mid(dot);
        if (QFile::exists(largePath)) {
            picture = QPixmap(largePath);
            if (!picture.isNull())
                picture.setDevicePixelRatio(2.0);
        }
    }
    if (picture.isNull())
        picture = QPixmap(path);
    if (gui && !picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}

QPixmap formPicture(const char *path)
{
    return loadPicture(QString::fromUtf8(path));
}

void registerFontSubstitutes()
{
    static const bool registered = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
            { QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans Condensed") });
        return true;
    }();
    Q_UNUSED(registered);
}

void enableHighDpi()
{
    requestScreenScaling();
}

} // namespace kr
