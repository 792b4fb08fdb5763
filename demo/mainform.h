// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krdatepick.h"
#include "ui_mainform.h"
#include "urllabel.h"

#include <QList>
#include <QWidget>

/// The demo's main window: four date pickers, each with its own button size, mask, date
/// format and skin, a label over each, and a contact link in the bottom-right corner.
class TForm1 : public QWidget, public Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    /// Fits the client area to the controls: the link ends 5 pixels above the bottom edge
    /// and 10 pixels left of the right edge.
    void FormShow();

    /// Returns the four pickers in tab order.
    QList<TKRDatePicker *> pickers() const;

    /// Paints \a window in the system's 3D highlight colour and lets its direct child
    /// labels, except \a link, grow to their text. Shared with windows built like this one.
    static void dressWindow(QWidget *window, const QWidget *link);
    /// Fits the client area of \a window to \a link as FormShow does: the link ends 5 pixels
    /// above the bottom edge and 10 pixels left of the right edge.
    static void fitToLink(QWidget *window, const QWidget *link);
    /// Centres \a window on its screen's free area unless \a centred; then sets \a centred.
    static void centreOnce(QWidget *window, bool &centred);

protected:
    /// Runs FormShow on every show by the program; centres the window on its screen the
    /// first time.
    void showEvent(QShowEvent *event) override;

private:
    bool m_centred = false;
};
