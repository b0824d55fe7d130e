// SPDX-License-Identifier: MIT
// Value rules of the numeric fields: how a field's text reads as a number and how a write clamps.
#include "toolkit/widgets/field.h"

#include <algorithm>
#include <limits>

std::optional<int32_t> ParseFieldNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Accumulated as a magnitude in 64 bits so that -2147483648 fits before the sign goes on.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

int32_t FieldRead(std::string_view text, int32_t minValue)
{
    return ParseFieldNumber(text).value_or(minValue);
}

int32_t FieldClamp(int64_t value, int32_t minValue, int32_t maxValue)
{
    // Below the minimum wins over above the maximum, so even a reversed range gives a defined
    // result.
    return static_cast<int32_t>(std::max<int64_t>(minValue, std::min<int64_t>(value, maxValue)));
}
