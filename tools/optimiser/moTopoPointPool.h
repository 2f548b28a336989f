#pragma once
// The process-wide pool of topology points behind counted handles; a point
// goes when its last reference does. Main thread only, no lock.

#include "collision/primitives/moHandlePool.h"
#include "tools/optimiser/moTopoPoint.h"

#include <cstdint>

namespace optimiserTopology
{
class moTopoPointPool
{
public:
    static moTopoPointPool& instance();

    int32_t create(const moTopoPoint& point) { return m_pool.create(point); }
    moTopoPoint& point(int32_t handle) { return m_pool.point(handle); }
    void addRef(int32_t handle) { m_pool.addReference(handle); }
    void release(int32_t handle) { m_pool.dropReference(handle); }

    int32_t liveCount() const { return m_pool.liveCount(); }
    int32_t referenceCount(int32_t handle) const { return m_pool.referenceCount(handle); }

private:
    moHandlePool<moTopoPoint> m_pool;
};
}
