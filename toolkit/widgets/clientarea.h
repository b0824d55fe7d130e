// SPDX-License-Identifier: MIT
// The client area of a TForm: the widget that its controls stand in and its canvas shows in, in
// the program's client coordinates. Its paints and mouse releases become the form's OnPaint and
// OnMouseUp.
#pragma once

#include <QWidget>

class TForm;

class TClientArea : public QWidget
{
  public:
    /// The client area of `form`, a child of `parent` (the form, or the form's own frame).
    TClientArea(TForm &form, QWidget *parent);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    TForm &form;
    /// A paint of the window system's has queued OnPaint, which has not run yet.
    bool paintPending = false;
};
