/*
 * Queues mesh passes while entities are drawn, then hands them back to their nodes in the order of
 * a 64-bit key. setItemDepth has to run before addMeshes, because blended items take the stored
 * depth key. addMeshes files a node's passes as opaque or blended, and flush draws the whole
 * opaque list before the blended one. clear empties the two lists but leaves the bounds, the depth
 * key and the model counter as they are.
 */
#include "render/frame/wsDxDrawList.h"

#include <algorithm>
#include <cmath>

#include "core/graphics/enCamera.h"
#include "render/frame/wsDxDrawListNode.h"

namespace
{
constexpr std::uint64_t kPassMask = 7;
constexpr int kPassShift = 29;
constexpr std::uint64_t kOpaqueShaderMask = 0x1FFF;
constexpr int kOpaqueShaderShift = 16;
constexpr std::uint64_t kTextureMask = 0xFFFF;
constexpr float kDepthSteps = 65535.0f;
constexpr int kDepthShift = 16;
constexpr std::uint64_t kByteMask = 0xFF;
constexpr int kBlendedShaderShift = 8;
constexpr float kFarEnd = 1.0f;

// A NaN depth (a degenerate camera or bounds) sorts as the far end: std::clamp
// would pass it on to an integer cast that has no answer for it.
float depthInRange(float depth)
{
    return std::isnan(depth) ? kFarEnd : std::clamp(depth, 0.0f, kFarEnd);
}
} // namespace

// Pass 1, shader 5 and texture 9 give 0x20050009. The masks stop a large id from spilling into its
// neighbour's bits; two shaders 0x2000 apart share a field value and sort as one.
std::uint64_t wsDxDrawList::opaqueKey(int pass, std::int32_t shader, std::uint32_t texture)
{
    return ((static_cast<std::uint64_t>(pass) & kPassMask) << kPassShift) |
           ((static_cast<std::uint64_t>(shader) & kOpaqueShaderMask) << kOpaqueShaderShift) | (texture & kTextureMask);
}

std::uint64_t wsDxDrawList::blendedKey(int pass, int order, std::int32_t shader, float depth, std::uint32_t texture)
{
    const std::uint64_t capped = static_cast<std::uint64_t>(std::clamp(order, 0, static_cast<int>(kMaxOrder)));
    const std::uint64_t high = ((static_cast<std::uint64_t>(pass) & kPassMask) << kPassShift) | capped;
    // Farther first: the reversed depth ascends as the depth falls.
    const std::uint64_t reversed = static_cast<std::uint64_t>(kDepthSteps - depthInRange(depth) * kDepthSteps);
    // Depth 1 reverses to 0 and depth 0 to 65535, so a far item gets the smaller key.
    const std::uint64_t low = (reversed << kDepthShift) |
                              ((static_cast<std::uint64_t>(shader) & kByteMask) << kBlendedShaderShift) |
                              (texture & kByteMask);
    return (high << 32) | low;
}

void wsDxDrawList::clear()
{
    m_opaque.clear();
    m_blended.clear();
}

void wsDxDrawList::setItemDepth(const enCamera& camera, const wsDxModelBounds& bounds, float farDistance)
{
    m_bounds = bounds;
    const geF3v forward = camera.current.row(2);
    // Distance ahead runs against row 2, and the radius moves the measure to the far side of the
    // sphere: a centre 30 ahead with radius 5 and farDistance 100 gives 0.35.
    const float depth = -dot(forward, bounds.centre - camera.current.position()) + bounds.radius;
    m_depthKey = depthInRange(depth / std::max(farDistance, kMinFarDistance));
}

void wsDxDrawList::addMeshes(wsDxModelInstance* instance, wsDxDrawListNode* node, int passes)
{
    const std::int32_t shader = node->shaderName().getId();
    const std::uint32_t texture = node->firstTexture();
    const bool blended = node->isBlended();
    for (int pass = 0; pass < passes; ++pass)
    {
        wsDxDrawItem item;
        item.instance = instance;
        item.node = node;
        item.pass = pass;
        if (blended)
        {
            item.key = blendedKey(pass, m_modelCounter, shader, m_depthKey, texture);
            m_blended.push_back(item);
        }
        else
        {
            item.key = opaqueKey(pass, shader, texture);
            m_opaque.push_back(item);
        }
    }
    // Stepped after the loop, so that all passes of one node carry the same order.
    if (blended && m_counting)
        ++m_modelCounter;
}

void wsDxDrawList::drawSorted(std::vector<wsDxDrawItem>& items)
{
    m_references.clear();
    for (const wsDxDrawItem& item : items)
        m_references.push_back(&item);
    std::stable_sort(m_references.begin(), m_references.end(),
                     [](const wsDxDrawItem* a, const wsDxDrawItem* b) { return a->key < b->key; });
    // The pointers refer into items, so drawPass must not add to that list during this loop:
    // growth could move the items.
    for (const wsDxDrawItem* item : m_references)
        item->node->drawPass(item->instance, item->pass);
    items.clear();
    m_references.clear();
}

void wsDxDrawList::flush()
{
    drawSorted(m_opaque);
    drawSorted(m_blended);
}
