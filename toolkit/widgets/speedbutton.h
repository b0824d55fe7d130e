// SPDX-License-Identifier: MIT
// TSpeedButton: a flat button with a caption or a picture that can stay down within a group.
#pragma once

#include "toolkit/images/image.h"

#include <QAbstractButton>
#include <QPixmap>

/// Buttons with the same non-zero group index and the same parent form a group in which one is
/// down: a click on a button that is up puts it down and raises the others, a click on the down
/// button leaves it down, and both fire clicked() after the states have changed. Group index 0
/// makes a plain button that never stays down. The button never takes the keyboard focus.
/// "Down" is QAbstractButton's checked state; QAbstractButton's own isDown() is the press.
/// Assistive technology sees a button, checked while down, whose one action, Press, is a click.
class TSpeedButton : public QAbstractButton
{
    Q_OBJECT

  public:
    explicit TSpeedButton(QWidget *parent = nullptr);

    /// Sets the text shown, in the font's WindowText colour, and the accessible name.
    void SetCaption(const QString &caption);
    /// The picture shown in place of the caption, drawn leaving out its bottom-left colour.
    void SetGlyph(const TImage &glyph);
    void SetGroupIndex(int index);
    int GroupIndex() const { return groupIndex; }
    bool Down() const { return isChecked(); }
    /// Putting a member down raises the rest of its group; putting the down member up, or any
    /// button of group 0 down, is ignored, as a group always keeps one down. Emits no clicked().
    void SetDown(bool down);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

  private:
    // Qt's spellings would bypass the group (setDown, setChecked) or the accessible name
    // (setText); SetDown and SetCaption are this button's.
    using QAbstractButton::setChecked;
    using QAbstractButton::setDown;
    using QAbstractButton::setText;

    void PaintDither(QPainter &painter, const QRect &area) const;

    QPixmap picture; ///< the glyph, its transparent colour made see-through; null for a caption
    int groupIndex = 0;
    bool mouseInControl = false;
};
