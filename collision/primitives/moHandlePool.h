#pragma once
// Points kept densely packed behind stable, reference-counted handles: a
// freed point's slot is filled by the last live one, and freed handles are
// reused last-freed first. Tables grow in steps and never shrink. No checks:
// releasing a handle twice is a programming error. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

template <class Point>
class moHandlePool
{
public:
    int32_t allocate(const Point& point)
    {
        const size_t slot = static_cast<size_t>(m_liveCount++);
        if (slot >= m_slots.size())
        {
            m_slots.resize(grownSize(slot, tableStep), Point{});
            m_slotHandles.resize(m_slots.size(), -1);
        }
        m_slots[slot] = point;

        int32_t handle;
        if (!m_freeHandles.empty())
        {
            handle = m_freeHandles.back();
            m_freeHandles.pop_back();
        }
        else
        {
            handle = m_issuedCount++;
            if (static_cast<size_t>(handle) >= m_handleSlots.size())
                m_handleSlots.resize(grownSize(static_cast<size_t>(handle), tableStep), -1);
        }
        m_handleSlots[static_cast<size_t>(handle)] = static_cast<int32_t>(slot);
        m_slotHandles[slot] = handle;
        return handle;
    }

    // Frees the handle's slot whatever its count.
    void release(int32_t handle)
    {
        const int32_t slot = m_handleSlots[static_cast<size_t>(handle)];
        const int32_t last = --m_liveCount;
        if (slot != last)
        {
            m_slots[static_cast<size_t>(slot)] = m_slots[static_cast<size_t>(last)];
            const int32_t moved = m_slotHandles[static_cast<size_t>(last)];
            m_handleSlots[static_cast<size_t>(moved)] = slot;
            m_slotHandles[static_cast<size_t>(slot)] = moved;
        }
        m_slots[static_cast<size_t>(last)] = Point{};
        m_slotHandles[static_cast<size_t>(last)] = -1;
        m_handleSlots[static_cast<size_t>(handle)] = -1;
        m_freeHandles.push_back(handle);
    }

    // Valid until the next allocate or release.
    Point& point(int32_t handle) { return m_slots[static_cast<size_t>(m_handleSlots[static_cast<size_t>(handle)])]; }

    // A new handle with one reference.
    int32_t create(const Point& point)
    {
        const int32_t handle = allocate(point);
        startCount(handle);
        return handle;
    }
    void startCount(int32_t handle)
    {
        if (static_cast<size_t>(handle) >= m_counts.size())
            m_counts.resize(grownSize(static_cast<size_t>(handle), countStep), -1);
        m_counts[static_cast<size_t>(handle)] = 1;
    }
    void addReference(int32_t handle) { ++m_counts[static_cast<size_t>(handle)]; }
    // True when that was the last reference and the handle went back.
    bool dropReference(int32_t handle)
    {
        if (--m_counts[static_cast<size_t>(handle)] != 0)
            return false;
        release(handle);
        return true;
    }

    int32_t referenceCount(int32_t handle) const { return m_counts[static_cast<size_t>(handle)]; }
    int32_t slotOf(int32_t handle) const { return m_handleSlots[static_cast<size_t>(handle)]; }
    int32_t handleAt(int32_t slot) const { return m_slotHandles[static_cast<size_t>(slot)]; }
    size_t handleTableSize() const { return m_handleSlots.size(); }
    size_t slotTableSize() const { return m_slotHandles.size(); }
    size_t countTableSize() const { return m_counts.size(); }
    int32_t liveCount() const { return m_liveCount; }
    int32_t issuedCount() const { return m_issuedCount; }

private:
    static constexpr size_t tableStep = 64;
    static constexpr size_t countStep = 256;
    static size_t grownSize(size_t index, size_t step) { return (index + step) / step * step; }

    std::vector<int32_t> m_handleSlots; // handle -> slot, -1 when unused
    std::vector<int32_t> m_slotHandles; // slot -> handle, -1 when free
    std::vector<int32_t> m_freeHandles; // stack
    std::vector<Point> m_slots;
    int32_t m_liveCount = 0;
    int32_t m_issuedCount = 0;
    std::vector<int32_t> m_counts; // per handle, -1 until first issued
};
