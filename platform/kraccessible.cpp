// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "kraccessible.h"

#include "krform.h"
#include "krimage.h"
#include "krspeedbutton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

namespace kr {

namespace {
/// A speed button: named by its hint, pressable although it never takes the focus.
class SpeedButtonAccessible : public QAccessibleWidget
{
public:
    explicit SpeedButtonAccessible(TSpeedButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    TSpeedButton *button() const { return static_cast<TSpeedButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return button()->accessibleName().isEmpty() ? button()->toolTip() : button()->accessibleName();
        case QAccessible::Description:
            // The hint already is the name: saying it twice helps nobody.
            if (button()->accessibleDescription().isEmpty() && button()->accessibleName().isEmpty())
                return QString();
            return QAccessibleWidget::text(t);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (!button()->isEnabled() || !button()->isVisible())
            return;
        // As a mouse click: Qt's clicked() first, then Click() once or, with
        // csClickEvents, twice. Any handler may close the form and free the button.
        const QPointer<TSpeedButton> self(button());
        self->click();
        if (self && (self->ControlStyle() & csClickEvents))
            self->Click();
        if (self)
            self->Click();
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

/// A background picture: a graphic that the pointer passes through.
class ImageAccessible : public QAccessibleWidget
{
public:
    explicit ImageAccessible(QWidget *image)
        : QAccessibleWidget(image, QAccessible::Graphic)
    {
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

/// A form: hit-tests find what the mouse would find, so a picture laid under the other
/// controls (or any child transparent for the mouse) never hides them.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(QWidget *form)
        : QAccessibleWidget(form, QAccessible::Dialog)
    {
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        QWidget *form = widget();
        QWidget *hit = form->childAt(form->mapFromGlobal(QPoint(x, y)));
        while (hit && hit->parentWidget() != form)
            hit = hit->parentWidget();
        return hit ? QAccessible::queryAccessibleInterface(hit) : nullptr;
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("kr::TSpeedButton"))
        return new SpeedButtonAccessible(static_cast<TSpeedButton *>(object));
    if (className == QLatin1String("kr::TImage"))
        return new ImageAccessible(static_cast<QWidget *>(object));
    if (className == QLatin1String("kr::TForm"))
        return new FormAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace kr
