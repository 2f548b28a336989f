#pragma once
// Builds a convex hull with explicit topology from a cloud of points: every
// supporting plane through three points, the lines where planes meet cut
// down to edges, their ends merged into vertices, each face's ring ordered
// and fanned into triangles. Brute force, for the few points of a collision
// part; one process-wide thickness is every tolerance.

#include "collision/hulls/moHullEdge.h"
#include "collision/hulls/moHullFace.h"
#include "collision/hulls/moHullVertex.h"
#include "collision/primitives/moSharedList.h"

#include <memory>
#include <vector>

class moHullKernel
{
public:
    static constexpr float kInitialThickness = 0.0005f;
    static float thickness();
    static void setThickness(float value);

    // The made hull elements; owned here until a hull takes them.
    struct Result
    {
        std::vector<std::unique_ptr<moHullVertex>> vertices;
        std::vector<std::unique_ptr<moHullEdge>> edges;
        std::vector<std::unique_ptr<moHullFace>> faces;
    };

    // Runs on the local points of the list's first set; the list then holds
    // the output set (the hull's corners and triangles) in its place.
    void build(moSharedList& list);
    Result& result() { return m_result; }
    const std::shared_ptr<moPointSet>& pointSet() const { return m_pointSet; }
    void release();

    geF3v centre() const { return m_centre; }
    float sphereRadius() const { return m_radius; }

    struct FaceRecord
    {
        geF3v normal;
        float offset = 0.0f;
        int index = -1;
        std::vector<int> edges;
        std::vector<int> vertices;
    };
    struct EdgeRecord
    {
        geF3v direction;
        geF3v linePoint;
        geF3v a;
        geF3v b;
        std::vector<int> faces;
        std::vector<int> vertices;
        int index = -1;
    };
    struct VertexRecord
    {
        geF3v position;
        int index = -1;
    };

    // The ring steps on their own, so a hand-made face list can be run
    // through them.
    std::vector<FaceRecord>& faceRecords() { return m_faces; }
    std::vector<EdgeRecord>& edgeRecords() { return m_edges; }
    std::vector<VertexRecord>& vertexRecords() { return m_vertices; }
    void orderFaces();
    void makePointSet();
    void makeElements();

private:
    std::vector<geF3v> mergePoints(const moPointSet& input) const;
    void findCentre(const std::vector<geF3v>& points);
    void findFaces(const std::vector<geF3v>& points);
    void findEdges();
    bool cutLine(const FaceRecord& first, const FaceRecord& second, EdgeRecord& edge) const;
    void findVertices();
    int takeVertex(const geF3v& point);
    void orderFace(FaceRecord& face) const;
    void linkFaces();

    geF3v m_centre;
    float m_radius = 0.0f;
    std::vector<FaceRecord> m_faces;
    std::vector<EdgeRecord> m_edges;
    std::vector<VertexRecord> m_vertices;
    Result m_result;
    std::shared_ptr<moPointSet> m_pointSet;
};
