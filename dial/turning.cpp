// SPDX-License-Identifier: MIT
// Turning a layer image about a centre, pixel by pixel, exactly by the dial's rule.
#include "dial/turning.h"
#include "dial/turning_walk.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

// The rule is x86-64's: its long double holds 64 significand bits. Where long double is wider
// (IEEE binary128 on aarch64), the turn φ = θ + a is rounded to those 64 bits explicitly, as
// x86-64 holds it. For |a| beyond a few thousand that rounding, not θ, decides the turn: at
// a = 2⁷⁰ it leaves φ = a for every pixel, which binary128 alone would not.
static_assert(LDBL_MANT_DIG >= 64, "the rule needs at least x86-64's extended precision");

namespace {

constexpr int ExtendedBits = 64; ///< significand bits of x86-64's long double

/// x rounded to ExtendedBits significant bits, halves to even; x itself where long double
/// has no more.
long double Extended(long double x)
{
    if constexpr (LDBL_MANT_DIG == ExtendedBits) {
        return x;
    } else {
        if (x == 0 || !std::isfinite(x))
            return x;
        int exponent = 0;
        const long double m = frexpl(x, &exponent);
        return ldexpl(nearbyintl(ldexpl(m, ExtendedBits)), exponent - ExtendedBits);
    }
}

/// θ + a rounded once to ExtendedBits bits. The wider sum may itself be rounded (a up to
/// 2¹²⁸, θ's low bits far below); its exact error e (Knuth's two-sum) decides the one case
/// where that matters, a wide sum lying on a half of the narrow grid.
long double ExtendedSum(long double theta, float angle)
{
    const long double a = angle;
    const long double s = theta + a;
    if constexpr (LDBL_MANT_DIG == ExtendedBits) {
        return s;
    } else {
        const long double back = s - theta;
        const long double e = (theta - (s - back)) + (a - back);
        const long double r = Extended(s);
        const long double off = s - r; // exact: r is s's neighbour on the narrow grid
        const bool onHalf = s != 0 && fabsl(off) == ldexpl(1, ilogbl(s) - ExtendedBits);
        // On a half, e tells the side of the exact sum; elsewhere it is too small to matter.
        if (onHalf && e != 0 && (e > 0) == (off > 0))
            return r + 2 * off;
        return r;
    }
}

} // namespace

__attribute__((noinline)) QRgb PlainRulePixel(const TImage &src, int32_t j, int32_t i, int32_t cx,
                                              int32_t cy, float angle)
{
    const int32_t dx = j - cx, dy = i - cy;
    const float r = static_cast<float>(sqrtl(
        static_cast<long double>(static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy)));
    const long double theta = Extended(atan2l(dy, dx));
    const long double phi = ExtendedSum(theta, angle);
    const long double sy = sinl(phi) * r + cy;
    const long double sx = cosl(phi) * r + cx;
    const long double x = nearbyintl(sx), y = nearbyintl(sy);
    if (x < 0 || y < 0 || x >= src.Width() || y >= src.Height())
        return qRgb(0, 0, 0);
    return src.Pixel(static_cast<int>(x), static_cast<int>(y));
}

// The fast walk. Since cos θ = dx/ρ and sin θ = dy/ρ with ρ = √(dx² + dy²), the plain rule's
// source point is c + k·R(a)·d with k = r/ρ, r = float(ρ): an affine map in the column j but
// for k, and |k − 1| ≤ 2⁻²⁴. Each row is walked in 64-bit fixed point along the map without
// k and rounded; a coordinate that comes within the row's error bound of a tie (…, −0.5, 0.5,
// …, which includes both edges of the source) is decided again in double precision with the
// exact k, and one that is still too close by PlainRulePixel itself. The walk's vector kernels
// are in turning_x86.cpp.
//
// Why the pixels are the same where long double is binary128 (aarch64) and where the compiler
// fuses a product and a sum into one FMA rounding (aarch64 does; x86-64 here does not). A pixel
// that the walk or the double step decides is the source pixel nearest to the exact point
// c + k·R(a)·d, a quantity of a, c and d alone: every bound below counts each rounding of
// the computed values, so it holds for any rounding that is at least as fine, and a fused
// multiply-add only leaves one of them out. What the format changes (cos a and sin a from
// cosl and sinl rounded to double or to fixed point, one unit in the last place apart between
// the formats) stays inside the bounds; float(√n) is √n correctly rounded in both, since √n
// of a non-square lies at least 2⁻⁵¹·√n from every half of the float grid (a half squared is
// no whole number), far beyond either format's rounding. The plain rule's own error
// is smaller in binary128 than the 64-bit one counted. Only PlainRulePixel's own pixels may
// differ: those whose point lies within its last bits' error of a tie (about 2⁻⁶⁰·(2ρ + |c|)),
// and whose libm results are a last bit apart. tst_turning checks that no pixel of the
// settings' angles on the shipped layers goes that way. The rule's turn φ = θ + a is rounded to
// x86-64's 64 bits on either format (Extended), since that rounding decides large angles whole.
using namespace TurnWalk;

namespace {

constexpr int FracBits = 32; ///< fraction bits of the fixed-point coordinates: the low half
constexpr int64_t One = int64_t{1} << FracBits;
/// Beyond this the angle swamps θ in the plain rule's sum; such rows go to the plain rule whole,
/// as do those beyond MaxSide.
constexpr float MaxAngle = 1024.0f; ///< radians

// The sines are worked out once per angle: DrawDial turns a layer with one angle for many
// rows, though a handler run between rows may bring another one.
const TAngleTerms &AngleTerms(float angle)
{
    static TAngleTerms terms;
    const uint32_t bits = std::bit_cast<uint32_t>(angle);
    if (!terms.Valid || terms.Bits != bits) {
        terms.Bits = bits;
        terms.Valid = true;
        const long double c = cosl(static_cast<long double>(angle));
        const long double s = sinl(static_cast<long double>(angle));
        terms.CosD = static_cast<double>(c);
        terms.SinD = static_cast<double>(s);
        terms.CosF = llrintl(ldexpl(c, FracBits));
        terms.SinF = llrintl(ldexpl(s, FracBits));
        for (int l = 0; l < 8; ++l) {
            terms.CosLanes[l] = l * terms.CosF;
            terms.SinLanes[l] = l * terms.SinF;
        }
    }
    return terms;
}

} // namespace

// The double-precision way for pixel j of a row, with the exact k. Its error against the
// plain rule: cos a and sin a rounded to double (2⁻⁵³ each, relative), the two products and
// the difference (2⁻⁵³ each), √ and the quotient of k (2⁻⁵³ each), the product with k and the
// sum with the centre (2⁻⁵³ each): at most about 9·2⁻⁵³·(ρ + |c|). The plain rule's own
// error (atan2l, the sum with a, cosl, the product and sum, in 64-bit significands or finer,
// |a| ≤ 1024) is below 2⁻⁵⁰·(2ρ + |c| + 1). Together less than 2⁻⁴⁸·(2ρ + |c| + 1), |c| taken as
// |cx| + |cy|; the band is 2⁸ times that.
QRgb TurnWalk::SlowPixel(const TRow &row, int32_t j, TSlowPixels &slow)
{
    const int64_t dx = int64_t{j} - row.Cx, dy = int64_t{row.I} - row.Cy;
    const int64_t n = dx * dx + dy * dy;
    if (n != 0) {
        const float r = static_cast<float>(sqrtl(static_cast<long double>(n)));
        const double rho = std::sqrt(static_cast<double>(n));
        const double k = static_cast<double>(r) / rho;
        const double ex =
            static_cast<double>(dx) * row.Terms->CosD - static_cast<double>(dy) * row.Terms->SinD;
        const double ey =
            static_cast<double>(dx) * row.Terms->SinD + static_cast<double>(dy) * row.Terms->CosD;
        const double sx = row.Cx + k * ex, sy = row.Cy + k * ey;
        const double band = std::ldexp(2 * rho + std::abs(static_cast<double>(row.Cx)) +
                                           std::abs(static_cast<double>(row.Cy)) + 1,
                                       -40);
        if (std::abs(sx - std::floor(sx) - 0.5) > band &&
            std::abs(sy - std::floor(sy) - 0.5) > band) {
            ++slow.Exact;
            const double x = std::nearbyint(sx), y = std::nearbyint(sy);
            if (x < 0 || y < 0 || x >= row.Width || y >= row.Height)
                return Opaque;
            return row.Src[static_cast<int64_t>(y) * row.Stride + static_cast<int64_t>(x)] | Opaque;
        }
    }
    ++slow.Plain;
    return PlainRulePixel(*row.SrcImage, j, row.I, row.Cx, row.Cy, row.Angle);
}

void TurnWalk::WalkScalar(const TRow &row, int32_t j0, TSlowPixels &slow)
{
    const int64_t cosF = row.Terms->CosF, sinF = row.Terms->SinF;
    int64_t x = row.X0 + j0 * cosF, y = row.Y0 + j0 * sinF;
    for (int32_t j = j0; j < row.Count; ++j, x += cosF, y += sinF) {
        if ((x & row.TieMask) == 0 || (y & row.TieMask) == 0) {
            row.Dst[j] = SlowPixel(row, j, slow);
            continue;
        }
        const int64_t sx = x >> FracBits, sy = y >> FracBits;
        const bool inside = static_cast<uint64_t>(sx) < static_cast<uint64_t>(row.Width) &&
                            static_cast<uint64_t>(sy) < static_cast<uint64_t>(row.Height);
        row.Dst[j] = (inside ? row.Src[sy * row.Stride + sx] : 0) | Opaque;
    }
}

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
    const int exponent = static_cast<int>(std::bit_cast<uint64_t>(4 * error) >> 52) - 1022;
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
