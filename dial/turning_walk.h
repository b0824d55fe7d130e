// SPDX-License-Identifier: MIT
// The fast walk along a row of a turned layer, as the portable part of the turning and the
// x86-64 vector kernels share it: the row's terms, the slow way for near ties, the kernels.
#pragma once

#include "dial/turning.h"

#include <cstdint>

namespace TurnWalk {

constexpr QRgb Opaque = 0xff000000u;
constexpr int FracBits = 32; ///< fraction bits of the fixed-point coordinates: the low half
constexpr int64_t One = int64_t{1} << FracBits;
/// Beyond this the walk's integers could overflow; such rows go to the plain rule whole.
constexpr int32_t MaxSide = 1 << 15; ///< pixels, for width, height and the centre

struct TAngleTerms
{
    uint32_t Bits = 0;  ///< the angle's float bits
    bool Valid = false; ///< false until the first angle
    double CosD = 0;    ///< cos a, double
    double SinD = 0;    ///< sin a, double
    int64_t CosF = 0;   ///< cos a, fixed point: the step of the source column per column
    int64_t SinF = 0;   ///< the step of the source row per column
    double PerCosF = 0; ///< 1 / CosF, or 0 where CosF is 0
    double PerSinF = 0; ///< 1 / SinF, or 0 where SinF is 0
};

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

/// A run of columns [Lo, Hi) of a row.
struct TColumns
{
    int32_t Lo = 0;
    int32_t Hi = 0;
};

/// Columns of the row, within [0, Count), whose source point lies on the source for certain:
/// the kernels read those without a test of the bounds.
TColumns SurelyOnSource(const TRow &row);

/// The slow way for pixel j of a row: the double-precision map with the exact scale, or the
/// plain rule where even that is too close to a tie.
QRgb SlowPixel(const TRow &row, int32_t j, TSlowPixels &slow);

/// Walks columns from j0 to the end of the row one at a time.
void WalkScalar(const TRow &row, int32_t j0, TSlowPixels &slow);

#if VILOR_X86_KERNELS
/// The row eight columns at a time; the processor must have AVX2.
__attribute__((target("avx2"))) void WalkAvx2(const TRow &row, TSlowPixels &slow);
/// The row sixteen columns at a time; the processor must have AVX-512F.
__attribute__((target("avx512f"))) void WalkAvx512(const TRow &row, TSlowPixels &slow);
#endif

} // namespace TurnWalk
