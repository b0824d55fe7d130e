// SPDX-License-Identifier: MIT
// Tests of the layer turning: every kernel gives exactly the plain rule's pixels, and the
// plain rule's own edge cases.
#include "dial/turning.h"

#include <QImage>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr long double Pi = 3.141592653589793238462643383279502884L;
constexpr QRgb Black = 0xff000000u;
constexpr int ViaTurnRow = -1; ///< kernel column: the program's TurnRow rather than a forced one

/// The angle the settings store for a whole number of degrees: the product with π first,
/// then the quotient, rounded to single precision.
float DegreesAngle(int32_t degrees)
{
    return static_cast<float>(static_cast<long double>(degrees) * Pi / 180);
}

/// A layer without black, each pixel's colour telling its column and row.
TImage Texture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, 0x80 | (x >> 8 & 7) | (y >> 8 & 7) << 3));
    return TImage(image);
}

TImage Blank(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return TImage(image);
}

TImage PlainTurn(const TImage &src, int32_t cx, int32_t cy, float angle)
{
    TImage out = Blank(src.Width(), src.Height(), Black);
    for (int32_t i = 0; i < src.Height(); ++i)
        for (int32_t j = 0; j < src.Width(); ++j)
            out.SetPixel(j, i, PlainRulePixel(src, j, i, cx, cy, angle));
    return out;
}

/// Turns src into dst row by row with the kernel of the test row; adds up the slow pixels.
void FastTurn(int kernel, const TImage &src, TImage &dst, int32_t cx, int32_t cy, float angle,
              TSlowPixels &slow)
{
    for (int32_t i = 0; i < src.Height(); ++i) {
        if (kernel == ViaTurnRow) {
            TurnRow(src, dst, i, cx, cy, angle);
            continue;
        }
        const TSlowPixels row =
            TurnRowWith(static_cast<TTurnKernel>(kernel), src, dst, i, cx, cy, angle);
        slow.Exact += row.Exact;
        slow.Plain += row.Plain;
    }
}

const struct
{
    const char *name;
    int kernel;
} Kernels[] = {
    {"scalar", static_cast<int>(TTurnKernel::Scalar)},
    {"avx2", static_cast<int>(TTurnKernel::Avx2)},
    {"avx512", static_cast<int>(TTurnKernel::Avx512)},
    {"TurnRow", ViaTurnRow},
};

bool Runnable(int kernel)
{
    return kernel == ViaTurnRow || TurnKernelSupported(static_cast<TTurnKernel>(kernel));
}

QString AngleText(float angle)
{
    return QString::number(static_cast<double>(angle), 'g', 9);
}

/// The step between the degrees of the whole sweep: 1, or under an emulator, where the plain
/// rule's software binary128 takes seconds a layer, the step that VILOR_TURNING_STEP gives.
int32_t SweepStep()
{
    bool ok = false;
    const int step = qEnvironmentVariableIntValue("VILOR_TURNING_STEP", &ok);
    return ok && step > 0 ? step : 1;
}

} // namespace

class TestTurning : public QObject
{
    Q_OBJECT

  private:
    // The plain references of one set of angles, kept while the rows of kernels run on it.
    QString referenceKey;
    std::vector<TImage> references;

    const std::vector<TImage> &References(const QString &key, const TImage &src, int32_t cx,
                                          int32_t cy, const std::vector<float> &angles);
    // What the last comparison's kernel left to the slow ways (not counted through TurnRow).
    TSlowPixels lastSlow;

    void CompareWithPlain(int kernel, const QString &key, const TImage &src, int32_t cx, int32_t cy,
                          const std::vector<float> &angles);

  private slots:
    void plainAngleZeroCopies_data();
    void plainAngleZeroCopies();
    void plainCentreKeepsCentre();
    void plainQuarterTurns_data();
    void plainQuarterTurns();
    void plainBottomLeftBlack_data();
    void plainBottomLeftBlack();
    void plainLargeAngleAsExtended_data();
    void plainLargeAngleAsExtended();

    void wholeDegrees_data();
    void wholeDegrees();
    void specialAngles_data();
    void specialAngles();
    void sizes_data();
    void sizes();
    void destinationOfOtherSize_data();
    void destinationOfOtherSize();
    void shippedLayers_data();
    void shippedLayers();
};

const std::vector<TImage> &TestTurning::References(const QString &key, const TImage &src,
                                                   int32_t cx, int32_t cy,
                                                   const std::vector<float> &angles)
{
    if (key != referenceKey) {
        referenceKey.clear();
        references.clear();
        for (const float angle : angles)
            references.push_back(PlainTurn(src, cx, cy, angle));
        referenceKey = key;
    }
    return references;
}

void TestTurning::CompareWithPlain(int kernel, const QString &key, const TImage &src, int32_t cx,
                                   int32_t cy, const std::vector<float> &angles)
{
    const std::vector<TImage> &want = References(key, src, cx, cy, angles);
    TImage got = Blank(src.Width(), src.Height(), qRgb(1, 2, 3));
    TSlowPixels slow;
    int64_t mismatches = 0;
    QString first;
    for (size_t a = 0; a < angles.size(); ++a) {
        FastTurn(kernel, src, got, cx, cy, angles[a], slow);
        for (int32_t i = 0; i < src.Height(); ++i)
            for (int32_t j = 0; j < src.Width(); ++j)
                if (got.Pixel(j, i) != want[a].Pixel(j, i) && mismatches++ == 0)
                    first = QStringLiteral("angle %1, pixel (%2, %3): %4 instead of %5")
                                .arg(AngleText(angles[a]))
                                .arg(j)
                                .arg(i)
                                .arg(got.Pixel(j, i), 8, 16)
                                .arg(want[a].Pixel(j, i), 8, 16);
    }
    const int64_t pixels = int64_t{src.Width()} * src.Height() * std::ssize(angles);
    if (kernel == ViaTurnRow)
        qInfo("%zu angles, %lld pixels: %lld mismatches", angles.size(),
              static_cast<long long>(pixels), static_cast<long long>(mismatches));
    else
        qInfo("%zu angles, %lld pixels: %lld mismatches; off the fast path %d by the double map "
              "and %d by the plain rule",
              angles.size(), static_cast<long long>(pixels), static_cast<long long>(mismatches),
              slow.Exact, slow.Plain);
    lastSlow = slow;
    QVERIFY2(mismatches == 0,
             qPrintable(QStringLiteral("%1 mismatches; first at %2").arg(mismatches).arg(first)));
}

void TestTurning::plainAngleZeroCopies_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("angle");
    QTest::newRow("0, 216x216") << 216 << 216 << 0.0f;
    QTest::newRow("-0, 216x216") << 216 << 216 << -0.0f;
    QTest::newRow("0, 173x150") << 173 << 150 << 0.0f;
    QTest::newRow("360 degrees") << 216 << 216 << DegreesAngle(360);
    QTest::newRow("-360 degrees") << 216 << 216 << DegreesAngle(-360);
    QTest::newRow("720 degrees") << 216 << 216 << DegreesAngle(720);
}

void TestTurning::plainAngleZeroCopies()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(float, angle);
    const TImage src = Texture(width, height);
    for (int32_t i = 0; i < height; ++i)
        for (int32_t j = 0; j < width; ++j)
            if (PlainRulePixel(src, j, i, width / 2, height / 2, angle) != src.Pixel(j, i))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) moved").arg(j).arg(i)));
}

void TestTurning::plainCentreKeepsCentre()
{
    const TImage even = Texture(216, 216), odd = Texture(173, 151);
    std::vector<float> angles = {0.0f, 1e-30f, 1e6f, -1e6f, 3.0e38f};
    for (int32_t degrees = -720; degrees <= 720; degrees += 7)
        angles.push_back(DegreesAngle(degrees));
    for (const float angle : angles) {
        QCOMPARE(PlainRulePixel(even, 108, 108, 108, 108, angle), even.Pixel(108, 108));
        QCOMPARE(PlainRulePixel(odd, 86, 75, 86, 75, angle), odd.Pixel(86, 75));
    }
}

void TestTurning::plainQuarterTurns_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<bool>("row0Black");
    QTest::addColumn<bool>("column0Black");
    QTest::newRow("+90") << 90 << true << false;
    QTest::newRow("+180") << 180 << true << true;
    QTest::newRow("+270") << 270 << false << true;
    QTest::newRow("-90") << -90 << false << true;
    QTest::newRow("-180") << -180 << true << true;
    QTest::newRow("-270") << -270 << true << false;
}

// At a multiple of 90 degrees the rule is a permutation of the pixels, the source of (j, i)
// being c + R(a)·d with cos a and sin a whole; the pixels pushed off the image are black.
void TestTurning::plainQuarterTurns()
{
    QFETCH(int, degrees);
    QFETCH(bool, row0Black);
    QFETCH(bool, column0Black);
    constexpr int32_t Side = 216, C = Side / 2;
    const TImage src = Texture(Side, Side);
    const float angle = DegreesAngle(degrees);
    const int32_t cosA = static_cast<int32_t>(std::lround(std::cos(angle)));
    const int32_t sinA = static_cast<int32_t>(std::lround(std::sin(angle)));
    TImage turned = Blank(Side, Side, qRgb(1, 2, 3));
    for (int32_t i = 0; i < Side; ++i)
        TurnRow(src, turned, i, C, C, angle);
    for (int32_t i = 0; i < Side; ++i)
        for (int32_t j = 0; j < Side; ++j) {
            const int32_t dx = j - C, dy = i - C;
            const QRgb want = src.Pixel(C + dx * cosA - dy * sinA, C + dx * sinA + dy * cosA);
            QCOMPARE(PlainRulePixel(src, j, i, C, C, angle), want);
            QCOMPARE(turned.Pixel(j, i), want);
            QCOMPARE(want == Black, (i == 0 && row0Black) || (j == 0 && column0Black));
        }
}

void TestTurning::plainBottomLeftBlack_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("alwaysBlack");
    QTest::newRow("172: a source at some angle") << 172 << false;
    QTest::newRow("173") << 173 << true;
    QTest::newRow("174") << 174 << true;
    QTest::newRow("216") << 216 << true;
    QTest::newRow("432") << 432 << true;
}

void TestTurning::plainBottomLeftBlack()
{
    QFETCH(int, side);
    QFETCH(bool, alwaysBlack);
    const TImage src = Texture(side, side);
    TImage turned = Blank(side, side, qRgb(1, 2, 3));
    const int32_t c = side / 2, last = side - 1;
    bool black = true;
    for (int32_t degrees = -359; degrees <= 359; ++degrees) {
        if (degrees % 90 == 0)
            continue;
        const float angle = DegreesAngle(degrees);
        const QRgb plain = PlainRulePixel(src, 0, last, c, c, angle);
        TurnRow(src, turned, last, c, c, angle);
        QCOMPARE(turned.Pixel(0, last), plain);
        if (alwaysBlack)
            QVERIFY2(plain == Black, qPrintable(QStringLiteral("%1 degrees").arg(degrees)));
        black = black && plain == Black;
    }
    QCOMPARE(black, alwaysBlack);
}

void TestTurning::plainLargeAngleAsExtended_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<bool>("oneTurn");
    QTest::newRow("1e6: θ kept") << 1e6f << false;
    QTest::newRow("1.5 * 2^66: θ lost") << std::ldexp(1.5f, 66) << true;
    QTest::newRow("-1.5 * 2^70") << -std::ldexp(1.5f, 70) << true;
    QTest::newRow("1.5 * 2^100") << std::ldexp(1.5f, 100) << true;
}

// The turn θ + a is held in x86-64's 64 significand bits on every processor: from 2⁶⁶ on, half
// a unit of them is more than π, so every pixel at one distance from the centre shows the one
// source point, where binary128 would still turn each by its own θ. (The angles keep a ± π in
// their own binade, whose unit is the same.)
void TestTurning::plainLargeAngleAsExtended()
{
    QFETCH(float, angle);
    QFETCH(bool, oneTurn);
    const TImage src = Texture(216, 216);
    // Twelve pixels at distance 5 from the centre, all round it.
    QSet<QRgb> colours;
    for (const QPoint d : {QPoint(5, 0), QPoint(4, 3), QPoint(3, 4), QPoint(0, 5), QPoint(-3, 4),
                           QPoint(-4, 3), QPoint(-5, 0), QPoint(-4, -3), QPoint(-3, -4),
                           QPoint(0, -5), QPoint(3, -4), QPoint(4, -3)})
        colours.insert(PlainRulePixel(src, 108 + d.x(), 108 + d.y(), 108, 108, angle));
    QCOMPARE(colours.size() == 1, oneTurn);
    QVERIFY(!colours.contains(Black));
}

void TestTurning::wholeDegrees_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<int>("sign");
    for (const int sign : {1, -1})
        for (const auto &k : Kernels)
            QTest::addRow("%cdegrees, %s", sign > 0 ? '+' : '-', k.name) << k.kernel << sign;
}

// Every angle the settings give, both ways round. None of their pixels is left to the plain
// rule, so that they are the same whatever the format of long double (see turning.cpp).
void TestTurning::wholeDegrees()
{
    QFETCH(int, kernel);
    QFETCH(int, sign);
    if (!Runnable(kernel))
        QSKIP("this processor cannot run the kernel");
    std::vector<float> angles;
    for (int32_t degrees = 0; degrees < 360; degrees += SweepStep())
        angles.push_back(DegreesAngle(sign * degrees));
    CompareWithPlain(kernel, QStringLiteral("degrees %1").arg(sign), Texture(216, 216), 108, 108,
                     angles);
    if (kernel != ViaTurnRow)
        QCOMPARE(lastSlow.Plain, 0);
}

void TestTurning::specialAngles_data()
{
    QTest::addColumn<int>("kernel");
    for (const auto &k : Kernels)
        QTest::newRow(k.name) << k.kernel;
}

// Zeros, whole turns, the neighbours of the multiples of 30 degrees, the course setter's
// sums, angles past the walk's limit, and random ones.
void TestTurning::specialAngles()
{
    QFETCH(int, kernel);
    if (!Runnable(kernel))
        QSKIP("this processor cannot run the kernel");
    std::vector<float> angles = {0.0f,
                                 -0.0f,
                                 std::numeric_limits<float>::denorm_min(),
                                 1e-7f,
                                 -1e-7f,
                                 static_cast<float>(2 * Pi),
                                 static_cast<float>(-2 * Pi),
                                 static_cast<float>(4 * Pi),
                                 static_cast<float>(-4 * Pi),
                                 static_cast<float>(Pi),
                                 1000.0f,
                                 1024.0f,
                                 std::nextafter(1024.0f, 2048.0f),
                                 -3.0e4f,
                                 1e6f};
    for (int32_t k = -24; k <= 24; ++k) {
        const float a = DegreesAngle(30 * k);
        angles.push_back(std::nextafter(a, 100.0f));
        angles.push_back(std::nextafter(a, -100.0f));
    }
    for (const int32_t mk : {0, 45, 90, 181, 359, 360})
        for (const int32_t zmpu : {1, 90, 200, 360}) {
            const float heading = DegreesAngle(mk);
            angles.push_back(static_cast<float>(static_cast<long double>(-zmpu) * Pi / 180 +
                                                static_cast<long double>(heading)));
        }
    QRandomGenerator random(20240613);
    for (int n = 0; n < 65; ++n)
        angles.push_back(static_cast<float>((random.generateDouble() * 8 - 4) * Pi));
    CompareWithPlain(kernel, QStringLiteral("special"), Texture(216, 216), 108, 108, angles);
}

void TestTurning::sizes_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("cx");
    QTest::addColumn<int>("cy");
    const struct
    {
        const char *name;
        int width, height, cx, cy;
    } layers[] = {
        {"432x432", 432, 432, 216, 216},
        {"431x431", 431, 431, 215, 215},
        {"433x433", 433, 433, 216, 216},
        {"300x250 about MK's centre", 300, 250, 216, 216},
        // Blocks wholly off the source, across its edge and on it in one row, and rows of
        // blocks wholly off it.
        {"200x200 about a centre off the layer", 200, 200, 290, -40},
        {"7x40, narrower than a block", 7, 40, 3, 20},
        {"1000x3", 1000, 3, 500, 1},
    };
    for (const auto &layer : layers)
        for (const auto &k : Kernels)
            QTest::addRow("%s, %s", layer.name, k.name)
                << k.kernel << layer.width << layer.height << layer.cx << layer.cy;
}

// Large and odd layers, whose rows end in a part of a vector, and the vector kernels' three
// ways with a block: wholly on the source, wholly off it, across its edge.
void TestTurning::sizes()
{
    QFETCH(int, kernel);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, cx);
    QFETCH(int, cy);
    if (!Runnable(kernel))
        QSKIP("this processor cannot run the kernel");
    std::vector<float> angles;
    for (const int32_t degrees : {1, -17, -89, 123, 269, -300})
        angles.push_back(DegreesAngle(degrees));
    CompareWithPlain(kernel,
                     QStringLiteral("%1x%2 about %3,%4").arg(width).arg(height).arg(cx).arg(cy),
                     Texture(width, height), cx, cy, angles);
}

void TestTurning::destinationOfOtherSize_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    for (const QSize size : {QSize(200, 230), QSize(230, 200)})
        for (const auto &k : Kernels)
            QTest::addRow("%dx%d, %s", size.width(), size.height(), k.name)
                << k.kernel << size.width() << size.height();
}

// The rows go from the bottom up, so a write past the end of a row would spoil the row
// below, already checked; columns and rows beyond the source keep their colour.
void TestTurning::destinationOfOtherSize()
{
    QFETCH(int, kernel);
    QFETCH(int, width);
    QFETCH(int, height);
    if (!Runnable(kernel))
        QSKIP("this processor cannot run the kernel");
    constexpr QRgb Marker = 0xff010203u;
    const TImage src = Texture(216, 216);
    const float angle = DegreesAngle(-33);
    TImage dst = Blank(width, height, Marker);
    for (int32_t i = src.Height() - 1; i >= 0; --i) {
        if (kernel == ViaTurnRow)
            TurnRow(src, dst, i, 108, 108, angle);
        else
            TurnRowWith(static_cast<TTurnKernel>(kernel), src, dst, i, 108, 108, angle);
    }
    for (int32_t i = 0; i < height; ++i)
        for (int32_t j = 0; j < width; ++j) {
            const QRgb want = i < src.Height() && j < src.Width()
                                  ? PlainRulePixel(src, j, i, 108, 108, angle)
                                  : Marker;
            QCOMPARE(dst.Pixel(j, i), want);
        }
}

void TestTurning::shippedLayers_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<QString>("file");
    for (const QString &file :
         {QStringLiteral("MK.bmp"), QStringLiteral("KZ.bmp"), QStringLiteral("ARK.bmp")})
        for (const auto &k : Kernels)
            QTest::addRow("%s, %s", qPrintable(file), k.name) << k.kernel << file;
}

// The layers as shipped, at angles that the settings and the flight give them, turned about
// the centre of MK.bmp.
void TestTurning::shippedLayers()
{
    QFETCH(int, kernel);
    QFETCH(QString, file);
    if (!Runnable(kernel))
        QSKIP("this processor cannot run the kernel");
    const QString mkPath = QFINDTESTDATA("../../assets/MK.bmp");
    const QString path = QFINDTESTDATA(QStringLiteral("../../assets/") + file);
    if (mkPath.isEmpty() || path.isEmpty())
        QSKIP("the layer images are not drawn yet");
    const QImage mk(mkPath), layer(path);
    QVERIFY(!mk.isNull() && !layer.isNull());
    std::vector<float> angles;
    for (const int32_t degrees : {1, 89, 137, 222, 315, 360}) {
        if (file == QLatin1String("MK.bmp"))
            angles.push_back(DegreesAngle(degrees));
        else if (file == QLatin1String("ARK.bmp"))
            angles.push_back(DegreesAngle(-degrees));
        else
            angles.push_back(static_cast<float>(static_cast<long double>(-degrees) * Pi / 180 +
                                                DegreesAngle(degrees * 7 % 361)));
    }
    CompareWithPlain(kernel, file, TImage(layer), mk.width() / 2, mk.height() / 2, angles);
    if (kernel != ViaTurnRow)
        QCOMPARE(lastSlow.Plain, 0);
}

QTEST_GUILESS_MAIN(TestTurning)
#include "tst_turning.moc"
