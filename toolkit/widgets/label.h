// SPDX-License-Identifier: MIT
// TLabel: one line of static text that sizes itself to its text, opaque or transparent.
#pragma once

#include <QLabel>

/// The height always follows the font (QFontMetrics::height). A left-aligned label is exactly as
/// wide as its text, its left edge fixed. A centred label keeps the width it is given as its box
/// and centres the text in it; it widens to the right only when the text gets wider than the box.
/// An opaque label fills its rectangle with its parent's background colour before the text.
/// Like every other control it takes the mouse presses and releases on it from its parent.
class TLabel : public QLabel
{
    Q_OBJECT

  public:
    explicit TLabel(QWidget *parent = nullptr);

    /// A transparent label lets its parent show around the glyphs; labels start opaque.
    void SetTransparent(bool transparent);
    void SetCentered(bool centered);
    /// Replaces the text and resizes; the same text again changes nothing and repaints nothing.
    void SetCaption(const QString &caption);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    // QLabel's setText would leave the label at its old size; SetCaption is this label's.
    using QLabel::setText;

    void AdjustBounds();

    bool transparent = false;
    bool centered = false;
};
