#pragma once
// Blob shadows of casting entities (cars) laid on the ground triangles of a
// receiving model: black, fading with height above the ground and with tilt,
// drawn in one call per receiver (more when they pass the shared vertex
// buffer). Owned by the renderer interface; rebuilt for every receiver and
// view, nothing kept between frames but the image.

#include "core/geometry/geF44m.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntityRef.h"
#include "render/effects/wsDxEffectVertex.h"

#include <cstdint>
#include <vector>

class enEntity;
class moLandDatabase;
class wsDxModel;
struct wsDxModelBounds;

class wsDxShadow
{
public:
    static constexpr const char* kImage = "misc\\shadow\\shadow";

    // The shadows of every caster on the receiver's ground, drawn in the
    // receiver's model space; nothing without a land database.
    void drawOnReceiver(const std::vector<enEntityRef>& casters, wsDxModel& receiver, enEntity& receiverEntity,
                        float t);
    // One caster's triangles, from its blended pose by t and its model's
    // bounds; nothing for a caster gone, without a model or not casting.
    void addCaster(std::vector<wsDxEffectVertex>& vertices, enEntity& caster, moLandDatabase& land, float t) const;
    // Appends the caster's shadow triangles on the land under it; nothing
    // unless the record says it casts.
    void addCaster(std::vector<wsDxEffectVertex>& vertices, const en3d::ShadowRecord* shadow, const geF44m& world,
                   const wsDxModelBounds& bounds, moLandDatabase& land) const;
    // The gathered triangles with the shadow image, in one draw, or in
    // pieces of kPieceVertices when the shared buffer cannot hold them all.
    void drawVertices(const std::vector<wsDxEffectVertex>& vertices);
    static const std::size_t kPieceVertices;
    // The alpha for ground factor g and tilt c: 160 g c rounded up.
    static std::uint32_t alphaFor(float ground, float tilt);

private:
    void drawPiece(const wsDxEffectVertex* vertices, std::uint32_t count);

    static constexpr std::int64_t kNotLookedUp = -1;
    std::int64_t m_image = kNotLookedUp; // texture handle, 0 for none
};
