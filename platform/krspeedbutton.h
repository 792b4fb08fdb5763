// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krgraphiccontrol.h"
#include "krgraphics.h"
#include "krglobal.h"

#include <QAbstractButton>
#include <QPixmap>

namespace kr {

/// Control style flags that change how a control handles the mouse.
enum TControlStyleFlag : quint32 {
    csClickEvents = 0x1,
    csSetCaption = 0x2,
    csOpaque = 0x4,
    csDoubleClicks = 0x8,
    csFixedHeight = 0x10,
    csCaptureMouse = 0x20,
};
using TControlStyle = quint32;

/// The look both speed buttons share: a glyph strip of which the first image shows, with
/// its bottom-left colour left out, over a raised, sunken or (flat) absent face.
class KRDATEPICK_EXPORT SpeedButtonFace
{
public:
    QPixmap glyph;
    int numGlyphs = 1;
    bool flat = false;

    /// Stores the glyph; returns false when it is the one already held.
    bool setGlyph(const QPixmap &value);
    /// Stores 1-4; returns false when the count is refused or unchanged.
    bool setNumGlyphs(int count);
    /// Paints the face into \a rect with \a painter; \a styleWidget gives palette and style.
    void paint(QPainter &painter, const QRect &rect, const QWidget *styleWidget, bool down, bool hovered,
        bool enabled) const;

private:
    QPixmap shownGlyph() const;
    mutable QPixmap m_shownGlyph; // the first image with its ground left out, made on demand
};

/// A push button that never takes the focus and shows a glyph: the glyph's bottom-left
/// colour is left out, so its ground does not show. Its click arrives in the virtual
/// Click(): twice per mouse click when ControlStyle holds csClickEvents (once through the
/// generic click path, then once more through the button's own mouse-up handling, after
/// the first call has returned), once otherwise; a release outside the button is no click.
class KRDATEPICK_EXPORT TSpeedButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)

public:
    explicit TSpeedButton(QWidget *parent = nullptr);

    /// Returns the glyph as it was given. Default: none.
    QPixmap Glyph() const { return m_face.glyph; }
    /// Copies \a glyph into the button (the caller keeps its own) and repaints.
    void SetGlyph(const QPixmap &glyph);
    /// Number of images side by side in the glyph; the first is shown. Default 1.
    int NumGlyphs() const { return m_face.numGlyphs; }
    void SetNumGlyphs(int count);
    /// Whether the face shows only while the mouse is over the button. Default false.
    bool Flat() const { return m_face.flat; }
    void SetFlat(bool flat);

    /// Returns the style flags. Default: csCaptureMouse | csDoubleClicks | csOpaque.
    TControlStyle ControlStyle() const { return m_controlStyle; }
    void SetControlStyle(TControlStyle style) { m_controlStyle = style; }

    /// Raises the button's OnClick (Qt's clicked() signal is raised separately, once per
    /// mouse click, before the first call).
    virtual void Click();
    /// Paints the face and glyph. Can be called again from an override, within the same
    /// paint event.
    virtual void Paint();

    QSize sizeHint() const override { return QSize(23, 22); }

Q_SIGNALS:
    void OnClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    SpeedButtonFace m_face;
    TControlStyle m_controlStyle = csCaptureMouse | csDoubleClicks | csOpaque;
};

/// The speed button as a control without a window of its own (see TGraphicControl): its
/// parent paints it and hands it the mouse. Same API and click delivery as TSpeedButton;
/// it never takes the focus, having no window to take it with.
///
/// A press whose release a modal loop swallowed (a message shown while the press was on
/// its way, on the focus change it caused) counts as a whole click at once: the button
/// never stays down waiting for a release that will not come.
class KRDATEPICK_EXPORT TGraphicSpeedButton : public TGraphicControl
{
    Q_OBJECT

public:
    explicit TGraphicSpeedButton(QWidget *parent);

    /// Returns the glyph as it was given. Default: none.
    QPixmap Glyph() const { return m_face.glyph; }
    /// Copies \a glyph into the button (the caller keeps its own) and repaints.
    void SetGlyph(const QPixmap &glyph);
    /// Number of images side by side in the glyph; the first is shown. Default 1.
    int NumGlyphs() const { return m_face.numGlyphs; }
    void SetNumGlyphs(int count);
    /// Whether the face shows only while the mouse is over the button. Default false.
    bool Flat() const { return m_face.flat; }
    void SetFlat(bool flat);

    /// Returns the style flags. Default: csCaptureMouse | csDoubleClicks | csOpaque.
    TControlStyle ControlStyle() const { return m_controlStyle; }
    void SetControlStyle(TControlStyle style) { m_controlStyle = style; }

    /// Returns whether the button is drawn pressed (a press on it, the pointer still over it).
    bool isDown() const { return m_down; }

    /// Raises OnClick.
    virtual void Click();
    /// Paints the face and glyph on Canvas().
    void Paint() override;

Q_SIGNALS:
    void OnClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hoverChanged() override;

private:
    void setDown(bool down);
    /// One mouse click: Click twice with csClickEvents (the second after the first has
    /// returned), once otherwise.
    void clicked();

    SpeedButtonFace m_face;
    TControlStyle m_controlStyle = csCaptureMouse | csDoubleClicks | csOpaque;
    bool m_down = false;
};

} // namespace kr
