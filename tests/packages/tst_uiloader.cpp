// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// A form holding pickers, loaded by QUiLoader through the Designer plugin: stored
// properties arrive through the write methods, in the order the file holds them.
#include "plugintestsupport.h"
#include "testmain.h"

#include <QFile>
#include <QUiLoader>
#include <QtTest>
#include <memory>

using kr::test::propertyText;

class tst_UiLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pickersComeFromThePlugin();
    void storedProperties_data();
    void storedProperties();

private:
    std::unique_ptr<QWidget> m_form;
};

void tst_UiLoader::initTestCase()
{
    QUiLoader loader;
    // QUiLoader scans the folder it is given itself, not a designer/ folder below it.
    loader.addPluginPath(QStringLiteral(KR_DESIGNER_PLUGIN_DIR));
    QVERIFY(loader.availableWidgets().contains(QStringLiteral("TKRDatePicker")));

    QFile file(QStringLiteral(KR_PICKER_FORM));
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_form.reset(loader.load(&file));
    QVERIFY2(m_form, qPrintable(loader.errorString()));
}

void tst_UiLoader::pickersComeFromThePlugin()
{
    const QStringList names{QStringLiteral("MonthYear"), QStringLiteral("Dashed"),
                            QStringLiteral("HideDayFirst"), QStringLiteral("Plain")};
    for (const QString &name : names) {
        const auto *picker = m_form->findChild<QWidget *>(name);
        QVERIFY2(picker, qPrintable(name));
        QCOMPARE(picker->metaObject()->className(), "TKRDatePicker");
    }
}

void tst_UiLoader::storedProperties_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");

    // Every kind of stored value, through its write method.
    QTest::newRow("enum") << "MonthYear" << "DateFormat" << "ddmmyyyy";
    QTest::newRow("button size") << "MonthYear" << "ButtonSize" << "Normal";
    QTest::newRow("number") << "MonthYear" << "CutYear" << "50";
    QTest::newRow("key") << "MonthYear" << "ButtonKey" << "Alt_F2";
    QTest::newRow("bool") << "MonthYear" << "OneClickOnly" << "true";
    QTest::newRow("text") << "MonthYear" << "BtnOkHint" << "Aceptar";
    QTest::newRow("month cut to 3") << "MonthYear" << "Month01" << "Ene";
    QTest::newRow("start of week") << "MonthYear" << "StartOfWeek" << "1";
    QTest::newRow("char") << "Dashed" << "Separator" << "-";
    // What a form does not store keeps the constructor's value.
    QTest::newRow("unstored separator") << "MonthYear" << "Separator" << "/";
    QTest::newRow("unstored month") << "MonthYear" << "Month02" << "FEB";
    QTest::newRow("unstored masked") << "Plain" << "Masked" << "false";
    QTest::newRow("geometry") << "Plain" << "width" << "120";

    // Order of application: each write method acts on what came before it.
    QTest::newRow("Masked, HideDay") << "MonthYear" << "displayText" << "__/____";
    QTest::newRow("Masked, HideDay: length") << "MonthYear" << "maxLength" << "7";
    // Masked month-year mode keeps the month-year mask whatever the order, with the separator.
    QTest::newRow("Masked, HideDay, Separator") << "Dashed" << "displayText" << "__-____";
    QTest::newRow("Masked, HideDay, Separator: length") << "Dashed" << "maxLength" << "7";
    QTest::newRow("HideDay, Masked") << "HideDayFirst" << "displayText" << "__/____";
    QTest::newRow("no mask") << "Plain" << "displayText" << "";
}

void tst_UiLoader::storedProperties()
{
    QFETCH(QString, picker);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    const auto *widget = m_form->findChild<QWidget *>(picker);
    QVERIFY(widget);
    QCOMPARE(propertyText(widget, property.toLatin1().constData()), expected);
}

KR_TEST_MAIN(tst_UiLoader)
#include "tst_uiloader.moc"
