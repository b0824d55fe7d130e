// SPDX-License-Identifier: MIT
// TSpinEdit: a one-line whole-number field with step arrows that keeps its text as typed.
#include "toolkit/widgets/spinedit.h"

#include "toolkit/widgets/field.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>

#include <algorithm>
#include <limits>

TSpinEdit::TSpinEdit(QWidget *parent)
    : QAbstractSpinBox(parent), minValue(std::numeric_limits<int32_t>::min()),
      maxValue(std::numeric_limits<int32_t>::max())
{
    lineEdit()->setText(QStringLiteral("0"));
}

void TSpinEdit::SetRange(int32_t min, int32_t max)
{
    minValue = min;
    maxValue = max;
}

int32_t TSpinEdit::Value() const
{
    return FieldRead(Text().toStdString(), minValue);
}

void TSpinEdit::SetValue(int64_t value)
{
    SetText(QString::number(FieldClamp(value, minValue, maxValue)));
}

QString TSpinEdit::Text() const
{
    return lineEdit()->text();
}

void TSpinEdit::SetText(const QString &text)
{
    lineEdit()->setText(text);
}

void TSpinEdit::stepBy(int steps)
{
    SetValue(int64_t{Value()} + steps);
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    // The bounds stop a step by clamping; what the text reads can lie anywhere.
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State TSpinEdit::validate(QString &, int &) const
{
    return QValidator::Acceptable;
}

void TSpinEdit::fixup(QString &) const {}

bool TSpinEdit::Acceptable(const QString &typed) const
{
    const QString separator = QLocale().decimalPoint();
    for (const QChar c : typed) {
        const bool digit = c >= u'0' && c <= u'9';
        if (!digit && c != u'+' && c != u'-' && !separator.contains(c))
            return false;
    }
    return true;
}

void TSpinEdit::Refuse()
{
    QApplication::beep();
    emit refused();
}

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        Refuse();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Only Up and Down step the field.
        event->ignore();
        return;
    default:
        break;
    }
    // Shortcuts and keys that produce no printable character are control keys.
    const bool shortcut =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && std::all_of(typed.begin(), typed.end(),
                                                           [](QChar c) { return c.isPrint(); });
    if (!shortcut && printable && !Acceptable(typed)) {
        event->accept();
        Refuse();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Composed characters arrive here instead of as key presses.
    if (!event->commitString().isEmpty() && !Acceptable(event->commitString())) {
        event->accept();
        Refuse();
        return;
    }
    QAbstractSpinBox::inputMethodEvent(event);
}

void TSpinEdit::focusInEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusInEvent(event);
    const bool returning = focusParked && (event->reason() == Qt::ActiveWindowFocusReason ||
                                           event->reason() == Qt::PopupFocusReason);
    focusParked = false;
    if (returning)
        return;
    emit entered();
}

void TSpinEdit::focusOutEvent(QFocusEvent *event)
{
    focusParked =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!focusParked) {
        const auto number = ParseFieldNumber(Text().toStdString());
        if (number && (*number < minValue || *number > maxValue))
            SetValue(*number);
    }
    QAbstractSpinBox::focusOutEvent(event);
}

void TSpinEdit::mousePressEvent(QMouseEvent *event)
{
    QAbstractSpinBox::mousePressEvent(event);
    // The press first brought the focus in, and a handler of entered() that runs pending events
    // may have taken the release already: end the press now, or the arrow would go on repeating.
    if (event->button() == Qt::LeftButton && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->scenePosition(),
                            event->globalPosition(), Qt::LeftButton, Qt::NoButton,
                            event->modifiers());
        QAbstractSpinBox::mouseReleaseEvent(&release);
    }
}
