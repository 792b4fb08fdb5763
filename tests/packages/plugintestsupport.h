// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>

namespace kr::test {

/// Returns a property of a widget the Designer plugin made as text: enumerations by their
/// value names, everything else as QVariant converts it. The plugin holds its own copy of
/// the picker classes, so tests read them through the meta-object only.
inline QString propertyText(const QObject *object, const char *name)
{
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return QStringLiteral("<no property %1>").arg(QLatin1String(name));
    const QMetaProperty property = meta->property(index);
    const QVariant value = property.read(object);
    if (property.isEnumType())
        return QString::fromLatin1(property.enumerator().valueToKey(value.toInt()));
    return value.toString();
}

} // namespace kr::test
