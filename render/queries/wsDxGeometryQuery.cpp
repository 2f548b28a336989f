/*
 * Finds the nearest hit of a line segment over the entities offered one after another. Each call
 * looks up the entity's model and tests either its collision tree, in world coordinates, or its
 * triangles, in model space, and the result replaces the kept hit only if it is nearer to the
 * start. The kept distance carries over between calls, so reset must come before a new segment.
 * The surface under a tree hit is looked up only when it is read.
 */
#include "render/queries/wsDxGeometryQuery.h"

#include "collision/bsp/moBspSplitNode.h"
#include "collision/bsp/moCellGrid.h"
#include "core/collision/enSurfaceCache.h"
#include "core/geometry/geSegment.h"
#include "core/geometry/geTolerances.h"
#include "framework/entities/enEntity.h"
#include "render/model/enIntArray.h"
#include "render/model/wsDxModelBounds.h"

namespace
{
// The determinant is twice the triangle's area times the cosine between its normal and the
// reversed direction, so this also drops triangles that are tiny or seen almost edge-on.
constexpr float kSmallestDeterminant = 1e-6f;

float distanceSquared(const geF3v& a, const geF3v& b)
{
    return (a - b).lengthSquared();
}
} // namespace

void wsDxGeometryQuery::reset()
{
    m_hit = false;
    m_point = geF3v::zero;
    m_distanceSquared = 0.0f;
    m_normal = geF3v::zero;
    m_polygon = -1;
    m_surface = -1;
    // Drops a look-up still pending. The point that goes with it may stay, as it is read only
    // while an entity is set.
    m_surfaceOf = nullptr;
}

// The entity of the tree hit must still exist at the first read; later reads return the stored
// number.
std::int32_t wsDxGeometryQuery::hitSurface() const
{
    if (m_surfaceOf)
    {
        m_surface = enSurfaceCache::instance().resolve(m_surfaceOf, m_surfacePoint);
        m_surfaceOf = nullptr;
    }
    return m_surface;
}

void wsDxGeometryQuery::testSegment(const geF3v& start, const geF3v& end, enEntity* entity)
{
    if (!entity || !m_models)
        return;
    const en3d& part = entity->get3d();
    wsDxHitModel model;
    if (!m_models->find(part.getModelName(), model))
        return;
    // A tree takes the place of the triangles: they are not tried even when the tree is missed.
    if (model.bspTree)
    {
        testTree(*model.bspTree, start, end, entity);
        return;
    }
    if ((model.triangles || model.grid) && model.positions)
        testTriangles(model, part.getMatrix(), start, end);
}

void wsDxGeometryQuery::testTree(moBspSplitNode& tree, const geF3v& start, const geF3v& end, enEntity* entity)
{
    moBspHitRecord hit;
    // A road lying on another polygon's edge plane is entered through a plane
    // with no face: still the land's surface, and a reset or a camera needs it.
    if (!tree.boundaryQuery(nullptr, true, start, end, hit))
        return;
    const float d = distanceSquared(start, hit.point);
    if (!isNearer(d))
        return;
    m_point = hit.point;
    m_distanceSquared = d;
    m_hit = true;
    m_normal = hit.normal;
    m_polygon = hit.faceId;
    // Only noted here, so a hit that a nearer tree replaces costs no look-up.
    m_surfaceOf = entity;
    m_surfacePoint = hit.point;
}

void wsDxGeometryQuery::testTriangles(const wsDxHitModel& model, const geF44m& matrix, const geF3v& start,
                                      const geF3v& end)
{
    if (model.bounds)
    {
        geSegment segment;
        segment.set(start, end);
        if (!segment.touchesSphere(model.bounds->centre + matrix.position(), model.bounds->radiusSquared))
            return;
    }
    // Moving the segment into model space once saves moving each triangle into the world.
    geF44m inverse;
    invertAffineMatrix44(matrix, inverse);
    geF3v origin, localEnd;
    transformPointMatrix44(inverse, start, origin);
    transformPointMatrix44(inverse, end, localEnd);
    const geF3v along = localEnd - origin;
    // A segment with hardly any length gets a zero direction, which avoids the division and makes
    // every determinant 0, so nothing is hit.
    const geF3v direction = along.lengthSquared() > geEpsilon ? along / along.length() : geF3v::zero;

    RayHit best;
    if (model.triangles)
    {
        const enIntArray& list = *model.triangles;
        for (int k = 0; k + 2 < list.getSize(); k += 3)
            testTriangle(model, list.getAt(k), list.getAt(k + 1), list.getAt(k + 2), origin, direction, best);
    }
    else
    {
        geI3v low, high;
        model.grid->cellRange(origin, localEnd, low, high);
        for (int x = low.i; x <= high.i; ++x)
            for (int y = low.j; y <= high.j; ++y)
                for (int z = low.k; z <= high.k; ++z)
                {
                    const moCellGrid::Cell* cell = model.grid->cell(x, y, z);
                    if (!cell)
                        continue;
                    // A triangle met again in another cell does no harm, as an equal distance does
                    // not replace the best.
                    for (const moCellGrid::Item& item : *cell)
                        testTriangle(model, item.i, item.j, item.k, origin, direction, best);
                }
    }
    if (!best.found)
        return;
    geF3v point;
    transformPointMatrix44(matrix, origin + direction * best.distance, point);
    // Measured in world space, so that hits on different entities can be compared.
    const float d = distanceSquared(start, point);
    // The triangles were tested against an endless ray, so the segment's end is applied here. If
    // the nearest hit lies past it, the others do too.
    if (d > distanceSquared(start, end) || !isNearer(d))
        return;
    m_point = point;
    m_distanceSquared = d;
    m_hit = true;
    m_normal = best.normal.lengthSquared() > geEpsilon ? best.normal / best.normal.length() : geF3v::zero;
}

// The Möller-Trumbore test. The values u and v stay multiplied by det, so the division waits until
// the point is known to lie inside.
void wsDxGeometryQuery::testTriangle(const wsDxHitModel& model, int a, int b, int c, const geF3v& origin,
                                     const geF3v& direction, RayHit& best)
{
    // A corrupt index names no corner.
    for (int index : {a, b, c})
        if (index < 0 || index >= model.positionCount)
            return;
    const geF3v& v0 = model.positions[a];
    const geF3v edgeA = model.positions[b] - v0;
    const geF3v edgeB = model.positions[c] - v0;
    const geF3v p = cross(direction, edgeB);
    const float det = dot(edgeA, p);
    if (det < kSmallestDeterminant) // back-facing or parallel
        return;
    const geF3v t = origin - v0;
    const float u = dot(t, p);
    if (u < 0.0f || u > det)
        return;
    const geF3v q = cross(t, edgeA);
    const float v = dot(direction, q);
    if (v < 0.0f || u + v > det)
        return;
    const float distance = dot(edgeB, q) / det;
    // Written as a negated comparison so that a NaN distance is refused as well as an equal one.
    if (distance < 0.0f || !(distance < best.distance))
        return;
    best.distance = distance;
    best.normal = cross(edgeA, edgeB);
    best.found = true;
}
