// SPDX-License-Identifier: MIT
// TImageControl: a picture control that shows a JPEG, sized to it, and reports clicks.
#pragma once

#include "toolkit/widgets/jpegimage.h"

#include <QWidget>

/// Assistive technology sees a picture whose one action, Press, is a click.
class TImageControl : public QWidget
{
    Q_OBJECT
  public:
    /// Shows picture; the control takes the picture's size from its header.
    TImageControl(TJpegImage *picture, QWidget *parent = nullptr);

    TJpegImage *Picture() const { return picture; }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    TJpegImage *picture;
    bool pressed = false;
};

/// For a window that is nothing but picture: assistive technology then sees a window, named by
/// its title, whose one action, Press, is a click on the picture.
void OfferClickOnWindow(TImageControl *picture);
