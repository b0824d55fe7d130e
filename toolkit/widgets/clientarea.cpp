// SPDX-License-Identifier: MIT
// The client area of a TForm: its background and the canvas's picture, its OnPaint after the
// window system's paints only, its mouse releases in client coordinates.
#include "toolkit/widgets/clientarea.h"

#include "toolkit/widgets/form.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

// It paints every pixel, its background all but where the canvas's picture covers it, yet is
// not marked opaque: Qt would then leave it out of the window's own repaints.
TClientArea::TClientArea(TForm &form, QWidget *parent) : QWidget(parent), form(form) {}

void TClientArea::paintEvent(QPaintEvent *event)
{
    TCanvas &canvas = *form.Canvas();
    QPainter painter(this);
    const QRegion background = event->region() - canvas.ShownRect();
    for (const QRect &area : background)
        painter.fillRect(area, palette().brush(backgroundRole()));
    canvas.PaintShown(painter);
    // OnPaint may draw and let events run, neither of which may happen inside a paint.
    if (!form.OnPaint || canvas.Drawing() || paintPending)
        return;
    paintPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            paintPending = false;
            form.OnPaint(&form);
        },
        Qt::QueuedConnection);
}

void TClientArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (!form.OnMouseUp) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    form.OnMouseUp(&form, event->button(), event->modifiers(), at.x(), at.y());
}
