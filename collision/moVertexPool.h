#pragma once
// Single-precision positions kept densely packed behind stable handles, so
// many corners can share one point and welding is re-pointing a handle. One
// pool per process (instance()); main thread only, no checks: releasing a
// handle twice is a programming error.

#include "core/geF3v.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class moVertexPool
{
public:
    static moVertexPool& instance();

    int32_t allocate(const geF3v& position);
    void release(int32_t handle);
    // Valid until the next allocate or release.
    geF3v& position(int32_t handle) { return m_slots[static_cast<size_t>(m_handleSlots[static_cast<size_t>(handle)])]; }

    // Reference counts of handles, kept apart from the slots; -1 where never used.
    void startCount(int32_t handle);
    void addReference(int32_t handle) { ++m_counts[static_cast<size_t>(handle)]; }
    // True when that was the last reference and the handle went back to the pool.
    bool dropReference(int32_t handle);
    int32_t referenceCount(int32_t handle) const { return m_counts[static_cast<size_t>(handle)]; }

    int32_t slotOf(int32_t handle) const { return m_handleSlots[static_cast<size_t>(handle)]; }
    int32_t handleAt(int32_t slot) const { return m_slotHandles[static_cast<size_t>(slot)]; }
    size_t handleTableSize() const { return m_handleSlots.size(); }
    size_t slotTableSize() const { return m_slotHandles.size(); }
    size_t countTableSize() const { return m_counts.size(); }
    int32_t liveCount() const { return m_liveCount; }
    int32_t issuedCount() const { return m_issuedCount; }

private:
    std::vector<int32_t> m_handleSlots; // handle -> slot, -1 when unused
    std::vector<int32_t> m_slotHandles; // slot -> handle, -1 when free
    std::vector<int32_t> m_freeHandles; // stack, last freed first
    std::vector<geF3v> m_slots;
    int32_t m_liveCount = 0;
    int32_t m_issuedCount = 0;
    std::vector<int32_t> m_counts;
};
