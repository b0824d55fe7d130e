// SPDX-License-Identifier: MIT
// Turning a layer image about a centre, pixel by pixel, exactly by the dial's rule.
#include "dial/turning.h"
#include "dial/turning_walk.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>

// The fast walk. Since cos θ = dx/ρ and sin θ = dy/ρ with ρ = √(dx² + dy²), the plain rule's
// source point is c + k·R(a)·d with k = r/ρ, r = float(ρ): an affine map in the column j but
// for k, and |k − 1| ≤ 2⁻²⁴. Each row is walked in 64-bit fixed point along the map without
// k and rounded; a coordinate that comes within the row's error bound of a tie (…, −0.5, 0.5,
// …, which includes both edges of the source) is decided again in double precision with the
// exact k, and one that is still too close by PlainRulePixel itself. The slow way and the
// scalar walk are in turning_walk.cpp, the vector kernels in turning_x86.cpp.
//
// Why the pixels are the same where long double is binary128 (aarch64) and where the compiler
// fuses a product and a sum into one FMA rounding (aarch64 does; x86-64 here does not). A pixel
// that the walk or the double step decides is the source pixel nearest to the exact point
// c + k·R(a)·d, a quantity of a, c and d alone: every bound (below, and the double step's in
// turning_walk.cpp) counts each rounding of the computed values, so it holds for any rounding
// that is at least as fine, and a fused multiply-add only leaves one of them out. What the format
// changes (cos a and sin a from cosl and sinl rounded to double or to fixed point, one unit in the
// last place apart between the formats) stays inside the bounds; float(√n) is √n correctly rounded
// in both, since √n of a non-square lies at least 2⁻⁵¹·√n from every half of the float grid (a half
// squared is no whole number), far beyond either format's rounding. The plain rule's own error is
// smaller in binary128 than the 64-bit one counted. Only PlainRulePixel's own pixels may differ:
// those whose point lies within its last bits' error of a tie (about 2⁻⁶⁰·(2ρ + |c|)), and whose
// libm results are a last bit apart. tst_turning checks that no pixel of the settings' angles on
// the shipped layers goes that way. The rule's turn φ = θ + a is rounded to x86-64's 64 bits on
// either format (Extended), since that rounding decides large angles whole.
using namespace TurnWalk;

namespace {

/// std::bit_cast, which the browser build's libc++ (13) lacks.
template <class To, class From> To BitCopy(const From &from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

/// Beyond this the angle swamps θ in the plain rule's sum; such rows go to the plain rule whole,
/// as do those beyond MaxSide.
constexpr float MaxAngle = 1024.0f; ///< radians

// The sines are worked out once per angle: DrawDial turns a layer with one angle for many
// rows, though a handler run between rows may bring another one.
const TAngleTerms &AngleTerms(float angle)
{
    static TAngleTerms terms;
    const uint32_t bits = BitCopy<uint32_t>(angle);
    if (!terms.Valid || terms.Bits != bits) {
        terms.Bits = bits;
        terms.Valid = true;
        const long double c = cosl(static_cast<long double>(angle));
        const long double s = sinl(static_cast<long double>(angle));
        terms.CosD = static_cast<double>(c);
        terms.SinD = static_cast<double>(s);
        terms.CosF = llrintl(ldexpl(c, FracBits));
        terms.SinF = llrintl(ldexpl(s, FracBits));
        terms.PerCosF = terms.CosF == 0 ? 0 : 1 / static_cast<double>(terms.CosF);
        terms.PerSinF = terms.SinF == 0 ? 0 : 1 / static_cast<double>(terms.SinF);
    }
    return terms;
}

} // namespace

namespace {

// The bound B of a row and the start of its walk; false when the row is for the plain rule.
//
// Error of the walk's point against the plain rule's, for a pixel at distance ρ ≤ ρmax:
//  - the scale k left out: |k − 1|·ρ ≤ (2⁻²⁴ + 2⁻⁶⁴)·ρ (r rounded to float, after sqrtl);
//  - the steps: |CosF − 2³² cos a| ≤ 1/2 + 2⁻³¹, so up to Count·2⁻³³·(1 + 2⁻²⁰) after
//    Count columns;
//  - the start: worked out in double (cos a and sin a rounded, two products and two sums,
//    all below 2¹⁷, each rounding at most 2⁻³⁶) and cut to fixed point (below 2⁻³²): below
//    2⁻³¹;
//  - the plain rule's own rounding and library errors: below 2⁻⁵⁰·(2ρmax + |c| + 1).
// B is the smallest power of two above four times their sum.
bool StartRow(TRow &row)
{
    const TAngleTerms &t = *row.Terms;
    const double dy = static_cast<double>(row.I) - row.Cy;
    const double dxMax =
        std::max(std::abs(static_cast<double>(row.Cx)), std::abs(row.Count - 1.0 - row.Cx));
    const double rhoMax = std::sqrt(dxMax * dxMax + dy * dy);
    const double error = rhoMax * 0x1p-24 * (1 + 0x1p-20) + row.Count * 0x1p-33 * (1 + 0x1p-20) +
                         0x1p-31 + (2 * rhoMax + std::abs(row.Cx) + std::abs(row.Cy) + 1) * 0x1p-50;
    // 4·error < 2^exponent, read off the double's exponent field (4·error is normal).
    const int exponent = static_cast<int>(BitCopy<uint64_t>(4 * error) >> 52) - 1022;
    if (exponent > -3) // a bound of 1/8 or more leaves little for the walk
        return false;
    const int tieBit = FracBits + exponent + 1; // frac < 2B = 2^(tieBit − FracBits)
    row.TieMask = (One - 1) & ~((int64_t{1} << tieBit) - 1);
    const int64_t offset = One / 2 + (int64_t{1} << (tieBit - 1));
    const double cx = row.Cx, cy = row.Cy;
    constexpr double Scale = One;
    row.X0 = static_cast<int64_t>((cx - cx * t.CosD - dy * t.SinD) * Scale) + offset;
    row.Y0 = static_cast<int64_t>((cy - cx * t.SinD + dy * t.CosD) * Scale) + offset;
    return true;
}

} // namespace

bool TurnKernelSupported(TTurnKernel kernel)
{
#if VILOR_X86_KERNELS
    __builtin_cpu_init();
    switch (kernel) {
    case TTurnKernel::Scalar:
        return true;
    case TTurnKernel::Avx2:
        return __builtin_cpu_supports("avx2");
    case TTurnKernel::Avx512:
        return __builtin_cpu_supports("avx512f");
    }
    return false;
#else
    return kernel == TTurnKernel::Scalar;
#endif
}

TTurnKernel BestTurnKernel()
{
    static const TTurnKernel best = TurnKernelSupported(TTurnKernel::Avx512) ? TTurnKernel::Avx512
                                    : TurnKernelSupported(TTurnKernel::Avx2) ? TTurnKernel::Avx2
                                                                             : TTurnKernel::Scalar;
    return best;
}

TSlowPixels TurnRowWith(TTurnKernel kernel, const TImage &src, TImage &dst, int32_t i, int32_t cx,
                        int32_t cy, float angle)
{
    Q_ASSERT(TurnKernelSupported(kernel));
    TSlowPixels slow;
    const QImage &from = src.Image();
    QImage &to = dst.Image();
    const int32_t count = std::min(from.width(), to.width());
    if (count <= 0 || i < 0 || i >= to.height())
        return slow;
    TRow row{};
    row.SrcImage = &src;
    row.Src = reinterpret_cast<const QRgb *>(from.constBits());
    row.Stride = static_cast<int32_t>(from.bytesPerLine() / 4);
    row.Width = from.width();
    row.Height = from.height();
    // Non-const scanLine() detaches a shared image; the Turned images are loaded on their
    // own, so this is only a check of the reference count.
    row.Dst = reinterpret_cast<QRgb *>(to.scanLine(i));
    row.Count = count;
    row.I = i;
    row.Cx = cx;
    row.Cy = cy;
    row.Angle = angle;
    const bool walkable = std::abs(angle) <= MaxAngle && row.Width <= MaxSide &&
                          row.Height <= MaxSide && std::abs(i) <= MaxSide &&
                          std::abs(int64_t{cx}) <= MaxSide && std::abs(int64_t{cy}) <= MaxSide;
    if (walkable) {
        row.Terms = &AngleTerms(angle);
        if (StartRow(row)) {
            switch (kernel) {
            case TTurnKernel::Scalar:
                WalkScalar(row, 0, slow);
                break;
#if VILOR_X86_KERNELS
            case TTurnKernel::Avx2:
                WalkAvx2(row, slow);
                break;
            case TTurnKernel::Avx512:
                WalkAvx512(row, slow);
                break;
#else
            case TTurnKernel::Avx2:
            case TTurnKernel::Avx512:
                break; // never supported here
#endif
            }
            return slow;
        }
    }
    for (int32_t j = 0; j < count; ++j)
        row.Dst[j] = PlainRulePixel(src, j, i, cx, cy, angle);
    slow.Plain = count;
    return slow;
}

void TurnRow(const TImage &src, TImage &dst, int32_t i, int32_t cx, int32_t cy, float angle)
{
    TurnRowWith(BestTurnKernel(), src, dst, i, cx, cy, angle);
}
