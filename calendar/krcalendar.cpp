// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krcalendar.h"

#include "krdatepick.h"

using namespace kr;

TFKRCalendar::TFKRCalendar(QWidget *owner)
    : TForm(owner)
{
    setupUi(this);
    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction &action) { FormClose(action); };
    OnKeyDown = [this](quint16 &key, TShiftState shift) { FormKeyDown(key, shift); };
    connect(BtnLeftY, &TSpeedButton::OnClick, this, &TFKRCalendar::BtnLeftYClick);
    connect(BtnLeftM, &TSpeedButton::OnClick, this, &TFKRCalendar::BtnLeftMClick);
    connect(BtnRightM, &TSpeedButton::OnClick, this, &TFKRCalendar::BtnRightMClick);
    connect(BtnRightY, &TSpeedButton::OnClick, this, &TFKRCalendar::BtnRightYClick);
    connect(BtnOk, &TSpeedButton::OnClick, this, &TFKRCalendar::BtnOkClick);
    connect(BtnCancel, &TSpeedButton::OnClick, this, &TFKRCalendar::BtnCancelClick);
    connect(BtnCancel2, &TSpeedButton::OnClick, this, &TFKRCalendar::BtnCancelClick);
    connect(Cal1, &TCalendar::OnChange, this, &TFKRCalendar::Cal1Change);
    connect(Cal1, &TCalendar::OnClick, this, &TFKRCalendar::Cal1Click);
}

TFKRCalendar::~TFKRCalendar() = default;

void TFKRCalendar::vertitulo()
{
    if (!FPicker)
        return;
    Label2->setText(FPicker->date2str(Cal1->Date()));
    Label1->setText(FPicker->mes(Cal1->Month()) + QLatin1Char('-') + QString::number(Cal1->Year()));
    // What a screen reader says for the popup: the month in full words, not the title's
    // short name.
    setAccessibleName(locale().standaloneMonthName(Cal1->Month()) + QLatin1Char(' ') + QString::number(Cal1->Year()));
}

void TFKRCalendar::FormShow()
{
    const int clientWidth = BtnCancel->x() + BtnCancel->width() + 8;
    // The one-click layout has no OK and Cancel buttons and keeps the height it was given.
    const int clientHeight = BtnCancel->isHidden() ? height() : BtnCancel->y() + BtnCancel->height() + 5;
    resize(clientWidth, clientHeight);
    if (FPicker) {
        BtnLeftY->setToolTip(FPicker->BtnYearLeftHint);
        BtnRightY->setToolTip(FPicker->BtnYearRightHint);
        BtnLeftM->setToolTip(FPicker->BtnMonthLeftHint);
        BtnRightM->setToolTip(FPicker->BtnMonthRightHint);
        BtnOk->setToolTip(FPicker->BtnOkHint);
        BtnCancel->setToolTip(FPicker->BtnCancelHint);
        // The small cross has no hint to show, but a screen reader needs a name for it.
        BtnCancel2->setAccessibleName(FPicker->BtnCancelHint);
    }
    vertitulo();
}

void TFKRCalendar::BtnLeftYClick()
{
    Cal1->PrevYear();
}

void TFKRCalendar::BtnLeftMClick()
{
    Cal1->PrevMonth();
}

void TFKRCalendar::BtnRightMClick()
{
    Cal1->NextMonth();
}

void TFKRCalendar::BtnRightYClick()
{
    Cal1->NextYear();
}

void TFKRCalendar::Cal1Change()
{
    vertitulo();
}

void TFKRCalendar::FormClose(TCloseAction &Action)
{
    Action = caFree;
}

void TFKRCalendar::BtnOkClick()
{
    SetModalResult(mrOk);
}

void TFKRCalendar::BtnCancelClick()
{
    SetModalResult(mrCancel);
}

void TFKRCalendar::FormKeyDown(quint16 &Key, TShiftState Shift)
{
    switch (Key) {
    case VK::Return:
        SetModalResult(mrOk);
        break;
    case VK::Escape:
        SetModalResult(mrCancel);
        break;
    case VK::Left:
    case VK::Up:
        if (Shift == ssCtrl)
            Cal1->PrevMonth();
        else if (Shift == ssAlt)
            Cal1->PrevYear();
        break;
    case VK::Right:
    case VK::Down:
        if (Shift == ssCtrl)
            Cal1->NextMonth();
        else if (Shift == ssAlt)
            Cal1->NextYear();
        break;
    default:
        break;
    }
}

void TFKRCalendar::Cal1Click()
{
    if (FPicker && FPicker->OneClickOnly)
        SetModalResult(mrOk);
}
