#pragma once
// Where the surface cache finds the ground triangles under an entity: the
// renderer's land databases live above core, so the graphics root installs
// the one source that can reach them.

#include "core/geometry/geF3v.h"

#include <atomic>
#include <cstdint>
#include <vector>

class enEntity;
struct enGroundTriangle;

// The materials an entity's ground may give, each once, and a stamp that
// changes whenever they may and that no other ground's list has held.
struct enGroundMaterials
{
    const std::vector<std::int32_t>* ids = nullptr; // not owned
    std::uint64_t stamp = 0;

    // Every source takes its stamps here, so none is ever given twice.
    static std::uint64_t newStamp()
    {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
};

class enGroundSource
{
public:
    virtual ~enGroundSource() = default;
    // Appends one record per ground triangle under (point.x, point.z),
    // surfaces not yet filled.
    virtual void trianglesUnder(enEntity* entity, const geF3v& point, std::vector<enGroundTriangle>& triangles) = 0;
    // Every material that trianglesUnder could give for the entity; false,
    // out untouched, when the source cannot tell.
    virtual bool materialsOf(enEntity* entity, enGroundMaterials& out)
    {
        (void)entity;
        (void)out;
        return false;
    }
};
