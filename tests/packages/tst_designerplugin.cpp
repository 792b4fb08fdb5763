// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The Designer plugin of this build: its metadata, read without loading it, and the one
// widget it offers once loaded.
#include "plugintestsupport.h"
#include "testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QXmlStreamReader>
#include <QtTest>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <memory>

using kr::test::propertyText;

namespace {

// Checks the built Designer plugin from the outside in: first the file and its JSON metadata, then
// the widget interface it returns when loaded, last a widget made from that interface. One loader
// is shared by the slots, and Qt Test runs them in declaration order, so the metadata checks come
// before the first call to instance(). KR_PACKAGE_NAME picks the row of expected values for this
// build, and KR_DESIGNER_PLUGIN_PATH names the file. Rows in the _data slots feed the slot of the
// same name, once per row.
struct Package
{
    QString name;
    QString description;
    bool designOnly;
    int qtMajor;
};

// The Qt 6 build makes KRDatePick4, the Qt 5 build KRDatePick3.
const Package packages[] = {
    {QStringLiteral("KRDatePick4"), QStringLiteral("KRDatePicker. A stilish date picker"), false, 6},
    {QStringLiteral("KRDatePick3"), QStringLiteral("KRDatePicker. A stylish date picker"), true, 5},
};

// Compares by name with the KR_PACKAGE_NAME the build passes in. qFatal does not return, so no
// value is needed after the loop; a package missing from the table stops the run at once.
const Package &builtPackage()
{
    for (const Package &package : packages) {
        if (package.name == QLatin1String(KR_PACKAGE_NAME))
            return package;
    }
    qFatal("unknown package %s", KR_PACKAGE_NAME);
}

// Walks the slash-separated path one object at a time: "packageInfo/module" first takes
// packageInfo, then module inside it. A missing key gives an undefined value, and toObject() on
// anything but an object gives an empty one, so a wrong path ends as undefined and fails the
// caller's comparison instead of crashing.
QJsonValue valueAt(const QJsonObject &object, const QString &path)
{
    QJsonValue value = object;
    for (const QString &key : path.split(QLatin1Char('/')))
        value = value.toObject().value(key);
    return value;
}

// JSON arrays compare element by element, so callers must list the strings in the order the
// metadata holds them.
QJsonArray strings(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

} // namespace

class tst_DesignerPlugin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void onlyThisBuildsPluginExists();
    void metadataReadsWithoutLoading();
    void metadata_data();
    void metadata();
    void buildOptionsDescribeThisBuild();
    void offersOneWidgetOnPageKR();
    void paletteIcon();
    void createdWidgetHasDefaults_data();
    void createdWidgetHasDefaults();
    void domXml();

private:
    QDesignerCustomWidgetInterface *widgetInterface();

    // Constructing the loader does not load the plugin; the first instance() call does that, and
    // later calls return the same root object.
    QPluginLoader m_loader{QStringLiteral(KR_DESIGNER_PLUGIN_PATH)};
};

// When this slot fails, Qt Test runs none of the others, so a missing plugin is reported once and
// not by each check.
void tst_DesignerPlugin::initTestCase()
{
    QVERIFY2(QFileInfo::exists(m_loader.fileName()), qPrintable(m_loader.fileName()));
}

void tst_DesignerPlugin::onlyThisBuildsPluginExists()
{
    // Ties the package name to the Qt the test is compiled with: a Qt 6 build must be named
    // KRDatePick4, a Qt 5 build KRDatePick3.
    QCOMPARE(builtPackage().qtMajor, QT_VERSION_MAJOR);
    const QDir folder = QFileInfo(m_loader.fileName()).dir();
    // Takes in the library suffixes of all three platforms. The list must equal the one file under
    // test, so a plugin left behind by a build with another name fails here.
    const QStringList plugins = folder.entryList({QStringLiteral("*.so"), QStringLiteral("*.dll"),
                                                  QStringLiteral("*.dylib")}, QDir::Files);
    QCOMPARE(plugins, QStringList{QFileInfo(m_loader.fileName()).fileName()});
    QVERIFY(m_loader.fileName().contains(builtPackage().name));
}

void tst_DesignerPlugin::metadataReadsWithoutLoading()
{
    // isLoaded() can only prove something while nothing in the process has loaded the plugin. Keep
    // this slot ahead of those that call instance().
    QPluginLoader loader(m_loader.fileName());
    const QJsonObject metaData = loader.metaData();
    QVERIFY(!loader.isLoaded());
    // Designer's collection interface ID and the plugin's class name are written by Qt itself; the
    // package's own JSON sits one level down, under "MetaData".
    QCOMPARE(metaData.value(QStringLiteral("IID")).toString(),
             QStringLiteral(QDesignerCustomWidgetCollectionInterface_iid));
    QCOMPARE(metaData.value(QStringLiteral("className")).toString(), QStringLiteral("DesignerPackage"));
    QVERIFY(metaData.value(QStringLiteral("MetaData")).isObject());
}

// Each row gives a path for valueAt() and the exact JSON value expected there. The type counts
// too: the boolean true does not equal the string "true".
void tst_DesignerPlugin::metadata_data()
{
    const Package &package = builtPackage();
    const QString qt = QStringLiteral("Qt%1").arg(QT_VERSION_MAJOR);
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("expected");

    QTest::newRow("description") << "description" << QJsonValue(package.description);
    QTest::newRow("module") << "packageInfo/module" << QJsonValue(true);
    QTest::newRow("neverRebuild") << "packageInfo/neverRebuild" << QJsonValue(true);
    // Differs between the packages: false for KRDatePick4, true for KRDatePick3.
    QTest::newRow("designOnly") << "packageInfo/designOnly" << QJsonValue(package.designOnly);
    // The full version string is compared, so the plugin's metadata must name the same Qt release,
    // patch number included, that compiled this test.
    QTest::newRow("builtWith") << "packageInfo/builtWith" << QJsonValue(QStringLiteral(QT_VERSION_STR));
    // With Qt 6 this expects Qt6UiPlugin, then Qt6Widgets.
    QTest::newRow("requires") << "packageInfo/requires"
                              << QJsonValue(strings({qt + QStringLiteral("UiPlugin"),
                                                     qt + QStringLiteral("Widgets")}));
    // The package's own name comes first among its units, so this row also changes with the build.
    QTest::newRow("units") << "packageInfo/units"
                           << QJsonValue(strings({package.name, QStringLiteral("krcalendar"),
                                                  QStringLiteral("krdatepick")}));
    QTest::newRow("unit aliases")
        << "packageOptions/defaultUnitAliases"
        << QJsonValue(QStringLiteral("WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE;"));
    QTest::newRow("options description") << "packageOptions/description" << QJsonValue(package.description);
}

void tst_DesignerPlugin::metadata()
{
    QFETCH(QString, path);
    QFETCH(QJsonValue, expected);
    const QJsonObject metaData = m_loader.metaData().value(QStringLiteral("MetaData")).toObject();
    QCOMPARE(valueAt(metaData, path), expected);
}

void tst_DesignerPlugin::buildOptionsDescribeThisBuild()
{
    const QJsonObject metaData = m_loader.metaData().value(QStringLiteral("MetaData")).toObject();
    const QString options = valueAt(metaData, QStringLiteral("packageOptions/buildOptions")).toString();
    // The literals are joined at compile time, so KR_BUILD_DESCRIPTION must be defined as a string
    // literal. The options have to start with it, followed by a colon and a space.
    QVERIFY2(options.startsWith(QStringLiteral(KR_BUILD_DESCRIPTION ": ")), qPrintable(options));
    QVERIFY2(options.contains(QStringLiteral("-std=c++17")) || options.contains(QStringLiteral("c++17")),
             qPrintable(options));
}

// Loads the plugin if needed and returns its single widget interface. A failed load, a wrong root
// object and a count other than one all give null, so callers check the result first. The
// interface stays with the plugin's collection; callers do not delete it.
QDesignerCustomWidgetInterface *tst_DesignerPlugin::widgetInterface()
{
    auto *collection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(m_loader.instance());
    if (!collection || collection->customWidgets().size() != 1)
        return nullptr;
    return collection->customWidgets().constFirst();
}

// Goes through the same steps as widgetInterface(), but checks each one separately, so a failure
// shows whether loading, the cast or the count went wrong, with the loader's own error text for
// the first.
void tst_DesignerPlugin::offersOneWidgetOnPageKR()
{
    QObject *instance = m_loader.instance();
    QVERIFY2(instance, qPrintable(m_loader.errorString()));
    auto *collection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(instance);
    QVERIFY(collection);
    QCOMPARE(collection->customWidgets().size(), 1);

    QDesignerCustomWidgetInterface *widget = collection->customWidgets().constFirst();
    QCOMPARE(widget->name(), QStringLiteral("TKRDatePicker"));
    QCOMPARE(widget->group(), QStringLiteral("KR"));
    QCOMPARE(widget->includeFile(), QStringLiteral("krdatepick.h"));
    QVERIFY(!widget->isContainer());
    QVERIFY(!widget->toolTip().isEmpty());
    QVERIFY(!widget->whatsThis().isEmpty());
}

void tst_DesignerPlugin::paletteIcon()
{
    QDesignerCustomWidgetInterface *widget = widgetInterface();
    QVERIFY(widget);
    const QIcon icon = widget->icon();
    QVERIFY(!icon.isNull());
    // Asks for a stored 24 x 24 picture, since QIcon would also scale a larger one down to the
    // requested size.
    QVERIFY(icon.availableSizes().contains(QSize(24, 24)));
    const QImage image = icon.pixmap(QSize(24, 24)).toImage();
    QCOMPARE(image.size(), QSize(24, 24));
    // The bottom-left pixel's colour is left out; the picture itself is opaque.
    QCOMPARE(image.pixelColor(0, 23).alpha(), 0);
    // Column 12 of row 16 lies well inside the picture; fully opaque here shows that only part of
    // it was masked out.
    QCOMPARE(image.pixelColor(12, 16).alpha(), 255);
}

// Expected values are written the way propertyText() returns them: enumerations by name, colours
// as #rrggbb, booleans as true or false.
void tst_DesignerPlugin::createdWidgetHasDefaults_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");

    QTest::newRow("CutYear") << "CutYear" << "30";
    QTest::newRow("Separator") << "Separator" << "/";
    QTest::newRow("DateFormat") << "DateFormat" << "mmddyyyy";
    QTest::newRow("ButtonSize") << "ButtonSize" << "Small";
    QTest::newRow("ButtonKey") << "ButtonKey" << "F4";
    QTest::newRow("Masked") << "Masked" << "false";
    QTest::newRow("HideDay") << "HideDay" << "false";
    QTest::newRow("StartOfWeek") << "StartOfWeek" << "0";
    QTest::newRow("ColorCalendar") << "ColorCalendar" << "#ffffff";
    QTest::newRow("BtnOkHint") << "BtnOkHint" << "Ok";
    QTest::newRow("InvalidDateText") << "InvalidDateText" << "is not a valid date";
    QTest::newRow("Month01") << "Month01" << "JAN";
    QTest::newRow("Month12") << "Month12" << "DEC";
    // Ten characters hold a full date with two-digit day and month: 2 + 1 + 2 + 1 + 4, as in
    // 12/31/2026.
    QTest::newRow("maxLength") << "maxLength" << "10";
}

void tst_DesignerPlugin::createdWidgetHasDefaults()
{
    QFETCH(QString, property);
    QFETCH(QString, expected);
    QDesignerCustomWidgetInterface *widget = widgetInterface();
    QVERIFY(widget);

    // The form must be declared before the picker. Locals are destroyed in reverse order, so the
    // picker goes first and leaves its parent; the other way round, the form would delete its
    // child and the unique_ptr would delete it again.
    QWidget form;
    const std::unique_ptr<QWidget> picker(widget->createWidget(&form));
    QVERIFY(picker);
    QCOMPARE(picker->parentWidget(), &form);
    // The plugin holds its own copy of the class: compare by name, read by property.
    QCOMPARE(picker->metaObject()->className(), "TKRDatePicker");
    QVERIFY(picker->inherits("TCustomDatePicker"));
    QCOMPARE(picker->size(), QSize(100, 21));
    // The default skin comes from the plugin's own copy of the pictures.
    QCOMPARE(picker->property("Skin").value<QPixmap>().size(), QSize(100, 100));
    // A misspelt or missing property comes back as "<no property ...>", so it shows up in the
    // comparison message.
    QCOMPARE(propertyText(picker.get(), property.toLatin1().constData()), expected);
}

void tst_DesignerPlugin::domXml()
{
    QDesignerCustomWidgetInterface *widget = widgetInterface();
    QVERIFY(widget);
    QXmlStreamReader xml(widget->domXml());
    QStringList elements;
    QString widgetClass, widgetName, geometryProperty, specifiedClass;
    QMap<QString, QString> toolTips;
    QSize size;
    // Reacts to start tags only and keeps the last value seen for each kind of element.
    // readElementText() moves the reader on to the matching end tag, so those elements are
    // finished when the loop continues.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString element = xml.name().toString();
        elements << element;
        if (element == QLatin1String("widget")) {
            widgetClass = xml.attributes().value(QStringLiteral("class")).toString();
            widgetName = xml.attributes().value(QStringLiteral("name")).toString();
        } else if (element == QLatin1String("property")) {
            geometryProperty = xml.attributes().value(QStringLiteral("name")).toString();
        } else if (element == QLatin1String("width")) {
            size.setWidth(xml.readElementText().toInt());
        } else if (element == QLatin1String("height")) {
            size.setHeight(xml.readElementText().toInt());
        } else if (element == QLatin1String("class")) {
            specifiedClass = xml.readElementText();
        } else if (element == QLatin1String("tooltip")) {
            // The attribute has to be read before readElementText(), which moves the reader off
            // the start tag.
            const QString property = xml.attributes().value(QStringLiteral("name")).toString();
            toolTips.insert(property, xml.readElementText());
        }
    }
    // atEnd() is also true after a parse error, so the loop may have stopped early; the values
    // gathered count only once this passes.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(elements.value(0), QStringLiteral("ui"));
    QCOMPARE(widgetClass, QStringLiteral("TKRDatePicker"));
    // Designer numbers further copies KRDatePicker_2, ...
    QCOMPARE(widgetName, QStringLiteral("KRDatePicker"));
    QCOMPARE(geometryProperty, QStringLiteral("geometry"));
    QCOMPARE(size, QSize(100, 21));
    // Designer grows a dropped widget to its minimum size hint: the picker must fit in its
    // default size to land at 100 x 21.
    // Designer's forms take the desktop's font, 9 pt here (Qt 5's offscreen platform
    // would give 12 pt); in a larger font the picker drops wider, as its date needs.
    QWidget form;
    QFont desktopFont = form.font();
    desktopFont.setPointSize(9);
    form.setFont(desktopFont);
    // The picker is created after the form has its font, and as a child without a font of its own
    // it takes over the 9 pt size that its hint is measured with.
    const std::unique_ptr<QWidget> picker(widget->createWidget(&form));
    const QSize minimum = picker->minimumSizeHint();
    QVERIFY2(minimum.width() <= size.width() && minimum.height() <= size.height(),
             qPrintable(QStringLiteral("minimum size hint %1 x %2").arg(minimum.width()).arg(minimum.height())));
    // Designer's property editor describes CutYear with its range.
    QCOMPARE(specifiedClass, QStringLiteral("TKRDatePicker"));
    // Comparing the whole key list also rules out tooltips for other properties.
    QCOMPARE(toolTips.keys(), QStringList{QStringLiteral("CutYear")});
    QVERIFY2(toolTips.value(QStringLiteral("CutYear")).contains(QStringLiteral("0 to 65535")),
             qPrintable(toolTips.value(QStringLiteral("CutYear"))));
}

KR_TEST_MAIN(tst_DesignerPlugin)
#include "tst_designerplugin.moc"
