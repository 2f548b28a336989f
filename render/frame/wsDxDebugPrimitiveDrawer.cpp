/*
 * Draws the listed debug primitives, first those in the scene and then the flat ones over it. The
 * 3D pass uses the view and projection it finds on the device, so it must run before draw replaces
 * them with a screen projection. Each primitive becomes a few coloured vertices that are copied
 * into the pool's dynamic buffer and drawn with one call. State changes go through the shared
 * state cache, and the screen transforms stay set afterwards, so later scene drawing has to set
 * its own.
 */
#include "render/frame/wsDxDebugPrimitiveDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enEntity.h"
#include "platform/d3d8/d3dDevice.h"
#include "platform/d3dx/d3dxMatrix.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxMatrix.h"
#include "render/model/wsDxModelInstance.h"
#include "render/state/wsDxStateCache.h"

namespace
{
constexpr float kChannelScale = 255.0f;
// The last pixel of a 640 by 480 screen, not its size: x 0 lands on the left edge at -1 and x 639
// on the right edge at 1.
constexpr float kScreenRight = 639.0f;
constexpr float kScreenBottom = 479.0f;
constexpr float kScreenNear = -1.0f;
constexpr float kScreenFar = 1.0f;

// A NaN channel is dark: std::clamp would pass it on to an integer cast.
std::uint32_t channel(float value)
{
    if (std::isnan(value))
        return 0;
    // The clamp comes after the scaling and the cast cuts off the fraction: 0.5 gives 127, 2.0
    // gives 255 and a negative value gives 0.
    return static_cast<std::uint32_t>(std::clamp(value * kChannelScale, 0.0f, kChannelScale));
}

// Divides the list between the two passes. A kind not named here goes to the 2D pass, whose switch
// ignores what it does not know.
bool is3d(const enDebugPrimitive& primitive)
{
    return primitive.kind == enDebugPrimitive::kLine3d || primitive.kind == enDebugPrimitive::kPoint3d ||
           primitive.kind == enDebugPrimitive::kTriangle3d;
}
} // namespace

std::uint32_t wsDxDebugPrimitiveDrawer::packColour(float red, float green, float blue, float alpha)
{
    // Alpha is in the top byte, then red, green and blue: red 1, green 0.5, blue 0 and alpha 1
    // give 0xFFFF7F00.
    return channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

geF44m wsDxDebugPrimitiveDrawer::attachmentMatrix(const enEntity* entity)
{
    // Without an entity the primitive's points are world coordinates already.
    if (!entity)
        return geF44m::identity;
    // Every entity has a 3D part, so the 2D part's pose is never the one
    // taken. A part drawn with a model instance is drawn at the pose the
    // instance blended for this frame's fraction; the primitives follow it.
    const en3d& part = entity->get3d();
    // The cast gives null both for a part without an instance and for an instance of another type;
    // both fall through to the part's own matrix.
    if (const auto* instance = dynamic_cast<const wsDxModelInstance*>(part.getModelInstance()))
        return instance->world;
    return part.getMatrix();
}

void wsDxDebugPrimitiveDrawer::draw(float t, const enCamera*)
{
    const enDebugPrimitives& list = enDebugPrimitives::instance();
    wsDxGraphics& root = wsDxGraphics::instance();
    // Both pointers are fetched anew on each draw and kept in members, because the helpers below
    // work through them.
    m_cache = root.stateCache();
    m_pool = root.bufferPool();
    // With nothing to draw, the function returns before it has touched any device state.
    if (list.getCount() == 0 || !m_cache || !m_pool)
        return;

    wsDxTextureStageCache& stages = m_cache->textureStages();
    // Stage 0 passes the vertex colour and alpha straight on, so a texture left bound by earlier
    // drawing has no effect. Disabling stage 1 ends the chain there.
    stages.set(0, d3dStageState::ColourArg1, d3dTextureArg::Diffuse);
    stages.set(0, d3dStageState::AlphaArg1, d3dTextureArg::Diffuse);
    stages.set(0, d3dStageState::ColourOp, d3dTextureOp::SelectArg1);
    stages.set(0, d3dStageState::AlphaOp, d3dTextureOp::SelectArg1);
    stages.set(1, d3dStageState::ColourOp, d3dTextureOp::Disable);

    draw3d(t);

    // x' = 2x / 639 - 1, y' = 1 - 2y / 479, z' = 0.5 - z / 2.
    d3dMatrix screen;
    // Giving 479 as the bottom and 0 as the top turns y downwards: the point 639, 479 lands at 1,
    // -1, the lower right corner.
    d3dxMatrixOrthoOffCenterRH(screen, 0.0f, kScreenRight, kScreenBottom, 0.0f, kScreenNear, kScreenFar);
    wsDxTransformCache& transforms = m_cache->transforms();
    transforms.set(d3dTransform::Projection, screen);
    transforms.set(d3dTransform::View, d3dMatrix::identity());
    transforms.set(d3dTransform::World, d3dMatrix::identity());
    // Without depth testing the flat primitives cover the scene, and a later one in the list
    // covers an earlier one.
    m_cache->renderStates().set(d3dRenderState::ZEnable, d3dZBuffer::Off);

    draw2d();

    // Depth testing is on again for whatever is drawn next; stage 0's colour operation and the
    // three transforms keep the values set here.
    m_cache->renderStates().set(d3dRenderState::ZEnable, d3dZBuffer::On);
    stages.set(0, d3dStageState::AlphaOp, d3dTextureOp::Disable);
}

// The fraction is not needed, since attachmentMatrix reads a pose that has already been blended
// for this frame.
void wsDxDebugPrimitiveDrawer::draw3d([[maybe_unused]] float t)
{
    if (!m_cache)
        return;
    for (const enDebugPrimitive& primitive : enDebugPrimitives::instance().getPrimitives())
    {
        if (is3d(primitive))
            draw3dPrimitive(primitive);
    }
}

// Sets no transforms of its own and relies on the screen projection and identity matrices that
// draw has put in place.
void wsDxDebugPrimitiveDrawer::draw2d()
{
    if (!m_cache)
        return;
    for (const enDebugPrimitive& primitive : enDebugPrimitives::instance().getPrimitives())
    {
        if (!is3d(primitive))
            draw2dPrimitive(primitive);
    }
}

// The points are relative to the referenced entity, so its pose becomes the world transform and
// the primitive moves with it.
void wsDxDebugPrimitiveDrawer::setWorld(const enDebugPrimitive& primitive)
{
    m_cache->transforms().set(d3dTransform::World, wsDxToDevice(attachmentMatrix(primitive.reference)));
}

void wsDxDebugPrimitiveDrawer::draw3dPrimitive(const enDebugPrimitive& primitive)
{
    const geF4v& c = primitive.colour;
    const std::uint32_t colour = packColour(c.x, c.y, c.z, c.w);
    const geF3v* p = primitive.points;
    switch (primitive.kind)
    {
    case enDebugPrimitive::kLine3d:
    {
        // With depth testing on, nearer parts of the scene can hide the line.
        m_cache->renderStates().set(d3dRenderState::ZEnable, d3dZBuffer::On);
        setWorld(primitive);
        const Vertex line[2] = {{p[0], colour}, {p[1], colour}};
        submit(primitive, line, 2, d3dPrimitive::LineList, 1);
        break;
    }
    case enDebugPrimitive::kPoint3d:
        setWorld(primitive);
        submitPoint(primitive, p[0]);
        break;
    case enDebugPrimitive::kTriangle3d:
    {
        setWorld(primitive);
        wsDxRenderStateCache& render = m_cache->renderStates();
        render.set(d3dRenderState::CullMode, d3dCull::None); // seen from both sides
        const Vertex triangle[3] = {{p[0], colour}, {p[1], colour}, {p[2], colour}};
        submit(primitive, triangle, 3, d3dPrimitive::TriangleList, 1);
        // The cull mode and blending go back to fixed values, not to the ones found before, so
        // that the open culling does not reach the next draw.
        render.set(d3dRenderState::CullMode, d3dCull::CounterClockwise);
        render.set(d3dRenderState::AlphaBlendEnable, d3dValue::False);
        break;
    }
    default:
        break;
    }
}

void wsDxDebugPrimitiveDrawer::draw2dPrimitive(const enDebugPrimitive& primitive)
{
    const geF4v& c = primitive.colour;
    const std::uint32_t colour = packColour(c.x, c.y, c.z, c.w);
    const float x0 = primitive.points[0].x;
    const float y0 = primitive.points[0].y;
    const float x1 = primitive.points[1].x;
    const float y1 = primitive.points[1].y;
    switch (primitive.kind)
    {
    case enDebugPrimitive::kRect2d:
    {
        // The strip's triangles are vertices 0, 1, 2 and 1, 2, 3. They share the diagonal from x0,
        // y0 to x1, y1, so together they fill the rectangle.
        const Vertex strip[4] = {{{x0, y1, 0.0f}, colour},
                                 {{x0, y0, 0.0f}, colour},
                                 {{x1, y1, 0.0f}, colour},
                                 {{x1, y0, 0.0f}, colour}};
        submit(primitive, strip, 4, d3dPrimitive::TriangleStrip, 2);
        break;
    }
    case enDebugPrimitive::kLine2d:
    {
        const Vertex line[2] = {{{x0, y0, 0.0f}, colour}, {{x1, y1, 0.0f}, colour}};
        submit(primitive, line, 2, d3dPrimitive::LineList, 1);
        break;
    }
    case enDebugPrimitive::kPoint2d:
        submitPoint(primitive, {x0, y0, 0.0f});
        break;
    default:
        break;
    }
}

namespace
{
// Blending by the alpha, the format, the vertices and one draw.
template <class V>
void drawVertices(wsDxStateCache& cache, wsDxBufferPool& pool, float alpha, std::uint32_t format, const V* vertices,
                  std::uint32_t count, d3dPrimitive type, std::uint32_t primitives)
{
    // Tests the float itself, not the packed byte: an alpha of 0.999 blends, though it differs
    // from opaque by just one step in the packed colour.
    cache.renderStates().set(d3dRenderState::AlphaBlendEnable, alpha != 1.0f ? d3dValue::True : d3dValue::False);
    cache.streams().setVertexShader(format);
    wsDxDynamicBuffer* buffer = pool.getDynamicVertexBuffer(0);
    std::uint32_t first = 0;
    // The lock reports in first where in the shared buffer the vertices begin, and the draw has to
    // start from that index. Without a buffer or a successful lock the primitive is skipped.
    std::uint8_t* data = buffer ? buffer->lock(sizeof(V), count, first) : nullptr;
    if (!data)
        return;
    std::memcpy(data, vertices, sizeof(V) * count);
    // The buffer must be unlocked before the device draws from it.
    buffer->unlock();
    // The stride follows the vertex type, which changes between points and the other primitives,
    // so the stream is set for each draw.
    cache.streams().setStreamSource(0, buffer->buffer(), sizeof(V));
    // The count here is of primitives, not vertices: a triangle has 3 vertices and 1 primitive, a
    // rectangle's strip 4 and 2.
    cache.device()->drawPrimitive(type, first, primitives);
}
} // namespace

// Serves lines, triangles and rectangles alike, as they share one vertex layout. The caller sets
// the world transform, depth and culling first.
void wsDxDebugPrimitiveDrawer::submit(const enDebugPrimitive& primitive, const Vertex* vertices, std::uint32_t count,
                                      d3dPrimitive type, std::uint32_t primitives)
{
    drawVertices(*m_cache, *m_pool, primitive.colour.w, kLineFormat, vertices, count, type, primitives);
}

void wsDxDebugPrimitiveDrawer::submitPoint(const enDebugPrimitive& primitive, const geF3v& position)
{
    const geF4v& c = primitive.colour;
    // A point carries its size in the vertex, which is why it needs its own layout and format.
    const PointVertex point{position, kPointSize, packColour(c.x, c.y, c.z, c.w)};
    drawVertices(*m_cache, *m_pool, c.w, kPointFormat, &point, 1, d3dPrimitive::PointList, 1);
}
