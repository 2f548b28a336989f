#pragma once
// Single-precision positions shared by triangle corners through counted
// handles, so welding is re-pointing a handle. One pool per process.

#include "collision/primitives/moHandlePool.h"
#include "core/geometry/geF3v.h"

class moVertexPool : public moHandlePool<geF3v>
{
public:
    static moVertexPool& instance();

    geF3v& position(int32_t handle) { return point(handle); }
};
