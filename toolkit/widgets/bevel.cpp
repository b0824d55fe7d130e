// SPDX-License-Identifier: MIT
// TBevel: a lowered decorative line or box in the button-shadow and button-highlight colours.
#include "toolkit/widgets/bevel.h"

#include "toolkit/widgets/keepclicks.h"

#include <QPainter>

TBevel::TBevel(TBevelShape shape, QWidget *parent) : QWidget(parent), shape(shape)
{
    KeepClicks(this);
}

void TBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    const int w = width(), h = height();
    // fillRect covers exact pixels, unlike pen lines whose end points depend on the pen.
    switch (shape) {
    case bsTopLine:
        painter.fillRect(0, 0, w, 1, shadow);
        painter.fillRect(0, 1, w, 1, highlight);
        break;
    case bsLeftLine:
        painter.fillRect(0, 0, 1, h, shadow);
        painter.fillRect(1, 0, 1, h, highlight);
        break;
    case bsRightLine:
        painter.fillRect(w - 2, 0, 1, h, shadow);
        painter.fillRect(w - 1, 0, 1, h, highlight);
        break;
    case bsBox:
        // The shadow takes the bottom-left corner, the highlight the top-right one.
        painter.fillRect(0, 0, 1, h, shadow);
        painter.fillRect(1, 0, w - 2, 1, shadow);
        painter.fillRect(w - 1, 0, 1, h, highlight);
        painter.fillRect(1, h - 1, w - 2, 1, highlight);
        break;
    }
}
