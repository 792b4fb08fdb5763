// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krdatepick.h"

#include "krcalendar.h"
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
#include <QStringBuilder>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

using namespace kr;

namespace {
constexpr int DaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The first three digit groups of a text, each ended by any other character; a digit
// beyond a group's fourth is dropped. Plain pointer work: it runs on every key and exit.
struct DigitGroups {
    int value[3] = {0, 0, 0};
    int length[3] = {0, 0, 0};
};

DigitGroups digitGroups(const QString &s)
{
    DigitGroups g;
    const QChar *c = s.constData();
    const QChar *const end = c + s.size();
    for (int group = 0; group < 3 && c != end; ++group, ++c) {
        int v = 0, n = 0;
        for (; c != end; ++c) {
            const unsigned digit = unsigned(c->unicode()) - u'0';
            if (digit > 9)
                break;
            if (n < 4) {
                v = v * 10 + int(digit);
                ++n;
            }
        }
        g.value[group] = v;
        g.length[group] = n;
        if (c == end)
            break;
    }
    return g;
}

// The year of a year group: none 2000, one digit 200x, two digits around the pivot,
// three 1xxx, four as written.
int yearOf(int value, int length, quint16 cutYear)
{
    switch (length) {
    case 0: return 2000;
    case 1: return 2000 + value;
    case 2: return unsigned(value) < cutYear ? 2000 + value : 1900 + value;
    case 3: return 1000 + value;
    default: return value;
    }
}

// What a text names: a date, nothing (0, said silently), or an impossible date (0 with
// the invalid-date message).
struct Reading {
    TDateTime date = 0;
    bool invalid = false;
};

Reading readFullDate(const DigitGroups &g, bool dayFirst, quint16 cutYear)
{
    const int m = dayFirst ? 1 : 0;
    const int d = 1 - m;
    Reading r;
    if (g.length[m] == 0 || g.length[d] == 0)
        return r;
    const int y = yearOf(g.value[2], g.length[2], cutYear);
    // The year 0 passes the day and month test but names no date either.
    const int month = g.value[m];
    r.invalid = !(month >= 1 && month <= 12 && g.value[d] >= 1
                  && g.value[d] <= TCustomDatePicker::DaysInMonth(month, y) && TryEncodeDate(y, month, g.value[d], r.date));
    if (r.invalid)
        r.date = 0;
    return r;
}

TDateTime firstOfMonth(TDateTime date)
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    TDateTime first = 0;
    TryEncodeDate(y, m, 1, first);
    return first;
}

Reading readMonthYear(const DigitGroups &g, bool dayFirst, quint16 cutYear)
{
    // A full date typed into a month-year box keeps its month and year.
    if (g.length[2] > 0) {
        Reading r = readFullDate(g, dayFirst, cutYear);
        if (r.date != 0)
            r.date = firstOfMonth(r.date);
        return r;
    }
    Reading r;
    if (g.length[0] == 0)
        return r;
    const int month = g.value[0];
    r.invalid = !(month >= 1 && month <= 12
                  && TryEncodeDate(yearOf(g.value[1], g.length[1], cutYear), month, 1, r.date));
    if (r.invalid)
        r.date = 0;
    return r;
}

// The parts of a date the picker can write: not the empty date, a finite serial, a year
// from 1 to 9999. Anything else is written as the empty form.
bool writableParts(TDateTime date, int &year, int &month, int &day)
{
    if (date == 0 || !std::isfinite(date))
        return false;
    DecodeDate(date, year, month, day);
    return year >= 1 && year <= 9999;
}

// Masked text pads every year to four digits; plain text pads only the years below 1000,
// which would otherwise read back as 19xx or 2xxx.
int yearWidth(int year, bool masked)
{
    return masked || year < 1000 ? 4 : 1;
}

// Writes the decimal digits of a value (0-9999), zero-padded to width. Returns the end of
// what it wrote.
QChar *putNumber(QChar *out, int value, int width)
{
    char16_t digits[10];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count < width)
        digits[count++] = u'0';
    while (count > 0)
        *out++ = QChar(digits[--count]);
    return out;
}

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Keeps the invalid-date message from showing while it lives: reading the date for a
// program or a delegate is no user's Enter.
class QuietMessages
{
public:
    QuietMessages() : m_previous(setMessageHandler([](const QString &) {})) {}
    ~QuietMessages() { setMessageHandler(std::move(m_previous)); }
    QuietMessages(const QuietMessages &) = delete;
    QuietMessages &operator=(const QuietMessages &) = delete;

private:
    MessageHandler m_previous;
};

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
        const QWidget *focus = QApplication::focusWidget();
        return !(focus && m_picker->isAncestorOf(focus));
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
    // and a receiver of that message may delete the picker.
    QPointer<TCustomDatePicker> guard(&owner);
    start = owner.readDate(owner.dateText());
    if (!guard)
        return false;
    if (start == 0)
        start = kr::Date();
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
    // Panels and task bars excluded, so none of them hides the OK and Cancel row.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect pickerArea(owner.mapToGlobal(QPoint(0, 0)), owner.size());
    popup.move(PopupPosition(global, popup.size(), area, pickerArea, owner.layoutDirection()));
}

void TDateBtn::syncCalendarPopup(TFKRCalendar &popup, const TCustomDatePicker &owner, TDateTime start)
{
    popup.Label1->setFont(owner.FontLabels);
    popup.Label2->setFont(owner.FontLabels);
    for (QLabel *label : {popup.Label1, popup.Label2}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, owner.FontLabelsColor);
        label->setPalette(palette);
    }
    popup.Cal1->SetColor(owner.ColorCalendar);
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
    if (owner.HideDay) {
        // Month and year, whatever the order of the date text.
        const QStringList parts = text.split(owner.Separator);
        if (parts.size() == 3)
            text = parts.at(owner.DateFormat == TCustomDatePicker::ddmmyyyy ? 1 : 0) + owner.Separator
                + parts.at(2);
    }
    QPointer<TCustomDatePicker> guard(&owner);
    if (!owner.isReadOnly()) {
        owner.setDateText(text);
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
    resize(100, 21);
    CutYear = 30;
    Separator = QLatin1Char('/');
    FontLabels = QFont();
    FontLabelsColor = QColor(Qt::black);
    Skin = defaultSkin();
    setMaxLength(10);

    installPickerAccessibility();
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
    FKeyCode = 115;
    StartOfWeek = 0;

    InvalidDateText = QStringLiteral("is not a valid date");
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
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (hasFocus() && !m_writing)
            m_userEdited = true;
        syncDate();
    });
}

TCustomDatePicker::~TCustomDatePicker()
{
    // Taken out of FButton first: its removal sends the picker events of its own.
    TDateBtn *button = FButton;
    FButton = nullptr;
    delete button;
}

QPixmap TCustomDatePicker::defaultSkin()
{
    // Decoded once per module and shared by every picker (pixmaps share their data). The
    // picture is parked on an object owned by the application, so it goes with the
    // application and no code of this module has to run then: a plugin holding this
    // code may be unloaded first.
    static QPointer<QObject> holder;
    static const char *const name = "krdatepick_back";
    if (!holder && QCoreApplication::instance()) {
        holder = new QObject(QCoreApplication::instance());
        holder->setProperty(name, loadPicture(QStringLiteral(":/krdatepick/back.bmp")));
    }
    return holder ? holder->property(name).value<QPixmap>() : loadPicture(QStringLiteral(":/krdatepick/back.bmp"));
}

void TCustomDatePicker::SetDateFormat(Tdateformat Value)
{
    if (Value != mmddyyyy && Value != ddmmyyyy)
        return;
    if (Value == DateFormat)
        return;
    DateFormat = Value;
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
    const TDateTime held = quietDate();
    Masked = Value;
    setModeMask(modeMask(), held);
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
    const TDateTime held = quietDate();
    HideDay = Value;
    setModeMask(Masked ? (HideDay ? MonthYearMask() : FixedFullDateMask()) : QString(), held);
    if (changed)
        Q_EMIT hideDayChanged();
    syncDate();
}

void TCustomDatePicker::SetSep(QChar Value)
{
    if (Value == Separator)
        return;
    if (isAsciiDigit(Value) || Value.unicode() > 255 || Value.isNull())
        return;
    const TDateTime held = quietDate();
    Separator = Value;
    setModeMask(modeMask(), held);
    Q_EMIT separatorChanged();
    syncDate();
}

QString TCustomDatePicker::modeMask() const
{
    if (!Masked)
        return QString();
    return HideDay ? MonthYearMask() : FullDateMask();
}

void TCustomDatePicker::setModeMask(const QString &mask, TDateTime held)
{
    SetEditMask(mask);
    if (held == 0)
        return;
    // A full date laid into the month-year mask reads as another month (03/15/2024 gives
    // 03/  15), a month-year text read as a full date as none: write the date again.
    if (quietDate() != (HideDay ? firstOfMonth(held) : held))
        SetDate(held);
}

TDateTime TCustomDatePicker::quietDate() const
{
    const DigitGroups groups = digitGroups(dateText());
    const bool dayFirst = DateFormat == ddmmyyyy;
    return (HideDay ? readMonthYear(groups, dayFirst, CutYear) : readFullDate(groups, dayFirst, CutYear)).date;
}

QString TCustomDatePicker::monthString(const QString &Value)
{
    int end = 0;
    for (int count = 0; count < 3 && end < Value.size(); ++count) {
        const bool pair = Value.at(end).isHighSurrogate() && end + 1 < Value.size()
            && Value.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return Value.left(end);
}

void TCustomDatePicker::SetStartOfWeek(int Value)
{
    if (Value != StartOfWeek && Value >= 0 && Value < 7)
        StartOfWeek = quint8(Value);
}

QString TCustomDatePicker::FullDateMask() const
{
    const QString sep = MaskEngine::escaped(Separator);
    return QStringLiteral("!99") + sep + QStringLiteral("99") + sep + QStringLiteral("9999;1;_");
}

QString TCustomDatePicker::MonthYearMask() const
{
    return QStringLiteral("!99") + MaskEngine::escaped(Separator) + QStringLiteral("9999;1;_");
}

int TCustomDatePicker::DaysInMonth(int Month, int Year)
{
    if (Month < 1 || Month > 12)
        return 0;
    const bool leap = Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
    return DaysPerMonth[Month - 1] + (Month == 2 && leap ? 1 : 0);
}

TDateTime TCustomDatePicker::stodate(const QString &S) const
{
    const Reading r = readFullDate(digitGroups(S), DateFormat == ddmmyyyy, CutYear);
    if (r.invalid) {
        // One allocation for the message.
        ShowMessage(QString(S % QLatin1Char(' ') % InvalidDateText));
    }
    return r.date;
}

TDateTime TCustomDatePicker::stomonthyear(const QString &S) const
{
    const Reading r = readMonthYear(digitGroups(S), DateFormat == ddmmyyyy, CutYear);
    if (r.invalid)
        ShowMessage(QString(S % QLatin1Char(' ') % InvalidDateText));
    return r.date;
}

QString TCustomDatePicker::date2str(TDateTime D) const
{
    int y, m, d;
    if (!writableParts(D, y, m, d)) {
        if (!Masked)
            return QString();
        const QString two(2, QLatin1Char(' '));
        return two + Separator + two + Separator + QString(4, QLatin1Char(' '));
    }
    // Written into one buffer: one allocation for the whole text.
    QChar text[16];
    QChar *out = putNumber(text, DateFormat == mmddyyyy ? m : d, Masked ? 2 : 1);
    *out++ = Separator;
    out = putNumber(out, DateFormat == mmddyyyy ? d : m, Masked ? 2 : 1);
    *out++ = Separator;
    out = putNumber(out, y, yearWidth(y, Masked));
    return QString(text, int(out - text));
}

QString TCustomDatePicker::monthYear2str(TDateTime D) const
{
    int y, m, d;
    if (!writableParts(D, y, m, d))
        return Masked ? QString(2, QLatin1Char(' ')) + Separator + QString(4, QLatin1Char(' ')) : QString();
    QChar text[8];
    QChar *out = putNumber(text, m, Masked ? 2 : 1);
    *out++ = Separator;
    out = putNumber(out, y, yearWidth(y, Masked));
    return QString(text, int(out - text));
}

QString TCustomDatePicker::mes(int M) const
{
    const QString *names[12] = {&Month01, &Month02, &Month03, &Month04, &Month05, &Month06,
                                &Month07, &Month08, &Month09, &Month10, &Month11, &Month12};
    return M >= 1 && M <= 12 ? monthString(*names[M - 1]) : QString();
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
    QString digits = text;
    digits.remove(Separator);
    SetText(digits);
}

void TCustomDatePicker::normalizeText()
{
    // A read-only box is the program's to change, not the user's: leave it as it is.
    if (isReadOnly())
        return;
    QPointer<TCustomDatePicker> guard(this);
    const TDateTime date = GetDate();
    if (guard)
        SetDate(date);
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
        normalizeText();
        if (!guard)
            return;
        selectOrCaretToEnd();
        if (!endEditing(true))
            return;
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
    const bool passes = code == 8 || code == 3 || code == 22 || code == 24 || (code >= '-' && code <= '9');
    if (!passes)
        Key = QChar();
}

void TCustomDatePicker::DoEnter()
{
    TCustomMaskEdit::DoEnter();
    selectOrCaretToEnd();
}

void TCustomDatePicker::CMExit()
{
    holdEditingFinished(false);
    QPointer<TCustomDatePicker> guard(this);
    if (Masked)
        setModeMask(modeMask(), quietDate());
    normalizeText();
    if (guard && endEditing(false))
        TCustomMaskEdit::CMExit();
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
    const QuietMessages quiet;
    return DateTimeToQDate(readDate(dateText()));
}

void TCustomDatePicker::setDate(const QDate &date)
{
    QPointer<TCustomDatePicker> guard(this);
    // A typed text that names no date is about to go: say so, as Enter would. A mapper
    // writes back the empty date it read from such a text before focus loss could.
    (void)readDate(dateText());
    if (!guard)
        return;
    TDateTime serial = 0;
    if (date.isValid() && (!TryEncodeDate(date.year(), date.month(), date.day(), serial) || serial == 0)) {
        // The box would show it empty: say so rather than lose it silently.
        ShowMessage(date.toString(Qt::ISODate) + QLatin1Char(' ') + InvalidDateText);
        if (!guard)
            return;
        serial = 0;
    }
    if (serial == 0 || Masked || date.year() >= 1000) {
        SetDate(serial);
        return;
    }
    // Unpadded, a year before 1000 would read back as 1xxx or 20xx: write all four digits.
    QString text = HideDay ? monthYear2str(serial) : date2str(serial);
    text = text.left(text.lastIndexOf(Separator) + 1) + padded(date.year(), 4);
    const QScopedValueRollback<bool> writing(m_writing, true);
    setDateText(text);
}

void TCustomDatePicker::syncDate()
{
    const QDate now = date();
    if (now == m_date)
        return;
    m_date = now;
    Q_EMIT dateChanged(m_date);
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
    const int textHeight = fontMetrics().height() + 2 * frame;
    // The button's size follows the height: measure at the height the hint gives.
    return fittingSize(QSize(base.width(), qMin(base.height(), qMax(textHeight, 21))));
}
