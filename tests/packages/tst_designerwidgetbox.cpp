// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// Qt Designer's own components with this build's plugin on QT_PLUGIN_PATH: the widget
// database and the widget box hold the one component on the page "KR".
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerWidgetBoxInterface>
#include <QtDesigner/QDesignerWidgetDataBaseInterface>
#include <QtTest>
#include <memory>

class TestDesignerWidgetBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void widgetDataBaseHoldsThePicker();
    void widgetBoxShowsPageKR();
    void cleanupTestCase();

private:
    QDesignerFormEditorInterface *m_core = nullptr;
    std::unique_ptr<QDesignerWidgetBoxInterface> m_widgetBox;
};

void TestDesignerWidgetBox::initTestCase()
{
    QDesignerComponents::initializeResources();
    m_core = QDesignerComponents::createFormEditor(nullptr);
    QVERIFY(m_core);
    QDesignerComponents::initializePlugins(m_core);
    // Set up as Designer's workbench does.
    m_widgetBox.reset(QDesignerComponents::createWidgetBox(m_core, nullptr));
    QVERIFY(m_widgetBox);
    m_core->setWidgetBox(m_widgetBox.get());
    m_widgetBox->setFileName(QStringLiteral(":/qt-project.org/widgetbox/widgetbox.xml"));
    QVERIFY(m_widgetBox->load());
}

void TestDesignerWidgetBox::widgetDataBaseHoldsThePicker()
{
    QDesignerWidgetDataBaseInterface *database = m_core->widgetDataBase();
    const int index = database->indexOfClassName(QStringLiteral("TKRDatePicker"));
    QVERIFY(index >= 0);
    QDesignerWidgetDataBaseItemInterface *item = database->item(index);
    QVERIFY(item->isCustom());
    QVERIFY(!item->isContainer());
    QCOMPARE(item->group(), QStringLiteral("KR"));
    QCOMPARE(item->includeFile(), QStringLiteral("krdatepick.h"));
    QCOMPARE(item->extends(), QStringLiteral("QLineEdit"));
    QVERIFY(!item->icon().isNull());

    // Nothing else comes from the package.
    QStringList onPageKR;
    for (int i = 0; i < database->count(); ++i) {
        if (database->item(i)->group() == QLatin1String("KR"))
            onPageKR << database->item(i)->name();
    }
    QCOMPARE(onPageKR, QStringList{QStringLiteral("TKRDatePicker")});
}

void TestDesignerWidgetBox::widgetBoxShowsPageKR()
{
    QStringList pages;
    QStringList widgetsOnKR;
    for (int c = 0; c < m_widgetBox->categoryCount(); ++c) {
        const QDesignerWidgetBoxInterface::Category category = m_widgetBox->category(c);
        pages << category.name();
        if (category.name() == QLatin1String("KR")) {
            for (int w = 0; w < category.widgetCount(); ++w)
                widgetsOnKR << category.widget(w).name();
        }
    }
    QVERIFY2(pages.contains(QStringLiteral("KR")), qPrintable(pages.join(QLatin1String(", "))));
    QCOMPARE(pages.count(QStringLiteral("KR")), 1);
    QCOMPARE(widgetsOnKR, QStringList{QStringLiteral("TKRDatePicker")});
}

void TestDesignerWidgetBox::cleanupTestCase()
{
    m_core->setWidgetBox(nullptr);
    m_widgetBox.reset();
    delete m_core;
}

QTEST_MAIN(TestDesignerWidgetBox)
#include "tst_designerwidgetbox.moc"
