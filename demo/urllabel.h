// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include <QLabel>
#include <QUrl>
#include <functional>

namespace kr {

/// A label that shows an e-mail address as a link: blue, underlined, with a pointing-hand
/// cursor. A left click asks the desktop to open "mailto:" plus the text.
///
/// The text is plain text (never rich text), and the URL is built part by part, never
/// parsed from a string and never handed to a shell. A text that is not one plain address
/// (see mailtoUrl()) opens nothing.
class TURLLabel : public QLabel
{
    Q_OBJECT

public:
    /// Opens a URL and returns whether that worked.
    using UrlOpener = std::function<bool(const QUrl &url)>;

    explicit TURLLabel(QWidget *parent = nullptr);
    explicit TURLLabel(const QString &text, QWidget *parent = nullptr);

    /// Returns the mailto URL of the label's text; an empty URL when the text is refused.
    QUrl url() const { return mailtoUrl(text()); }

    /// Returns "mailto:" plus \a address as a URL, or an empty URL when \a address is not
    /// exactly one plain address: it must hold one '@' with something on either side, at
    /// most 254 characters, and no whitespace, control or format characters (such as
    /// direction overrides), and none of ? & # % , ; : < > ( ) [ ] \ " which would add
    /// header fields, further recipients or a fragment, or change the URL's encoding.
    static QUrl mailtoUrl(const QString &address);

    /// Replaces the function that opens URLs for every label and returns the previous
    /// one; an empty function restores the default, QDesktopServices::openUrl.
    static UrlOpener setUrlOpener(UrlOpener opener);

    /// Opens url() as a click does: emits linkRequested, then hands the URL to the opener.
    /// Returns false, without either, when the text is refused.
    bool openLink();

Q_SIGNALS:
    /// Emitted when a click is about to open \a url, before the opener runs.
    void linkRequested(const QUrl &url);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void initLink();

    bool m_pressed = false;
};

} // namespace kr
