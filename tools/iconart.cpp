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

QImage DrawSmallIcon(int size)
{
    // Whole pixels, each mark placed on the grid for this size: a smooth drawing shrunk to 16
    // pixels blurs the needle into the face.
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const QRgb grey = qRgb(150, 150, 150), white = qRgb(255, 255, 255), yellow = qRgb(255, 255, 0);
    const auto put = [&](int x, int y, QRgb colour) {
        if (x >= 0 && y >= 0 && x < size && y < size && qAlpha(img.pixel(x, y)) != 0)
            img.setPixel(x, y, colour);
    };

    // The card: a one-pixel grey ring around a black face, its rim smoothed by the share of
    // each pixel that the disc covers (four by four samples).
    const double mid = size / 2.0, outer = mid;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    if (std::hypot(x + (sx + 0.5) / 4 - mid, y + (sy + 0.5) / 4 - mid) <= outer)
                        ++inside;
                }
            }
            if (inside == 0)
                continue;
            const bool rim = std::hypot(x + 0.5 - mid, y + 0.5 - mid) > outer - 1.2;
            const QColor c(rim ? grey : qRgb(0, 0, 0));
            img.setPixel(x, y, qRgba(c.red(), c.green(), c.blue(), inside * 255 / 16));
        }
    }

    // The marks at the quarters, two pixels wide, inside the ring.
    const int half = size / 2, mark = size >= 24 ? 3 : 2;
    for (int i = 1; i <= mark; ++i) {
        for (int j : {half - 1, half}) {
            put(j, i, white);
            put(j, size - 1 - i, white);
            put(i, j, white);
            put(size - 1 - i, j, white);
        }
    }

    // From 20 pixels on there is room for the upright pointer: a two-pixel shaft under a head
    // that widens by a pixel each side.
    if (size >= 20) {
        for (int y = mark + 2; y < size - mark - 3; ++y) {
            put(half - 1, y, white);
            put(half, y, white);
        }
        put(half - 2, mark + 3, white);
        put(half + 1, mark + 3, white);
    }

    // The needle from lower left to upper right, two pixels thick, its head a right-angled
    // triangle whose corner points to the upper right.
    const int tip = size * 25 / 32, head = size / 5;
    for (int x = size - 1 - tip; x <= tip - 1; ++x) {
        put(x, size - 1 - x, yellow);
        put(x, size - x, yellow);
    }
    for (int y = size - 1 - tip; y <= size - 1 - tip + head; ++y) {
        for (int x = tip - head; x <= tip; ++x) {
            if ((tip - x) + (y - (size - 1 - tip)) <= head)
                put(x, y, yellow);
        }
    }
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
