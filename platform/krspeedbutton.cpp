// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krspeedbutton.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

namespace kr {

TSpeedButton::TSpeedButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void TSpeedButton::SetGlyph(const QPixmap &glyph)
{
    if (glyph.cacheKey() == m_glyph.cacheKey())
        return;
    m_glyph = glyph;
    m_shownGlyph = QPixmap();
    update();
}

void TSpeedButton::SetNumGlyphs(int count)
{
    if (count < 1 || count > 4 || count == m_numGlyphs)
        return;
    m_numGlyphs = count;
    m_shownGlyph = QPixmap();
    update();
}

void TSpeedButton::SetFlat(bool flat)
{
    if (flat == m_flat)
        return;
    m_flat = flat;
    update();
}

void TSpeedButton::Click()
{
    Q_EMIT OnClick();
}

QPixmap TSpeedButton::shownGlyph() const
{
    if (m_shownGlyph.isNull() && !m_glyph.isNull()) {
        const int width = m_glyph.width() / m_numGlyphs;
        m_shownGlyph = withTransparentCorner(width > 0 ? m_glyph.copy(0, 0, width, m_glyph.height()) : m_glyph);
    }
    return m_shownGlyph;
}

void TSpeedButton::Paint()
{
    QPainter painter(this);
    const bool down = isDown() || isChecked();
    const bool hovered = underMouse() && isEnabled();
    if (!m_flat || down || hovered) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = rect();
        option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        if (m_flat) {
            option.state |= QStyle::State_AutoRaise;
            style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
        } else {
            style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
        }
    }
    QPixmap glyph = shownGlyph();
    if (glyph.isNull())
        return;
    if (!isEnabled()) {
        QStyleOption option;
        option.initFrom(this);
        glyph = style()->generatedIconPixmap(QIcon::Disabled, glyph, &option);
    }
    const qreal ratio = glyph.devicePixelRatio();
    QRect target(QPoint(), glyph.size() / ratio);
    target.moveCenter(rect().center());
    if (down)
        target.translate(1, 1);
    painter.drawPixmap(target.topLeft(), glyph);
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

} // namespace kr
