// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "testsupport.h"

#include <QMessageBox>
#include <functional>

namespace kr::test {

/// While it lives, answers every real message box that appears: records its text, runs
/// \a whileShown (a host deleting things inside the box's loop, say), then presses Return on
/// the box as a user would. The library's own box is shown, with its nested event loop:
/// nothing is captured behind its back.
class MessageBoxes
{
public:
    explicit MessageBoxes(std::function<void()> whileShown = {})
        : m_driver([this, whileShown](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            texts << box->text();
            QPointer<QMessageBox> guard(box);
            if (whileShown)
                whileShown();
            if (guard)
                QTest::keyClick(guard, Qt::Key_Return);
        })
    {
    }

    /// The texts of the boxes shown so far, in order.
    QStringList texts;

private:
    ModalDriver m_driver;
};

} // namespace kr::test
