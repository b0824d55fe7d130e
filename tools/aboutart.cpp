// SPDX-License-Identifier: MIT
// The About picture: the title, the dial at a sample setting and the credit lines; and the
// installer's picture beside its first and last pages, in the same colours.
#include "tools/assetgen.h"

namespace {

/// The dial at МК 30, ЗМПУ 120 and КУР 300, each layer turned as the program turns it.
QImage SampleScene(const TDialPictures &dial)
{
    // The conversion yields a separate image, so the layers are not painted onto the caller's
    // face.
    QImage scene = dial.fon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends the painting before the image is handed back.
        QPainter p(&scene);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The card turns against the heading, which brings 30 under the index at the top. The
        // pointer is set on the card, so 120 stands at 120 - 30 = 90 on the face. The needle's 300
        // counts from the aircraft's nose, so no heading is taken off.
        const qreal clockwise[3] = {-30, 120 - 30, 300};
        for (int k = 0; k < 3; ++k) {
            // Each layer starts from the unturned frame; otherwise the angles would add up and the
            // pointer would stand at 60 instead of 90.
            p.save();
            p.translate(kFonCentre, kFonCentre);
            p.rotate(clockwise[k]);
            // Shifting back by the layer's centre makes it turn about that point. Unturned, its
            // corner lands at 256.5 - 216.5 = 40, which is kLayerOffset. The unflattened art keeps
            // its soft edges when turned.
            p.drawImage(QPointF(-kLayerCentre, -kLayerCentre), dial.art[static_cast<size_t>(k)]);
            p.restore();
        }
    }
    return scene;
}

void PaintSky(QPainter &p, const QRect &area)
{
    // The gradient starts at y 0 whatever the area's top, so the area has to begin there, as both
    // callers' do.
    QLinearGradient sky(QPointF(0, 0), QPointF(0, area.height()));
    sky.setColorAt(0, QColor(24, 40, 70));
    sky.setColorAt(1, QColor(8, 14, 28));
    p.fillRect(area, sky);
}

} // namespace

QImage DrawAbout(const TDialPictures &dial)
{
    const QImage scene = SampleScene(dial);
    QImage img(400, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A new QImage holds undefined pixels; the sky covers them all and so must come first.
    PaintSky(p, img.rect());

    const QColor title(246, 246, 240);
    const QColor accent(255, 150, 30);
    const QColor text(214, 222, 234);
    const QColor quiet(140, 154, 176);
    CentredText(p, QStringLiteral("Демонстрация работы ВИЛОР-3"), PictureFont(20, true),
                QPointF(200, 28), title);
    p.fillRect(QRectF(16, 48, 368, 2), accent);

    // The face is square, so it becomes exactly 224 x 224 and ends at x 238. The text column at
    // 318 is close to the middle of what remains up to 400.
    const QImage small = scene.scaled(224, 224, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage(QPointF(14, 62), small);

    const qreal column = 318;
    CentredText(p, QStringLiteral("Учебная"), PictureFont(18, true), QPointF(column, 90), text);
    CentredText(p, QStringLiteral("программа"), PictureFont(18, true), QPointF(column, 114), text);
    CentredText(p, QStringLiteral("МК · КУР · ЗМПУ"), PictureFont(12, false), QPointF(column, 150),
                quiet);
    CentredText(p, QStringLiteral("МПР · МПС"), PictureFont(12, false), QPointF(column, 168),
                quiet);
    p.fillRect(QRectF(column - 50, 196, 100, 1), quiet);
    CentredText(p, QStringLiteral("vilor3 1.0"), PictureFont(15, true), QPointF(column, 224),
                accent);
    CentredText(p, QStringLiteral("2026"), PictureFont(15, false), QPointF(column, 250), text);
    return img;
}

QImage DrawInstallerPicture(const TDialPictures &dial)
{
    // 164 x 314, the size that the installer's pages give it at 100 %.
    QImage img(164, 314, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    PaintSky(p, img.rect());
    CentredText(p, QStringLiteral("ВИЛОР-3"), PictureFont(24, true), QPointF(82, 40),
                QColor(246, 246, 240));
    p.fillRect(QRectF(16, 60, 132, 2), QColor(255, 150, 30));
    // At 148 pixels wide, the dial leaves 8 on either side of the 164.
    const QImage small =
        SampleScene(dial).scaled(148, 148, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage(QPointF(8, 90), small);
    return img;
}
