// SPDX-License-Identifier: MIT
// Turning a layer image about a centre, pixel by pixel, exactly by the dial's rule.
#pragma once

#include "toolkit/images/image.h"

#include <cstdint>

/// Colour of pixel (j, i) of a layer turned by angle about (cx, cy): the plain rule, in
/// extended precision. Black where the source point lies outside src.
QRgb PlainRulePixel(const TImage &src, int32_t j, int32_t i, int32_t cx, int32_t cy,
                    float angle /**< radians, counter-clockwise on the screen */);

/// Computes row i of dst from src by the plain rule, columns 0 to src width - 1; columns
/// outside dst are skipped. Uses the fastest kernel that this processor can run.
void TurnRow(const TImage &src, TImage &dst, int32_t i, int32_t cx, int32_t cy,
             float angle /**< radians */);

/// The ways of walking a row; every one gives exactly the pixels of the plain rule.
enum class TTurnKernel { Scalar, Avx2, Avx512 };

/// Pixels of one row that lay too close to a rounding tie for the fast walk.
struct TSlowPixels
{
    int32_t Exact = 0; ///< decided by the double-precision map with the exact scale
    int32_t Plain = 0; ///< left to PlainRulePixel
};

/// True when this processor (and its operating system) can run kernel.
bool TurnKernelSupported(TTurnKernel kernel);

/// The fastest kernel that this processor can run; the one TurnRow uses.
TTurnKernel BestTurnKernel();

/// TurnRow with the given kernel, which must be supported; tells how many pixels of the
/// row went the slow way.
TSlowPixels TurnRowWith(TTurnKernel kernel, const TImage &src, TImage &dst, int32_t i, int32_t cx,
                        int32_t cy, float angle /**< radians */);
