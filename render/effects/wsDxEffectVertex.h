#pragma once
// The vertex of the effects drawn over the scene (particles, tyre tracks,
// shadows): position, ARGB diffuse, one texture coordinate pair.

#include "core/geometry/geF3v.h"

#include <cstddef>
#include <cstdint>

struct wsDxEffectVertex
{
    static constexpr std::uint32_t kFormat = 0x142; // position, diffuse, one texture set

    geF3v position;
    std::uint32_t diffuse = 0; // 0xAARRGGBB
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(wsDxEffectVertex) == 24, "the effect vertex is 24 bytes");
static_assert(offsetof(wsDxEffectVertex, diffuse) == 12 && offsetof(wsDxEffectVertex, u) == 16);
