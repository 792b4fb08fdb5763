// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krmaskedit.h"

#include "krqtcompat.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <utility>
#include <vector>

namespace kr {

namespace {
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

// The date and time separators of a locale. A locale builds its format texts anew at every
// question, and every edit asks at construction: the answers are kept, per locale (a
// locale's formats stay what they are while the program runs).
struct Separators {
    QChar date;
    QChar time;
};

Separators separatorsOf(const QLocale &locale)
{
    static std::vector<std::pair<QLocale, Separators>> known;
    for (const auto &entry : known) {
        if (entry.first == locale)
            return entry.second;
    }
    const Separators found{separatorOf(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/')),
                           separatorOf(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'))};
    // A program uses a few locales; one that makes a new one for every edit is not
    // followed past a handful.
    if (known.size() < 8)
        known.emplace_back(locale, found);
    return found;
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

// A dialog's default button takes Enter only without modifiers (the keypad's Enter may
// carry its keypad flag); Shift+Enter and Ctrl+Enter stay with the control.
bool isPlainEnter(const QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    return modifiers == Qt::NoModifier || ((modifiers & Qt::KeypadModifier) && key == Qt::Key_Enter);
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
    const Separators separators = separatorsOf(locale());
    m_mask.setSeparators(separators.date, separators.time);
    // One connection for the mask and the subclasses: every connection costs each box
    // its own allocations.
    connect(this, &QLineEdit::textChanged, this, &TCustomMaskEdit::lineEditTextChanged);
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
        {
            const QScopedValueRollback<bool> writing(m_writing, true);
            setMaxLength(noLengthLimit);
        }
        m_hostLimit = -1;
        setWholeText(current);
        return;
    }
    const bool wasMasked = isMasked();
    m_hostLimit = -1;
    m_mask.setMask(mask);
    if (!wasMasked)
        m_mask.setText(current);
    showMask(caret);
}

QString TCustomMaskEdit::Text() const
{
    return isMasked() ? m_mask.text() : QLineEdit::text();
}

void TCustomMaskEdit::SetText(const QString &text)
{
    m_modified = false;
    if (!isMasked()) {
        setWholeText(text);
        return;
    }
    if (takeForeignText(text)) {
        m_modified = false;
        return;
    }
    m_mask.setText(text);
    showMask(m_mask.length());
}

void TCustomMaskEdit::setWholeText(const QString &text)
{
    const QScopedValueRollback<bool> writing(m_writing, true);
    // QLineEdit cuts a text to maxLength. That limit is the user's: raise it for this text
    // and keep the host's value for typing until the text is short enough for it again.
    if (text.size() > maxLength()) {
        if (m_hostLimit < 0 || maxLength() != m_raisedLimit)
            m_hostLimit = maxLength();
        m_raisedLimit = int(text.size());
        setMaxLength(m_raisedLimit);
    }
    QLineEdit::setText(text);
    followLineEdit(QLineEdit::text());
}

int TCustomMaskEdit::typingLimit() const
{
    return m_hostLimit >= 0 && maxLength() == m_raisedLimit ? m_hostLimit : maxLength();
}

bool TCustomMaskEdit::roomToType() const
{
    return QLineEdit::text().size() - selectedText().size() < typingLimit();
}

void TCustomMaskEdit::lineEditTextChanged(const QString &shown)
{
    followLineEdit(shown);
    textFollowed();
}

void TCustomMaskEdit::followLineEdit(const QString &shown)
{
    if (!isMasked()) {
        if (m_hostLimit < 0)
            return;
        // The host set a limit of its own meanwhile, or the text fits the host's again.
        if (maxLength() != m_raisedLimit) {
            m_hostLimit = -1;
        } else if (shown.size() <= m_hostLimit) {
            const int limit = m_hostLimit;
            m_hostLimit = -1;
            const QScopedValueRollback<bool> writing(m_writing, true);
            setMaxLength(limit);
        }
        return;
    }
    if (m_writing)
        return;
    // A QLineEdit call changed the shown text behind the mask's back (setText, clear,
    // insert, backspace, a delegate): lay what it left into the mask.
    const QString before = m_mask.displayText();
    if (maxLength() < m_mask.length() && before.startsWith(shown)) {
        // A lower maxLength cut the shown text; the mask keeps its own length.
        showMask(cursorPosition());
        return;
    }
    if (shown == before)
        return;
    m_modified = false;
    const int common = int(qMin(shown.size(), before.size()));
    int prefix = 0;
    while (prefix < common && shown.at(prefix) == before.at(prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < common - prefix && shown.at(shown.size() - 1 - suffix) == before.at(before.size() - 1 - suffix))
        ++suffix;
    if (shown.size() < before.size() && prefix + suffix == shown.size()) {
        // Characters removed (backspace, del, clear): their positions become empty, as the
        // mask's own Backspace and Delete leave them.
        m_mask.clearRange(prefix, int(before.size()) - suffix);
        showMask(prefix);
        return;
    }
    if (takeForeignText(shown)) {
        m_modified = false;
        return;
    }
    m_mask.setText(shown);
    showMask(cursorPosition());
}

QString TCustomMaskEdit::CompactText() const
{
    return isMasked() ? m_mask.compactText() : QLineEdit::text();
}

QString TCustomMaskEdit::CompactTextIn(const QString &mask) const
{
    if (mask == m_mask.mask() || mask.isEmpty())
        return CompactText();
    MaskEngine probe = m_mask;
    probe.setMask(mask);
    if (!isMasked())
        probe.setText(Text());
    return probe.compactText();
}

bool TCustomMaskEdit::takeRefusedCharacter(QChar)
{
    return false;
}

bool TCustomMaskEdit::takeForeignText(const QString &)
{
    return false;
}

void TCustomMaskEdit::retypeInMask(const QString &mask, const QString &text, int caret)
{
    if (mask.isEmpty() || !isMasked())
        return;
    m_mask.setMask(mask);
    m_mask.setText(text);
    m_modified = true;
    showMask(caret);
}

void TCustomMaskEdit::resetEscape()
{
    m_textAtEntry = Text();
    m_maskAtEntry = m_mask.mask();
    m_modified = false;
}

int TCustomMaskEdit::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TCustomMaskEdit::showMask(int caret)
{
    const QScopedValueRollback<bool> writing(m_writing, true);
    // The mask limits the length to its own.
    const int limit = qMax(1, m_mask.length());
    if (maxLength() != limit)
        setMaxLength(limit);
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
        m_modified = true;
        Key = 0;
        break;
    case VK::Delete:
        if (isReadOnly() || Shift != 0)
            break;
        if (hasSelectedText())
            eraseSelection();
        else
            showMask(m_mask.deleteChar(caret));
        m_modified = true;
        Key = 0;
        break;
    case VK::Escape:
        // The masked edit's own undo: back to the text the box took the focus with, in the
        // mask it had then (typing may have moved the text into another one).
        if (!m_modified || Shift != 0)
            break;
        if (!m_maskAtEntry.isEmpty() && m_maskAtEntry != m_mask.mask())
            m_mask.setMask(m_maskAtEntry);
        m_mask.setText(m_textAtEntry);
        m_modified = false;
        showMask(m_mask.length());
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
    if (code == KeyChar::Copy || code == KeyChar::Paste || code == KeyChar::Cut)
        return;
    if (!isReadOnly()) {
        if (code == KeyChar::Backspace) {
            showMask(m_mask.backspace(cursorPosition()));
            m_modified = true;
        } else if (code >= 32) {
            if (hasSelectedText())
                eraseSelection();
            const int caret = m_mask.typeChar(cursorPosition(), Key);
            if (caret >= 0) {
                showMask(caret);
                m_modified = true;
            } else if (!takeRefusedCharacter(Key)) {
                QApplication::beep();
            }
        }
    }
    Key = QChar();
}

void TCustomMaskEdit::DoEnter()
{
    Q_EMIT OnEnter();
}

void TCustomMaskEdit::CMExit()
{
    Q_EMIT OnExit();
}

bool TCustomMaskEdit::formTakesKey(QKeyEvent *event)
{
    QWidget *form = window();
    if (isPlainEnter(event)) {
        QPushButton *button = defaultButtonOf(form);
        if (!button)
            return false;
        // A dialog clicks its default button itself once the key reaches it; other
        // windows have no such handling, so the button is clicked here.
        if (!qobject_cast<QDialog *>(form))
            button->click();
        return true;
    }
    // Escape is the masked edit's own while its text was changed (see KeyDown).
    return event->matches(QKeySequence::Cancel) && qobject_cast<QDialog *>(form) != nullptr
        && !(isMasked() && m_modified);
}

void TCustomMaskEdit::keyPressEvent(QKeyEvent *event)
{
    if (formTakesKey(event)) {
        event->ignore();
        return;
    }
    // Every key runs KeyDown, also those a date box has no use for ('/', Shift alone).
    // A handler may run a nested loop (a message box, a popup) in which the host deletes the
    // box: the rest of the key is then nobody's.
    const QPointer<TCustomMaskEdit> alive(this);
    quint16 key = virtualKey(event->key(), event->modifiers());
    KeyDown(key, shiftState(event->modifiers()));
    if (!alive)
        return;
    if (key == 0) {
        event->accept();
        return;
    }

    // The clipboard shortcuts travel as their control characters, like typed ones.
    QChar ch;
    if (event->matches(QKeySequence::Copy))
        ch = QChar(char16_t(KeyChar::Copy));
    else if (event->matches(QKeySequence::Paste))
        ch = QChar(char16_t(KeyChar::Paste));
    else if (event->matches(QKeySequence::Cut))
        ch = QChar(char16_t(KeyChar::Cut));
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
    {
        const QScopedValueRollback<bool> writing(m_writing, m_writing || isMasked());
        QLineEdit::keyPressEvent(event);
    }
    if (isMasked() && QLineEdit::text() != shown)
        showMask(cursorPosition());
}

void TCustomMaskEdit::handleCharacter(QKeyEvent *event, QChar ch)
{
    const QChar typed = ch;
    const QPointer<TCustomMaskEdit> alive(this);
    KeyPress(ch);
    if (!alive)
        return;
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
    case KeyChar::Copy:
        copyText();
        return;
    case KeyChar::Cut:
        cutText();
        return;
    case KeyChar::Paste:
        pasteText();
        return;
    case KeyChar::Backspace:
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
    if (!isReadOnly() && !isMasked() && roomToType())
        insert(QString(ch));
}

bool TCustomMaskEdit::feedText(const QString &text)
{
    if (isReadOnly())
        return true;
    if (isMasked() && hasSelectedText())
        eraseSelection();
    const QPointer<TCustomMaskEdit> alive(this);
    for (const QChar c : text) {
        QChar key = c;
        KeyPress(key);
        if (!alive)
            return false;
        if (!key.isNull() && key.unicode() >= 32 && !isMasked() && roomToType())
            insert(QString(key));
    }
    return true;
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
    m_modified = true;
    showMask(from);
}

void TCustomMaskEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!isFocusMoveToOtherControl(event->reason()))
        return;
    resetEscape();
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
    const QPoint pos = eventPosition(event);
    setCursorPosition(cursorPositionAt(pos));
    if (!feedText(event->mimeData()->text()))
        return;
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void TCustomMaskEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle click's selection paste (X11) would insert behind the filter and the mask.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        pasteSelection();
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TCustomMaskEdit::pasteSelection()
{
    if (isReadOnly())
        return;
    deselect();
    feedText(QApplication::clipboard()->text(QClipboard::Selection));
}

void TCustomMaskEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Composed text enters as typed characters; the preedit string is not shown.
    feedText(event->commitString());
    event->accept();
}

} // namespace kr
