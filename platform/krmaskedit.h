// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krkeys.h"
#include "krglobal.h"
#include "krmaskengine.h"

#include <QLineEdit>
#include <functional>

namespace kr {

/// A line edit with an edit mask of its own (see MaskEngine) and the handler order of the
/// class library's masked edit: every key runs KeyDown, every character KeyPress, focus
/// entry DoEnter and focus loss to another control CMExit. Subclasses override these,
/// call the inherited handler first (CMExit last) and never need Qt's event plumbing.
///
/// Every way text enters the box (typing, paste by key, menu or middle click, drag and
/// drop, input methods) passes KeyPress character by character, so one filter governs them
/// all. QLineEdit's own text calls (setText, clear, insert, undo, a delegate writing the
/// text) are followed: with a mask their result is laid into it, so the mask, Text() and
/// what is shown always agree. QLineEdit::text() is what is shown: the blank character in
/// empty positions; Text() and the text property hold blanks there.
///
/// maxLength limits what the user types; what the program writes (SetText) is written
/// whole.
class KRDATEPICK_EXPORT TCustomMaskEdit : public QLineEdit
{
    Q_OBJECT
    // The box's text and Qt's own input mask are run-time state, never stored with a form.
    // USER: item delegates and data-widget mappers read and write the text through it.
    Q_PROPERTY(QString text READ Text WRITE SetText STORED false DESIGNABLE false USER true)
    Q_PROPERTY(QString inputMask READ inputMask WRITE setInputMask STORED false DESIGNABLE false)
    Q_PROPERTY(bool AutoSelect MEMBER AutoSelect)

public:
    explicit TCustomMaskEdit(QWidget *parent = nullptr);
    ~TCustomMaskEdit() override;

    /// Returns the edit mask; empty when the box has none.
    QString EditMask() const { return m_mask.mask(); }
    /// Sets the edit mask and lays the current text into it. Setting the mask already set
    /// changes nothing; a mask limits the length to its own; the empty mask lifts the limit.
    void SetEditMask(const QString &mask);

    /// Returns the text as a program reads it: with a mask, the separators and a blank for
    /// each empty position.
    QString Text() const;
    /// Replaces the text; with a mask the text is laid into it.
    void SetText(const QString &text);

    /// Selects the whole text.
    void SelectAll() { selectAll(); }
    /// Returns the caret position (the start of the selection, if any).
    int SelStart() const;
    /// Places the caret at \a pos with nothing selected.
    void SetSelStart(int pos) { setCursorPosition(pos); }

    /// Whether focus entry selects the whole text. Default true.
    bool AutoSelect = true;

    /// Host events that answer the box (one handler each), raised by the inherited
    /// handlers: OnKeyDown may set the key to 0 and OnKeyPress may change or drop (set to 0)
    /// the character.
    std::function<void(quint16 &key, TShiftState shift)> OnKeyDown;
    std::function<void(QChar &key)> OnKeyPress;

Q_SIGNALS:
    /// Emitted by DoEnter, when the box receives the focus from another control.
    void OnEnter();
    /// Emitted by CMExit, when the focus moves from the box to another control.
    void OnExit();

protected:
    /// Raises OnKeyDown; with a mask, handles the mask's editing keys (Backspace, Delete and
    /// the plain caret moves) and sets \a Key to 0 for them. Escape, while the masked text
    /// was changed since the box took the focus, restores the text and mask it held then
    /// (and is kept from the dialog); the next Escape goes on as usual.
    virtual void KeyDown(quint16 &Key, TShiftState Shift);
    /// Raises OnKeyPress; with a mask, places the character into the mask or refuses it and
    /// sets \a Key to 0, leaving only the clipboard characters Ctrl+C, Ctrl+V and Ctrl+X.
    virtual void KeyPress(QChar &Key);
    /// Raises OnEnter. Runs when the box receives the focus from another control.
    virtual void DoEnter();
    /// Raises OnExit. Runs when the focus moves from the box to another control of its
    /// window, not when a popup, a dialog or another window takes the activation.
    virtual void CMExit();

    /// Returns the text with the mask's empty positions left out (the plain text when
    /// there is no mask).
    QString CompactText() const;
    /// Returns the digits and separators of the text once SetEditMask(\a mask) has laid it
    /// into \a mask, empty positions left out, changing nothing. Without a mask they are
    /// the ones there now (the text itself keeps its empty positions as blanks).
    QString CompactTextIn(const QString &mask) const;
    /// Called with a character the mask refused as the user typed it (a paste included);
    /// returns whether the subclass took it. Default: not taken, the box beeps.
    virtual bool takeRefusedCharacter(QChar character);
    /// Called with a text a program puts into the masked box (SetText, the text property,
    /// QLineEdit's setText or insert); returns whether the subclass laid it into a mask
    /// itself. Default: not taken, the text is laid into the mask as it stands.
    virtual bool takeForeignText(const QString &text);
    /// Puts \a text into the box in \a mask, as part of the user's typing (Escape goes back
    /// to the mask and text the box took the focus with), the caret at \a caret. Only from
    /// one mask to another.
    void retypeInMask(const QString &mask, const QString &text, int caret);
    /// What the box holds now becomes what Escape goes back to: a program's change of the
    /// mask is no edit of the user's.
    void resetEscape();
    /// Called at every change of the line edit's text, once the mask has followed it (in the
    /// order a textChanged connection made after the mask's would run). Subclasses react to
    /// the change here rather than through a connection of their own. Default: nothing.
    virtual void textFollowed() {}

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool isMasked() const { return m_mask.isActive(); }
    bool formTakesKey(QKeyEvent *event);
    void handleCharacter(QKeyEvent *event, QChar ch);
    void insertCharacter(QChar ch);
    /// Types \a text character by character; false when a handler deleted the box meanwhile.
    bool feedText(const QString &text);
    void copyText();
    void cutText();
    void pasteText();
    void eraseSelection();
    void showMask(int caret);
    void setWholeText(const QString &text);
    void followLineEdit(const QString &shown);
    void lineEditTextChanged(const QString &shown);
    int typingLimit() const;
    bool roomToType() const;
    void pasteSelection();

    MaskEngine m_mask;
    // True while this class writes the line edit itself, so followLineEdit leaves it be.
    bool m_writing = false;
    // The masked text was changed by the user since the box took the focus (Escape undoes).
    bool m_modified = false;
    QString m_textAtEntry;
    QString m_maskAtEntry;
    // The host's maxLength while a longer text the program wrote raised it (-1: none).
    int m_hostLimit = -1;
    int m_raisedLimit = -1;
};

} // namespace kr
