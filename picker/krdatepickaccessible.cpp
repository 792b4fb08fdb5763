// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krdatepickaccessible.h"

#include "krdatepick.h"

#include <QAccessibleWidget>
#include <QPointer>

#ifndef QT_NO_ACCESSIBILITY

namespace kr {

namespace {

// The drop-down button: it has no widget, so it gets an interface of its own.
class DateButtonAccessible : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    explicit DateButtonAccessible(TDateBtn *button)
        : QAccessibleObject(button)
    {
    }

    // The cast holds because pickerAccessibleFactory builds this interface only after qobject_cast
    // has found a TDateBtn.
    TDateBtn *button() const { return static_cast<TDateBtn *>(object()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The action interface is a second base class at an address of its own. The cast moves the
        // pointer there before it turns into void *; a bare this would point at the wrong base.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return QAccessibleObject::interface_cast(type);
    }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(button()->parentWidget());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return button()->accessibleName();
        return QString();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QWidget *picker = button()->parentWidget();
        // A button without a parent counts as invisible, in step with rect(), which has no place
        // to give for it.
        state.invisible = !button()->isVisible() || !picker || !picker->isVisible();
        state.disabled = !button()->isEnabled();
        state.pressed = button()->isDown();
        state.hotTracked = button()->underMouse();
        return state;
    }
    QRect rect() const override
    {
        const QWidget *picker = button()->parentWidget();
        if (!picker)
            return QRect();
        // pos() is relative to the parent, so the parent maps it: a button at (100, 0) in a picker
        // whose corner is at (300, 200) on the screen gives (400, 200).
        return QRect(picker->mapToGlobal(button()->pos()), button()->size());
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &name) override
    {
        // The call comes straight from the accessibility client, not as a mouse or key event, so
        // the enabled state has to be checked here.
        if (name != pressAction() || !button()->isEnabled())
            return;
        // As the button key does: one press, one popup, whatever the toggle held.
        button()->FClickToggle = false;
        button()->Click();
    }
};

// The picker: an editable line of text, as for any line edit, with the button as its child.
class PickerAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface
{
public:
    explicit PickerAccessible(TCustomDatePicker *picker)
        : QAccessibleWidget(picker, QAccessible::EditableText)
    {
    }

    TCustomDatePicker *picker() const { return static_cast<TCustomDatePicker *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        // Only the value is the typed text; the name, description and the rest come from the base
        // class.
        if (t == QAccessible::Value)
            return picker()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value || picker()->isReadOnly()) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        picker()->setText(text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !picker()->isReadOnly();
        state.readOnly = picker()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // Index 0 belongs to the button and the base class's children follow, one place up: its child
    // 0 is child 1 here. childCount(), child() and indexOfChild() must keep the same shift.
    int childCount() const override { return 1 + QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return buttonInterface();
        return QAccessibleWidget::child(index - 1);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Without a button buttonInterface() is null, and a null child would compare equal to it
        // and be reported at index 0.
        if (child && child == buttonInterface())
            return 0;
        const int index = QAccessibleWidget::indexOfChild(child);
        // A child not found stays -1; shifted like the others it would become 0, the button's
        // index.
        return index < 0 ? -1 : index + 1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *button = buttonInterface();
        // Both the point and rect() are in screen coordinates. A hidden button can still have a
        // rectangle, so its state is asked before it may take the point.
        if (button && !button->state().invisible && button->rect().contains(x, y))
            return button;
        return QAccessibleWidget::childAt(x, y);
    }

    // Text
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, so any index but 0 leaves both offsets at 0.
        if (selectionIndex != 0 || !picker()->hasSelectedText())
            return;
        *startOffset = picker()->selectionStart();
        *endOffset = *startOffset + picker()->selectedText().size();
    }
    int selectionCount() const override { return picker()->hasSelectedText() ? 1 : 0; }
    // With room for one selection only, adding one replaces the one before.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            picker()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The line edit takes a start and a length, not two offsets: 3 to 5 becomes start 3,
        // length 2.
        if (selectionIndex == 0)
            picker()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return picker()->cursorPosition(); }
    void setCursorPosition(int position) override { picker()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        // Offsets in reverse must not reach mid(): 5 and 4 would give the length -1, which it
        // takes as the whole rest of the text.
        if (startOffset > endOffset)
            return QString();
        return picker()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return picker()->text().size(); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &point) const override
    {
        return picker()->cursorPositionAt(picker()->mapFromGlobal(point));
    }
    // A line edit scrolls to keep its cursor in view, so moving the cursor to the end of the
    // substring shows that end. The caret stays there afterwards.
    void scrollToSubstring(int, int endIndex) override { picker()->setCursorPosition(endIndex); }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        // The text has no attributes of its own: all of it is one run. A screen reader builds
        // the line it speaks from the runs and drops every character that no run holds (an
        // empty run, as QLineEdit's own, cost the last digit of the year).
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // Editing goes through the line edit, so the picker's own rules apply.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    // An empty range selects nothing and only moves the cursor to the offset, so the new text
    // replaces no character.
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // Read-only stops a line edit's user, not insert() called from code. deleteText() and
        // insertText() both come through here, so this one check covers all three.
        if (picker()->isReadOnly())
            return;
        // insert() replaces what is selected, hence the selection first: 0 to 2 of 03/15/2024 with
        // 04 gives 04/15/2024. An empty text just deletes the range.
        picker()->setSelection(startOffset, endOffset - startOffset);
        picker()->insert(text);
    }

private:
    // Null when the picker has no button, so callers check before use. Qt caches the interface per
    // object, and repeated queries return the same pointer; indexOfChild() relies on that when it
    // compares.
    QAccessibleInterface *buttonInterface() const
    {
        return picker()->FButton ? QAccessible::queryAccessibleInterface(picker()->FButton) : nullptr;
    }
};

QAccessibleInterface *pickerAccessibleFactory(const QString &className, QObject *object)
{
    // Qt asks with the object's own class name first and then with those of its base classes, so a
    // class derived from the picker gets this interface too. Qt's cache owns what is returned.
    if (className == QLatin1String("TCustomDatePicker")) {
        if (auto *picker = qobject_cast<TCustomDatePicker *>(object))
            return new PickerAccessible(picker);
    } else if (className == QLatin1String("TDateBtn")) {
        if (auto *button = qobject_cast<TDateBtn *>(object))
            return new DateButtonAccessible(button);
    }
    // Null tells Qt to go on looking, with other factories or the next base class.
    return nullptr;
}

} // namespace

void installPickerAccessibility()
{
    // A plain flag without a lock: calls are expected from one thread.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(pickerAccessibleFactory);
}

void releaseUnheardInterface(QObject *object)
{
    if (QAccessible::isActive())
        return;
    // The query builds an interface if none is cached, and it is then freed again. Deleting goes
    // by id through Qt's cache, which drops its entry as well; a plain delete would leave the
    // cache with a dangling pointer.
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace kr

#else

namespace kr {
// Without accessibility in Qt both functions remain as empty ones, so callers need no condition of
// their own.
void installPickerAccessibility() {}
void releaseUnheardInterface(QObject *) {}
} // namespace kr

#endif
