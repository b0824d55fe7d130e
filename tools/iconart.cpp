// SPDX-License-Identifier: MIT
// The small pictures: the program icon and the four 16-colour button pictures.
#include "tools/assetgen.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string_view>

namespace {

constexpr uint8_t kBlack = 0;
constexpr uint8_t kGrey = 8;
constexpr uint8_t kRed = 9;
constexpr uint8_t kLime = 10;
constexpr uint8_t kBlue = 12;
constexpr uint8_t kAqua = 14;
constexpr uint8_t kWhite = 15;

constexpr int kButtonSize = 21;

using TShape = std::function<bool(int x, int y)>;

// A button picture: the shape in its colour on white, and a black shadow offset by (dx, dy)
// wherever the shape does not cover it.
TIndexedPicture ShadowedShape(const TShape &inside, uint8_t colour, int dx, int dy)
{
    TIndexedPicture pic{kButtonSize, kButtonSize, {}, {}};
    pic.index.assign(kButtonSize * kButtonSize, kWhite);
    const auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kButtonSize && y < kButtonSize && inside(x, y);
    };
    for (int y = 0; y < kButtonSize; ++y) {
        for (int x = 0; x < kButtonSize; ++x) {
            uint8_t &px = pic.index[static_cast<size_t>(y * kButtonSize + x)];
            if (in(x, y))
                px = colour;
            else if (in(x - dx, y - dy))
                px = kBlack;
        }
    }
    return pic;
}

// Block arrow pointing left within columns 0..19 and rows 0..19: a head two pixels high at
// its tip, a shaft half as high as the head.
bool InLeftArrow(int x, int y)
{
    const bool head = x <= 9 && 2 * x >= std::abs(2 * y - 19) - 1;
    const bool shaft = x >= 10 && x <= 19 && y >= 5 && y <= 14;
    return head || shaft;
}

} // namespace

TIndexedPicture LeftArrow()
{
    return ShadowedShape(InLeftArrow, kLime, 1, 1);
}

TIndexedPicture RightArrow()
{
    return ShadowedShape([](int x, int y) { return InLeftArrow(kButtonSize - 1 - x, y); }, kLime, 0,
                         1);
}

TIndexedPicture Cross()
{
    const auto inside = [](int x, int y) {
        return x <= 19 && y <= 19 && (std::abs(x - y) <= 2 || std::abs(x + y - 19) <= 2);
    };
    return ShadowedShape(inside, kRed, 1, 1);
}

TIndexedPicture Aircraft()
{
    // c cyan, b blue, k black: the aircraft, which casts a grey shadow down and to the right;
    // m black marks beside the wings, which cast none.
    static constexpr std::string_view kRows[kButtonSize] = {
        ".....................", //
        "......kkkkkkkkk......", //
        ".........ccc.........", //
        "........ccccc........", //
        "........cbbbc........", //
        "........cbbbc........", //
        "..ccccccccccccccccc..", //
        "m.ccccccccccccccccc.m", //
        "m.ccccccccccccccccc.m", //
        "...ccccccccccccccc...", //
        ".........ccc.........", //
        ".........ccc.........", //
        ".........ccc.........", //
        ".........cbc.........", //
        ".........cbc.........", //
        "......ccccbcccc......", //
        "......ccccbcccc......", //
        ".........cbc.........", //
        "..........c..........", //
        ".....................", //
        ".....................", //
    };
    const auto plane = [](int x, int y) {
        if (x < 0 || y < 0)
            return false;
        const char c = kRows[y][static_cast<size_t>(x)];
        return c == 'c' || c == 'b' || c == 'k';
    };
    TIndexedPicture pic{kButtonSize, kButtonSize, {}, {}};
    pic.index.assign(kButtonSize * kButtonSize, kWhite);
    for (int y = 0; y < kButtonSize; ++y) {
        for (int x = 0; x < kButtonSize; ++x) {
            uint8_t &px = pic.index[static_cast<size_t>(y * kButtonSize + x)];
            switch (kRows[y][static_cast<size_t>(x)]) {
            case 'c':
                px = kAqua;
                break;
            case 'b':
                px = kBlue;
                break;
            case 'k':
            case 'm':
                px = kBlack;
                break;
            default:
                px = plane(x - 1, y - 1) ? kGrey : kWhite;
            }
        }
    }
    return pic;
}

QImage DrawIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.translate(s / 2, s / 2);
    p.setPen(Qt::NoPen);

    p.setBrush(QColor(150, 150, 150));
    p.drawEllipse(QPointF(0, 0), 0.49 * s, 0.49 * s);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(0, 0), 0.45 * s, 0.45 * s);

    for (int deg = 0; deg < 360; deg += 30) {
        const qreal length = deg % 90 == 0 ? 0.11 * s : 0.07 * s;
        p.save();
        p.rotate(deg);
        p.fillRect(QRectF(-0.03 * s, -0.42 * s, 0.06 * s, length), Qt::white);
        p.restore();
    }

    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{0, -0.27 * s}, {0.09 * s, -0.11 * s}, {-0.09 * s, -0.11 * s}}));
    p.fillRect(QRectF(-0.035 * s, -0.12 * s, 0.07 * s, 0.35 * s), Qt::white);

    const QColor yellow(255, 255, 0);
    p.rotate(45);
    p.setBrush(yellow);
    p.drawPolygon(QPolygonF({{0, -0.40 * s}, {0.08 * s, -0.25 * s}, {-0.08 * s, -0.25 * s}}));
    p.fillRect(QRectF(-0.03 * s, -0.26 * s, 0.06 * s, 0.62 * s), yellow);
    p.drawEllipse(QPointF(0, 0), 0.06 * s, 0.06 * s);
    return img;
}

TIndexedPicture IndexedIcon()
{
    // Set pixel by pixel rather than reduced from the smooth drawing, so that every mark
    // stays crisp at 32 pixels.
    constexpr int kSize = 32;
    constexpr uint8_t kYellow = 11;
    TIndexedPicture pic{kSize, kSize, {}, {}};
    pic.index.assign(kSize * kSize, kBlack);
    pic.clear.assign(kSize * kSize, false);
    const auto put = [&](int x, int y, uint8_t colour) {
        if (x >= 0 && y >= 0 && x < kSize && y < kSize)
            pic.index[static_cast<size_t>(y * kSize + x)] = colour;
    };

    constexpr double kMid = 15.5; // the face is centred between pixels 15 and 16
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double d = std::hypot(x - kMid, y - kMid);
            if (d > 15.8)
                pic.clear[static_cast<size_t>(y * kSize + x)] = true;
            else if (d > 14.6)
                put(x, y, kGrey);
        }
    }

    // Scale marks every 30 degrees; the four at the quarters two pixels wide and longer.
    for (int deg = 0; deg < 360; deg += 30) {
        const double a = deg * std::numbers::pi / 180;
        const bool quarter = deg % 90 == 0;
        for (double r = quarter ? 11.0 : 11.5; r <= 13.6; r += 0.25) {
            const double x = kMid + r * std::sin(a);
            const double y = kMid - r * std::cos(a);
            if (quarter) {
                // Two pixels across the mark, on either side of its axis.
                const int across = deg % 180 == 0 ? 1 : 0;
                put(static_cast<int>(std::floor(x - 0.5 * across)),
                    static_cast<int>(std::floor(y - 0.5 * (1 - across))), kWhite);
                put(static_cast<int>(std::floor(x + 0.5 * across)),
                    static_cast<int>(std::floor(y + 0.5 * (1 - across))), kWhite);
            } else {
                put(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), kWhite);
            }
        }
    }

    // The upright pointer: a two-pixel shaft under a head that widens by a pixel each row.
    for (int y = 11; y <= 23; ++y) {
        put(15, y, kWhite);
        put(16, y, kWhite);
    }
    for (int row = 0; row < 4; ++row) {
        for (int x = 15 - row; x <= 16 + row; ++x)
            put(x, 7 + row, kWhite);
    }

    // The needle from lower left to upper right, two pixels thick, with its head in the
    // upper right.
    for (int x = 7; x <= 22; ++x) {
        put(x, 31 - x, kYellow);
        put(x, 32 - x, kYellow);
    }
    for (int y = 6; y <= 11; ++y) {
        for (int x = 20; x <= 25; ++x) {
            if ((25 - x) + (y - 6) <= 5)
                put(x, y, kYellow);
        }
    }
    return pic;
}
