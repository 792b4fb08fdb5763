// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krtcalendar.h"
#include "krform.h"
#include "krimage.h"
#include "krglobal.h"
#include "krspeedbutton.h"
#include "ui_krcalendar.h"

class TCustomDatePicker;

/// The popup month calendar of a date picker: a frameless modal form with a month grid,
/// year and month buttons, OK and Cancel, a title and the chosen date, drawn over the
/// picker's skin. It borrows month names, date text and hints from its picker and answers
/// with a modal result; the picker reads the bottom label and frees it.
class KRDATEPICK_EXPORT TFKRCalendar : public kr::TForm, public Ui::TFKRCalendar
{
    Q_OBJECT

public:
    /// Builds the form from its .ui resource; \a owner is the picker.
    explicit TFKRCalendar(QWidget *owner = nullptr);
    ~TFKRCalendar() override;

    /// The picker that opened the popup; not owned. Set right after construction.
    TCustomDatePicker *FPicker = nullptr;

    /// Writes the title (month name "-" year) and the bottom label (the date as the
    /// picker writes it) from the grid's date.
    void vertitulo();

    void FormShow();
    void BtnLeftYClick();
    void BtnLeftMClick();
    void BtnRightMClick();
    void BtnRightYClick();
    void Cal1Change();
    void FormClose(kr::TCloseAction &Action);
    void BtnOkClick();
    void BtnCancelClick();
    void FormKeyDown(quint16 &Key, kr::TShiftState Shift);
    void Cal1Click();

    void setVisible(bool visible) override;

private:
    void placeForShow();
    void mirrorLayout();
    void fitTitle();

    bool m_mirrored = false;
    // Set while FormShow runs inside a show that already gave the form its size and place.
    bool m_placedForShow = false;
};
