// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krspeedbutton.h"

#include "krqtcompat.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOption>

namespace kr {

// ---------------------------------------------------------------------------------------
// SpeedButtonFace

bool SpeedButtonFace::setGlyph(const QPixmap &value)
{
    if (value.cacheKey() == glyph.cacheKey())
        return false;
    glyph = value;
    m_shownGlyph = QPixmap();
    return true;
}

bool SpeedButtonFace::setNumGlyphs(int count)
{
    if (count < 1 || count > 4 || count == numGlyphs)
        return false;
    numGlyphs = count;
    m_shownGlyph = QPixmap();
    return true;
}

QPixmap SpeedButtonFace::shownGlyph() const
{
    if (m_shownGlyph.isNull() && !glyph.isNull()) {
        // Buttons built again with the same glyph (a popup's, at every opening) find the
        // image they show in Qt's pixmap cache, under the glyph's identity.
        const QString key = QLatin1String("kr-shown-glyph-") + QString::number(glyph.cacheKey()) + QLatin1Char('/')
            + QString::number(numGlyphs);
        if (!QPixmapCache::find(key, &m_shownGlyph)) {
            const int width = glyph.width() / numGlyphs;
            m_shownGlyph = withTransparentCorner(width > 0 ? glyph.copy(0, 0, width, glyph.height()) : glyph);
            QPixmapCache::insert(key, m_shownGlyph);
        }
    }
    return m_shownGlyph;
}

void SpeedButtonFace::paint(QPainter &painter, const QRect &rect, const QWidget *styleWidget, bool down,
    bool hovered, bool enabled) const
{
    QStyle *style = styleWidget->style();
    if (!flat || down || hovered) {
        QStyleOptionButton option;
        option.initFrom(styleWidget);
        option.rect = rect;
        // The face shows the button's own state, not that of the widget it is drawn on.
        option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Enabled);
        if (enabled)
            option.state |= QStyle::State_Enabled;
        if (hovered)
            option.state |= QStyle::State_MouseOver;
        option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        if (flat) {
            option.state |= QStyle::State_AutoRaise;
            style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, styleWidget);
        } else {
            style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, styleWidget);
        }
    }
    QPixmap shown = shownGlyph();
    if (shown.isNull())
        return;
    if (!enabled) {
        QStyleOption option;
        option.initFrom(styleWidget);
        shown = style->generatedIconPixmap(QIcon::Disabled, shown, &option);
    }
    const qreal ratio = shown.devicePixelRatio();
    QRect target(QPoint(), shown.size() / ratio);
    target.moveCenter(rect.center());
    if (down)
        target.translate(1, 1);
    // A glyph drawn for fewer device pixels than the screen has is smoothed, not doubled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio < painter.device()->devicePixelRatioF());
    painter.drawPixmap(target, shown);
}

// ---------------------------------------------------------------------------------------
// TSpeedButton

TSpeedButton::TSpeedButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void TSpeedButton::SetGlyph(const QPixmap &glyph)
{
    if (m_face.setGlyph(glyph))
        update();
}

void TSpeedButton::SetNumGlyphs(int count)
{
    if (m_face.setNumGlyphs(count))
        update();
}

void TSpeedButton::SetFlat(bool flat)
{
    if (flat == m_face.flat)
        return;
    m_face.flat = flat;
    update();
}

void TSpeedButton::Click()
{
    Q_EMIT OnClick();
}

void TSpeedButton::Paint()
{
    QPainter painter(this);
    m_face.paint(painter, rect(), this, isDown() || isChecked(), underMouse() && isEnabled(), isEnabled());
}

void TSpeedButton::paintEvent(QPaintEvent *)
{
    Paint();
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool clickedHere = event->button() == Qt::LeftButton && isDown() && hitButton(event->pos());
    QAbstractButton::mouseReleaseEvent(event);
    if (!clickedHere)
        return;
    // The handler may run a modal loop in which anything, this button included, can go.
    QPointer<TSpeedButton> self(this);
    if (m_controlStyle & csClickEvents) {
        Click();
        if (!self)
            return;
    }
    Click();
}

bool TSpeedButton::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}

// ---------------------------------------------------------------------------------------
// TGraphicSpeedButton

TGraphicSpeedButton::TGraphicSpeedButton(QWidget *parent)
    : TGraphicControl(parent)
{
}

void TGraphicSpeedButton::SetGlyph(const QPixmap &glyph)
{
    if (m_face.setGlyph(glyph))
        update();
}

void TGraphicSpeedButton::SetNumGlyphs(int count)
{
    if (m_face.setNumGlyphs(count))
        update();
}

void TGraphicSpeedButton::SetFlat(bool flat)
{
    if (flat == m_face.flat)
        return;
    m_face.flat = flat;
    update();
}

void TGraphicSpeedButton::Click()
{
    Q_EMIT OnClick();
}

void TGraphicSpeedButton::Paint()
{
    if (QPainter *canvas = Canvas())
        m_face.paint(*canvas, rect(), parentWidget(), m_down, underMouse() && isEnabled(), isEnabled());
}

void TGraphicSpeedButton::setDown(bool down)
{
    if (down == m_down)
        return;
    m_down = down;
    update();
}

void TGraphicSpeedButton::clicked()
{
    // The handler may run a modal loop in which anything, this button included, can go.
    QPointer<TGraphicSpeedButton> self(this);
    if (m_controlStyle & csClickEvents) {
        Click();
        if (!self)
            return;
    }
    Click();
}

void TGraphicSpeedButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The left button is no longer held, and a modal loop ran since the last mouse event:
    // the release went to that loop's window. The press is the whole click.
    if (modalEndedSinceLastMouseEvent() && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        setDown(false);
        clicked();
        return;
    }
    setDown(true);
}

void TGraphicSpeedButton::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        setDown(rect().contains(eventPosition(event)));
}

void TGraphicSpeedButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A release outside the button is no click.
    const bool clickedHere = m_down && rect().contains(eventPosition(event));
    setDown(false);
    if (clickedHere)
        clicked();
}

void TGraphicSpeedButton::hoverChanged()
{
    if (m_face.flat)
        update();
}

} // namespace kr
