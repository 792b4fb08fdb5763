// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krimage.h"

#include "kraccessible.h"
#include "krgraphics.h"

#include <QPainter>
#include <QPixmapCache>
#include <QtMath>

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
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawPixmap(rect(), m_drawn);
    painter.end();
    QPixmapCache::insert(key, result);
    return result;
}

void TImage::paintEvent(QPaintEvent *)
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
    const qreal ratio = device.m11();
    if (device.type() <= QTransform::TxScale && device.m22() == ratio && ratio >= 1 && ratio == qFloor(ratio)
        && device.dx() == qFloor(device.dx()) && device.dy() == qFloor(device.dy())) {
        painter.drawPixmap(0, 0, stretched(smooth, ratio));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawPixmap(rect(), m_drawn);
}

} // namespace kr
