// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krmaskedit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>

namespace kr {

namespace {
constexpr ushort ctrlC = 3;
constexpr ushort ctrlV = 22;
constexpr ushort ctrlX = 24;
constexpr ushort charBackspace = 8;
constexpr int noLengthLimit = 32767; // QLineEdit's "unlimited"

// The separator the locale writes between date (or time) parts, or the fallback.
QChar separatorOf(const QString &format, QChar fallback)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && !c.isLetterOrNumber() && !c.isSpace())
            return c;
    }
    return fallback;
}

bool isFocusMoveToOtherControl(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// The standard context menu's editing actions. Qt 5 and early Qt 6 leave them unnamed:
// recognise them by their text (translated in QLineEdit's context, as Qt adds them) and
// give them the names later Qt versions use.
QString editActionName(QAction *action)
{
    if (!action->objectName().isEmpty())
        return action->objectName();
    static const struct
    {
        const char *text;
        const char *name;
    } known[] = {
        { QT_TRANSLATE_NOOP("QLineEdit", "&Undo"), "edit-undo" },
        { QT_TRANSLATE_NOOP("QLineEdit", "&Redo"), "edit-redo" },
        { QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"), "edit-cut" },
        { QT_TRANSLATE_NOOP("QLineEdit", "&Copy"), "edit-copy" },
        { QT_TRANSLATE_NOOP("QLineEdit", "&Paste"), "edit-paste" },
        { QT_TRANSLATE_NOOP("QLineEdit", "Delete"), "edit-delete" },
        { QT_TRANSLATE_NOOP("QLineEdit", "Select All"), "select-all" },
    };
    // The text may carry the shortcut after a tab.
    const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    for (const auto &entry : known) {
        if (text == QLineEdit::tr(entry.text)) {
            action->setObjectName(QLatin1String(entry.name));
            break;
        }
    }
    return action->objectName();
}

QPushButton *defaultButtonOf(QWidget *window)
{
    const auto buttons = window->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->isDefault() && button->isVisible() && button->isEnabled())
            return button;
    }
    return nullptr;
}
} // namespace

TCustomMaskEdit::TCustomMaskEdit(QWidget *parent)
    : QLineEdit(parent)
{
    const QLocale loc = locale();
    m_mask.setSeparators(separatorOf(loc.dateFormat(QLocale::ShortFormat), QLatin1Char('/')),
                         separatorOf(loc.timeFormat(QLocale::ShortFormat), QLatin1Char(':')));
}

TCustomMaskEdit::~TCustomMaskEdit() = default;

void TCustomMaskEdit::SetEditMask(const QString &mask)
{
    if (mask == m_mask.mask())
        return;
    const QString current = Text();
    const int caret = cursorPosition();
    if (mask.isEmpty()) {
        m_mask.setMask(QString());
        setMaxLength(noLengthLimit);
        QLineEdit::setText(current);
        return;
    }
    const bool wasMasked = isMasked();
    m_mask.setMask(mask);
    if (!wasMasked)
        m_mask.setText(current);
    setMaxLength(qMax(1, m_mask.length()));
    showMask(caret);
}

QString TCustomMaskEdit::Text() const
{
    return isMasked() ? m_mask.text() : QLineEdit::text();
}

void TCustomMaskEdit::SetText(const QString &text)
{
    if (!isMasked()) {
        QLineEdit::setText(text);
        return;
    }
    m_mask.setText(text);
    showMask(m_mask.length());
}

QString TCustomMaskEdit::CompactText() const
{
    return isMasked() ? m_mask.compactText() : QLineEdit::text();
}

int TCustomMaskEdit::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TCustomMaskEdit::showMask(int caret)
{
    QLineEdit::setText(m_mask.displayText());
    setCursorPosition(qBound(0, caret, m_mask.length()));
}

void TCustomMaskEdit::KeyDown(quint16 &Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(Key, Shift);
    if (!isMasked() || Key == 0)
        return;
    const int caret = cursorPosition();
    switch (Key) {
    case VK::Back:
        if (isReadOnly())
            break;
        if (hasSelectedText())
            eraseSelection();
        else
            showMask(m_mask.backspace(caret));
        Key = 0;
        break;
    case VK::Delete:
        if (isReadOnly() || Shift != 0)
            break;
        if (hasSelectedText())
            eraseSelection();
        else
            showMask(m_mask.deleteChar(caret));
        Key = 0;
        break;
    case VK::Left:
    case VK::Right:
    case VK::Home:
    case VK::End:
        // Selection-extending moves stay with the line edit.
        if (Shift != 0)
            break;
        if (Key == VK::Left)
            setCursorPosition(hasSelectedText() ? selectionStart() : m_mask.caretLeft(caret));
        else if (Key == VK::Right)
            setCursorPosition(hasSelectedText() ? selectionEnd() : m_mask.caretRight(caret));
        else
            setCursorPosition(Key == VK::Home ? 0 : m_mask.length());
        Key = 0;
        break;
    default:
        break;
    }
}

void TCustomMaskEdit::KeyPress(QChar &Key)
{
    if (OnKeyPress)
        OnKeyPress(Key);
    if (!isMasked() || Key.isNull())
        return;
    const ushort code = Key.unicode();
    if (code == ctrlC || code == ctrlV || code == ctrlX)
        return;
    if (!isReadOnly()) {
        if (code == charBackspace) {
            showMask(m_mask.backspace(cursorPosition()));
        } else if (code >= 32) {
            if (hasSelectedText())
                eraseSelection();
            const int caret = m_mask.typeChar(cursorPosition(), Key);
            if (caret >= 0)
                showMask(caret);
            else
                QApplication::beep();
        }
    }
    Key = QChar();
}

void TCustomMaskEdit::DoEnter()
{
    if (OnEnter)
        OnEnter();
}

void TCustomMaskEdit::CMExit()
{
    if (OnExit)
        OnExit();
}

bool TCustomMaskEdit::formTakesKey(QKeyEvent *event)
{
    const int key = event->key();
    QWidget *form = window();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QPushButton *button = defaultButtonOf(form);
        if (!button)
            return false;
        // A dialog clicks its default button itself once the key reaches it; other
        // windows have no such handling, so the button is clicked here.
        if (!qobject_cast<QDialog *>(form))
            button->click();
        return true;
    }
    return key == Qt::Key_Escape && qobject_cast<QDialog *>(form) != nullptr;
}

void TCustomMaskEdit::keyPressEvent(QKeyEvent *event)
{
    if (formTakesKey(event)) {
        event->ignore();
        return;
    }
    quint16 key = virtualKey(event->key());
    if (key != 0) {
        KeyDown(key, shiftState(event->modifiers()));
        if (key == 0) {
            event->accept();
            return;
        }
    }

    // The clipboard shortcuts travel as their control characters, like typed ones.
    QChar ch;
    if (event->matches(QKeySequence::Copy))
        ch = QChar(ctrlC);
    else if (event->matches(QKeySequence::Paste))
        ch = QChar(ctrlV);
    else if (event->matches(QKeySequence::Cut))
        ch = QChar(ctrlX);
    else if (!event->text().isEmpty() && !(event->modifiers() & Qt::ControlModifier))
        ch = event->text().at(0);
    // X11 gives the Delete key the text U+007F; it types no character.
    if (ch == QChar(0x7f))
        ch = QChar();
    if (!ch.isNull()) {
        handleCharacter(event, ch);
        return;
    }

    // Everything else is the line edit's own: caret moves, selection, undo. With a mask,
    // anything that changed the shown text is undone by showing the mask again.
    const QString shown = QLineEdit::text();
    QLineEdit::keyPressEvent(event);
    if (isMasked() && QLineEdit::text() != shown)
        showMask(cursorPosition());
}

void TCustomMaskEdit::handleCharacter(QKeyEvent *event, QChar ch)
{
    const QChar typed = ch;
    KeyPress(ch);
    const bool confirmKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Escape;
    if (ch.isNull()) {
        // A dropped Enter or Escape still goes on to the form, as in any line edit.
        if (confirmKey)
            event->ignore();
        else
            event->accept();
        return;
    }
    switch (ch.unicode()) {
    case ctrlC:
        copyText();
        return;
    case ctrlX:
        cutText();
        return;
    case ctrlV:
        pasteText();
        return;
    case charBackspace:
        if (!isReadOnly())
            QLineEdit::backspace();
        return;
    default:
        break;
    }
    if (ch.unicode() < 32) {
        if (ch == typed)
            QLineEdit::keyPressEvent(event);
        return;
    }
    insertCharacter(ch);
}

void TCustomMaskEdit::insertCharacter(QChar ch)
{
    // With a mask, KeyPress has already placed the character.
    if (!isReadOnly() && !isMasked())
        insert(QString(ch));
}

void TCustomMaskEdit::feedText(const QString &text)
{
    if (isReadOnly())
        return;
    if (isMasked() && hasSelectedText())
        eraseSelection();
    for (const QChar c : text) {
        QChar key = c;
        KeyPress(key);
        if (!key.isNull() && key.unicode() >= 32 && !isMasked())
            insert(QString(key));
    }
}

void TCustomMaskEdit::copyText()
{
    if (hasSelectedText() && echoMode() == Normal)
        QApplication::clipboard()->setText(isMasked() ? Text().mid(selectionStart(), selectedText().size())
                                                      : selectedText());
}

void TCustomMaskEdit::cutText()
{
    if (isReadOnly() || !hasSelectedText())
        return;
    copyText();
    if (isMasked())
        eraseSelection();
    else
        del();
}

void TCustomMaskEdit::pasteText()
{
    feedText(QApplication::clipboard()->text());
}

void TCustomMaskEdit::eraseSelection()
{
    const int from = selectionStart();
    m_mask.clearRange(from, from + selectedText().size());
    showMask(from);
}

void TCustomMaskEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!isFocusMoveToOtherControl(event->reason()))
        return;
    // QLineEdit selects only on keyboard focus; a click keeps the caret where it lands.
    if (event->reason() != Qt::MouseFocusReason) {
        if (AutoSelect)
            selectAll();
        else if (hasSelectedText())
            deselect();
    }
    DoEnter();
}

void TCustomMaskEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (isFocusMoveToOtherControl(event->reason()))
        CMExit();
}

void TCustomMaskEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // Route the editing actions through the same paths as their keys.
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        const QString name = editActionName(action);
        if (name == QLatin1String("edit-paste")) {
            action->disconnect();
            connect(action, &QAction::triggered, this, &TCustomMaskEdit::pasteText);
        } else if (name == QLatin1String("edit-cut")) {
            action->disconnect();
            connect(action, &QAction::triggered, this, &TCustomMaskEdit::cutText);
        } else if (name == QLatin1String("edit-copy")) {
            action->disconnect();
            connect(action, &QAction::triggered, this, &TCustomMaskEdit::copyText);
        } else if (isMasked() && (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo"))) {
            action->setEnabled(false);
        } else if (isMasked() && name == QLatin1String("edit-delete")) {
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] {
                if (!isReadOnly() && hasSelectedText())
                    eraseSelection();
            });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TCustomMaskEdit::dropEvent(QDropEvent *event)
{
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QPoint pos = event->position().toPoint();
#else
    const QPoint pos = event->pos();
#endif
    setCursorPosition(cursorPositionAt(pos));
    feedText(event->mimeData()->text());
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void TCustomMaskEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Composed text enters as typed characters; the preedit string is not shown.
    feedText(event->commitString());
    event->accept();
}

} // namespace kr
