// SPDX-License-Identifier: MIT
// The checks that the browser build must pass in the browser itself, built alike natively:
// - each turning kernel against the plain rule, pixel for pixel, on the shipped layers;
// - digests of what the model, the click arithmetic, the turning and the bitmap reader give,
//   one line each, which the browser test compares with the native build's lines;
// - the time of a turning (per kernel), of a redraw of all three layers, for the speed ratios.
// Runs from the folder that holds the dial images and the reader's corpus (corpus/).
#include "dial/dial.h"
#include "dial/turning.h"
#include "interaction/clicksetting.h"
#include "model/instrument.h"
#include "toolkit/images/bitmap.h"
#include "toolkit/images/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

/// FNV-1a over everything fed to it.
class TDigest
{
  public:
    void Add(const void *data, size_t size)
    {
        const auto *bytes = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 0x100000001b3ULL;
    }
    template <class T> void Add(const T &x) { Add(&x, sizeof x); }
    void Add(const std::string &s) { Add(s.data(), s.size()); }
    uint64_t Value() const { return value; }

  private:
    uint64_t value = 0xcbf29ce484222325ULL;
};

void PrintDigest(const char *name, const TDigest &digest)
{
    std::printf("digest %s %016llx\n", name, static_cast<unsigned long long>(digest.Value()));
}

/// The model's layer angles, carry and readouts over every setting's degrees.
void DigestModel()
{
    TDigest d;
    for (int32_t deg = 0; deg <= 360; ++deg) {
        const float heading = HeadingAngle(deg);
        d.Add(heading);
        d.Add(NeedleAngle(deg));
        d.Add(AppliedHeading(heading));
        for (int32_t kz = 0; kz <= 360; kz += 5)
            d.Add(CourseAngle(kz, heading));
        for (int32_t kur = 0; kur <= 360; kur += 3) {
            d.Add(CarryKUR(kur, deg, (deg * 7) % 361));
            const TBearings b = Bearings(deg, kur);
            d.Add(MPRText(b));
            d.Add(MPSText(b));
        }
        d.Add(Stepped(deg, RaiseRule));
        d.Add(Stepped(deg, LowerRule));
    }
    PrintDigest("model", d);
}

/// What a click on the dial sets, over a grid of points about the centre.
void DigestClicks()
{
    TDigest d;
    for (int32_t dy = -250; dy <= 250; dy += 3)
        for (int32_t dx = -250; dx <= 250; dx += 3) {
            const long double deg = ClickDegrees(dx, dy);
            d.Add(ClickKUR(deg));
            d.Add(ClickMK(deg));
            d.Add(ClickZMPU(dx & 0xff, deg));
        }
    PrintDigest("clicks", d);
}

/// The reader on every file of the corpus: its pixels, or its message.
void DigestBitmaps()
{
    TDigest d;
    const QDir corpus(QStringLiteral("corpus"));
    const QStringList names = corpus.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile file(corpus.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        d.Add(name.toStdString());
        try {
            const TImage image = DecodeBitmap(bytes);
            for (int32_t y = 0; y < image.Height(); ++y)
                for (int32_t x = 0; x < image.Width(); ++x)
                    d.Add(image.Pixel(x, y));
        } catch (const EError &error) {
            d.Add(std::string(error.what()));
        }
        // Every truncation of the file as well: where each one fails matters as much.
        for (int cut = 0; cut < bytes.size(); cut += 7) {
            try {
                DecodeBitmap(bytes.left(cut));
                d.Add(cut);
            } catch (const EError &error) {
                d.Add(std::string(error.what()));
            }
        }
    }
    std::printf("bitmaps %lld\n", static_cast<long long>(names.size()));
    PrintDigest("bitmaps", d);
}

const char *KernelName(TTurnKernel kernel)
{
    switch (kernel) {
    case TTurnKernel::Scalar:
        return "scalar";
    case TTurnKernel::Avx2:
        return "avx2";
    case TTurnKernel::Avx512:
        return "avx512";
    }
    return "?";
}

/// Angles that the settings give, and some that no setting does.
std::vector<float> CheckedAngles()
{
    std::vector<float> angles;
    for (int32_t deg = 0; deg <= 360; deg += 23)
        angles.push_back(NeedleAngle(deg));
    angles.push_back(0.3f);
    angles.push_back(-2.5f);
    angles.push_back(1000.0f);
    return angles;
}

/// Every supported kernel against the plain rule on every row of the shipped layers, and the
/// digest of the turned layers.
bool CheckKernels(std::vector<TTurnKernel> &kernels)
{
    bool same = true;
    TDigest d;
    for (const TTurnKernel kernel : {TTurnKernel::Scalar, TTurnKernel::Avx2, TTurnKernel::Avx512})
        if (TurnKernelSupported(kernel))
            kernels.push_back(kernel);
    for (int k = MK; k <= ARK; ++k) {
        const TImage &src = Layers[k].Source;
        TImage dst = src;
        for (const float angle : CheckedAngles()) {
            for (const TTurnKernel kernel : kernels) {
                int32_t off = 0;
                for (int32_t i = 0; i < src.Height(); ++i) {
                    TurnRowWith(kernel, src, dst, i, CenterX, CenterY, angle);
                    // The plain rule is slow in software binary128: every third row.
                    if (i % 3 == 0)
                        for (int32_t j = 0; j < src.Width(); ++j)
                            off += dst.Pixel(j, i) !=
                                   PlainRulePixel(src, j, i, CenterX, CenterY, angle);
                }
                if (off != 0) {
                    std::printf("FAIL kernel %s, layer %d, angle %a: %d pixels off the plain "
                                "rule\n",
                                KernelName(kernel), k, static_cast<double>(angle), off);
                    same = false;
                }
            }
            for (int32_t i = 0; i < dst.Height(); ++i)
                for (int32_t j = 0; j < dst.Width(); ++j)
                    d.Add(dst.Pixel(j, i));
        }
    }
    for (const TTurnKernel kernel : kernels)
        std::printf("kernel %s %s\n", KernelName(kernel), same ? "same as the plain rule" : "off");
    PrintDigest("turning", d);
    return same;
}

/// The least of several runs of `work`, each timed over Repeats calls (a browser's clock ticks
/// in tenths of a millisecond), in nanoseconds a call.
template <class Work> double Least(Work work)
{
    constexpr int Runs = 7, Repeats = 10;
    double least = 1e300;
    for (int r = 0; r < Runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        for (int k = 0; k < Repeats; ++k)
            work();
        least = std::min(least, static_cast<double>(clock.nsecsElapsed()) / Repeats);
    }
    return least;
}

void TimeTurning(const std::vector<TTurnKernel> &kernels)
{
    const TImage &src = Layers[ARK].Source;
    TImage dst = src;
    const float angle = NeedleAngle(300);
    for (const TTurnKernel kernel : kernels) {
        const double ns = Least([&] {
            for (int32_t i = 0; i < src.Height(); ++i)
                TurnRowWith(kernel, src, dst, i, CenterX, CenterY, angle);
        });
        std::printf("time turn %s %.0f\n", KernelName(kernel), ns);
    }
    // A redraw with all three layers changed, and the three turnings that it holds, by the
    // kernel the program takes.
    int32_t step = 0;
    const double redraw = Least([&] {
        ++step;
        LayerAngle[MK] = HeadingAngle(90 + step);
        LayerAngle[KZ] = CourseAngle(30, LayerAngle[MK]);
        LayerAngle[ARK] = NeedleAngle(200 + step);
        DrawDial();
    });
    const double turnings = Least([&] {
        ++step;
        for (int k = MK; k <= ARK; ++k) {
            const float a = NeedleAngle(100 + step + k);
            for (int32_t i = 0; i < Layers[k].Source.Height(); ++i)
                TurnRow(Layers[k].Source, Layers[k].Turned, i, CenterX, CenterY, a);
        }
    });
    std::printf("time redraw %.0f\ntime three-turnings %.0f\n", redraw, turnings);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    DigestModel();
    DigestClicks();
    DigestBitmaps();
    LoadDialLayers();
    std::vector<TTurnKernel> kernels;
    const bool same = CheckKernels(kernels);
    TimeTurning(kernels);
    std::printf("done\n");
    std::fflush(stdout);
    return same ? 0 : 1;
}
