#pragma once

#include <cstdint>

// The colour scale that pictures a flow field: the speed image of the flow
// builder (2 steps) and the flow debug view (3 steps) draw a value with it.
// Over the range the ramp runs in three bands of t = (maximum - minimum) / 3:
// red to purple below t (slow ground), blue to cyan up to 2t, green to yellow
// above (fast ground); a blocked value (at or below kBlocked) is white. Each
// band's ramp counts down from its top in steps of t / steps, adding
// 1 / steps per step that still lies at or above the value, in single
// precision.
struct enFlowColour
{
    float red = 0.0f;   // [0, 1]
    float green = 0.0f; // [0, 1]
    float blue = 0.0f;  // [0, 1]
    bool operator==(const enFlowColour&) const = default;
};

namespace flowColourRamp
{
inline constexpr float kBlocked = 0.00001f;

// The colour of x with the number of steps and the range's ends.
enFlowColour colourOf(float x, float steps, float minimum, float maximum);

// A 32-bit image pixel: alpha 255 in the top byte, then blue, green and red,
// each component c as trunc(c x 255 + 0.5) (kept within [0, 1] first).
std::uint32_t pack(const enFlowColour& colour);
} // namespace flowColourRamp
