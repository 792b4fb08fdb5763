// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krcalendar.h"

#include "krdatepick.h"
#include "krgraphics.h"

#include <QFontMetrics>
#include <QGuiApplication>

using namespace kr;

namespace {
// Sets the colour a label writes in for every state of the window, so that the desktop's
// palette (a dark theme's light text, say) cannot replace it: the labels lie on the
// popup's own skin, not on a background of the desktop's.
void fixTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::Text, color);
    }
    label->setPalette(palette);
}

// The built-in glyphs of the navigation buttons, by the direction they point.
const QString yearLeftGlyph = QStringLiteral(":/krcalendar/yearleft.bmp");
const QString monthLeftGlyph = QStringLiteral(":/krcalendar/monthleft.bmp");
const QString monthRightGlyph = QStringLiteral(":/krcalendar/monthright.bmp");
const QString yearRightGlyph = QStringLiteral(":/krcalendar/yearright.bmp");
} // namespace

TFKRCalendar::TFKRCalendar(QWidget *owner)
    : TForm(owner)
{
    // The form asks for "MS Sans Serif" 8pt.
    registerFontSubstitutes();
    // The form file's pictures come through its pixmap function, loadPicture: decoded once
    // per process, and drawn at twice the size for sharper screens.
    setupUi(this);
    fixTextColor(Label1, Qt::black);
    fixTextColor(Label2, Qt::black);
    connect(this, &TForm::OnShow, this, &TFKRCalendar::FormShow);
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
    if (FPicker->LocaleNames)
        fitTitle();
    // What a screen reader says for the popup: the month in full words, not the title's
    // short name.
    setAccessibleName(locale().standaloneMonthName(Cal1->Month()) + QLatin1Char(' ') + QString::number(Cal1->Year()));
}

void TFKRCalendar::setVisible(bool visible)
{
    // The window system's window is made as the form starts to show, before FormShow runs:
    // given the size and place FormShow gives the form already, it is made so, and no
    // second round with the window system moves it (which costs several round trips).
    const bool placed = visible && !isVisible() && !testAttribute(Qt::WA_WState_Created);
    if (placed)
        placeForShow();
    m_placedForShow = placed;
    TForm::setVisible(visible);
    m_placedForShow = false;
}

void TFKRCalendar::fitTitle()
{
    // A month name of the locale's (LocaleNames) can be longer than the three letters the
    // title was laid out for: rather than cut it, the title's font shrinks until it fits.
    // What the label shows: FontLabels, the rest from the form's own font.
    QFont font = FPicker->FontLabels.resolve(Label1->parentWidget() ? Label1->parentWidget()->font() : Label1->font());
    const int room = Label1->contentsRect().width();
    const bool inPixels = font.pointSizeF() <= 0;
    const qreal size = inPixels ? font.pixelSize() : font.pointSizeF();
    // Proportionally first, then a little more where glyphs do not scale evenly; never
    // below half the size.
    qreal fitting = size;
    for (int needed = QFontMetrics(font).horizontalAdvance(Label1->text()); needed > room && room > 0
         && fitting > size / 2; needed = QFontMetrics(font).horizontalAdvance(Label1->text())) {
        fitting = qMax(size / 2, qMin(fitting - size / 20, fitting * room / needed));
        if (inPixels)
            font.setPixelSize(qMax(1, int(fitting)));
        else
            font.setPointSizeF(fitting);
    }
    if (Label1->font() != font)
        Label1->setFont(font);
}

void TFKRCalendar::placeForShow()
{
    const int clientWidth = BtnCancel->x() + BtnCancel->width() + 8;
    // The one-click layout has no OK and Cancel buttons and keeps the height it was given.
    const int clientHeight = BtnCancel->isHidden() ? height() : BtnCancel->y() + BtnCancel->height() + 5;
    resize(clientWidth, clientHeight);
}

void TFKRCalendar::FormShow()
{
    // Placed already as the form began to show (setVisible); otherwise now.
    if (!m_placedForShow)
        placeForShow();
    m_placedForShow = false;
    if (FPicker && FPicker->layoutDirection() != layoutDirection()) {
        // A window takes the application's direction, not its owner's: follow the picker.
        setLayoutDirection(FPicker->layoutDirection());
    }
    if (isRightToLeft() && !m_mirrored)
        mirrorLayout();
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

void TFKRCalendar::mirrorLayout()
{
    // The form's controls sit at fixed positions, which Qt does not mirror by itself:
    // right to left, each control goes to the same distance from the other edge, and the
    // navigation arrows point the other way (back is to the right).
    m_mirrored = true;
    const auto children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        const QRect r = child->geometry();
        child->move(width() - r.x() - r.width(), r.y());
    }
    BtnLeftY->SetGlyph(loadPicture(yearRightGlyph));
    BtnLeftM->SetGlyph(loadPicture(monthRightGlyph));
    BtnRightM->SetGlyph(loadPicture(monthLeftGlyph));
    BtnRightY->SetGlyph(loadPicture(yearLeftGlyph));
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
