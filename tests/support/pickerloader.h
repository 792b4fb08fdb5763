// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krdatepick.h"

#include <QBuffer>
#include <QUiLoader>
#include <memory>

namespace kr::test {

/// Builds pickers for .ui files without the Designer plugin.
class PickerLoader : public QUiLoader
{
public:
    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        if (className == QLatin1String("TKRDatePicker")) {
            auto *picker = new TKRDatePicker(parent);
            picker->setObjectName(name);
            return picker;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

/// Returns a .ui form holding one picker "P" with the given stored properties.
inline QString pickerUi(const QString &properties)
{
    return QStringLiteral("<ui version=\"4.0\"><class>F</class><widget class=\"QWidget\" name=\"F\">"
                          "<widget class=\"TKRDatePicker\" name=\"P\">%1</widget></widget>"
                          "<customwidgets><customwidget><class>TKRDatePicker</class><extends>QLineEdit</extends>"
                          "<header>krdatepick.h</header></customwidget></customwidgets></ui>")
        .arg(properties);
}

/// Loads a .ui form from its text.
inline std::unique_ptr<QWidget> loadUi(const QString &xml)
{
    PickerLoader loader;
    QByteArray bytes = xml.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return std::unique_ptr<QWidget>(loader.load(&buffer));
}

} // namespace kr::test
