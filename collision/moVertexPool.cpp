/*
 * Keeps vertex positions packed at the front of one array while callers hold handles that do not
 * change. The handle-to-slot and slot-to-handle tables must stay inverse to each other, because a
 * release moves the last position into the freed slot. Call startCount() on a handle before
 * dropReference(); the drop that reaches zero releases it.
 */
#include "collision/moVertexPool.h"

namespace
{
constexpr size_t tableStep = 64;
constexpr size_t countStep = 256;

// Gives the next multiple of step above index, so index itself fits: with step 64, 63 gives 64 and
// 64 gives 128.
size_t roundedGrowth(size_t index, size_t step) { return (index + step) / step * step; }
}

moVertexPool& moVertexPool::instance()
{
    static moVertexPool pool;
    return pool;
}

int32_t moVertexPool::allocate(const geF3v& position)
{
    const size_t slot = static_cast<size_t>(m_liveCount++);
    if (slot >= m_slots.size())
    {
        m_slots.resize(roundedGrowth(slot, tableStep), geF3v{});
        m_slotHandles.resize(m_slots.size(), -1);
    }
    m_slots[slot] = position;

    int32_t handle;
    if (!m_freeHandles.empty())
    {
        // The handle freed last is reused first.
        handle = m_freeHandles.back();
        m_freeHandles.pop_back();
    }
    else
    {
        handle = m_issuedCount++;
        if (static_cast<size_t>(handle) >= m_handleSlots.size())
            m_handleSlots.resize(roundedGrowth(static_cast<size_t>(handle), tableStep), -1);
    }
    m_handleSlots[static_cast<size_t>(handle)] = static_cast<int32_t>(slot);
    m_slotHandles[slot] = handle;
    return handle;
}

void moVertexPool::release(int32_t handle)
{
    const int32_t slot = m_handleSlots[static_cast<size_t>(handle)];
    const int32_t last = --m_liveCount;
    // The last live slot fills the hole so the live slots stay packed.
    if (slot != last)
    {
        m_slots[static_cast<size_t>(slot)] = m_slots[static_cast<size_t>(last)];
        const int32_t moved = m_slotHandles[static_cast<size_t>(last)];
        m_handleSlots[static_cast<size_t>(moved)] = slot;
        m_slotHandles[static_cast<size_t>(slot)] = moved;
    }
    m_slots[static_cast<size_t>(last)] = geF3v{};
    m_slotHandles[static_cast<size_t>(last)] = -1;
    m_handleSlots[static_cast<size_t>(handle)] = -1;
    m_freeHandles.push_back(handle);
}

void moVertexPool::startCount(int32_t handle)
{
    // Growth fills with -1, and a reused handle starts again at 1 whatever its old count was.
    if (static_cast<size_t>(handle) >= m_counts.size())
        m_counts.resize(roundedGrowth(static_cast<size_t>(handle), countStep), -1);
    m_counts[static_cast<size_t>(handle)] = 1;
}

bool moVertexPool::dropReference(int32_t handle)
{
    if (--m_counts[static_cast<size_t>(handle)] != 0)
        return false;
    release(handle);
    return true;
}
