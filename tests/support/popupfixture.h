// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krcalendar.h"
#include "krdatepick.h"
#include "pickerbutton.h"
#include "testsupport.h"

#include <QtTest>
#include <functional>

namespace kr::test {

/// A shown, active 300 x 200 window at \a windowPos holding one picker at 49,55 (100 x 21),
/// laid out in \a direction: the set-up of the popup tests.
struct PopupFixture {
    QWidget window;
    TKRDatePicker *picker;
    explicit PopupFixture(Qt::LayoutDirection direction = Qt::LeftToRight, const QPoint &windowPos = QPoint(40, 40))
    {
        window.setLayoutDirection(direction);
        window.setGeometry(QRect(windowPos, QSize(300, 200)));
        picker = new TKRDatePicker(&window);
        picker->setGeometry(49, 55, 100, 21);
        window.show();
        window.activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(&window), "window did not become active");
    }
};

/// Clicks the picker's button and runs \a step inside the popup's modal loop; the popup is
/// cancelled with Escape afterwards unless the step closed it. Returns how many popups
/// appeared.
inline int withPopup(TKRDatePicker *picker, const std::function<void(TFKRCalendar *)> &step)
{
    int opened = 0;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *popup = qobject_cast<TFKRCalendar *>(modal)) {
            ++opened;
            step(popup);
            if (popup->isVisible())
                QTest::keyClick(popup->Cal1, Qt::Key_Escape);
        }
    });
    clickButton(picker);
    return opened;
}

} // namespace kr::test
