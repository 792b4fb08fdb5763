// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krimage.h"

#include "kraccessible.h"
#include "krgraphics.h"

#include <QPainter>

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

void TImage::paintEvent(QPaintEvent *)
{
    if (m_drawn.isNull())
        return;
    QPainter painter(this);
    // A picture with fewer pixels than the screen shows is smoothed rather than drawn in
    // blocks; one made for the screen's pixel ratio keeps its sharp edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_drawn.devicePixelRatio() < devicePixelRatioF());
    if (m_stretch)
        painter.drawPixmap(rect(), m_drawn);
    else
        painter.drawPixmap(0, 0, m_drawn);
}

} // namespace kr
