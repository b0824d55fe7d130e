// SPDX-License-Identifier: MIT
// Timings of the layer turning, of Qt's own turning for comparison, of the event pump and of a
// whole DrawDial: offscreen, and again on the X server where there is a display.
#include "dial/dial.h"
#include "dial/turning.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

#include <benchmark/benchmark.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr long double Pi = 3.141592653589793238462643383279502884L;
constexpr int32_t Side = 432, Centre = Side / 2;

float RadiansOf(int32_t degrees)
{
    return static_cast<float>(static_cast<long double>(degrees) * Pi / 180);
}

/// The shipped picture when it is there, else a textured one of the given size: rings and
/// spokes on a gradient, with black around as in the layers.
QImage Picture(const char *file, int size)
{
    const QString path = QStringLiteral(VILOR_ASSETS_DIR "/") + QString::fromLatin1(file);
    if (QFile::exists(path)) {
        const QImage image(path);
        if (!image.isNull())
            return image.convertToFormat(QImage::Format_RGB32);
    }
    QImage image(size, size, QImage::Format_RGB32);
    const int c = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx = x - c, dy = y - c, d2 = dx * dx + dy * dy;
            const bool mark = (d2 / 97) % 7 == 0 || (dx * 13 + dy * 29) % 41 == 0;
            image.setPixel(x, y,
                           d2 > c * c ? qRgb(0, 0, 0)
                           : mark     ? qRgb(255, 255, 255)
                                      : qRgb(x & 255, y & 255, 96));
        }
    return image;
}

const TImage &ShippedLayer()
{
    static const TImage layer(Picture("MK.bmp", Side));
    return layer;
}

const float Angle = RadiansOf(-37);

void BM_TurnPlain(benchmark::State &state)
{
    const TImage &src = ShippedLayer();
    TImage dst(src.Image().copy());
    for (auto _ : state) {
        for (int32_t i = 0; i < src.Height(); ++i)
            for (int32_t j = 0; j < src.Width(); ++j)
                dst.SetPixel(j, i, PlainRulePixel(src, j, i, Centre, Centre, Angle));
        benchmark::DoNotOptimize(dst.Image().constBits());
    }
}

void TurnAll(const TImage &src, TImage &dst)
{
    for (int32_t i = 0; i < src.Height(); ++i)
        TurnRow(src, dst, i, Centre, Centre, Angle);
}

void BM_Turn(benchmark::State &state)
{
    const TImage &src = ShippedLayer();
    TImage dst(src.Image().copy());
    for (auto _ : state) {
        TurnAll(src, dst);
        benchmark::DoNotOptimize(dst.Image().constBits());
    }
}

void BM_TurnScalar(benchmark::State &state)
{
    const TImage &src = ShippedLayer();
    TImage dst(src.Image().copy());
    for (auto _ : state) {
        for (int32_t i = 0; i < src.Height(); ++i)
            TurnRowWith(TTurnKernel::Scalar, src, dst, i, Centre, Centre, Angle);
        benchmark::DoNotOptimize(dst.Image().constBits());
    }
}

// Nearest pixel (no smooth transform), about the middle of the centre pixel; the counter
// tells the share of pixels that differ from the dial's rule.
void BM_TurnQPainter(benchmark::State &state)
{
    const TImage &src = ShippedLayer();
    QImage dst(src.Width(), src.Height(), QImage::Format_RGB32);
    const qreal degrees = -static_cast<qreal>(Angle) * 180 / static_cast<qreal>(Pi);
    for (auto _ : state) {
        dst.fill(Qt::black);
        QPainter painter(&dst);
        painter.translate(Centre + 0.5, Centre + 0.5);
        painter.rotate(degrees);
        painter.translate(-(Centre + 0.5), -(Centre + 0.5));
        painter.drawImage(0, 0, src.Image());
        painter.end();
        benchmark::DoNotOptimize(dst.constBits());
    }
    TImage exact(src.Image().copy());
    TurnAll(src, exact);
    int64_t wrong = 0;
    for (int y = 0; y < dst.height(); ++y)
        for (int x = 0; x < dst.width(); ++x)
            wrong += (dst.pixel(x, y) | 0xff000000u) != exact.Pixel(x, y);
    state.counters["wrong%"] = 100.0 * static_cast<double>(wrong) / (dst.width() * dst.height());
}

/// A window of the main window's size, shown, the window system's answers to that taken up.
class TShownWindow
{
  public:
    TShownWindow() : window(TBorderStyle::Sizeable)
    {
        window.setFixedSize(714, 554);
        window.show();
        const QDeadlineTimer settled(300);
        while (!settled.hasExpired())
            TApplication::ProcessMessages();
    }
    TForm window;
};

// The pump with nothing pending, as after every turned row of a redraw.
void BM_ProcessMessages(benchmark::State &state)
{
    TShownWindow shown;
    for (auto _ : state)
        TApplication::ProcessMessages();
}

void BM_DrawDial(benchmark::State &state)
{
    TShownWindow shown;
    DialCanvas = shown.window.Canvas();
    const QImage fon = Picture("Fon.bmp", 507);
    Background = TImage(fon.copy());
    Scene = TImage(fon.copy());
    const char *const files[3] = {"MK.bmp", "KZ.bmp", "ARK.bmp"};
    for (int k = MK; k <= ARK; ++k) {
        const QImage layer = Picture(files[k], Side);
        Layers[k].Source = TImage(layer.copy());
        Layers[k].Turned = TImage(layer.copy());
        Layers[k].Turned.SetTransparent(true);
        LayerAngle[k] = DrawnAngle[k] = 0;
    }
    CenterX = CenterY = Centre;
    int32_t step = 0;
    for (auto _ : state) {
        ++step;
        LayerAngle[MK] = RadiansOf(step % 2 == 0 ? 30 : 31);
        LayerAngle[KZ] = RadiansOf(step % 2 == 0 ? -60 : -61);
        LayerAngle[ARK] = RadiansOf(step % 2 == 0 ? -200 : -201);
        DrawDial();
    }
    DialCanvas = nullptr;
}

BENCHMARK(BM_TurnPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Turn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnScalar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnQPainter)->Unit(benchmark::kMillisecond);

/// Runs the benchmarks of the window and the pump on the Qt platform `platform`.
void RunOnPlatform(int argc, char **argv, const char *platform,
                   benchmark::BenchmarkReporter &reporter)
{
    qputenv("QT_QPA_PLATFORM", platform);
    TApplication application(argc, argv);
    const std::string suffix = std::string("/") + platform;
    benchmark::RegisterBenchmark(("BM_ProcessMessages" + suffix).c_str(), BM_ProcessMessages)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_DrawDial" + suffix).c_str(), BM_DrawDial)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_None);
    RunOnPlatform(argc, argv, "offscreen", reporter);
    // The pump's cost on a real X server: run under Xvfb (xvfb-run) where there is no desktop.
    benchmark::ClearRegisteredBenchmarks();
    if (display)
        RunOnPlatform(argc, argv, "xcb", reporter);
    else
        std::fputs("BM_ProcessMessages/xcb, BM_DrawDial/xcb: skipped, no display\n", stderr);
    benchmark::Shutdown();
    return 0;
}
