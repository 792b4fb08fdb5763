// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The Designer plugin of the package: Register() names what goes on the widget box,
// this unit only presents it to Designer and QUiLoader.
#include "designerplugin.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QXmlStreamWriter>
#include <memory>

namespace kr {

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
    m_initialized = true;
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
