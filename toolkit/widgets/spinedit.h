// SPDX-License-Identifier: MIT
// TSpinEdit: a one-line whole-number field with step arrows that keeps its text as typed.
#pragma once

#include <QAbstractSpinBox>

#include <cstdint>

/// Unlike QSpinBox it never validates or corrects while typing: the text is the field's state,
/// read through FieldRead and written through FieldClamp. Typing accepts digits, "+", "-", the
/// locale's decimal separator and control keys; any other character, and Enter, is refused with
/// a beep. When the focus moves to another control, a text that reads as a number outside the
/// range is rewritten as the nearer bound. The arrows, the Up/Down keys and the mouse wheel read,
/// step by 1 and write, so they stop at the bounds. entered() fires when the focus comes in from
/// another control of the window or on the window's first activation, not when the window is
/// activated again with the focus where it was, nor when a popup such as the context menu closes.
class TSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
    // What the accessibility of a spin box reads and writes: a screen reader hears the number
    // the field holds, and a value set from there is written as the program writes one.
    Q_PROPERTY(int value READ Value WRITE SetValue)
    Q_PROPERTY(int minimum READ MinValue)
    Q_PROPERTY(int maximum READ MaxValue)

  public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    /// Bounds of writes and of the focus-out rewrite; a read below or above them stays as read.
    /// The range starts as the whole int32 range, with the text "0".
    void SetRange(int32_t minValue, int32_t maxValue);
    int32_t MinValue() const { return minValue; }
    int32_t MaxValue() const { return maxValue; }

    /// The number the text spells, even outside the range, or MinValue for any other text.
    int32_t Value() const;
    /// Stores value clamped to the range; the text becomes its decimal form.
    void SetValue(int64_t value);

    QString Text() const;
    /// Replaces the text as it is, without checking or clamping.
    void SetText(const QString &text);

    void stepBy(int steps) override;

  signals:
    /// The keyboard focus has come into the field (the field's OnEnter).
    void entered();
    /// A typed character or Enter was refused, with a beep.
    void refused();

  protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

  private:
    bool Acceptable(const QString &typed) const;
    void Refuse();

    int32_t minValue;
    int32_t maxValue;
    /// The focus left only because the window was deactivated or a popup opened.
    bool focusParked = false;
};
