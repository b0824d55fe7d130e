// SPDX-License-Identifier: MIT
// A window with two spin fields for the toolkit's tests, and driving them: the centre of a
// step arrow, typing characters as key presses.
#pragma once

#include "toolkit/widgets/spinedit.h"

#include <QApplication>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

/// A window with two fields of the panel's range, the first one first in the Tab order.
struct TTwoFields
{
    QWidget window;
    TSpinEdit *first;
    TSpinEdit *second;

    TTwoFields()
    {
        auto *layout = new QVBoxLayout(&window);
        first = new TSpinEdit(&window);
        second = new TSpinEdit(&window);
        for (TSpinEdit *field : {first, second}) {
            field->SetRange(0, 360);
            field->SetValue(0);
            layout->addWidget(field);
        }
        window.setWindowTitle(QStringLiteral("fields"));
    }

    bool Show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

inline QPoint ArrowCentre(TSpinEdit *field, QStyle::SubControl arrow)
{
    QStyleOptionSpinBox option;
    option.initFrom(field);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame |
                         QStyle::SC_SpinBoxEditField;
    option.buttonSymbols = field->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = field->hasFrame();
    return field->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, field).center();
}

/// Types text as key presses with the characters as their text, Cyrillic and others included.
inline void Type(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}
