// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "urllabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace kr {

namespace {
TURLLabel::UrlOpener &currentOpener()
{
    static TURLLabel::UrlOpener opener;
    return opener;
}

// Characters that would turn one address into more than that: header fields (? &), a
// fragment (#), percent escapes read back by the mail program (%), further recipients
// (, ;), a display name or comment (< > ( ) ") and address literals or escapes ([ ] \ :).
bool isReserved(QChar c)
{
    static const QString reserved = QStringLiteral("?&#%,;:<>()[]\\\"");
    return reserved.contains(c);
}

bool isInvisible(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return c.isSpace();
    }
}
} // namespace

TURLLabel::TURLLabel(QWidget *parent)
    : QLabel(parent)
{
    initLink();
}

TURLLabel::TURLLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    initLink();
}

void TURLLabel::initLink()
{
    // An address is shown as it is, never interpreted as markup.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // Only the underline and the text colour are the label's own: family, size and the
    // other colours still follow its parent.
    QFont linkFont;
    linkFont.setUnderline(true);
    setFont(linkFont);
    QPalette linkPalette;
    linkPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(linkPalette);
}

QUrl TURLLabel::mailtoUrl(const QString &address)
{
    const int at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == address.size() - 1 || address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return QUrl();
    if (address.size() > 254)
        return QUrl();
    for (const QChar c : address) {
        if (isInvisible(c) || isReserved(c))
            return QUrl();
    }
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address, QUrl::DecodedMode);
    return url.isValid() ? url : QUrl();
}

TURLLabel::UrlOpener TURLLabel::setUrlOpener(UrlOpener opener)
{
    UrlOpener previous = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return previous;
}

bool TURLLabel::openLink()
{
    const QUrl link = url();
    if (link.isEmpty())
        return false;
    Q_EMIT linkRequested(link);
    // Nothing of the label is used from here on: a handler of the signal may delete it.
    // Copy the opener first: it may replace itself while it runs.
    const UrlOpener opener = currentOpener();
    return opener ? opener(link) : QDesktopServices::openUrl(link);
}

void TURLLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    event->accept();
}

void TURLLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    // Like a button: a release away from the link is no click.
    if (rect().contains(event->pos()))
        openLink();
}

} // namespace kr
