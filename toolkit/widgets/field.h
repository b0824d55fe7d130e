// SPDX-License-Identifier: MIT
// Value rules of the numeric fields: how a field's text reads as a number and how a write clamps.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// The number that text spells: an optional "+" or "-", then one or more ASCII decimal digits
/// and nothing else, within the signed 32-bit range; nothing for any other text.
std::optional<int32_t> ParseFieldNumber(std::string_view text);

/// A field's read: the number that text spells, unchanged even outside the field's range,
/// or minValue when the text spells no number.
int32_t FieldRead(std::string_view text, int32_t minValue);

/// A field's write: value brought into minValue..maxValue (minValue if the range is reversed).
int32_t FieldClamp(int64_t value, int32_t minValue, int32_t maxValue);
