/*
 * Finds faces that cut through the plane of an open-edge face just outside its open edge. The
 * analysis welds the BSP triangles into a mesh, stores the groups and boundary loops in
 * m_topology, and then tests each loop face against the faces of every group. Each hit adds six
 * corners to m_badPairs, from which the pair count and the pair lookup are derived. The topology
 * must be complete before the search, which reads both loops and faces from it.
 */
#include "collision/devtools/gaBoundaryFacePollutantTester.h"

#include "collision/hulls/moMeshTopology.h"
#include "collision/primitives/moNormalise.h"
#include "collision/primitives/moPlaneThickness.h"
#include "core/text/enLog.h"
#include "core/geometry/geAlgorithms.h"

#include <cmath>

using collisionTopology::moMeshTopology;
using collisionTopology::moTopologyFace;

namespace
{
constexpr float kBoundaryFacePollutantTesterWeldScale = 0.01f; // of the plane thickness
constexpr std::int32_t kBoundaryFacePollutantTesterNoAttribute = -1;

struct Plane
{
    geF3v normal;
    float offset = 0.0f;

    // The normal has unit length, so this is a signed distance, positive on the side the normal
    // points to.
    float value(const geF3v& p) const { return dot(normal, p) + offset; }
    geF4v asVector() const { return {normal.x, normal.y, normal.z, offset}; }
};

Plane facePlane(const geF3v& p0, const geF3v& p1, const geF3v& p2)
{
    const geF3v n = moUnitCross(p0 - p1, p0 - p2);
    return {n, -dot(n, p1)};
}

// The plane through the edge's start, standing on the face along the edge.
Plane sidePlane(const geF3v& start, const geF3v& end, const geF3v& faceNormal)
{
    // For an edge taken in the face's winding order the normal points out of the face. With edge
    // (0,0,0) to (1,0,0) and face normal (0,0,1) it is (0,-1,0), away from a third corner at
    // (0,1,0).
    const geF3v n = moUnitCross(end - start, faceNormal);
    return {n, -dot(n, start)};
}

// The point of the edge's line nearest to the line through point along
// direction; false when the two are parallel.
bool nearestOnEdgeLine(const geF3v& start, const geF3v& end, const geF3v& point, const geF3v& direction, geF3v& out)
{
    const geF3v edge = end - start;
    const geF3v between = start - point;
    const float a = dot(edge, edge);
    const float b = dot(edge, direction);
    const float c = dot(direction, direction);
    const float d = dot(edge, between);
    const float e = dot(direction, between);
    // Zero when the lines are parallel or one has no length. For an edge from (0,0,0) to (4,0,0)
    // and a line through (1,5,0) along (0,1,0), a is 16, b 0, c 1 and d -4, so the factor is 4 /
    // 16 and the point is (1,0,0).
    const float denominator = a * c - b * b;
    if (!(std::fabs(denominator) > 0.0f))
        return false;
    out = start + edge * ((b * e - c * d) / denominator);
    return true;
}
}

gaBoundaryFacePollutantTester::gaBoundaryFacePollutantTester() : gaBSPPairTester(kClassName)
{
}

std::unique_ptr<enAI> gaBoundaryFacePollutantTester::create() const
{
    return std::make_unique<gaBoundaryFacePollutantTester>();
}

void gaBoundaryFacePollutantTester::analyse()
{
    const std::vector<geF3v> corners = readBspPolygons();
    {
        // The mesh is needed only until its result is in m_topology, so the block frees it before
        // the long search.
        moMeshTopology mesh;
        mesh.setTolerance(moPlaneThickness::get() * kBoundaryFacePollutantTesterWeldScale);
        // Takes whole triangles only; one or two leftover corners would be ignored.
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
            mesh.addFace(corners[i], corners[i + 1], corners[i + 2], kBoundaryFacePollutantTesterNoAttribute);
        logPrintf("Isolating triangle groups ...");
        mesh.compile();
        mesh.analyse(m_topology);
    }
    logPrintf("Analysing edge faces ...");
    for (const collisionTopology::moTopologyGroup& group : m_topology.groups)
        for (const std::vector<moTopologyFace>& loop : group.loops)
            for (const moTopologyFace& record : loop)
                findPolluter(record);
    logPrintf("There are %d bad pairs \n", pairCount());
}

void gaBoundaryFacePollutantTester::findPolluter(const moTopologyFace& t)
{
    const Plane plane = facePlane(t.p0, t.p1, t.p2);
    // The open edge is taken to run from p0 to p1. All three normals point outwards, so a point
    // beyond that edge but within the other two sides has sideC positive and sideA and sideB
    // negative. For T (0,0,0), (1,0,0), (0,1,0) the point (0.5,-0.1,0) passes and (0.5,0.1,0) does
    // not. The strip has no outer limit.
    const Plane sideC = sidePlane(t.p0, t.p1, plane.normal);
    const Plane sideB = sidePlane(t.p2, t.p0, plane.normal);
    const Plane sideA = sidePlane(t.p1, t.p2, plane.normal);
    for (const collisionTopology::moTopologyGroup& group : m_topology.groups)
        for (const moTopologyFace& u : group.faces)
        {
            geF3v linePoint;
            geF3v lineDirection;
            if (!planeIntersectionLine(plane.asVector(), facePlane(u.p0, u.p1, u.p2).asVector(), linePoint,
                    lineDirection))
                continue;
            const geF3v edges[3][2] = {{u.p0, u.p1}, {u.p0, u.p2}, {u.p1, u.p2}};
            for (const auto& edge : edges)
            {
                geF3v x;
                // The edge and the line both lie in U's plane, so unless parallel they meet, and x
                // is where the edge's line passes through T's plane.
                if (!nearestOnEdgeLine(edge[0], edge[1], linePoint, lineDirection, x))
                    continue;
                // Strictly inside the edge, and in the strip beyond T's open edge.
                if (dot(x - edge[0], x - edge[1]) < 0.0f && sideC.value(x) > 0.0f && sideB.value(x) < 0.0f &&
                    sideA.value(x) < 0.0f)
                {
                    // The search ends at the first hit, so an open-edge record adds at most one
                    // pair, however many faces cross its strip.
                    m_badPairs.insert(m_badPairs.end(), {t.p0, t.p1, t.p2, u.p0, u.p1, u.p2});
                    return;
                }
            }
        }
}

void gaBoundaryFacePollutantTester::pairFace(std::int32_t pair, std::int32_t face, geF3v& p0, geF3v& p1, geF3v& p2) const
{
    // Pair 2, face 1 starts at corner 15. Nothing is checked here: pair must be below pairCount()
    // and face must be 0 or 1.
    const std::size_t first = 6 * static_cast<std::size_t>(pair) + 3 * static_cast<std::size_t>(face);
    p0 = m_badPairs[first];
    p1 = m_badPairs[first + 1];
    p2 = m_badPairs[first + 2];
}
