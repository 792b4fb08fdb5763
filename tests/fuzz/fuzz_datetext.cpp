// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The picker's date text on any bytes: stodate and stomonthyear in both date orders, any
// CutYear and separator, masked or not, set in any order, and the same text written into
// the box. Every date the picker writes (SetDate, Enter, focus loss, a change of mode)
// reads back as itself (its month and year in month-year mode), and a text that names a
// real date never turns into another date or the empty form without the message.
//
// Input: one byte of flags (1 day first, 2 masked, 4 month-year, 8 separator set last,
// 16/32/64 the mode change after the date), CutYear (2 bytes, low first), one byte for the
// separator, one byte for the order of the writes, three bytes for a date in the years
// 1-9999, then the text, read as Latin-1 and as UTF-8.
#include "fuzzinput.h"
#include "krdatepick.h"
#include "krmessage.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>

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
        case 0: p->SetDateFormat(flags & 1 ? TCustomDatePicker::ddmmyyyy : TCustomDatePicker::mmddyyyy); break;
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

    const QByteArray bytes = in.rest();
    checkText(p, QString::fromLatin1(bytes));
    checkText(p, QString::fromUtf8(bytes));
    return 0;
}
