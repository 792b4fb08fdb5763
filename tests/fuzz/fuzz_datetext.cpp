// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The picker's date text on any bytes: stodate and stomonthyear in both date orders, any
// CutYear and separator, masked or not, and the same text written into the box.
//
// Input: one byte of flags (1 day first, 2 masked, 4 month-year, 8 separator set last),
// CutYear (2 bytes, low first), one byte for the separator, then the text, read as
// Latin-1 and as UTF-8.
#include "fuzzinput.h"
#include "krdatepick.h"
#include "krmessage.h"

#include <QApplication>
#include <QDate>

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

Context &context()
{
    // Built once and kept: a QApplication cannot be made twice in one process.
    static Context *c = new Context;
    return *c;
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

// Unmasked, a year below 1000 is written without leading zeros and so reads back as
// another year (1/1/999 is 1999): only dates that survive writing are compared.
bool survivesWriting(const TKRDatePicker *p, TDateTime r)
{
    int y, m, d;
    DecodeDate(r, y, m, d);
    return p->Masked || y >= 1000;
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
    if (!survivesWriting(p, r))
        return;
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
    const int maskLength = p->EditMask() == TCustomDatePicker::MonthYearMask() ? 7 : 10;
    if (p->Masked)
        KR_FUZZ_CHECK(p->Text().size() == maskLength, describe(p, s, 0) + p->Text());
    before = c.messages;
    const TDateTime boxed = p->GetDate();
    checkDate(p, s, boxed, before, p->HideDay);
    if (boxed != 0 && survivesWriting(p, boxed)) {
        p->SetDate(boxed);
        before = c.messages;
        KR_FUZZ_CHECK(p->GetDate() == boxed, describe(p, s, boxed) + QStringLiteral(" box '") + p->Text()
                          + QLatin1Char('\''));
        KR_FUZZ_CHECK(c.messages == before, describe(p, s, boxed));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Context &c = context();
    TKRDatePicker *p = c.picker;
    Input in(data, size);
    const uint8_t flags = in.byte();
    const int cutYear = in.u16();
    const uint8_t separator = in.byte();

    // The same start for every input, so that each one replays alone.
    p->SetMasked(false);
    p->SetHideDay(false);
    p->SetSep(QLatin1Char('/'));

    p->SetDateFormat(flags & 1 ? TCustomDatePicker::ddmmyyyy : TCustomDatePicker::mmddyyyy);
    p->SetCutYear(cutYear);
    KR_FUZZ_CHECK(p->CutYear == cutYear, QString::number(cutYear));
    // Flag 8: the separator comes last, after the mask properties, as a form may set it.
    const bool separatorLast = flags & 8;
    if (!separatorLast)
        p->SetSep(QChar(separator));
    p->SetMasked(flags & 2);
    p->SetHideDay(flags & 4);
    if (separatorLast)
        p->SetSep(QChar(separator));
    const bool refused = (separator >= '0' && separator <= '9') || separator == 0;
    KR_FUZZ_CHECK(p->Separator == (refused ? QChar('/') : QChar(separator)),
                  QStringLiteral("separator %1").arg(separator));
    KR_FUZZ_CHECK(p->EditMask().isEmpty() != p->Masked, p->EditMask());

    const QByteArray bytes = in.rest();
    checkText(p, QString::fromLatin1(bytes));
    checkText(p, QString::fromUtf8(bytes));
    return 0;
}
