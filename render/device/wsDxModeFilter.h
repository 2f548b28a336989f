#pragma once

#include <cstdint>

#include "platform/d3d8/d3dFormat.h"

// The bits of a colour format, as the display settings compare formats: -1 in
// a field means any value, so a record can also ask for "any 32-bit format".
class wsDxModeFilter
{
public:
    std::int32_t red = -1;
    std::int32_t green = -1;
    std::int32_t blue = -1;
    std::int32_t alpha = -1;
    std::int32_t spare = -1;
    std::int32_t total = -1;

    // Sets the five counts and the total: the sum of those not -1, or -1 when 0.
    void setBits(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a, std::int32_t s);

    // The record of a format; 255 in every count for a format it does not know.
    static wsDxModeFilter fromFormat(d3dFormat format);

    // Every field -1 on either side or equal on both.
    bool matches(const wsDxModeFilter& other) const;

    friend bool operator==(const wsDxModeFilter&, const wsDxModeFilter&) = default;
};
