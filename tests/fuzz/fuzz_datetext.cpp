// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The picker's date text on any bytes: stodate and stomonthyear in the three date orders,
// any CutYear and separator, masked or not, set in any order, and the same text written into
// the box. With date limits around the input's date, a date outside them is refused with
// one message, and the stepping keys only ever step to real dates inside them. Every date the picker writes (SetDate, Enter, focus loss, a change of mode)
// reads back as itself (its month and year in month-year mode), and a text that names a
// real date never turns into another date or the empty form without the message. Changes of
// Masked, HideDay and Separator never make a date of a text that names none, and a full
// date typed into a month-year box, masked or not, ends as its month and year.
//
// Input: one byte of flags (1 day first, 2 masked, 4 month-year, 8 separator set last,
// 16/32/64 the mode change after the date, 128 year first unless day first), CutYear (2
// bytes, low first), one byte for the separator, one byte for the order of the writes,
// three bytes for a date in the years 1-9999 (and the limits and steps drawn from it), then
// the text, read as Latin-1 and as UTF-8.
#include "fuzzinput.h"
#include "krdatepick.h"
#include "krmessage.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>

using namespace kr;
using kr::fuzz::Input;

namespace {

QtMessageHandler previousHandler = nullptr;

struct Context {
    int argc = 1;
    char name[16] = "fuzz_datetext";
    char *argv[2] = {name, nullptr};
    QApplication *app = nullptr;
    TKRDatePicker *picker = nullptr;
    int messages = 0;

    Context()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        // Text in scripts the offscreen fonts lack makes Qt list every font, once per script.
        previousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &where,
                                                    const QString &message) {
            if (!message.contains(QLatin1String("OpenType support missing")))
                previousHandler(type, where, message);
        });
        app = new QApplication(argc, argv);
        QLocale::setDefault(QLocale::c());
        setMessageHandler([this](const QString &) { ++messages; });
        picker = new TKRDatePicker;
    }
};

Context *theContext = nullptr;

Context &context()
{
    // Built once and kept: a QApplication cannot be made twice in one process.
    if (!theContext)
        theContext = new Context;
    return *theContext;
}

QString describe(const TKRDatePicker *p, const QString &s, TDateTime r)
{
    // Concatenated, not arg()-chained: the text may itself hold "%1".
    return QStringLiteral("text '") + s + QStringLiteral("' (") + QString::fromLatin1(s.toUtf8().toHex())
        + QStringLiteral(") order ") + QString::number(int(p->DateFormat)) + QStringLiteral(" masked ")
        + QString::number(p->Masked) + QStringLiteral(" month-year ") + QString::number(p->HideDay)
        + QStringLiteral(" cut ") + QString::number(p->CutYear) + QStringLiteral(" separator '") + p->Separator
        + QStringLiteral("' mask '") + p->EditMask() + QStringLiteral("' -> ") + QString::number(r, 'f', 1);
}

TDateTime firstOfMonth(TDateTime date)
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    return EncodeDate(y, m, 1);
}

// Enter and focus loss as the user gives them.
void pressEnter(TKRDatePicker *p)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(p, &press);
}

void loseFocus(TKRDatePicker *p)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(p, &out);
}

// Types \a keys into the box one by one, as the keyboard does.
void typeKeys(TKRDatePicker *p, const QString &keys)
{
    for (const QChar ch : keys) {
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(p, &press);
    }
}

// The date the box's text names, 0 for none or an impossible one, without a message
// counted (date() gives the date held before a typo instead).
QDate namedDate(TKRDatePicker *p)
{
    Context &c = context();
    const int before = c.messages;
    const TDateTime date = p->GetDate();
    c.messages = before;
    return date == 0 ? QDate() : DateTimeToQDate(date);
}

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

// Limits up to 511 days either side of \a date: the date is written and read back, a date
// two months past them gets one message and leaves the empty date, and eight steps with
// the keys (group under the caret, or the month) each land on a real date in range without
// a message. The limits and StepKeys are lifted afterwards.
void checkLimitsAndSteps(TKRDatePicker *p, TDateTime date, uint32_t bits)
{
    Context &c = context();
    const QDate day = DateTimeToQDate(date);
    p->SetMinDate(day.addDays(-int(bits & 0x1ff)));
    p->SetMaxDate(day.addDays(int((bits >> 9) & 0x1ff)));
    const DateRange range = p->dateRange();
    const auto taken = [p, &range](const QDate &d) {
        if (!p->HideDay)
            return range.contains(d);
        const QDate first(d.year(), d.month(), 1);
        return first.addMonths(1).addDays(-1) >= range.first && first <= range.last;
    };
    const QString what = describe(p, QString(), date) + QStringLiteral(" limits ") + range.first.toString(Qt::ISODate)
        + QLatin1Char(' ') + range.last.toString(Qt::ISODate);
    int before = c.messages;
    p->SetDate(date);
    KR_FUZZ_CHECK(p->GetDate() == (p->HideDay ? firstOfMonth(date) : date) && c.messages == before,
                  what + QStringLiteral(" written '") + p->Text() + QLatin1Char('\''));
    const QDate outside = range.last.addMonths(2);
    if (outside.year() <= 9999 && outside != QDate(1899, 12, 30)) {
        p->SetDate(QDateToDateTime(outside));
        KR_FUZZ_CHECK(c.messages == before + 1 && p->GetDate() == 0,
                      what + QStringLiteral(" outside '") + p->Text() + QLatin1Char('\''));
        p->SetDate(date);
    }
    before = c.messages;
    p->StepKeys = true;
    const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
    for (int step = 0; step < 8; ++step) {
        const uint32_t pick = bits >> (step * 3 % 21);
        p->SetSelStart(int(pick % uint32_t(p->Text().size() + 1)));
        QKeyEvent press(QEvent::KeyPress, keys[pick & 3], Qt::NoModifier);
        QApplication::sendEvent(p, &press);
        const QDate stepped = namedDate(p);
        KR_FUZZ_CHECK(stepped.isValid() && taken(stepped) && c.messages == before,
                      what + QStringLiteral(" step %1 '").arg(step) + p->Text() + QLatin1Char('\''));
    }
    p->StepKeys = false;
    p->SetMinDate(QDate());
    p->SetMaxDate(QDate());
}

// Masked, HideDay and Separator changed one after the other over the text \a s: a date the
// text names stays (its month and year in month-year mode) without a word, and a text that
// names none never comes to name one; it keeps its digits, or goes (with one message at
// most).
void checkModeChanges(TKRDatePicker *p, const QString &s, QChar otherSeparator)
{
    Context &c = context();
    const bool masked = p->Masked;
    const bool hideDay = p->HideDay;
    const QChar separator = p->Separator;
    p->SetText(s);
    for (int change = 0; change < 3; ++change) {
        const QDate named = namedDate(p);
        const int before = c.messages;
        const QString boxText = p->Text();
        switch (change) {
        case 0: p->SetMasked(!p->Masked); break;
        case 1: p->SetHideDay(!p->HideDay); break;
        default: p->SetSep(otherSeparator); break;
        }
        const QDate now = namedDate(p);
        const QString what = describe(p, s, 0) + QStringLiteral(" change ") + QString::number(change)
            + QStringLiteral(" box '") + boxText + QStringLiteral("' -> '") + p->Text() + QStringLiteral("' reads ")
            + now.toString(Qt::ISODate);
        if (named.isValid()) {
            const QDate expected = p->HideDay ? QDate(named.year(), named.month(), 1) : named;
            KR_FUZZ_CHECK(now == expected && c.messages == before, what);
        } else {
            KR_FUZZ_CHECK(!now.isValid(), what);
            KR_FUZZ_CHECK(c.messages <= before + 1, what);
            if (c.messages > before || digitsOf(p->Text()) != digitsOf(boxText))
                KR_FUZZ_CHECK(digitsOf(p->Text()).isEmpty(), what);
        }
    }
    // Back to the mode of this input, without a word.
    p->SetText(QString());
    p->SetMasked(masked);
    p->SetHideDay(hideDay);
    p->SetSep(separator);
}

// A full date typed into a month-year box, masked or not, ends as its month and year (an
// impossible one reported once), as the plain box reads it.
void checkTypedFullDate(TKRDatePicker *p, TDateTime date, bool padded, bool impossible)
{
    Context &c = context();
    const bool hideDay = p->HideDay;
    // Typed, a blank and the mask's blank character are empty positions, not separators,
    // and control characters type nothing.
    const ushort code = p->Separator.unicode();
    if (p->Masked && (code == u' ' || code == u'_' || code < 32 || code == 127))
        return;
    p->SetText(QString());
    p->SetHideDay(true);
    int y, m, d;
    DecodeDate(date, y, m, d);
    if (impossible)
        d = TCustomDatePicker::DaysInMonth(m, y) + 1;
    const auto group = [padded](int value) { return padded ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value); };
    // The mask takes its own separator; the plain box takes '/' among others.
    const QChar sep = p->Masked ? p->Separator : QChar(u'/');
    const QString year = QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
    QString keys;
    switch (p->DateFormat) {
    case TCustomDatePicker::ddmmyyyy: keys = group(d) + sep + group(m) + sep + year; break;
    case TCustomDatePicker::yyyymmdd: keys = year + sep + group(m) + sep + group(d); break;
    default: keys = group(m) + sep + group(d) + sep + year; break;
    }
    const int before = c.messages;
    p->SetSelStart(0);
    typeKeys(p, keys);
    pressEnter(p);
    const QString what = describe(p, keys, date) + QStringLiteral(" typed -> '") + p->Text() + QStringLiteral("' reads ")
        + namedDate(p).toString(Qt::ISODate);
    if (impossible)
        KR_FUZZ_CHECK(!namedDate(p).isValid() && c.messages == before + 1, what);
    else
        KR_FUZZ_CHECK(namedDate(p) == QDate(y, m, 1) && c.messages == before, what);
    if (p->Masked)
        KR_FUZZ_CHECK(p->EditMask() == p->MonthYearMask(), what);
    p->SetText(QString());
    p->SetHideDay(hideDay);
}

void checkDate(TKRDatePicker *p, const QString &s, TDateTime r, int messagesBefore, bool monthYear)
{
    Context &c = context();
    const QString what = describe(p, s, r);
    // A message always comes with the empty date.
    KR_FUZZ_CHECK(c.messages == messagesBefore || r == 0, what);
    if (r == 0)
        return;
    KR_FUZZ_CHECK(r == double(qint64(r)), what);
    const QDate date = DateTimeToQDate(r);
    KR_FUZZ_CHECK(date.isValid() && date.year() >= 1 && date.year() <= 9999, what);
    int y, m, d;
    DecodeDate(r, y, m, d);
    KR_FUZZ_CHECK(QDate(y, m, d) == date, what);
    if (monthYear)
        KR_FUZZ_CHECK(d == 1, what);
    // Every date of the years 1-9999 survives writing: years below 1000 are written with
    // four digits, so 1/1/0999 does not read back as 1999.
    const int before = c.messages;
    const QString written = monthYear ? p->monthYear2str(r) : p->date2str(r);
    const TDateTime again = monthYear ? p->stomonthyear(written) : p->stodate(written);
    KR_FUZZ_CHECK(again == r, what + QStringLiteral(" written '") + written + QStringLiteral("' reads ")
                      + QString::number(again, 'f', 1));
    KR_FUZZ_CHECK(c.messages == before, what + QStringLiteral(" written '") + written + QLatin1Char('\''));
    if (p->Masked)
        KR_FUZZ_CHECK(written.size() == (monthYear ? 7 : 10), what + written);
}

void checkText(TKRDatePicker *p, const QString &s)
{
    Context &c = context();
    int before = c.messages;
    checkDate(p, s, p->stodate(s), before, false);
    before = c.messages;
    checkDate(p, s, p->stomonthyear(s), before, true);

    // Through the box: whatever the text, the date it yields behaves the same, and a date
    // written with SetDate reads back as itself.
    p->SetText(s);
    {
        // Enter and focus loss keep a date the text names, or say why not.
        before = c.messages;
        const TDateTime named = p->GetDate();
        const bool silent = c.messages == before;
        const QString boxText = p->Text();
        before = c.messages;
        pressEnter(p);
        const TDateTime entered = p->GetDate();
        if (named != 0)
            KR_FUZZ_CHECK(entered == named && c.messages == before,
                          describe(p, s, named) + QStringLiteral(" box '") + boxText + QStringLiteral("' after Enter '")
                              + p->Text() + QLatin1Char('\''));
        else if (silent)
            KR_FUZZ_CHECK(entered == 0 || c.messages > before, describe(p, s, entered));
        before = c.messages;
        loseFocus(p);
        KR_FUZZ_CHECK(p->GetDate() == entered && c.messages == before,
                      describe(p, s, entered) + QStringLiteral(" after focus loss '") + p->Text() + QLatin1Char('\''));
        p->SetText(s);
    }
    const int maskLength = p->EditMask() == p->MonthYearMask() ? 7 : 10;
    if (p->Masked)
        KR_FUZZ_CHECK(p->Text().size() == maskLength, describe(p, s, 0) + p->Text());
    before = c.messages;
    const TDateTime boxed = p->GetDate();
    checkDate(p, s, boxed, before, p->HideDay);
    if (boxed != 0) {
        p->SetDate(boxed);
        before = c.messages;
        KR_FUZZ_CHECK(p->GetDate() == boxed, describe(p, s, boxed) + QStringLiteral(" box '") + p->Text()
                          + QLatin1Char('\''));
        KR_FUZZ_CHECK(c.messages == before, describe(p, s, boxed));
    }
}

// A byte the picker takes as a separator (no digit, not 0).
bool isSeparatorByte(int byte)
{
    return byte != 0 && (byte < '0' || byte > '9');
}

} // namespace

extern "C" void krFuzzTeardown()
{
    // Qt 6.11 frees its font caches at exit: the faces a live application still holds
    // would then look leaked.
    if (!theContext)
        return;
    delete theContext->picker;
    delete theContext->app;
    delete theContext;
    theContext = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Context &c = context();
    TKRDatePicker *p = c.picker;
    Input in(data, size);
    const uint8_t flags = in.byte();
    const int cutYear = in.u16();
    const uint8_t separator = in.byte();
    const uint8_t order = in.byte();
    const uint32_t dateBits = in.byte() | (uint32_t(in.byte()) << 8) | (uint32_t(in.byte()) << 16);

    // The same start for every input, so that each one replays alone.
    p->SetText(QString());
    p->SetMasked(false);
    p->SetHideDay(false);
    p->SetSep(QLatin1Char('/'));
    p->SetDateFormat(TCustomDatePicker::mmddyyyy);
    p->SetCutYear(30);

    // The five writes in one of their 120 orders (flag 8 still puts the separator last, as
    // a form sets it after the mask properties).
    int writes[5] = {0, 1, 2, 3, 4};
    for (int i = 4, rest = order; i > 0; --i) {
        std::swap(writes[i], writes[rest % (i + 1)]);
        rest /= i + 1;
    }
    const bool separatorLast = flags & 8;
    for (int write : writes) {
        switch (write) {
        case 0:
            p->SetDateFormat(flags & 1    ? TCustomDatePicker::ddmmyyyy
                             : flags & 128 ? TCustomDatePicker::yyyymmdd
                                           : TCustomDatePicker::mmddyyyy);
            break;
        case 1: p->SetCutYear(cutYear); break;
        case 2: if (!separatorLast) p->SetSep(QChar(separator)); break;
        case 3: p->SetMasked(flags & 2); break;
        default: p->SetHideDay(flags & 4); break;
        }
    }
    if (separatorLast)
        p->SetSep(QChar(separator));
    KR_FUZZ_CHECK(p->CutYear == cutYear, QString::number(cutYear));
    const bool refused = (separator >= '0' && separator <= '9') || separator == 0;
    KR_FUZZ_CHECK(p->Separator == (refused ? QChar('/') : QChar(separator)),
                  QStringLiteral("separator %1").arg(separator));
    KR_FUZZ_CHECK(p->EditMask().isEmpty() != p->Masked, p->EditMask());
    // Masked month-year mode carries the month-year mask, whatever the order.
    if (p->Masked && p->HideDay)
        KR_FUZZ_CHECK(p->EditMask() == p->MonthYearMask(), p->EditMask());

    // A date of the years 1-9999 written by the picker reads back as itself, after Enter,
    // after focus loss and after a change of mode.
    {
        const TDateTime first = EncodeDate(1, 1, 1);
        const TDateTime span = EncodeDate(9999, 12, 31) - first + 1;
        TDateTime date = first + TDateTime(dateBits % uint32_t(span));
        if (date == 0)
            date = 1;
        const auto expected = [p](TDateTime d) { return p->HideDay ? firstOfMonth(d) : d; };
        TDateTime held = expected(date);
        const int before = c.messages;
        const QString what = describe(p, QString(), date);
        p->SetDate(date);
        KR_FUZZ_CHECK(p->GetDate() == held, what + QStringLiteral(" SetDate '") + p->Text() + QLatin1Char('\''));
        pressEnter(p);
        KR_FUZZ_CHECK(p->GetDate() == held, what + QStringLiteral(" Enter '") + p->Text() + QLatin1Char('\''));
        loseFocus(p);
        KR_FUZZ_CHECK(p->GetDate() == held, what + QStringLiteral(" focus loss '") + p->Text() + QLatin1Char('\''));
        switch ((flags >> 4) & 7) {
        case 0: p->SetHideDay(!p->HideDay); break;
        case 1: p->SetMasked(!p->Masked); break;
        case 2: p->SetSep(QChar(separator ^ 0x20)); break;
        case 3: p->SetCutYear(cutYear ^ 0x5555); break;
        default: break;
        }
        held = expected(held);
        KR_FUZZ_CHECK(p->GetDate() == held, what + QStringLiteral(" mode change to ") + describe(p, QString(), held)
                          + QStringLiteral(" '") + p->Text() + QLatin1Char('\''));
        KR_FUZZ_CHECK(c.messages == before, what);
    }

    // The same date, and one that is none, typed as a full date into a month-year box.
    {
        const TDateTime first = EncodeDate(1, 1, 1);
        const TDateTime span = EncodeDate(9999, 12, 31) - first + 1;
        TDateTime date = first + TDateTime(dateBits % uint32_t(span));
        if (date == 0)
            date = 1;
        checkTypedFullDate(p, date, dateBits & 0x800000, false);
        checkTypedFullDate(p, date, dateBits & 0x400000, true);
    }

    {
        const TDateTime first = EncodeDate(1, 1, 1);
        const TDateTime span = EncodeDate(9999, 12, 31) - first + 1;
        TDateTime date = first + TDateTime(dateBits % uint32_t(span));
        if (date == 0)
            date = 1;
        checkLimitsAndSteps(p, date, dateBits);
    }

    const QByteArray bytes = in.rest();
    checkText(p, QString::fromLatin1(bytes));
    checkText(p, QString::fromUtf8(bytes));
    const QChar otherSeparator = isSeparatorByte(separator ^ 0x20) ? QChar(separator ^ 0x20) : QChar(u'-');
    checkModeChanges(p, QString::fromLatin1(bytes), otherSeparator);
    checkModeChanges(p, QString::fromUtf8(bytes), otherSeparator);
    return 0;
}
