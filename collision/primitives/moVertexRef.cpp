/*
 * Matches each held handle with one count in the pool: construction starts it at one, copying adds
 * one and release gives it back. A negative handle holds no share.
 */
#include "collision/primitives/moVertexRef.h"

#include "collision/primitives/moVertexPool.h"

moVertexRef::moVertexRef(const geF3v& position)
{
    m_handle = moVertexPool::instance().create(position);
}

moVertexRef::moVertexRef(const moVertexRef& other) : m_handle(other.m_handle)
{
    if (m_handle >= 0)
        moVertexPool::instance().addReference(m_handle);
}

moVertexRef& moVertexRef::operator=(const moVertexRef& other)
{
    // Covers self-assignment, where release() would clear the very handle about to be copied.
    if (m_handle == other.m_handle)
        return *this;
    release();
    m_handle = other.m_handle;
    if (m_handle >= 0)
        moVertexPool::instance().addReference(m_handle);
    return *this;
}

moVertexRef::~moVertexRef() { release(); }

void moVertexRef::release()
{
    if (m_handle < 0)
        return;
    moVertexPool::instance().dropReference(m_handle);
    m_handle = -1;
}

// Needs a held handle, since -1 is no index into the pool.
const geF3v& moVertexRef::position() const { return moVertexPool::instance().position(m_handle); }
