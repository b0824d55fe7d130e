// SPDX-License-Identifier: MIT
// TJpegImage: a JPEG picture held as its bytes, decoded with libjpeg when first drawn.
#pragma once

#include <QByteArray>
#include <QImage>

class TJpegImage
{
  public:
    /// Reads only the header (size and coding) of the picture in data.
    explicit TJpegImage(QByteArray data);

    int Width() const { return width; }   ///< pixels; 0 if the header could not be read
    int Height() const { return height; } ///< pixels
    bool IsDecoded() const { return decoded; }

    /// The picture in 24-bit colour, decompressed at the first call and kept for later ones.
    const QImage &Image();

  private:
    QByteArray bytes;
    QImage image;
    int width = 0, height = 0;
    bool decoded = false;
};
