// SPDX-License-Identifier: MIT
// Turning a click on the dial into a setting: the click's direction in degrees and the
// value it gives each quantity.
#pragma once

#include <cstdint>

/// Rounds to the nearest whole number, a half going to the even neighbour.
int64_t RoundHalfEven(long double x);

/// The direction of the offset (dx, dy) from the rotation centre, clockwise from straight
/// up, in [0, 360]: θ = atan2 + π/2 held as float, folded into [0, 2π) as float, then
/// θ ÷ π × 180 in extended precision.
long double ClickDegrees(int32_t dx, int32_t dy); ///< degrees

/// КУР for a click in direction d: R(d).
int64_t ClickKUR(long double d /**< degrees */);
/// ЗМПУ: R(МК + d), less 360 once when above 360.
int64_t ClickZMPU(int32_t mk /**< degrees */, long double d /**< degrees */);
/// МК: R(360 − d).
int64_t ClickMK(long double d /**< degrees */);
