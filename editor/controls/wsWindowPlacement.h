// Where an editor window was left: restored when it opens, taken when it closes.
#pragma once

#include "framework/shell/wsWindow.h"

#include <cstdint>

class wsWindowPlacement
{
public:
    void clear() { valid = false; }
    // Overlapped, clipping siblings and children, with both scroll bars.
    void setDefault(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void set(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t style);
    // The window's outer rectangle and style.
    void capture(const wsWindow& window);
    // When valid: the style first, then place and size with a repaint.
    void apply(wsWindow& window) const;

    bool valid = false;
    std::int32_t x = 0; // outer rectangle, screen pixels
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t style = 0;
};
