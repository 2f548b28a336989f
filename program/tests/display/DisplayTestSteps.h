#pragma once
// What the display tests of the frontend share beside the pushed events: a
// flat block of an image bank.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/graphics/enImageFrameList.h"
#include "program/tests/display/PushedEvents.h"

// Two triangles of the texture covering width by height from the frame's
// origin, down the screen.
inline enImageFrameList flatBlockFrame(std::uint32_t texture, std::int32_t width, std::int32_t height)
{
    enImageFrameList frame;
    const auto triangle = [texture](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                    std::int32_t x2, std::int32_t y2) {
        enImageFramePart part;
        part.texture = texture;
        const std::int32_t corners[6] = {x0, y0, x1, y1, x2, y2};
        std::copy(std::begin(corners), std::end(corners), part.corners);
        return part;
    };
    frame.add(triangle(0, 0, width, 0, 0, height));
    frame.add(triangle(0, height, width, 0, width, height));
    return frame;
}
