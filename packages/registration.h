// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include <QList>
#include <QString>

class QWidget;
struct QMetaObject;

namespace kr {

/// A widget class as the Designer widget box offers it.
struct TComponentClass
{
    const QMetaObject *metaObject = nullptr; ///< Gives the class name.
    QWidget *(*create)(QWidget *parent) = nullptr;
    QString includeFile;
    QString toolTip;
    QString whatsThis;
};

/// Returns the description of the widget class \a T.
template <class T>
TComponentClass componentClass(const QString &includeFile, const QString &toolTip,
                               const QString &whatsThis)
{
    return {&T::staticMetaObject, [](QWidget *parent) -> QWidget * { return new T(parent); },
            includeFile, toolTip, whatsThis};
}

/// A class registered on a widget-box page.
struct TRegisteredComponent
{
    QString page;
    TComponentClass componentClass;
};

/// Puts \a Classes on the widget-box page \a Page, after everything registered before.
void RegisterComponents(const QString &Page, const QList<TComponentClass> &Classes);

/// Returns what was registered since the last call, in registration order, and forgets it.
QList<TRegisteredComponent> takeRegisteredComponents();

} // namespace kr

/// Registers the package's component: TKRDatePicker on the page "KR". The Designer plugin
/// calls it once when it is loaded and offers exactly what it registered.
void Register();
