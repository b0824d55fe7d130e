// SPDX-License-Identifier: MIT
// The turning's vector kernels for x86-64, AVX2 and AVX-512: the fast walk many columns at a
// time, each giving exactly the pixels of the plain rule.
#include "dial/turning_walk.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <climits>

using namespace TurnWalk;

namespace {

/// Overwrites the columns of a block (bit l of lanes for column j + l) with what the slow way
/// gives.
void DecideLanes(const TRow &row, int32_t j, unsigned lanes, TSlowPixels &slow)
{
    for (; lanes != 0; lanes &= lanes - 1) {
        const int32_t column = j + std::countr_zero(lanes);
        row.Dst[column] = SlowPixel(row, column, slow);
    }
}

// Eight columns at a time in 32-bit lanes: each coordinate as its whole part and its fraction,
// the fraction's top bit flipped so that a signed comparison tells the carry of the unsigned
// sum (the processors have no unsigned one). In the run of columns that lie on the source for
// certain, a block reads its eight pixels one at a time into a vector, which many processors,
// AMD's above all, do faster than a gather; a block outside that run tests the bounds, reads
// the same way with the lanes off the source pointed at the first pixel and then cleared, and
// reads nothing when it lies wholly off the source. Near ties are looked for only when the
// least fraction of the row shows there is one, a few rows in a layer.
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

/// A fraction is near a tie when it is below the row's tie limit, the lowest bit of its tie
/// mask: flipped, below the limit flipped.
VILOR_AVX2 __m256i TieLimit8(const TRow &row)
{
    return _mm256_set1_epi32(
        static_cast<int32_t>(static_cast<uint32_t>(row.TieMask & -row.TieMask) ^ TopBit));
}

/// Decides again the columns of the row before end that lie near a tie.
VILOR_AVX2 void DecideTies8(const TRow &row, int32_t end, TSlowPixels &slow)
{
    TLanes8 x = Lanes8(row.X0, row.Terms->CosF), y = Lanes8(row.Y0, row.Terms->SinF);
    const TStep8 stepX = Step8(8 * row.Terms->CosF), stepY = Step8(8 * row.Terms->SinF);
    const __m256i limit = TieLimit8(row);
    for (int32_t j = 0; j < end; j += 8) {
        const __m256i near = _mm256_or_si256(_mm256_cmpgt_epi32(limit, x.Fraction),
                                             _mm256_cmpgt_epi32(limit, y.Fraction));
        if (const int t = _mm256_movemask_ps(_mm256_castsi256_ps(near)); t != 0)
            DecideLanes(row, j, static_cast<unsigned>(t), slow);
        Advance(x, stepX);
        Advance(y, stepY);
    }
}

/// All ones in the lanes where 0 <= v <= last.
VILOR_AVX2 __m256i Inside8(__m256i v, __m256i last)
{
    return _mm256_cmpeq_epi32(_mm256_min_epu32(v, last), v);
}

/// Eight pixels of the source by their indices, one at a time.
VILOR_AVX2 __m256i Read8(const QRgb *src, __m256i index)
{
    const __m128i low = _mm256_castsi256_si128(index), high = _mm256_extracti128_si256(index, 1);
    const uint64_t at[4] = {static_cast<uint64_t>(_mm_cvtsi128_si64(low)),
                            static_cast<uint64_t>(_mm_extract_epi64(low, 1)),
                            static_cast<uint64_t>(_mm_cvtsi128_si64(high)),
                            static_cast<uint64_t>(_mm_extract_epi64(high, 1))};
    __m128i half[2];
    for (int h = 0; h < 2; ++h) {
        const uint64_t a = at[2 * h], b = at[2 * h + 1];
        __m128i v = _mm_cvtsi32_si128(static_cast<int>(src[static_cast<uint32_t>(a)]));
        v = _mm_insert_epi32(v, static_cast<int>(src[a >> 32]), 1);
        v = _mm_insert_epi32(v, static_cast<int>(src[static_cast<uint32_t>(b)]), 2);
        half[h] = _mm_insert_epi32(v, static_cast<int>(src[b >> 32]), 3);
    }
    return _mm256_set_m128i(half[1], half[0]);
}

} // namespace

__attribute__((target("avx2"))) void TurnWalk::WalkAvx2(const TRow &row, TSlowPixels &slow)
{
    const QRgb *const src = row.Src;
    QRgb *const dst = row.Dst;
    const int64_t cosF = row.Terms->CosF, sinF = row.Terms->SinF;
    const int32_t end = row.Count / 8 * 8;
    const TColumns on = SurelyOnSource(row);
    const int32_t runStart = std::min((on.Lo + 7) / 8 * 8, end), runEnd = std::min(on.Hi, end);
    TLanes8 x = Lanes8(row.X0, cosF), y = Lanes8(row.Y0, sinF);
    const TStep8 stepX = Step8(8 * cosF), stepY = Step8(8 * sinF);
    const __m256i stride = _mm256_set1_epi32(row.Stride);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int32_t>(Opaque));
    __m256i least = _mm256_set1_epi32(INT32_MAX); // the least flipped fraction of the row
    const auto step = [&] __attribute__((target("avx2")))
    {
        least = _mm256_min_epi32(least, _mm256_min_epi32(x.Fraction, y.Fraction));
        Advance(x, stepX);
        Advance(y, stepY);
    };
    // A block across the source's edge, or off it.
    const auto edge = [&](int32_t j) __attribute__((target("avx2")))
    {
        const __m256i lastX = _mm256_set1_epi32(row.Width - 1);
        const __m256i lastY = _mm256_set1_epi32(row.Height - 1);
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(y.Whole, stride), x.Whole);
        const __m256i in = _mm256_and_si256(Inside8(x.Whole, lastX), Inside8(y.Whole, lastY));
        __m256i pixels = _mm256_setzero_si256();
        // The lanes off the source read the first pixel, and are then cleared.
        if (_mm256_movemask_ps(_mm256_castsi256_ps(in)) != 0)
            pixels = _mm256_and_si256(Read8(src, _mm256_and_si256(index, in)), in);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + j), _mm256_or_si256(pixels, opaque));
        step();
    };
    int32_t j = 0;
    for (; j < runStart; j += 8)
        edge(j);
    // The run wholly on the source, without a test of the bounds; its own loop, so that the
    // compiler keeps what it needs in registers.
    for (; j + 8 <= runEnd; j += 8) {
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(y.Whole, stride), x.Whole);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + j),
                            _mm256_or_si256(Read8(src, index), opaque));
        step();
    }
    for (; j < end; j += 8)
        edge(j);
    if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(TieLimit8(row), least))) != 0)
        DecideTies8(row, end, slow);
    WalkScalar(row, end, slow);
}

namespace {

// Sixteen columns at a time, as WalkAvx2 walks eight, with the processor's unsigned
// comparisons and masks: the fractions as they are, a carry as a mask. The zero-masked forms
// with every lane stand for plain ones whose placeholder for unused lanes GCC 12 warns of.
#define VILOR_AVX512 __attribute__((target("avx512f"), always_inline)) inline

/// One coordinate of sixteen columns: whole parts and fractions.
struct TLanes16
{
    __m512i Whole;
    __m512i Fraction;
};

VILOR_AVX512 TLanes16 Lanes16(int64_t start, int64_t step)
{
    alignas(64) uint32_t whole[16], fraction[16];
    for (int l = 0; l < 16; ++l) {
        const uint64_t v = static_cast<uint64_t>(start + l * step);
        whole[l] = static_cast<uint32_t>(v >> FracBits);
        fraction[l] = static_cast<uint32_t>(v);
    }
    return {_mm512_load_si512(whole), _mm512_load_si512(fraction)};
}

/// The step of a coordinate from one block of sixteen columns to the next.
VILOR_AVX512 TLanes16 Step16(int64_t step)
{
    const uint64_t v = static_cast<uint64_t>(16 * step);
    return {_mm512_set1_epi32(static_cast<int32_t>(v >> FracBits)),
            _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(v)))};
}

VILOR_AVX512 void Advance(TLanes16 &v, const TLanes16 &step)
{
    v.Fraction = _mm512_add_epi32(v.Fraction, step.Fraction);
    const __mmask16 carry = _mm512_cmplt_epu32_mask(v.Fraction, step.Fraction);
    const __m512i whole = _mm512_add_epi32(v.Whole, step.Whole);
    v.Whole = _mm512_mask_sub_epi32(whole, carry, whole, _mm512_set1_epi32(-1));
}

VILOR_AVX512 __m512i TieLimit16(const TRow &row)
{
    return _mm512_set1_epi32(static_cast<int32_t>(row.TieMask & -row.TieMask));
}

/// Decides again the columns of the row before end that lie near a tie.
VILOR_AVX512 void DecideTies16(const TRow &row, int32_t end, TSlowPixels &slow)
{
    TLanes16 x = Lanes16(row.X0, row.Terms->CosF), y = Lanes16(row.Y0, row.Terms->SinF);
    const TLanes16 stepX = Step16(row.Terms->CosF), stepY = Step16(row.Terms->SinF);
    const __m512i limit = TieLimit16(row);
    for (int32_t j = 0; j < end; j += 16) {
        const unsigned t = _mm512_kor(_mm512_cmplt_epu32_mask(x.Fraction, limit),
                                      _mm512_cmplt_epu32_mask(y.Fraction, limit));
        if (t != 0)
            DecideLanes(row, j, t, slow);
        Advance(x, stepX);
        Advance(y, stepY);
    }
}

/// Sixteen pixels of the source by their indices, one at a time.
VILOR_AVX512 __m512i Read16(const QRgb *src, __m512i index)
{
    return _mm512_maskz_inserti64x4(
        0xff, _mm512_castsi256_si512(Read8(src, _mm512_maskz_extracti64x4_epi64(0xf, index, 0))),
        Read8(src, _mm512_maskz_extracti64x4_epi64(0xf, index, 1)), 1);
}

} // namespace

__attribute__((target("avx512f"))) void TurnWalk::WalkAvx512(const TRow &row, TSlowPixels &slow)
{
    const QRgb *const src = row.Src;
    QRgb *const dst = row.Dst;
    const int32_t end = row.Count / 16 * 16;
    const TColumns on = SurelyOnSource(row);
    const int32_t runStart = std::min((on.Lo + 15) / 16 * 16, end), runEnd = std::min(on.Hi, end);
    TLanes16 x = Lanes16(row.X0, row.Terms->CosF), y = Lanes16(row.Y0, row.Terms->SinF);
    const TLanes16 stepX = Step16(row.Terms->CosF), stepY = Step16(row.Terms->SinF);
    const __m512i stride = _mm512_set1_epi32(row.Stride);
    const __m512i opaque = _mm512_set1_epi32(static_cast<int32_t>(Opaque));
    __m512i least = _mm512_set1_epi32(-1); // the least fraction of the row, unsigned
    const auto step = [&] __attribute__((target("avx512f")))
    {
        least = _mm512_maskz_min_epu32(0xffff, least,
                                       _mm512_maskz_min_epu32(0xffff, x.Fraction, y.Fraction));
        Advance(x, stepX);
        Advance(y, stepY);
    };
    // A block across the source's edge, or off it.
    const auto edge = [&](int32_t j) __attribute__((target("avx512f")))
    {
        const __m512i width = _mm512_set1_epi32(row.Width);
        const __m512i height = _mm512_set1_epi32(row.Height);
        const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(y.Whole, stride), x.Whole);
        const __mmask16 in =
            _mm512_mask_cmplt_epu32_mask(_mm512_cmplt_epu32_mask(x.Whole, width), y.Whole, height);
        __m512i pixels = _mm512_setzero_si512();
        if (in != 0) // as in WalkAvx2
            pixels = _mm512_maskz_mov_epi32(in, Read16(src, _mm512_maskz_mov_epi32(in, index)));
        _mm512_storeu_si512(dst + j, _mm512_or_si512(pixels, opaque));
        step();
    };
    int32_t j = 0;
    for (; j < runStart; j += 16)
        edge(j);
    for (; j + 16 <= runEnd; j += 16) { // as in WalkAvx2
        const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(y.Whole, stride), x.Whole);
        _mm512_storeu_si512(dst + j, _mm512_or_si512(Read16(src, index), opaque));
        step();
    }
    for (; j < end; j += 16)
        edge(j);
    if (_mm512_cmplt_epu32_mask(least, TieLimit16(row)) != 0)
        DecideTies16(row, end, slow);
    WalkScalar(row, end, slow);
}
