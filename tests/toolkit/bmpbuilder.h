// SPDX-License-Identifier: MIT
// Bitmap files for the reader's tests, written field by field, and the outcome of reading them
// from memory or from a file.
#pragma once

#include "toolkit/images/bitmap.h"
#include "toolkit/images/error.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

inline constexpr quint32 BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
inline const QString NotValid = QStringLiteral("Bitmap image is not valid");
inline const QString ReadError = QStringLiteral("Stream read error");

inline const QRgb Black = qRgb(0, 0, 0), White = qRgb(255, 255, 255), Red = qRgb(255, 0, 0),
                  Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255);
// Palette colours; C0 is not black, so a pixel never written is told from index 0.
inline const QRgb C0 = qRgb(10, 20, 30), C1 = qRgb(200, 100, 50), C2 = qRgb(1, 2, 3),
                  C3 = qRgb(250, 251, 252);

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

inline void Put16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xff)).append(char(v >> 8 & 0xff));
}

inline void Put32(QByteArray &b, quint32 v)
{
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

/// Sixteen distinct colours for 4-bit images.
inline std::vector<QRgb> Ramp()
{
    std::vector<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back(qRgb(i * 16, 255 - i * 16, i));
    return colours;
}

/// A bitmap file written field by field; by default a valid 2 x 2 24-bit bottom-up image whose
/// top row is red, white and bottom row blue, green.
struct TBmp
{
    QByteArray signature = "BM";
    quint32 infoSize = 40;
    qint32 width = 2;
    qint32 height = 2;
    quint16 planes = 1;
    quint16 bpp = 24;
    quint32 compression = BI_RGB;
    quint32 clrUsed = 0;
    std::vector<quint32> masks = {};     ///< after a 40-byte header, else inside the header
    std::vector<QRgb> palette = {};      ///< triples after a 12-byte header, else quads
    std::optional<quint32> offBits = {}; ///< right after the colour table unless given
    QByteArray pixels = Bytes({0xff, 0, 0, 0, 0xff, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0});

    QByteArray Build() const
    {
        QByteArray info;
        Put32(info, infoSize);
        if (infoSize == 12) {
            Put16(info, quint16(width));
            Put16(info, quint16(height));
            Put16(info, planes);
            Put16(info, bpp);
        } else {
            Put32(info, quint32(width));
            Put32(info, quint32(height));
            Put16(info, planes);
            Put16(info, bpp);
            for (quint32 v : {compression, quint32(pixels.size()), 2835u, 2835u, clrUsed, 0u})
                Put32(info, v);
            for (std::size_t i = 0; infoSize > 40 && i < masks.size(); ++i)
                Put32(info, masks[i]);
            info.resize(infoSize, '\0');
        }
        QByteArray table;
        for (std::size_t i = 0; infoSize == 40 && i < masks.size(); ++i)
            Put32(table, masks[i]);
        for (QRgb c : palette) {
            table.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
            if (infoSize != 12)
                table.append('\0');
        }
        QByteArray file = signature;
        Put32(file, quint32(14 + info.size() + table.size() + pixels.size()));
        Put32(file, 0);
        Put32(file, offBits.value_or(quint32(14 + info.size() + table.size())));
        return file + info + table + pixels;
    }
};

/// A valid 2 x 1 8-bit image of indices 0, 1 with a two-entry palette.
inline TBmp Indexed8()
{
    return TBmp{.width = 2,
                .height = 1,
                .bpp = 8,
                .clrUsed = 2,
                .palette = {C0, C1},
                .pixels = Bytes({0, 1, 0, 0})};
}

/// A 3 x 1 RLE8 image with the given stream.
inline QByteArray Rle8(const QByteArray &stream)
{
    return TBmp{.width = 3,
                .height = 1,
                .bpp = 8,
                .compression = BI_RLE8,
                .clrUsed = 2,
                .palette = {C0, C1},
                .pixels = stream}
        .Build();
}

/// A 2 x 1 16-bit bit-field image with the given masks.
inline QByteArray Fields16(std::vector<quint32> masks)
{
    return TBmp{.width = 2,
                .height = 1,
                .bpp = 16,
                .compression = BI_BITFIELDS,
                .masks = masks,
                .pixels = Bytes({0, 0xf8, 0x1f, 0})}
        .Build();
}

/// bmp with another RLE stream, or another size.
inline TBmp With(TBmp bmp, const QByteArray &stream)
{
    bmp.pixels = stream;
    return bmp;
}

inline TBmp With(TBmp bmp, qint32 width, qint32 height)
{
    bmp.width = width;
    bmp.height = height;
    return bmp;
}

inline QByteArray Repeat(const QByteArray &bytes, int times)
{
    return bytes.repeated(times);
}

/// An RLE8 stream of n line ends and the end mark.
inline QByteArray LineEnds(int n)
{
    return Repeat(Bytes({0, 0}), n) + Bytes({0, 1});
}

/// A width x height RLE8 image of one palette entry with the given stream: 58 bytes and the stream.
inline QByteArray RleOf(qint32 width, qint32 height, const QByteArray &stream)
{
    return TBmp{.width = width,
                .height = height,
                .bpp = 8,
                .compression = BI_RLE8,
                .clrUsed = 1,
                .palette = {C1},
                .pixels = stream}
        .Build();
}

/// A row of decodes(): the file, its size from the header and its pixels, top row first.
inline void Valid(const char *name, const TBmp &bmp, const QList<QRgb> &pixels)
{
    QTest::addRow("%s", name) << bmp.Build() << int(bmp.width) << int(std::abs(bmp.height))
                              << pixels;
}

inline QString ErrorOf(const std::function<void()> &load)
{
    try {
        load();
    } catch (const EError &e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

/// The outcome of loading the bytes from a file, and the image loaded if asked for.
inline QString ErrorOfFile(const QByteArray &bytes, TImage *image = nullptr)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("file.bmp")));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QStringLiteral("(cannot write)");
    f.close();
    return ErrorOf([&] {
        const TImage loaded = LoadBitmapFile(f.fileName());
        if (image != nullptr)
            *image = loaded;
    });
}

/// The image's pixels, top row first, as colour names so that a mismatch shows where.
inline QStringList Names(const TImage &image)
{
    QStringList names;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            names << QColor(image.Pixel(x, y)).name();
    return names;
}

inline QStringList Names(const QList<QRgb> &colours)
{
    QStringList names;
    for (QRgb c : colours)
        names << QColor(c).name();
    return names;
}
