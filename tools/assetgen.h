// SPDX-License-Identifier: MIT
// Pictures of the program, drawn by the generator: what each drawing part offers the others.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

/// The standard 16-colour palette of 4-bit Windows bitmaps, in index order.
inline constexpr std::array<QRgb, 16> kPalette16 = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

/// A 16-colour picture: one index into kPalette16 per pixel.
struct TIndexedPicture
{
    int width = 0;              ///< pixels
    int height = 0;             ///< pixels
    std::vector<uint8_t> index; ///< width * height indices, row by row from the top
    std::vector<bool> clear;    ///< same layout; true where an icon lets the desktop show

    uint8_t At(int x, int y) const { return index[static_cast<size_t>(y * width + x)]; }
};

/// The four dial images: the fixed face and the three turning layers.
struct TDialPictures
{
    QImage fon;                 ///< fixed face, RGB32
    std::array<QImage, 3> flat; ///< MK, KZ, ARK as stored: RGB32, pure black see-through
    std::array<QImage, 3> art;  ///< the same layers before flattening: premultiplied ARGB
};

inline constexpr int kLayerSize = 432;  ///< pixels; the layers turn about their pixel (216, 216)
inline constexpr int kLayerOffset = 40; ///< pixels; where the layers stand on the face

/// Painter coordinates of the centre of the turning pixel, in a layer and on the face.
inline constexpr qreal kLayerCentre = kLayerSize / 2.0 + 0.5;
inline constexpr qreal kFonCentre = kLayerOffset + kLayerCentre;

/// Fills text whose ink is centred on at, in the painter's current frame.
void CentredText(QPainter &p, const QString &text, const QFont &font, QPointF at,
                 const QColor &colour);

/// DejaVu Sans, for the Cyrillic texts of the pictures; throws std::runtime_error if missing.
QFont PictureFont(int pixelSize /**< pixels */, bool bold);

/// Draws the fixed face and the heading card, course-setter pointer and needle.
TDialPictures DrawDialImages();

/// The About picture, 400 x 300, showing the dial at a sample setting.
QImage DrawAbout(const TDialPictures &dial);

/// The installer's picture beside its first and last pages, 164 x 314.
QImage DrawInstallerPicture(const TDialPictures &dial);

/// The program icon at size x size pixels, antialiased, transparent around the face.
QImage DrawIcon(int size);

/// The program icon for the small views (16 to 24 pixels), set pixel by pixel.
QImage DrawSmallIcon(int size /**< pixels */);

/// The 32 x 32 icon in 16 colours, with its transparent pixels marked.
TIndexedPicture IndexedIcon();

/// Button pictures, 21 x 21, 16 colours on white.
TIndexedPicture LeftArrow();
TIndexedPicture RightArrow();
TIndexedPicture Aircraft();
TIndexedPicture Cross();

/// Writes a 24-bit bottom-up Windows bitmap; throws std::runtime_error.
void WriteBmp24(const QString &path, const QImage &image);

/// Writes a 4-bit bottom-up Windows bitmap with kPalette16; throws std::runtime_error.
void WriteBmp4(const QString &path, const TIndexedPicture &picture);

/// Writes a Windows icon file holding the picture with its AND mask; throws std::runtime_error.
void WriteIco4(const QString &path, const TIndexedPicture &picture);

/// Writes the program file's icon: the 16-colour picture first, as the design has it, then the
/// other sizes, stored as PNG, for the desktop's other views; throws std::runtime_error.
void WriteProgramIcon(const QString &path, const TIndexedPicture &picture,
                      const std::vector<QImage> &others);

/// Writes a progressive JFIF JPEG of three 8-bit components; throws std::runtime_error.
void WriteProgressiveJpeg(const QString &path, const QImage &image, int quality /**< 0..100 */);

/// The picture as an ARGB image in its palette colours, transparent where marked clear.
QImage ToImage(const TIndexedPicture &picture);
