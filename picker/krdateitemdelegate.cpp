// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krdateitemdelegate.h"

#include "krdatepick.h"

#include <QDateTime>
#include <QMetaProperty>
#include <QPointer>

namespace kr {

namespace {
// ISO 8601 dates are ten characters; what follows (" 12:00:00", "T12:00") is kept as it was.
constexpr int isoDateLength = 10;
// The editor's text as the model's value put it there: an editor the user left as it was
// writes nothing back (also when the value was one the box could not take, and it stayed
// empty after the message).
const char *const startText = "_kr_startText";

bool isText(const QVariant &value)
{
    const int type = value.userType();
    return type == QMetaType::QString || type == QMetaType::QByteArray;
}
} // namespace

DateItemDelegate::DateItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_prototype(std::make_unique<TKRDatePicker>())
{
}

DateItemDelegate::~DateItemDelegate() = default;

TKRDatePicker *DateItemDelegate::prototype() const
{
    return m_prototype.get();
}

QDate DateItemDelegate::dateOf(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        break;
    }
    if (!isText(value))
        return QDate();
    const QString text = value.toString().trimmed();
    if (text.size() > isoDateLength && text.at(isoDateLength) != QLatin1Char('T')
        && text.at(isoDateLength) != QLatin1Char(' '))
        return QDate();
    return QDate::fromString(text.left(isoDateLength), Qt::ISODate);
}

QVariant DateItemDelegate::valueLike(const QVariant &like, const QDate &date)
{
    switch (like.userType()) {
    case QMetaType::QDateTime: {
        if (!date.isValid())
            return QDateTime();
        QDateTime moved = like.toDateTime();
        moved.setDate(date);
        return moved;
    }
    case QMetaType::QDate:
        return date;
    default:
        break;
    }
    if (isText(like)) {
        if (!date.isValid())
            return QVariant();
        // What followed the old date (a time of day) stays; ISO text of another shape does not.
        const QString was = like.toString().trimmed();
        const QString tail = dateOf(like).isValid() ? was.mid(isoDateLength) : QString();
        return date.toString(Qt::ISODate) + tail;
    }
    // Nothing there yet, or a kind that holds no date: a date is what the user gave.
    return date.isValid() ? QVariant(date) : QVariant();
}

QWidget *DateItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new TKRDatePicker(parent);
    // Published properties in the order a form applies them, through their write methods.
    const QMetaObject &published = TKRDatePicker::staticMetaObject;
    for (int i = published.propertyOffset(); i < published.propertyCount(); ++i) {
        const QMetaProperty property = published.property(i);
        property.write(editor, property.read(m_prototype.get()));
    }
    editor->AutoSelect = m_prototype->AutoSelect;
    // A locale given to the prototype names its editors' months and weekdays; otherwise
    // they take the view's, as any widget does.
    if (m_prototype->testAttribute(Qt::WA_SetLocale))
        editor->setLocale(m_prototype->locale());
    // As Qt's own line edit editors: a frame only where the style draws one in a cell.
    editor->setFrame(editor->style()->styleHint(QStyle::SH_ItemView_DrawDelegateFrame, nullptr, editor));
    return editor;
}

void DateItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *picker = qobject_cast<TCustomDatePicker *>(editor);
    if (!picker) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    picker->setCorrectionMode(TCustomDatePicker::CorrectToPreviousValue);
    const QVariant value = index.data(Qt::EditRole);
    const QDate date = dateOf(value);
    const QPointer<TCustomDatePicker> alive(picker);
    if (date.isValid() || !isText(value) || value.toString().trimmed().isEmpty()) {
        // A date outside the picker's limits gets the message here.
        picker->setDate(date);
    } else {
        // Text that is no ISO date: shown as it is, for the picker to read when the user
        // commits it (and to report, when it names no date).
        picker->SetText(value.toString());
    }
    if (alive)
        picker->setProperty(startText, picker->Text());
}

void DateItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *picker = qobject_cast<TCustomDatePicker *>(editor);
    if (!picker) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QVariant current = index.data(Qt::EditRole);
    const QDate date = picker->date();
    // An untouched editor and an unchanged date write nothing: the model keeps its value as
    // it was, also text that no date reads back as.
    const QVariant started = picker->property(startText);
    if ((started.isValid() && started.toString() == picker->Text()) || date == dateOf(current))
        return;
    model->setData(index, valueLike(current, date), Qt::EditRole);
}

QString DateItemDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    const QDate date = dateOf(value);
    const TDateTime serial = date.isValid() ? QDateToDateTime(date) : 0;
    // A date the picker cannot write (the empty date's serial, years past 9999) as Qt shows it.
    if (serial == 0 || date.year() < 1 || date.year() > 9999)
        return QStyledItemDelegate::displayText(value, locale);
    return m_prototype->HideDay ? m_prototype->monthYear2str(serial) : m_prototype->date2str(serial);
}

} // namespace kr
