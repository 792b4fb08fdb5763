// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The run-time library: the picker and popup units are linked in whole from the
// component objects; this unit only names the library's version.
#include "krglobal.h"

extern "C" KRDATEPICK_EXPORT const char *krdatepick4_version()
{
    return "1.0.0";
}
