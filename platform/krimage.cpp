// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krimage.h"

#include "kraccessible.h"
#include "krgraphics.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>

namespace kr {

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
    // A background picture must not take the clicks meant for the form under it, nor
    // the pointer of a screen reader (its accessible interface is a graphic that
    // hit-testing passes through).
    setAttribute(Qt::WA_TransparentForMouseEvents);
    installAccessibility();
    setAutoFillBackground(false);
}

void TImage::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    updateDrawn();
    updateGeometry();
}

void TImage::SetStretch(bool stretch)
{
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    update();
}

void TImage::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    updateDrawn();
}

QSize TImage::sizeHint() const
{
    return m_picture.isNull() ? QSize(105, 105) : m_picture.size();
}

void TImage::updateDrawn()
{
    m_drawn = m_transparent ? withTransparentCorner(m_picture) : m_picture;
    update();
}

QPixmap TImage::stretched(bool smooth, qreal ratio) const
{
    // Every popup stretches the same skin over the same size again, and stretching is
    // costly (Qt hands larger pictures to worker threads): the stretched copy is kept in
    // Qt's pixmap cache under everything it depends on, painted exactly as the picture
    // itself would be painted onto the screen.
    const QString key = QLatin1String("kr-stretched-") + QString::number(m_drawn.cacheKey()) + QLatin1Char('/')
        + QString::number(width()) + QLatin1Char('x') + QString::number(height()) + QLatin1Char('@')
        + QString::number(ratio) + (smooth ? QLatin1String("s") : QLatin1String(""));
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;
    result = QPixmap(size() * int(ratio));
    result.setDevicePixelRatio(ratio);
    result.fill(m_drawn.hasAlphaChannel() ? QColor(Qt::transparent) : QColor(Qt::black));
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawPixmap(rect(), m_drawn);
    painter.end();
    QPixmapCache::insert(key, result);
    return result;
}

namespace {

// A widget's paint region leaves out its opaque children, and through a clip of that shape
// Qt's raster engine blends a picture row piece by row piece, handing 96 pieces or more to
// its worker threads (handing them over and waiting for them costs more than the copy).
// The picture goes rectangle by rectangle of the region instead, each its own clip, which
// an opaque picture is copied through line by line; in bands of fewer device pixel rows,
// so that one with transparent parts never reaches the worker threads either.
void drawInBands(QPainter &painter, const QPixmap &pixmap, const QRegion &region)
{
    constexpr int maxBandDeviceRows = 95;
    const int ratio = qMax(1, qRound(pixmap.devicePixelRatio()));
    const int band = qMax(1, maxBandDeviceRows / ratio);
    for (const QRect &rect : region) {
        for (int y = rect.top(); y <= rect.bottom(); y += band) {
            const QRect piece(rect.left(), y, rect.width(), qMin(band, rect.bottom() + 1 - y));
            painter.setClipRect(piece);
            painter.drawPixmap(piece, pixmap, QRect(piece.topLeft() * ratio, piece.size() * ratio));
        }
    }
    painter.setClipping(false);
}

} // namespace

void TImage::paintEvent(QPaintEvent *event)
{
    if (m_drawn.isNull())
        return;
    QPainter painter(this);
    // A picture with fewer pixels than the screen shows is smoothed rather than drawn in
    // blocks; one made for the screen's pixel ratio keeps its sharp edges.
    const bool smooth = m_drawn.devicePixelRatio() < devicePixelRatioF();
    if (!m_stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawPixmap(0, 0, m_drawn);
        return;
    }
    // The kept copy maps one to one onto the device's pixels where the painter only
    // scales by a whole device pixel ratio and moves by whole pixels (the screen, a grab);
    // anything else (a fractional ratio, a scaled rendering) gets the picture itself.
    const QTransform device = painter.deviceTransform();
    if (onWholeDevicePixels(device)) {
        drawInBands(painter, stretched(smooth, device.m11()), event->region() & rect());
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawPixmap(rect(), m_drawn);
}

} // namespace kr
