// SPDX-License-Identifier: MIT
// The flight imitation's rules: when a flight may start, how КУР moves, when it ends.
#include "interaction/flight.h"

bool FlightRefused(int32_t kur)
{
    return kur == 0 || kur == 360 || kur == 179 || kur == 180 || kur == 181;
}

bool FlightArrived(int32_t kur)
{
    return kur == 179 || kur == 181;
}

int32_t FlightNext(int32_t kur)
{
    return kur < 180 ? kur + 1 : kur - 1;
}
