// SPDX-License-Identifier: MIT
// TImage: an RGB picture with per-pixel access and drawing with an automatic transparent colour.
#pragma once

#include <QImage>
#include <QRgb>

#include <initializer_list>

class QPainter;

class TImage
{
  public:
    TImage() = default;
    explicit TImage(const QImage &image);

    int Width() const { return img.width(); }
    int Height() const { return img.height(); }
    bool Empty() const { return img.isNull(); }

    /// Pixel at column x, row y as 0xffRRGGBB; black outside the image.
    QRgb Pixel(int x, int y) const;
    /// Sets the pixel at column x, row y; a write outside the image is ignored.
    void SetPixel(int x, int y, QRgb colour);

    /// Whether Draw leaves out this image's automatic transparent colour: the colour of its
    /// bottom-left pixel at the moment it is drawn.
    bool Transparent() const { return transparent; }
    void SetTransparent(bool value) { transparent = value; }

    /// Draws src with its top-left corner at (x, y): whole, or without its transparent colour.
    /// An empty src draws nothing.
    void Draw(int x, int y, const TImage &src);

    const QImage &Image() const { return img; }
    QImage &Image() { return img; }

  private:
    QImage img; ///< Format_RGB32, or null for an empty image
    bool transparent = false;
};

/// A picture to draw and the place of its top-left corner.
struct TPlacedImage
{
    int X = 0;
    int Y = 0;
    const TImage *Image = nullptr;
};

/// Draws the pictures onto image in their order, as Draw would one after another, but a row of
/// image at a time, each row finished while the processor still holds it.
void DrawInRows(TImage &image, std::initializer_list<TPlacedImage> pictures);
