#pragma once
// The surface indices that game code compares a wheel's surface with. For
// now only the water surface, which the wheels and the body's water test
// look for; -1 (no water) until the race sets it. Main thread only.

#include <cstdint>

class gaSurfaceTypes
{
public:
    static constexpr std::int32_t kNone = -1;

    static std::int32_t water() { return s_water; }
    static void setWater(std::int32_t index) { s_water = index; }

private:
    static inline std::int32_t s_water = kNone;
};
