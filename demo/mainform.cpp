// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "mainform.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    dressWindow(this, Url1);
}

void TForm1::dressWindow(QWidget *window, const QWidget *link)
{
    // The window is painted in the system's 3D highlight colour (clBtnHighlight), which a
    // .ui palette cannot name: it only stores fixed colours.
    QPalette background = window->palette();
    background.setColor(QPalette::Window, QApplication::palette().color(QPalette::Light));
    window->setPalette(background);
    // Captions size themselves to their text, as the labels of the class library do: with
    // another font than the one the form was laid out with they grow rather than cut the
    // text. The link keeps its size: the window is fitted to it.
    const auto labels = window->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel *label : labels) {
        if (label == link)
            continue;
        const QSize text = label->sizeHint();
        label->resize(qMax(label->width(), text.width()), qMax(label->height(), text.height()));
    }
}

TForm1::~TForm1() = default;

QList<TKRDatePicker *> TForm1::pickers() const
{
    return { KRDatePicker1, KRDatePicker2, KRDatePicker3, KRDatePicker4 };
}

void TForm1::FormShow()
{
    fitToLink(this, Url1);
}

void TForm1::fitToLink(QWidget *window, const QWidget *link)
{
    // Height first, then width, each measured from the link. A caption that grew for a
    // font wider than the designed one widens the window rather than being cut at its edge.
    window->resize(window->width(), link->y() + link->height() + 5);
    int width = link->x() + link->width() + 10;
    const auto labels = window->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QLabel *label : labels)
        width = qMax(width, label->x() + label->width() + 10);
    window->resize(width, window->height());
}

void TForm1::centreOnce(QWidget *window, bool &centred)
{
    if (centred || !window->isWindow())
        return;
    centred = true;
    if (QScreen *where = window->screen())
        window->setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), where->availableGeometry()));
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window shown again by the window system (restored from an icon) keeps its place.
    if (event->spontaneous())
        return;
    // The show event comes before the window is mapped: size and place take effect at once.
    FormShow();
    centreOnce(this, m_centred);
}
