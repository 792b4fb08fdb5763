// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krglobal.h"

#include <QStyledItemDelegate>

#include <memory>

class TKRDatePicker;

namespace kr {

/// An item delegate that edits dates with a TKRDatePicker, in item views and for a
/// QDataWidgetMapper. Its editors are set up like its prototype() picker, whose published
/// properties (DateFormat, Masked, Separator, HideDay, CutYear, OneClickOnly, ...), and the
/// locale when one was set on it, each new editor copies.
///
/// It reads QDate, QDateTime and ISO 8601 date text (`yyyy-MM-dd`, what SQLite keeps in a
/// DATE column) and writes back the type it found: text stays text, a date stays a date, a
/// date and time keeps its time of day; a cleared box stores a null value. A cell the user
/// did not change is not written at all. After the invalid-date message a picker it edits
/// goes back to the model's date (CorrectToPreviousValue): a typo never replaces a date the
/// model holds. The view shows dates the way the prototype writes them.
class KRDATEPICK_EXPORT DateItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DateItemDelegate(QObject *parent = nullptr);
    ~DateItemDelegate() override;

    /// Returns the picker every new editor copies its published properties from. It is
    /// never shown; set it up before the views open editors.
    TKRDatePicker *prototype() const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

    /// Returns the date \a value holds: a QDate, the date of a QDateTime, or ISO 8601 date
    /// text (a time after the date is allowed). A null QDate for anything else.
    static QDate dateOf(const QVariant &value);
    /// Returns \a date as a value of the kind \a like is: ISO text (keeping what followed
    /// the date), a QDateTime at the same time of day, or a QDate. A null date gives a null
    /// value.
    static QVariant valueLike(const QVariant &like, const QDate &date);

private:
    std::unique_ptr<TKRDatePicker> m_prototype;
};

} // namespace kr
