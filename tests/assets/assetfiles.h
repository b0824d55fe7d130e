// SPDX-License-Identifier: MIT
// Reading the committed files of assets/ in the tests: their bytes, the bitmap headers, the
// pixels of 24-bit and 4-bit bitmaps.
#pragma once

#include <QFile>
#include <QImage>
#include <QTest>

#include <array>
#include <cstdint>

inline QString AssetPath(const QString &name)
{
    return QStringLiteral(VILOR_ASSETS_DIR "/") + name;
}

inline QByteArray ReadAsset(const QString &name)
{
    QFile file(AssetPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline uint32_t U16(const QByteArray &b, qsizetype at)
{
    return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1]))
                                             << 8;
}

inline uint32_t U32(const QByteArray &b, qsizetype at)
{
    return U16(b, at) | U16(b, at + 2) << 16;
}

// The fields of BITMAPINFOHEADER that the pictures depend on.
struct TInfoHeader
{
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0; ///< positive: rows stored bottom-up
    uint32_t planes = 0;
    uint32_t bitCount = 0;
    uint32_t compression = 0;
};

inline TInfoHeader ReadInfoHeader(const QByteArray &b, qsizetype at)
{
    return {U32(b, at),
            static_cast<int32_t>(U32(b, at + 4)),
            static_cast<int32_t>(U32(b, at + 8)),
            U16(b, at + 12),
            U16(b, at + 14),
            U32(b, at + 16)};
}

inline qsizetype Stride(int32_t width, uint32_t bitCount)
{
    return (static_cast<qsizetype>(width) * bitCount + 31) / 32 * 4;
}

// A 24-bit bottom-up bitmap file, read by column and row from the top.
class TBitmap24
{
  public:
    explicit TBitmap24(const QByteArray &file)
        : data(file), info(ReadInfoHeader(file, 14)), offset(U32(file, 10))
    {}
    int Width() const { return info.width; }
    int Height() const { return info.height; }
    QRgb Pixel(int x, int y) const
    {
        const qsizetype at = offset + (info.height - 1 - y) * Stride(info.width, 24) + 3 * x;
        return qRgb(static_cast<uint8_t>(data[at + 2]), static_cast<uint8_t>(data[at + 1]),
                    static_cast<uint8_t>(data[at]));
    }
    bool Clear(int x, int y) const { return (Pixel(x, y) & 0xffffff) == 0; }

  private:
    QByteArray data;
    TInfoHeader info;
    qsizetype offset;
};

// The standard 16-colour palette, in index order.
inline constexpr std::array<QRgb, 16> kPalette16 = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

// Compares the 16 BGR0 palette entries at `at` with the standard palette.
inline bool HasStandardPalette(const QByteArray &b, qsizetype at)
{
    for (size_t i = 0; i < kPalette16.size(); ++i) {
        const qsizetype e = at + 4 * static_cast<qsizetype>(i);
        const QRgb c = qRgb(static_cast<uint8_t>(b[e + 2]), static_cast<uint8_t>(b[e + 1]),
                            static_cast<uint8_t>(b[e]));
        if (c != kPalette16[i])
            return false;
    }
    return true;
}

// Palette index of pixel (x, y), row 0 at the top, of 4-bit rows stored bottom-up from `at`.
inline int Index4(const QByteArray &b, qsizetype at, int width, int height, int x, int y)
{
    const auto byte = static_cast<uint8_t>(b[at + (height - 1 - y) * Stride(width, 4) + x / 2]);
    return x % 2 == 0 ? byte >> 4 : byte & 0x0f;
}
