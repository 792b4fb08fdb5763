// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krglobal.h"

#include <QString>
#include <functional>

namespace kr {

using MessageHandler = std::function<void(const QString &text)>;

/// Shows \a text to the user and returns when the user has closed it. By default a modal
/// message box with an OK button; a host program or a test may replace the handler.
KRDATEPICK_EXPORT void ShowMessage(const QString &text);

/// Shows \a text in a modal message box with an OK button, titled with the application
/// name, over the active window; returns when it is closed. What ShowMessage does without a
/// handler, for handlers that only add to it.
KRDATEPICK_EXPORT void showMessageBox(const QString &text);

/// Installs \a handler for ShowMessage and returns the previous one; an empty handler
/// restores the message box.
KRDATEPICK_EXPORT MessageHandler setMessageHandler(MessageHandler handler);

} // namespace kr
