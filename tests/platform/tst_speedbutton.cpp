// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krspeedbutton.h"
#include "testmain.h"
#include "testsupport.h"

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using kr::TSpeedButton;

namespace {

const QColor ground(10, 200, 30); // the parent's background
const QColor glyphGround(255, 0, 0); // a glyph's bottom-left colour
const QColor blue(0, 0, 255);
const QColor yellow(255, 255, 0);
const QColor cyan(0, 255, 255);

// Images of 10 x 10 side by side, each a glyphGround field with a 4 x 4 square of its own
// colour at (3, 3).
QPixmap glyphStrip(const QVector<QColor> &marks)
{
    QImage image(10 * marks.size(), 10, QImage::Format_RGB32);
    image.fill(glyphGround);
    for (int i = 0; i < marks.size(); ++i) {
        for (int y = 3; y < 7; ++y) {
            for (int x = 3; x < 7; ++x)
                image.setPixel(10 * i + x, y, marks.at(i).rgb());
        }
    }
    return QPixmap::fromImage(image);
}

int countColor(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == color.rgb())
                ++count;
        }
    }
    return count;
}

// The top-left pixel of the first run of \a color, or (-1, -1).
QPoint findColor(const QImage &image, const QColor &color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == color.rgb())
                return QPoint(x, y);
        }
    }
    return QPoint(-1, -1);
}

// Logs its Click calls with their nesting; onClick runs inside each call.
class RecordingButton : public TSpeedButton
{
public:
    using TSpeedButton::TSpeedButton;

    void Click() override
    {
        const int call = ++calls;
        log << QStringLiteral("enter %1").arg(call);
        TSpeedButton::Click();
        if (onClick)
            onClick(call);
        log << QStringLiteral("leave %1").arg(call);
    }

    void Paint() override
    {
        ++paintEvents;
        for (int i = 0; i < paintsPerEvent; ++i)
            TSpeedButton::Paint();
    }

    QStringList log;
    int calls = 0;
    std::function<void(int call)> onClick;
    int paintsPerEvent = 1;
    int paintEvents = 0;
};

// Takes its glyph at its first paint and paints itself once more, through the virtual call.
class LateGlyphButton : public TSpeedButton
{
public:
    using TSpeedButton::TSpeedButton;

    void Paint() override
    {
        TSpeedButton::Paint();
        if (applied)
            return;
        applied = true;
        SetGlyph(lateGlyph);
        Paint();
    }

    QPixmap lateGlyph;
    bool applied = false;
};

// Collects the warnings Qt writes while it lives (a painter misused, for example).
class WarningCapture
{
public:
    WarningCapture()
    {
        s_warnings.clear();
        m_previous = qInstallMessageHandler(&WarningCapture::handle);
    }
    ~WarningCapture() { qInstallMessageHandler(m_previous); }
    WarningCapture(const WarningCapture &) = delete;
    WarningCapture &operator=(const WarningCapture &) = delete;

    QStringList warnings() const { return s_warnings; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_warnings << message;
    }

    static QStringList s_warnings;
    QtMessageHandler m_previous;
};
QStringList WarningCapture::s_warnings;

// A shown parent filled with the ground colour, holding the button at (20, 15), 40 x 30.
template <typename Button> struct Stage
{
    Stage()
    {
        parent.setAutoFillBackground(true);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, ground);
        parent.setPalette(palette);
        parent.resize(100, 60);
        button = new Button(&parent);
        button->setGeometry(20, 15, 40, 30);
    }

    bool show()
    {
        parent.show();
        parent.activateWindow();
        return QTest::qWaitForWindowActive(&parent);
    }

    // Moves the mouse off the button, onto it and off again: it no longer counts as under
    // the pointer, whatever a former test left there.
    bool leave()
    {
        const QPoint off(5, 5);
        QTest::mouseMove(&parent, off);
        QTest::mouseMove(button, button->rect().center());
        QTest::mouseMove(&parent, off);
        return QTest::qWaitFor([this] { return !button->underMouse(); });
    }

    // What the parent shows where the button is.
    QImage shot() { return parent.grab(button->geometry()).toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget parent;
    Button *button;
};

// The window-less button: logs its Click calls, as RecordingButton does.
class RecordingGraphicButton : public kr::TGraphicSpeedButton
{
public:
    using kr::TGraphicSpeedButton::TGraphicSpeedButton;

    void Click() override
    {
        ++calls;
        kr::TGraphicSpeedButton::Click();
    }

    int calls = 0;
};

// A widget that holds a window-less button at (20, 15), 40 x 30: paints it over its own
// ground colour and hands it every event first.
class GraphicHost : public QWidget
{
public:
    GraphicHost()
    {
        setMouseTracking(true);
        resize(100, 60);
        button = new RecordingGraphicButton(this);
        button->setGeometry(20, 15, 40, 30);
    }

    bool show()
    {
        QWidget::show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }
    QImage shot() { return grab(button->geometry()).toImage().convertToFormat(QImage::Format_RGB32); }

    RecordingGraphicButton *button = nullptr; // events arrive while the host is being built
    int hostPresses = 0;

protected:
    bool event(QEvent *event) override
    {
        if (button && button->hostEvent(event))
            return true;
        if (event->type() == QEvent::MouseButtonPress)
            ++hostPresses;
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ground);
        if (button)
            button->paintIn(painter);
    }
};

enum class Release { Inside, Outside };

} // namespace

Q_DECLARE_METATYPE(Qt::MouseButton)
Q_DECLARE_METATYPE(Release)

class tst_SpeedButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void testDefaults();
    void clicks_data();
    void clicks();
    void secondCallAfterFirstReturned();
    void neverTakesFocus();
    void glyphIsCopied();
    void glyphGroundIsTransparent_data();
    void glyphGroundIsTransparent();
    void numGlyphs_data();
    void numGlyphs();
    void sameGlyphOnOtherButtons();
    void flatFace_data();
    void flatFace();
    void paintTwiceInOneEvent();
    void paintAgainThroughOverride();

    void graphicClicks_data();
    void graphicClicks();
    void graphicGlyphAndFace_data();
    void graphicGlyphAndFace();
    void graphicHiddenTakesNoMouse();
};

void tst_SpeedButton::testDefaults()
{
    TSpeedButton button;
    QCOMPARE(
        button.ControlStyle(), kr::TControlStyle(kr::csCaptureMouse | kr::csDoubleClicks | kr::csOpaque));
    QVERIFY(button.Glyph().isNull());
    QCOMPARE(button.NumGlyphs(), 1);
    QVERIFY(!button.Flat());
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QCOMPARE(button.sizeHint(), QSize(23, 22));
}

void tst_SpeedButton::clicks_data()
{
    QTest::addColumn<kr::TControlStyle>("style");
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<Release>("release");
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("clicked");

    const kr::TControlStyle editStyle
        = kr::csClickEvents | kr::csSetCaption | kr::csDoubleClicks | kr::csOpaque;
    const kr::TControlStyle plainStyle = kr::csCaptureMouse | kr::csDoubleClicks | kr::csOpaque;
    QTest::newRow("click events") << editStyle << Qt::LeftButton << Release::Inside << 2 << 1;
    QTest::newRow("plain") << plainStyle << Qt::LeftButton << Release::Inside << 1 << 1;
    QTest::newRow("click events, released outside")
        << editStyle << Qt::LeftButton << Release::Outside << 0 << 0;
    QTest::newRow("plain, released outside") << plainStyle << Qt::LeftButton << Release::Outside << 0 << 0;
    QTest::newRow("right button") << editStyle << Qt::RightButton << Release::Inside << 0 << 0;
}

void tst_SpeedButton::clicks()
{
    QFETCH(kr::TControlStyle, style);
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(Release, release);
    QFETCH(int, calls);
    QFETCH(int, clicked);

    Stage<RecordingButton> stage;
    stage.button->SetControlStyle(style);
    QVERIFY(stage.show());
    QSignalSpy onClick(stage.button, &TSpeedButton::OnClick);
    QSignalSpy qtClicked(stage.button, &QAbstractButton::clicked);

    const QPoint inside = stage.button->rect().center();
    const QPoint outside(-10, 5); // over the parent, left of the button
    QTest::mousePress(stage.button, mouseButton, Qt::NoModifier, inside);
    QTest::mouseRelease(
        stage.button, mouseButton, Qt::NoModifier, release == Release::Inside ? inside : outside);

    QCOMPARE(stage.button->calls, calls);
    QCOMPARE(onClick.count(), calls);
    QCOMPARE(qtClicked.count(), clicked);
    QVERIFY(!stage.button->isDown());
    // Each call ends before the next begins.
    QStringList expected;
    for (int call = 1; call <= calls; ++call)
        expected << QStringLiteral("enter %1").arg(call) << QStringLiteral("leave %1").arg(call);
    QCOMPARE(stage.button->log, expected);
}

void tst_SpeedButton::secondCallAfterFirstReturned()
{
    // GIVEN a button whose every other Click runs a modal dialog, as a drop-down button does
    Stage<RecordingButton> stage;
    stage.button->SetControlStyle(kr::csClickEvents | kr::csOpaque);
    QVERIFY(stage.show());
    RecordingButton *button = stage.button;
    button->onClick = [button](int call) {
        if (call % 2 == 0)
            return;
        kr::test::whenModal([button, call](QWidget *modal) {
            button->log << QStringLiteral("modal of %1 sees %2 calls").arg(call).arg(button->calls);
            modal->close();
        });
        QDialog dialog(button->window());
        dialog.exec();
        button->log << QStringLiteral("modal of %1 closed").arg(call);
    };

    // WHEN the button is clicked THEN the second call comes only after the first, modal
    // loop and all, has returned
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCOMPARE(button->log,
        QStringList(
            { "enter 1", "modal of 1 sees 1 calls", "modal of 1 closed", "leave 1", "enter 2", "leave 2" }));

    // WHEN it is clicked again THEN the next pair behaves the same: one dialog per click
    button->log.clear();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCOMPARE(button->log,
        QStringList(
            { "enter 3", "modal of 3 sees 3 calls", "modal of 3 closed", "leave 3", "enter 4", "leave 4" }));
}

void tst_SpeedButton::neverTakesFocus()
{
    Stage<RecordingButton> stage;
    auto *field = new QLineEdit(&stage.parent);
    field->setGeometry(0, 0, 15, 15);
    QVERIFY(stage.show());
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());

    QTest::mouseClick(stage.button, Qt::LeftButton, Qt::NoModifier, stage.button->rect().center());
    QCOMPARE(stage.button->calls, 1);
    QVERIFY(field->hasFocus());
    QVERIFY(!stage.button->hasFocus());
    QCOMPARE(stage.button->focusPolicy(), Qt::NoFocus);

    // Tab never stops at the button either.
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(!stage.button->hasFocus());
}

void tst_SpeedButton::glyphIsCopied()
{
    Stage<RecordingButton> stage;
    stage.button->SetFlat(true);
    QVERIFY(stage.show());
    QVERIFY(stage.leave());

    // GIVEN a glyph handed to the button
    QPixmap mine = glyphStrip({ blue });
    const QImage original = mine.toImage();
    stage.button->SetGlyph(mine);

    // WHEN the caller paints over its own pixmap, or over the copy it reads back
    mine.fill(yellow);
    QPixmap readBack = stage.button->Glyph();
    readBack.fill(cyan);

    // THEN the button keeps the glyph as it was given, ground colour and all
    QCOMPARE(stage.button->Glyph().toImage().convertToFormat(QImage::Format_RGB32),
        original.convertToFormat(QImage::Format_RGB32));
    QVERIFY(!stage.button->Glyph().hasAlpha());
    const QImage shot = stage.shot();
    QCOMPARE(countColor(shot, blue), 16);
    QCOMPARE(countColor(shot, yellow), 0);
    QCOMPARE(countColor(shot, cyan), 0);
}

void tst_SpeedButton::glyphGroundIsTransparent_data()
{
    QTest::addColumn<bool>("flat");

    QTest::newRow("flat") << true;
    QTest::newRow("raised") << false;
}

void tst_SpeedButton::glyphGroundIsTransparent()
{
    QFETCH(bool, flat);

    Stage<RecordingButton> stage;
    stage.button->SetFlat(flat);
    stage.button->SetGlyph(glyphStrip({ blue }));
    QVERIFY(stage.show());
    QVERIFY(stage.leave());

    const QImage shot = stage.shot();
    QCOMPARE(countColor(shot, blue), 16);
    QCOMPARE(countColor(shot, glyphGround), 0);
    // The glyph's bottom-left pixel lies 3 left of and 6 below its square's corner.
    const QPoint corner = findColor(shot, blue) + QPoint(-3, 6);
    QVERIFY(shot.rect().contains(corner));
    if (flat) {
        // With no face, the parent shows through all of the glyph's ground.
        QCOMPARE(QColor(shot.pixel(corner)), ground);
        QCOMPARE(countColor(shot, ground), shot.width() * shot.height() - 16);
    } else {
        QVERIFY(QColor(shot.pixel(corner)) != glyphGround);
    }
}

void tst_SpeedButton::numGlyphs_data()
{
    QTest::addColumn<int>("numGlyphs");
    QTest::addColumn<int>("shown"); // how many of the three images show

    QTest::newRow("one") << 1 << 3;
    QTest::newRow("three") << 3 << 1;
    QTest::newRow("out of range keeps one") << 5 << 3;
    QTest::newRow("zero keeps one") << 0 << 3;
}

void tst_SpeedButton::numGlyphs()
{
    QFETCH(int, numGlyphs);
    QFETCH(int, shown);

    Stage<RecordingButton> stage;
    stage.button->SetFlat(true);
    stage.button->SetGlyph(glyphStrip({ blue, yellow, cyan }));
    stage.button->SetNumGlyphs(numGlyphs);
    QVERIFY(stage.show());
    QVERIFY(stage.leave());

    QCOMPARE(stage.button->NumGlyphs(), shown == 1 ? numGlyphs : 1);
    const QImage shot = stage.shot();
    QCOMPARE(countColor(shot, blue), 16);
    QCOMPARE(countColor(shot, yellow), shown > 1 ? 16 : 0);
    QCOMPARE(countColor(shot, cyan), shown > 2 ? 16 : 0);
    QCOMPARE(countColor(shot, glyphGround), 0);
}

void tst_SpeedButton::sameGlyphOnOtherButtons()
{
    // GIVEN one glyph strip shown whole by a first button
    const QPixmap strip = glyphStrip({ blue, yellow, cyan });
    {
        Stage<RecordingButton> first;
        first.button->SetFlat(true);
        first.button->SetGlyph(strip);
        QVERIFY(first.show());
        QVERIFY(first.leave());
        QCOMPARE(countColor(first.shot(), cyan), 16);
    }
    // WHEN a later button takes the same strip as three images
    Stage<RecordingButton> later;
    later.button->SetFlat(true);
    later.button->SetGlyph(strip);
    later.button->SetNumGlyphs(3);
    QVERIFY(later.show());
    QVERIFY(later.leave());
    // THEN it shows only the first image, not what the first button showed
    QImage shot = later.shot();
    QCOMPARE(countColor(shot, blue), 16);
    QCOMPARE(countColor(shot, yellow), 0);
    QCOMPARE(countColor(shot, cyan), 0);

    // WHEN the strip is painted over and given again
    QPixmap repainted = strip;
    repainted.fill(yellow);
    later.button->SetGlyph(repainted);
    later.button->update();
    // THEN the button shows the new picture: one colour, its corner's, so all of it is
    // ground and nothing of the old blue image is left
    shot = later.shot();
    QCOMPARE(countColor(shot, blue), 0);
    QCOMPARE(countColor(shot, yellow), 0);
    QCOMPARE(countColor(shot, glyphGround), 0);
}

void tst_SpeedButton::flatFace_data()
{
    QTest::addColumn<bool>("flat");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("face");

    QTest::newRow("raised") << false << "idle" << true;
    QTest::newRow("flat") << true << "idle" << false;
    QTest::newRow("flat, hovered") << true << "hovered" << true;
    QTest::newRow("flat, down") << true << "down" << true;
}

void tst_SpeedButton::flatFace()
{
    QFETCH(bool, flat);
    QFETCH(QString, state);
    QFETCH(bool, face);

    Stage<RecordingButton> stage;
    stage.button->SetFlat(flat);
    QVERIFY(stage.show());
    QVERIFY(stage.leave());
    stage.button->hide();
    const QImage bare = stage.shot();
    QCOMPARE(countColor(bare, ground), bare.width() * bare.height());
    stage.button->show();

    const QPoint centre = stage.button->rect().center();
    if (state == QLatin1String("hovered")) {
        QTest::mouseMove(stage.button, centre);
        QTRY_VERIFY(stage.button->underMouse());
    } else if (state == QLatin1String("down")) {
        QTest::mousePress(stage.button, Qt::LeftButton, Qt::NoModifier, centre);
        QVERIFY(stage.button->isDown());
    }
    const QImage shot = stage.shot();
    if (state == QLatin1String("down"))
        QTest::mouseRelease(stage.button, Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(shot != bare, face);
}

void tst_SpeedButton::paintTwiceInOneEvent()
{
    Stage<RecordingButton> stage;
    stage.button->SetGlyph(glyphStrip({ blue }));
    stage.button->paintsPerEvent = 2;
    QVERIFY(stage.show());
    QVERIFY(stage.leave());

    WarningCapture capture;
    const int before = stage.button->paintEvents;
    const QImage shot = stage.shot();
    QCOMPARE(stage.button->paintEvents, before + 1);
    QCOMPARE(capture.warnings(), QStringList());
    QCOMPARE(countColor(shot, blue), 16);
    QCOMPARE(countColor(shot, glyphGround), 0);
}

void tst_SpeedButton::paintAgainThroughOverride()
{
    // GIVEN a button that takes its glyph at its first paint, then paints itself again
    Stage<LateGlyphButton> stage;
    stage.button->SetFlat(true);
    stage.button->lateGlyph = glyphStrip({ blue });

    // WHEN it is painted THEN the new glyph shows at once, without a painter warning
    WarningCapture capture;
    const QImage shot = stage.shot();
    QCOMPARE(capture.warnings(), QStringList());
    QVERIFY(stage.button->applied);
    QCOMPARE(countColor(shot, blue), 16);
    QCOMPARE(countColor(shot, glyphGround), 0);
}

void tst_SpeedButton::graphicClicks_data()
{
    clicks_data();
}

void tst_SpeedButton::graphicClicks()
{
    QFETCH(kr::TControlStyle, style);
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(Release, release);
    QFETCH(int, calls);

    // GIVEN a window-less button on a shown host
    GraphicHost host;
    host.button->SetControlStyle(style);
    QVERIFY(host.show());
    QSignalSpy onClick(host.button, &kr::TGraphicSpeedButton::OnClick);
    const QPoint inside = host.button->geometry().center();
    const QPoint outside(5, 5); // over the host, left of the button

    // WHEN it is pressed THEN it is down, and the host never saw the press
    QTest::mousePress(&host, mouseButton, Qt::NoModifier, inside);
    QCOMPARE(host.button->isDown(), mouseButton == Qt::LeftButton);
    QCOMPARE(host.hostPresses, 0);

    // WHEN it is released THEN Click came as often as the style says, and it is up
    QTest::mouseRelease(&host, mouseButton, Qt::NoModifier, release == Release::Inside ? inside : outside);
    QCOMPARE(host.button->calls, calls);
    QCOMPARE(onClick.count(), calls);
    QVERIFY(!host.button->isDown());

    // WHEN the host is pressed beside the button THEN the press is the host's
    QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier, outside);
    QCOMPARE(host.hostPresses, 1);
    QCOMPARE(host.button->calls, calls);
}

void tst_SpeedButton::graphicGlyphAndFace_data()
{
    QTest::addColumn<bool>("flat");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("face");

    QTest::newRow("raised") << false << false << true;
    QTest::newRow("flat") << true << false << false;
    QTest::newRow("flat, hovered") << true << true << true;
}

void tst_SpeedButton::graphicGlyphAndFace()
{
    QFETCH(bool, flat);
    QFETCH(bool, hovered);
    QFETCH(bool, face);

    GraphicHost host;
    host.button->SetFlat(flat);
    host.button->SetGlyph(glyphStrip({ blue, yellow }));
    host.button->SetNumGlyphs(2);
    QVERIFY(host.show());
    QTest::mouseMove(&host, hovered ? host.button->geometry().center() : QPoint(5, 5));
    QTRY_COMPARE(host.button->underMouse(), hovered);

    // The first image shows, its ground left out; the face shows as the state says.
    const QImage shot = host.shot();
    QCOMPARE(countColor(shot, blue), 16);
    QCOMPARE(countColor(shot, yellow), 0);
    QCOMPARE(countColor(shot, glyphGround), 0);
    QCOMPARE(countColor(shot, ground) == shot.width() * shot.height() - 16, !face);
}

void tst_SpeedButton::graphicHiddenTakesNoMouse()
{
    GraphicHost host;
    QVERIFY(host.show());
    const QImage shown = host.shot();
    host.button->hide();
    const QImage hidden = host.shot();
    QCOMPARE(countColor(hidden, ground), hidden.width() * hidden.height());
    QVERIFY(shown != hidden);

    QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier, host.button->geometry().center());
    QCOMPARE(host.button->calls, 0);
    QCOMPARE(host.hostPresses, 1);
}

KR_TEST_MAIN(tst_SpeedButton)
#include "tst_speedbutton.moc"
