// SPDX-License-Identifier: MIT
// What every way of turning a row shares: the plain rule itself, the slow way for pixels near
// a tie, and the scalar walk, which also finishes the vector kernels' rows.
#include "dial/turning_walk.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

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

using namespace TurnWalk;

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

namespace {

/// Narrows columns to those j where 0 <= start + j·step < size·One holds for certain. The
/// coordinate is linear in j, so these form one run. Its ends are the real quotients, worked
/// out in double (times 1 / step) and moved inwards by more than a column: start and size·One
/// are whole numbers below 2⁵³, so only 1 / step and the product are rounded, together by less
/// than 2⁻³⁰ of a column while the quotient lies in the row.
void KeepOnSource(int64_t start, int64_t step, double perStep, int32_t size, TColumns &columns)
{
    const int64_t limit = int64_t{size} << FracBits;
    if (step == 0) {
        if (start < 0 || start >= limit)
            columns.Hi = columns.Lo;
        return;
    }
    const double s = static_cast<double>(start);
    double first = -s * perStep, last = (static_cast<double>(limit) - s) * perStep;
    if (step < 0)
        std::swap(first, last);
    // From first + 1 up to last - 1, each bound taken as strict.
    const double count = columns.Hi;
    const double lo = std::clamp(std::floor(first) + 2, 0.0, count);
    const double hi = std::clamp(std::ceil(last) - 1, 0.0, count);
    columns.Lo = std::max(columns.Lo, static_cast<int32_t>(lo));
    columns.Hi = std::max(columns.Lo, std::min(columns.Hi, static_cast<int32_t>(hi)));
}

} // namespace

TColumns TurnWalk::SurelyOnSource(const TRow &row)
{
    TColumns columns{0, row.Count};
    KeepOnSource(row.X0, row.Terms->CosF, row.Terms->PerCosF, row.Width, columns);
    KeepOnSource(row.Y0, row.Terms->SinF, row.Terms->PerSinF, row.Height, columns);
    return columns;
}

namespace {

/// Columns [from, to) of the row one at a time; with Checked false, all of them surely on the
/// source.
template <bool Checked>
void WalkColumns(const TRow &row, int32_t from, int32_t to, TSlowPixels &slow)
{
    const int64_t cosF = row.Terms->CosF, sinF = row.Terms->SinF;
    int64_t x = row.X0 + from * cosF, y = row.Y0 + from * sinF;
    for (int32_t j = from; j < to; ++j, x += cosF, y += sinF) {
        if ((x & row.TieMask) == 0 || (y & row.TieMask) == 0) {
            row.Dst[j] = SlowPixel(row, j, slow);
            continue;
        }
        const int64_t sx = x >> FracBits, sy = y >> FracBits;
        const bool inside =
            !Checked || (static_cast<uint64_t>(sx) < static_cast<uint64_t>(row.Width) &&
                         static_cast<uint64_t>(sy) < static_cast<uint64_t>(row.Height));
        row.Dst[j] = (inside ? row.Src[sy * row.Stride + sx] : 0) | Opaque;
    }
}

} // namespace

void TurnWalk::WalkScalar(const TRow &row, int32_t j0, TSlowPixels &slow)
{
    if (j0 >= row.Count)
        return;
    const TColumns on = SurelyOnSource(row);
    const int32_t lo = std::max(j0, on.Lo), hi = std::max(lo, on.Hi);
    WalkColumns<true>(row, j0, lo, slow);
    WalkColumns<false>(row, lo, hi, slow);
    WalkColumns<true>(row, hi, row.Count, slow);
}
