// SPDX-License-Identifier: MIT
// The turning's vector kernels for x86-64, AVX2 and AVX-512: the fast walk many columns at a
// time, each giving exactly the pixels of the plain rule.
#include "dial/turning_walk.h"

#include <immintrin.h>

#include <bit>

using namespace TurnWalk;

namespace {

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

} // namespace

__attribute__((target("avx2"))) void TurnWalk::WalkAvx2(const TRow &row, TSlowPixels &slow)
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

namespace {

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

} // namespace

__attribute__((target("avx512f"))) void TurnWalk::WalkAvx512(const TRow &row, TSlowPixels &slow)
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
