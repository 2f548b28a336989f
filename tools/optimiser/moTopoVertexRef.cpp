/*
 * Keeps the pool's count in step with the refs: construction from a point creates an entry,
 * copying adds a reference and destruction drops one.
 */
#include "tools/optimiser/moTopoVertexRef.h"

#include "tools/optimiser/moTopoPointPool.h"

namespace optimiserTopology
{
moTopoVertexRef::moTopoVertexRef(const moTopoPoint& point) : m_handle(moTopoPointPool::instance().create(point)) {}

moTopoVertexRef::moTopoVertexRef(const moTopoVertexRef& other) : m_handle(other.m_handle)
{
    moTopoPointPool::instance().addRef(m_handle);
}

moTopoVertexRef& moTopoVertexRef::operator=(const moTopoVertexRef& other)
{
    // Covers self-assignment and two refs that already share a point: the count must not change.
    if (m_handle == other.m_handle)
        return *this;
    moTopoPointPool::instance().addRef(other.m_handle);
    moTopoPointPool::instance().release(m_handle);
    m_handle = other.m_handle;
    return *this;
}

moTopoVertexRef::~moTopoVertexRef() { moTopoPointPool::instance().release(m_handle); }

const moTopoPoint& moTopoVertexRef::point() const { return moTopoPointPool::instance().point(m_handle); }
}
