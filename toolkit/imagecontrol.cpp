// TImageControl: a picture control that shows a JPEG, sized to it, and reports clicks.
#include "toolkit/imagecontrol.h"

#include <QMouseEvent>
#include <QPainter>

TImageControl::TImageControl(TJpegImage *picture, QWidget *parent)
    : QWidget(parent), picture(picture)
{
    // Qt then skips clearing the background, so paintEvent must cover the whole widget, which it
    // does only up to the picture's size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(picture->Width(), picture->Height());
}

void TImageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture->Image());
}

void TImageControl::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held cancels the pending click.
    pressed = event->button() == Qt::LeftButton;
}

void TImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Reset before the signal, so a slot that runs events finds no press pending.
    pressed = false;
    if (click)
        emit clicked();
}
