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

// One configuration step, described for the failure message.
QString randomStep(QRandomGenerator &random, TCustomDatePicker *picker, bool withDateFormat)
{
    switch (random.bounded(withDateFormat ? 5 : 4)) {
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
    default: {
        const auto value = random.bounded(2) ? TCustomDatePicker::ddmmyyyy : TCustomDatePicker::mmddyyyy;
        picker->SetDateFormat(value);
        return QStringLiteral("DateFormat=%1").arg(int(value));
    }
    }
}

// A .ui form storing a random subset of the properties, in declaration order.
QString randomForm(QRandomGenerator &random, QString &description)
{
    QString properties;
    if (random.bounded(2)) {
        properties += QStringLiteral("<property name=\"DateFormat\" stdset=\"0\"><enum>TCustomDatePicker::ddmmyyyy</enum></property>");
        description += QStringLiteral(" ui:DateFormat=1");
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
    return pickerUi(properties);
}

// A shown window with the picker under test and a plain edit to move the focus to.
struct Stage {
    std::unique_ptr<QWidget> window;
    TKRDatePicker *picker = nullptr;
    QLineEdit *other = nullptr;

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
    QTest::addColumn<bool>("fromUi");
    QTest::addColumn<int>("round");
    for (int round = 0; round < 24; ++round) {
        QTest::addRow("code %d", round) << false << round;
        QTest::addRow("ui %d", round) << true << round;
    }
}

void tst_RoundTrip::writtenDatesReadBack()
{
    QFETCH(bool, fromUi);
    QFETCH(int, round);
    QRandomGenerator random(m_seed * 1000003u + quint32(round) * 2u + (fromUi ? 1u : 0u));
    QString history = QStringLiteral("seed %1:").arg(m_seed);

    // GIVEN a picker set up by random writes, in code or from a .ui file
    Stage stage;
    if (fromUi) {
        stage.window = loadUi(randomForm(random, history));
        QVERIFY(stage.window);
        stage.picker = stage.window->findChild<TKRDatePicker *>();
    } else {
        stage.window = std::make_unique<QWidget>();
        stage.picker = new TKRDatePicker(stage.window.get());
    }
    QVERIFY(stage.picker);
    TKRDatePicker *picker = stage.picker;
    for (int steps = random.bounded(1, 7); steps > 0; --steps)
        history += QLatin1Char(' ') + randomStep(random, picker, true);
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
        switch (random.bounded(5)) {
        case 0: // WHEN the program writes it
            picker->SetDate(QDateToDateTime(date));
            hold(date);
            history += QStringLiteral(" SetDate ") + what;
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
            hold(date);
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
        default: // WHEN the host changes the mode while a date is shown
            history += QLatin1Char(' ') + randomStep(random, picker, false);
            hold(held);
            check(QStringLiteral("mode change"));
            break;
        }
        if (QTest::currentTestFailed())
            return;
    }
}

KR_TEST_MAIN(tst_RoundTrip)
#include "tst_roundtrip.moc"
