// An integer rectangle in pixels, the place a control is made at or moved to:
// left, top, width and height, in this order. A new area is 0, 0, 1 by 1.
#pragma once

#include <cstdint>

class enArea2d
{
public:
    enArea2d() = default;
    enArea2d(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) : X(x), Y(y), W(w), H(h) {}

    // Both set all four; set returns the area, for calls made in one line.
    enArea2d& set(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
    void assign(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) { set(x, y, w, h); }
    // "AREA 2D: X=%d, Y=%d, W=%d, H=%d\n" to the log.
    void dump() const;

    friend bool operator==(const enArea2d&, const enArea2d&) = default;

    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t W = 1;
    std::int32_t H = 1;
};
