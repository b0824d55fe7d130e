// SPDX-License-Identifier: MIT
// TImage: an RGB picture with per-pixel access and drawing with an automatic transparent colour.
#include "toolkit/image.h"

#include <algorithm>

TImage::TImage(const QImage &image)
    : img(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32))
{}

QRgb TImage::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return qRgb(0, 0, 0);
    return reinterpret_cast<const QRgb *>(img.constScanLine(y))[x] | 0xff000000u;
}

void TImage::SetPixel(int x, int y, QRgb colour)
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return;
    reinterpret_cast<QRgb *>(img.scanLine(y))[x] = colour | 0xff000000u;
}

namespace {

template <typename Keep> void Blit(QImage &dst, int x, int y, const QImage &src, Keep keep)
{
    const int x0 = std::max(0, -x), x1 = std::min(src.width(), dst.width() - x);
    const int y0 = std::max(0, -y), y1 = std::min(src.height(), dst.height() - y);
    for (int row = y0; row < y1; ++row) {
        const QRgb *s = reinterpret_cast<const QRgb *>(src.constScanLine(row));
        QRgb *d = reinterpret_cast<QRgb *>(dst.scanLine(row + y)) + x;
        for (int col = x0; col < x1; ++col)
            if (keep(s[col]))
                d[col] = s[col] | 0xff000000u;
    }
}

} // namespace

void TImage::Draw(int x, int y, const TImage &src)
{
    if (src.Empty())
        return;
    if (!src.transparent) {
        Blit(img, x, y, src.img, [](QRgb) { return true; });
        return;
    }
    const QRgb clear = src.Pixel(0, src.Height() - 1) & 0xffffffu;
    Blit(img, x, y, src.img, [clear](QRgb p) { return (p & 0xffffffu) != clear; });
}
