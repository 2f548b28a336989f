/*
 * Lays a caster's shadow on the land by copying the ground triangles around it and giving each
 * corner a texture coordinate and an alpha. addCaster takes tilt from the world matrix, sizes the
 * footprint from the local box, asks the land for triangles within reach and maps their corners
 * back into the caster's space. alphaFor turns the two fade factors into one alpha. The class
 * keeps nothing between calls: results are appended to the caller's vector.
 */
#include "render/wsDxShadow.h"

#include "render/moLandDatabase.h"
#include "render/wsDxModelBounds.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kWidthScale = 1.75f;
constexpr float kLengthScale = 1.5f;
constexpr float kLift = 0.1f;        // keeps the shadow off the ground it lies on
constexpr float kFullShadowDrop = 2.0f;
constexpr float kAlphaScale = 2684354560.0f; // 160 in the top byte
constexpr std::uint32_t kRoundUp = 0xffffffu;
} // namespace

std::uint32_t wsDxShadow::alphaFor(float ground, float tilt)
{
    const float amount = std::clamp(ground * tilt, 0.0f, 1.0f);
    // Adding kRoundUp before the shift lifts any fraction to the next step: an amount of 0.5 gives
    // exactly 80, while 0.501 gives 80.16 and so 81. The largest sum, 0xa0ffffff, still fits 32
    // bits.
    const auto scaled = static_cast<std::uint32_t>(amount * kAlphaScale);
    return (kRoundUp + scaled) >> 24;
}

void wsDxShadow::addCaster(std::vector<wsDxShadowVertex>& vertices, const en3d::ShadowRecord* shadow,
                           const geF44m& world, const wsDxModelBounds& bounds, moLandDatabase& land) const
{
    if (shadow == nullptr || shadow->casts == 0)
        return;
    const geF3v up = world.row(1);
    const float upLength = std::sqrt(up.x * up.x + up.y * up.y + up.z * up.z);
    // The absolute value makes an upside-down caster shade like an upright one; a caster on its
    // side, or with a zero up row, gets alpha 0.
    const float tilt = upLength > 0.0f ? std::fabs(up.y / upLength) : 0.0f;
    geF44m inverse;
    invertAffineMatrix44(world, inverse);

    const geF3v& low = bounds.boxMinimum;
    const geF3v& high = bounds.boxMaximum;
    const float width = (high.x - low.x) * kWidthScale;
    const float length = (high.z - low.z) * kLengthScale;
    // Written as negated tests so that a NaN size is refused too, before the divisions below.
    if (!(width > 0.0f) || !(length > 0.0f))
        return; // no footprint to map the image on
    const geF3v centre{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
    geF3v centreWorld;
    transformPointMatrix44(world, centre, centreWorld);

    // Half the footprint's diagonal, so the search circle covers it whichever way the caster is
    // turned.
    const float radius = 0.5f * std::sqrt(width * width + length * length);
    for (const std::int32_t index : land.queryArea(centreWorld.x, centreWorld.z, radius))
    {
        const moLandTriangle& triangle = land.triangles()[static_cast<std::size_t>(index)];
        // A triangle is dropped only when all three corners are higher; one that is partly above,
        // such as a slope, stays.
        if (std::all_of(std::begin(triangle.corners), std::end(triangle.corners),
                        [&](const geF3v& corner) { return corner.y > centreWorld.y; }))
            continue; // ground above the caster: a bridge
        for (const geF3v& corner : triangle.corners)
        {
            wsDxShadowVertex vertex;
            vertex.position = {corner.x, corner.y + kLift, corner.z};
            // Full strength down to 2 units below the caster's centre, gone at 3: a drop of 2.5
            // gives 0.5.
            const float ground = std::clamp(1.0f - ((centreWorld.y - vertex.position.y) - kFullShadowDrop), 0.0f, 1.0f);
            geF3v local;
            transformPointMatrix44(inverse, vertex.position, local);
            // The box centre maps to 0.5 and the footprint's edges to 0 and 1. Triangles are not
            // clipped, so corners beyond the footprint get values outside that range.
            vertex.u = (local.x - centre.x) / width + 0.5f;
            vertex.v = (local.z - centre.z) / length + 0.5f;
            vertex.diffuse = alphaFor(ground, tilt) << 24;
            vertices.push_back(vertex);
        }
    }
}
