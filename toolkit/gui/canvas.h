// SPDX-License-Identifier: MIT
// TCanvas: a window's drawing surface, onto which the program draws its own pictures at once.
#pragma once

#include <QPoint>
#include <QRect>

#include <functional>

class QPainter;
class TImage;

/// The canvas of one window. Draw paints at once, inside its own paint of the window; the
/// window's later paints, the window system's, show the image drawn last in its place. It
/// knows its window only by the window's repaint, so that what draws on it needs no widgets.
class TCanvas
{
  public:
    /// repaintAtOnce paints the given area of the window's client area (pixels) and returns once
    /// it is painted.
    explicit TCanvas(std::function<void(const QRect &area)> repaintAtOnce);
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    /// Paints `image` onto the client area with its top-left corner at (x, y), pixels, and
    /// returns once it is painted. The window keeps showing `image` there, read afresh at every
    /// paint, so the image must live as long as the window.
    void Draw(int x, int y, const TImage &image);

    /// Draw for an image that the canvas may already show at (x, y): then only `changed`
    /// (pixels of the image) is painted again, the caller vouching that the rest of the image
    /// is as it was at the last Draw.
    void Draw(int x, int y, const TImage &image, const QRect &changed);

    /// True while Draw's paint runs: a paint then is the program's own redraw, not the window
    /// system's.
    bool Drawing() const { return drawing; }

    /// Paints the image drawn last, where it was drawn; nothing before the first Draw.
    void PaintShown(QPainter &painter) const;

    /// Where PaintShown paints, pixels of the client area; empty before the first Draw.
    QRect ShownRect() const;

  private:
    std::function<void(const QRect &area)> repaintAtOnce;
    const TImage *shown = nullptr;
    QPoint at;       ///< pixels of the client area
    QSize shownSize; ///< of the image at its last Draw
    bool drawing = false;
};
