// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krglobal.h"

#include <QPixmap>
#include <QWidget>

namespace kr {

/// A picture drawn over the widget, meant as a form's background under its other
/// controls. Mouse events pass through it to the form, and it fills no background of its
/// own, so where it draws nothing the form shows.
class KRDATEPICK_EXPORT TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

public:
    explicit TImage(QWidget *parent = nullptr);

    /// Returns the picture as it was set (without transparency applied).
    QPixmap Picture() const { return m_picture; }
    /// Sets the picture; the image keeps its own copy. A null picture draws nothing.
    void SetPicture(const QPixmap &picture);

    /// Returns whether the picture is stretched over the whole widget; when false
    /// (the default) it is drawn at its own size at the top-left corner.
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);

    /// Returns whether the picture's transparent colour, the colour of its bottom-left
    /// pixel, is left out so that the form shows there. False by default.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateDrawn();
    // The drawn picture stretched over the widget, for a device of \a ratio pixels per pixel.
    QPixmap stretched(bool smooth, qreal ratio) const;

    QPixmap m_picture;
    // The pixmap painted: the picture itself or its masked copy, built once per change
    // because masking a large picture on every paint would be slow.
    QPixmap m_drawn;
    bool m_stretch = false;
    bool m_transparent = false;
};

} // namespace kr
