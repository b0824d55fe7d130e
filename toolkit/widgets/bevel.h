// SPDX-License-Identifier: MIT
// TBevel: a lowered decorative line or box in the button-shadow and button-highlight colours.
#pragma once

#include <QWidget>

enum TBevelShape { bsLeftLine, bsTopLine, bsRightLine, bsBox };

/// Draws only its lines and leaves the rest of its rectangle showing the parent; it takes the
/// mouse presses and releases in its rectangle, so a click on it is not the parent's.
/// Shadow is the palette's Dark role and highlight its Light role: the roles that Qt's Windows
/// platform theme fills from the system's btnShadow and btnHighlight colours.
class TBevel : public QWidget
{
    Q_OBJECT

  public:
    explicit TBevel(TBevelShape shape, QWidget *parent = nullptr);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    TBevelShape shape;
};
