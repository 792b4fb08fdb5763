// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The demo's main form: its layout, its four pickers as a user meets them, and the trace
// that scripts read.
#include "krcalendar.h"
#include "pickerbutton.h"
#include "mainform.h"
#include "testmain.h"
#include "testsupport.h"
#include "trace.h"

#include <QBuffer>
#include <QMessageBox>
#include <QtTest>

using namespace kr;
using namespace kr::test;

namespace {
const QDate pinnedToday(2005, 4, 3);

TKRDatePicker *pickerNamed(const TForm1 &form, const QString &name)
{
    return form.findChild<TKRDatePicker *>(name);
}

QImage resourceImage(const QString &name)
{
    return QImage(QStringLiteral(":/demo/") + name).convertToFormat(QImage::Format_RGB32);
}

QImage rgb(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

QString globalRectFields(const QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
}

// A control without a window of its own, at its place on its parent.
QString globalRectFields(const kr::TGraphicControl *control)
{
    const QPoint at = control->parentWidget()->mapToGlobal(control->pos());
    return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(control->width()).arg(control->height());
}

// A shown and active main form, as the user finds it.
struct ActiveForm
{
    TForm1 form;
    bool activate()
    {
        form.show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }
};

// Clicks the picker's button; \a step runs while its popup is open.
void openPopup(TKRDatePicker *picker, std::function<void(TFKRCalendar *popup)> step)
{
    whenModal([step](QWidget *modal) {
        auto *popup = qobject_cast<TFKRCalendar *>(modal);
        QVERIFY(popup);
        step(popup);
    });
    kr::test::clickButton(picker);
}

void clickDay(TFKRCalendar *popup, int day)
{
    const QRect cell = popup->Cal1->dayRect(day);
    QVERIFY(!cell.isEmpty());
    QTest::mouseClick(popup->Cal1, Qt::LeftButton, {}, cell.center());
}
} // namespace

class tst_Demo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowFitsTheLink();
    void windowLooks();
    void controlsWhereDesigned_data();
    void controlsWhereDesigned();
    void captionsKeepTheirPlaceAndShowTheirText_data();
    void captionsKeepTheirPlaceAndShowTheirText();
    void pickerSettings_data();
    void pickerSettings();
    void maskShown_data();
    void maskShown();
    void readsAndWritesItsFormat_data();
    void readsAndWritesItsFormat();
    void tabVisitsThePickersInOrder();
    void oneClickPopupConfirmsOnADay();
    void popupWithButtonsWaitsForOk();

    void traceStartsWithThePlaces();
    void traceFollowsTheUser();
    void traceShowsTheDefaultMessageBox();
};

void tst_Demo::windowFitsTheLink()
{
    TForm1 form;
    // GIVEN the form as designed, WHEN it is shown, THEN the client area is fitted to the
    // link, and widened where a caption in this machine's font would be cut at its edge.
    QCOMPARE(form.size(), QSize(480, 232));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect link = form.Url1->geometry();
    int captionsRight = 0;
    for (const QLabel *label : form.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        captionsRight = qMax(captionsRight, label->geometry().right() + 1);
    QCOMPARE(form.width(), qMax(link.x() + link.width(), captionsRight) + 10);
    QCOMPARE(form.height() - (link.y() + link.height()), 5);
    QCOMPARE(form.height(), 198);
    // Shown again, it stays so.
    const QSize shown = form.size();
    form.hide();
    form.show();
    QCOMPARE(form.size(), shown);
}

void tst_Demo::windowLooks()
{
    TForm1 form;
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("KRDatePicker DEMO"));
    QCOMPARE(form.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form.font().pointSize(), 8);
    QVERIFY(form.autoFillBackground());
    QCOMPARE(form.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Light));
    // The link: an address of the demo's own, blue and underlined in the form's font.
    QCOMPARE(form.Url1->text(), QStringLiteral("info@example.org"));
    QCOMPARE(form.Url1->url(), QUrl(QStringLiteral("mailto:info@example.org")));
    QCOMPARE(form.Url1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(form.Url1->font().underline());
    QCOMPARE(form.Url1->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form.Url1->font().pointSize(), 8);
}

void tst_Demo::controlsWhereDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("picker1") << "KRDatePicker1" << QRect(49, 55, 100, 21);
    QTest::newRow("picker2") << "KRDatePicker2" << QRect(49, 129, 100, 21);
    QTest::newRow("picker3") << "KRDatePicker3" << QRect(259, 55, 100, 21);
    QTest::newRow("picker4") << "KRDatePicker4" << QRect(259, 129, 100, 21);
    QTest::newRow("link") << "Url1" << QRect(348, 180, 110, 13);
}

void tst_Demo::controlsWhereDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    TForm1 form;
    form.show();
    QWidget *control = form.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
}

void tst_Demo::captionsKeepTheirPlaceAndShowTheirText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<QString>("text");

    QTest::newRow("credit") << "Label17" << QRect(226, 181, 115, 13) << "Built with Qt Widgets";
    QTest::newRow("1") << "Label1" << QRect(49, 24, 189, 13) << "Small button, not masked, light gray skin";
    QTest::newRow("2") << "Label2" << QRect(49, 99, 173, 13) << "Small button, masked, dark gray skin";
    QTest::newRow("3") << "Label3" << QRect(259, 24, 164, 13) << "Normal button, masked, dark skin, ";
    QTest::newRow("4") << "Label4" << QRect(259, 99, 197, 13) << "Normal button, not masked, light blue skin";
    QTest::newRow("6") << "Label6" << QRect(49, 38, 185, 13) << "mm/dd/yyyy date format, one click only";
    QTest::newRow("7") << "Label7" << QRect(259, 38, 90, 13) << "mm/dd/yyyy format";
    QTest::newRow("8") << "Label8" << QRect(49, 113, 114, 13) << "dd/mm/yyyy date format";
    QTest::newRow("9") << "Label9" << QRect(259, 113, 114, 13) << "mm/dd/yyyy date format";
}

void tst_Demo::captionsKeepTheirPlaceAndShowTheirText()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(QString, text);
    TForm1 form;
    auto *label = form.findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QVERIFY(!label->autoFillBackground());
    QVERIFY(!label->wordWrap());
    QCOMPARE(label->font(), form.font());
    // Placed as designed; a font wider than the designed one makes the caption grow, never
    // cut its text.
    QCOMPARE(label->pos(), designed.topLeft());
    QVERIFY(label->width() >= designed.width());
    QVERIFY(label->height() >= designed.height());
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
}

void tst_Demo::pickerSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TCustomDatePicker::Tdateformat>("dateFormat");
    QTest::addColumn<TCustomDatePicker::TButtonSize>("buttonSize");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("oneClickOnly");
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("glyph");

    QTest::newRow("picker1") << "KRDatePicker1" << TCustomDatePicker::mmddyyyy << TCustomDatePicker::Small
                             << false << QChar(QLatin1Char('/')) << true << "skin1.bmp" << QString();
    QTest::newRow("picker2") << "KRDatePicker2" << TCustomDatePicker::ddmmyyyy << TCustomDatePicker::Small
                             << true << QChar(QLatin1Char('/')) << false << "skin2.bmp" << QString();
    QTest::newRow("picker3") << "KRDatePicker3" << TCustomDatePicker::mmddyyyy << TCustomDatePicker::Normal
                             << true << QChar(QLatin1Char('-')) << false << "skin3.bmp"
                             << "glyph3.bmp";
    QTest::newRow("picker4") << "KRDatePicker4" << TCustomDatePicker::mmddyyyy << TCustomDatePicker::Normal
                             << false << QChar(QLatin1Char('/')) << false << "skin4.bmp"
                             << "glyph4.bmp";
}

void tst_Demo::pickerSettings()
{
    QFETCH(QString, name);
    QFETCH(TCustomDatePicker::Tdateformat, dateFormat);
    QFETCH(TCustomDatePicker::TButtonSize, buttonSize);
    QFETCH(bool, masked);
    QFETCH(QChar, separator);
    QFETCH(bool, oneClickOnly);
    QFETCH(QString, skin);
    QFETCH(QString, glyph);
    TForm1 form;
    TKRDatePicker *picker = pickerNamed(form, name);
    QVERIFY(picker);
    QCOMPARE(picker->DateFormat, dateFormat);
    QCOMPARE(picker->ButtonSize, buttonSize);
    QCOMPARE(picker->Masked, masked);
    QCOMPARE(picker->Separator, separator);
    QCOMPARE(picker->OneClickOnly, oneClickOnly);
    QCOMPARE(rgb(picker->Skin), resourceImage(skin));
    if (glyph.isEmpty())
        QVERIFY(picker->ButtonGlyph.isNull());
    else
        QCOMPARE(rgb(picker->ButtonGlyph), resourceImage(glyph));
    QCOMPARE(picker->FontLabels.family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(picker->FontLabels.pointSize(), 8);
    QCOMPARE(picker->maxLength(), 10);
    // Everything else as a new picker has it.
    const TKRDatePicker fresh;
    QCOMPARE(int(picker->CutYear), int(fresh.CutYear));
    QCOMPARE(picker->ButtonKey, fresh.ButtonKey);
    QCOMPARE(picker->HideDay, fresh.HideDay);
    QCOMPARE(picker->SkinTrnsparent, fresh.SkinTrnsparent);
    QCOMPARE(picker->ColorCalendar, fresh.ColorCalendar);
    QCOMPARE(int(picker->ButtonCursor), int(fresh.ButtonCursor));
    QCOMPARE(int(picker->StartOfWeek), int(fresh.StartOfWeek));
    QCOMPARE(picker->InvalidDateText, fresh.InvalidDateText);
    QCOMPARE(picker->mes(1), fresh.mes(1));
}

void tst_Demo::maskShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");

    QTest::newRow("picker1") << "KRDatePicker1" << QString() << QString();
    QTest::newRow("picker2") << "KRDatePicker2"
                             << "__/__/____"
                             << "  /  /    ";
    QTest::newRow("picker3") << "KRDatePicker3"
                             << "__-__-____"
                             << "  -  -    ";
    QTest::newRow("picker4") << "KRDatePicker4" << QString() << QString();
}

void tst_Demo::maskShown()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    TForm1 form;
    TKRDatePicker *picker = pickerNamed(form, name);
    QCOMPARE(picker->displayText(), shown);
    QCOMPARE(picker->Text(), text);
}

void tst_Demo::readsAndWritesItsFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("read");
    QTest::addColumn<QString>("written");

    // Each writes 3 April 2005.
    QTest::newRow("month-first") << "KRDatePicker1"
                                 << "3/4/2005" << QDate(2005, 3, 4) << "4/3/2005";
    QTest::newRow("day-first") << "KRDatePicker2"
                               << "3/4/2005" << QDate(2005, 4, 3) << "03/04/2005";
    QTest::newRow("dashed") << "KRDatePicker3"
                            << "3-4-2005" << QDate(2005, 3, 4) << "04-03-2005";
    QTest::newRow("glyph") << "KRDatePicker4"
                           << "3/4/2005" << QDate(2005, 3, 4) << "4/3/2005";
}

void tst_Demo::readsAndWritesItsFormat()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QDate, read);
    QFETCH(QString, written);
    MessageCapture messages;
    TForm1 form;
    TKRDatePicker *picker = pickerNamed(form, name);

    picker->SetText(typed);
    QCOMPARE(DateTimeToQDate(picker->GetDate()), read);

    picker->SetDate(EncodeDate(2005, 4, 3));
    QCOMPARE(picker->Text(), written);
    QCOMPARE(DateTimeToQDate(picker->GetDate()), QDate(2005, 4, 3));
    QVERIFY(messages.messages.isEmpty());
}

void tst_Demo::tabVisitsThePickersInOrder()
{
    MessageCapture messages;
    ActiveForm active;
    TForm1 &form = active.form;
    QVERIFY(active.activate());

    // GIVEN the window just activated, THEN the first picker has the focus.
    QTRY_COMPARE(QApplication::focusWidget(), form.KRDatePicker1);

    // WHEN Tab is pressed again and again, THEN the pickers follow in order and wrap.
    const QList<QWidget *> order { form.KRDatePicker2, form.KRDatePicker3, form.KRDatePicker4,
        form.KRDatePicker1 };
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }

    // WHEN Shift+Tab is pressed, THEN the focus goes back to the last picker.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.KRDatePicker4);
    QVERIFY(messages.messages.isEmpty());
}

void tst_Demo::oneClickPopupConfirmsOnADay()
{
    TodayPin today(pinnedToday);
    ActiveForm active;
    QVERIFY(active.activate());
    TKRDatePicker *picker = active.form.KRDatePicker1;

    // GIVEN the one-click picker's popup open on today, WHEN a day is clicked,
    // THEN the popup closes at once and the picker holds that day.
    bool stepRan = false;
    bool openAfterClick = true;
    openPopup(picker, [&](TFKRCalendar *popup) {
        stepRan = true;
        QCOMPARE(popup->FPicker, static_cast<TCustomDatePicker *>(picker));
        QVERIFY(popup->BtnOk->isHidden());
        QCOMPARE(DateTimeToQDate(popup->Cal1->Date()), pinnedToday);
        clickDay(popup, 17);
        openAfterClick = popup->isVisible();
    });
    QVERIFY(stepRan);
    QVERIFY(!openAfterClick);
    QCOMPARE(picker->Text(), QStringLiteral("4/17/2005"));

    // WHEN it is opened again, THEN it starts on the picker's date.
    QDate shown;
    openPopup(picker, [&](TFKRCalendar *popup) {
        shown = DateTimeToQDate(popup->Cal1->Date());
        popup->SetModalResult(mrCancel);
    });
    QCOMPARE(shown, QDate(2005, 4, 17));
    QCOMPARE(picker->Text(), QStringLiteral("4/17/2005"));
}

void tst_Demo::popupWithButtonsWaitsForOk()
{
    TodayPin today(pinnedToday);
    ActiveForm active;
    QVERIFY(active.activate());
    TKRDatePicker *picker = active.form.KRDatePicker2;

    // GIVEN the popup of the day-first picker, WHEN a day is clicked, THEN the popup stays
    // open showing that day; WHEN Escape is pressed, THEN it closes and nothing is written.
    bool openAfterClick = false;
    QString shownDate;
    int result = -1;
    openPopup(picker, [&](TFKRCalendar *popup) {
        QVERIFY(!popup->BtnOk->isHidden());
        clickDay(popup, 17);
        openAfterClick = popup->isVisible();
        shownDate = popup->Label2->text();
        QWidget *target = popup->focusWidget() ? popup->focusWidget() : popup;
        QTest::keyClick(target, Qt::Key_Escape);
        result = popup->ModalResult();
    });
    QVERIFY(openAfterClick);
    QCOMPARE(shownDate, QStringLiteral("17/04/2005"));
    QCOMPARE(result, int(mrCancel));
    QCOMPARE(picker->Text(), QStringLiteral("  /  /    "));

    // WHEN a day is clicked and then OK, THEN the picker holds the day, day first.
    openPopup(picker, [&](TFKRCalendar *popup) {
        clickDay(popup, 20);
        QVERIFY(popup->isVisible());
        QTest::mouseClick(popup->BtnOk, Qt::LeftButton);
        result = popup->ModalResult();
    });
    QCOMPARE(result, int(mrOk));
    QCOMPARE(picker->Text(), QStringLiteral("20/04/2005"));
    QCOMPARE(DateTimeToQDate(picker->GetDate()), QDate(2005, 4, 20));
}

void tst_Demo::traceStartsWithThePlaces()
{
    TForm1 form;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    PickerTrace trace(&form, &out);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(out.data().isEmpty());

    trace.start();

    QStringList expected { QStringLiteral("geometry Form1 ") + globalRectFields(&form) };
    for (TKRDatePicker *picker : form.pickers()) {
        expected << QStringLiteral("geometry %1 %2").arg(picker->objectName(), globalRectFields(picker));
        expected << QStringLiteral("geometry %1.FButton %2")
                        .arg(picker->objectName(), globalRectFields(picker->FButton));
    }
    expected << QStringLiteral("ready");
    const QStringList lines = QString::fromUtf8(out.data()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.mid(0, expected.size()), expected);
    QVERIFY(lines.first().endsWith(QStringLiteral(" %1 198").arg(form.width())));
}

void tst_Demo::traceFollowsTheUser()
{
    TodayPin today(pinnedToday);
    MessageCapture messages;
    ActiveForm active;
    TForm1 &form = active.form;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    PickerTrace trace(&form, &out);
    QVERIFY(active.activate());
    QTRY_COMPARE(QApplication::focusWidget(), form.KRDatePicker1);
    trace.start();
    qint64 seen = out.pos();
    const auto newLines = [&] {
        const QByteArray all = out.data();
        const QStringList lines
            = QString::fromUtf8(all.mid(seen)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        seen = all.size();
        return lines;
    };
    // The focus the window gave the first picker before the start comes right after "ready".
    QVERIFY(newLines().isEmpty());
    QVERIFY(QString::fromUtf8(out.data()).endsWith(QStringLiteral("ready\nfocus KRDatePicker1 in\n")));

    // WHEN Tab is pressed, THEN the focus moves to the second picker.
    QTest::keyClick(form.KRDatePicker1, Qt::Key_Tab);
    QCOMPARE(newLines(),
        (QStringList {
            QStringLiteral("focus KRDatePicker1 out"), QStringLiteral("focus KRDatePicker2 in") }));

    // WHEN a digit is typed, THEN the text is reported with its blanks.
    QTest::keyClick(form.KRDatePicker2, Qt::Key_3);
    QCOMPARE(newLines(),
        QStringList { QStringLiteral("text KRDatePicker2 \"%1\"").arg(form.KRDatePicker2->Text()) });
    QVERIFY2(form.KRDatePicker2->Text().contains(QLatin1Char('3')), qPrintable(form.KRDatePicker2->Text()));

    // WHEN the popup is opened and a day confirmed, THEN its opening with its place, its
    // closing with the result and the new text are reported.
    QRect popupGeometry;
    openPopup(form.KRDatePicker2, [&](TFKRCalendar *popup) {
        popupGeometry = popup->geometry();
        clickDay(popup, 20);
        QTest::mouseClick(popup->BtnOk, Qt::LeftButton);
    });
    const QStringList popupLines = newLines();
    const QStringList reported = popupLines.filter(QRegularExpression(QStringLiteral("^(popup|text) ")));
    QCOMPARE(reported,
        (QStringList { QStringLiteral("popup KRDatePicker2 open %1 %2 %3 %4")
                           .arg(popupGeometry.x())
                           .arg(popupGeometry.y())
                           .arg(popupGeometry.width())
                           .arg(popupGeometry.height()),
            QStringLiteral("popup KRDatePicker2 close 1"),
            QStringLiteral("text KRDatePicker2 \"20/04/2005\"") }));
    // Every other line is the popup taking and giving back the activation.
    for (const QString &line : popupLines) {
        if (!reported.contains(line))
            QVERIFY2(line.startsWith(QStringLiteral("focus KRDatePicker2 ")), qPrintable(line));
    }

    // WHEN a day that does not exist is confirmed with Enter, THEN the message is reported
    // as it is shown and when it has been closed.
    active.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.KRDatePicker2->setFocus();
    newLines();
    form.KRDatePicker2->SetText(QStringLiteral("31/02/2005"));
    QTest::keyClick(form.KRDatePicker2, Qt::Key_Return);
    QCOMPARE(messages.messages, QStringList { QStringLiteral("31/02/2005 is not a valid date") });
    const QStringList messageLines = newLines();
    const int shown = messageLines.indexOf(QStringLiteral("message \"31/02/2005 is not a valid date\""));
    QVERIFY2(shown >= 0, qPrintable(messageLines.join(QLatin1Char('|'))));
    QCOMPARE(messageLines.value(shown + 1), QStringLiteral("message close"));
}

void tst_Demo::traceShowsTheDefaultMessageBox()
{
    // GIVEN the demo traced, with no message handler of the program's own
    TForm1 form;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    PickerTrace trace(&form, &out);
    trace.start();
    out.seek(out.size());
    const qint64 before = out.pos();
    // WHEN a message is shown
    QString boxText;
    QString boxTitle;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxText = box->text();
            boxTitle = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    kr::ShowMessage(QStringLiteral("2/30/2024 is not a valid date"));
    // THEN the library's own message box showed it, and the trace framed it
    QCOMPARE(driver.handled(), 1);
    QCOMPARE(boxText, QStringLiteral("2/30/2024 is not a valid date"));
    QCOMPARE(boxTitle, QApplication::applicationName());
    const QStringList lines = QString::fromUtf8(out.data().mid(before)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, QStringList({ QStringLiteral("message \"2/30/2024 is not a valid date\""), QStringLiteral("message close") }));
}

KR_TEST_MAIN(tst_Demo)
#include "tst_demo.moc"
