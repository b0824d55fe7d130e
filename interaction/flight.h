// SPDX-License-Identifier: MIT
// The flight imitation's rules: when a flight may start, how КУР moves, when it ends.
#pragma once

#include <cstdint>

/// КУР values at which a flight does not start: 0, 360, 179, 180 and 181.
bool FlightRefused(int32_t kur /**< degrees */);
/// The station is nearly behind: КУР 179 or 181 ends the flight.
bool FlightArrived(int32_t kur /**< degrees */);
/// КУР one degree nearer to 180.
int32_t FlightNext(int32_t kur /**< degrees */); ///< degrees
