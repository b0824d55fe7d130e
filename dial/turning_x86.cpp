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

// Eight columns at a time in 32-bit lanes: each coordinate as its whole part and its fraction,
// the fraction's top bit flipped so that a signed comparison tells the carry of the unsigned
// sum (the processors have no unsigned one). A block wholly on the source reads its eight
// pixels one at a time, which many processors, AMD's above all, do faster than a gather; a
// block wholly off it reads none, and one across the source's edge, a few to a row, takes a
// masked gather.
#define VILOR_AVX2 __attribute__((target("avx2"), always_inline)) inline

constexpr uint32_t TopBit = 0x80000000u;

/// One coordinate of eight columns: 32 bits of whole part and 32 of fraction per column.
struct TLanes8
{
    __m256i Whole;
    __m256i Fraction; ///< top bit flipped
};

/// The step of a coordinate from one block of eight columns to the next.
struct TStep8
{
    __m256i Whole;
    __m256i Fraction;        ///< as it is
    __m256i FlippedFraction; ///< top bit flipped: the sum's fraction below it means a carry
};

/// Lane l holds start + l·step.
VILOR_AVX2 TLanes8 Lanes8(int64_t start, int64_t step)
{
    alignas(32) uint32_t whole[8], fraction[8];
    for (int l = 0; l < 8; ++l) {
        const uint64_t v = static_cast<uint64_t>(start + l * step);
        whole[l] = static_cast<uint32_t>(v >> FracBits);
        fraction[l] = static_cast<uint32_t>(v) ^ TopBit;
    }
    return {_mm256_load_si256(reinterpret_cast<const __m256i *>(whole)),
            _mm256_load_si256(reinterpret_cast<const __m256i *>(fraction))};
}

VILOR_AVX2 TStep8 Step8(int64_t step)
{
    const uint64_t v = static_cast<uint64_t>(step);
    return {_mm256_set1_epi32(static_cast<int32_t>(v >> FracBits)),
            _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(v))),
            _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(v) ^ TopBit))};
}

VILOR_AVX2 void Advance(TLanes8 &v, const TStep8 &step)
{
    v.Fraction = _mm256_add_epi32(v.Fraction, step.Fraction);
    const __m256i carry = _mm256_cmpgt_epi32(step.FlippedFraction, v.Fraction); // all ones
    v.Whole = _mm256_sub_epi32(_mm256_add_epi32(v.Whole, step.Whole), carry);
}

/// All ones in the lanes that lie near a tie: the fraction's tie bits all zero. The tie mask
/// always holds the top bit, which is flipped.
VILOR_AVX2 __m256i NearTie8(const TLanes8 &v, __m256i tie, __m256i topBit)
{
    return _mm256_cmpeq_epi32(_mm256_and_si256(v.Fraction, tie), topBit);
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
    TLanes8 x = Lanes8(row.X0, cosF), y = Lanes8(row.Y0, sinF);
    const TStep8 stepX = Step8(8 * cosF), stepY = Step8(8 * sinF);
    const __m256i tie = _mm256_set1_epi32(static_cast<int32_t>(row.TieMask));
    const __m256i topBit = _mm256_set1_epi32(static_cast<int32_t>(TopBit));
    const __m256i lastX = _mm256_set1_epi32(row.Width - 1);
    const __m256i lastY = _mm256_set1_epi32(row.Height - 1);
    const __m256i stride = _mm256_set1_epi32(row.Stride);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int32_t>(Opaque));
    // Near ties are only noted in the loop, to be decided after it: a call inside the loop
    // would make the compiler keep every vector in memory.
    TTies ties;
    for (int32_t j = 0; j < end; j += 8) {
        const unsigned t = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(
            _mm256_or_si256(NearTie8(x, tie, topBit), NearTie8(y, tie, topBit)))));
        if (t != 0)
            ties.Note(j, t);
        const __m256i in = _mm256_and_si256(Inside8(x.Whole, lastX), Inside8(y.Whole, lastY));
        const int inside = _mm256_movemask_ps(_mm256_castsi256_ps(in));
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(y.Whole, stride), x.Whole);
        if (inside == 0xff) {
            alignas(32) uint32_t at[8]; // unsigned: no sign extension before the load
            _mm256_store_si256(reinterpret_cast<__m256i *>(at), index);
            for (int l = 0; l < 8; ++l)
                dst[j + l] = src[at[l]] | Opaque;
        } else {
            __m256i pixels = _mm256_setzero_si256();
            if (inside != 0)
                pixels = _mm256_mask_i32gather_epi32(pixels, reinterpret_cast<const int *>(src),
                                                     index, in, 4);
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + j),
                                _mm256_or_si256(pixels, opaque));
        }
        Advance(x, stepX);
        Advance(y, stepY);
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
