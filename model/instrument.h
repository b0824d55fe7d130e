// SPDX-License-Identifier: MIT
// The instrument's arithmetic: angles of the layers, the carry of КУР, readouts and steps.
#pragma once

#include <cstdint>
#include <string>

/// 32-bit sum that wraps around.
int32_t WrapAdd(int32_t a, int32_t b);
/// 32-bit difference that wraps around.
int32_t WrapSub(int32_t a, int32_t b);

/// LayerAngle[MK] for a heading: МК × π ÷ 180, stored as float.
float HeadingAngle(int32_t mk /**< degrees */); ///< radians
/// LayerAngle[KZ]: (−ЗМПУ) × π ÷ 180 + the stored heading angle.
float CourseAngle(int32_t kz /**< degrees */, float headingAngle /**< radians */); ///< radians
/// LayerAngle[ARK]: (−КУР) × π ÷ 180.
float NeedleAngle(int32_t kur /**< degrees */); ///< radians

/// The heading last applied, recovered from LayerAngle[MK]: angle ÷ π × 180, rounded with
/// halves to even to 64 bits, low 32 bits taken.
int32_t AppliedHeading(float headingAngle /**< radians */); ///< degrees

/// КУР after a heading change from applied to mk: КУР − МК + P folded into 0..360 by one
/// addition or subtraction of 360 (the field clamps what is left).
int32_t CarryKUR(int32_t kur, int32_t mk, int32_t applied); ///< degrees

struct TBearings
{
    int32_t MPR; ///< magnetic bearing of the station, degrees
    int32_t MPS; ///< magnetic bearing of the aircraft from the station, degrees
};
/// МПР = МК + КУР folded once above 360; МПС = МПР ± 180.
TBearings Bearings(int32_t mk, int32_t kur);

/// "МПР=<n>°" and "МПС=<n>°", UTF-8.
std::string MPRText(const TBearings &b);
std::string MPSText(const TBearings &b);

/// One arrow button's rule: the value at which the stepped setting is pre-wrapped (and to
/// what), and the step.
struct TStepRule
{
    int32_t WrapFrom; ///< a setting reading this value is first written as WrapTo
    int32_t WrapTo;
    int32_t Step; ///< +2 or −2, degrees
};
/// Raising steps pre-wrap 360 to 0; lowering steps 0 to 360.
constexpr TStepRule RaiseRule{360, 0, +2};
constexpr TStepRule LowerRule{0, 360, -2};

/// The value to write after the pre-wrap: the setting read afresh plus the step.
int32_t Stepped(int32_t afterWrap, const TStepRule &rule);
