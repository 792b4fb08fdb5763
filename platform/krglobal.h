// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include <QtGlobal>

// The component units are compiled into every module that holds them; a program that
// links the run-time library imports them from there.
#if defined(KRDATEPICK_BUILDING)
#define KRDATEPICK_EXPORT Q_DECL_EXPORT
#else
#define KRDATEPICK_EXPORT Q_DECL_IMPORT
#endif
