// Reading Windows bitmap files: header checks, colour tables, uncompressed, bit-field and RLE
// pixels, each failure turned into one of the reader's messages.
#include "toolkit/bitmap.h"

#include "toolkit/error.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

// Order of checks; the first that fails decides the outcome.
//  0. An empty input is the empty image.
//  1. The first two bytes must be "BM" (not valid); a one-byte input cannot show them (read error).
//  2. The 14-byte file header and the info header's size field must be in the input (read error);
//     the size must be 12, 40, 52, 56, 108 or 124 (not valid), checked as soon as it is read; the
//     whole info header must be in the input (read error).
//  3. Header fields: planes 1; depth 1, 4, 8, 16, 24 or 32; RLE8 only at depth 8, RLE4 only at 4,
//     bit fields only at 16 and 32; width above 0; height not 0; RLE only bottom-up (not valid).
//  4. Size cap: width and height at most 16384, width * height * 4 at most 128 MiB (not valid).
//     Nothing is allocated before this.
//  5. Colour table: the masks after a 40-byte header with bit fields, or the palette at depths up
//     to 8 whose entry count must not pass 2^depth (not valid); the table must be in the input
//     (read error).
//  6. Pixel data: bfOffBits must not pass the end of the input (read error); an offset below the
//     end of the colour table, 0 included, means the data follows the table. Uncompressed and
//     bit-field data of stride * |height| bytes must be in the input (read error).
//  7. Pixels: bit-field masks non-zero, contiguous, disjoint and within the depth (not valid); RLE
//     runs, deltas and line ends must stay inside the image (not valid) and the stream must reach
//     its end-of-bitmap mark (read error).
// biSizeImage and bfSize are never used: they size no read and no allocation.

namespace {

[[noreturn]] void NotValid()
{
    throw EError(QStringLiteral("Bitmap image is not valid"));
}

[[noreturn]] void ReadError()
{
    throw EError(QStringLiteral("Stream read error"));
}

constexpr quint32 BI_RGB = 0;
constexpr quint32 BI_RLE8 = 1;
constexpr quint32 BI_RLE4 = 2;
constexpr quint32 BI_BITFIELDS = 3;

constexpr qint64 MaxSide = 16384;                   ///< pixels
constexpr qint64 MaxImageBytes = 128 * 1024 * 1024; ///< bytes of the decoded 32-bit image
/// bytes; a longer file is refused as not valid before it is read whole. Twice the largest pixel
/// data that the size cap lets through.
constexpr qint64 MaxFileBytes = 2 * MaxImageBytes;

/// Little-endian reads over a byte range; a read past its end is a stream read error.
struct Reader
{
    const uchar *bytes;
    qint64 size;
    qint64 pos = 0;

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
    quint8 U8()
    {
        Need(1);
        return bytes[pos++];
    }
    quint16 U16()
    {
        Need(2);
        const quint16 v = quint16(bytes[pos] | bytes[pos + 1] << 8);
        pos += 2;
        return v;
    }
    quint32 U32()
    {
        Need(4);
        const quint32 v = quint32(bytes[pos]) | quint32(bytes[pos + 1]) << 8 |
                          quint32(bytes[pos + 2]) << 16 | quint32(bytes[pos + 3]) << 24;
        pos += 4;
        return v;
    }
    qint32 I32() { return static_cast<qint32>(U32()); }
};

struct Header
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

struct Palette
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
struct Channel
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

Header ReadHeaders(Reader &rd)
{
    Header h;
    rd.Skip(2 + 4 + 4); // "BM", bfSize, reserved
    h.offBits = rd.U32();
    h.infoSize = rd.U32();
    if (!KnownInfoSize(h.infoSize))
        NotValid();
    const qint64 infoEnd = 14 + qint64(h.infoSize);
    rd.Need(infoEnd - rd.pos);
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
    rd.pos = infoEnd;
    return h;
}

void CheckFields(const Header &h)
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

Palette ReadPalette(Reader &rd, const Header &h)
{
    Palette pal;
    const quint32 full = 1u << h.bpp;
    if (h.clrUsed > full)
        NotValid();
    pal.count = int(h.clrUsed != 0 ? h.clrUsed : full);
    const int entryBytes = h.infoSize == 12 ? 3 : 4; // RGBTRIPLE or RGBQUAD
    rd.Need(qint64(pal.count) * entryBytes);
    for (int i = 0; i < pal.count; ++i) {
        const uchar *e = rd.bytes + rd.pos;
        pal.colours[i] = qRgb(e[2], e[1], e[0]);
        rd.pos += entryBytes;
    }
    return pal;
}

Channel MakeChannel(quint32 mask, int bpp)
{
    if (mask == 0 || (bpp < 32 && (mask >> bpp) != 0))
        NotValid();
    Channel c;
    c.mask = mask;
    c.shift = std::countr_zero(mask);
    c.max = mask >> c.shift;
    if ((c.max & (c.max + 1)) != 0) // a run of ones has no bit in common with its successor
        NotValid();
    return c;
}

std::array<Channel, 3> MakeChannels(const std::array<quint32, 3> &masks, int bpp)
{
    if ((masks[0] & masks[1]) != 0 || (masks[0] & masks[2]) != 0 || (masks[1] & masks[2]) != 0)
        NotValid();
    return {MakeChannel(masks[0], bpp), MakeChannel(masks[1], bpp), MakeChannel(masks[2], bpp)};
}

QRgb *Line(QImage &img, qint64 row)
{
    return reinterpret_cast<QRgb *>(img.scanLine(int(row)));
}

/// Rows of stride bytes, bottom-up unless the header's height is negative.
void DecodeUncompressed(const uchar *data, qint64 stride, const Header &h, const Palette &pal,
                        const std::array<Channel, 3> &ch, QImage &img)
{
    const qint64 width = img.width(), rows = img.height();
    const int bytesPerPixel = h.bpp / 8;
    for (qint64 r = 0; r < rows; ++r) {
        const uchar *src = data + r * stride;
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

/// RLE8 or RLE4 stream, rows counted from the bottom. The cursor may rest just after a row's last
/// pixel or just above the top row, but no pixel is written there.
void DecodeRle(Reader rd, int bpp, const Palette &pal, QImage &img)
{
    const qint64 width = img.width(), rows = img.height();
    qint64 x = 0, y = 0;
    for (;;) {
        const quint8 count = rd.U8(), value = rd.U8();
        if (count > 0) {
            if (y >= rows || x + count > width)
                NotValid();
            // RLE4 alternates the byte's high and low nibble; RLE8 repeats the byte.
            const QRgb even = pal.Colour(bpp == 8 ? value : value >> 4);
            const QRgb odd = pal.Colour(bpp == 8 ? value : value & 0x0f);
            QRgb *line = Line(img, rows - 1 - y);
            for (int i = 0; i < count; ++i)
                line[x++] = i % 2 == 0 ? even : odd;
        } else if (value == 0) { // end of line
            if (y >= rows)
                NotValid();
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            return;
        } else if (value == 2) { // delta
            const quint8 dx = rd.U8(), dy = rd.U8();
            if (x + dx > width || y + dy > rows)
                NotValid();
            x += dx;
            y += dy;
        } else { // absolute run of value pixels, its bytes padded to an even count
            if (y >= rows || x + value > width)
                NotValid();
            const qint64 bytes = bpp == 8 ? value : (value + 1) / 2;
            rd.Need(bytes + bytes % 2);
            const uchar *src = rd.bytes + rd.pos;
            QRgb *line = Line(img, rows - 1 - y);
            for (int i = 0; i < value; ++i)
                line[x++] = pal.Colour(
                    bpp == 8 ? src[i] : (i % 2 == 0 ? src[i / 2] >> 4 : src[i / 2] & 0x0f));
            rd.pos += bytes + bytes % 2;
        }
    }
}

/// The operating system's reason without trailing blanks, control characters and full stops.
QString Reason(int error)
{
    QString text = QString::fromLocal8Bit(std::strerror(error));
    while (!text.isEmpty() &&
           (text.back().isSpace() || text.back().category() == QChar::Other_Control ||
            text.back() == u'.'))
        text.chop(1);
    return text;
}

[[noreturn]] void CannotOpen(const QString &path, int error)
{
    throw EError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, Reason(error)));
}

} // namespace

TImage DecodeBitmap(const QByteArray &data)
{
    if (data.isEmpty())
        return TImage();
    if (data.size() < 2)
        ReadError();
    if (data[0] != 'B' || data[1] != 'M')
        NotValid();

    Reader rd{reinterpret_cast<const uchar *>(data.constData()), data.size()};
    Header h = ReadHeaders(rd);
    CheckFields(h);
    const qint64 rows = h.height < 0 ? -h.height : h.height;
    CheckSize(h.width, rows);

    Palette pal;
    if (h.compression == BI_BITFIELDS && h.infoSize == 40)
        h.masks = {rd.U32(), rd.U32(), rd.U32()};
    if (h.bpp <= 8)
        pal = ReadPalette(rd, h);

    if (h.offBits > rd.size)
        ReadError();
    const qint64 start = h.offBits < rd.pos ? rd.pos : h.offBits;
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    // Within the cap: at most 65536 bytes a row and 16384 rows.
    const qint64 stride = (h.width * h.bpp + 31) / 32 * 4;
    if (!rle && stride * rows > rd.size - start)
        ReadError();

    std::array<Channel, 3> ch{};
    if (h.compression == BI_BITFIELDS)
        ch = MakeChannels(h.masks, h.bpp);
    else if (h.bpp == 16)
        ch = MakeChannels({0x7c00, 0x03e0, 0x001f}, 16);
    else if (h.bpp > 16)
        ch = MakeChannels({0xff0000, 0x00ff00, 0x0000ff}, h.bpp);

    QImage img(int(h.width), int(rows), QImage::Format_RGB32);
    if (img.isNull())
        throw std::bad_alloc();
    img.fill(qRgb(0, 0, 0));
    if (rle)
        DecodeRle(Reader{rd.bytes + start, rd.size - start}, h.bpp, pal, img);
    else
        DecodeUncompressed(rd.bytes + start, stride, h, pal, ch, img);
    return TImage(img);
}

TImage LoadBitmapFile(const QString &fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        CannotOpen(path, errno);
    QByteArray data;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            CannotOpen(path, error);
        }
        if (n == 0)
            break;
        if (data.size() + n > MaxFileBytes) {
            ::close(fd);
            NotValid();
        }
        data.append(chunk, n);
    }
    ::close(fd);
    return DecodeBitmap(data);
}
