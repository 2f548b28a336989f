#pragma once
// Points of a hull or sphere in model space with their world-space images,
// and optional triangles over them. Hull vertices point into the world
// points, so the arrays keep their size and place for the set's life; a
// whole hull moves with one pass over its sets. Shared between lists by
// std::shared_ptr.

#include "core/geometry/geF33m.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geI3v.h"

#include <cstdint>
#include <vector>

class moPointSet
{
public:
    moPointSet(std::int32_t pointCount, std::int32_t triangleCount);

    std::int32_t pointCount() const { return static_cast<std::int32_t>(m_local.size()); }
    std::int32_t triangleCount() const { return static_cast<std::int32_t>(m_triangles.size()); }

    // Local point i; its world image changes only with the next transform.
    void setPoint(std::int32_t i, const geF3v& point) { m_local.at(static_cast<std::size_t>(i)) = point; }
    void setTriangle(std::int32_t i, const geI3v& corners) { m_triangles.at(static_cast<std::size_t>(i)) = corners; }
    const geF3v& localPoint(std::int32_t i) const { return m_local.at(static_cast<std::size_t>(i)); }
    geF3v& worldPoint(std::int32_t i) { return m_world.at(static_cast<std::size_t>(i)); }
    const geF3v& worldPoint(std::int32_t i) const { return m_world.at(static_cast<std::size_t>(i)); }
    const geI3v& triangle(std::int32_t i) const { return m_triangles.at(static_cast<std::size_t>(i)); }

    // world = rotation·local + translation for every point.
    void transform(const geF33m& rotation, const geF3v& translation);

private:
    std::vector<geF3v> m_local;
    std::vector<geF3v> m_world;
    std::vector<geI3v> m_triangles;
};
