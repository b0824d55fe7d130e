// TImageControl: a picture control that shows a JPEG, sized to it, and reports clicks.
#pragma once

#include "toolkit/jpegimage.h"

#include <QWidget>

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
