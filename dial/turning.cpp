// Turning a layer image about a centre, pixel by pixel, exactly by the dial's rule.
#include "dial/turning.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define VILOR_X86_KERNELS 1
#endif

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cmath>

__attribute__((noinline)) QRgb PlainRulePixel(const TImage &src, int32_t j, int32_t i, int32_t cx,
                                              int32_t cy, float angle)
{
    const int32_t dx = j - cx, dy = i - cy;
    const float r = static_cast<float>(sqrtl(
        static_cast<long double>(static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy)));
    const long double theta = atan2l(dy, dx);
    const long double phi = theta + static_cast<long double>(angle);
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
// exact k, and one that is still too close by PlainRulePixel itself.
namespace {

constexpr int FracBits = 32; ///< fraction bits of the fixed-point coordinates: the low half
constexpr int64_t One = int64_t{1} << FracBits;
constexpr QRgb Opaque = 0xff000000u;

// Beyond these the walk's integers could overflow, or the angle swamps θ in the plain
// rule's sum; such rows go to the plain rule whole.
constexpr int32_t MaxSide = 1 << 15; ///< pixels, for width, height and the centre
constexpr float MaxAngle = 1024.0f;  ///< radians

struct TAngleTerms
{
    uint32_t Bits = 0;  ///< the angle's float bits
    bool Valid = false; ///< false until the first angle
    double CosD = 0;    ///< cos a, double
    double SinD = 0;    ///< sin a, double
    int64_t CosF = 0;   ///< cos a, fixed point: the step of the source column per column
    int64_t SinF = 0;   ///< the step of the source row per column
    alignas(64) int64_t CosLanes[8] = {}; ///< l·CosF, l = 0..7: the start of the vector lanes
    alignas(64) int64_t SinLanes[8] = {}; ///< l·SinF
};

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

// One row of the walk. X and Y stand for the source point of column j in fixed point, plus
// one half (so that flooring rounds) plus the row's bound B (so that a near tie shows as a
// small fraction: frac(X) < 2B exactly when the point lies within B of a tie).
struct TRow
{
    const TImage *SrcImage; ///< for the slow way
    const QRgb *Src;        ///< the source's pixels
    int32_t Stride;         ///< pixels from one source row to the next
    int32_t Width;          ///< of the source
    int32_t Height;         ///< of the source
    QRgb *Dst;              ///< row i of the destination
    int32_t Count;          ///< columns to compute and write
    int32_t I, Cx, Cy;      ///< the row and the centre
    float Angle;            ///< radians
    const TAngleTerms *Terms;
    int64_t X0, Y0;  ///< X and Y at column 0
    int64_t TieMask; ///< fraction bits that are all zero just when a coordinate is near a tie
};

// The double-precision way for pixel j of a row, with the exact k. Its error against the
// plain rule: cos a and sin a rounded to double (2⁻⁵³ each, relative), the two products and
// the difference (2⁻⁵³ each), √ and the quotient of k (2⁻⁵³ each), the product with k and the
// sum with the centre (2⁻⁵³ each): at most about 9·2⁻⁵³·(ρ + |c|). The plain rule's own
// error (atan2l, the sum with a, cosl, the product and sum, in 64-bit significands, |a| ≤
// 1024) is below 2⁻⁵⁰·(2ρ + |c| + 1). Together less than 2⁻⁴⁸·(2ρ + |c| + 1), |c| taken as
// |cx| + |cy|; the band is 2⁸ times that.
QRgb SlowPixel(const TRow &row, int32_t j, TSlowPixels &slow)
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

// The blocks of a row with columns near a tie, noted by a vector walk.
struct TTies
{
    int32_t Count = 0;           ///< blocks noted
    int32_t Column[MaxSide / 8]; ///< first column of each such block
    uint16_t Lanes[MaxSide / 8]; ///< bit l for column Column + l

    void Note(int32_t column, unsigned lanes)
    {
        Column[Count] = column;
        Lanes[Count] = static_cast<uint16_t>(lanes);
        ++Count;
    }

    /// Overwrites the noted columns with what the slow way gives.
    void Decide(const TRow &row, TSlowPixels &slow) const
    {
        for (int32_t n = 0; n < Count; ++n)
            for (unsigned t = Lanes[n]; t != 0; t &= t - 1) {
                const int32_t j = Column[n] + std::countr_zero(t);
                row.Dst[j] = SlowPixel(row, j, slow);
            }
    }
};

// Walks columns from j0 to the end of the row one at a time.
void WalkScalar(const TRow &row, int32_t j0, TSlowPixels &slow)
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

#if VILOR_X86_KERNELS
// Eight columns at a time: the coordinates in four 64-bit lanes per register, their whole
// parts (the high halves) in eight 32-bit lanes for a masked gather.
#define VILOR_AVX2 __attribute__((target("avx2"), always_inline)) inline

/// Bit l set when lane l of v lies near a tie.
VILOR_AVX2 int NearTie4(__m256i v, __m256i tie)
{
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_movemask_pd(
        _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(v, tie), zero)));
}

/// The whole parts of eight coordinates, in the order of columns 0 1 4 5 2 3 6 7.
VILOR_AVX2 __m256i Whole8(__m256i lo, __m256i hi)
{
    const __m256 h = _mm256_shuffle_ps(_mm256_castsi256_ps(lo), _mm256_castsi256_ps(hi),
                                       _MM_SHUFFLE(3, 1, 3, 1));
    return _mm256_castps_si256(h);
}

/// All ones in the lanes where 0 <= v <= last.
VILOR_AVX2 __m256i Inside8(__m256i v, __m256i last)
{
    return _mm256_cmpeq_epi32(_mm256_min_epu32(v, last), v);
}

__attribute__((target("avx2"))) void WalkAvx2(const TRow &row, TSlowPixels &slow)
{
    const QRgb *const src = row.Src;
    QRgb *const dst = row.Dst;
    const int64_t cosF = row.Terms->CosF, sinF = row.Terms->SinF;
    const int32_t end = row.Count / 8 * 8;
    __m256i xLo =
        _mm256_add_epi64(_mm256_set1_epi64x(row.X0),
                         _mm256_load_si256(reinterpret_cast<const __m256i *>(row.Terms->CosLanes)));
    __m256i yLo =
        _mm256_add_epi64(_mm256_set1_epi64x(row.Y0),
                         _mm256_load_si256(reinterpret_cast<const __m256i *>(row.Terms->SinLanes)));
    __m256i xHi = _mm256_add_epi64(xLo, _mm256_set1_epi64x(4 * cosF));
    __m256i yHi = _mm256_add_epi64(yLo, _mm256_set1_epi64x(4 * sinF));
    const __m256i stepX = _mm256_set1_epi64x(8 * cosF), stepY = _mm256_set1_epi64x(8 * sinF);
    const __m256i tie = _mm256_set1_epi64x(row.TieMask);
    const __m256i lastX = _mm256_set1_epi32(row.Width - 1);
    const __m256i lastY = _mm256_set1_epi32(row.Height - 1);
    const __m256i stride = _mm256_set1_epi32(row.Stride);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int32_t>(Opaque));
    // Near ties are only noted in the loop, to be decided after it: a call inside the loop
    // would make the compiler keep every vector in memory.
    TTies ties;
    for (int32_t j = 0; j < end; j += 8) {
        const unsigned t = (NearTie4(xLo, tie) | NearTie4(yLo, tie)) |
                           (NearTie4(xHi, tie) | NearTie4(yHi, tie)) << 4;
        if (t != 0)
            ties.Note(j, t);
        const __m256i sx = Whole8(xLo, xHi), sy = Whole8(yLo, yHi);
        const __m256i in = _mm256_and_si256(Inside8(sx, lastX), Inside8(sy, lastY));
        // A gather costs about as much however few lanes it reads: blocks wholly off the source
        // (the layer's corners at most angles) do without.
        __m256i pixels = _mm256_setzero_si256();
        if (!_mm256_testz_si256(in, in)) {
            const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(sy, stride), sx);
            pixels = _mm256_mask_i32gather_epi32(pixels, reinterpret_cast<const int *>(src), index,
                                                 in, 4);
            // Back into the order of the columns.
            pixels = _mm256_permute4x64_epi64(pixels, _MM_SHUFFLE(3, 1, 2, 0));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + j), _mm256_or_si256(pixels, opaque));
        xLo = _mm256_add_epi64(xLo, stepX);
        xHi = _mm256_add_epi64(xHi, stepX);
        yLo = _mm256_add_epi64(yLo, stepY);
        yHi = _mm256_add_epi64(yHi, stepY);
    }
    ties.Decide(row, slow);
    WalkScalar(row, end, slow);
}

// Sixteen columns at a time: the coordinates in two registers of eight 64-bit lanes each,
// their whole parts (the high halves) in sixteen 32-bit lanes for a masked gather.
#define VILOR_AVX512 __attribute__((target("avx512f"), always_inline)) inline

/// The whole parts of sixteen coordinates, lo holding columns 0..7 and hi 8..15.
VILOR_AVX512 __m512i Whole16(__m512i lo, __m512i hi)
{
    const __m512i highHalves =
        _mm512_set_epi32(31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);
    return _mm512_permutex2var_epi32(lo, highHalves, hi);
}

/// The fractions (the low halves) of sixteen coordinates, in the order of Whole16.
VILOR_AVX512 __m512i Fraction16(__m512i lo, __m512i hi)
{
    const __m512i lowHalves =
        _mm512_set_epi32(30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
    return _mm512_permutex2var_epi32(lo, lowHalves, hi);
}

__attribute__((target("avx512f"))) void WalkAvx512(const TRow &row, TSlowPixels &slow)
{
    const QRgb *const src = row.Src;
    QRgb *const dst = row.Dst;
    const int64_t cosF = row.Terms->CosF, sinF = row.Terms->SinF;
    const int32_t end = row.Count / 16 * 16;
    __m512i xLo =
        _mm512_add_epi64(_mm512_set1_epi64(row.X0), _mm512_load_si512(row.Terms->CosLanes));
    __m512i yLo =
        _mm512_add_epi64(_mm512_set1_epi64(row.Y0), _mm512_load_si512(row.Terms->SinLanes));
    __m512i xHi = _mm512_add_epi64(xLo, _mm512_set1_epi64(8 * cosF));
    __m512i yHi = _mm512_add_epi64(yLo, _mm512_set1_epi64(8 * sinF));
    const __m512i stepX = _mm512_set1_epi64(16 * cosF), stepY = _mm512_set1_epi64(16 * sinF);
    const __m512i tie = _mm512_set1_epi32(static_cast<int32_t>(row.TieMask));
    const __m512i width = _mm512_set1_epi32(row.Width), height = _mm512_set1_epi32(row.Height);
    const __m512i stride = _mm512_set1_epi32(row.Stride);
    const __m512i opaque = _mm512_set1_epi32(static_cast<int32_t>(Opaque));
    TTies ties; // noted in the loop and decided after it, as in WalkAvx2
    for (int32_t j = 0; j < end; j += 16) {
        const unsigned t = _mm512_kor(_mm512_testn_epi32_mask(Fraction16(xLo, xHi), tie),
                                      _mm512_testn_epi32_mask(Fraction16(yLo, yHi), tie));
        if (t != 0)
            ties.Note(j, t);
        const __m512i sx = Whole16(xLo, xHi), sy = Whole16(yLo, yHi);
        const __mmask16 in =
            _mm512_mask_cmplt_epu32_mask(_mm512_cmplt_epu32_mask(sx, width), sy, height);
        __m512i pixels = _mm512_setzero_si512(); // without a gather off the source, as in WalkAvx2
        if (in != 0) {
            const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(sy, stride), sx);
            pixels = _mm512_mask_i32gather_epi32(pixels, in, index, src, 4);
        }
        _mm512_storeu_si512(dst + j, _mm512_or_si512(pixels, opaque));
        xLo = _mm512_add_epi64(xLo, stepX);
        xHi = _mm512_add_epi64(xHi, stepX);
        yLo = _mm512_add_epi64(yLo, stepY);
        yHi = _mm512_add_epi64(yHi, stepY);
    }
    ties.Decide(row, slow);
    WalkScalar(row, end, slow);
}
#endif // VILOR_X86_KERNELS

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
