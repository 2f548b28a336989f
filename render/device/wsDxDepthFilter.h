#pragma once

#include <cstdint>

#include "platform/d3d8/d3dFormat.h"

// The bits of a depth-buffer format, as the display settings compare them;
// -1 in a field means any value.
class wsDxDepthFilter
{
public:
    std::int32_t depth = -1;
    std::int32_t stencil = -1;
    std::int32_t spare = -1;
    std::int32_t total = -1;

    // Sets the three counts and the total: the sum of those not -1, or -1 when 0.
    void setBits(std::int32_t d, std::int32_t s, std::int32_t x);

    // The record of a depth format; 255 in every field for one it does not know.
    static wsDxDepthFilter fromFormat(d3dFormat format);

    // Every field -1 on either side or equal on both.
    bool matches(const wsDxDepthFilter& other) const;

    friend bool operator==(const wsDxDepthFilter&, const wsDxDepthFilter&) = default;
};
