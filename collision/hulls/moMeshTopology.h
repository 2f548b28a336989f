#pragma once
// Turns a soup of triangles into a half-edge mesh: welds corners within a
// tolerance, drops triangles the weld made degenerate, links consistently
// wound neighbours and reports the isolated groups and their open loops.
// A developer tool for the BSP testers; main thread only.

#include "collision/hulls/moHalfEdge.h"
#include "collision/hulls/moTopologyResult.h"
#include "collision/primitives/moVertexRef.h"
#include "core/geometry/geF3v.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace collisionTopology
{
class moMeshTopology
{
public:
    void setTolerance(float tolerance) { m_tolerance = tolerance; }

    // Index of the new triangle's first half-edge.
    int32_t addFace(const moVertexRef& a, const moVertexRef& b, const moVertexRef& c, int32_t attribute);
    int32_t addFace(const geF3v& a, const geF3v& b, const geF3v& c, int32_t attribute);

    void compile();
    std::vector<std::vector<int32_t>> findGroups();
    void analyse(moTopologyResult& result);
    void removeFace(int32_t face);

    int32_t faceCount() const { return m_count / 3; }
    int32_t link(int32_t halfEdge) const { return edge(halfEdge).link; }
    int32_t handle(int32_t halfEdge) const { return edge(halfEdge).vertex.handle(); }
    geF3v position(int32_t halfEdge) const { return edge(halfEdge).vertex.position(); }
    int32_t attribute(int32_t face) const { return m_attributes[static_cast<size_t>(face) * 3]; }
    size_t capacity() const { return m_edges.size(); }

    static int32_t next(int32_t h) { return h / 3 * 3 + (h % 3 + 1) % 3; }
    static int32_t prev(int32_t h) { return h / 3 * 3 + (h % 3 + 2) % 3; }

private:
    int32_t allocateFace();
    void weld();
    void removeDegenerateFaces();
    void linkAdjacentFaces();
    void linkEdges(int32_t fi, int32_t fj);
    std::vector<std::vector<moTopologyFace>> findLoops(const std::vector<int32_t>& group);
    moTopologyFace faceRecord(int32_t face) const;
    moTopologyFace loopRecord(int32_t halfEdge) const;

    moHalfEdge& edge(int32_t h) { return m_edges[static_cast<size_t>(h)]; }
    const moHalfEdge& edge(int32_t h) const { return m_edges[static_cast<size_t>(h)]; }

    std::vector<moHalfEdge> m_edges;
    std::vector<int32_t> m_attributes; // per half-edge slot; a triangle's at 3f
    int32_t m_count = 0;               // half-edges in use, a multiple of 3
    std::deque<int32_t> m_queue;
    float m_tolerance = 0.0f; // world units
};
}
