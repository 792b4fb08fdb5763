// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The run-time library: the picker and popup units are linked in whole from the
// component objects; this unit only names the library's version, given by the build.
#include "krglobal.h"

extern "C" KRDATEPICK_EXPORT const char *krdatepick4_version()
{
    return KRDATEPICK_VERSION_STRING;
}
