// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// Property test: pickers set up by random write orders (in code and through .ui files) and
// random dates in the years 1-9999. Every date the picker writes (SetDate, popup OK, Enter,
// focus loss) reads back as the same date (its month and year in month-year mode), and a
// text that names a real date never turns into another date or the empty form without the
// invalid-date message. KR_ROUNDTRIP_SEED picks another run; a failure names its seed and step.
#include "krcalendar.h"
#include "pickerloader.h"
#include "testmain.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

using namespace kr;
using namespace kr::test;

namespace {

// Separators a host may choose, mask syntax characters among them.
const QString separators = QStringLiteral("/-. ;!:\\a_*");

QDate randomDate(QRandomGenerator &random)
{
    for (;;) {
        const int span = int(QDate(1, 1, 1).daysTo(QDate(9999, 12, 31))) + 1;
        const QDate date = QDate(1, 1, 1).addDays(random.bounded(span));
        if (date != QDate(1899, 12, 30)) // the serial 0: the empty date by definition
            return date;
    }
}

QDate firstOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

// What a random configuration step may change: the modes only, also the date order, or
// also the date limits and StepKeys.
enum class Steps { Modes = 4, WithDateFormat = 5, WithLimits = 7 };

// One configuration step, described for the failure message.
QString randomStep(QRandomGenerator &random, TCustomDatePicker *picker, Steps steps)
{
    switch (random.bounded(int(steps))) {
    case 0: {
        const bool value = random.bounded(2);
        picker->SetMasked(value);
        return QStringLiteral("Masked=%1").arg(value);
    }
    case 1: {
        const bool value = random.bounded(2);
        picker->SetHideDay(value);
        return QStringLiteral("HideDay=%1").arg(value);
    }
    case 2: {
        const QChar value = separators.at(random.bounded(int(separators.size())));
        picker->SetSep(value);
        return QStringLiteral("Separator='%1'").arg(value);
    }
    case 3: {
        const int value = random.bounded(65536);
        picker->SetCutYear(value);
        return QStringLiteral("CutYear=%1").arg(value);
    }
    case 4: {
        const auto value = TCustomDatePicker::Tdateformat(random.bounded(3));
        picker->SetDateFormat(value);
        return QStringLiteral("DateFormat=%1").arg(int(value));
    }
    case 5: {
        // Limits around a random date, or none; a MinDate after MaxDate is refused.
        const QDate centre = randomDate(random);
        const QDate minimum = random.bounded(3) ? centre.addDays(-random.bounded(800)) : QDate();
        const QDate maximum = random.bounded(3) ? centre.addDays(random.bounded(800)) : QDate();
        picker->SetMinDate(minimum);
        picker->SetMaxDate(maximum);
        return QStringLiteral("MinDate=%1 MaxDate=%2").arg(picker->MinDate.toString(Qt::ISODate),
                                                            picker->MaxDate.toString(Qt::ISODate));
    }
    default: {
        const bool value = random.bounded(2);
        picker->StepKeys = value;
        return QStringLiteral("StepKeys=%1").arg(value);
    }
    }
}

// Whether the picker takes \a date as its range stands (a month with a day in range, in
// month-year mode).
bool takes(const TCustomDatePicker *picker, const QDate &date)
{
    const DateRange range = picker->dateRange();
    if (!picker->HideDay)
        return range.contains(date);
    const QDate first = firstOfMonth(date);
    return first.addMonths(1).addDays(-1) >= range.first && first <= range.last;
}

// One change of mode that lays the text anew (Masked, HideDay or Separator).
QString randomModeStep(QRandomGenerator &random, TCustomDatePicker *picker)
{
    switch (random.bounded(3)) {
    case 0: {
        const bool value = random.bounded(2);
        picker->SetMasked(value);
        return QStringLiteral("Masked=%1").arg(value);
    }
    case 1: {
        const bool value = random.bounded(2);
        picker->SetHideDay(value);
        return QStringLiteral("HideDay=%1").arg(value);
    }
    default: {
        const QChar value = separators.at(random.bounded(int(separators.size())));
        picker->SetSep(value);
        return QStringLiteral("Separator='%1'").arg(value);
    }
    }
}

// The date the box's text names, none for an impossible one, without keeping the message
// reading it shows (date() gives the date held before a typo instead).
QDate namedDate(TCustomDatePicker *picker, MessageCapture &capture)
{
    const auto before = capture.messages.size();
    const TDateTime serial = picker->GetDate();
    while (capture.messages.size() > before)
        capture.messages.removeLast();
    return serial == 0 ? QDate() : DateTimeToQDate(serial);
}

// The digits of a text, in order.
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

// A text that names no date, as a user types it: an impossible day or month, a group too
// long for its field, or a date typed only in part.
QString randomNoDateText(QRandomGenerator &random)
{
    const auto number = [&](int from, int to) { return QString::number(random.bounded(from, to + 1)); };
    const QString sep(QLatin1Char("/-."[random.bounded(3)]));
    switch (random.bounded(7)) {
    case 0: return number(13, 99) + sep + number(1, 28) + sep + number(1000, 9999); // month 13-99
    case 1: return QStringLiteral("02") + sep + number(30, 31) + sep + number(1000, 9999); // 30, 31 February
    case 2: return number(1, 12) + sep + number(32, 99) + sep + number(1000, 9999); // day 32-99
    case 3: return number(100, 999) + sep + number(1, 9) + sep + number(1000, 9999); // three-digit group
    case 4: return number(1, 9) + sep + number(100, 999) + sep + number(1000, 9999);
    case 5: return number(1, 9999); // one group: no day
    default: return number(1, 12) + sep; // month only
    }
}

// A .ui form storing a random subset of the properties, in declaration order.
QString randomForm(QRandomGenerator &random, QString &description, bool withLimits = false)
{
    QString properties;
    if (const int format = random.bounded(3)) {
        const QString name = format == 1 ? QStringLiteral("ddmmyyyy") : QStringLiteral("yyyymmdd");
        properties += QStringLiteral("<property name=\"DateFormat\" stdset=\"0\"><enum>TCustomDatePicker::%1</enum></property>")
                          .arg(name);
        description += QStringLiteral(" ui:DateFormat=") + name;
    }
    if (random.bounded(2)) {
        const int cut = random.bounded(65536);
        properties += QStringLiteral("<property name=\"CutYear\" stdset=\"0\"><number>%1</number></property>").arg(cut);
        description += QStringLiteral(" ui:CutYear=%1").arg(cut);
    }
    if (random.bounded(2)) {
        properties += QStringLiteral("<property name=\"Masked\" stdset=\"0\"><bool>true</bool></property>");
        description += QStringLiteral(" ui:Masked=1");
    }
    const bool hideDay = random.bounded(2);
    properties += QStringLiteral("<property name=\"HideDay\" stdset=\"0\"><bool>%1</bool></property>")
                      .arg(hideDay ? QStringLiteral("true") : QStringLiteral("false"));
    description += QStringLiteral(" ui:HideDay=%1").arg(hideDay);
    if (random.bounded(2)) {
        const QChar sep = separators.at(random.bounded(int(separators.size())));
        properties += QStringLiteral("<property name=\"Separator\" stdset=\"0\"><char><unicode>%1</unicode></char></property>")
                          .arg(uint(sep.unicode()));
        description += QStringLiteral(" ui:Separator='%1'").arg(sep);
    }
    // Published after all the others, so stored after them.
    if (withLimits && random.bounded(3) == 0) {
        const QDate minimum = randomDate(random);
        const QDate maximum = minimum.addDays(random.bounded(2000));
        const auto date = [](const QDate &d) {
            return QStringLiteral("<date><year>%1</year><month>%2</month><day>%3</day></date>")
                .arg(d.year()).arg(d.month()).arg(d.day());
        };
        properties += QStringLiteral("<property name=\"MinDate\" stdset=\"0\">") + date(minimum)
            + QStringLiteral("</property><property name=\"MaxDate\" stdset=\"0\">") + date(maximum)
            + QStringLiteral("</property>");
        description += QStringLiteral(" ui:MinDate=%1 ui:MaxDate=%2").arg(minimum.toString(Qt::ISODate), maximum.toString(Qt::ISODate));
    }
    if (random.bounded(2)) {
        properties += QStringLiteral("<property name=\"StepKeys\" stdset=\"0\"><bool>true</bool></property>");
        description += QStringLiteral(" ui:StepKeys=1");
    }
    return pickerUi(properties);
}

// A shown window with the picker under test and a plain edit to move the focus to.
// Rounds of a random test, each with a picker set up in code and one from a .ui file.
void addCodeAndUiRounds()
{
    QTest::addColumn<bool>("fromUi");
    QTest::addColumn<int>("round");
    for (int round = 0; round < 24; ++round) {
        QTest::addRow("code %d", round) << false << round;
        QTest::addRow("ui %d", round) << true << round;
    }
}

struct Stage {
    std::unique_ptr<QWidget> window;
    TKRDatePicker *picker = nullptr;
    QLineEdit *other = nullptr;

    // A picker set up by random writes (fewer than mostWrites, at least one) of the kinds
    // \a steps names, from a .ui file or in code; false when none came of it.
    bool setUp(QRandomGenerator &random, QString &history, bool fromUi, Steps steps, int mostWrites)
    {
        if (fromUi) {
            window = loadUi(randomForm(random, history, steps == Steps::WithLimits));
            picker = window ? window->findChild<TKRDatePicker *>() : nullptr;
        } else {
            window = std::make_unique<QWidget>();
            picker = new TKRDatePicker(window.get());
        }
        if (!picker)
            return false;
        for (int writes = random.bounded(1, mostWrites); writes > 0; --writes)
            history += QLatin1Char(' ') + randomStep(random, picker, steps);
        return true;
    }

    bool show()
    {
        other = new QLineEdit(window.get());
        other->setGeometry(0, 60, 100, 21);
        picker->setGeometry(0, 20, 100, 21);
        window->resize(240, 200);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        picker->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([this] { return picker->hasFocus(); });
    }

    void refocus()
    {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        picker->setFocus(Qt::OtherFocusReason);
    }
};

} // namespace

class tst_RoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writtenDatesReadBack_data();
    void writtenDatesReadBack();
    void textsThatNameNoDateNameNone_data();
    void textsThatNameNoDateNameNone();
    void fullDatesTypedIntoMonthYearBoxes_data();
    void fullDatesTypedIntoMonthYearBoxes();

private:
    quint32 m_seed = 1;
};

void tst_RoundTrip::initTestCase()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariableIntValue("KR_ROUNDTRIP_SEED", &ok);
    if (ok)
        m_seed = seed;
}

void tst_RoundTrip::writtenDatesReadBack_data()
{
    addCodeAndUiRounds();
}

void tst_RoundTrip::writtenDatesReadBack()
{
    QFETCH(bool, fromUi);
    QFETCH(int, round);
    QRandomGenerator random(m_seed * 1000003u + quint32(round) * 2u + (fromUi ? 1u : 0u));
    QString history = QStringLiteral("seed %1:").arg(m_seed);

    // GIVEN a picker set up by random writes, in code or from a .ui file
    Stage stage;
    QVERIFY(stage.setUp(random, history, fromUi, Steps::WithLimits, 7));
    TKRDatePicker *picker = stage.picker;
    QVERIFY(stage.show());
    MessageCapture capture;

    // The date the box must name now: in month-year mode day 1 of its month, and so it
    // stays when the mode ends.
    QDate held;
    const auto hold = [&](const QDate &date) { held = date.isValid() && picker->HideDay ? firstOfMonth(date) : date; };
    const auto expected = [&] { return held; };
    const auto check = [&](const QString &what) {
        const QString where = history + QLatin1Char(' ') + what + QStringLiteral(" -> text '") + picker->Text()
            + QStringLiteral("' mask '") + picker->EditMask() + QLatin1Char('\'');
        const TDateTime serial = picker->GetDate();
        const QDate read = serial == 0 ? QDate() : DateTimeToQDate(serial);
        QVERIFY2(read == expected(), qPrintable(where + QStringLiteral(" reads ") + read.toString(Qt::ISODate)
                                                 + QStringLiteral(", expected ") + expected().toString(Qt::ISODate)));
        QVERIFY2(capture.messages.isEmpty(), qPrintable(where + QStringLiteral(" message: ") + capture.messages.join(QLatin1Char('|'))));
        // Masked month-year mode always carries the month-year mask.
        if (picker->Masked && picker->HideDay)
            QVERIFY2(picker->EditMask() == picker->MonthYearMask(), qPrintable(where));
    };

    for (int step = 0; step < 6; ++step) {
        const QDate date = randomDate(random);
        const QString what = QStringLiteral("date %1").arg(date.toString(Qt::ISODate));
        switch (random.bounded(6)) {
        case 0: // WHEN the program writes it
            picker->SetDate(QDateToDateTime(date));
            history += QStringLiteral(" SetDate ") + what;
            // A date outside the limits is said and leaves the empty date.
            if (takes(picker, date)) {
                hold(date);
            } else {
                hold(QDate());
                QVERIFY2(capture.messages.size() == 1
                             && capture.messages.at(0).endsWith(QStringLiteral("is out of range")),
                         qPrintable(history + QStringLiteral(" messages: ") + capture.messages.join(QLatin1Char('|'))));
                capture.messages.clear();
            }
            check(QStringLiteral("SetDate"));
            break;
        case 1: { // WHEN the user picks it in the popup and confirms
            ModalDriver driver([&date](QWidget *modal) {
                auto *popup = qobject_cast<TFKRCalendar *>(modal);
                if (!popup)
                    return;
                popup->Cal1->SetDate(QDateToDateTime(date));
                QTest::keyClick(popup->Cal1, Qt::Key_Return);
            });
            QTest::keyClick(picker, Qt::Key_F4);
            QCOMPARE(driver.handled(), 1);
            // The grid offers only the dates the picker takes: the pick is the nearest of them.
            hold(picker->dateRange().bounded(date));
            history += QStringLiteral(" popup ") + what;
            stage.refocus();
            check(QStringLiteral("popup OK"));
            break;
        }
        case 2: // WHEN the user presses Enter on what is there
            QTest::keyClick(picker, Qt::Key_Return);
            history += QStringLiteral(" Enter");
            check(QStringLiteral("Enter"));
            break;
        case 3: // WHEN the focus leaves and comes back
            QTest::keyClick(picker, Qt::Key_Tab);
            history += QStringLiteral(" Tab");
            check(QStringLiteral("focus loss"));
            stage.picker->setFocus(Qt::BacktabFocusReason);
            break;
        case 4: { // WHEN the host changes the mode while a date is shown
            const bool wasMonthYear = picker->HideDay;
            history += QLatin1Char(' ') + randomStep(random, picker, Steps::Modes);
            // A month becomes its first day the limits take.
            if (wasMonthYear && !picker->HideDay && held.isValid())
                held = picker->dateRange().bounded(held);
            hold(held);
            check(QStringLiteral("mode change"));
            break;
        }
        default: { // WHEN the user steps the date with a key (StepKeys), the caret anywhere
            if (!picker->StepKeys)
                break;
            const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
            const Qt::Key key = keys[random.bounded(4)];
            picker->SetSelStart(random.bounded(int(picker->Text().size()) + 1));
            QSignalSpy edited(picker, &TCustomDatePicker::dateEdited);
            QTest::keyClick(picker, key);
            history += QStringLiteral(" step key %1").arg(key);
            // THEN the box names a real date the picker takes, at most a year from the one
            // before (or from today) as the limits hold it, and the step was the user's edit
            const QDate stepped = picker->date();
            const QDate from = picker->dateRange().bounded(held.isValid() ? held : DateTimeToQDate(kr::Date()));
            // (In month-year mode the day goes to 1: a month more.)
            QVERIFY2(stepped.isValid() && takes(picker, stepped) && qAbs(from.daysTo(stepped)) <= 366 + 31,
                     qPrintable(history + QStringLiteral(" -> '") + picker->Text() + QLatin1Char('\'')));
            QCOMPARE(edited.count(), 1);
            hold(stepped);
            check(QStringLiteral("step"));
            break;
        }
        }
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_RoundTrip::textsThatNameNoDateNameNone_data()
{
    addCodeAndUiRounds();
}

void tst_RoundTrip::textsThatNameNoDateNameNone()
{
    QFETCH(bool, fromUi);
    QFETCH(int, round);
    QRandomGenerator random(m_seed * 1000033u + quint32(round) * 2u + (fromUi ? 1u : 0u));
    QString history = QStringLiteral("seed %1:").arg(m_seed);

    // GIVEN a picker set up by random writes, in code or from a .ui file
    Stage stage;
    QVERIFY(stage.setUp(random, history, fromUi, Steps::WithDateFormat, 5));
    TKRDatePicker *picker = stage.picker;
    QVERIFY(stage.show());
    MessageCapture capture;

    for (int text = 0; text < 4; ++text) {
        // WHEN the user types a text that names no date (all selected: typed over it)
        picker->SelectAll();
        const QString typed = randomNoDateText(random);
        QTest::keyClicks(picker, typed);
        history += QStringLiteral(" typed '%1' -> '%2'").arg(typed, picker->Text());
        if (namedDate(picker, capture).isValid()) {
            // The mask took the digits in groups of its own (1234 is 12/34): not such a
            // text any more. Start afresh.
            QTest::keyClick(picker, Qt::Key_Return);
            capture.messages.clear();
            continue;
        }
        // AND the program changes the mode again and again
        for (int step = 0; step < 4; ++step) {
            const QString before = picker->Text();
            const int messagesBefore = int(capture.messages.size());
            history += QLatin1Char(' ') + randomModeStep(random, picker);
            const QString where = history + QStringLiteral(" -> text '") + picker->Text() + QStringLiteral("' mask '")
                + picker->EditMask() + QLatin1Char('\'');
            // THEN the box never names a date
            const QDate named = namedDate(picker, capture);
            QVERIFY2(!named.isValid(), qPrintable(where + QStringLiteral(" reads ") + named.toString(Qt::ISODate)));
            // AND it keeps its digits, or takes its empty form: with the message (one) for
            // an impossible date, silently for one typed in part
            QVERIFY2(capture.messages.size() <= messagesBefore + 1, qPrintable(where));
            const bool message = capture.messages.size() > messagesBefore;
            if (message)
                QVERIFY2(capture.messages.last().endsWith(QLatin1String(" is not a valid date")), qPrintable(where));
            if (message || digitsOf(picker->Text()) != digitsOf(before))
                QVERIFY2(digitsOf(picker->Text()).isEmpty(), qPrintable(where + QStringLiteral(" was '") + before + QLatin1Char('\'')));
        }
        // AND Enter leaves it naming none, in the mask of its mode
        QTest::keyClick(picker, Qt::Key_Return);
        history += QStringLiteral(" Enter");
        QVERIFY2(!namedDate(picker, capture).isValid(), qPrintable(history + QStringLiteral(" -> '") + picker->Text() + QLatin1Char('\'')));
        if (picker->Masked && picker->HideDay)
            QVERIFY2(picker->EditMask() == picker->MonthYearMask(), qPrintable(history));
        capture.messages.clear();
    }
}

void tst_RoundTrip::fullDatesTypedIntoMonthYearBoxes_data()
{
    QTest::addColumn<int>("round");
    for (int round = 0; round < 32; ++round)
        QTest::addRow("%d", round) << round;
}

void tst_RoundTrip::fullDatesTypedIntoMonthYearBoxes()
{
    QFETCH(int, round);
    QRandomGenerator random(m_seed * 1000037u + quint32(round));
    QString history = QStringLiteral("seed %1:").arg(m_seed);

    // GIVEN a month-year picker, masked or not, set up by random writes
    Stage stage;
    stage.window = std::make_unique<QWidget>();
    stage.picker = new TKRDatePicker(stage.window.get());
    TKRDatePicker *picker = stage.picker;
    for (int steps = random.bounded(0, 5); steps > 0; --steps)
        history += QLatin1Char(' ') + randomStep(random, picker, Steps::WithDateFormat);
    const auto order = TCustomDatePicker::Tdateformat(random.bounded(3));
    picker->SetDateFormat(order);
    const bool masked = random.bounded(2);
    picker->SetMasked(masked);
    picker->SetHideDay(true);
    history += QStringLiteral(" DateFormat=%1 Masked=%2 HideDay=1").arg(int(order)).arg(masked);
    QVERIFY(stage.show());
    MessageCapture capture;

    for (int step = 0; step < 6; ++step) {
        // WHEN the user types a full date in the box's order, padded or not, and commits it
        const bool impossible = random.bounded(4) == 0;
        const QDate date = randomDate(random);
        const int day = impossible ? DaysInAMonth(date.year(), date.month()) + 1 : date.day();
        const bool padded = random.bounded(2);
        const auto group = [padded](int value) { return padded ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value); };
        // The mask takes its own separator; a plain box takes '-', '.' and '/'.
        const QChar sep = masked ? picker->Separator : QLatin1Char("/-."[random.bounded(3)]);
        if (masked && (sep == QLatin1Char(' ') || sep == QLatin1Char('_')))
            break; // typed, these are empty positions, not separators
        const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        QString typed;
        switch (picker->DateFormat) {
        case TCustomDatePicker::ddmmyyyy: typed = group(day) + sep + group(date.month()) + sep + year; break;
        case TCustomDatePicker::yyyymmdd: typed = year + sep + group(date.month()) + sep + group(day); break;
        default: typed = group(date.month()) + sep + group(day) + sep + year; break;
        }
        // (or the program sets it, as a host's text write does, and the user commits it)
        const bool enter = random.bounded(2);
        const bool set = random.bounded(3) == 0;
        picker->SelectAll();
        if (set)
            picker->SetText(typed);
        else
            QTest::keyClicks(picker, typed);
        QTest::keyClick(picker, enter ? Qt::Key_Return : Qt::Key_Tab);
        if (!enter)
            stage.refocus();
        history += QStringLiteral(" %1 '%2' %3").arg(set ? QStringLiteral("set") : QStringLiteral("typed"), typed,
                                                     enter ? QStringLiteral("Enter") : QStringLiteral("Tab"));
        const QString where = history + QStringLiteral(" -> text '") + picker->Text() + QStringLiteral("' mask '")
            + picker->EditMask() + QLatin1Char('\'');
        // THEN the box holds its month and year, or reported an impossible date once
        if (impossible) {
            QVERIFY2(!namedDate(picker, capture).isValid(), qPrintable(where));
            QVERIFY2(capture.messages.size() == 1, qPrintable(where + QStringLiteral(" messages: ") + capture.messages.join(QLatin1Char('|'))));
        } else {
            const QDate named = namedDate(picker, capture);
            QVERIFY2(named == firstOfMonth(date), qPrintable(where + QStringLiteral(" reads ") + named.toString(Qt::ISODate)));
            QVERIFY2(capture.messages.isEmpty(), qPrintable(where + QStringLiteral(" messages: ") + capture.messages.join(QLatin1Char('|'))));
        }
        if (masked)
            QVERIFY2(picker->EditMask() == picker->MonthYearMask(), qPrintable(where));
        capture.messages.clear();
    }
}

KR_TEST_MAIN(tst_RoundTrip)
#include "tst_roundtrip.moc"
