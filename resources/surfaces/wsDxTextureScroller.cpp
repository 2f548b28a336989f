/*
 * Moves the texture coordinates in place, adding at each call the shift for the time since the
 * previous one, so the vertex buffer itself holds the scroll position.
 */
#include "resources/surfaces/wsDxTextureScroller.h"

#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxHardware.h"
#include "render/shaders/wsDxSurfaceTarget.h"
#include "render/buffers/wsDxVertexView.h"

#include <cmath>

namespace
{
constexpr int kAnySets = -1;

float fraction(float value)
{
    // floor rounds down, so a negative shift also lands between 0 and 1: -0.25 gives 0.75, a whole
    // step away.
    return value - std::floor(value);
}
} // namespace

std::unique_ptr<wsDxSurfaceProcessor> wsDxTextureScroller::clone() const
{
    return std::make_unique<wsDxTextureScroller>(speedU, speedV);
}

void wsDxTextureScroller::animate(wsDxSurfaceTarget& node)
{
    if (!canWork(node, kAnySets))
        return;
    const wsDxHardware* renderer = wsDxGraphics::instance().renderer();
    const float now = renderer != nullptr ? renderer->clock().elapsed() : 0.0f;
    // The first call has no earlier time and moves nothing; it only starts the timing.
    const float delta = previousTime == kNoTime ? 0.0f : now - previousTime;
    previousTime = now;
    currentTime = now;
    const float du = fraction(delta * speedU);
    const float dv = fraction(delta * speedV);

    std::uint8_t* bytes = node.lockVertices();
    if (bytes == nullptr)
        return;
    wsDxVertexView vertices(bytes, node.vertexFormat(), node.vertexCount());
    for (int i = 0; i < vertices.count(); ++i)
    {
        const geF2v uv = vertices.uv(0, i);
        vertices.setUv(0, i, {uv.x + du, uv.y + dv});
    }
    vertices.recentre(0);
    node.unlockVertices();
}
