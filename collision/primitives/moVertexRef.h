#pragma once
// A counted share of one position in the process-wide vertex pool: copies
// share the handle, and the last one to go frees the slot.

#include "core/geometry/geF3v.h"

#include <cstdint>

class moVertexRef
{
public:
    explicit moVertexRef(const geF3v& position = geF3v{});
    moVertexRef(const moVertexRef& other);
    moVertexRef& operator=(const moVertexRef& other);
    virtual ~moVertexRef();

    // Drops this share; the reference names no handle afterwards.
    void release();

    int32_t handle() const { return m_handle; }
    const geF3v& position() const;
    bool sameHandle(const moVertexRef& other) const { return m_handle == other.m_handle; }

private:
    int32_t m_handle = -1;
};
