// SPDX-License-Identifier: MIT
// TImage: an RGB picture with per-pixel access and drawing with an automatic transparent colour.
#include "toolkit/image.h"

#include <algorithm>
#include <vector>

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

/// One picture of DrawInRows, ready to be drawn row by row.
struct TRowSource
{
    int X = 0, Y = 0;
    int From = 0, To = 0; ///< its columns that fall within the image
    const uchar *Bits = nullptr;
    qsizetype BytesPerLine = 0;
    int Height = 0;
    bool Keyed = false; ///< leaves out its transparent colour
    QRgb Clear = 0;     ///< that colour, without alpha
};

TRowSource RowSource(const QImage &into, const TPlacedImage &placed)
{
    const TImage &src = *placed.Image;
    TRowSource r;
    r.X = placed.X;
    r.Y = placed.Y;
    r.From = std::max(0, -placed.X);
    r.To = std::min(src.Width(), into.width() - placed.X);
    r.Bits = src.Image().constBits();
    r.BytesPerLine = src.Image().bytesPerLine();
    r.Height = src.Height();
    r.Keyed = src.Transparent();
    r.Clear = src.Pixel(0, src.Height() - 1) & 0xffffffu;
    return r;
}

/// Draws the picture's part of image row `row` (the picture's row row - Y) onto d, that row.
void DrawRow(QRgb *d, int row, const TRowSource &r)
{
    const int own = row - r.Y;
    if (own < 0 || own >= r.Height)
        return;
    const QRgb *s = reinterpret_cast<const QRgb *>(r.Bits + own * r.BytesPerLine);
    d += r.X;
    // Locals, which no store of a pixel can change, and a select rather than a branch: so the
    // compiler does many pixels at a time.
    const int from = r.From, to = r.To;
    const QRgb clear = r.Clear;
    if (r.Keyed) {
        for (int col = from; col < to; ++col)
            d[col] = (s[col] & 0xffffffu) != clear ? s[col] | 0xff000000u : d[col];
    } else {
        for (int col = from; col < to; ++col)
            d[col] = s[col] | 0xff000000u;
    }
}

/// Whether b is keyed and drawn over the same columns of the same rows as a.
bool Alike(const TRowSource &a, const TRowSource &b)
{
    return a.Keyed && b.Keyed && a.X == b.X && a.Y == b.Y && a.From == b.From && a.To == b.To &&
           a.Height == b.Height;
}

/// DrawRow for N keyed pictures placed alike, in one pass: each pixel takes the last of them
/// that is not its transparent colour, or keeps its own.
template <int N> void DrawRowAlike(QRgb *d, int row, const TRowSource *r)
{
    const int own = row - r[0].Y;
    if (own < 0 || own >= r[0].Height)
        return;
    const QRgb *s[N];
    QRgb clear[N];
    for (int k = 0; k < N; ++k) {
        s[k] = reinterpret_cast<const QRgb *>(r[k].Bits + own * r[k].BytesPerLine);
        clear[k] = r[k].Clear;
    }
    d += r[0].X;
    const int from = r[0].From, to = r[0].To;
    for (int col = from; col < to; ++col) {
        QRgb p = d[col];
        for (int k = 0; k < N; ++k)
            p = (s[k][col] & 0xffffffu) != clear[k] ? s[k][col] | 0xff000000u : p;
        d[col] = p;
    }
}

} // namespace

void TImage::Draw(int x, int y, const TImage &src)
{
    DrawInRows(*this, {{x, y, &src}});
}

void DrawInRows(TImage &image, std::initializer_list<TPlacedImage> pictures)
{
    QImage &into = image.Image();
    std::vector<TRowSource> sources;
    sources.reserve(pictures.size());
    for (const TPlacedImage &placed : pictures)
        if (!placed.Image->Empty())
            sources.push_back(RowSource(into, placed));
    if (sources.empty() || into.isNull())
        return;
    // Runs of up to three keyed pictures placed alike (the dial's layers) go in one pass.
    std::vector<int> run(sources.size(), 1);
    for (size_t k = 0; k < sources.size(); ++k)
        while (run[k] < 3 && k + run[k] < sources.size() && Alike(sources[k], sources[k + run[k]]))
            ++run[k];
    uchar *const bits = into.bits();
    const qsizetype bytesPerLine = into.bytesPerLine();
    for (int row = 0; row < into.height(); ++row) {
        QRgb *d = reinterpret_cast<QRgb *>(bits + row * bytesPerLine);
        for (size_t k = 0; k < sources.size(); k += run[k]) {
            if (run[k] == 3)
                DrawRowAlike<3>(d, row, &sources[k]);
            else if (run[k] == 2)
                DrawRowAlike<2>(d, row, &sources[k]);
            else
                DrawRow(d, row, sources[k]);
        }
    }
}
