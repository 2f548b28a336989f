/*
 * Sends the hull to the debug primitives as points, lines and triangles. Positions are read as
 * they stand, since nothing here updates the world data. After the body has moved, call
 * updateWorld first, or the drawing shows the earlier pose.
 */
#include "collision/hulls/moConvexHull.h"

#include "core/collision/enCollisionBody.h"
#include "framework/debug/enDebugPrimitives.h"

namespace
{
constexpr geF4v kVertexColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr geF4v kConvexHullDrawEdgeColour{0.0f, 0.0f, 1.0f, 1.0f};
constexpr geF4v kConvexHullDrawFaceColour{1.0f, 1.0f, 1.0f, 0.5f};
constexpr geF4v kAxisColour{0.0f, 0.0f, 1.0f, 1.0f};
constexpr float kAxisHalfLength = 5.0f;
// Up first, then side, then forward.
constexpr int kAxisOrder[3] = {1, 0, 2};
} // namespace

void moConvexHull::debugDraw(const geF3v& offset) const
{
    enDebugPrimitives& primitives = enDebugPrimitives::instance();
    for (const auto& vertex : m_vertices)
        primitives.addPoint3d(*vertex->position + offset, kVertexColour, nullptr);
    for (const auto& edge : m_edges)
        primitives.addLine3d(*edge->a->position + offset, *edge->b->position + offset, kConvexHullDrawEdgeColour, nullptr);
    for (const auto& face : m_faces)
    {
        const std::vector<moHullVertex*>& ring = face->vertices;
        if (ring.size() < 3)
            continue;
        // The fan turns on the ring's last vertex and has two triangles fewer than the ring has
        // vertices: three for a ring of five.
        const geF3v anchor = *ring.back()->position + offset;
        for (std::size_t i = 0; i + 2 < ring.size(); ++i)
            primitives.addTriangle3d(
                anchor, *ring[i]->position + offset, *ring[i + 1]->position + offset, kConvexHullDrawFaceColour, nullptr);
    }
    if (!m_body)
        return;
    const geF3v middle = centre() + offset;
    for (int axis : kAxisOrder)
    {
        // The reach is laid off both ways from the centre, so with a unit axis the line is 10
        // long.
        const geF3v reach = m_body->worldAxis(axis) * kAxisHalfLength;
        primitives.addLine3d(middle + reach, middle - reach, kAxisColour, nullptr);
    }
}
