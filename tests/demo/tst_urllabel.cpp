// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// The hyperlink label: how it looks, which texts make a mailto URL, and what a click opens.
#include "testmain.h"
#include "urllabel.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kr;

namespace {
// Records the URLs a label asks to open instead of starting a mail program.
class OpenerCapture
{
public:
    // setUrlOpener hands back the opener it replaces, and the capture keeps it for its destructor.
    // The installed lambda holds this object's address, so it must not be called once the capture
    // is gone. It returns true, so the label sees each opening as successful.
    OpenerCapture()
    {
        m_previous = TURLLabel::setUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    // Puts back whatever was installed before, so captures can nest as long as the last one made
    // is the first destroyed, which block scope ensures.
    ~OpenerCapture() { TURLLabel::setUrlOpener(std::move(m_previous)); }
    // A copy would put the previous opener back a second time, while the installed lambda went on
    // filling the original's list.
    OpenerCapture(const OpenerCapture &) = delete;
    OpenerCapture &operator=(const OpenerCapture &) = delete;

    QList<QUrl> opened;

private:
    TURLLabel::UrlOpener m_previous;
};
} // namespace

// Qt Test runs the private slots in order. A slot named with the suffix _data fills the table for
// the test of the same name, which then runs once per row.
class tst_UrlLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void looksLikeALink();
    void textIsNeverMarkup();
    void mailtoUrl_data();
    void mailtoUrl();
    void refusedAddresses_data();
    void refusedAddresses();
    void leftClickOpensMailto();
    void otherClicksOpenNothing_data();
    void otherClicksOpenNothing();
    void refusedTextOpensNothing();
    void openerCanBeRestored();
};

void tst_UrlLabel::looksLikeALink()
{
    // Declared before the label so that the label is destroyed first and leaves its parent; in the
    // other order the parent would delete an object on the stack.
    QWidget parent;
    QFont parentFont(QStringLiteral("Sans"), 8);
    parent.setFont(parentFont);
    TURLLabel label(QStringLiteral("info@example.org"), &parent);
    QVERIFY(label.font().underline());
    // Only the underline is the label's own: family and size still come from its parent.
    QCOMPARE(label.font().pointSize(), 8);
    // Changing the parent after construction shows that the size is still inherited: a label that
    // had fixed its whole font when built would stay at 8.
    parent.setFont(QFont(QStringLiteral("Sans"), 12));
    QCOMPARE(label.font().pointSize(), 12);
    QVERIFY(label.font().underline());
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
}

void tst_UrlLabel::textIsNeverMarkup()
{
    TURLLabel label(QStringLiteral("<b>info@example.org</b>"));
    QCOMPARE(label.textFormat(), Qt::PlainText);
    // The tags count as part of the text, so the whole string is judged as an address and refused;
    // the address between them is not picked out.
    QVERIFY(label.url().isEmpty());
}

void tst_UrlLabel::mailtoUrl_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("encoded");

    QTest::newRow("plain") << "info@example.org"
                           << "mailto:info@example.org" << QByteArray("mailto:info@example.org");
    QTest::newRow("dots-plus") << "first.last+demo@mail.example.org"
                               << "mailto:first.last+demo@mail.example.org"
                               << QByteArray("mailto:first.last+demo@mail.example.org");
    // The address sits in the URL's path, so both sides of the @ are percent-encoded as UTF-8:
    // U+00F6 becomes %C3%B6 and U+00FC becomes %C3%BC. toString() keeps the readable letters.
    QTest::newRow("non-ascii") << QStringLiteral("j\u00f6rg@b\u00fccher.example")
                               << QStringLiteral("mailto:j\u00f6rg@b\u00fccher.example")
                               << QByteArray("mailto:j%C3%B6rg@b%C3%BCcher.example");
}

void tst_UrlLabel::mailtoUrl()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    QFETCH(QByteArray, encoded);
    const QUrl made = TURLLabel::mailtoUrl(address);
    QVERIFY(made.isValid());
    QCOMPARE(made.scheme(), QStringLiteral("mailto"));
    QCOMPARE(made.path(), address);
    QVERIFY(!made.hasQuery());
    QVERIFY(!made.hasFragment());
    QCOMPARE(made.toString(), url);
    QCOMPARE(made.toEncoded(), encoded);
}

void tst_UrlLabel::refusedAddresses_data()
{
    QTest::addColumn<QString>("address");

    QTest::newRow("empty") << QString();
    QTest::newRow("no-at") << "info.example.org";
    QTest::newRow("two-at") << "info@example@org";
    QTest::newRow("nothing-before") << "@example.org";
    QTest::newRow("nothing-after") << "info@";
    QTest::newRow("space") << "in fo@example.org";
    QTest::newRow("leading-space") << " info@example.org";
    QTest::newRow("tab") << "info@example.org\t";
    QTest::newRow("newline") << "info@example.org\nBcc: x@y.org";
    QTest::newRow("control") << QStringLiteral("info@example.org\u0007");
    QTest::newRow("no-break-space") << QStringLiteral("info@example.org\u00a0");
    QTest::newRow("direction-override") << QStringLiteral("info@\u202egro.elpmaxe");
    QTest::newRow("query") << "info@example.org?subject=hello";
    QTest::newRow("header") << "info@example.org&cc=x@y.org";
    QTest::newRow("fragment") << "info@example.org#top";
    QTest::newRow("percent") << "info%40x@example.org";
    QTest::newRow("comma") << "info@example.org,x@y.org";
    QTest::newRow("semicolon") << "info@example.org;x@y.org";
    QTest::newRow("display-name") << "Info <info@example.org>";
    QTest::newRow("quoted") << "\"info\"@example.org";
    QTest::newRow("comment") << "info(x)@example.org";
    QTest::newRow("literal") << "info@[127.0.0.1]";
    QTest::newRow("backslash") << "in\\fo@example.org";
    QTest::newRow("scheme") << "mailto:info@example.org";
    // 250 letters and the 6 characters of "@x.org" make 256; the form is otherwise plain, so
    // length is what this row tests.
    QTest::newRow("too-long") << QString(250, QLatin1Char('a')) + QStringLiteral("@x.org");
}

void tst_UrlLabel::refusedAddresses()
{
    QFETCH(QString, address);
    QVERIFY(TURLLabel::mailtoUrl(address).isEmpty());
}

void tst_UrlLabel::leftClickOpensMailto()
{
    OpenerCapture capture;
    TURLLabel label(QStringLiteral("info@example.org"));
    // The label is never shown, so its size is set by hand: (5, 5) lies inside 110 by 13, as the
    // click needs.
    label.resize(110, 13);
    QSignalSpy requested(&label, &TURLLabel::linkRequested);

    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));

    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.at(0).at(0).toUrl(), QUrl(QStringLiteral("mailto:info@example.org")));
    QCOMPARE(capture.opened, QList<QUrl> { QUrl(QStringLiteral("mailto:info@example.org")) });
}

void tst_UrlLabel::otherClicksOpenNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("releaseAt");

    QTest::newRow("right") << int(Qt::RightButton) << QPoint(5, 5);
    QTest::newRow("middle") << int(Qt::MiddleButton) << QPoint(5, 5);
    // x = 200 is beyond the label's width of 110, so the press lands on the label and the release
    // does not.
    QTest::newRow("released-outside") << int(Qt::LeftButton) << QPoint(200, 5);
}

void tst_UrlLabel::otherClicksOpenNothing()
{
    QFETCH(int, button);
    QFETCH(QPoint, releaseAt);
    OpenerCapture capture;
    TURLLabel label(QStringLiteral("info@example.org"));
    label.resize(110, 13);
    QSignalSpy requested(&label, &TURLLabel::linkRequested);

    // Press and release are sent separately because mouseClick uses one position for both.
    QTest::mousePress(&label, Qt::MouseButton(button), {}, QPoint(5, 5));
    QTest::mouseRelease(&label, Qt::MouseButton(button), {}, releaseAt);

    QCOMPARE(requested.count(), 0);
    QVERIFY(capture.opened.isEmpty());
}

void tst_UrlLabel::refusedTextOpensNothing()
{
    OpenerCapture capture;
    TURLLabel label(QStringLiteral("info@example.org?body=x"));
    label.resize(110, 13);
    QSignalSpy requested(&label, &TURLLabel::linkRequested);

    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    // Calls the opening directly as well, so the refusal is checked without the mouse; the counts
    // below cover both attempts.
    QVERIFY(!label.openLink());

    QCOMPARE(requested.count(), 0);
    QVERIFY(capture.opened.isEmpty());
}

void tst_UrlLabel::openerCanBeRestored()
{
    QList<QUrl> outer;
    // Returns false where OpenerCapture returns true, so openLink's result tells which opener was
    // called.
    const TURLLabel::UrlOpener original = TURLLabel::setUrlOpener([&outer](const QUrl &url) {
        outer << url;
        return false;
    });
    TURLLabel label(QStringLiteral("info@example.org"));
    {
        OpenerCapture inner;
        QVERIFY(label.openLink());
        QCOMPARE(inner.opened.size(), 1);
    }
    // The opener replaced by the capture is back, and reports its own result.
    QVERIFY(!label.openLink());
    // One entry, from the second openLink; the first went to the inner capture alone.
    QCOMPARE(outer.size(), 1);
    // The lambda refers to the local list, so it must be replaced before the list goes out of
    // scope.
    TURLLabel::setUrlOpener(original);
}

KR_TEST_MAIN(tst_UrlLabel)
#include "tst_urllabel.moc"
