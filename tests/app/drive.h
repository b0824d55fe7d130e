// SPDX-License-Identifier: MIT
// Driving the main window as a user does: clicks routed by the window system, typing into
// the focused field.
#pragma once

#include "app/mainform.h"
#include "toolkit/widgets/spinedit.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

/// Shows the main window, waits until it is active and its first paint has been taken up.
inline bool StartMain()
{
    fmMain->show();
    if (!QTest::qWaitForWindowActive(fmMain))
        return false;
    QCoreApplication::processEvents();
    return true;
}

/// A click (press and release) at a point of the main window's client area.
inline void ClickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(fmMain->windowHandle(), button, {}, at);
}

/// A click on the centre of a control of the main window.
inline void Click(QWidget *control, Qt::MouseButton button = Qt::LeftButton)
{
    ClickAt(control->mapTo(fmMain, control->rect().center()), button);
}

/// Clicks into the field's text box and replaces its text by typing.
inline void TypeInto(TSpinEdit *field, const QString &text)
{
    ClickAt(field->mapTo(fmMain, QPoint(5, field->height() / 2)));
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Backspace);
    QTest::keyClicks(focus, text);
}
