// SPDX-License-Identifier: MIT
// The title bar that a window of one size draws itself where the window system draws none it
// could be told about (Qt's own on Wayland always offers maximise): the title, minimise and
// close, inside a thin border.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QPainter;
class QPalette;
class QString;

/// The border and the title bar around the client area, pixels.
constexpr QMargins TitleBarFrame(3, 30, 3, 3);

/// A button of the title bar.
enum class TTitleButton { None, Minimise, Close };

/// The button of the title bar of a window whose whole area is `window` at `point` (pixels).
TTitleButton TitleButtonAt(const QRect &window, const QPoint &point);

/// Paints the border and the title bar of a window whose whole area is `window` (pixels), its
/// title in the middle, in the window's palette, the text greyed where it is not active.
void PaintTitleBar(QPainter &painter, const QRect &window, const QString &title, bool active,
                   const QPalette &palette);
