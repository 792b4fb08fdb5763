// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "registration.h"

#include "krdatepick.h"

namespace kr {

namespace {
QList<TRegisteredComponent> &registry()
{
    // Built on the first call, so registering works even during another unit's static
    // initialisation; nothing locks the list itself.
    static QList<TRegisteredComponent> components;
    return components;
}
} // namespace

void RegisterComponents(const QString &Page, const QList<TComponentClass> &Classes)
{
    // Duplicates are not filtered: registering a class twice before the list is taken yields two
    // entries.
    for (const TComponentClass &componentClass : Classes)
        registry().append({Page, componentClass});
}

QList<TRegisteredComponent> takeRegisteredComponents()
{
    QList<TRegisteredComponent> components;
    // The swap leaves the registry empty, so a second call without new registrations returns an
    // empty list.
    components.swap(registry());
    return components;
}

} // namespace kr

void Register()
{
    // Only appends to the registry; the entry waits there until takeRegisteredComponents()
    // collects it.
    kr::RegisterComponents(QStringLiteral("KR"), {
        kr::componentClass<TKRDatePicker>(
            QStringLiteral("krdatepick.h"),
            QStringLiteral("Date box with a drop-down calendar"),
            QStringLiteral("A one-line box that holds a date as text. The button inside its "
                           "right edge, or a function key, opens a month calendar to pick "
                           "the date from.")),
    });
}
