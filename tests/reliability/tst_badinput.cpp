// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// Input at and past the edges: impossible years and groups, endless digits, extreme
// CutYear values, a picker too low for its button, separators that are mask syntax or
// digits, pasted letters, and skins from one pixel to very large. Each gives a defined
// result, reports what it refuses and keeps what it accepts.
#include "pickerwindow.h"
#include "pickerbutton.h"
#include "testmain.h"

#include <QClipboard>

using namespace kr;
using namespace kr::test;

namespace {
QDate dateOf(const TKRDatePicker *picker)
{
    const TDateTime d = picker->GetDate();
    return d == 0 ? QDate() : DateTimeToQDate(d);
}

const QString sixtyDigits = QStringLiteral("123456789012345678901234567890123456789012345678901234567890");
} // namespace

class tst_BadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void text_data();
    void text();
    void separator_data();
    void separator();
    void tinyPicker_data();
    void tinyPicker();
    void skin_data();
    void skin();
};

void tst_BadInput::initTestCase()
{
    setTodayProvider([] { return QDate(2024, 3, 15); });
}

void tst_BadInput::text_data()
{
    QTest::addColumn<QString>("how"); // "set" by the program, "typed" or "pasted" by the user
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<int>("cutYear");
    QTest::addColumn<QString>("before"); // the box before Enter
    QTest::addColumn<QDate>("date");     // what Enter keeps; invalid for none
    QTest::addColumn<QString>("after");  // the box after Enter
    QTest::addColumn<int>("reported");   // invalid-date messages at Enter

    const QString blank = QStringLiteral("  /  /    ");
    QTest::newRow("year 0") << "set" << "1/1/0000" << false << 30 << "1/1/0000" << QDate() << "" << 1;
    QTest::newRow("year 0 masked") << "typed" << "01010000" << true << 30 << "01/01/0000" << QDate() << blank << 1;
    QTest::newRow("year 1 masked") << "typed" << "01010001" << true << 30 << "01/01/0001" << QDate(1, 1, 1)
                                   << "01/01/0001" << 0;
    QTest::newRow("12345/6/7") << "set" << "12345/6/7" << false << 30 << "12345/6/7" << QDate() << "" << 1;
    QTest::newRow("12345/6/7 masked") << "set" << "12345/6/7" << true << 30 << "12/34/   5" << QDate() << blank << 1;
    // Typing stops at 10 characters; what the program writes is kept whole. One group of
    // digits names no date.
    QTest::newRow("60 digits set") << "set" << sixtyDigits << false << 30 << sixtyDigits << QDate() << ""
                                   << 0;
    QTest::newRow("60 digits typed") << "typed" << sixtyDigits << false << 30 << sixtyDigits.left(10) << QDate()
                                     << "" << 0;
    // The mask takes the first eight: month 12, day 34.
    QTest::newRow("60 digits masked") << "typed" << sixtyDigits << true << 30 << "12/34/5678" << QDate() << blank
                                      << 1;
    QTest::newRow("60 digits in a group") << "set" << QStringLiteral("1/2/") + sixtyDigits.left(56) << false << 30
                                          << QStringLiteral("1/2/") + sixtyDigits.left(56) << QDate(1234, 1, 2)
                                          << "1/2/1234" << 0;
    QTest::newRow("CutYear 0: 00") << "typed" << "1/1/00" << false << 0 << "1/1/00" << QDate(1900, 1, 1)
                                   << "1/1/1900" << 0;
    QTest::newRow("CutYear 0: 99") << "typed" << "1/1/99" << false << 0 << "1/1/99" << QDate(1999, 1, 1)
                                   << "1/1/1999" << 0;
    QTest::newRow("CutYear 65535: 00") << "typed" << "1/1/00" << false << 65535 << "1/1/00" << QDate(2000, 1, 1)
                                       << "1/1/2000" << 0;
    QTest::newRow("CutYear 65535: 99") << "typed" << "1/1/99" << false << 65535 << "1/1/99" << QDate(2099, 1, 1)
                                       << "1/1/2099" << 0;
    QTest::newRow("typed letters") << "typed" << "1a/b2/2c024" << false << 30 << "1/2/2024" << QDate(2024, 1, 2)
                                   << "1/2/2024" << 0;
    QTest::newRow("pasted letters") << "pasted" << "a1b/c2d/e2f0g2h4" << false << 30 << "1/2/2024"
                                    << QDate(2024, 1, 2) << "1/2/2024" << 0;
    QTest::newRow("pasted letters masked") << "pasted" << "a1b/c2d/e2f0g2h4" << true << 30 << " 1/ 2/2024"
                                           << QDate(2024, 1, 2) << "01/02/2024" << 0;
    QTest::newRow("pasted letters only") << "pasted" << "abc def" << false << 30 << "" << QDate() << "" << 0;
}

void tst_BadInput::text()
{
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(bool, masked);
    QFETCH(int, cutYear);
    QFETCH(QString, before);
    QFETCH(QDate, date);
    QFETCH(QString, after);
    QFETCH(int, reported);

    PickerWindow w;
    MessageCapture capture;
    // GIVEN a picker with the row's CutYear and mask
    w.picker->SetCutYear(cutYear);
    QCOMPARE(int(w.picker->CutYear), cutYear);
    w.picker->SetMasked(masked);
    // WHEN the input arrives
    if (how == QLatin1String("set")) {
        w.picker->SetText(input);
    } else if (how == QLatin1String("typed")) {
        w.picker->SetSelStart(0);
        w.type(input);
    } else {
        QApplication::clipboard()->setText(input);
        w.picker->SelectAll();
        QTest::keyClick(w.picker, Qt::Key_V, Qt::ControlModifier);
    }
    // THEN the box holds what it accepted
    QCOMPARE(w.picker->Text(), before);
    QCOMPARE(capture.messages, QStringList());
    // WHEN the user confirms with Enter
    QTest::keyClick(w.picker, Qt::Key_Return);
    // THEN a date stays that date, anything else is reported once or was no date at all
    QCOMPARE(capture.messages.size(), reported);
    if (reported)
        QVERIFY(capture.messages.first().endsWith(QStringLiteral(" is not a valid date")));
    QCOMPARE(w.picker->Text(), after);
    QCOMPARE(dateOf(w.picker), date);
    QCOMPARE(capture.messages.size(), reported);
}

void tst_BadInput::separator_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("typed"); // the box after typing
    QTest::addColumn<QString>("after"); // the box after Enter

    QTest::newRow("9 refused") << QChar('9') << true << "!99/99/9999;1;_" << "1/2/2003" << "1_/2_/2003" << "01/02/2003";
    QTest::newRow("0 refused") << QChar('0') << false << "" << "1/2/2003" << "1/2/2003" << "1/2/2003";
    QTest::newRow("; digits") << QChar(';') << true << "!99\\;99\\;9999;1;_" << "01022003" << "01;02;2003"
                              << "01;02;2003";
    QTest::newRow("; typed") << QChar(';') << true << "!99\\;99\\;9999;1;_" << "1;2;2003" << "1_;2_;2003"
                             << "01;02;2003";
    QTest::newRow("! digits") << QChar('!') << true << "!99\\!99\\!9999;1;_" << "01022003" << "01!02!2003"
                              << "01!02!2003";
    QTest::newRow("! typed") << QChar('!') << true << "!99\\!99\\!9999;1;_" << "1!2!2003" << "1_!2_!2003"
                             << "01!02!2003";
    // Unmasked, the filter lets only '-' to '9' through: '/' stands in and Enter writes ';'.
    QTest::newRow("; unmasked") << QChar(';') << false << "" << "1/2/2003" << "1/2/2003" << "1;2;2003";
}

void tst_BadInput::separator()
{
    QFETCH(QChar, separator);
    QFETCH(bool, masked);
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    QFETCH(QString, after);

    PickerWindow w;
    MessageCapture capture;
    w.picker->SetMasked(masked);
    w.picker->SetSep(separator);
    const bool refused = separator.isDigit();
    QCOMPARE(w.picker->Separator, refused ? QChar('/') : separator);
    QCOMPARE(w.picker->EditMask(), mask);
    w.picker->SetSelStart(0);
    w.type(keys);
    QCOMPARE(static_cast<QLineEdit *>(w.picker)->text(), typed);
    QTest::keyClick(w.picker, Qt::Key_Return);
    QCOMPARE(w.picker->Text(), after);
    QCOMPARE(dateOf(w.picker), QDate(2003, 1, 2));
    QCOMPARE(capture.messages, QStringList());
    // The date also survives leaving the box, which sets the mask again.
    w.tabAwayAndBack();
    QCOMPARE(w.picker->Text(), after);
    QCOMPARE(w.picker->EditMask(), mask);
}

void tst_BadInput::tinyPicker_data()
{
    QTest::addColumn<int>("buttonSize");
    QTest::addColumn<QSize>("button");
    QTest::newRow("small button") << int(TCustomDatePicker::Small) << QSize(0, 0);
    QTest::newRow("normal button") << int(TCustomDatePicker::Normal) << QSize(2, 2);
}

void tst_BadInput::tinyPicker()
{
    QFETCH(int, buttonSize);
    QFETCH(QSize, button);
    PickerWindow w;
    // GIVEN a picker 5 pixels high
    w.picker->SetButtonSize(TCustomDatePicker::TButtonSize(buttonSize));
    w.picker->setGeometry(49, 55, 100, 5);
    QCOMPARE(w.picker->height(), 5);
    QCOMPARE(w.picker->FButton->size(), button);
    // THEN it paints, button and all
    const QImage shot = w.picker->grab().toImage();
    QCOMPARE(shot.size(), QSize(100, 5));
    QVERIFY(!w.picker->FButton->grab().isNull() || button.isEmpty());
    QVERIFY(w.picker->EditRect().width() <= 100);
    // WHEN the button key opens the popup (there is no button to click)
    int opened = 0;
    QSize popupSize;
    {
        ModalDriver driver([&](QWidget *modal) {
            auto *popup = qobject_cast<TFKRCalendar *>(modal);
            if (!popup)
                return;
            ++opened;
            popupSize = popup->grab().size();
            popup->Cal1->SetDate(EncodeDate(2024, 2, 29));
            QTest::keyClick(popup->Cal1, Qt::Key_Return);
        });
        QTest::keyClick(w.picker, Qt::Key_F4);
    }
    // THEN it opened in full size and its date reached the box
    QCOMPARE(opened, 1);
    QVERIFY(popupSize.width() > 100 && popupSize.height() > 100);
    QCOMPARE(popupCount(), 0);
    QCOMPARE(w.picker->Text(), QStringLiteral("2/29/2024"));
}

void tst_BadInput::skin_data()
{
    QTest::addColumn<QSize>("size"); // empty for a null picture
    QTest::newRow("1x1") << QSize(1, 1);
    QTest::newRow("4000x4000") << QSize(4000, 4000);
    QTest::newRow("null") << QSize();
}

void tst_BadInput::skin()
{
    QFETCH(QSize, size);
    PickerWindow w;
    const TKRDatePicker fresh;
    // GIVEN a skin of the row's size (a null one brings the default back)
    QPixmap picture;
    if (size.isValid()) {
        picture = QPixmap(size);
        picture.fill(QColor(200, 40, 40));
    }
    w.picker->SetBitmap(QPixmap(8, 8));
    w.picker->SetBitmap(picture);
    if (size.isValid())
        QCOMPARE(w.picker->Skin.size(), size);
    else
        QCOMPARE(w.picker->Skin.cacheKey(), fresh.Skin.cacheKey());
    for (const bool transparent : {false, true}) {
        w.picker->SkinTrnsparent = transparent;
        // WHEN the popup opens
        int opened = 0;
        QImage shot;
        QSize skinShown;
        {
            ModalDriver driver([&](QWidget *modal) {
                auto *popup = qobject_cast<TFKRCalendar *>(modal);
                if (!popup)
                    return;
                ++opened;
                    skinShown = popup->Image1->Picture().size();
                shot = popup->grab().toImage();
                QTest::keyClick(popup->Cal1, Qt::Key_Escape);
            });
            kr::test::clickButton(w.picker);
        }
        // THEN it opened once over the skin, painted at its own size, and is gone
        QCOMPARE(opened, 1);
        QCOMPARE(skinShown, w.picker->Skin.size());
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() > 100 && shot.height() > 100);
        if (size == QSize(1, 1) && !transparent)
            QCOMPARE(shot.pixelColor(shot.width() / 2, 2), QColor(200, 40, 40));
        QCOMPARE(popupCount(), 0);
        w.reactivate();
    }
}

KR_TEST_MAIN(tst_BadInput)
#include "tst_badinput.moc"
