// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The Designer plugin of the package: Register() names what goes on the widget box,
// this unit only presents it to Designer and QUiLoader.
#include "designerplugin.h"

#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSpinBox>
#include <QTreeWidget>
#include <QWidget>
#include <QXmlStreamWriter>
#include <memory>

namespace kr {

namespace {
// Designer's property editor takes no number ranges from a plugin: every int gets a spin
// box over the whole int range. This filter narrows the one that edits CutYear to the
// values the property holds, as the editor appears.
class CutYearRange : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            if (auto *spinBox = qobject_cast<QSpinBox *>(watched); spinBox && editsCutYear(spinBox))
                spinBox->setRange(0, 65535);
        return false;
    }

private:
    static bool editsCutYear(QWidget *editor)
    {
        QTreeWidget *tree = nullptr;
        for (QWidget *w = editor->parentWidget(); w; w = w->parentWidget()) {
            if (!tree)
                tree = qobject_cast<QTreeWidget *>(w);
            if (w->inherits("QDesignerPropertyEditorInterface"))
                return tree && tree->currentItem()
                    && tree->currentItem()->text(0) == QLatin1String("CutYear");
        }
        return false;
    }
};
} // namespace

DesignerComponent::DesignerComponent(const TRegisteredComponent &component, QObject *parent)
    : QObject(parent), m_component(component)
{
}

QString DesignerComponent::name() const
{
    return QString::fromLatin1(m_component.componentClass.metaObject->className());
}

QString DesignerComponent::group() const
{
    return m_component.page;
}

QString DesignerComponent::toolTip() const
{
    return m_component.componentClass.toolTip;
}

QString DesignerComponent::whatsThis() const
{
    return m_component.componentClass.whatsThis;
}

QString DesignerComponent::includeFile() const
{
    return m_component.componentClass.includeFile;
}

QIcon DesignerComponent::icon() const
{
    QPixmap picture(QStringLiteral(":/krdatepick/") + name().toUpper());
    if (picture.isNull())
        return {};
    // Palette pictures are drawn without their bottom-left pixel's colour.
    const QImage image = picture.toImage();
    const QColor transparent = image.pixelColor(0, image.height() - 1);
    picture.setMask(picture.createMaskFromColor(transparent, Qt::MaskInColor));
    return QIcon(picture);
}

bool DesignerComponent::isContainer() const
{
    return false;
}

QWidget *DesignerComponent::createWidget(QWidget *parent)
{
    return m_component.componentClass.create(parent);
}

bool DesignerComponent::isInitialized() const
{
    return m_initialized;
}

void DesignerComponent::initialize(QDesignerFormEditorInterface *)
{
    if (m_initialized)
        return;
    m_initialized = true;
    // One filter for the application, gone with the plugin's package object.
    static QPointer<QObject> range;
    if (!range && qApp && m_component.componentClass.metaObject->indexOfProperty("CutYear") >= 0) {
        range = new CutYearRange(parent());
        qApp->installEventFilter(range);
    }
}

QString DesignerComponent::domXml() const
{
    // The constructor's size is the default, as for a widget created in code.
    const std::unique_ptr<QWidget> sample(m_component.componentClass.create(nullptr));
    const QSize size = sample->size();
    // Named after the class without its T, as Designer numbers further copies.
    QString objectName = name();
    if (objectName.startsWith(QLatin1Char('T')))
        objectName.remove(0, 1);

    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartElement(QStringLiteral("ui"));
    writer.writeAttribute(QStringLiteral("language"), QStringLiteral("c++"));
    writer.writeStartElement(QStringLiteral("widget"));
    writer.writeAttribute(QStringLiteral("class"), name());
    writer.writeAttribute(QStringLiteral("name"), objectName);
    writer.writeStartElement(QStringLiteral("property"));
    writer.writeAttribute(QStringLiteral("name"), QStringLiteral("geometry"));
    writer.writeStartElement(QStringLiteral("rect"));
    writer.writeTextElement(QStringLiteral("x"), QStringLiteral("0"));
    writer.writeTextElement(QStringLiteral("y"), QStringLiteral("0"));
    writer.writeTextElement(QStringLiteral("width"), QString::number(size.width()));
    writer.writeTextElement(QStringLiteral("height"), QString::number(size.height()));
    writer.writeEndElement(); // rect
    writer.writeEndElement(); // property
    writer.writeEndElement(); // widget
    // CutYear's range also goes into its tooltip, and its write method refuses anything
    // outside it.
    const QMetaObject *meta = m_component.componentClass.metaObject;
    if (meta->indexOfProperty("CutYear") >= 0) {
        writer.writeStartElement(QStringLiteral("customwidgets"));
        writer.writeStartElement(QStringLiteral("customwidget"));
        writer.writeTextElement(QStringLiteral("class"), name());
        writer.writeStartElement(QStringLiteral("propertyspecifications"));
        writer.writeStartElement(QStringLiteral("tooltip"));
        writer.writeAttribute(QStringLiteral("name"), QStringLiteral("CutYear"));
        writer.writeCharacters(QStringLiteral("CutYear (0 to 65535): two-digit years below it are read as 20xx, "
                                              "the others as 19xx. Values outside the range are refused."));
        writer.writeEndElement(); // tooltip
        writer.writeEndElement(); // propertyspecifications
        writer.writeEndElement(); // customwidget
        writer.writeEndElement(); // customwidgets
    }
    writer.writeEndElement(); // ui
    return xml;
}

DesignerPackage::DesignerPackage(QObject *parent) : QObject(parent)
{
    Register();
    const QList<TRegisteredComponent> components = takeRegisteredComponents();
    for (const TRegisteredComponent &component : components)
        m_widgets.append(new DesignerComponent(component, this));
}

QList<QDesignerCustomWidgetInterface *> DesignerPackage::customWidgets() const
{
    return m_widgets;
}

} // namespace kr
