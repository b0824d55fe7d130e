// SPDX-License-Identifier: MIT
// The dial's pictures: fixed face, heading card, course-setter pointer, needle.
#include "tools/assetgen.h"

#include <QBrush>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <stdexcept>

namespace {

constexpr int kFonSize = 507; // the largest face that stays clear of the bevels around it

// Radii from the centre of rotation, pixels.
constexpr qreal kCardOuter = 204;
constexpr qreal kCardInner = 138;
constexpr qreal kNumberRadius = 160;
constexpr qreal kScaleRingOuter = 232;
constexpr qreal kBezelInner = 240;
constexpr qreal kBezelOuter = 250;

const QColor kPanelTop(66, 69, 74);
const QColor kPanelBottom(44, 46, 50);
const QColor kFace(46, 50, 56);
const QColor kScaleRing(22, 23, 25);
const QColor kCard(14, 14, 15);
const QColor kMarking(238, 238, 232);
const QColor kLettering(150, 156, 164);
const QColor kCourse(255, 136, 0);
const QColor kNeedle(120, 238, 110);
const QColor kHubCentre(34, 36, 38);

// Layer pixels with less cover than this stay see-through; the rest are opaque.
constexpr int kOpaqueAlpha = 128;

QPainterPath Ring(qreal outer, qreal inner)
{
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), outer, outer);
    path.addEllipse(QPointF(0, 0), inner, inner);
    return path;
}

void Disc(QPainter &p, qreal radius, const QBrush &brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(QPointF(0, 0), radius, radius);
}

// A radial mark pointing at the centre, from radius outer inwards; deg clockwise from the top.
void Mark(QPainter &p, qreal deg, qreal outer, qreal length, qreal width, const QColor &colour)
{
    p.save();
    p.rotate(deg);
    p.fillRect(QRectF(-width / 2, -outer, width, length), colour);
    p.restore();
}

void ScrewHead(QPainter &p, QPointF at, qreal slotDeg)
{
    p.save();
    p.translate(at);
    QRadialGradient metal(QPointF(-4, -4), 14);
    metal.setColorAt(0, QColor(168, 170, 174));
    metal.setColorAt(1, QColor(70, 72, 76));
    Disc(p, 11, QColor(28, 29, 32));
    Disc(p, 10, metal);
    p.rotate(slotDeg);
    p.fillRect(QRectF(-8, -1.5, 16, 3), QColor(30, 31, 34));
    p.restore();
}

QLinearGradient Diagonal(qreal radius, const QColor &topLeft, const QColor &bottomRight)
{
    QLinearGradient g(QPointF(-radius, -radius), QPointF(radius, radius));
    g.setColorAt(0, topLeft);
    g.setColorAt(1, bottomRight);
    return g;
}

// A dial layer's drawing surface, transparent where nothing is drawn.
QImage TransparentLayer()
{
    QImage img(kLayerSize, kLayerSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Every part of the dial is drawn antialiased, about its centre of rotation at (centre, centre).
void DrawAboutCentre(QPainter &p, qreal centre)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(centre, centre);
}

// The parts of the face that look the same at every angle: what the layers' edges blend into.
QImage FaceBase()
{
    QImage img(kFonSize, kFonSize, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient panel(QPointF(0, 0), QPointF(0, kFonSize));
    panel.setColorAt(0, kPanelTop);
    panel.setColorAt(1, kPanelBottom);
    p.fillRect(img.rect(), panel);
    p.fillRect(QRect(0, 0, kFonSize, 2), QColor(98, 101, 107));
    p.fillRect(QRect(0, 0, 2, kFonSize), QColor(98, 101, 107));
    p.fillRect(QRect(0, kFonSize - 2, kFonSize, 2), QColor(26, 27, 30));
    p.fillRect(QRect(kFonSize - 2, 0, 2, kFonSize), QColor(26, 27, 30));

    DrawAboutCentre(p, kFonCentre);
    const qreal screw = 212;
    ScrewHead(p, QPointF(-screw, -screw), 35);
    ScrewHead(p, QPointF(screw, -screw), -20);
    ScrewHead(p, QPointF(-screw, screw), 80);
    ScrewHead(p, QPointF(screw, screw), 10);

    Disc(p, kBezelOuter + 2, QColor(24, 25, 28));
    Disc(p, kBezelOuter, Diagonal(kBezelOuter, QColor(182, 185, 190), QColor(40, 42, 46)));
    Disc(p, kBezelInner, Diagonal(kBezelInner, QColor(36, 38, 42), QColor(150, 153, 158)));
    Disc(p, kScaleRingOuter + 3, QColor(10, 10, 11));
    Disc(p, kScaleRingOuter, kScaleRing);
    QRadialGradient face(QPointF(0, 0), kCardOuter + 1);
    face.setColorAt(0, kFace.lighter(112));
    face.setColorAt(1, kFace);
    Disc(p, kCardOuter + 1, face);
    return img;
}

void FaceMarks(QImage &img)
{
    QPainter p(&img);
    DrawAboutCentre(p, kFonCentre);

    // The index that the card is read against, just clear of the card's edge.
    p.setPen(Qt::NoPen);
    p.setBrush(kMarking);
    p.drawPolygon(
        QPolygonF({{0, -kCardOuter - 2}, {12, -kScaleRingOuter + 2}, {-12, -kScaleRingOuter + 2}}));
    for (int deg = 45; deg < 360; deg += 45) {
        if (deg % 90 == 0)
            Mark(p, deg, kScaleRingOuter - 4, 20, 5, kMarking);
        else
            Mark(p, deg, kScaleRingOuter - 8, 12, 4, kMarking);
    }

    // The aircraft, nose up, fixed to the face: its right half, mirrored for the left.
    const QPolygonF right({{0, -56},
                           {4, -53},
                           {6, -44},
                           {6, -15},
                           {50, -9},
                           {53, -6},
                           {53, 0},
                           {6, 1},
                           {5, 28},
                           {19, 33},
                           {21, 36},
                           {21, 39},
                           {4, 39},
                           {0, 44}});
    QPolygonF plane = right;
    for (qsizetype i = right.size() - 2; i > 0; --i)
        plane << QPointF(-right[i].x(), right[i].y());
    p.drawPolygon(plane);

    CentredText(p, QStringLiteral("ВИЛОР-3"), PictureFont(17, true), QPointF(0, 96), kLettering);
}

// Heading card: marks every 5 degrees, longer every 10, tens of degrees every 30.
QImage CardArt()
{
    QImage img = TransparentLayer();
    QPainter p(&img);
    DrawAboutCentre(p, kLayerCentre);
    p.fillPath(Ring(kCardOuter, kCardInner), kCard);
    for (int deg = 0; deg < 360; deg += 5) {
        if (deg % 10 == 0)
            Mark(p, deg, kCardOuter - 3, 22, 4, kMarking);
        else
            Mark(p, deg, kCardOuter - 3, 12, 3, kMarking);
    }
    const QFont font = PictureFont(32, true);
    for (int deg = 0; deg < 360; deg += 30) {
        p.save();
        p.rotate(deg);
        CentredText(p, QString::number(deg / 10), font, QPointF(0, -kNumberRadius), kMarking);
        p.restore();
    }
    return img;
}

// Course-setter pointer: a head at the card's edge, a shaft and a crossed tail, clear of the
// aircraft in the middle.
QImage CourseArt()
{
    QImage img = TransparentLayer();
    QPainter p(&img);
    DrawAboutCentre(p, kLayerCentre);
    p.setPen(Qt::NoPen);
    p.setBrush(kCourse);
    p.drawPolygon(QPolygonF({{0, -kCardOuter + 1}, {21, -176}, {-21, -176}}));
    p.fillRect(QRectF(-3, -178, 6, 114), kCourse);
    p.fillRect(QRectF(-3, 64, 6, 130), kCourse);
    p.fillRect(QRectF(-15, 186, 30, 6), kCourse);
    return img;
}

// Radio-compass needle: an arrow head, a narrow shaft over a hub and an open frame for a tail,
// so that head and tail cannot be mistaken for each other.
QImage NeedleArt()
{
    QImage img = TransparentLayer();
    QPainter p(&img);
    DrawAboutCentre(p, kLayerCentre);
    p.setPen(Qt::NoPen);
    p.setBrush(kNeedle);
    p.drawPolygon(QPolygonF(
        {{0, -194}, {13, -150}, {4, -156}, {4, 150}, {-4, 150}, {-4, -156}, {-13, -150}}));
    QPainterPath tail;
    tail.addRect(QRectF(-9, 148, 18, 48));
    tail.addRect(QRectF(-4, 153, 8, 38));
    p.fillPath(tail, kNeedle);
    Disc(p, 12, kNeedle);
    Disc(p, 5, kHubCentre);
    return img;
}

// A layer as stored: where the drawing covers at least half a pixel it is opaque, its edge
// blended into what lies below, so that no dark fringe shows; elsewhere pure black.
QImage Flatten(const QImage &art, const QImage &below)
{
    QImage out(art.size(), QImage::Format_RGB32);
    for (int y = 0; y < art.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(art.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(below.constScanLine(y));
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < art.width(); ++x) {
            const int alpha = qAlpha(a[x]);
            if (alpha < kOpaqueAlpha) {
                o[x] = qRgb(0, 0, 0);
                continue;
            }
            const auto mix = [&](int top, int under) {
                return top + ((255 - alpha) * under + 127) / 255;
            };
            const int r = mix(qRed(a[x]), qRed(b[x]));
            const int g = mix(qGreen(a[x]), qGreen(b[x]));
            const int bl = mix(qBlue(a[x]), qBlue(b[x]));
            // Pure black would be see-through: an opaque pixel keeps a trace of colour.
            o[x] = (r | g | bl) == 0 ? qRgb(1, 1, 1) : qRgb(r, g, bl);
        }
    }
    return out;
}

} // namespace

void CentredText(QPainter &p, const QString &text, const QFont &font, QPointF at,
                 const QColor &colour)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    path.translate(at - path.boundingRect().center());
    p.fillPath(path, colour);
}

QFont PictureFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (QFontInfo(font).family() != QStringLiteral("DejaVu Sans"))
        throw std::runtime_error("the font DejaVu Sans is not installed");
    return font;
}

TDialPictures DrawDialImages()
{
    TDialPictures dial;
    const QImage base = FaceBase();
    dial.fon = base.copy();
    FaceMarks(dial.fon);

    dial.art = {CardArt(), CourseArt(), NeedleArt()};
    const QRect layerRect(kLayerOffset, kLayerOffset, kLayerSize, kLayerSize);
    const QImage belowCard = base.copy(layerRect);
    QImage belowPointers = belowCard.copy();
    {
        QPainter p(&belowPointers);
        DrawAboutCentre(p, kLayerCentre);
        p.fillPath(Ring(kCardOuter, kCardInner), kCard);
    }
    dial.flat = {Flatten(dial.art[0], belowCard), Flatten(dial.art[1], belowPointers),
                 Flatten(dial.art[2], belowPointers)};
    return dial;
}
