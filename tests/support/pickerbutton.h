// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krdatepick.h"

#include <QTest>

namespace kr::test {

/// The middle of the picker's drop-down button, in the picker's coordinates. The button has
/// no window: the mouse reaches it through the picker.
inline QPoint buttonCentre(const TCustomDatePicker *picker)
{
    return picker->FButton->geometry().center();
}

/// Clicks the picker's drop-down button as a user does: on the picker, where the button is.
inline void clickButton(TCustomDatePicker *picker, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(picker, button, Qt::NoModifier, buttonCentre(picker));
}

} // namespace kr::test
