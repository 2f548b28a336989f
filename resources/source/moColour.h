#pragma once
// A per-corner colour of a source model, each channel in [0, 1].

struct moColour
{
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
};

static_assert(sizeof(moColour) == 16, "four 32-bit floats");
