#pragma once
// Blob shadows of casting entities (cars) laid on the ground triangles of a
// receiving model: black, fading with height above the ground and with tilt.
// Owned by the renderer interface; rebuilt for every receiver and view.

#include "core/geF44m.h"
#include "framework/en3d.h"

#include <cstdint>
#include <vector>

class moLandDatabase;
struct wsDxModelBounds;

// One vertex of the gathered list: position, ARGB diffuse, u, v (24 bytes).
struct wsDxShadowVertex
{
    geF3v position;
    std::uint32_t diffuse = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(wsDxShadowVertex) == 24, "the shadow vertex is 24 bytes");

class wsDxShadow
{
public:
    static constexpr std::uint32_t kVertexFormat = 0x142;

    // Appends the caster's shadow triangles on the land under it; nothing
    // unless the record says it casts.
    void addCaster(std::vector<wsDxShadowVertex>& vertices, const en3d::ShadowRecord* shadow, const geF44m& world,
                   const wsDxModelBounds& bounds, moLandDatabase& land) const;
    // The alpha for ground factor g and tilt c: 160 g c rounded up.
    static std::uint32_t alphaFor(float ground, float tilt);
};
