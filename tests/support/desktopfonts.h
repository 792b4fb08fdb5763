// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

// The text fonts desktops use, for checks whose outcome depends on a font's shapes.

#include <QFont>
#include <QFontInfo>
#include <QStringList>

namespace kr::test {

/// The machine's default font (an empty name), then DejaVu Sans (Debian's default), Liberation
/// Sans (Arial's metrics) and Noto Sans (the default of many desktops). tools/install-deps.sh
/// installs all three.
inline QStringList desktopFontFamilies()
{
    return {QString(), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans")};
}

/// True when asking for \a family gives that family (it is installed).
inline bool hasFontFamily(const QString &family)
{
    return QFontInfo(QFont(family)).family() == family;
}

} // namespace kr::test
