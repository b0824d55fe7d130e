// SPDX-License-Identifier: MIT
// TCanvas: a window's drawing surface, onto which the program draws its own pictures at once.
#include "toolkit/canvas.h"

#include "toolkit/image.h"

#include <QPainter>

#include <utility>

TCanvas::TCanvas(std::function<void(const QRect &area)> repaintAtOnce)
    : repaintAtOnce(std::move(repaintAtOnce))
{}

void TCanvas::Draw(int x, int y, const TImage &image)
{
    shown = &image;
    at = QPoint(x, y);
    drawing = true;
    repaintAtOnce(QRect(x, y, image.Width(), image.Height()));
    drawing = false;
}

QRect TCanvas::ShownRect() const
{
    return shown == nullptr ? QRect() : QRect(at, shown->Image().size());
}

void TCanvas::PaintShown(QPainter &painter) const
{
    if (shown != nullptr)
        painter.drawImage(at, shown->Image());
}
