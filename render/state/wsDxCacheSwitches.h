#pragma once

#include <cstdint>

// The two switches of the state cache that every part reads on each set: the
// filter (a set equal to the cached value is not forwarded) and the mark a set
// gives (2 in normal use, 0 while defaults are written).
struct wsDxCacheSwitches
{
    bool filter = false;
    std::uint8_t markOfSets = 2;
};
