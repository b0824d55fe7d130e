// SPDX-License-Identifier: MIT
// TImage: an RGB picture with per-pixel access and drawing with an automatic transparent colour.
#include "toolkit/images/image.h"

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

/// The picture's row for image row `row`, or null where it has none.
const QRgb *OwnRow(int row, const TRowSource &r)
{
    const int own = row - r.Y;
    if (own < 0 || own >= r.Height)
        return nullptr;
    return reinterpret_cast<const QRgb *>(r.Bits + own * r.BytesPerLine);
}

/// Draws a picture without a transparent colour: its part of image row `row` onto d, that row.
void DrawRowWhole(QRgb *d, int row, const TRowSource &r)
{
    const QRgb *const s = OwnRow(row, r);
    if (s == nullptr)
        return;
    d += r.X;
    // Locals, which no store of a pixel can change: so the compiler does many pixels at a time.
    const int from = r.From, to = r.To;
    for (int col = from; col < to; ++col)
        d[col] = s[col] | 0xff000000u;
}

/// Whether b is keyed and drawn over the same columns of the same rows as a.
bool Alike(const TRowSource &a, const TRowSource &b)
{
    return a.Keyed && b.Keyed && a.X == b.X && a.Y == b.Y && a.From == b.From && a.To == b.To &&
           a.Height == b.Height;
}

/// Draws N keyed pictures placed alike onto image row `row` (d) in one pass: each pixel takes
/// the last of them that is not its transparent colour, or keeps its own. A select rather than
/// a branch, and locals that no store of a pixel can change, so that the compiler does many
/// pixels at a time.
template <int N> void DrawRowKeyed(QRgb *d, int row, const TRowSource *r)
{
    const QRgb *s[N];
    QRgb clear[N];
    for (int k = 0; k < N; ++k) {
        s[k] = OwnRow(row, r[k]);
        clear[k] = r[k].Clear;
    }
    if (s[0] == nullptr)
        return;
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
            if (!sources[k].Keyed)
                DrawRowWhole(d, row, sources[k]);
            else if (run[k] == 3)
                DrawRowKeyed<3>(d, row, &sources[k]);
            else if (run[k] == 2)
                DrawRowKeyed<2>(d, row, &sources[k]);
            else
                DrawRowKeyed<1>(d, row, &sources[k]);
        }
    }
}
