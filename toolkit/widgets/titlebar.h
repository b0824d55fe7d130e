// SPDX-License-Identifier: MIT
// The window's own frame, for a window of one size where the window system draws no title bar
// it could be told about (Qt's own on Wayland always offers maximise): a thin border round the
// client area and a title bar with the title, minimise and close; a drag on the title moves the
// window.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QWidget>

/// The border and the title bar around the client area, pixels.
constexpr QMargins TitleBarFrame(3, 30, 3, 3);

/// Whether a window of one size draws its own frame: on Wayland, and on any platform where the
/// environment variable VILOR_OWN_FRAME is 1 (the tests' switch).
bool OwnFrameWanted();

/// A button of the title bar.
enum class TTitleButton { None, Minimise, Close };

/// The button of the title bar of a window whose whole area is `window` at `point` (pixels).
TTitleButton TitleButtonAt(const QRect &window, const QPoint &point);

/// The own frame: it fills its window, holds the client area inside its border and paints the
/// border and the title bar, its title in the middle in the window's palette, the text greyed
/// where the window is not active. Its buttons act on the window on a release over the button
/// pressed; a press on the rest of the title bar starts the window system's move.
class TTitleBar : public QWidget
{
  public:
    /// Frames `client` in `window`, whose whole area it is to be given.
    TTitleBar(QWidget *client, QWidget *window);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    QWidget *const client;
    /// The button that the mouse went down on.
    TTitleButton pressed = TTitleButton::None;
};
