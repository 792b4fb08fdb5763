// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krdatepick.h"

#include "krcalendar.h"
#include "krdatetext.h"
#include "krdatepickaccessible.h"
#include "krmessage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QKeyEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>

#include <optional>
#include <utility>


using namespace kr;

namespace {
// The picker's settings as its date text reads and writes them.
datetext::Format textFormat(const TCustomDatePicker &picker)
{
    datetext::Format format;
    format.order = datetext::Order(picker.DateFormat);
    format.separator = picker.Separator;
    format.masked = picker.Masked;
    format.cutYear = picker.CutYear;
    return format;
}

// While the popup runs the picker stays in its editing: a loss of focus to anywhere
// but the popup (the window system moving the activation around as the popup comes
// and goes) would let an item view's delegate commit the old text and close its editor
// before the pick is written. Installed last, this filter sees the event first.
class PopupFocusHold : public QObject
{
public:
    explicit PopupFocusHold(QWidget *picker) : QObject(picker), m_picker(picker)
    {
        picker->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_picker || event->type() != QEvent::FocusOut)
            return false;
        // Up the parents across windows: the popup is a window of its own.
        for (const QWidget *focus = QApplication::focusWidget(); focus; focus = focus->parentWidget()) {
            if (focus == m_picker)
                return false;
        }
        return true;
    }

private:
    QWidget *m_picker;
};

// Never accepts: QLineEdit then keeps its own editingFinished to itself.
class EditingGate : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &, int &) const override { return Intermediate; }
};

// A date as yyyy-MM-dd, four year digits at least and a minus before year 1, the same in
// every Qt version (Qt 6.11's QDate::toString puts a plus before years past 9999).
QString isoDateText(const QDate &date)
{
    const int year = date.year();
    return QString(year < 0 ? QStringLiteral("-") : QString())
        + QStringLiteral("%1-%2-%3")
              .arg(qAbs(year), 4, 10, QLatin1Char('0'))
              .arg(date.month(), 2, 10, QLatin1Char('0'))
              .arg(date.day(), 2, 10, QLatin1Char('0'));
}
} // namespace

// ---------------------------------------------------------------------------------------
// TDateBtn

TCustomDatePicker *TDateBtn::picker() const
{
    return qobject_cast<TCustomDatePicker *>(parentWidget());
}

void TDateBtn::Paint()
{
    TGraphicSpeedButton::Paint();
    if (FGlyphApplied)
        return;
    FGlyphApplied = true;
    if (TCustomDatePicker *owner = picker())
        SetGlyph(owner->ButtonGlyph);
    Paint();
}

QString TDateBtn::accessibleName() const
{
    return m_accessibleName.isEmpty() ? tr("Open calendar") : m_accessibleName;
}

QPoint TDateBtn::PopupPosition(const QPoint &corner, const QSize &popup, const QRect &screen, const QRect &picker,
                               Qt::LayoutDirection direction)
{
    // Right edge 3 pixels right of the picker's, one pixel row below it; the right and
    // bottom clamps come last and win, keeping 20 pixels free at the foot of the screen.
    // Right to left the popup hangs from the picker's left edge instead, the mirror image.
    int left = corner.x() - popup.width() + 3;
    if (direction == Qt::RightToLeft && !picker.isNull())
        left = picker.left() - 3;
    int top = corner.y() + 1;
    // No screen: the positions are relative to a window, and the window system keeps the
    // popup on the screen.
    if (screen.isEmpty())
        return QPoint(left, top);
    if (left < screen.left())
        left = screen.left();
    if (top < screen.top())
        top = screen.top();
    if (screen.right() + 1 < left + popup.width())
        left = screen.right() + 1 - popup.width();
    if (screen.bottom() + 1 - 20 < top + popup.height())
        top = screen.bottom() + 1 - popup.height() - 20;
    // Pushed up over its own picker, the popup would hide the date it edits: above the
    // picker instead, one pixel row clear of it, when there is room there.
    if (!picker.isNull() && top < picker.bottom() + 1 && top + popup.height() > picker.top()) {
        const int above = picker.top() - 1 - popup.height();
        if (above >= screen.top())
            top = above;
    }
    return QPoint(left, top);
}

void TDateBtn::Click()
{
    FClickToggle = !FClickToggle;
    if (!FClickToggle)
        return;
    TGraphicSpeedButton::Click();
    TCustomDatePicker *owner = picker();
    if (!owner)
        return;

    // The invoker owns the popup for exactly this call; it is freed on every way out,
    // exceptions included. Should the picker go in a nested loop, it takes its child
    // popup along, and the guard finds nothing left to free.
    QPointer<TFKRCalendar> popup = new TFKRCalendar(owner);
    const auto freePopup = qScopeGuard([&popup] { delete popup.data(); });
    QPointer<TCustomDatePicker> guard(owner);

    initCalendarPopup(*popup, *owner);
    // The grid's texts stay laid out from one opening to the next.
    if (m_gridTexts)
        popup->Cal1->SetTextCache(m_gridTexts);
    else
        m_gridTexts = popup->Cal1->TextCache();
    TDateTime start = 0;
    if (!calendarStartDate(*owner, start))
        return;
    positionCalendarPopup(*popup, *owner);
    syncCalendarPopup(*popup, *owner, start);

    int result = mrCancel;
    {
        const QPointer<PopupFocusHold> hold = new PopupFocusHold(owner);
        const auto releaseHold = qScopeGuard([&hold] { delete hold.data(); });
        result = popup->ShowModal();
    }
    if (!guard || !popup || result != mrOk)
        return;
    applyCalendarResult(*owner, popup->Label2->text());
}

void TDateBtn::initCalendarPopup(TFKRCalendar &popup, TCustomDatePicker &owner)
{
    // The popup's handlers ask the picker for month names and date text from the start.
    popup.FPicker = &owner;
    popup.Image1->SetTransparent(owner.SkinTrnsparent);
    popup.Image1->SetPicture(owner.Skin);
}

bool TDateBtn::calendarStartDate(TCustomDatePicker &owner, TDateTime &start)
{
    // The box's date, today when it names none; a text that is no date is reported here,
    // and a receiver of that message may delete the picker. A date outside the limits is
    // not: the popup opens on the nearest date it takes, and shows which those are.
    const QString text = owner.dateText();
    const datetext::Reading reading = datetext::read(text, owner.HideDay, textFormat(owner));
    if (reading.invalid && !owner.report(text, datetext::Fault::NotADate))
        return false;
    start = reading.date != 0 ? reading.date : kr::Date();
    start = QDateToDateTime(owner.dateRange().bounded(DateTimeToQDate(start)));
    return true;
}

void TDateBtn::positionCalendarPopup(TFKRCalendar &popup, const TCustomDatePicker &owner)
{
    // Under the picker's right edge, kept on the screen that holds the picker. The size is
    // the form's own, before the one-click layout shortens it.
    QWidget *parent = owner.parentWidget();
    const QPoint corner(owner.x() + owner.width(), owner.y() + owner.height());
    const QPoint global = parent ? parent->mapToGlobal(corner) : corner;
    QScreen *screen = QGuiApplication::screenAt(owner.mapToGlobal(owner.rect().center()));
    if (!screen)
        screen = owner.screen();
    // Panels and task bars excluded, so none of them hides the OK and Cancel row. Where
    // positions are only relative to the window (Wayland) a clamp would move the popup
    // for nothing: the compositor keeps it on the screen there.
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (!kr::globalWindowPositions())
        area = QRect();
    const QRect pickerArea(owner.mapToGlobal(QPoint(0, 0)), owner.size());
    const QPoint at = PopupPosition(global, popup.size(), area, pickerArea, owner.layoutDirection());
    popup.move(at);
    // Hung above the picker, the popup keeps one pixel row between its foot and the picker
    // whatever height it is shown with (the one-click layout and the form's own sizing
    // shorten it). Pushed up by the foot of the screen, it stays where the clamp put it:
    // the picker may lie below the screen's free area, and the popup must not follow it.
    if (at.y() + popup.height() == pickerArea.top() - 1) {
        const int foot = pickerArea.top() - 1;
        QObject::connect(&popup, &TForm::OnShow, &popup, [&popup, foot] { popup.move(popup.x(), foot - popup.height()); });
    }
}

void TDateBtn::syncCalendarPopup(TFKRCalendar &popup, const TCustomDatePicker &owner, TDateTime start)
{
    popup.Label1->setFont(owner.FontLabels);
    popup.Label2->setFont(owner.FontLabels);
    for (QLabel *label : {popup.Label1, popup.Label2}) {
        QPalette palette = label->palette();
        // Setting a palette resolves it anew and lays the label out again: only for a colour
        // of its own.
        bool same = true;
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            same = same && palette.color(group, QPalette::WindowText) == owner.FontLabelsColor;
        if (same)
            continue;
        palette.setColor(QPalette::WindowText, owner.FontLabelsColor);
        label->setPalette(palette);
    }
    popup.Cal1->SetColor(owner.ColorCalendar);
    // The grid offers the picker's dates, as a date edit keeps its calendar in step.
    popup.Cal1->SetDateRange(owner.dateRange());
    popup.Cal1->SetDate(start);
    popup.Cal1->SetStartOfWeek(owner.StartOfWeek);
    if (owner.OneClickOnly) {
        popup.BtnOk->hide();
        popup.BtnCancel->hide();
        popup.BtnCancel2->show();
        popup.resize(popup.width(), popup.Label2->y() + popup.Label2->height() + 5);
    } else {
        popup.BtnCancel2->hide();
    }
}

void TDateBtn::applyCalendarResult(TCustomDatePicker &owner, QString text)
{
    // Month and year, whatever the order of the date text.
    if (owner.HideDay)
        text = datetext::monthYearPart(text, textFormat(owner));
    QPointer<TCustomDatePicker> guard(&owner);
    if (!owner.isReadOnly()) {
        owner.setDateText(text);
        owner.holdDate();
        if (!guard || !owner.reportEdit())
            return;
    }
    owner.selectOrCaretToEnd();
}

// ---------------------------------------------------------------------------------------
// TCustomDatePicker

TCustomDatePicker::TCustomDatePicker(QWidget *parent)
    : TCustomMaskEdit(parent)
{
    // Before anything that announces a change to screen readers: Qt keeps the interface it
    // builds for the first announcement, and without the picker's factory that is the plain
    // line edit's (whose text runs hold no character).
    installPickerAccessibility();
    resize(100, 21);
    CutYear = 30;
    Separator = QLatin1Char('/');
    FontLabels = QFont();
    FontLabelsColor = QColor(Qt::black);
    Skin = defaultSkin();
    setMaxLength(10);
    // Setting the limit lays the text out again, and Qt builds and keeps the accessible
    // interface for the change it announces: in a form of many pickers, memory of each
    // that nothing reads unless a screen reader listens.
    releaseUnheardInterface(this);

    FButton = new TDateBtn(this);
    FButton->setVisible(true);
    // The button's cursor shows as the pointer moves over it.
    setMouseTracking(true);
    OverButton(crArrow);
    FButton->SetGlyph(ButtonGlyph);
    FButton->SetNumGlyphs(1);
    FButton->SetControlStyle(csClickEvents | csSetCaption | csDoubleClicks | csFixedHeight | csOpaque);

    ColorCalendar = colorFromTColor(clWhite);
    FButton->FGlyphApplied = false;
    ButtonKey = F4;
    SetButtonSize(Small);
    FKeyShift = 0;
    FKeyCode = VK::F4;
    StartOfWeek = 0;

    InvalidDateText = QStringLiteral("is not a valid date");
    OutOfRangeText = QStringLiteral("is out of range");
    BtnOkHint = QStringLiteral("Ok");
    BtnCancelHint = QStringLiteral("Cancel");
    BtnYearLeftHint = QStringLiteral("Previous year");
    BtnYearRightHint = QStringLiteral("Next year");
    BtnMonthLeftHint = QStringLiteral("Previous month");
    BtnMonthRightHint = QStringLiteral("Next month");
    Month01 = QStringLiteral("JAN");
    Month02 = QStringLiteral("FEB");
    Month03 = QStringLiteral("MAR");
    Month04 = QStringLiteral("APR");
    Month05 = QStringLiteral("MAY");
    Month06 = QStringLiteral("JUN");
    Month07 = QStringLiteral("JUL");
    Month08 = QStringLiteral("AUG");
    Month09 = QStringLiteral("SEP");
    Month10 = QStringLiteral("OCT");
    Month11 = QStringLiteral("NOV");
    Month12 = QStringLiteral("DEC");
    SetEditRect();
}

void TCustomDatePicker::textFollowed()
{
    // A change of mode lays the text into a new mask before it writes the date again:
    // what shows in between is no date of anybody's.
    if (m_changingMode)
        return;
    if (hasFocus() && !m_writing)
        m_userEdited = true;
    else
        holdDate();
    syncDate();
}

TCustomDatePicker::~TCustomDatePicker()
{
    // Taken out of FButton first: its removal sends the picker events of its own.
    TDateBtn *button = FButton;
    FButton = nullptr;
    delete button;
}

namespace {
// The default skin, decoded once per process and shared by every picker (pixmaps share
// their data). It must go while the application still exists, whichever comes first:
// the application's end (a post routine) or the unloading of a plugin holding this code
// (the guard's destructor, which takes the routine back).
QPixmap *sharedSkin = nullptr;

void releaseSharedSkin()
{
    delete sharedSkin;
    sharedSkin = nullptr;
}

struct SharedSkinGuard {
    ~SharedSkinGuard()
    {
        if (sharedSkin) {
            qRemovePostRoutine(releaseSharedSkin);
            releaseSharedSkin();
        }
    }
} sharedSkinGuard;
} // namespace

QPixmap TCustomDatePicker::defaultSkin()
{
    if (!sharedSkin) {
        const QPixmap picture = loadPicture(QStringLiteral(":/krdatepick/back.bmp"));
        if (!QCoreApplication::instance())
            return picture;
        sharedSkin = new QPixmap(picture);
        qAddPostRoutine(releaseSharedSkin);
    }
    return *sharedSkin;
}

void TCustomDatePicker::SetDateFormat(Tdateformat Value)
{
    if (Value != mmddyyyy && Value != ddmmyyyy && Value != yyyymmdd)
        return;
    if (Value == DateFormat)
        return;
    // Day and month trade places in the same groups; to or from the year-first order the
    // groups move (and a mask changes its shape): the date is written again.
    const bool regroups = (Value == yyyymmdd) != (DateFormat == yyyymmdd);
    const datetext::Reading held = quietReading();
    DateFormat = Value;
    if (regroups && !setModeMask(modeMask(), held))
        return;
    Q_EMIT dateFormatChanged();
    syncDate();
}

void TCustomDatePicker::SetButtonSize(TButtonSize Value)
{
    if (Value != Small && Value != Normal)
        return;
    ButtonSize = Value;
    const int w = width();
    const int h = height();
    // A picker too low for the button gets an empty one rather than a negative size.
    // Right to left, the button keeps the same distance from the left edge.
    if (ButtonSize == Small) {
        const int side = qMax(0, h - 10);
        FButton->setGeometry(QStyle::visualRect(layoutDirection(), rect(), QRect(w - h + 3, 3, side, side)));
    } else {
        const int side = qMax(0, h - 3);
        FButton->setGeometry(QStyle::visualRect(layoutDirection(), rect(), QRect(w - h - 1, 0, side, side)));
    }
    FButton->update();
    // The text area follows the button at once, as it does on a resize.
    SetEditRect();
}

void TCustomDatePicker::SetCutYear(int Value)
{
    if (Value < 0 || Value > 65535)
        return;
    CutYear = quint16(Value);
    syncDate();
}

void TCustomDatePicker::OverButton(int Value)
{
    if (Value < -32768 || Value > 32767)
        return;
    ButtonCursor = TCursor(Value);
    FButton->setCursor(cursorShape(ButtonCursor));
}

void TCustomDatePicker::SetMasked(bool Value)
{
    const bool changed = Value != Masked;
    const datetext::Reading held = quietReading();
    Masked = Value;
    if (!setModeMask(modeMask(), held))
        return;
    if (changed)
        Q_EMIT maskedChanged();
    syncDate();
}

void TCustomDatePicker::SetBitmap(const QPixmap &Value)
{
    Skin = Value.isNull() ? defaultSkin() : Value;
}

void TCustomDatePicker::SetFontLabels(const QFont &Value)
{
    FontLabels = Value;
}

void TCustomDatePicker::SetFontLabelsColor(const QColor &Value)
{
    if (Value.isValid())
        FontLabelsColor = Value;
}

void TCustomDatePicker::SetColorCalendar(const QColor &Value)
{
    if (Value != ColorCalendar)
        ColorCalendar = Value;
}

void TCustomDatePicker::SetBtnGlyph(const QPixmap &Value)
{
    ButtonGlyph = Value;
    FButton->SetGlyph(ButtonGlyph);
    FButton->FGlyphApplied = false;
    FButton->update();
}

void TCustomDatePicker::SetButtonKey(TButtonKey Value)
{
    if (Value < F1 || Value > Alt_F12)
        return;
    ButtonKey = Value;
    FKeyShift = 0;
    FKeyCode = 0;
    if (Value >= Ctrl_F1 && Value <= Ctrl_F12)
        FKeyShift = ssCtrl;
    else if (Value >= Alt_F1)
        FKeyShift = ssAlt;
    FKeyCode = quint16(VK::F1 + int(Value) % 12);
}

void TCustomDatePicker::SetHideDay(bool Value)
{
    const bool changed = Value != HideDay;
    datetext::Reading held = quietReading();
    // A month taken into a full date is its day 1, or the first day of it the limits take.
    if (HideDay && !Value && held.date != 0 && datetext::inRange(held.date, true, dateRange()))
        held.date = QDateToDateTime(dateRange().bounded(DateTimeToQDate(held.date)));
    HideDay = Value;
    if (!setModeMask(Masked ? (HideDay ? MonthYearMask() : FixedFullDateMask()) : QString(), held))
        return;
    if (changed)
        Q_EMIT hideDayChanged();
    syncDate();
}

void TCustomDatePicker::SetSep(QChar Value)
{
    if (Value == Separator)
        return;
    if (!datetext::isSeparator(Value))
        return;
    const datetext::Reading held = quietReading();
    Separator = Value;
    if (!setModeMask(modeMask(), held))
        return;
    Q_EMIT separatorChanged();
    syncDate();
}

QString TCustomDatePicker::modeMask() const
{
    if (!Masked)
        return QString();
    return HideDay ? MonthYearMask() : FullDateMask();
}

bool TCustomDatePicker::setModeMask(const QString &mask, const datetext::Reading &held)
{
    // A full date laid into the month-year mask reads as another month (03/15/2024 gives
    // 03/  15), a month-year text read as a full date as none: the date is written again.
    // A text that names no date must not come to name one (123/4/2024 laid into the mask
    // reads 12/ 3/   4): it goes, as Enter would take it, with the message for an
    // impossible date.
    const QString text = dateText();
    const QString laid = CompactTextIn(mask);
    // Without a mask the box reads its text as it stands, empty positions turned blanks.
    const datetext::Reading after = datetext::read(mask.isEmpty() ? Text() : laid, HideDay, textFormat(*this));
    const datetext::ModeChange change = datetext::modeChange(held, text, after, laid, HideDay);
    if (change == datetext::ModeChange::Empty && held.invalid && !report(text, datetext::Fault::NotADate))
        return false;
    const bool relaid = mask != EditMask() || change != datetext::ModeChange::Keep;
    {
        // What shows in between is no date of anybody's.
        const QScopedValueRollback<bool> changing(m_changingMode, true);
        SetEditMask(mask);
        if (change == datetext::ModeChange::Rewrite)
            writeDate(held.date);
        else if (change == datetext::ModeChange::Empty)
            // After the message the box holds what Enter would leave there.
            writeDate(held.invalid && correctsToHeldDate() ? QDateToDateTime(m_heldDate) : 0);
    }
    // The program's change is no edit of the user's: Escape goes back to the text as it
    // now stands, not into the mask of the mode before.
    if (relaid)
        resetEscape();
    return true;
}

datetext::Reading TCustomDatePicker::quietReading() const
{
    return datetext::read(dateText(), HideDay, textFormat(*this));
}

TDateTime TCustomDatePicker::quietDate() const
{
    return quietReading().date;
}

QString TCustomDatePicker::monthString(const QString &Value)
{
    return datetext::monthName(Value);
}

void TCustomDatePicker::SetStartOfWeek(int Value)
{
    if (Value != StartOfWeek && Value >= 0 && Value < 7)
        StartOfWeek = quint8(Value);
}

QString TCustomDatePicker::FullDateMask() const
{
    return datetext::fullDateMask(textFormat(*this));
}

QString TCustomDatePicker::FixedFullDateMask() const
{
    return datetext::fixedFullDateMask(datetext::Order(DateFormat));
}

QString TCustomDatePicker::MonthYearMask() const
{
    return datetext::monthYearMask(textFormat(*this));
}

int TCustomDatePicker::DaysInMonth(int Month, int Year)
{
    return DaysInAMonth(Year, Month);
}

datetext::Verdict TCustomDatePicker::verdict(const QString &text, bool monthYear) const
{
    // Every reading of the text comes here: without limits no range is built or held to.
    if (MinDate.isNull() && MaxDate.isNull())
        return datetext::accept(text, monthYear, textFormat(*this), nullptr);
    const DateRange range = dateRange();
    return datetext::accept(text, monthYear, textFormat(*this), &range);
}

TDateTime TCustomDatePicker::stodate(const QString &S) const
{
    const datetext::Verdict v = verdict(S, false);
    if (v.fault != datetext::Fault::None)
        (void)report(S, v.fault);
    return v.date;
}

TDateTime TCustomDatePicker::stomonthyear(const QString &S) const
{
    const datetext::Verdict v = verdict(S, true);
    if (v.fault != datetext::Fault::None)
        (void)report(S, v.fault);
    return v.date;
}

bool TCustomDatePicker::report(const QString &text, datetext::Fault fault) const
{
    // The message runs a nested loop, in which a host may commit, write the box again or
    // delete it. While it shows, that text is not reported a second time (a mapper writing
    // back, an editor closing).
    if (isReporting(text))
        return true;
    QPointer<const TCustomDatePicker> guard(this);
    const std::optional<QString> outer = std::exchange(m_reporting, text);
    ShowMessage(datetext::message(text, fault, InvalidDateText, OutOfRangeText));
    if (!guard)
        return false;
    m_reporting = outer;
    return true;
}

bool TCustomDatePicker::readText(TDateTime &date)
{
    QPointer<TCustomDatePicker> guard(this);
    date = readDate(dateText());
    return !guard.isNull();
}

QString TCustomDatePicker::date2str(TDateTime D) const
{
    return datetext::writeDate(D, textFormat(*this));
}

QString TCustomDatePicker::monthYear2str(TDateTime D) const
{
    return datetext::writeMonthYear(D, textFormat(*this));
}

QString TCustomDatePicker::mes(int M) const
{
    const QString *names[12] = {&Month01, &Month02, &Month03, &Month04, &Month05, &Month06,
                                &Month07, &Month08, &Month09, &Month10, &Month11, &Month12};
    if (M < 1 || M > 12)
        return QString();
    return LocaleNames ? locale().standaloneMonthName(M, QLocale::ShortFormat) : monthString(*names[M - 1]);
}

QString TCustomDatePicker::dateText() const
{
    return CompactText();
}

TDateTime TCustomDatePicker::readDate(const QString &S) const
{
    return HideDay ? stomonthyear(S) : stodate(S);
}

TDateTime TCustomDatePicker::GetDate() const
{
    return readDate(dateText());
}

void TCustomDatePicker::SetDate(TDateTime D)
{
    m_boundByDate = false;
    // A date the box can write, outside MinDate to MaxDate, is refused as a typed one is:
    // said, then the empty date. (Serials past the years 1-9999 write the empty form.)
    if (D != 0 && DateRange().contains(DateTimeToQDate(D))
        && !datetext::inRange(HideDay ? datetext::firstOfMonth(D) : D, HideDay, dateRange())) {
        if (!report(HideDay ? monthYear2str(D) : date2str(D), datetext::Fault::OutOfRange))
            return;
        D = 0;
    }
    writeDate(D);
}

void TCustomDatePicker::writeDate(TDateTime D)
{
    const QScopedValueRollback<bool> writing(m_writing, true);
    setDateText(HideDay ? monthYear2str(D) : date2str(D));
}

void TCustomDatePicker::setDateText(const QString &text)
{
    // A mask brings its own literals, and the one in place may show '/' rather than
    // Separator (SetHideDay sets such masks): a separator it does not show would be read
    // as the end of a field, or, a space or '_', as an empty position. The masked text is
    // zero-padded, so its digits alone fill the fields exactly.
    if (!Masked || EditMask().isEmpty()) {
        SetText(text);
        return;
    }
    // A masked month-year box that took a full date as it was typed holds it in the
    // full-date mask: month and year go back into their own.
    if (HideDay && EditMask() != MonthYearMask()) {
        const QScopedValueRollback<bool> changing(m_changingMode, true);
        SetEditMask(MonthYearMask());
    }
    SetText(datetext::maskDigits(text, Separator));
}

bool TCustomDatePicker::acceptText()
{
    // A read-only box is the program's to change, not the user's: leave it as it is.
    if (isReadOnly())
        return true;
    // The message for this very text is showing: its own acceptance ends the edit.
    const QString text = dateText();
    if (isReporting(text))
        return true;
    const datetext::Verdict v = verdict(text, HideDay);
    TDateTime date = v.date;
    if (v.fault != datetext::Fault::None) {
        if (!report(text, v.fault))
            return false;
        // The host wrote the box while the message showed (a mapper, a delegate): that stands.
        if (dateText() != text)
            return true;
        if (correctsToHeldDate())
            date = QDateToDateTime(m_heldDate);
    }
    writeDate(date);
    holdDate();
    return true;
}

void TCustomDatePicker::holdDate()
{
    const datetext::Verdict v = verdict(dateText(), HideDay);
    if (v.fault == datetext::Fault::None)
        m_heldDate = DateTimeToQDate(v.date);
}

void TCustomDatePicker::selectOrCaretToEnd()
{
    if (AutoSelect)
        SelectAll();
    else
        SetSelStart(Text().length());
}

void TCustomDatePicker::SetEditRect()
{
    // The class library's 3D edit border is 2 pixels wide on each side.
    const QRect client = rect().adjusted(2, 2, -2, -2);
    const QRect editRect(0, 0, client.width() - FButton->width() - 2, client.height() + 1);
    m_editRect = QStyle::visualRect(layoutDirection(), QRect(QPoint(), client.size()), editRect);
    // Qt measures the margin from the edit's own edge: end the text a pixel before the
    // button whatever frame the style draws.
    if (isRightToLeft())
        setTextMargins(qMax(0, FButton->geometry().right() + 2), 0, 0, 0);
    else
        setTextMargins(0, 0, qMax(0, width() - FButton->x() + 1), 0);
}

void TCustomDatePicker::KeyDown(quint16 &Key, TShiftState Shift)
{
    TCustomMaskEdit::KeyDown(Key, Shift);
    QPointer<TCustomDatePicker> guard(this);
    if (Key == VK::Return) {
        if (!acceptText())
            return;
        selectOrCaretToEnd();
        if (!endEditing(true))
            return;
    }
    if (StepKeys && Shift == 0 && !isReadOnly()) {
        // Up and Down step the group under the caret, Page Up and Page Down the month.
        const datetext::Part month = datetext::Part::Month;
        int steps = 0;
        const datetext::Part *part = nullptr;
        switch (Key) {
        case VK::Up: steps = 1; break;
        case VK::Down: steps = -1; break;
        case VK::Prior: steps = 1; part = &month; break;
        case VK::Next: steps = -1; part = &month; break;
        default: break;
        }
        if (steps != 0) {
            Key = 0;
            if (!stepDate(steps, part))
                return;
        }
    }
    if (Key != 0 && Key == FKeyCode && Shift == FKeyShift) {
        FButton->FClickToggle = false;
        FButton->Click();
        if (!guard)
            return;
    }
    SetEditRect();
}

void TCustomDatePicker::KeyPress(QChar &Key)
{
    TCustomMaskEdit::KeyPress(Key);
    const ushort code = Key.unicode();
    // Backspace, the clipboard keys and '-' to '9' (separators and digits) pass; the
    // clipboard keys lead to copy, cut and a paste whose characters pass here one by one.
    const bool passes = code == KeyChar::Backspace || code == KeyChar::Copy || code == KeyChar::Paste
        || code == KeyChar::Cut || (code >= u'-' && code <= u'9');
    if (!passes)
        Key = QChar();
}

bool TCustomDatePicker::takeRefusedCharacter(QChar character)
{
    // The month-year mask has no place for a second separator. Typed after a month and one
    // or two digits, it begins the year of a full date (03/15/2024, a paste too): the box
    // takes that date in the full-date mask and reads its month and year, as the plain box
    // does, and puts them back into the month-year mask once written. The separator is the
    // one the mask takes between its two groups (as written or as it shows there).
    if (!takesFullDateInMonthYearMask() || isReadOnly())
        return false;
    const datetext::Order order = textFormat(*this).order;
    const QString typed = dateText();
    if ((character != Separator && character != displayText().at(firstGroupWidth(order)))
        || !datetext::continuesAsFullDate(typed, order))
        return false;
    retypeAsFullDate(typed, QString());
    return true;
}

bool TCustomDatePicker::takeForeignText(const QString &text)
{
    // A full date a program puts into the month-year mask (SetText, the text property, a
    // host's QLineEdit::setText) goes into the full-date mask as the same date typed does:
    // laid into the month-year mask as it stands, its day would be read as the year.
    if (!takesFullDateInMonthYearMask())
        return false;
    const auto digitsFrom = [&text](int at) {
        while (at < text.size() && datetext::isDigit(text.at(at)))
            ++at;
        return at;
    };
    const int secondSeparator = digitsFrom(digitsFrom(0) + 1);
    if (secondSeparator >= text.size())
        return false;
    const datetext::Order order = textFormat(*this).order;
    const QString firstTwo = text.left(secondSeparator);
    const QString last = text.mid(secondSeparator + 1);
    // The last group is the year (the day in the year-first order).
    const int lastWidth = order == datetext::Order::YearMonthDay ? 2 : 4;
    if (last.isEmpty() || last.size() > lastWidth || digitsFrom(secondSeparator + 1) != text.size()
        || !datetext::continuesAsFullDate(firstTwo, order))
        return false;
    retypeAsFullDate(firstTwo, last);
    return true;
}

bool TCustomDatePicker::takesFullDateInMonthYearMask() const
{
    return Masked && HideDay && EditMask() == MonthYearMask();
}

int TCustomDatePicker::firstGroupWidth(datetext::Order order)
{
    return order == datetext::Order::YearMonthDay ? 4 : 2;
}

void TCustomDatePicker::retypeAsFullDate(const QString &firstTwo, const QString &last)
{
    // The two groups as given, each ended by a character no position of the mask takes;
    // the caret goes after the last group's digits given so far.
    const datetext::DigitGroups g = datetext::digitGroups(firstTwo);
    const QString text = datetext::padded(g.value[0], g.length[0]) + QLatin1Char('/')
        + datetext::padded(g.value[1], g.length[1]) + QLatin1Char('/') + last;
    retypeInMask(FullDateMask(), text, firstGroupWidth(textFormat(*this).order) + 4 + int(last.size()));
}

void TCustomDatePicker::DoEnter()
{
    TCustomMaskEdit::DoEnter();
    selectOrCaretToEnd();
}

void TCustomDatePicker::CMExit()
{
    holdEditingFinished(false);
    if (Masked && !setModeMask(modeMask(), quietReading()))
        return;
    if (acceptText() && endEditing(false))
        TCustomMaskEdit::CMExit();
}

bool TCustomDatePicker::stepDate(int steps, const datetext::Part *part)
{
    const datetext::Format format = textFormat(*this);
    const datetext::Verdict v = verdict(dateText(), HideDay);
    // A typo is said first, as Enter would; there is no date to step from then.
    if (v.fault != datetext::Fault::None)
        return acceptText();
    const int caretGroup = qMin(datetext::groupAt(Text(), cursorPosition()), HideDay ? 1 : 2);
    const datetext::Part stepped = part ? *part : datetext::partOf(caretGroup, format.order, HideDay);
    // An empty box steps from today.
    const TDateTime from = v.date != 0 ? v.date : (HideDay ? datetext::firstOfMonth(Date()) : Date());
    writeDate(datetext::step(from, stepped, steps, HideDay, dateRange()));
    holdDate();
    // The caret stays in the group it stepped.
    SetSelStart(datetext::groupEnd(Text(), datetext::groupOf(stepped, format.order, HideDay)));
    return reportEdit();
}

void TCustomDatePicker::wheelEvent(QWheelEvent *event)
{
    // Only while the box has the focus: a form scrolled with the wheel scrolls on over it.
    if (!StepKeys || isReadOnly() || !hasFocus()) {
        TCustomMaskEdit::wheelEvent(event);
        return;
    }
    event->accept();
    // One step per notch; finer wheels add up to one.
    m_wheelRest += event->angleDelta().y();
    const int steps = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRest %= QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        (void)stepDate(steps);
}

void TCustomDatePicker::paintEvent(QPaintEvent *event)
{
    TCustomMaskEdit::paintEvent(event);
    if (FButton && event->rect().intersects(FButton->geometry())) {
        QPainter painter(this);
        FButton->paintIn(painter);
    }
}

void TCustomDatePicker::resizeEvent(QResizeEvent *event)
{
    TCustomMaskEdit::resizeEvent(event);
    SetButtonSize(ButtonSize);
    // Keep the text clear of the button at once, not only at the next key.
    SetEditRect();
}

void TCustomDatePicker::changeEvent(QEvent *event)
{
    TCustomMaskEdit::changeEvent(event);
    // Right to left the button and the text trade sides.
    if (event->type() == QEvent::LayoutDirectionChange) {
        SetButtonSize(ButtonSize);
        SetEditRect();
    }
}

QDate TCustomDatePicker::date() const
{
    // A typo changes no date before its message has said so: an item view or a mapper
    // that commits the edit first (Tab, a click elsewhere, Enter while the message shows)
    // stores the date the box held, not an empty one.
    const datetext::Verdict v = verdict(dateText(), HideDay);
    return v.fault != datetext::Fault::None ? m_heldDate : DateTimeToQDate(v.date);
}

void TCustomDatePicker::setDate(const QDate &date)
{
    // The date property is how delegates, mappers and Qt programs give the box its value:
    // after a typo's message the box goes back to it, as a date edit does to its last date.
    m_boundByDate = true;
    // A typed text that names no date is about to go: say so, as Enter would.
    TDateTime typed = 0;
    if (!readText(typed))
        return;
    TDateTime serial = 0;
    if (date.isValid()) {
        // The box would show it empty, or refuse it: say so rather than lose it silently.
        // Named as ISO 8601 writes it, also past the years that standard covers.
        datetext::Fault fault = datetext::Fault::None;
        if (!TryEncodeDate(date.year(), date.month(), date.day(), serial) || serial == 0)
            fault = datetext::Fault::NotADate;
        else if (!datetext::inRange(HideDay ? datetext::firstOfMonth(serial) : serial, HideDay, dateRange()))
            fault = datetext::Fault::OutOfRange;
        if (fault != datetext::Fault::None) {
            if (!report(isoDateText(date), fault))
                return;
            serial = 0;
        }
    }
    // Years before 1000 are written with four digits, so they read back as themselves.
    writeDate(serial);
}

void TCustomDatePicker::syncDate()
{
    const QDate now = date();
    if (now == m_date)
        return;
    m_date = now;
    Q_EMIT dateChanged(m_date);
}

void TCustomDatePicker::SetMinDate(const QDate &Value)
{
    const QDate minimum = Value.isValid() ? Value : QDate();
    if (minimum.isValid() && MaxDate.isValid() && minimum > MaxDate)
        return;
    MinDate = minimum;
}

void TCustomDatePicker::SetMaxDate(const QDate &Value)
{
    const QDate maximum = Value.isValid() ? Value : QDate();
    if (maximum.isValid() && MinDate.isValid() && maximum < MinDate)
        return;
    MaxDate = maximum;
}

void TCustomDatePicker::setCorrectionMode(CorrectionMode mode)
{
    if (mode == ClearToEmpty || mode == CorrectToPreviousValue)
        m_correctionMode = mode;
}

bool TCustomDatePicker::reportEdit()
{
    m_userEdited = false;
    if (isReadOnly())
        return true;
    QPointer<TCustomDatePicker> guard(this);
    Q_EMIT dateEdited(date());
    return !guard.isNull();
}

bool TCustomDatePicker::endEditing(bool enter)
{
    QPointer<TCustomDatePicker> guard(this);
    // Enter commits whatever the box holds; focus loss only what the user typed.
    if ((enter || m_userEdited) && !reportEdit())
        return false;
    if (enter) {
        Q_EMIT returnPressed();
        if (!guard)
            return false;
    }
    Q_EMIT editingFinished();
    return !guard.isNull();
}

void TCustomDatePicker::holdEditingFinished(bool hold)
{
    if (hold) {
        if (!m_editingGate)
            m_editingGate = new EditingGate(this);
        if (validator() == m_editingGate)
            return;
        m_hostValidator = validator();
        setValidator(m_editingGate);
    } else if (m_editingGate && validator() == m_editingGate) {
        setValidator(m_hostValidator.data());
        m_hostValidator = nullptr;
    }
}

void TCustomDatePicker::focusOutEvent(QFocusEvent *event)
{
    // QLineEdit ends editing at every loss of focus, before the text is rewritten and also
    // when the popup takes the activation; the picker ends it itself, in CMExit.
    QPointer<TCustomDatePicker> guard(this);
    holdEditingFinished(true);
    TCustomMaskEdit::focusOutEvent(event);
    if (guard)
        holdEditingFinished(false);
}

bool TCustomDatePicker::event(QEvent *event)
{
    // The button has no window: the mouse reaches it through the picker.
    if (FButton && FButton->hostEvent(event))
        return true;
    // The button key is the picker's while it has the focus, even when a window shortcut
    // uses the same key; every other key still reaches the shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (FKeyCode != 0 && virtualKey(key->key()) == FKeyCode && shiftState(key->modifiers()) == FKeyShift) {
            event->accept();
            return true;
        }
    }
    return TCustomMaskEdit::event(event);
}

QSize TCustomDatePicker::fittingSize(const QSize &base) const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    // The widest full date: one digit throughout, measured as a whole (glyph advances are
    // fractional, so the width of one digit times eight falls short).
    int dateWidth = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c) {
        const QString two(2, QChar(c));
        dateWidth = qMax(dateWidth, metrics.horizontalAdvance(two + Separator + two + Separator + two + two));
    }
    // The button grows with the picker's height, and its margin with it.
    const QMargins margins = textMargins();
    const int buttonMargin = qMax(0, margins.right() + base.height() - height());
    // QLineEdit keeps 2 pixels either side of the text; the caret after the last digit
    // stands in the right one.
    const int contents = dateWidth + 2 * 2 + margins.left() + buttonMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QSize framed = style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, base.height()), this);
    return QSize(framed.width(), base.height());
}

QSize TCustomDatePicker::sizeHint() const
{
    return fittingSize(TCustomMaskEdit::sizeHint());
}

QSize TCustomDatePicker::minimumSizeHint() const
{
    // QLineEdit asks for a pixel or more of air above and below the text; the picker's own
    // height, 21 pixels, holds the text and frame without it. Designer grows a dropped
    // widget to this hint, so in the desktop's usual font it must not exceed the picker's
    // default size.
    const QSize base = TCustomMaskEdit::minimumSizeHint();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // QLineEdit centres a line as high as the font or the text's ink, whichever is higher,
    // and starts the caret at that line's top; by font and Qt version the caret is a pixel
    // or two taller, and reaches into the frame below. It sits lowest where the line is the
    // font's height.
    const QFontMetrics metrics = fontMetrics();
    const int inked = metrics.boundingRect(QStringLiteral("0123456789/-._") + Separator).height();
    const int caret = inputMethodQuery(Qt::ImCursorRectangle).toRect().height();
    int textHeight = qMax(metrics.height(), inked) + 2 * frame;
    while (frame + (textHeight - 2 * frame - metrics.height() + 1) / 2 + caret > textHeight)
        ++textHeight;
    // The button's size follows the height: measure at the height the hint gives.
    return fittingSize(QSize(base.width(), qMin(base.height(), qMax(textHeight, 21))));
}
