// SPDX-License-Identifier: MIT
// Checks the committed dial images in assets/ against what the dial requires of them.
#include "tests/assets/assetfiles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Radii from the layers' centre (216, 216), pixels, where the heading card draws its parts.
constexpr int kCentre = 216;
constexpr double kCardMarks = 196;  // inside every mark, the short ones too
constexpr double kCardInside = 141; // just within the card's inner edge
constexpr double kMiddle = 130;     // see-through within, where the face's aircraft shows

// Rounded to the nearest pixel; truncation would pull points towards the centre. Radius 141 at 45
// degrees gives offsets of 99.7, hence (316, 116).
QPoint Polar(double radius, double clockwiseDeg)
{
    const double a = clockwiseDeg * std::numbers::pi / 180;
    return {kCentre + static_cast<int>(std::lrint(radius * std::sin(a))),
            kCentre - static_cast<int>(std::lrint(radius * std::cos(a)))};
}

// Tests for dark use it as an upper bound on all channels at once, tests for light as proof that
// at least one is strong.
int Lightest(QRgb c)
{
    return std::max({qRed(c), qGreen(c), qBlue(c)});
}

} // namespace

// dialBitmap checks the file layout that TBitmap24 relies on when it finds pixels; the later slots
// look at the picture itself. Each slot reads its file anew, so no state passes between them.
class TestDialImages : public QObject
{
    Q_OBJECT

  private slots:
    void dialBitmap_data();
    void dialBitmap();
    void layerCornersSeeThrough_data();
    void layerCornersSeeThrough();
    void headingCardScale();
    void pointerPointsUp_data();
    void pointerPointsUp();
    void faceCentredOnTurningPoint();
};

void TestDialImages::dialBitmap_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The face is larger than the three layers, which share one size and so one centre.
    QTest::newRow("Fon") << "Fon.bmp" << 507 << 507;
    QTest::newRow("MK") << "MK.bmp" << 432 << 432;
    QTest::newRow("KZ") << "KZ.bmp" << 432 << 432;
    QTest::newRow("ARK") << "ARK.bmp" << 432 << 432;
}

void TestDialImages::dialBitmap()
{
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, height);
    const QByteArray b = ReadAsset(file);
    // Comes first, because ReadAsset gives an empty array for a missing file and the header reads
    // below need these bytes.
    QVERIFY2(b.size() >= 54, qPrintable(file));
    QCOMPARE(b.left(2), QByteArray("BM"));
    const TInfoHeader info = ReadInfoHeader(b, 14);
    QCOMPARE(info.size, 40u);
    QCOMPARE(info.width, width);
    QCOMPARE(info.height, height);
    QCOMPARE(info.planes, 1u);
    QCOMPARE(info.bitCount, 24u);
    QCOMPARE(info.compression, 0u);
    QCOMPARE(U32(b, 10), 54u);
    QCOMPARE(b.size(), 54 + Stride(width, 24) * height);
    // The length written in the file header has to agree with the real one.
    QCOMPARE(U32(b, 2), static_cast<uint32_t>(b.size()));
}

void TestDialImages::layerCornersSeeThrough_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("MK") << "MK.bmp";
    QTest::newRow("KZ") << "KZ.bmp";
    QTest::newRow("ARK") << "ARK.bmp";
}

// The layers are square, so the corners show that black, the see-through colour, surrounds the
// round drawing.
void TestDialImages::layerCornersSeeThrough()
{
    QFETCH(QString, file);
    const TBitmap24 layer(ReadAsset(file));
    QCOMPARE(layer.Width(), 432);
    const int last = layer.Width() - 1;
    QVERIFY(layer.Clear(0, 0));
    QVERIFY(layer.Clear(last, 0));
    QVERIFY(layer.Clear(0, last));
    QVERIFY(layer.Clear(last, last));
}

void TestDialImages::headingCardScale()
{
    const TBitmap24 card(ReadAsset(QStringLiteral("MK.bmp")));
    QCOMPARE(card.Width(), 432);
    // Multiples of 50 tenths are marks: 0 and 50 must be light, 25 and 75 dark.
    for (int tenth = 0; tenth < 3600; tenth += 25) {
        const QPoint at = Polar(kCardMarks, tenth / 10.0);
        const QRgb c = card.Pixel(at.x(), at.y());
        const QString where = QStringLiteral("%1 degrees").arg(tenth / 10.0);
        // Lightest would accept pure black as dark card, though black is see-through; this rules
        // it out.
        QVERIFY2(!card.Clear(at.x(), at.y()), qPrintable(where));
        // Marks stand on the multiples of 5 degrees, with the dark card between them.
        if (tenth % 50 == 0)
            QVERIFY2(Lightest(c) > 150, qPrintable(where));
        else
            QVERIFY2(Lightest(c) < 60, qPrintable(where));
    }
    for (int deg = 0; deg < 360; ++deg) {
        const QPoint inner = Polar(kCardInside, deg);
        QVERIFY2(!card.Clear(inner.x(), inner.y()), qPrintable(QString::number(deg)));
    }
    // Visits every pixel and picks the disc by distance, so a single stray opaque pixel inside
    // radius 130 fails the test.
    for (int y = 0; y < card.Height(); ++y) {
        for (int x = 0; x < card.Width(); ++x) {
            if (std::hypot(x - kCentre, y - kCentre) < kMiddle && !card.Clear(x, y))
                QFAIL(qPrintable(QStringLiteral("opaque at %1, %2").arg(x).arg(y)));
        }
    }
}

void TestDialImages::pointerPointsUp_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("KZ") << "KZ.bmp";
    QTest::newRow("ARK") << "ARK.bmp";
}

void TestDialImages::pointerPointsUp()
{
    QFETCH(QString, file);
    const TBitmap24 layer(ReadAsset(file));
    QCOMPARE(layer.Width(), 432);
    // Extremes start beyond the opposite edge, so that the first opaque pixel replaces them all.
    int topX = -1;
    int topY = layer.Height();
    int leftmost = layer.Width();
    int rightmost = -1;
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            if (layer.Clear(x, y))
                continue;
            // Strictly less, so later pixels of the same row leave topX alone: it is the left end
            // of the top row, one reason to allow the centre a pixel of play.
            if (y < topY) {
                topY = y;
                topX = x;
            }
            leftmost = std::min(leftmost, x);
            rightmost = std::max(rightmost, x);
        }
    }
    // Its tip reaches the card's marks straight above the centre; the rest hugs the vertical.
    QVERIFY2(std::abs(topX - kCentre) <= 1, qPrintable(QString::number(topX)));
    QVERIFY2(kCentre - topY > kCardMarks - 10, qPrintable(QString::number(topY)));
    // With the next check this keeps opaque pixels in columns 177 to 255.
    QVERIFY(kCentre - leftmost < 40);
    QVERIFY(rightmost - kCentre < 40);
}

void TestDialImages::faceCentredOnTurningPoint()
{
    const TBitmap24 face(ReadAsset(QStringLiteral("Fon.bmp")));
    QVERIFY(face.Width() <= 507 && face.Height() <= 507);
    // The dark ring around the card ends at one distance from (256, 256) on all four sides.
    const int c = 40 + kCentre;
    // A ring drawn off centre would end at different radii on opposite sides, so both ends of each
    // axis are measured.
    const std::array<QPoint, 4> directions = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    QList<int> ends;
    for (const QPoint d : directions) {
        int end = 0;
        // There is no break: the result is the outermost dark radius from 150 to 246, or 0 if none
        // is dark.
        for (int r = 150; r <= 246; ++r) {
            if (Lightest(face.Pixel(c + r * d.x(), c + r * d.y())) < 40)
                end = r;
        }
        ends << end;
    }
    QVERIFY2(ends[0] > 204, qPrintable(QString::number(ends[0])));
    // One pixel of difference is allowed for rounding of the drawn edge.
    for (int end : ends)
        QVERIFY2(std::abs(end - ends[0]) <= 1, qPrintable(QString::number(end)));
}

QTEST_GUILESS_MAIN(TestDialImages)
#include "tst_dialimages.moc"
