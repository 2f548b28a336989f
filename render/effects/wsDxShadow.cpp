/*
 * Lays each caster's shadow over the ground as an image mapped onto the land triangles around it.
 * drawOnReceiver collects the triangles for its casters, with texture coordinates taken in the
 * caster's own space and opacity from its height and tilt, then sets the receiver's matrix and
 * sends the vertices in pieces that fit the shared dynamic buffer. The image's handle is kept in
 * m_image between draws.
 */
#include "render/effects/wsDxShadow.h"

#include "framework/entities/enEntity.h"
#include "platform/d3d8/d3dStates.h"
#include "render/queries/moLandDatabase.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/effects/wsDxEffectDraw.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxMatrix.h"
#include "render/model/wsDxModel.h"
#include "render/model/wsDxModelBounds.h"
#include "render/model/wsDxModelInstance.h"
#include "render/frame/wsDxResources.h"
#include "render/state/wsDxStateCache.h"
#include "render/buffers/wsDxTexture.h"
#include "render/frame/wsDxView.h"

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
    const auto scaled = static_cast<std::uint32_t>(amount * kAlphaScale);
    // Adding just under one step of the top byte rounds up: an amount of 0.5 gives exactly 80,
    // 0.501 gives 81, and 1 gives 160. The largest sum still fits in 32 bits.
    return (kRoundUp + scaled) >> 24;
}

void wsDxShadow::addCaster(std::vector<wsDxEffectVertex>& vertices, const en3d::ShadowRecord* shadow,
                           const geF44m& world, const wsDxModelBounds& bounds, moLandDatabase& land) const
{
    if (shadow == nullptr || shadow->casts == 0)
        return;
    const geF3v up = world.row(1);
    const float upLength = std::sqrt(up.x * up.x + up.y * up.y + up.z * up.z);
    // How upright the caster is: 1 when level, 0 on its side, and 1 again upside down because of
    // the absolute value. Dividing by the length takes out scale; a zero axis gives no shadow.
    const float tilt = upLength > 0.0f ? std::fabs(up.y / upLength) : 0.0f;
    geF44m inverse;
    invertAffineMatrix44(world, inverse);

    const geF3v& low = bounds.boxMinimum;
    const geF3v& high = bounds.boxMaximum;
    const float width = (high.x - low.x) * kWidthScale;
    const float length = (high.z - low.z) * kLengthScale;
    // The negated tests reject NaN too, and keep the divisions for u and v below from dividing by
    // zero.
    if (!(width > 0.0f) || !(length > 0.0f))
        return; // no footprint to map the image on
    const geF3v centre{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
    geF3v centreWorld;
    transformPointMatrix44(world, centre, centreWorld);

    // Half the footprint's diagonal, so the circle covers the rectangle at any heading: 3 by 4
    // gives 2.5.
    const float radius = 0.5f * std::sqrt(width * width + length * length);
    for (const std::int32_t index : land.queryArea(centreWorld.x, centreWorld.z, radius))
    {
        const moLandTriangle& triangle = land.triangles()[static_cast<std::size_t>(index)];
        // One corner at or below the caster's centre keeps the triangle, so a slope rising beside
        // the caster still takes the shadow.
        if (std::all_of(std::begin(triangle.corners), std::end(triangle.corners),
                        [&](const geF3v& corner) { return corner.y > centreWorld.y; }))
            continue; // ground above the caster: a bridge
        for (const geF3v& corner : triangle.corners)
        {
            wsDxEffectVertex vertex;
            vertex.position = {corner.x, corner.y + kLift, corner.z};
            // Full strength up to a drop of 2 below the caster's centre, then fading to nothing at
            // 3; a drop of 2.5 gives 0.5.
            const float ground = std::clamp(1.0f - ((centreWorld.y - vertex.position.y) - kFullShadowDrop), 0.0f, 1.0f);
            geF3v local;
            transformPointMatrix44(inverse, vertex.position, local);
            // The box centre maps to the middle of the image: at a width of 4, a point 1 unit to
            // the side gets u = 0.75. Large triangles reach outside 0 to 1, where the clamped
            // addressing set in drawPiece repeats the image's edge instead of a second shadow.
            vertex.u = (local.x - centre.x) / width + 0.5f;
            vertex.v = (local.z - centre.z) / length + 0.5f;
            vertex.diffuse = alphaFor(ground, tilt) << 24;
            vertices.push_back(vertex);
        }
    }
}

void wsDxShadow::addCaster(std::vector<wsDxEffectVertex>& vertices, enEntity& caster, moLandDatabase& land,
                           float t) const
{
    en3d& part = caster.get3d();
    const en3d::ShadowRecord* shadow = part.getShadow();
    if (shadow == nullptr || shadow->casts == 0)
        return;
    const wsDxModel* model = wsDxGraphics::instance().resources()->getModel(part.getModelName());
    if (model == nullptr || model->bounds == nullptr)
        return; // no footprint
    geF44m world = part.getMatrix();
    // A wsDxModelInstance is brought to the time t first, so the shadow follows the interpolated
    // pose. With another kind of instance, or none, the cast gives null and the part's own matrix
    // stands.
    if (auto* instance = dynamic_cast<wsDxModelInstance*>(part.getModelInstance()))
    {
        instance->interpolate(caster, t);
        world = instance->world;
    }
    addCaster(vertices, shadow, world, *model->bounds, land);
}

void wsDxShadow::drawOnReceiver(const std::vector<enEntityRef>& casters, wsDxModel& receiver, enEntity& receiverEntity,
                                float t)
{
    if (receiver.landDatabase == nullptr)
        return;
    std::vector<wsDxEffectVertex> vertices;
    // Empty references are skipped; the others add to one list, drawn together under the
    // receiver's matrix.
    for (const enEntityRef& caster : casters)
        if (caster)
            addCaster(vertices, *caster.get(), *receiver.landDatabase, t);
    if (vertices.empty())
        return;
    wsDxGraphics::instance().stateCache()->transforms().set(d3dTransform::World,
                                                           wsDxToDevice(receiverEntity.get3d().getMatrix()));
    drawVertices(vertices);
}

// Whole triangles, as many as the shared dynamic buffer holds.
const std::size_t wsDxShadow::kPieceVertices =
    wsDxBufferPool::kDynamicVertexBytes / sizeof(wsDxEffectVertex) / 3 * 3;

void wsDxShadow::drawVertices(const std::vector<wsDxEffectVertex>& vertices)
{
    // A piece is a multiple of three vertices, so no triangle is split between two draws. With
    // pieces of 6, 15 vertices would go as 6, 6 and 3.
    for (std::size_t at = 0; at < vertices.size(); at += kPieceVertices)
        drawPiece(vertices.data() + at, static_cast<std::uint32_t>(std::min(kPieceVertices, vertices.size() - at)));
}

void wsDxShadow::drawPiece(const wsDxEffectVertex* vertices, std::uint32_t count)
{
    wsDxGraphics& root = wsDxGraphics::instance();
    wsDxStateCache& cache = *root.stateCache();
    cache.setShader(enName());
    root.view()->setTransforms(0);
    std::uint32_t first = 0;
    wsDxEffectVertex* room = wsDxEffectDraw::lock(root, count, first);
    // Without room this piece is dropped, and unlock must not be called.
    if (room == nullptr)
        return;
    std::copy(vertices, vertices + count, room);
    wsDxEffectDraw::unlock(root);
    cache.streams().setVertexShader(wsDxEffectVertex::kFormat);

    wsDxResources& resources = *root.resources();
    // Looked up only while m_image holds the marker; later pieces and draws reuse the handle. A
    // handle of 0 means no image, and no texture is set then.
    if (m_image == kNotLookedUp)
        m_image = resources.getPlainTextureHandle(enName(kImage));
    if (const wsDxTexture* image = m_image != 0 ? resources.getTexture(static_cast<std::uint32_t>(m_image)) : nullptr)
        cache.textures().set(0, image->deviceTexture());
    wsDxEffectDraw::setBlendStates(root, d3dAddress::Clamp);
    wsDxEffectDraw::drawTriangles(root, first, count);
}
