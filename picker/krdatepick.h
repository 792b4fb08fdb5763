// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krdatetext.h"
#include "krdatetime.h"
#include "krgraphics.h"
#include "krkeys.h"
#include "krglobal.h"
#include "krmaskedit.h"
#include "krspeedbutton.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QValidator>

#include <memory>
#include <optional>

namespace kr {
class TCalendarTexts;
}

class TCustomDatePicker;
class TFKRCalendar;

/// The picker's drop-down button. A click opens the calendar popup under the picker and
/// writes a confirmed date into it. It has no window of its own: the picker paints it and
/// hands it the mouse.
class KRDATEPICK_EXPORT TDateBtn : public kr::TGraphicSpeedButton
{
    Q_OBJECT

public:
    using kr::TGraphicSpeedButton::TGraphicSpeedButton;

    /// True once the picker's ButtonGlyph has been copied into Glyph since it last changed.
    bool FGlyphApplied = false;
    /// Flipped by every Click: of the two calls one mouse click makes, one opens the popup.
    bool FClickToggle = false;

    void Click() override;
    /// Returns the top-left corner of a popup of size \a popup for a picker whose
    /// bottom-right corner lies at \a corner (global), kept inside \a screen. Given the
    /// picker's global rectangle \a picker, a popup that would cover the picker goes above
    /// it instead, where there is room, and right to left it hangs from the picker's left
    /// edge. An empty \a screen places the popup without clamps.
    static QPoint PopupPosition(const QPoint &corner, const QSize &popup, const QRect &screen,
                                const QRect &picker = QRect(), Qt::LayoutDirection direction = Qt::LeftToRight);
    /// Paints, and copies the picker's ButtonGlyph into the glyph once after each change.
    void Paint() override;

    /// The name screen readers give the button. Default "Open calendar" (translatable).
    QString accessibleName() const;
    void setAccessibleName(const QString &name) { m_accessibleName = name; }

private:
    TCustomDatePicker *picker() const;

    // The steps of one opening, in this order.
    /// Hands the popup the picker and its skin.
    static void initCalendarPopup(TFKRCalendar &popup, TCustomDatePicker &owner);
    /// Reads the date the popup opens on (today when the box names none). False when the
    /// invalid-date message's receiver deleted the picker.
    static bool calendarStartDate(TCustomDatePicker &owner, kr::TDateTime &start);
    /// Places the popup under the picker's right edge, on the picker's screen.
    static void positionCalendarPopup(TFKRCalendar &popup, const TCustomDatePicker &owner);
    /// Copies fonts, colours, the start date, the first weekday and the one-click layout.
    static void syncCalendarPopup(TFKRCalendar &popup, const TCustomDatePicker &owner, kr::TDateTime start);
    /// Writes a confirmed date (the popup's bottom label) into the box and selects it.
    static void applyCalendarResult(TCustomDatePicker &owner, QString text);

    QString m_accessibleName;
    // Texts the popups' grids have laid out, kept for the next opening.
    std::shared_ptr<kr::TCalendarTexts> m_gridTexts;
};

/// A one-line edit that holds one date as text, with a drop-down button inside its right
/// edge. Holds every field and operation of the date picker; TKRDatePicker publishes them.
///
/// Fields are read directly; write them through their Set methods (or the properties),
/// which apply the value's effect.
class KRDATEPICK_EXPORT TCustomDatePicker : public kr::TCustomMaskEdit
{
    Q_OBJECT
    friend class TDateBtn;
    // The value item delegates and QDataWidgetMapper read and write. Forms never store it:
    // a loaded picker starts empty, and its date belongs to the program.
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged USER true DESIGNABLE false STORED false)
    // What the box holds after the invalid-date message; a program's or an item delegate's
    // choice, never stored with a form.
    Q_PROPERTY(CorrectionMode correctionMode READ correctionMode WRITE setCorrectionMode DESIGNABLE false STORED false)

public:
    // The enums have int as their type: form loaders hand over any number (-1 for an unknown
    // name), which the write methods then refuse; without a fixed type such a value would
    // be no value of the enum at all.
    /// Order of the date groups in the text: month first, day first, or year first (ISO 8601).
    enum Tdateformat : int { mmddyyyy, ddmmyyyy, yyyymmdd };
    Q_ENUM(Tdateformat)
    /// Size of the drop-down button.
    enum TButtonSize : int { Small, Normal };
    Q_ENUM(TButtonSize)
    /// The key that opens the popup: a function key, alone or with Ctrl or Alt.
    enum TButtonKey : int {
        F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
        Ctrl_F1, Ctrl_F2, Ctrl_F3, Ctrl_F4, Ctrl_F5, Ctrl_F6,
        Ctrl_F7, Ctrl_F8, Ctrl_F9, Ctrl_F10, Ctrl_F11, Ctrl_F12,
        Alt_F1, Alt_F2, Alt_F3, Alt_F4, Alt_F5, Alt_F6,
        Alt_F7, Alt_F8, Alt_F9, Alt_F10, Alt_F11, Alt_F12
    };
    Q_ENUM(TButtonKey)
    /// What Enter or leaving the box leaves in it after the invalid-date message.
    enum CorrectionMode : int {
        ClearToEmpty,           ///< The empty date (the default).
        CorrectToPreviousValue  ///< The date the box held before the edit.
    };
    Q_ENUM(CorrectionMode)

    explicit TCustomDatePicker(QWidget *parent = nullptr);
    ~TCustomDatePicker() override;

    // --- Fields, in declaration order ---
    QChar Separator;          ///< Between the date groups in text and mask. Default '/'.
    QString BtnOkHint;        ///< Hint of the popup's OK button. Default "Ok".
    QString BtnCancelHint;    ///< Hint of the popup's Cancel button. Default "Cancel".
    QString InvalidDateText;  ///< Tail of the invalid-date message. Default "is not a valid date".
    QString BtnYearLeftHint;  ///< Default "Previous year".
    QString BtnYearRightHint; ///< Default "Next year".
    QString BtnMonthLeftHint; ///< Default "Previous month".
    QString BtnMonthRightHint;///< Default "Next month".
    QString Month01, Month02, Month03, Month04, Month05, Month06; ///< Short month names, at
    QString Month07, Month08, Month09, Month10, Month11, Month12; ///< most 3 characters.
    quint16 CutYear;          ///< Two-digit years below it are 20xx, others 19xx. Default 30.
    Tdateformat DateFormat = mmddyyyy;
    TButtonSize ButtonSize = Small;
    kr::TCursor ButtonCursor; ///< Mouse cursor over the button. Default crArrow.
    QPixmap Skin;             ///< Background of the popup. Default the "BACK" picture.
    bool Masked = false;      ///< The box carries an edit mask; written text is zero-padded.
    QFont FontLabels;         ///< Font of the popup's title and date labels.
    QColor FontLabelsColor;   ///< Colour of the popup's title and date labels. Default black.
    QColor ColorCalendar;     ///< Colour of the popup's month grid. Default white.
    bool SkinTrnsparent = false; ///< The popup leaves out the skin's transparent colour.
    QPixmap ButtonGlyph;      ///< Picture on the drop-down button. Default none.
    TButtonKey ButtonKey;     ///< The key that opens the popup. Default F4.
    quint16 FKeyCode;         ///< Virtual-key code ButtonKey stands for.
    kr::TShiftState FKeyShift;///< Modifiers ButtonKey requires, exactly.
    bool HideDay = false;     ///< Month-year mode.
    bool OneClickOnly = false;///< A click on a day in the popup confirms at once.
    quint8 StartOfWeek;       ///< First weekday column of the popup, 0 = Sunday. Default 0.
    TDateBtn *FButton = nullptr; ///< The drop-down button, owned.
    QDate MinDate;            ///< The first date the box takes; null (the default): no limit.
    QDate MaxDate;            ///< The last date the box takes; null (the default): no limit.
    QString OutOfRangeText;   ///< Tail of the message for a date outside them. Default "is out of range".
    bool LocaleNames = false; ///< Month names from locale() instead of Month01-Month12.
    bool StepKeys = false;    ///< Up, Down, Page Up, Page Down and the wheel step the date.

    // --- Write methods ---
    void SetDateFormat(Tdateformat Value);
    /// Stores the value, then places and sizes the button.
    void SetButtonSize(TButtonSize Value);
    /// Stores 0-65535; other values are refused.
    void SetCutYear(int Value);
    /// Stores the cursor and gives it to the button.
    void OverButton(int Value);
    /// Stores the value, then sets the full-date mask (the month-year mask in month-year
    /// mode) or no mask (false). A date the box names is kept.
    void SetMasked(bool Value);
    /// Copies the picture into Skin; a null picture brings back the default skin.
    void SetBitmap(const QPixmap &Value);
    void SetFontLabels(const QFont &Value);
    /// Stores a valid colour; an invalid one is refused.
    void SetFontLabelsColor(const QColor &Value);
    void SetColorCalendar(const QColor &Value);
    /// Copies the picture into ButtonGlyph and the button's glyph.
    void SetBtnGlyph(const QPixmap &Value);
    /// Stores the key and the key code and modifiers it stands for.
    void SetButtonKey(TButtonKey Value);
    /// Stores the value, then sets the month-year mask (true) or the fixed full-date mask
    /// (false) when masked. A date the box names is kept: its month and year in month-year
    /// mode, day 1 of its month when a month-year text becomes a full date.
    void SetHideDay(bool Value);
    /// Stores a new separator and rebuilds the mask. A digit or a character beyond 8 bits
    /// can never be read back as a separator and is refused.
    void SetSep(QChar Value);
    /// Stores 0-6; other values are ignored.
    void SetStartOfWeek(int Value);
    void SetMonth01(const QString &Value) { Month01 = monthString(Value); }
    void SetMonth02(const QString &Value) { Month02 = monthString(Value); }
    void SetMonth03(const QString &Value) { Month03 = monthString(Value); }
    void SetMonth04(const QString &Value) { Month04 = monthString(Value); }
    void SetMonth05(const QString &Value) { Month05 = monthString(Value); }
    void SetMonth06(const QString &Value) { Month06 = monthString(Value); }
    void SetMonth07(const QString &Value) { Month07 = monthString(Value); }
    void SetMonth08(const QString &Value) { Month08 = monthString(Value); }
    void SetMonth09(const QString &Value) { Month09 = monthString(Value); }
    void SetMonth10(const QString &Value) { Month10 = monthString(Value); }
    void SetMonth11(const QString &Value) { Month11 = monthString(Value); }
    void SetMonth12(const QString &Value) { Month12 = monthString(Value); }
    /// Stores a limit of the dates the box takes; a null date lifts it. A MinDate after
    /// MaxDate (or a MaxDate before MinDate) is refused. The box's text stays: a date it
    /// names outside the new limits is refused at the next Enter or focus loss.
    void SetMinDate(const QDate &Value);
    void SetMaxDate(const QDate &Value);
    void resetMinDate() { SetMinDate(QDate()); }
    void resetMaxDate() { SetMaxDate(QDate()); }
    /// Returns the dates the box takes: MinDate to MaxDate, within the years 1-9999.
    kr::DateRange dateRange() const
    {
        return MinDate.isNull() && MaxDate.isNull() ? kr::DateRange() : kr::DateRange::between(MinDate, MaxDate);
    }

    // --- Date text ---
    /// Returns the date a text names in DateFormat order, 0 when it names none. A text
    /// with a day and a month that form no date, or a date outside MinDate to MaxDate, is
    /// reported with the invalid-date message.
    kr::TDateTime stodate(const QString &S) const;
    /// Returns the text of a date in DateFormat order with Separator, zero-padded when
    /// Masked; the empty form for 0.
    QString date2str(kr::TDateTime D) const;
    /// Returns the short name of month 1-12 (Month01-Month12, or with LocaleNames the
    /// locale's standalone short name), empty for any other number.
    QString mes(int M) const;
    /// Returns the date the box holds (day 1 of its month in month-year mode).
    kr::TDateTime GetDate() const;
    /// Writes a date into the box (month and year only in month-year mode); the empty form
    /// for 0 and for a serial outside the years 1-9999. A date outside MinDate to MaxDate
    /// gets the message (OutOfRangeText) and the empty form.
    void SetDate(kr::TDateTime D);
    /// Returns the days of a month (1-12) in a year; 0 for any other month.
    static int DaysInMonth(int Month, int Year);

    /// Returns the date the box names, a null QDate when it names none (day 1 of the month
    /// in month-year mode). A text with a day and a month that form no date changes
    /// nothing yet: it reads as the date the box held before it was typed. Never shows the
    /// invalid-date message: that stays with Enter, focus loss and the popup.
    QDate date() const;
    /// Writes \a date into the box as SetDate does; a null QDate empties the box. A date the
    /// box cannot hold (30 December 1899, the empty date's serial, or a year outside 1-9999)
    /// gets the invalid-date message and empties the box. From then on (until SetDate) a
    /// typo's message is followed by the date the box held before it, as correctionMode
    /// CorrectToPreviousValue does: delegates and mappers write the date this way.
    void setDate(const QDate &date);

    /// Returns what the box holds after the invalid-date message. Default ClearToEmpty (the
    /// empty date), unless the box's date came through setDate (see there).
    CorrectionMode correctionMode() const { return m_correctionMode; }
    void setCorrectionMode(CorrectionMode mode);

    /// Wide enough for a full date in the current font, the button and the frame.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The date the box names has changed, whoever changed it: typing, Enter, focus loss,
    /// the popup, SetDate or setDate, a mask or format change. Not sent when the date stays.
    void dateChanged(const QDate &date);
    /// The user has committed a date: Enter, focus loss after typing, or OK in the popup.
    /// Sent after the text has been rewritten; never for the program's own writes.
    void dateEdited(const QDate &date);
    // Without arguments: a property of the published class can only be told by a
    // signal of this class that carries none. Read the new value from the field.
    void dateFormatChanged();
    void maskedChanged();
    void hideDayChanged();
    void separatorChanged();

public:

    /// Returns the month-year text of a date: month and year joined by Separator, the
    /// month 2 digits and the year 4 when Masked.
    QString monthYear2str(kr::TDateTime D) const;
    /// Returns day 1 of the month a month-year text names, 0 when it names none. A text
    /// with digits in its third group is a full date and read as stodate reads it;
    /// otherwise the first group is the month and the second the year, by stodate's year
    /// rules. A month outside 1-12, or a full date that is none, gets the invalid-date
    /// message.
    kr::TDateTime stomonthyear(const QString &S) const;

    /// Sets the text area clear of the button.
    void SetEditRect();
    /// Returns the text area in client coordinates, as SetEditRect last set it.
    QRect EditRect() const { return m_editRect; }

    /// The mask strings: the full date with Separator, the full date with '/' (what
    /// SetHideDay(false) sets), the month and year with Separator; groups in DateFormat's
    /// order.
    QString FullDateMask() const;
    QString FixedFullDateMask() const;
    QString MonthYearMask() const;

protected:
    void KeyDown(quint16 &Key, kr::TShiftState Shift) override;
    void KeyPress(QChar &Key) override;
    bool takeRefusedCharacter(QChar character) override;
    bool takeForeignText(const QString &text) override;
    void DoEnter() override;
    void CMExit() override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void textFollowed() override;

private:
    /// Sends dateChanged when the date the box names is no longer the one last reported.
    void syncDate();
    /// Editing ends (Enter or focus loss): dateEdited when the user committed a date, then
    /// returnPressed (Enter) and editingFinished. False when a receiver deleted the picker.
    bool endEditing(bool enter);
    /// Sends dateEdited for a date the user committed. False when a receiver deleted the picker.
    bool reportEdit();
    /// Holds back QLineEdit's own editingFinished, which comes at every loss of focus.
    void holdEditingFinished(bool hold);
    QSize fittingSize(const QSize &base) const;
    /// Whether a full date typed or set into the box goes into the full-date mask: masked
    /// month-year mode, the month-year mask shown.
    bool takesFullDateInMonthYearMask() const;
    /// The digits of the first group in the masks of \a order.
    static int firstGroupWidth(kr::datetext::Order order);
    /// Puts a full date's first two groups (\a firstTwo, as typed: digits, a separator,
    /// digits) and the digits of its last group given so far into the full-date mask.
    void retypeAsFullDate(const QString &firstTwo, const QString &last);
    /// The text the box names its date by: with a mask, its empty positions do not count.
    QString dateText() const;
    kr::TDateTime readDate(const QString &S) const;
    /// Reads the box's text into \a date as GetDate does. False when the invalid-date
    /// message's receiver deleted the picker.
    bool readText(kr::TDateTime &date);
    /// Shows the message for \a text refused for \a fault, unless it is showing for that
    /// text already. False when the message's receiver deleted the picker.
    bool report(const QString &text, kr::datetext::Fault fault) const;
    bool isReporting(const QString &text) const { return m_reporting && *m_reporting == text; }
    /// What the end of an edit makes of \a text in the current mode and range.
    kr::datetext::Verdict verdict(const QString &text, bool monthYear) const;
    /// Writes a date into the box as SetDate does, without holding it against the range.
    void writeDate(kr::TDateTime D);
    /// StepKeys: steps the group under the caret (or, \a part given, that part) by \a steps.
    /// False when the message's receiver deleted the picker.
    bool stepDate(int steps, const kr::datetext::Part *part = nullptr);
    /// Enter and focus loss: reads the text and writes it back in normal form; a text with
    /// a day and a month that form no date gets the message first. False when the
    /// message's receiver deleted the picker.
    bool acceptText();
    /// The box's date, unless its text names none it can hold, is the one it holds now.
    void holdDate();
    /// The date the box names in the current mode, 0 when none; never shows a message.
    kr::TDateTime quietDate() const;
    /// What the box names in the current mode; never shows a message.
    kr::datetext::Reading quietReading() const;
    /// The mask Masked, HideDay and Separator call for.
    QString modeMask() const;
    /// Sets \a mask for the mode just stored, the text having read \a held before: a date
    /// the text laid into it (or read in the new mode) would no longer name is written
    /// again; a text that names no date and would name one, or change its digits, gives way
    /// to the empty form (with the message for an impossible date). False when the
    /// message's receiver deleted the picker.
    bool setModeMask(const QString &mask, const kr::datetext::Reading &held);
    /// Month names keep three characters (code points, never half a surrogate pair).
    static QString monthString(const QString &Value);
    /// Writes a text made by date2str or monthYear2str into the box.
    void setDateText(const QString &text);
    void selectOrCaretToEnd();
    static QPixmap defaultSkin();

    QRect m_editRect;
    QDate m_date;             // the date last reported by dateChanged
    QDate m_heldDate;         // the date before the user's edit: the program's or the last committed
    mutable std::optional<QString> m_reporting; // the text whose invalid-date message is showing
    CorrectionMode m_correctionMode = ClearToEmpty;
    bool m_boundByDate = false;  // the date came through the date property, not SetDate
    /// After a typo's message the box goes back to the held date: by correctionMode, or
    /// because its date came through the date property.
    bool correctsToHeldDate() const { return m_correctionMode == CorrectToPreviousValue || m_boundByDate; }
    int m_wheelRest = 0;       // wheel turns short of a step
    bool m_userEdited = false; // the user changed the text since editing last ended
    bool m_writing = false;    // the picker itself is writing the text
    bool m_changingMode = false; // a mask or mode change is laying the text out anew
    QPointer<const QValidator> m_hostValidator;
    QValidator *m_editingGate = nullptr;
};

/// The date picker as form designers place it: publishes the picker's properties.
class KRDATEPICK_EXPORT TKRDatePicker : public TCustomDatePicker
{
    Q_OBJECT
    Q_PROPERTY(TCustomDatePicker::Tdateformat DateFormat MEMBER DateFormat WRITE SetDateFormat NOTIFY dateFormatChanged)
    Q_PROPERTY(TCustomDatePicker::TButtonSize ButtonSize MEMBER ButtonSize WRITE SetButtonSize)
    Q_PROPERTY(int CutYear MEMBER CutYear WRITE SetCutYear)
    Q_PROPERTY(int ButtonCursor MEMBER ButtonCursor WRITE OverButton)
    Q_PROPERTY(bool Masked MEMBER Masked WRITE SetMasked NOTIFY maskedChanged)
    Q_PROPERTY(QPixmap Skin MEMBER Skin WRITE SetBitmap)
    Q_PROPERTY(QFont FontLabels MEMBER FontLabels WRITE SetFontLabels)
    Q_PROPERTY(QColor FontLabelsColor MEMBER FontLabelsColor WRITE SetFontLabelsColor)
    Q_PROPERTY(QColor ColorCalendar MEMBER ColorCalendar WRITE SetColorCalendar)
    Q_PROPERTY(bool SkinTrnsparent MEMBER SkinTrnsparent)
    Q_PROPERTY(QPixmap ButtonGlyph MEMBER ButtonGlyph WRITE SetBtnGlyph)
    Q_PROPERTY(TCustomDatePicker::TButtonKey ButtonKey MEMBER ButtonKey WRITE SetButtonKey)
    Q_PROPERTY(bool HideDay MEMBER HideDay WRITE SetHideDay NOTIFY hideDayChanged)
    Q_PROPERTY(bool OneClickOnly MEMBER OneClickOnly)
    Q_PROPERTY(QChar Separator MEMBER Separator WRITE SetSep NOTIFY separatorChanged)
    Q_PROPERTY(QString InvalidDateText MEMBER InvalidDateText)
    Q_PROPERTY(QString BtnOkHint MEMBER BtnOkHint)
    Q_PROPERTY(QString BtnCancelHint MEMBER BtnCancelHint)
    Q_PROPERTY(QString BtnYearLeftHint MEMBER BtnYearLeftHint)
    Q_PROPERTY(QString BtnYearRightHint MEMBER BtnYearRightHint)
    Q_PROPERTY(QString BtnMonthLeftHint MEMBER BtnMonthLeftHint)
    Q_PROPERTY(QString BtnMonthRightHint MEMBER BtnMonthRightHint)
    Q_PROPERTY(QString Month01 MEMBER Month01 WRITE SetMonth01)
    Q_PROPERTY(QString Month02 MEMBER Month02 WRITE SetMonth02)
    Q_PROPERTY(QString Month03 MEMBER Month03 WRITE SetMonth03)
    Q_PROPERTY(QString Month04 MEMBER Month04 WRITE SetMonth04)
    Q_PROPERTY(QString Month05 MEMBER Month05 WRITE SetMonth05)
    Q_PROPERTY(QString Month06 MEMBER Month06 WRITE SetMonth06)
    Q_PROPERTY(QString Month07 MEMBER Month07 WRITE SetMonth07)
    Q_PROPERTY(QString Month08 MEMBER Month08 WRITE SetMonth08)
    Q_PROPERTY(QString Month09 MEMBER Month09 WRITE SetMonth09)
    Q_PROPERTY(QString Month10 MEMBER Month10 WRITE SetMonth10)
    Q_PROPERTY(QString Month11 MEMBER Month11 WRITE SetMonth11)
    Q_PROPERTY(QString Month12 MEMBER Month12 WRITE SetMonth12)
    Q_PROPERTY(int StartOfWeek MEMBER StartOfWeek WRITE SetStartOfWeek)
    // Published after all the others: forms saved before them load as they did.
    Q_PROPERTY(QDate MinDate MEMBER MinDate WRITE SetMinDate RESET resetMinDate)
    Q_PROPERTY(QDate MaxDate MEMBER MaxDate WRITE SetMaxDate RESET resetMaxDate)
    Q_PROPERTY(QString OutOfRangeText MEMBER OutOfRangeText)
    Q_PROPERTY(bool LocaleNames MEMBER LocaleNames)
    Q_PROPERTY(bool StepKeys MEMBER StepKeys)

public:
    using TCustomDatePicker::TCustomDatePicker;
};
