// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krcalendar.h"
#include "krdatepick.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QtTest>

namespace kr::test {

/// A shown, active window holding a picker and a plain edit to move the focus to.
struct PickerWindow {
    QWidget window;
    TKRDatePicker *picker;
    QLineEdit *other;
    int exits = 0;
    QString textAtExit;

    PickerWindow()
    {
        window.resize(320, 200);
        picker = new TKRDatePicker(&window);
        picker->setObjectName(QStringLiteral("picker"));
        picker->setGeometry(49, 55, 100, 21);
        other = new QLineEdit(&window);
        other->setGeometry(49, 100, 100, 21);
        QObject::connect(picker, &kr::TCustomMaskEdit::OnExit, &window, [this] {
            ++exits;
            textAtExit = picker->Text();
        });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        picker->setFocus(Qt::OtherFocusReason);
    }

    /// Types \a keys into the picker as a person would.
    void type(const QString &keys) { QTest::keyClicks(picker, keys); }
    /// Activates the window again (a closed modal popup does not do it offscreen) and
    /// gives the picker the focus back.
    void reactivate()
    {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        picker->setFocus(Qt::ActiveWindowFocusReason);
    }
    /// Moves the focus on with Tab, then back to the picker with Backtab.
    void tabAwayAndBack()
    {
        QTest::keyClick(picker, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    }
};

/// Returns how many popups exist right now (shown or not yet freed).
inline int popupCount()
{
    int count = 0;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        count += qobject_cast<TFKRCalendar *>(window) ? 1 : 0;
    return count;
}

/// Counts the popups that appear while \a action runs, closing each with \a closeKey.
inline int popupsDuring(const std::function<void()> &action, Qt::Key closeKey = Qt::Key_Escape)
{
    int opened = 0;
    ModalDriver driver([&opened, closeKey](QWidget *modal) {
        if (auto *popup = qobject_cast<TFKRCalendar *>(modal)) {
            ++opened;
            QTest::keyClick(popup->Cal1, closeKey);
        }
    });
    action();
    return opened;
}

} // namespace kr::test
