// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

// The one place every test binary's environment is pinned. CTest adds the rest (offscreen
// platform, C.UTF-8, no high-DPI scaling) through each test's environment.

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QTest>

namespace kr::test {

/// Pins what every test relies on, for the whole binary: the C locale (day and month names,
/// digits), and an application that stays when its last window closes (tests open and
/// close many windows, message boxes and popups in turn).
inline void pinEnvironment()
{
    QLocale::setDefault(QLocale::c());
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace kr::test

/// QTEST_MAIN with the pinned environment.
#define KR_TEST_MAIN(TestObject)                                                                                       \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        kr::test::pinEnvironment();                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

/// QTEST_GUILESS_MAIN with the pinned environment, for tests of code without widgets.
#define KR_TEST_GUILESS_MAIN(TestObject)                                                                               \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QCoreApplication app(argc, argv);                                                                              \
        kr::test::pinEnvironment();                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

/// QTEST_APPLESS_MAIN with the pinned locale, for code that needs no application object.
#define KR_TEST_APPLESS_MAIN(TestObject)                                                                               \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        kr::test::pinEnvironment();                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

/// QSKIP with a message only. Qt declares QSKIP(statement, ...): leaving the second argument
/// out altogether is a C++20 extension, which clang 19 reports under -pedantic.
#define KR_SKIP(message) QSKIP(message, )
