// SPDX-License-Identifier: MIT
// Tests of DrawDial: which layers it turns, the composition, and handlers nested in its pumps.
#include "dial/dial.h"
#include "dial/turning.h"
#include "toolkit/gui/canvas.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// Drives DrawDial through the dial's shared global state and compares the result with pictures
// worked out pixel by pixel. Qt Test calls init before each test, so each starts from the same
// background, scene and layers; a test then sets LayerAngle, redraws, and checks Turned,
// DrawnAngle or Scene. Code gets inside a redraw by queueing calls on the application object,
// which DrawDial's own pumps deliver between rows.
class TestDial : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void unchangedAnglesOnlyCompose();
    void composesLayersWithoutTheirTransparentColour();
    void zeroAndFullTurnDiffer();
    void nestedChangeTakesOverRemainingRows();
    void nestedSetBackLeavesOneAngle();
    void layerOfOtherSizeTurnsAboutCommonCentre();
    void paintsTheSceneThenItsLayersOnly();

  private:
    // Runs f in every event run from now on until it returns false: a posted call that posts
    // itself again, since posted events are what runs after every row.
    static void EveryRun(std::function<bool()> f);
    // Runs f in the event run after the given row of the first layer turned.
    static void AfterRow(int row, std::function<void()> f);
    static TImage Reference(const TImage &src, float angle);
};

namespace {
constexpr int Size = 24;

// Draws a three-pixel stripe from near the top edge to just above the middle: for size 24, columns
// 11 to 13 and rows 2 to 11. Adding y to the colour makes each stripe row distinct, so a misplaced
// row shows. The bottom-left pixel stays black, the colour that composition leaves out.
TImage StripedLayer(QRgb colour, int size = Size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    for (int y = 2; y < size / 2; ++y)
        for (int x = size / 2 - 1; x <= size / 2 + 1; ++x)
            image.setPixel(x, y, colour + static_cast<QRgb>(y));
    return TImage(image);
}
} // namespace

// Reads CenterX and CenterY at the call, so they must still hold the values the redraw used.
TImage TestDial::Reference(const TImage &src, float angle)
{
    TImage out(QImage(src.Width(), src.Height(), QImage::Format_RGB32));
    for (int i = 0; i < src.Height(); ++i)
        for (int j = 0; j < src.Width(); ++j)
            out.SetPixel(j, i, PlainRulePixel(src, j, i, CenterX, CenterY, angle));
    return out;
}

void TestDial::EveryRun(std::function<bool()> f)
{
    // The queued connection is essential: a call posted during one pass of posted events waits for
    // the next, so f runs once per pass instead of recursing.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [f = std::move(f)]() mutable {
            if (f())
                EveryRun(std::move(f));
        },
        Qt::QueuedConnection);
}

void TestDial::AfterRow(int row, std::function<void()> f)
{
    // The counter lives in the closure and moves with it at every repost. With row 12, twelve runs
    // only count and the thirteenth calls f and ends the chain.
    EveryRun([row, f = std::move(f), runs = 0]() mutable {
        if (++runs <= row)
            return true;
        f();
        return false;
    });
}

void TestDial::init()
{
    ResetDial();
    QImage face(Size + 80, Size + 80, QImage::Format_RGB32);
    // At 104 pixels a side the channels reach 206 at most, so nothing wraps and no two background
    // pixels share a colour.
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            face.setPixel(x, y, qRgb(x * 2, y * 2, 77));
    Background = TImage(face);
    Scene = TImage(face.copy());
    const QRgb colours[3] = {qRgb(200, 10, 10), qRgb(10, 200, 10), qRgb(10, 10, 200)};
    for (int k = MK; k <= ARK; ++k) {
        Layers[k].Source = StripedLayer(colours[k]);
        // Turned starts as the picture for angle 0, which is Source itself.
        Layers[k].Turned = StripedLayer(colours[k]);
        Layers[k].Turned.SetTransparent(true);
    }
    CenterX = CenterY = Size / 2;
}

void TestDial::unchangedAnglesOnlyCompose()
{
    const QImage before = Layers[KZ].Turned.Image();
    // Spoils a pixel whose background is (0, 0, 77), so that its return proves the scene was
    // composed anew.
    Scene.SetPixel(0, 0, qRgb(1, 2, 3));
    int pumped = 0;
    QTimer::singleShot(0, [&] { ++pumped; });
    DrawDial();
    // A single shot fires once at most; 1 shows that events are pumped even when no layer needs
    // turning.
    QCOMPARE(pumped, 1);
    QCOMPARE(Scene.Pixel(0, 0), Background.Pixel(0, 0));
    QCOMPARE(Layers[KZ].Turned.Image(), before);
}

void TestDial::composesLayersWithoutTheirTransparentColour()
{
    LayerAngle[ARK] = 0.7f;
    DrawDial();
    QCOMPARE(Layers[ARK].Turned.Image(), Reference(Layers[ARK].Source, 0.7f).Image());
    QCOMPARE(DrawnAngle[ARK], 0.7f);
    for (int y = 0; y < Scene.Height(); ++y)
        for (int x = 0; x < Scene.Width(); ++x) {
            QRgb expected = Background.Pixel(x, y);
            // Layers are taken in drawing order, so the last opaque pixel wins.
            for (int k = MK; k <= ARK; ++k) {
                const TImage &t = Layers[k].Turned;
                const int lx = x - LayerLeft, ly = y - LayerTop;
                if (lx >= 0 && ly >= 0 && lx < t.Width() && ly < t.Height() &&
                    t.Pixel(lx, ly) != t.Pixel(0, t.Height() - 1))
                    expected = t.Pixel(lx, ly);
            }
            QCOMPARE(Scene.Pixel(x, y), expected);
        }
}

void TestDial::zeroAndFullTurnDiffer()
{
    const float full = static_cast<float>(2 * 3.141592653589793238462643383279502884L);
    LayerAngle[MK] = full;
    int rowsPumped = 0;
    bool counting = true;
    EveryRun([&] {
        ++rowsPumped;
        return counting;
    });
    DrawDial();
    counting = false;
    // The last repost is still queued and refers to this test's locals; it must run before they go
    // out of scope.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(DrawnAngle[MK], full);
    // A full turn mistaken for angle 0 would turn no rows and pump far fewer times.
    QVERIFY(rowsPumped >= Size);
    QCOMPARE(Layers[MK].Turned.Image(), Reference(Layers[MK].Source, full).Image());
}

void TestDial::nestedChangeTakesOverRemainingRows()
{
    LayerAngle[KZ] = 1.0f;
    bool nested = false;
    AfterRow(Size / 2, [&] {
        nested = true;
        LayerAngle[KZ] = 2.0f;
    });
    DrawDial();
    QVERIFY(nested);
    QCOMPARE(DrawnAngle[KZ], 2.0f);
    // Rows already turned at 1.0 must be done again, or the picture would mix two angles.
    QCOMPARE(Layers[KZ].Turned.Image(), Reference(Layers[KZ].Source, 2.0f).Image());
}

void TestDial::nestedSetBackLeavesOneAngle()
{
    LayerAngle[ARK] = 1.5f;
    AfterRow(Size / 2, [&] {
        // The angle is back at its starting value, but the first rows of Turned already hold 1.5;
        // they must be restored too.
        LayerAngle[ARK] = 0;
        DrawDial();
    });
    DrawDial();
    QCOMPARE(DrawnAngle[ARK], 0.0f);
    QCOMPARE(Layers[ARK].Turned.Image(), Layers[ARK].Source.Image());
}

void TestDial::layerOfOtherSizeTurnsAboutCommonCentre()
{
    // The layer is 31 pixels wide, yet turns about 12, not its own middle, 15.
    Layers[KZ].Source = StripedLayer(qRgb(50, 60, 70), Size + 7);
    Layers[KZ].Turned = StripedLayer(qRgb(50, 60, 70), Size + 7);
    LayerAngle[KZ] = -0.3f;
    DrawDial();
    QCOMPARE(Layers[KZ].Turned.Image(), Reference(Layers[KZ].Source, -0.3f).Image());
}

// The first redraw paints the whole scene; then, while the background is the same picture,
// only the layers' part, which is all that can change; a new background, the whole again.
void TestDial::paintsTheSceneThenItsLayersOnly()
{
    std::vector<QRect> painted;
    TCanvas canvas([&painted](const QRect &area) { painted.push_back(area); });
    DialCanvas = &canvas;
    const QRect scene(SceneLeft, SceneTop, Scene.Width(), Scene.Height());
    const QRect layers(SceneLeft + LayerLeft, SceneTop + LayerTop, Size, Size);
    DrawDial();
    LayerAngle[KZ] = 0.4f;
    DrawDial();
    // The pixels are equal but the image is a new one, and that alone calls for a whole repaint.
    Background = TImage(Background.Image().copy());
    DrawDial();
    DrawDial();
    // Cleared before the comparison, since a failing QCOMPARE returns at once and would leave the
    // global pointing at a destroyed canvas.
    DialCanvas = nullptr;
    QCOMPARE(painted, (std::vector<QRect>{scene, layers, scene, layers}));
}

QTEST_GUILESS_MAIN(TestDial)
#include "tst_dial.moc"
