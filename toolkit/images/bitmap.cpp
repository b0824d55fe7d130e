// SPDX-License-Identifier: MIT
// Reading Windows bitmap files: header checks, colour tables, uncompressed, bit-field and RLE
// pixels, each failure turned into one of the reader's messages.
#include "toolkit/images/bitmap.h"

#include "toolkit/images/error.h"
#include "toolkit/images/fileaccess.h"

#include <QByteArrayView>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <new>

// Order of checks; the first that fails decides the outcome.
//  0. An empty input is the empty image.
//  1. The first two bytes must be "BM" (not valid); a one-byte input cannot show them (read error).
//  2. The 14-byte file header and the info header's size field must be in the input (read error);
//     the size must be 12, 40, 52, 56, 108 or 124 (not valid), checked as soon as it is read; the
//     whole info header must be in the input (read error).
//  3. Header fields: planes 1; depth 1, 4, 8, 16, 24 or 32; RLE8 only at depth 8, RLE4 only at 4,
//     bit fields only at 16 and 32; width above 0; height not 0; RLE only bottom-up (not valid).
//  4. Size cap: width and height at most 16384, width * height * 4 at most 128 MiB (not valid).
//  5. Colour table: the masks after a 40-byte header with bit fields, or the palette at depths up
//     to 8 whose entry count must not pass 2^depth (not valid); the table must be in the input
//     (read error).
//  6. Pixel data: bfOffBits must not pass the end of the input (read error); an offset below the
//     end of the colour table, 0 included, means the data follows the table. Uncompressed and
//     bit-field data of stride * |height| bytes must be in the input (read error).
//  7. Pixels: bit-field masks non-zero, contiguous, disjoint and within the depth (not valid). An
//     RLE stream is first walked without writing a pixel: runs that pass a row's end are clipped
//     there, but a run above the top row, a delta past the row or the image, or a line end above
//     the image is not valid, and the stream must reach its end-of-bitmap mark (read error).
//  8. Amplification: an RLE image of more than 65536 pixels must not have more than 2048 pixels
//     for every byte of its stream (not valid); see MaxRlePixelsPerByte.
// The decoded image is allocated only after all of these, and is the one allocation that grows
// with the header's sizes: an RLE stream is walked a second time to write the pixels, and every
// other read goes through the reader's window of a few kilobytes or a row.
//
// The input is read in order, as the checks ask for it: the headers, the colour table and the pixel
// data they announce (an RLE stream up to its end mark), and of the bytes after these, however many
// there are, at most the rest of the reader's window (WindowBytes). Its length only says where it
// ends: a read past that is a stream read error.
// biSizeImage and bfSize are never used: they size no read and no allocation.
//
// A file is opened by the name as given, so that a relative name is found in the working directory
// whatever that directory's name is; its full path is made only for a message. Opening never waits
// (no FIFO writer, no modem line), and what opens is kept only if it is a regular file: a directory
// gets the system's "Is a directory", and anything else, a FIFO, a device or a link to one, is not
// valid at once, without a byte read. (A socket cannot be opened at all, and says so.) The system's
// calls for all this are TInputFile's; here are only bytes.

namespace {

[[noreturn]] void NotValid()
{
    throw EError(QStringLiteral("Bitmap image is not valid"));
}

[[noreturn]] void ReadError()
{
    throw EError(QStringLiteral("Stream read error"));
}

/// The operating system's reason without trailing blanks, control characters and full stops.
QString Reason(QString text)
{
    while (!text.isEmpty() &&
           (text.back().isSpace() || text.back().category() == QChar::Other_Control ||
            text.back() == u'.'))
        text.chop(1);
    return text;
}

[[noreturn]] void CannotOpen(const QString &path, const QString &systemText)
{
    throw EError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, Reason(systemText)));
}

constexpr quint32 BI_RGB = 0;
constexpr quint32 BI_RLE8 = 1;
constexpr quint32 BI_RLE4 = 2;
constexpr quint32 BI_BITFIELDS = 3;

constexpr qint64 MaxSide = 16384;                   ///< pixels
constexpr qint64 MaxImageBytes = 128 * 1024 * 1024; ///< bytes of the decoded 32-bit image
/// Pixels that an RLE image may have for each byte of its stream, from the first byte of its pixel
/// data through its end-of-bitmap mark. A stream describes at most 128 pixels a byte, a run of 255
/// taking two; line ends, deltas and an early end mark leave pixels out, black. An image may leave
/// out up to 15 in 16 of its pixels: 16 times 128. Encoders write every pixel, in runs and absolute
/// runs, so a real bitmap stays at 128 or below, while the 60-byte file of a 16384 x 2048 image
/// whose stream is only an end mark (2 bytes for 33554432 pixels) is far above. So four files that
/// hold B bytes of stream in all decode to at most 2048 * 4 * B bytes each time they are loaded:
/// 8 MiB for a kilobyte, twice at start-up, where the caps alone would let 1 GiB through.
constexpr qint64 MaxRlePixelsPerByte = 16 * 128;
/// Pixels of an RLE image that need no stream to speak for them: a small image, 256 x 256, loads
/// whatever its stream leaves out, as the blank test images of other readers do.
constexpr qint64 MaxRleFreePixels = 256 * 256;
/// Bytes that the reader of a file reads at a time, unless one read needs more at once (a row).
constexpr qint64 WindowBytes = 4096;

/// Little-endian reads of the input, in order, with moves to a given position; a read past the
/// input's end is a stream read error. The input is all in memory, or a regular file read through
/// a window: each read that leaves the window fills it anew, from the read's position on.
class TReader
{
  public:
    explicit TReader(QByteArrayView data)
        : window(reinterpret_cast<const uchar *>(data.data())), windowSize(data.size()),
          size(data.size())
    {}
    /// The regular file open in input; a failing read names path.
    TReader(TInputFile &input, const QString &path) : size(input.Size()), file(&input), path(path)
    {}

    /// Bytes in the input.
    qint64 Size() const { return size; }
    qint64 Pos() const { return pos; }
    /// Moves to `to`, which is at most Size().
    void Seek(qint64 to) { pos = to; }

    void Need(qint64 n) const
    {
        if (n > size - pos)
            ReadError();
    }
    void Skip(qint64 n)
    {
        Need(n);
        pos += n;
    }
    /// The next n bytes, in one piece; they stay valid until the next read.
    const uchar *Take(qint64 n)
    {
        Need(n);
        if (pos < windowStart || pos + n > windowStart + windowSize)
            Fill(n);
        const uchar *p = window + (pos - windowStart);
        pos += n;
        return p;
    }
    quint8 U8() { return *Take(1); }
    quint16 U16()
    {
        const uchar *b = Take(2);
        return quint16(b[0] | b[1] << 8);
    }
    quint32 U32()
    {
        const uchar *b = Take(4);
        return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    }
    qint32 I32() { return static_cast<qint32>(U32()); }

  private:
    /// Reads the file from pos on into the window: n bytes at least, WindowBytes if it has them.
    void Fill(qint64 n);

    const uchar *window = nullptr; ///< input bytes from windowStart on
    qint64 windowStart = 0;
    qint64 windowSize = 0;
    qint64 size = 0;
    qint64 pos = 0;
    TInputFile *file = nullptr; ///< the file, or null for an input in memory
    QString path;
    QByteArray buffer; ///< the window's storage for a file
};

void TReader::Fill(qint64 n)
{
    // Only a file's window can be left: the input in memory is its own window.
    const qint64 want = std::min(std::max(n, WindowBytes), size - pos);
    buffer.resize(want);
    const qint64 got = file->ReadAt(pos, buffer.data(), want);
    if (got < 0)
        CannotOpen(path, file->ErrorText());
    if (got < n)
        ReadError();
    window = reinterpret_cast<const uchar *>(buffer.constData());
    windowStart = pos;
    windowSize = got;
}

struct THeader
{
    quint32 offBits = 0;  ///< bytes from the start of the file to the pixel data
    quint32 infoSize = 0; ///< bytes of the info header
    qint64 width = 0;     ///< pixels
    qint64 height = 0;    ///< pixels; negative for rows stored top-down
    quint16 planes = 0;
    quint16 bpp = 0; ///< bits per pixel
    quint32 compression = BI_RGB;
    quint32 clrUsed = 0;            ///< palette entries, 0 for 2^bpp
    std::array<quint32, 3> masks{}; ///< red, green, blue bit fields
};

struct TPalette
{
    std::array<QRgb, 256> colours{};
    int count = 0;

    /// An index past the entries gives black rather than a read outside the table.
    QRgb Colour(unsigned index) const
    {
        return index < unsigned(count) ? colours[index] : qRgb(0, 0, 0);
    }
};

/// One colour channel of a bit-field pixel, scaled to 8 bits.
struct TChannel
{
    quint32 mask = 0;
    int shift = 0;
    quint64 max = 0; ///< largest value of the field once shifted down

    /// Rounded to the nearest 8-bit value, halves upwards: (v * 255 + max / 2) / max.
    int Scale(quint32 pixel) const
    {
        return int((quint64((pixel & mask) >> shift) * 255 + max / 2) / max);
    }
};

bool KnownInfoSize(quint32 size)
{
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

/// The headers after the two bytes "BM".
THeader ReadHeaders(TReader &rd)
{
    THeader h;
    rd.Skip(4 + 4); // bfSize, reserved
    h.offBits = rd.U32();
    h.infoSize = rd.U32();
    if (!KnownInfoSize(h.infoSize))
        NotValid();
    const qint64 infoEnd = 14 + qint64(h.infoSize);
    rd.Need(infoEnd - rd.Pos());
    if (h.infoSize == 12) {
        h.width = rd.U16();
        h.height = rd.U16();
        h.planes = rd.U16();
        h.bpp = rd.U16();
    } else {
        h.width = rd.I32();
        h.height = rd.I32();
        h.planes = rd.U16();
        h.bpp = rd.U16();
        h.compression = rd.U32();
        rd.Skip(4 + 4 + 4); // biSizeImage, resolution
        h.clrUsed = rd.U32();
        rd.Skip(4); // biClrImportant
        if (h.infoSize >= 52)
            h.masks = {rd.U32(), rd.U32(), rd.U32()};
    }
    rd.Seek(infoEnd);
    return h;
}

void CheckFields(const THeader &h)
{
    if (h.planes != 1)
        NotValid();
    if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32)
        NotValid();
    const bool fits = h.compression == BI_RGB || (h.compression == BI_RLE8 && h.bpp == 8) ||
                      (h.compression == BI_RLE4 && h.bpp == 4) ||
                      (h.compression == BI_BITFIELDS && (h.bpp == 16 || h.bpp == 32));
    if (!fits)
        NotValid();
    if (h.width <= 0 || h.height == 0)
        NotValid();
    if (h.height < 0 && (h.compression == BI_RLE8 || h.compression == BI_RLE4))
        NotValid();
}

void CheckSize(qint64 width, qint64 rows)
{
    // Each side is bounded first, so the product cannot overflow.
    if (width > MaxSide || rows > MaxSide || width * rows * 4 > MaxImageBytes)
        NotValid();
}

/// An RLE image must not have more pixels than its stream can speak for.
void CheckStreamCovers(qint64 pixels, qint64 streamBytes)
{
    if (pixels > MaxRleFreePixels && pixels > MaxRlePixelsPerByte * streamBytes)
        NotValid();
}

TPalette ReadPalette(TReader &rd, const THeader &h)
{
    TPalette pal;
    const quint32 full = 1u << h.bpp;
    if (h.clrUsed > full)
        NotValid();
    pal.count = int(h.clrUsed != 0 ? h.clrUsed : full);
    const int entryBytes = h.infoSize == 12 ? 3 : 4; // RGBTRIPLE or RGBQUAD
    const uchar *table = rd.Take(qint64(pal.count) * entryBytes);
    for (int i = 0; i < pal.count; ++i) {
        const uchar *e = table + i * entryBytes;
        pal.colours[i] = qRgb(e[2], e[1], e[0]);
    }
    return pal;
}

TChannel MakeChannel(quint32 mask, int bpp)
{
    if (mask == 0 || (bpp < 32 && (mask >> bpp) != 0))
        NotValid();
    TChannel c;
    c.mask = mask;
    c.shift = std::countr_zero(mask);
    c.max = mask >> c.shift;
    if ((c.max & (c.max + 1)) != 0) // a run of ones has no bit in common with its successor
        NotValid();
    return c;
}

std::array<TChannel, 3> MakeChannels(const std::array<quint32, 3> &masks, int bpp)
{
    if ((masks[0] & masks[1]) != 0 || (masks[0] & masks[2]) != 0 || (masks[1] & masks[2]) != 0)
        NotValid();
    return {MakeChannel(masks[0], bpp), MakeChannel(masks[1], bpp), MakeChannel(masks[2], bpp)};
}

QRgb *Line(QImage &img, qint64 row)
{
    return reinterpret_cast<QRgb *>(img.scanLine(int(row)));
}

/// Rows of stride bytes from the reader's position, bottom-up unless the header's height is
/// negative.
void DecodeUncompressed(TReader &rd, qint64 stride, const THeader &h, const TPalette &pal,
                        const std::array<TChannel, 3> &ch, QImage &img)
{
    const qint64 width = img.width(), rows = img.height();
    const int bytesPerPixel = h.bpp / 8;
    for (qint64 r = 0; r < rows; ++r) {
        const uchar *src = rd.Take(stride);
        QRgb *dst = Line(img, h.height > 0 ? rows - 1 - r : r);
        for (qint64 x = 0; x < width; ++x) {
            if (h.bpp <= 8) {
                const qint64 bit = x * h.bpp;
                const int shift = 8 - h.bpp - int(bit % 8);
                dst[x] = pal.Colour((src[bit / 8] >> shift) & ((1u << h.bpp) - 1));
            } else {
                quint32 v = 0;
                for (int i = 0; i < bytesPerPixel; ++i)
                    v |= quint32(src[x * bytesPerPixel + i]) << (8 * i);
                dst[x] = qRgb(ch[0].Scale(v), ch[1].Scale(v), ch[2].Scale(v));
            }
        }
    }
}

/// Walks an RLE8 or RLE4 stream of a width x rows image from the reader's position through its
/// end-of-bitmap mark, rows counted from the bottom, and returns the stream's length in bytes.
/// Writes the pixels into img unless it is null. The cursor may rest just after a row's last pixel
/// or just above the top row, but no pixel is written there: the pixels of a run that pass the
/// row's end are left out, as mainstream readers do, and the cursor stops at the row's end.
qint64 WalkRle(TReader &rd, int bpp, const TPalette &pal, qint64 width, qint64 rows, QImage *img)
{
    const qint64 start = rd.Pos();
    qint64 x = 0, y = 0;
    for (;;) {
        const quint8 count = rd.U8(), value = rd.U8();
        if (count > 0) {
            if (y >= rows)
                NotValid();
            const qint64 end = std::min(x + count, width);
            if (img != nullptr) {
                // RLE4 alternates the byte's high and low nibble; RLE8 repeats the byte.
                const QRgb even = pal.Colour(bpp == 8 ? value : value >> 4);
                const QRgb odd = pal.Colour(bpp == 8 ? value : value & 0x0f);
                QRgb *line = Line(*img, rows - 1 - y);
                for (qint64 i = 0; x + i < end; ++i)
                    line[x + i] = i % 2 == 0 ? even : odd;
            }
            x = end;
        } else if (value == 0) { // end of line
            if (y >= rows)
                NotValid();
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            return rd.Pos() - start;
        } else if (value == 2) { // delta
            const quint8 dx = rd.U8(), dy = rd.U8();
            if (x + dx > width || y + dy > rows)
                NotValid();
            x += dx;
            y += dy;
        } else { // absolute run of value pixels, its bytes padded to an even count
            if (y >= rows)
                NotValid();
            const qint64 bytes = bpp == 8 ? value : (value + 1) / 2;
            const uchar *src = rd.Take(bytes + bytes % 2);
            const qint64 end = std::min(x + value, width);
            if (img != nullptr) {
                QRgb *line = Line(*img, rows - 1 - y);
                for (qint64 i = 0; x + i < end; ++i)
                    line[x + i] = pal.Colour(
                        bpp == 8 ? src[i] : (i % 2 == 0 ? src[i / 2] >> 4 : src[i / 2] & 0x0f));
            }
            x = end;
        }
    }
}

TImage Decode(TReader &rd)
{
    if (rd.Size() == 0)
        return TImage();
    if (rd.Size() < 2)
        ReadError();
    const uchar *signature = rd.Take(2);
    if (signature[0] != 'B' || signature[1] != 'M')
        NotValid();

    THeader h = ReadHeaders(rd);
    CheckFields(h);
    const qint64 rows = h.height < 0 ? -h.height : h.height;
    CheckSize(h.width, rows);

    TPalette pal;
    if (h.compression == BI_BITFIELDS && h.infoSize == 40)
        h.masks = {rd.U32(), rd.U32(), rd.U32()};
    if (h.bpp <= 8)
        pal = ReadPalette(rd, h);

    if (h.offBits > rd.Size())
        ReadError();
    const qint64 start = h.offBits < rd.Pos() ? rd.Pos() : h.offBits;
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    // Within the cap: at most 65536 bytes a row and 16384 rows.
    const qint64 stride = (h.width * h.bpp + 31) / 32 * 4;
    if (!rle && stride * rows > rd.Size() - start)
        ReadError();

    std::array<TChannel, 3> ch{};
    if (h.compression == BI_BITFIELDS)
        ch = MakeChannels(h.masks, h.bpp);
    else if (h.bpp == 16)
        ch = MakeChannels({0x7c00, 0x03e0, 0x001f}, 16);
    else if (h.bpp > 16)
        ch = MakeChannels({0xff0000, 0x00ff00, 0x0000ff}, h.bpp);

    // An RLE stream is walked once to check and measure it, so that the image is allocated only
    // for a stream that speaks for it, and once more below to write the pixels.
    if (rle) {
        rd.Seek(start);
        CheckStreamCovers(h.width * rows, WalkRle(rd, h.bpp, pal, h.width, rows, nullptr));
    }

    // Within the caps, only the allocation can fail: the error box's "Out of memory".
    QImage img(int(h.width), int(rows), QImage::Format_RGB32);
    if (img.isNull())
        throw std::bad_alloc();
    img.fill(qRgb(0, 0, 0));
    rd.Seek(start);
    if (rle)
        WalkRle(rd, h.bpp, pal, h.width, rows, &img);
    else
        DecodeUncompressed(rd, stride, h, pal, ch, img);
    return TImage(img);
}

/// The name expanded against the working directory, for a message only: a directory name that is
/// not in the locale's encoding is decoded as well as it can be, its stray bytes replaced. The
/// separators are the system's own (backslashes on Windows).
QString FullPath(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

} // namespace

TImage DecodeBitmap(const QByteArray &data)
{
    TReader rd{QByteArrayView(data)};
    return Decode(rd);
}

TImage LoadBitmapFile(const QString &fileName)
{
    TInputFile file;
    const TInputFile::TOpened opened = file.Open(fileName);
    if (opened == TInputFile::TOpened::Failed)
        CannotOpen(FullPath(fileName), file.ErrorText());
    if (opened == TInputFile::TOpened::NotRegular)
        NotValid();
    TReader rd(file, FullPath(fileName));
    return Decode(rd);
}
