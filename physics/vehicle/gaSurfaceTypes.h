#pragma once
// The surface indices that game code compares a wheel's surface with: the
// water surface, which the wheels and the body's water test look for, and
// the ground and object kinds the car sounds and effects follow. Each is -1
// (none) until the race sets it. Main thread only.
#include <cstdint>

class gaSurfaceTypes
{
public:
    static constexpr std::int32_t kNone = -1;

    enum Ground : std::int32_t
    {
        kMud = 0,
        kGravel,
        kHardDirt,
        kGrass,
        kTarmac,
        kMetal,
        kRubber,
        kRock,
        kHay,
        kGroundCount
    };

    static std::int32_t water() { return s_water; }
    static void setWater(std::int32_t index) { s_water = index; }

    // kNone for a kind outside the list.
    static std::int32_t ground(Ground kind)
    {
        return isGround(kind) ? s_ground[kind] : kNone;
    }
    // True when the surface is the kind's and the kind is known.
    static bool matches(std::int32_t surface, Ground kind)
    {
        const std::int32_t index = ground(kind);
        return index != kNone && surface == index;
    }
    static void setGround(Ground kind, std::int32_t index)
    {
        if (isGround(kind))
            s_ground[kind] = index;
    }
    // Every index back to none.
    static void reset()
    {
        s_water = kNone;
        for (std::int32_t& index : s_ground)
            index = kNone;
    }

private:
    static bool isGround(Ground kind) { return kind >= 0 && kind < kGroundCount; }

    static inline std::int32_t s_water = kNone;
    static inline std::int32_t s_ground[kGroundCount] = {kNone, kNone, kNone, kNone, kNone,
                                                         kNone, kNone, kNone, kNone};
    static_assert(kGroundCount == 9, "one initialiser per ground kind");
};
