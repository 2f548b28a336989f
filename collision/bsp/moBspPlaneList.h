#pragma once
// The ordered planes that a BSP node record of a model cache may carry.
// Each record is the list's own copy.

#include "collision/bsp/moBspPlane.h"

#include <cstdint>
#include <memory>
#include <vector>

class moBspPlaneList
{
public:
    // Copies the five fields into a new record at the end.
    void append(const moBspPlane& plane);
    std::int32_t count() const { return static_cast<std::int32_t>(m_planes.size()); }
    const moBspPlane& at(std::int32_t i) const { return *m_planes[static_cast<std::size_t>(i)]; }

private:
    std::vector<std::unique_ptr<moBspPlane>> m_planes;
};
