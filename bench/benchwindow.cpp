// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// kr_bench_window: the demo's main window (TForm1, the form PickerDemo shows) or the same
// window with four QDateEdits (calendar popup, the display format of the picker each
// replaces) in place of the pickers; the same labels, font, palette, sizing and centring.
// Both are in this one program, so both starts load exactly the same code.
//
//   kr_bench_window --window picker|dateedit --first-frame
//       prints "frame" once the window's first frame is painted and flushed, and exits
//   kr_bench_window --window picker|dateedit --render FILE
//       renders the window to FILE (PNG), prints "wrote FILE" and exits, as
//       PickerDemo --render does
#include "krgraphics.h"
#include "mainform.h"
#include "ui_dateeditform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QShowEvent>
#include <cstdio>
#include <memory>

namespace {

class DateEditForm : public QWidget, public Ui::DateEditForm
{
public:
    DateEditForm()
    {
        setupUi(this);
        TForm1::dressWindow(this, Url1);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (event->spontaneous())
            return;
        TForm1::fitToLink(this, Url1);
        TForm1::centreOnce(this, m_centred);
    }

private:
    bool m_centred = false;
};

// On the window's first paint event, queues the report: it runs once the event that
// painted the frame has been handled, that is after the backing store was flushed.
class FirstFrame : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::printf("frame\n");
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kr_bench_window"));
    // As PickerDemo does: the forms ask for "MS Sans Serif" 8pt.
    kr::registerFontSubstitutes();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The demo's window, with pickers or with QDateEdits."));
    parser.addHelpOption();
    const QCommandLineOption windowOption(QStringLiteral("window"), QStringLiteral("picker or dateedit."),
                                          QStringLiteral("kind"));
    const QCommandLineOption frameOption(QStringLiteral("first-frame"),
                                         QStringLiteral("Prints \"frame\" on the first painted frame and exits."));
    const QCommandLineOption renderOption(QStringLiteral("render"),
                                          QStringLiteral("Renders the window to <file> (PNG) and exits."),
                                          QStringLiteral("file"));
    parser.addOptions({windowOption, frameOption, renderOption});
    parser.process(app);

    const QString kind = parser.value(windowOption);
    std::unique_ptr<QWidget> form;
    if (kind == QLatin1String("picker"))
        form = std::make_unique<TForm1>();
    else if (kind == QLatin1String("dateedit"))
        form = std::make_unique<DateEditForm>();
    else {
        std::fprintf(stderr, "kr_bench_window: --window picker|dateedit\n");
        return 2;
    }

    if (parser.isSet(renderOption)) {
        form->show();
        const QString file = parser.value(renderOption);
        const QImage image = form->grab().toImage();
        if (image.isNull() || !image.save(file, "PNG")) {
            std::fprintf(stderr, "kr_bench_window: cannot write %s\n", qPrintable(QDir::toNativeSeparators(file)));
            return 1;
        }
        std::printf("wrote %s\n", qPrintable(QDir::toNativeSeparators(file)));
        std::fflush(stdout);
        return 0;
    }
    FirstFrame frame;
    if (parser.isSet(frameOption))
        form->installEventFilter(&frame);
    form->show();
    const int status = app.exec();
    form->removeEventFilter(&frame);
    return status;
}
