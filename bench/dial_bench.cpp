// SPDX-License-Identifier: MIT
// Timings of the layer turning (with each kernel this processor runs), of a plain copy and of
// Qt's own turning for comparison, of the event pump and of a whole DrawDial: offscreen, and
// again on the window system (Windows', or the X server where there is a display). One report
// in the format --benchmark_format asks for, then the ratios of medians on the error stream.
#include "app/aboutform.h"
#include "app/mainform.h"
#include "dial/dial.h"
#include "dial/turning.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/form.h"
#include "toolkit/widgets/speedbutton.h"
#include "toolkit/widgets/spinedit.h"

#include <benchmark/benchmark.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

const char *KernelName(TTurnKernel kernel)
{
    switch (kernel) {
    case TTurnKernel::Scalar:
        return "scalar";
    case TTurnKernel::Avx2:
        return "AVX2";
    case TTurnKernel::Avx512:
        return "AVX-512";
    }
    return "?";
}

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

// The layer turned with one kernel (BM_Turn/<kernel>).
void BM_Turn(benchmark::State &state, TTurnKernel kernel)
{
    const TImage &src = ShippedLayer();
    TImage dst(src.Image().copy());
    for (auto _ : state) {
        for (int32_t i = 0; i < src.Height(); ++i)
            TurnRowWith(kernel, src, dst, i, Centre, Centre, Angle);
        benchmark::DoNotOptimize(dst.Image().constBits());
    }
}

// The least a turn could cost: every pixel of the layer read once and written once.
void BM_CopyLayer(benchmark::State &state)
{
    const QImage &src = ShippedLayer().Image();
    QImage dst = src.copy();
    for (auto _ : state) {
        std::memcpy(dst.bits(), src.constBits(), static_cast<size_t>(src.sizeInBytes()));
        benchmark::ClobberMemory();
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

/// The dial's images (the shipped ones where they are), its layers at rest.
void LoadBenchDial()
{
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
}

/// The angles of step `step` of BM_DrawDial: each layer one degree on from the step before.
void SetStepAngles(int32_t step)
{
    LayerAngle[MK] = RadiansOf(step % 2 == 0 ? 30 : 31);
    LayerAngle[KZ] = RadiansOf(step % 2 == 0 ? -60 : -61);
    LayerAngle[ARK] = RadiansOf(step % 2 == 0 ? -200 : -201);
}

// What DrawDial's turnings alone cost: the same three layers at the same angles, row by row,
// without the pump, the composition and the paint.
void BM_TurnLayers(benchmark::State &state)
{
    LoadBenchDial();
    int32_t step = 0;
    for (auto _ : state) {
        SetStepAngles(++step);
        for (int k = MK; k <= ARK; ++k)
            for (int32_t i = 0; i < Layers[k].Source.Height(); ++i)
                TurnRow(Layers[k].Source, Layers[k].Turned, i, CenterX, CenterY, LayerAngle[k]);
        benchmark::DoNotOptimize(Layers[ARK].Turned.Image().constBits());
    }
    ResetDial();
}

int Argc;
char **Argv;
std::unique_ptr<TApplication> Application;
std::string ApplicationPlatform;

/// Makes the application object for the Qt platform `platform`, ending the one before when it
/// was for another: the benchmarks of each platform run one after the other. Null ends it.
void UsePlatform(const char *platform)
{
    if (platform != nullptr && Application != nullptr && ApplicationPlatform == platform)
        return;
    Application.reset();
    if (platform == nullptr)
        return;
    qputenv("QT_QPA_PLATFORM", platform);
    ApplicationPlatform = platform;
    Application = std::make_unique<TApplication>(Argc, Argv);
}

/// A window of the main window's size, shown, the window system's answers to that taken up.
class TShownWindow
{
  public:
    TShownWindow() : window(TBorderStyle::Single)
    {
        window.setFixedSize(714, 554);
        window.show();
        TApplication::ProcessMessages(QDeadlineTimer(300));
    }
    TForm window;
};

// A full pass of the event loop with nothing pending, as at the end of a redraw.
void BM_ProcessMessages(benchmark::State &state, const char *platform)
{
    UsePlatform(platform);
    TShownWindow shown;
    for (auto _ : state)
        TApplication::ProcessMessages();
}

// A reading of the clock that the row pump asks after every row (under Wine a call into Wine).
void BM_PumpClock(benchmark::State &state)
{
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(clock.nsecsElapsed());
}

// The pump after a row with nothing pending: Qt's posted events, and a full pass when its
// interval has passed; the rows of a redraw come a microsecond or less apart, as here.
void BM_ProcessPostedMessages(benchmark::State &state, const char *platform)
{
    UsePlatform(platform);
    TShownWindow shown;
    for (auto _ : state)
        TApplication::ProcessPostedMessages();
}

void BM_DrawDial(benchmark::State &state, const char *platform)
{
    UsePlatform(platform);
    TShownWindow shown;
    DialCanvas = shown.window.Canvas();
    LoadBenchDial();
    int32_t step = 0;
    for (auto _ : state) {
        SetStepAngles(++step);
        DrawDial();
    }
    DialCanvas = nullptr;
    ResetDial();
}

/// The program's main window and its About window in a folder of their own that holds the
/// dial's pictures, the main window shown.
class TShownProgram
{
  public:
    TShownProgram()
    {
        const struct
        {
            const char *file;
            int size;
        } pictures[] = {{"Fon.bmp", 507}, {"MK.bmp", Side}, {"KZ.bmp", Side}, {"ARK.bmp", Side}};
        for (const auto &p : pictures)
            Picture(p.file, p.size).save(dir.filePath(QString::fromLatin1(p.file)), "BMP");
        QDir::setCurrent(dir.path());
        about.reset(fmAbout = new TfmAbout);
        main.reset(new TfmMain);
        fmMain->show();
        TApplication::ProcessMessages(QDeadlineTimer(300));
    }
    ~TShownProgram()
    {
        main.reset();
        about.reset();
        QDir::setCurrent(previous);
        ResetDial();
    }

  private:
    const QString previous = QDir::currentPath();
    QTemporaryDir dir;
    std::unique_ptr<TfmAbout> about;
    std::unique_ptr<TfmMain> main;
};

constexpr int32_t FlightFrom = 190;
constexpr int32_t FlightSteps = FlightFrom - 181; ///< КУР 190 to 181, a degree a step

// A flight as the user starts it, at the program's pace: the wall time of one of its steps.
void BM_FlightStep(benchmark::State &state, const char *platform)
{
    UsePlatform(platform);
    const TShownProgram program;
    for (auto _ : state) {
        fmMain->seARK->SetValue(FlightFrom);
        fmMain->sbARKSetClick(nullptr);
        // A flight's first step waits out the pace from the last step of the flight before.
        TApplication::ProcessMessages(QDeadlineTimer(FlightPace()));
        QElapsedTimer flight;
        flight.start();
        fmMain->sbFlight->click();
        state.SetIterationTime(static_cast<double>(flight.nsecsElapsed()) * 1e-9 / FlightSteps);
    }
}

/// Passes everything on to the report the user asked for and keeps each benchmark's median
/// (or its only run) for the ratios.
class TRatioReporter : public benchmark::BenchmarkReporter
{
  public:
    explicit TRatioReporter(std::unique_ptr<benchmark::BenchmarkReporter> shown)
        : shown(std::move(shown))
    {}

    bool ReportContext(const Context &context) override { return shown->ReportContext(context); }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median))
                continue;
            // The name as registered, without what the runs add (iterations, manual time).
            const std::string name = run.run_name.function_name;
            if (median || times.count(name) == 0)
                times[name] = {run.GetAdjustedCPUTime() * Seconds(run.time_unit),
                               run.GetAdjustedRealTime() * Seconds(run.time_unit)};
        }
        shown->ReportRuns(runs);
    }

    void Finalize() override { shown->Finalize(); }

    /// Processor and wall time of a benchmark in seconds; zeros where it did not run.
    std::pair<double, double> Time(const std::string &name) const
    {
        const auto found = times.find(name);
        return found == times.end() ? std::pair(0.0, 0.0) : found->second;
    }

  private:
    static double Seconds(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        case benchmark::kSecond:
            return 1;
        }
        return 1;
    }

    std::unique_ptr<benchmark::BenchmarkReporter> shown;
    std::map<std::string, std::pair<double, double>> times;
};

/// The reporter of --benchmark_format (console or json), read before Initialize takes the flag
/// away.
std::unique_ptr<benchmark::BenchmarkReporter> ReporterOfFormat(int argc, char **argv)
{
    std::string_view format = "console";
    for (int a = 1; a < argc; ++a) {
        const std::string_view arg = argv[a];
        if (arg.starts_with("--benchmark_format="))
            format = arg.substr(std::strlen("--benchmark_format="));
    }
    if (format == "json")
        return std::make_unique<benchmark::JSONReporter>();
    return std::make_unique<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OO_Tabular);
}

/// Prints a / b in processor time where both ran.
void PrintRatio(const TRatioReporter &r, const std::string &what, const std::string &a,
                const std::string &b)
{
    const double ta = r.Time(a).first, tb = r.Time(b).first;
    if (ta > 0 && tb > 0)
        std::fprintf(stderr, "  %-44s %8.2f\n", what.c_str(), ta / tb);
}

void PrintRatios(const TRatioReporter &r, const std::vector<std::string> &kernels,
                 const std::vector<const char *> &platforms)
{
    std::fprintf(stderr, "Ratios of medians, processor time (turn kernel: %s):\n",
                 KernelName(BestTurnKernel()));
    for (const std::string &k : kernels) {
        PrintRatio(r, "turn " + k + " / QPainter", "BM_Turn/" + k, "BM_TurnQPainter");
        PrintRatio(r, "turn " + k + " / plain copy", "BM_Turn/" + k, "BM_CopyLayer");
    }
    if (const double clock = r.Time("BM_PumpClock").second; clock > 0)
        std::fprintf(stderr, "  %-44s %8.3f us wall\n", "the row pump's clock, a reading",
                     clock * 1e6);
    for (const std::string p : platforms) {
        PrintRatio(r, "DrawDial/" + p + " / its three turnings", "BM_DrawDial/" + p,
                   "BM_TurnLayers");
        for (const auto &[bench, what] : {std::pair("BM_ProcessPostedMessages/", "row pump, "),
                                          std::pair("BM_ProcessMessages/", "full pass, ")}) {
            const auto [cpu, wall] = r.Time(bench + p);
            if (cpu > 0)
                std::fprintf(stderr, "  %-44s %8.3f us processor, %.3f us wall\n",
                             (what + p + ", nothing pending").c_str(), cpu * 1e6, wall * 1e6);
        }
        if (const double draw = r.Time("BM_DrawDial/" + p).second; draw > 0)
            std::fprintf(stderr, "  %-44s %8.3f ms wall\n", ("DrawDial, " + p).c_str(), draw * 1e3);
        if (const double step = r.Time("BM_FlightStep/" + p).second; step > 0)
            std::fprintf(stderr, "  %-44s %8.2f (wall)\n", ("flight step / its pace, " + p).c_str(),
                         step / std::chrono::duration<double>(FlightPace()).count());
    }
}

} // namespace

int main(int argc, char **argv)
{
    TRatioReporter reporter(ReporterOfFormat(argc, argv));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Argc = argc;
    Argv = argv;
    benchmark::AddCustomContext("turn kernel", KernelName(BestTurnKernel()));

    benchmark::RegisterBenchmark("BM_TurnPlain", BM_TurnPlain)->Unit(benchmark::kMillisecond);
    std::vector<std::string> kernels;
    for (const TTurnKernel kernel : {TTurnKernel::Avx512, TTurnKernel::Avx2, TTurnKernel::Scalar})
        if (TurnKernelSupported(kernel)) {
            kernels.emplace_back(KernelName(kernel));
            benchmark::RegisterBenchmark(("BM_Turn/" + kernels.back()).c_str(), BM_Turn, kernel)
                ->Unit(benchmark::kMicrosecond);
        }
    benchmark::RegisterBenchmark("BM_CopyLayer", BM_CopyLayer)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_TurnQPainter", BM_TurnQPainter)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_TurnLayers", BM_TurnLayers)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PumpClock", BM_PumpClock);

    // The pump's cost on the window system too: on Linux run under Xvfb (xvfb-run) where there is
    // no desktop.
    std::vector<const char *> platforms = {"offscreen"};
#if defined(Q_OS_WIN)
    platforms.push_back("windows");
#else
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms.push_back("xcb");
    else
        std::fputs(
            "BM_ProcessMessages/xcb, BM_DrawDial/xcb, BM_FlightStep/xcb: skipped, no display\n",
            stderr);
#endif
    for (const char *const platform : platforms) {
        const std::string suffix = std::string("/") + platform;
        benchmark::RegisterBenchmark(("BM_ProcessPostedMessages" + suffix).c_str(),
                                     BM_ProcessPostedMessages, platform)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_ProcessMessages" + suffix).c_str(), BM_ProcessMessages,
                                     platform)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_DrawDial" + suffix).c_str(), BM_DrawDial, platform)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_FlightStep" + suffix).c_str(), BM_FlightStep, platform)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(2);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    UsePlatform(nullptr);
    PrintRatios(reporter, kernels, platforms);
    benchmark::Shutdown();
    return 0;
}
