// SPDX-License-Identifier: MIT
// Turning a click on the dial into a setting: the click's direction in degrees and the
// value it gives each quantity.
#include "interaction/clicksetting.h"

#include <cmath>

namespace {
constexpr long double Pi = 3.141592653589793238462643383279502884L;
}

int64_t RoundHalfEven(long double x)
{
    return llrintl(x);
}

long double ClickDegrees(int32_t dx, int32_t dy)
{
    float theta = static_cast<float>(atan2l(dy, dx) + Pi / 2);
    if (!(theta >= 0))
        theta = static_cast<float>(static_cast<long double>(theta) + 2 * Pi);
    return static_cast<long double>(theta) / Pi * 180;
}

int64_t ClickKUR(long double d)
{
    return RoundHalfEven(d);
}

int64_t ClickZMPU(int32_t mk, long double d)
{
    int64_t s = RoundHalfEven(mk + d);
    if (s > 360)
        s -= 360;
    return s;
}

int64_t ClickMK(long double d)
{
    return RoundHalfEven(360 - d);
}
