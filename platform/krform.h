// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krkeys.h"
#include "krglobal.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QEventLoop;

namespace kr {

class HeldRepaint;

/// Results of a modal form.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

/// What closing a form does with it.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

/// A frameless form shown modally: ShowModal runs a nested loop until a non-zero
/// ModalResult is set and returns it. With KeyPreview, OnKeyDown sees every key before the
/// focused control, which still gets it unless the handler set the key to 0.
///
/// The form is a popup window (Qt::Popup) over its parent's window, not an application
/// modal dialog: only a popup can be placed next to its parent on Wayland and gets the
/// keyboard there. It holds mouse and keyboard while shown, like any drop-down, and a
/// click outside it closes it with mrCancel; that click does nothing else.
///
/// A close action of caFree never frees the form before whoever called ShowModal has
/// read it: a form closed from ShowModal stays alive and is freed by that caller (its
/// owner); a form closed while shown without ShowModal is deleted later, once.
class KRDATEPICK_EXPORT TForm : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool KeyPreview MEMBER KeyPreview)

public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    /// Shows the form modally and returns its ModalResult once one is set.
    int ShowModal();
    /// Returns the modal result; mrNone while the form is open.
    int ModalResult() const { return m_modalResult; }
    /// Stores \a result; a non-zero result closes the form shown by ShowModal.
    void SetModalResult(int result);

    /// Returns the form whose ShowModal runs innermost, or nullptr.
    static TForm *ShownModal();

    /// Returns whether the last close asked for the form to be freed (caFree).
    bool ReleaseRequested() const { return m_releaseRequested; }

    /// Whether OnKeyDown previews the keys of the focused control. Default false.
    bool KeyPreview = false;

    /// Form events that answer the form (one handler each): OnClose may change the close
    /// action, OnKeyDown may set the key to 0.
    std::function<void(TCloseAction &action)> OnClose;
    std::function<void(quint16 &key, TShiftState shift)> OnKeyDown;

    void done(int result) override;

Q_SIGNALS:
    /// Emitted as the form is shown, before it is painted: a handler may still size it.
    void OnShow();

public:
    void reject() override;
    void accept() override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    /// Children with the dynamic property "alClient" set fill the whole form.
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool previewKey(QKeyEvent *event);
    void alignClients();
    void focusFirstControl();
    void releaseHeldRepaint();

    QEventLoop *m_loop = nullptr;
    // While ShowModal holds back the repaint of the window under the form (until the
    // form's first frame).
    HeldRepaint *m_heldRepaint = nullptr;
    // Keys that arrive between closing and the end of ShowModal, handed on afterwards.
    QPointer<QObject> m_keysAfterClosing;
    TForm *m_outerModal = nullptr;
    int m_modalResult = mrNone;
    bool m_inShowModal = false;
    bool m_closing = false;
    bool m_releaseRequested = false;
};

/// Returns whether window positions are global screen coordinates. False on Wayland,
/// where a program knows only positions relative to its own windows.
KRDATEPICK_EXPORT bool globalWindowPositions();

} // namespace kr
