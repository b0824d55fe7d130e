// SPDX-License-Identifier: MIT
// The instrument's arithmetic: angles of the layers, the carry of КУР, readouts and steps.
#include "model/instrument.h"

#include <cmath>

namespace {
// Turns whole-degree settings into float layer angles in radians, and derives bearings, their text
// and stepped settings. The stored heading angle links the calls: CourseAngle adds to it, and
// AppliedHeading recovers from it the old heading that CarryKUR takes. No state is kept here.
constexpr long double Pi = 3.141592653589793238462643383279502884L;

float DegreesToRadians(int32_t degrees)
{
    return static_cast<float>(static_cast<long double>(degrees) * Pi / 180.0L);
}

int32_t Negate(int32_t v)
{
    // Unsigned, because negating INT32_MIN as signed would overflow; here it comes back unchanged.
    return static_cast<int32_t>(0u - static_cast<uint32_t>(v));
}
} // namespace

int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

float HeadingAngle(int32_t mk)
{
    return DegreesToRadians(mk);
}

float CourseAngle(int32_t kz, float headingAngle)
{
    return static_cast<float>(static_cast<long double>(Negate(kz)) * Pi / 180.0L +
                              static_cast<long double>(headingAngle));
}

float NeedleAngle(int32_t kur)
{
    return DegreesToRadians(Negate(kur));
}

int32_t AppliedHeading(float headingAngle)
{
    const long double degrees = static_cast<long double>(headingAngle) / Pi * 180.0L;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(llrintl(degrees))));
}

int32_t CarryKUR(int32_t kur, int32_t mk, int32_t applied)
{
    // For kur 350, mk 10 and applied 30 this is 370, folded below to 10; exactly 360 stays 360.
    int32_t a = WrapAdd(WrapSub(kur, mk), applied);
    if (a < 0)
        a = WrapAdd(a, 360);
    if (a > 360)
        a = WrapSub(a, 360);
    return a;
}

TBearings Bearings(int32_t mk, int32_t kur)
{
    int32_t s = WrapAdd(mk, kur);
    if (s > 360)
        s = WrapSub(s, 360);
    // A sum of 180 gives 360, not 0, while 181 gives 1.
    return {s, s <= 180 ? WrapAdd(s, 180) : WrapSub(s, 180)};
}

std::string MPRText(const TBearings &b)
{
    return "МПР=" + std::to_string(b.MPR) + "°";
}

std::string MPSText(const TBearings &b)
{
    return "МПС=" + std::to_string(b.MPS) + "°";
}

int32_t Stepped(int32_t afterWrap, const TStepRule &rule)
{
    // Only Step is used here, so the caller pre-wraps first: raising from 360 passes 0 and gets 2.
    return WrapAdd(afterWrap, rule.Step);
}
