// SPDX-License-Identifier: MIT
// TCanvas: a window's drawing surface, onto which the program draws its own pictures at once.
#include "toolkit/gui/canvas.h"

#include "toolkit/images/image.h"

#include <QPainter>

#include <utility>

// Draw stores the image's address, place and size before it calls the repaint callback, so a paint
// running inside that callback already finds them through PaintShown.
TCanvas::TCanvas(std::function<void(const QRect &area)> repaintAtOnce)
    : repaintAtOnce(std::move(repaintAtOnce))
{}

void TCanvas::Draw(int x, int y, const TImage &image)
{
    Draw(x, y, image, image.Image().rect());
}

void TCanvas::Draw(int x, int y, const TImage &image, const QRect &changed)
{
    const QPoint place(x, y);
    // Compared before the fields are overwritten below; the size counts too, since the same TImage
    // object may now hold a picture of other dimensions.
    const bool showsIt = shown == &image && at == place && shownSize == image.Image().size();
    shown = &image;
    at = place;
    shownSize = image.Image().size();
    drawing = true;
    // With the image already shown at (100, 50), a changed area at (5, 5) sized 10 by 10 repaints
    // (105, 55), same size.
    repaintAtOnce(
        (showsIt ? changed & image.Image().rect() : image.Image().rect()).translated(place));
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
