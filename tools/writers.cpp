// SPDX-License-Identifier: MIT
// File writers of the generator: Windows bitmaps and icons byte by byte, JPEG through libjpeg.
#include "tools/assetgen.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <jpeglib.h>
#include <stdexcept>
#include <vector>

namespace {

// Together these put the data after both headers at byte 14 + 40 = 54 of a bitmap file. An image
// inside an icon has only the second header.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr int32_t kPixelsPerMetre = 3780; // 96 pixels per inch

// Low byte first whatever the byte order of the host: 0x1234 is written as 34 12. Bits above the
// sixteenth are dropped without an error.
void PutU16(QByteArray &out, uint32_t value)
{
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

void PutU32(QByteArray &out, uint32_t value)
{
    PutU16(out, value & 0xffff);
    PutU16(out, value >> 16);
}

// Fields go out one at a time, so no struct padding can creep in: 2 + 4 + 4 + 4 gives the 14 bytes
// that the offsets count on. Both sizes are measured from the start of the file.
void PutBitmapFileHeader(QByteArray &out, uint32_t fileSize, uint32_t dataOffset)
{
    out.append("BM", 2);
    PutU32(out, fileSize);
    PutU32(out, 0);
    PutU32(out, dataOffset);
}

// A positive height tells readers that the bottom row comes first, which is why the row loops here
// run from the last y down to 0.
void PutInfoHeader(QByteArray &out, int32_t width, int32_t height, uint32_t bitCount,
                   uint32_t imageSize, uint32_t coloursUsed)
{
    PutU32(out, kInfoHeaderSize);
    PutU32(out, static_cast<uint32_t>(width));
    PutU32(out, static_cast<uint32_t>(height));
    PutU16(out, 1);
    PutU16(out, bitCount);
    PutU32(out, 0); // BI_RGB, no compression
    PutU32(out, imageSize);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, coloursUsed);
    PutU32(out, 0);
}

// Four bytes an entry, blue first and a zero last; WriteBmp4 counts on this size for its data
// offset.
void PutPalette16(QByteArray &out)
{
    for (QRgb c : kPalette16) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
}

// Rounds the bits of a row up to whole 32-bit words. A 21-pixel row at 4 bits has 84 bits, and (84
// + 31) / 32 * 4 gives 12 bytes.
uint32_t RowBytes(int width, int bitCount)
{
    return static_cast<uint32_t>((width * bitCount + 31) / 32 * 4);
}

// Pixel rows of a 4-bit picture, bottom row first, each padded to whole 32-bit words.
void PutIndexRows(QByteArray &out, const TIndexedPicture &picture)
{
    const uint32_t stride = RowBytes(picture.width, 4);
    for (int y = picture.height - 1; y >= 0; --y) {
        // The zeros serve twice: they are the padding, and they let each pixel be ORed into its
        // half of a byte.
        QByteArray row(static_cast<qsizetype>(stride), '\0');
        for (int x = 0; x < picture.width; ++x) {
            const auto nibble = static_cast<uint8_t>(picture.At(x, y) & 0x0f);
            // Two pixels share a byte, the left one in the high half: indices 9 and 15 give 0x9f.
            auto &byte = reinterpret_cast<uint8_t &>(row[x / 2]);
            byte |= (x % 2 == 0) ? static_cast<uint8_t>(nibble << 4) : nibble;
        }
        out.append(row);
    }
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The flush belongs to the test because QFile buffers its writes, and a full disk may show
    // only when the buffer is emptied.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
}

// Runs before any row is written, since the writers index by width and height. The signs need
// their own test: -2 by -3 would also give a count of 6.
void CheckIndexed(const TIndexedPicture &picture)
{
    const auto count = static_cast<size_t>(picture.width * picture.height);
    if (picture.width <= 0 || picture.height <= 0 || picture.index.size() != count)
        throw std::runtime_error("malformed 16-colour picture");
    for (uint8_t i : picture.index) {
        if (i >= kPalette16.size())
            throw std::runtime_error("colour index out of the palette");
    }
}

} // namespace

void WriteBmp24(const QString &path, const QImage &image)
{
    // Gives every pixel one 32-bit QRgb, which the cast of the scan line below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const uint32_t stride = RowBytes(rgb.width(), 24);
    const uint32_t imageSize = stride * static_cast<uint32_t>(rgb.height());
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

    QByteArray out;
    PutBitmapFileHeader(out, offset + imageSize, offset);
    PutInfoHeader(out, rgb.width(), rgb.height(), 24, imageSize, 0);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        QByteArray row(static_cast<qsizetype>(stride), '\0');
        for (int x = 0; x < rgb.width(); ++x) {
            // Bitmaps store blue first. The row may be longer than its pixels: 21 of them take 63
            // bytes in a 64-byte row.
            row[3 * x] = static_cast<char>(qBlue(line[x]));
            row[3 * x + 1] = static_cast<char>(qGreen(line[x]));
            row[3 * x + 2] = static_cast<char>(qRed(line[x]));
        }
        out.append(row);
    }
    WriteBytes(path, out);
}

void WriteBmp4(const QString &path, const TIndexedPicture &picture)
{
    CheckIndexed(picture);
    const uint32_t imageSize = RowBytes(picture.width, 4) * static_cast<uint32_t>(picture.height);
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + 4 * kPalette16.size();

    QByteArray out;
    PutBitmapFileHeader(out, offset + imageSize, offset);
    PutInfoHeader(out, picture.width, picture.height, 4, imageSize, kPalette16.size());
    PutPalette16(out);
    PutIndexRows(out, picture);
    WriteBytes(path, out);
}

namespace {

/// One image of an icon file: its directory fields and its bytes.
struct TIconImage
{
    int width;    ///< pixels, at most 256
    int height;   ///< pixels, at most 256
    int colours;  ///< palette entries, 0 for none
    int bitCount; ///< bits per pixel
    // Exactly what goes into the file for this image; its length also sets where the next image
    // starts.
    QByteArray bytes;
};

/// A 16-colour bitmap with its AND mask, as icon files hold them.
TIconImage IndexedIconImage(const TIndexedPicture &picture)
{
    CheckIndexed(picture);
    // The mask needs an entry for each pixel, so a picture with an empty clear list, as the button
    // pictures have, is refused here.
    if (picture.width > 255 || picture.height > 255 || picture.clear.size() != picture.index.size())
        throw std::runtime_error("malformed icon picture");
    // Both parts are padded by row on their own. At 32 by 32 the colours take 16 * 32 = 512 bytes
    // and the mask 4 * 32 = 128.
    const uint32_t xorSize = RowBytes(picture.width, 4) * static_cast<uint32_t>(picture.height);
    const uint32_t andStride = RowBytes(picture.width, 1);
    const uint32_t andSize = andStride * static_cast<uint32_t>(picture.height);

    QByteArray out;
    // The image's height counts the colour bitmap and the AND mask together.
    PutInfoHeader(out, picture.width, 2 * picture.height, 4, xorSize + andSize, kPalette16.size());
    PutPalette16(out);
    PutIndexRows(out, picture);
    for (int y = picture.height - 1; y >= 0; --y) {
        QByteArray row(static_cast<qsizetype>(andStride), '\0');
        for (int x = 0; x < picture.width; ++x) {
            // A set bit lets the background through. The leftmost pixel is the highest bit, so x =
            // 9 sets 0x40 in byte 1.
            if (picture.clear[static_cast<size_t>(y * picture.width + x)])
                reinterpret_cast<uint8_t &>(row[x / 8]) |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        out.append(row);
    }
    return {picture.width, picture.height, static_cast<int>(kPalette16.size()), 4, out};
}

/// A 32-bit image stored as PNG, which icon files take from Windows Vista on.
TIconImage PngIconImage(const QImage &image)
{
    if (image.width() > 256 || image.height() > 256)
        throw std::runtime_error("icon image larger than 256 pixels");
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) ||
        !image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
        throw std::runtime_error("cannot encode an icon image as PNG");
    return {image.width(), image.height(), 0, 32, png};
}

void WriteIcon(const QString &path, const std::vector<TIconImage> &images)
{
    QByteArray out;
    PutU16(out, 0); // reserved
    PutU16(out, 1); // icon, not cursor
    PutU16(out, static_cast<uint32_t>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry for each image: with two
    // images, at byte 38.
    auto offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (const TIconImage &image : images) {
        // A side of 256 is written as 0.
        out.append(static_cast<char>(image.width & 0xff));
        out.append(static_cast<char>(image.height & 0xff));
        out.append(static_cast<char>(image.colours));
        out.append('\0');
        PutU16(out, 1); // planes
        PutU16(out, static_cast<uint32_t>(image.bitCount));
        PutU32(out, static_cast<uint32_t>(image.bytes.size()));
        PutU32(out, offset);
        offset += static_cast<uint32_t>(image.bytes.size());
    }
    // Must follow the order of the directory loop, or the offsets written there point at the wrong
    // images.
    for (const TIconImage &image : images)
        out.append(image.bytes);
    WriteBytes(path, out);
}

} // namespace

void WriteIco4(const QString &path, const TIndexedPicture &picture)
{
    WriteIcon(path, {IndexedIconImage(picture)});
}

void WriteProgramIcon(const QString &path, const TIndexedPicture &picture,
                      const std::vector<QImage> &others)
{
    // All images are encoded before WriteIcon opens the file, so a picture that is refused leaves
    // an existing icon untouched.
    std::vector<TIconImage> images{IndexedIconImage(picture)};
    for (const QImage &image : others)
        images.push_back(PngIconImage(image));
    WriteIcon(path, images);
}

void WriteProgressiveJpeg(const QString &path, const QImage &image, int quality)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path.toStdString());

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // Set before the compressor is created, because creation already reports through it. The
    // default handler exits the process, so the calls below are not checked one by one.
    cinfo.err = jpeg_std_error(&jerr); // a libjpeg error ends the generator, as any other
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
    cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Reads the input colour space, so that is set first; it also resets the other parameters, so
    // quality, density and progression must follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1; // dots per inch
    cinfo.X_density = 96;
    cinfo.Y_density = 96;
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        auto *line =
            const_cast<JSAMPLE *>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
        JSAMPROW rows[1] = {line};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // A progressive file needs several passes over the image, so much of the output is written
    // here, and the file must stay open until then.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Closing flushes the last buffered bytes, so a failure here means an incomplete file.
    if (std::fclose(file) != 0)
        throw std::runtime_error("cannot finish " + path.toStdString());
}

QImage ToImage(const TIndexedPicture &picture)
{
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const size_t at = static_cast<size_t>(y * picture.width + x);
            // An empty clear list means that no pixel is transparent. The indices are not checked
            // here, so the picture must already be well formed.
            const bool clear = !picture.clear.empty() && picture.clear[at];
            image.setPixel(x, y, clear ? 0u : kPalette16[picture.index[at]]);
        }
    }
    return image;
}
