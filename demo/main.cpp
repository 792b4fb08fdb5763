// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// PickerDemo: four date pickers with different buttons, masks, date formats and skins.
//   PickerDemo                  shows the window
//   PickerDemo --trace          shows it and prints what happens to the pickers (trace.cpp)
//   PickerDemo --render FILE    renders the window to FILE and exits
//   PickerDemo --screenshot DIR writes DIR/demo.png and, with each picker's popup open,
//                               DIR/demo-popup1.png .. DIR/demo-popup4.png, and exits
#include "krform.h"
#include "krgraphics.h"
#include "mainform.h"
#include "trace.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <memory>

namespace {
bool saveImage(const QImage &image, const QString &file)
{
    if (image.isNull() || !image.save(file, "PNG")) {
        std::fprintf(stderr, "PickerDemo: cannot write %s\n", qPrintable(QDir::toNativeSeparators(file)));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(QDir::toNativeSeparators(file)));
    std::fflush(stdout);
    return true;
}

// Returns the window with the picker's popup open over it, on a canvas big enough for
// both: the popup hangs below the picker's right edge and may reach past the window.
QImage composeWithPopup(TForm1 &form, kr::TForm &popup)
{
    const QPixmap window = form.grab();
    const QPixmap calendar = popup.grab();
    const QRect windowRect(QPoint(0, 0), form.size());
    const QRect popupRect(popup.geometry().topLeft() - form.mapToGlobal(QPoint(0, 0)), popup.size());
    const QRect canvas = windowRect.united(popupRect);
    const qreal ratio = window.devicePixelRatio();

    QImage image(canvas.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // Where the window does not reach, a plain desktop, so the window's edge shows.
    image.fill(QColor(0x5a, 0x6e, 0x82));
    QPainter painter(&image);
    painter.translate(-canvas.topLeft());
    painter.drawPixmap(windowRect.topLeft(), window);
    painter.drawPixmap(popupRect.topLeft(), calendar);
    return image;
}

// Opens the picker's popup the way its button does and returns the composed picture.
// The button runs the popup's modal loop, so the picture is taken and the popup closed
// from inside that loop.
QImage shotWithPopup(TForm1 &form, TKRDatePicker *picker)
{
    QImage shot;
    QTimer poll;
    int attempts = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        kr::TForm *popup = kr::TForm::ShownModal();
        if (!popup || !popup->isVisible()) {
            if (++attempts > 300)
                poll.stop();
            return;
        }
        poll.stop();
        shot = composeWithPopup(form, *popup);
        popup->SetModalResult(kr::mrCancel);
    });
    poll.start(10);
    picker->FButton->FClickToggle = false;
    picker->FButton->Click();
    return shot;
}

int writeScreenshots(TForm1 &form, const QString &dir)
{
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "PickerDemo: cannot create %s\n", qPrintable(QDir::toNativeSeparators(dir)));
        return 1;
    }
    const QDir out(dir);
    if (!saveImage(form.grab().toImage(), out.filePath(QStringLiteral("demo.png"))))
        return 1;
    const QList<TKRDatePicker *> pickers = form.pickers();
    for (int i = 0; i < pickers.size(); ++i) {
        const QString file = out.filePath(QStringLiteral("demo-popup%1.png").arg(i + 1));
        if (!saveImage(shotWithPopup(form, pickers.at(i)), file))
            return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    // Qt 5 scales for the screen only when asked to, before the application exists.
    kr::enableHighDpi();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PickerDemo"));
    // The main form asks for "MS Sans Serif" too, and is shown before any popup.
    kr::registerFontSubstitutes();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows four date pickers with different buttons, masks, date formats and skins."));
    parser.addHelpOption();
    const QCommandLineOption renderOption(QStringLiteral("render"),
        QStringLiteral("Renders the window to <file> (PNG) and exits."), QStringLiteral("file"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
        QStringLiteral("Writes demo.png and demo-popup1.png to demo-popup4.png (the window with each "
                       "picker's popup open) into <dir> and exits."),
        QStringLiteral("dir"));
    const QCommandLineOption traceOption(QStringLiteral("trace"),
        QStringLiteral("Prints the places of the pickers and then what happens to them on standard output, "
                       "one line per event."));
    parser.addOptions({ renderOption, screenshotOption, traceOption });
    parser.process(app);

    TForm1 form;
    if (parser.isSet(renderOption)) {
        form.show();
        return saveImage(form.grab().toImage(), parser.value(renderOption)) ? 0 : 1;
    }
    if (parser.isSet(screenshotOption)) {
        form.show();
        return writeScreenshots(form, parser.value(screenshotOption));
    }

    QFile standardOutput;
    std::unique_ptr<PickerTrace> trace;
    if (parser.isSet(traceOption)) {
        if (!standardOutput.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            std::fprintf(stderr, "PickerDemo: cannot write the trace to standard output\n");
            return 1;
        }
        trace = std::make_unique<PickerTrace>(&form, &standardOutput);
    }
    form.show();
    form.activateWindow();
    if (trace) {
        // Places are only final once the window is on the screen.
        auto *exposed = new QTimer(&form);
        QObject::connect(exposed, &QTimer::timeout, [&form, &trace, exposed] {
            if (!form.windowHandle() || !form.windowHandle()->isExposed())
                return;
            exposed->stop();
            trace->start();
        });
        exposed->start(10);
    }
    return app.exec();
}
