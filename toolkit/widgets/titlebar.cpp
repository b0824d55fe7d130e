// SPDX-License-Identifier: MIT
// The title bar that a window of one size draws itself: minimise and close, no maximise.
#include "toolkit/widgets/titlebar.h"

#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QString>

namespace {
constexpr int ButtonSide = 18;    ///< pixels
constexpr int ButtonGap = 5;      ///< pixels
constexpr int RightMargin = 8;    ///< pixels
constexpr int TitleFontSize = 14; ///< pixels

QRect ButtonRect(const QRect &window, int fromRight)
{
    const int right = window.right() + 1 - RightMargin - fromRight * (ButtonSide + ButtonGap);
    return {right - ButtonSide, (TitleBarFrame.top() - ButtonSide) / 2, ButtonSide, ButtonSide};
}
} // namespace

TTitleButton TitleButtonAt(const QRect &window, const QPoint &point)
{
    if (ButtonRect(window, 0).contains(point))
        return TTitleButton::Close;
    if (ButtonRect(window, 1).contains(point))
        return TTitleButton::Minimise;
    return TTitleButton::None;
}

void PaintTitleBar(QPainter &painter, const QRect &window, const QString &title, bool active,
                   const QPalette &palette)
{
    painter.save();
    const QRect client = window.marginsRemoved(TitleBarFrame);
    const QRegion frame = QRegion(window).subtracted(client);
    painter.setClipRegion(frame);
    painter.fillRect(window, palette.color(QPalette::Active, QPalette::Window));
    const QColor text =
        palette.color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    painter.setPen(palette.color(QPalette::Active, QPalette::Mid));
    painter.drawRect(window.adjusted(0, 0, -1, -1));
    const QRect minimise = ButtonRect(window, 1);
    QFont font = painter.font();
    font.setPixelSize(TitleFontSize);
    painter.setFont(font);
    painter.setPen(text);
    const QRect titleArea(TitleBarFrame.left() + ButtonGap, 0,
                          minimise.left() - ButtonGap - TitleBarFrame.left() - ButtonGap,
                          TitleBarFrame.top());
    painter.drawText(titleArea, Qt::AlignCenter | Qt::TextSingleLine, title);
    // Minimise: a bar at the foot; close: a cross.
    QPen pen(text, 2);
    painter.setPen(pen);
    const QRect bar = minimise.adjusted(5, 5, -5, -5);
    painter.drawLine(bar.bottomLeft(), bar.bottomRight());
    const QRect cross = ButtonRect(window, 0).adjusted(5, 5, -5, -5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.bottomLeft(), cross.topRight());
    painter.restore();
}
