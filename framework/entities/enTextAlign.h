#pragma once

#include <cstdint>

// Where a measured text goes, for the UI text elements. Justification per
// axis: 0 left (bottom), 1 centred, 2 right (top); any other value leaves
// that output as the caller set it. Halves round toward zero. Stateless.

// Offset from an anchor point to the corner of a box of the given size.
void alignOffsets(std::int32_t width, std::int32_t height, std::int32_t horizontal, std::int32_t vertical,
    std::int32_t& xOffset, std::int32_t& yOffset);

// Offset from the corner of a container to the corner of a box placed in
// it; the container and the box are halved separately before subtracting.
void alignInBox(std::int32_t width, std::int32_t height, std::int32_t horizontal, std::int32_t vertical,
    std::int32_t containerWidth, std::int32_t containerHeight, std::int32_t& xOffset, std::int32_t& yOffset);
