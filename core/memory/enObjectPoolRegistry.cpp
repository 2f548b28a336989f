/*
 * Keeps unowned pool pointers in one process-wide list, which the two free functions reach through
 * instance().
 */
#include "core/memory/enObjectPoolRegistry.h"

#include <algorithm>

enObjectPoolRegistry& enObjectPoolRegistry::instance()
{
    static enObjectPoolRegistry* registry = new enObjectPoolRegistry;
    return *registry;
}

void enObjectPoolRegistry::add(enObjectPool* pool)
{
    // Reserving by hand when full makes the capacity go 0, 64, 128 instead of following the
    // vector's own growth factor.
    if (m_pools.size() == m_pools.capacity())
        m_pools.reserve(m_pools.capacity() + kGrowth);
    m_pools.push_back(pool);
}

void enObjectPoolRegistry::remove(enObjectPool* pool)
{
    const auto found = std::find(m_pools.begin(), m_pools.end(), pool);
    if (found != m_pools.end())
        m_pools.erase(found);
}

void registerObjectPool(enObjectPool* pool)
{
    enObjectPoolRegistry::instance().add(pool);
}

void unregisterObjectPool(enObjectPool* pool)
{
    enObjectPoolRegistry::instance().remove(pool);
}
