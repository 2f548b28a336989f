#pragma once

#include <cstdint>

#include "core/graphics/enGeometryQuery.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"
#include "render/queries/wsDxHitModel.h"

class enIntArray;

// The renderer's geometry query: it keeps the nearest hit of the segments
// tested since the last reset (point, squared distance, normal, polygon and
// surface). Installed in the collision holder by the graphics root. A
// segment is tested against the collision data of the entity's model, as
// the model source gives it; without a source nothing is hit. Main thread
// only.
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
    void testSegment(const geF3v& start, const geF3v& end, enEntity* entity) override;
    void setOption(std::int32_t) override {}
    // A tree's hit has its surface looked up at the first read, while the
    // hit entity still stands: most askers never read it.
    std::int32_t hitSurface() const override;

    float hitDistanceSquared() const { return m_distanceSquared; }
    // Not owned; kept across resets.
    void setModelSource(wsDxHitModelSource* source) { m_models = source; }

private:
    // The nearest front face the ray meets, by ray distance.
    struct RayHit
    {
        float distance = 1.0e10f;
        geF3v normal;
        bool found = false;
    };

    void testTree(moBspSplitNode& tree, const geF3v& start, const geF3v& end, enEntity* entity);
    void testTriangles(const wsDxHitModel& model, const geF44m& matrix, const geF3v& start, const geF3v& end);
    static void testTriangle(const wsDxHitModel& model, int a, int b, int c, const geF3v& origin,
                             const geF3v& direction, RayHit& best);
    // Nearer than the held hit (the first offered stays on a tie).
    bool isNearer(float distanceSquared) const { return !m_hit || distanceSquared < m_distanceSquared; }

    bool m_hit = false;
    geF3v m_point;
    float m_distanceSquared = 0.0f;
    geF3v m_normal;
    std::int32_t m_polygon = -1;
    mutable std::int32_t m_surface = -1;
    // The entity whose surface at the tree's hit point is still to be
    // looked up (a nearer hit on triangles keeps the tree's surface).
    mutable enEntity* m_surfaceOf = nullptr;
    geF3v m_surfacePoint;
    wsDxHitModelSource* m_models = nullptr;
};
