/*
 * Takes the last freed handle, else counts up from 1, so 0 stays free to mean none.
 */
#include "resources/managers/enHandleTable.h"

std::uint32_t enHandleTable::allocate()
{
    if (!m_freed.empty())
    {
        const std::uint32_t handle = m_freed.back();
        m_freed.pop_back();
        return handle;
    }
    return ++m_highest;
}

void enHandleTable::free(std::uint32_t handle)
{
    if (handle != 0)
        m_freed.push_back(handle);
}
