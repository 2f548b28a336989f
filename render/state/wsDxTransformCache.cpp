/*
 * Caches the transform matrices by slot number, with identity as the default of every slot. Unlike
 * the other table parts it mixes restore levels: texture matrices follow the shader, while view,
 * projection and world matrices go stale whenever level 1 is closed. A matrix set again before
 * restoreAll stays; one left stale goes back to identity.
 */
#include "render/state/wsDxTransformCache.h"

#include "platform/d3d8/d3dDevice.h"
#include "render/state/wsDxStateCache.h"

namespace
{
constexpr std::uint32_t kFirstTextureSlot = 16;
constexpr std::uint32_t kLastTextureSlot = 23;
constexpr std::uint32_t kFirstWorldSlot = 256;
constexpr std::uint8_t kTextureLevel = 2;
constexpr std::uint8_t kOtherLevel = 1;
constexpr d3dMatrix kIdentity = d3dMatrix::identity();

// Gives each slot its level once, at construction. Slots 16 to 23 get level 2 and all others level
// 1, including numbers that reset does not write.
std::vector<std::uint8_t> restoreLevels()
{
    std::vector<std::uint8_t> levels(wsDxTransformCache::kSlots, kOtherLevel);
    for (std::uint32_t slot = kFirstTextureSlot; slot <= kLastTextureSlot; ++slot)
    {
        levels[slot] = kTextureLevel;
    }
    return levels;
}
} // namespace

wsDxTransformCache::wsDxTransformCache(wsDxStateCache& owner)
    : m_owner(owner), m_table(owner.switches(), restoreLevels())
{
}

d3dResult wsDxTransformCache::set(d3dTransform slot, const d3dMatrix& matrix)
{
    const auto index = static_cast<std::uint32_t>(slot);
    if (index >= kSlots)
    {
        // A slot beyond the table has no mark, so restoreAll leaves its matrix alone.
        return m_owner.device()->setTransform(slot, matrix);
    }
    return m_table.set(static_cast<std::uint16_t>(index), matrix,
                       [&] { return m_owner.device()->setTransform(slot, matrix); });
}

void wsDxTransformCache::restoreLevel(int level)
{
    m_table.closeLevel(level);
}

void wsDxTransformCache::restoreAll()
{
    m_table.restoreAll([this](std::uint16_t index) { set(static_cast<d3dTransform>(index), kIdentity); });
}

void wsDxTransformCache::reset()
{
    set(d3dTransform::Projection, kIdentity);
    set(d3dTransform::View, kIdentity);
    for (std::uint32_t slot = kFirstTextureSlot; slot <= kLastTextureSlot; ++slot)
    {
        set(static_cast<d3dTransform>(slot), kIdentity);
    }
    // Runs from slot 256 to the end of the table; the numbers between 23 and 256 are not sent.
    for (std::uint32_t slot = kFirstWorldSlot; slot < kSlots; ++slot)
    {
        set(static_cast<d3dTransform>(slot), kIdentity);
    }
}

const d3dMatrix& wsDxTransformCache::value(d3dTransform slot) const
{
    const auto index = static_cast<std::uint32_t>(slot);
    // The fallback is a constant that lives as long as the program, so the returned reference
    // stays valid for an out-of-range slot too.
    return index < kSlots ? m_table.value(index) : kIdentity;
}
