#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF4v.h"

#include <cstdint>
#include <vector>

// One run of a 2D part: character or picture codes drawn with one image
// bank, style, colour and start position. Plain value.
struct en2dRun
{
    std::vector<std::uint16_t> codes;
    enName imageBank;                          // the font or sprite bank
    geF3v position;                            // start, unless follows
    geF4v colour{1.0f, 1.0f, 1.0f, 1.0f};      // red, green, blue, alpha in [0, 1]
    std::int32_t style = 0;                    // read by the renderer
    bool follows = false;                      // starts where the previous run ended
};
