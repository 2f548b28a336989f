#pragma once
// A counted share of one topology point: copies share the handle, the last
// one to go removes the point from the pool.

#include "tools/optimiser/moTopoPoint.h"

#include <cstdint>

namespace optimiserTopology
{
class moTopoVertexRef
{
public:
    explicit moTopoVertexRef(const moTopoPoint& point = moTopoPoint{});
    moTopoVertexRef(const moTopoVertexRef& other);
    moTopoVertexRef& operator=(const moTopoVertexRef& other);
    ~moTopoVertexRef();

    int32_t handle() const { return m_handle; }
    // Valid until the pool next changes.
    const moTopoPoint& point() const;

private:
    int32_t m_handle = -1;
};
}
