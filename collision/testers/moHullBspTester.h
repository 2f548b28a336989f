#pragma once
// The narrow phase of an object's hull against the solid space of the
// scenery's BSP tree. The bounding sphere picks the subtree to search, and
// the planes of that subtree near the hull are copied once per test for
// every walk (moBspNearTree); the bounding-box hull finds which of its faces touch solid space; those
// faces, clipped through the tree, pick the hull's vertices in solid space
// (point contacts on a plane found behind them, cached per vertex from one
// sub-step to the next) and the hull's edges that pass through it (edge
// contacts with the lines where solid planes meet). Every work object comes
// from the work pools, which the test recycles at its start and its end;
// the work lists own nothing. Main thread only.

#include "collision/bsp/moBspNearTree.h"

#include <cstdint>
#include <vector>

class enCollisionBody;
class enContactSink;
class moBspNode;
class moBspSplitNode;
class moClipPolygon;
class moConvexHull;
class moHullEdge;
class moHullFace;
class moHullInstance;
class moHullVertex;
struct geF3v;
struct moBspPlane;

class moHullBspTester
{
public:
    // Appends the pair's contacts; true when it appended any.
    bool test(moHullInstance& instance, moBspSplitNode& tree, enContactSink& contacts);

    // The pieces of the polygon that end in solid leaves, walking down from
    // the node. A failed split or a polygon lying in a node's plane gives
    // nothing.
    static void clipToSolid(const moBspNode* node, moClipPolygon* polygon, std::vector<moClipPolygon*>& out);
    // The face's ring as a clip polygon, clipped from the start node (the
    // root when null).
    static void clipFace(
        const moBspSplitNode& tree, const moBspNode* start, const moHullFace& face, std::vector<moClipPolygon*>& out);
    // Joins pieces a cut separated, until no pair joins; joined pieces
    // become null.
    static void mergePieces(std::vector<moClipPolygon*>& pieces);

private:
    void clearLists();
    // Hull vertices behind a piece's cut planes and hull edges that pass
    // through a piece.
    void collect(const std::vector<moClipPolygon*>& pieces, moConvexHull& hull);
    bool vertexContact(moHullVertex& vertex, moConvexHull& hull, moBspSplitNode& tree, enContactSink& contacts);
    // Fills the vertex's plane record from segment queries along its motion
    // or, failing those, from the nearest plane.
    void searchPlane(const geF3v& point, const geF3v& velocity, moHullVertex& vertex, moBspSplitNode& tree);
    bool edgeContacts(const moHullEdge& edge, moConvexHull& hull, moBspSplitNode& tree, const moBspNode* start,
        enContactSink& contacts);
    // The scenery's surface at the point, and the pair's values with it.
    static std::int32_t surfaceAt(moBspSplitNode& tree, const geF3v& point);
    static void surfaceValues(const enCollisionBody* body, std::int32_t surface, float& restitution, float& friction);

    std::vector<moHullFace*> m_touchedFaces;
    std::vector<moClipPolygon*> m_boxPieces;
    std::vector<moClipPolygon*> m_edgePieces;
    std::vector<moHullVertex*> m_inside;
    std::vector<moHullEdge*> m_crossing;
    std::vector<const moBspPlane*> m_planePairs;
    std::vector<moHullEdge*> m_lines;
    moBspNearTree m_near;
};
