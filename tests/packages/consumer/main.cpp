// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// Creates a date picker from the installed library and checks what a program relies on:
// the published defaults, the default skin from the library's own resources and the date
// text. Prints what it found; exits with 1 when anything differs.
#include <krdatepick.h>

#include <QApplication>
#include <QPixmap>
#include <QTextStream>
#include <dlfcn.h>

namespace {
int failures = 0;

template <class T>
void expect(QTextStream &out, const char *what, const T &actual, const T &expected)
{
    const bool ok = actual == expected;
    out << (ok ? "ok   " : "FAIL ") << what << '\n';
    if (!ok)
        ++failures;
}

// The file the code at \a address was loaded from. A function's address, not a data
// object's: a consumer built without -fPIC (Qt 6.8 asks for none) holds copies of the data
// objects it refers to, such as staticMetaObject, in its own executable.
QString moduleOf(const void *address)
{
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fname ? QString::fromLocal8Bit(info.dli_fname)
                                                    : QStringLiteral("unknown");
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);

    TKRDatePicker picker;
    out << "picker from " << moduleOf(reinterpret_cast<const void *>(&kr::EncodeDate)) << '\n';
    expect(out, "size 100 x 21", picker.size(), QSize(100, 21));
    expect(out, "CutYear 30", int(picker.CutYear), 30);
    expect(out, "Separator '/'", picker.Separator, QChar(QLatin1Char('/')));
    expect(out, "DateFormat mmddyyyy", picker.DateFormat, TCustomDatePicker::mmddyyyy);
    expect(out, "ButtonKey F4", picker.ButtonKey, TCustomDatePicker::F4);
    expect(out, "default skin 100 x 100", picker.Skin.size(), QSize(100, 100));
    expect(out, "CutYear property", picker.property("CutYear").toInt(), 30);
    // The library carries the unit's pictures: the skin above and the palette picture.
    expect(out, "palette picture 24 x 24", QPixmap(QStringLiteral(":/krdatepick/TKRDATEPICKER")).size(),
           QSize(24, 24));

    picker.SetDate(kr::EncodeDate(2026, 2, 21));
    expect(out, "date text", picker.Text(), QStringLiteral("2/21/2026"));
    picker.SetMasked(true);
    expect(out, "full-date mask", picker.EditMask(), QStringLiteral("!99/99/9999;1;_"));

    out << (failures ? "consumer: failed\n" : "consumer: all defaults as expected\n");
    return failures ? 1 : 0;
}
