// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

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
    QPixmap Glyph() const { return m_glyph; }
    /// Copies \a glyph into the button (the caller keeps its own) and repaints.
    void SetGlyph(const QPixmap &glyph);
    /// Number of images side by side in the glyph; the first is shown. Default 1.
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int count);
    /// Whether the face shows only while the mouse is over the button. Default false.
    bool Flat() const { return m_flat; }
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
    QPixmap shownGlyph() const;

    QPixmap m_glyph;
    mutable QPixmap m_shownGlyph; // the first image with its ground left out, made on demand
    int m_numGlyphs = 1;
    bool m_flat = false;
    TControlStyle m_controlStyle = csCaptureMouse | csDoubleClicks | csOpaque;
};

} // namespace kr
