/*
 * Gives a water mesh its motion and its transparency by rewriting vertices inside a lock. animate
 * recomputes both texture sets from each vertex's position, its normal and the clock, and since it
 * writes neither position nor normal, nothing builds up from frame to frame. prepare measures the
 * ground below each vertex and writes only the alpha byte of the colour, which animate leaves
 * alone. Both check the vertex layout before locking, because the later reads and writes rely on
 * those fields being there.
 */
#include "resources/surfaces/wsDxWaterAnimator.h"

#include "core/geometry/geF44m.h"
#include "core/text/enLog.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxHardware.h"
#include "render/queries/wsDxLandQuery.h"
#include "render/shaders/wsDxSurfaceTarget.h"
#include "render/buffers/wsDxVertexView.h"
#include "render/frame/wsDxView.h"
#include "resources/surfaces/wsDxSineTable.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int kTextureSets = 2;
constexpr float kTimeScale = 0.1f;
constexpr float kWaveScale = 0.1f;
constexpr float kWaveSpeedA = 1.61368f;
constexpr float kWaveDetail = 0.05f; // of set 0, per wave and per metre
constexpr float kNormalBend = 0.6f;
constexpr float kReflectScale = 0.5f;
constexpr float kReflectDrift = 0.02f; // per metre
constexpr float kShallow = 0.001f;     // depth below which the water is clear
constexpr float kDepthScale = 10.0f;
constexpr std::uint32_t kAlphaMask = 0xFF000000u;

float frameTime()
{
    const wsDxHardware* renderer = wsDxGraphics::instance().renderer();
    return renderer != nullptr ? renderer->clock().elapsed() : 0.0f;
}

// The rotation of the view matrix: the camera's rotation transposed.
geF3v toView(const geF3v& n)
{
    const wsDxView* view = wsDxGraphics::instance().view();
    const geF44m camera = view != nullptr ? view->cameraMatrix() : geF44m::identity;
    // Dotting with the rows multiplies by the transpose, which for a rotation is the inverse;
    // without a view the identity leaves the normal unchanged.
    return {dot(n, camera.row(0)), dot(n, camera.row(1)), dot(n, camera.row(2))};
}

// Water needs normals, colours and the second set besides the first.
bool hasWaterLayout(const wsDxVertexFormat& format)
{
    return format.normal != wsDxVertexFormat::kAbsent && format.diffuse != wsDxVertexFormat::kAbsent &&
           format.textureSets[1] != wsDxVertexFormat::kAbsent;
}

bool namesWater(const std::string& surface)
{
    // Case-sensitive, and matched anywhere in the name.
    return surface.find("water") != std::string::npos;
}
} // namespace

void wsDxWaterAnimator::animate(wsDxSurfaceTarget& node)
{
    if (!canWork(node, kTextureSets) || !hasWaterLayout(node.vertexFormat()))
        return;
    wsDxSineTable::buildSineTable();
    const float t = frameTime() * kTimeScale;
    std::uint8_t* bytes = node.lockVertices();
    if (bytes == nullptr)
        return;
    wsDxVertexView vertices(bytes, node.vertexFormat(), node.vertexCount());
    for (int i = 0; i < vertices.count(); ++i)
    {
        const geF3v p = vertices.position(i);
        const geF3v n = vertices.normal(i);
        const float a = kWaveScale * p.x + kWaveSpeedA * t;
        const float b = kWaveScale * p.z + t;
        // Each sum of two waves stays within -2 to 2, so set 0 is pushed at most 0.1 from its
        // resting place of 0.05 per metre.
        const float d1 = wsDxSineTable::sinT(1.13f * a) - wsDxSineTable::cosT(1.78f * b);
        const float d2 = wsDxSineTable::cosT(2.19f * a) + wsDxSineTable::sinT(2.93f * b);
        vertices.setUv(0, i, {kWaveDetail * d1 + kWaveDetail * p.x, kWaveDetail * d2 + kWaveDetail * p.z});
        // d1 and d2 tilt the normal along x and z; it is not brought back to unit length, so the
        // mapping below can go past 0 and 1.
        const geF3v e = toView({n.x + kNormalBend * d1, n.y, n.z + kNormalBend * d2});
        vertices.setUv(1, i, {kReflectScale - kReflectScale * e.x + kReflectDrift * p.x,
                              kReflectScale + kReflectScale * e.y + kReflectDrift * p.z});
    }
    vertices.recentre(0);
    vertices.recentre(1);
    node.unlockVertices();
}

void wsDxWaterAnimator::prepare(const wsDxLandQuery* land, wsDxSurfaceTarget& node)
{
    if (land == nullptr || !canWork(node, kTextureSets) || !hasWaterLayout(node.vertexFormat()))
        return;
    std::uint8_t* bytes = node.lockVertices();
    if (bytes == nullptr)
        return;
    wsDxVertexView vertices(bytes, node.vertexFormat(), node.vertexCount());
    std::vector<wsDxLandHit> hits;
    int unmeasured = 0;
    for (int i = 0; i < vertices.count(); ++i)
    {
        const geF3v p = vertices.position(i);
        land->queryPoint(p.x, p.z, hits);
        // One triangle is the water surface itself: no ground to measure.
        if (hits.size() < 2)
            continue;
        for (const wsDxLandHit& hit : hits)
        {
            // The first hit that is not water decides; with water hits alone the vertex keeps its
            // alpha.
            if (namesWater(hit.surfaceName))
                continue;
            const float depth = p.y - hit.height;
            // A position or ground height that is no number measures nothing.
            if (std::isnan(depth))
            {
                // Left to go on, NaN would reach the cast to an integer, which is undefined for
                // it.
                ++unmeasured;
                break;
            }
            // Ground above the surface gives a negative depth and counts as shallow too, which
            // leads to alpha 0.
            const float x = depth < kShallow ? 0.0f : kDepthScale * depth;
            // Alpha rises fast at first and then flattens towards 255: depth 0.05 gives 127, 0.1
            // gives 170 and 1 gives 242.
            const auto alpha = static_cast<std::uint32_t>(std::trunc(255.0f - 255.0f / (2.0f * x + 1.0f)));
            // The lower 24 bits, the colour without its alpha, stay as they were.
            vertices.setColour(i, (vertices.colour(i) & ~kAlphaMask) | (alpha << 24));
            break;
        }
    }
    node.unlockVertices();
    if (unmeasured > 0)
        logPrintf("wsDxWaterAnimator: %d water vertices have no measurable depth - their alpha is kept\n",
                  unmeasured);
}
