// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// Qt Designer's own components with this build's plugin on QT_PLUGIN_PATH: the widget
// database and the widget box hold the one component on the page "KR".
#include "testmain.h"

#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerWidgetBoxInterface>
#include <QtDesigner/QDesignerWidgetDataBaseInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtDesigner/QDesignerWidgetFactoryInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

// Runs Designer's form editor inside the test and looks at the plugin the way Designer does.
// initTestCase() builds one core and one widget box, which the other slots share and
// cleanupTestCase() takes down. The first two checks only read the widget database and the box.
// The last two each add a property editor, an integration and form windows of their own, and must
// detach them from the shared core before these locals are destroyed.
class tst_DesignerWidgetBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void widgetDataBaseHoldsThePicker();
    void widgetBoxShowsPageKR();
    void cutYearEditorHasItsRange();
    void newPropertiesSaveAndLoad();
    void cleanupTestCase();

private:
    QDesignerFormEditorInterface *m_core = nullptr;
    std::unique_ptr<QDesignerWidgetBoxInterface> m_widgetBox;
};

void tst_DesignerWidgetBox::initTestCase()
{
    // The resources have to be registered first, because the widget box file loaded below is read
    // from them.
    QDesignerComponents::initializeResources();
    m_core = QDesignerComponents::createFormEditor(nullptr);
    QVERIFY(m_core);
    // Plugins must be initialised before the widget box loads, since load() adds the pages for
    // custom widgets to the built-in ones.
    QDesignerComponents::initializePlugins(m_core);
    // Set up as Designer's workbench does.
    m_widgetBox.reset(QDesignerComponents::createWidgetBox(m_core, nullptr));
    QVERIFY(m_widgetBox);
    m_core->setWidgetBox(m_widgetBox.get());
    m_widgetBox->setFileName(QStringLiteral(":/qt-project.org/widgetbox/widgetbox.xml"));
    QVERIFY(m_widgetBox->load());
}

void tst_DesignerWidgetBox::widgetDataBaseHoldsThePicker()
{
    QDesignerWidgetDataBaseInterface *database = m_core->widgetDataBase();
    // indexOfClassName() gives -1 for an unknown class, which is what a plugin that Designer did
    // not find would lead to.
    const int index = database->indexOfClassName(QStringLiteral("TKRDatePicker"));
    QVERIFY(index >= 0);
    QDesignerWidgetDataBaseItemInterface *item = database->item(index);
    QVERIFY(item->isCustom());
    QVERIFY(!item->isContainer());
    QCOMPARE(item->group(), QStringLiteral("KR"));
    QCOMPARE(item->includeFile(), QStringLiteral("krdatepick.h"));
    // The database records QLineEdit as the base class, the same one that the form in
    // newPropertiesSaveAndLoad() names in its extends element.
    QCOMPARE(item->extends(), QStringLiteral("QLineEdit"));
    QVERIFY(!item->icon().isNull());

    // Nothing else comes from the package.
    QStringList onPageKR;
    // The database also holds Qt's own widgets, so the whole of it is searched and filtered by
    // group.
    for (int i = 0; i < database->count(); ++i) {
        if (database->item(i)->group() == QLatin1String("KR"))
            onPageKR << database->item(i)->name();
    }
    QCOMPARE(onPageKR, QStringList{QStringLiteral("TKRDatePicker")});
}

// Collects every page name, but widget names from KR pages only. If two pages had that name, their
// widgets would be gathered together, so the count of pages is checked separately.
void tst_DesignerWidgetBox::widgetBoxShowsPageKR()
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
    // The box lists the entry under its class name, not under the object name KRDatePicker that a
    // dropped widget receives.
    QCOMPARE(widgetsOnKR, QStringList{QStringLiteral("TKRDatePicker")});
}

void tst_DesignerWidgetBox::cutYearEditorHasItsRange()
{
    // GIVEN a form holding a picker, selected in Designer's property editor (set up as
    // Designer's workbench does: integration and property editor first)
    std::unique_ptr<QDesignerPropertyEditorInterface> editor(QDesignerComponents::createPropertyEditor(m_core, nullptr));
    QVERIFY(editor);
    m_core->setPropertyEditor(editor.get());
    // The integration registers itself with the core, which is why the core's pointer is cleared
    // at the end of this slot.
    QDesignerIntegration integration(m_core);
    std::unique_ptr<QDesignerFormWindowInterface> form(m_core->formWindowManager()->createFormWindow(nullptr));
    QVERIFY(form);
    auto *container = new QWidget;
    // The form window takes over the container, so nothing here deletes it.
    form->setMainContainer(container);
    // Created by class name through Designer's factory, as for a dropped widget; the class name
    // check below shows that the plugin's class was really made.
    QWidget *picker = m_core->widgetFactory()->createWidget(QStringLiteral("TKRDatePicker"), container);
    QVERIFY(picker);
    QCOMPARE(QByteArray(picker->metaObject()->className()), QByteArray("TKRDatePicker"));
    form->manageWidget(picker);
    m_core->formWindowManager()->setActiveFormWindow(form.get());
    // The editor must be on screen, because the search for a spin box below accepts visible ones
    // only.
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    form->clearSelection(false);
    form->selectWidget(picker, true);
    // Lets events that the selection queued run before the editor is given its object.
    QTest::qWait(50);
    editor->setObject(picker);
    QCOMPARE(editor->object(), picker);

    // WHEN the user edits CutYear, then another number
    auto *tree = editor->findChild<QTreeWidget *>();
    QVERIFY(tree);
    // Finds the property's row by its exact name at any depth, makes it current and opens the
    // editor in column 1, the value column. The spin box may appear only after events have run, so
    // it is polled for up to two seconds. Returns null when the row is missing or no spin box
    // becomes visible.
    const auto spinBoxFor = [tree](const QString &property) -> QSpinBox * {
        const QList<QTreeWidgetItem *> items = tree->findItems(property, Qt::MatchExactly | Qt::MatchRecursive);
        if (items.isEmpty())
            return nullptr;
        tree->setCurrentItem(items.first());
        tree->editItem(items.first(), 1);
        QSpinBox *spinBox = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            const auto boxes = tree->findChildren<QSpinBox *>();
            // With several visible boxes the last one wins, so an earlier editor must be closed
            // before the next property is opened.
            for (QSpinBox *box : boxes)
                if (box->isVisible())
                    spinBox = box;
            return spinBox != nullptr;
        }, 2000);
        return shown ? spinBox : nullptr;
    };
    QSpinBox *cutYear = spinBoxFor(QStringLiteral("CutYear"));
    // THEN CutYear's spin box runs from 0 to 65535
    QVERIFY(cutYear);
    QCOMPARE(cutYear->minimum(), 0);
    QCOMPARE(cutYear->maximum(), 65535);
    // (Enter closes the editor, as in Designer)
    QPointer<QSpinBox> closing(cutYear);
    QTest::keyClick(cutYear, Qt::Key_Return);
    QTRY_VERIFY(!closing || !closing->isVisible());
    // AND another number keeps Designer's own range
    QSpinBox *startOfWeek = spinBoxFor(QStringLiteral("StartOfWeek"));
    QVERIFY(startOfWeek);
    // Shows that the limit of 65535 belongs to CutYear and is not applied to integer properties in
    // general.
    QVERIFY(startOfWeek->maximum() > 65535);
    // The order matters: the editor lets go of the picker before the form that owns it is
    // destroyed, and the shared core then drops its pointers to the editor and the integration,
    // which end with this function.
    editor->setObject(nullptr);
    form.reset();
    m_core->setPropertyEditor(nullptr);
    m_core->setIntegration(nullptr);
}

void tst_DesignerWidgetBox::newPropertiesSaveAndLoad()
{
    // GIVEN a form holding a picker, opened in Designer
    std::unique_ptr<QDesignerPropertyEditorInterface> editor(QDesignerComponents::createPropertyEditor(m_core, nullptr));
    m_core->setPropertyEditor(editor.get());
    QDesignerIntegration integration(m_core);
    std::unique_ptr<QDesignerFormWindowInterface> form(m_core->formWindowManager()->createFormWindow(nullptr));
    QVERIFY(form);
    // Loads a minimal form from XML. The picker has no properties set there, so whatever is saved
    // later comes from the edits below.
    QVERIFY(form->setContents(QStringLiteral(
        "<ui version=\"4.0\"><class>Form</class><widget class=\"QWidget\" name=\"Form\">"
        "<widget class=\"TKRDatePicker\" name=\"KRDatePicker\"/></widget>"
        "<customwidgets><customwidget><class>TKRDatePicker</class><extends>QLineEdit</extends>"
        "<header>krdatepick.h</header></customwidget></customwidgets></ui>")));
    QWidget *picker = form->mainContainer()->findChild<QWidget *>(QStringLiteral("KRDatePicker"));
    QVERIFY(picker);
    QCOMPARE(QByteArray(picker->metaObject()->className()), QByteArray("TKRDatePicker"));
    m_core->formWindowManager()->setActiveFormWindow(form.get());
    form->clearSelection(false);
    form->selectWidget(picker, true);
    editor->setObject(picker);
    // THEN the limits are edited as dates
    QDesignerPropertySheetExtension *sheet
        = qt_extension<QDesignerPropertySheetExtension *>(m_core->extensionManager(), picker);
    QVERIFY(sheet);
    const int minDate = sheet->indexOf(QStringLiteral("MinDate"));
    QVERIFY(minDate >= 0);
    QVERIFY(sheet->isVisible(minDate));
    QCOMPARE(sheet->property(minDate).userType(), int(QMetaType::QDate));

    // WHEN the user sets the year-first order, the limits and stepping, as the property
    // editor does, and Designer saves the form
    form->cursor()->setProperty(QStringLiteral("DateFormat"), QVariant::fromValue(2));
    form->cursor()->setProperty(QStringLiteral("MinDate"), QDate(2024, 1, 1));
    form->cursor()->setProperty(QStringLiteral("MaxDate"), QDate(2024, 12, 31));
    form->cursor()->setProperty(QStringLiteral("StepKeys"), true);
    const QString saved = form->contents();
    // THEN the file holds what was changed, by name, and nothing else of the new ones
    // (Qt 6.8's Designer writes the enum's name with it: TCustomDatePicker::Tdateformat::yyyymmdd.)
    QVERIFY2(saved.contains(QRegularExpression(QStringLiteral("TCustomDatePicker::(Tdateformat::)?yyyymmdd<"))),
             qPrintable(saved));
    QVERIFY2(saved.contains(QStringLiteral("<property name=\"MinDate\"")), qPrintable(saved));
    QVERIFY2(saved.contains(QStringLiteral("<year>2024</year>")), qPrintable(saved));
    // Neither of these two was set, so finding one would mean that untouched defaults are written
    // into forms.
    QVERIFY2(!saved.contains(QStringLiteral("OutOfRangeText")), qPrintable(saved));
    QVERIFY2(!saved.contains(QStringLiteral("LocaleNames")), qPrintable(saved));

    // WHEN Designer opens the saved file again
    std::unique_ptr<QDesignerFormWindowInterface> reopened(m_core->formWindowManager()->createFormWindow(nullptr));
    QVERIFY(reopened->setContents(saved));
    QWidget *again = reopened->mainContainer()->findChild<QWidget *>(QStringLiteral("KRDatePicker"));
    QVERIFY(again);
    // THEN the picker holds the values again
    QCOMPARE(again->property("DateFormat").toInt(), 2);
    QCOMPARE(again->property("MinDate").toDate(), QDate(2024, 1, 1));
    QCOMPARE(again->property("MaxDate").toDate(), QDate(2024, 12, 31));
    QCOMPARE(again->property("StepKeys").toBool(), true);
    // Left out of the file, so it must still have its default after loading.
    QCOMPARE(again->property("LocaleNames").toBool(), false);
    // As in the range check, the editor releases its object first, then both forms go, then the
    // core forgets the editor and the integration.
    editor->setObject(nullptr);
    reopened.reset();
    form.reset();
    m_core->setPropertyEditor(nullptr);
    m_core->setIntegration(nullptr);
}

void tst_DesignerWidgetBox::cleanupTestCase()
{
    // The core is told to forget the widget box before the box is deleted, and the core itself
    // goes last because the box was built on it.
    m_core->setWidgetBox(nullptr);
    m_widgetBox.reset();
    delete m_core;
}

KR_TEST_MAIN(tst_DesignerWidgetBox)
#include "tst_designerwidgetbox.moc"
