#pragma once

#include <cstdint>

// The edge query of a key or button: true once when it is down and its
// latch is clear, setting the latch; a query that sees it up clears the
// latch. A press that comes and goes between two queries is not seen.
inline bool wsInputTakePress(bool down, std::uint8_t& latch)
{
    if (!down)
    {
        latch = 0;
        return false;
    }
    if (latch != 0)
        return false;
    latch = 1;
    return true;
}
