// SPDX-License-Identifier: MIT
// Tests of drawing pictures a row at a time: the same pixels as drawing them one after another,
// whether they are placed alike (one pass for all of them) or not, clipped or whole.
#include "toolkit/images/image.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

class TestImage : public QObject
{
    Q_OBJECT

  private slots:
    void rowsAsOneAfterAnother_data();
    void rowsAsOneAfterAnother();
};

namespace {

/// A picture whose pixels are often its bottom-left colour (the transparent one when keyed) and
/// whose alpha bytes are anything, as a picture's raw bits may be.
TImage Picture(int width, int height, bool keyed, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    const QRgb clear = random.generate();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<QRgb *>(image.scanLine(y))[x] =
                random.bounded(3) == 0 ? (clear ^ (random.generate() & 0xff000000u))
                                       : random.generate();
    reinterpret_cast<QRgb *>(image.scanLine(height - 1))[0] = clear;
    TImage picture(image);
    picture.SetTransparent(keyed);
    return picture;
}

struct TPlace
{
    int X, Y, Width, Height;
    bool Keyed;
};

} // namespace

Q_DECLARE_METATYPE(std::vector<TPlace>)

void TestImage::rowsAsOneAfterAnother_data()
{
    QTest::addColumn<std::vector<TPlace>>("places");
    QTest::addColumn<bool>("changes"); ///< whether anything falls on the image
    QTest::newRow("the dial: a face, three layers alike")
        << std::vector<TPlace>{{0, 0, 40, 40, false},
                               {5, 6, 30, 30, true},
                               {5, 6, 30, 30, true},
                               {5, 6, 30, 30, true}}
        << true;
    QTest::newRow("four alike: three in a pass, then one")
        << std::vector<TPlace>{{3, 3, 20, 20, true},
                               {3, 3, 20, 20, true},
                               {3, 3, 20, 20, true},
                               {3, 3, 20, 20, true}}
        << true;
    QTest::newRow("two alike, then one elsewhere")
        << std::vector<TPlace>{{4, 4, 25, 25, true}, {4, 4, 25, 25, true}, {10, -3, 25, 25, true}}
        << true;
    QTest::newRow("alike but for their size")
        << std::vector<TPlace>{{4, 4, 25, 25, true}, {4, 4, 25, 24, true}, {4, 4, 24, 25, true}}
        << true;
    QTest::newRow("alike, clipped at every edge")
        << std::vector<TPlace>{{-7, 25, 50, 30, true}, {-7, 25, 50, 30, true}} << true;
    QTest::newRow("a whole picture between keyed ones")
        << std::vector<TPlace>{{2, 2, 30, 30, true}, {2, 2, 30, 30, false}, {2, 2, 30, 30, true}}
        << true;
    QTest::newRow("wholly outside")
        << std::vector<TPlace>{{40, 0, 10, 10, true}, {40, 0, 10, 10, true}, {0, -10, 5, 10, true}}
        << false;
}

void TestImage::rowsAsOneAfterAnother()
{
    QFETCH(std::vector<TPlace>, places);
    QFETCH(bool, changes);
    std::vector<TImage> pictures;
    for (size_t k = 0; k < places.size(); ++k)
        pictures.push_back(Picture(places[k].Width, places[k].Height, places[k].Keyed,
                                   static_cast<quint32>(k + 1)));
    const TImage start = Picture(40, 40, false, 99);
    TImage oneAfterAnother(start.Image().copy()), inRows(start.Image().copy());
    for (size_t k = 0; k < places.size(); ++k)
        oneAfterAnother.Draw(places[k].X, places[k].Y, pictures[k]);
    std::vector<TPlacedImage> placed;
    for (size_t k = 0; k < places.size(); ++k)
        placed.push_back({places[k].X, places[k].Y, &pictures[k]});
    // DrawInRows takes its pictures as a list; the rows here have up to four.
    switch (placed.size()) {
    case 2:
        DrawInRows(inRows, {placed[0], placed[1]});
        break;
    case 3:
        DrawInRows(inRows, {placed[0], placed[1], placed[2]});
        break;
    case 4:
        DrawInRows(inRows, {placed[0], placed[1], placed[2], placed[3]});
        break;
    default:
        QFAIL("a row of two to four pictures");
    }
    QCOMPARE(inRows.Image(), oneAfterAnother.Image());
    QCOMPARE(oneAfterAnother.Image() != start.Image(), changes);
}

QTEST_GUILESS_MAIN(TestImage)
#include "tst_image.moc"
