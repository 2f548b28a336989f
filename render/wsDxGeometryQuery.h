#pragma once

#include <cstdint>

#include "core/enGeometryQuery.h"
#include "core/geF3v.h"

// The renderer's geometry query: it keeps the nearest hit of the segments
// tested since the last reset (point, squared distance, normal, polygon and
// surface). Installed in the collision holder by the graphics root. The
// segment test against entity models comes with the line hit test; until
// then no segment hits. Main thread only.
class wsDxGeometryQuery : public enGeometryQuery
{
public:
    const geF3v* hitPosition() const override { return &m_point; }
    void getHitPosition(geF3v& out) const override { out = m_point; }
    const geF3v* hitNormal() const override { return &m_normal; }
    void getHitNormal(geF3v& out) const override { out = m_normal; }
    std::int32_t hitTag() const override { return m_polygon; }
    bool hasHit() const override { return m_hit; }
    void reset() override;
    void testSegment(const geF3v&, const geF3v&, enEntity*) override {}
    void setOption(std::int32_t) override {}
    std::int32_t hitSurface() const override { return m_surface; }

    float hitDistanceSquared() const { return m_distanceSquared; }

private:
    bool m_hit = false;
    geF3v m_point;
    float m_distanceSquared = 0.0f;
    geF3v m_normal;
    std::int32_t m_polygon = -1;
    std::int32_t m_surface = -1;
};
