/*
 * Turns a size and a justification into an offset, one axis at a time, with both public functions
 * sharing alignAxis and keeping no state.
 */
#include "framework/entities/enTextAlign.h"

namespace
{

enum Justification : std::int32_t
{
    kStart = 0,
    kCentre = 1,
    kEnd = 2
};

// One axis of alignInBox; alignOffsets is the same with a container of 0.
void alignAxis(std::int32_t size, std::int32_t justification, std::int32_t container, std::int32_t& offset)
{
    switch (justification)
    {
    case kStart:
        offset = 0;
        break;
    case kCentre:
        // Halving separately matters for odd sizes: container 10 and size 5 give 5 - 2 = 3, where
        // halving the difference would give 2.
        offset = container / 2 - size / 2;
        break;
    case kEnd:
        offset = container - size;
        break;
    default:
        break;
    }
}

} // namespace

void alignOffsets(std::int32_t width, std::int32_t height, std::int32_t horizontal, std::int32_t vertical,
    std::int32_t& xOffset, std::int32_t& yOffset)
{
    // A container of 0 makes the anchor the reference: size 5 gives 0, -2 or -5.
    alignAxis(width, horizontal, 0, xOffset);
    alignAxis(height, vertical, 0, yOffset);
}

void alignInBox(std::int32_t width, std::int32_t height, std::int32_t horizontal, std::int32_t vertical,
    std::int32_t containerWidth, std::int32_t containerHeight, std::int32_t& xOffset, std::int32_t& yOffset)
{
    alignAxis(width, horizontal, containerWidth, xOffset);
    alignAxis(height, vertical, containerHeight, yOffset);
}
