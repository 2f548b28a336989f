#pragma once

#include <cstdint>
#include <vector>

#include "render/frame/wsDxDrawItem.h"
#include "render/model/wsDxModelBounds.h"

class enCamera;
class wsDxDrawListNode;
class wsDxModelInstance;

// The meshes of one view and one draw priority, gathered while the entities
// are drawn and drawn together at a flush: opaque passes first, sorted by
// pass, shader and texture so that state changes are few; then blended
// passes by pass, submission order of multi-part models and back to front.
// Sorting is stable: equal keys keep the order they came in. O(n log n) per
// flush; the lists keep their capacity.
class wsDxDrawList
{
public:
    static constexpr std::uint32_t kMaxOrder = 0x7FFF;
    static constexpr float kMinFarDistance = 0.01f;

    // (pass & 7) << 29 | (shader & 0x1FFF) << 16 | (texture & 0xFFFF).
    static std::uint64_t opaqueKey(int pass, std::int32_t shader, std::uint32_t texture);
    // High word: pass in bits 29 to 31, order (capped at 0x7FFF) in bits 0
    // to 14. Low word: the depth, reversed so that far comes first, in bits
    // 16 to 31, then the shader's low byte and the texture's low byte.
    static std::uint64_t blendedKey(int pass, int order, std::int32_t shader, float depth, std::uint32_t texture);

    // At each view's start.
    void clear();
    // The model about to add its meshes: its bounds and its depth key, 0 at
    // the camera (or behind it) to 1 at farDistance or beyond.
    void setItemDepth(const enCamera& camera, const wsDxModelBounds& bounds, float farDistance);
    // One item per pass of the node's shader.
    void addMeshes(wsDxModelInstance* instance, wsDxDrawListNode* node, int passes);
    // Sorts and draws both lists, then empties them.
    void flush();

    float depthKey() const { return m_depthKey; }
    const wsDxModelBounds& bounds() const { return m_bounds; }
    // The compiled-model drawing counts the parts of one model so that their
    // blended meshes keep their order.
    void setCounting(bool counting) { m_counting = counting; }
    bool counting() const { return m_counting; }
    void setModelCounter(std::int32_t counter) { m_modelCounter = counter; }
    std::int32_t modelCounter() const { return m_modelCounter; }
    std::size_t opaqueCount() const { return m_opaque.size(); }
    std::size_t blendedCount() const { return m_blended.size(); }

private:
    void drawSorted(std::vector<wsDxDrawItem>& items);

    wsDxModelBounds m_bounds;
    float m_depthKey = 0.0f; // [0, 1]
    std::int32_t m_modelCounter = 0;
    bool m_counting = false;
    std::vector<wsDxDrawItem> m_opaque;
    std::vector<wsDxDrawItem> m_blended;
    std::vector<const wsDxDrawItem*> m_references;
};
