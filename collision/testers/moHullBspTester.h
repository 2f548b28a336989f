#pragma once
// The narrow phase of an object's hull against the solid space of the
// scenery's BSP tree. The bounding sphere picks the subtree to search, and
// the planes of that subtree near the hull are copied for every walk
// (moBspNearTree): each hull keeps its copy, made for a sphere a little
// larger than its own, while the hull stays inside that sphere and the
// subtree is the same, which is over several sub-steps at speed; a walk
// inside a smaller sphere meets the same planes either way. The
// bounding-box hull finds which of its faces touch solid space (none where
// the whole box passes clear of every solid leaf); those faces, clipped
// through the tree, pick the hull's vertices in solid space
// (point contacts on a plane found behind them, cached per vertex from one
// sub-step to the next) and the hull's edges that pass through it (edge
// contacts with the lines where solid planes meet). A hull vertex at a box
// corner, bit for bit, and a hull edge the box walked the same way take the
// answers of the box's walks. Every work object comes
// from the work pools, which the test recycles at its start and its end;
// the work lists own nothing. Main thread only.

#include "collision/bsp/moBspNearTree.h"
#include "collision/bsp/moClearSphere.h"

#include <cstdint>
#include <memory>
#include <vector>

class enCollisionBody;
class enContactSink;
class enSurfaceTypeParser;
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

    // Drops every hull's near tree: call when trees or hull instances go
    // (the next test of each hull copies its planes again).
    void forgetNearTrees() { m_nearTrees.clear(); }
    // Near-tree copies made since the tester was made (for tests).
    std::size_t nearTreeBuilds() const { return m_nearBuilds; }
    // For tests: clip every touched face, as if more could always be kept;
    // and the touched faces left unclipped since the tester was made.
    void clipEveryFace(bool every) { m_clipEveryFace = every; }
    std::size_t facesLeftUnclipped() const { return m_facesLeft; }
    // For tests: walk the box's corners and edges also where the box meets
    // no solid leaf; and the tests that passed over them since the tester
    // was made.
    void walkEveryBox(bool every) { m_walkEveryBox = every; }
    std::size_t boxesClearOfSolid() const { return m_boxesClear; }
    // For tests: take the box's answers for the hull's vertices and edges at
    // its corners, or walk them too; and the tests that took them since the
    // tester was made.
    void takeBoxAnswers(bool take) { m_takeBoxAnswers = take; }
    std::size_t boxAnswersTaken() const { return m_boxAnswersTaken; }

private:
    // One hull's near tree and what it was made for.
    struct NearCache
    {
        const moHullInstance* instance = nullptr;
        const moBspSplitNode* tree = nullptr;
        const moBspNode* whole = nullptr;
        const moBspNode* start = nullptr;
        float thickness = 0.0f;
        geF3v lastCentre;
        moBspNearTree near;
        // By the hull's vertex index: the box corner it stood on last.
        std::vector<int> cornerGuesses;
    };
    NearCache& nearCacheOf(const moHullInstance& instance);
    // The start of the walks of a sphere inside the cached one, copying the
    // planes again for a larger sphere when it is not inside.
    const moBspNode* nearStart(
        NearCache& cache, const moBspSplitNode& tree, const moBspNode* whole, const geF3v& centre, float reach);

    // The clip, passing planes clear of the sphere around the polygon's
    // pieces.
    static void clipWithin(
        const moBspNode* node, moClipPolygon* polygon, const moClearSphere& sphere, std::vector<moClipPolygon*>& out);

    // A bounding box has eight corners; a hull with more walks them one by one.
    static constexpr int kMostBoxCorners = 8;
    // The box's corners, read once for the walks that compare all of them
    // with each plane; none (0) for a hull with more.
    static int cornersOf(moConvexHull& box, geF3v* corners);
    // Where the walks of the box's corners part below the start: down to
    // there every corner lies beyond the thickness on one side of each
    // plane, so each corner's walk and each box edge's walk takes the same
    // way uncut, and may start there instead.
    static const moBspNode* partingNode(
        const moBspSplitNode& tree, const moBspNode* start, const geF3v* corners, int count);
    // Whether the box may meet a solid leaf below the node: the box goes
    // down both sides of a plane unless every corner lies beyond the
    // thickness and a rounding margin on one side. Where it meets none, no
    // corner's walk ends in solid space and no edge's walk keeps a piece.
    static bool reachesSolid(const moBspNode* node, const geF3v* corners, int count);
    // Lists the hull faces along the box's edges that enter solid space or
    // end in it, walking the corners and edges from the parting node.
    void touchedByBox(moConvexHull& box, moBspSplitNode& tree, const moBspNode* parted);
    // Whether both ends of the edge are the hull's own vertices and reached
    // one empty leaf clear of every plane, as kept by vertex index in the
    // leaves (null where not): the edge's walk then goes there uncut and
    // enters nothing.
    static bool inOneEmptyLeaf(moConvexHull& hull, const std::vector<const moBspNode*>& leaves,
                               const moHullEdge& edge);
    // The end filters' answers for the hull's vertices at a box corner's
    // point bit for bit, from the box's walks, and the box edges' answers
    // by their corners; the guesses are the corners the hull's vertices
    // stood on in its last test.
    void takeBoxAnswers(
        moConvexHull& box, const geF3v* corners, int count, moConvexHull& hull, std::vector<int>& cornerGuesses);
    // The answer of the box edge walked from the corner at the hull edge's
    // start to the one at its end, or not asked.
    signed char boxEdgeAnswer(moConvexHull& hull, const moHullEdge& edge) const;

    // Whether an unlisted vertex or edge of the hull could pass the end
    // filters, so that clipping another face might list something kept.
    bool moreToKeep(moConvexHull& hull, moBspSplitNode& tree, const moBspNode* start);
    // The end filters' answers, each asked once a test: whether the vertex
    // lies inside solid space, and whether the edge of the index enters it.
    bool vertexInside(moConvexHull& hull, moBspSplitNode& tree, const moBspNode* start, const moHullVertex& vertex);
    bool edgeEnters(moConvexHull& hull, moBspSplitNode& tree, const moBspNode* start, std::size_t index);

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
    void surfaceValues(const enCollisionBody* body, std::int32_t surface, float& restitution, float& friction);

    // By box corner: the empty leaf it reached clear of every plane, or null.
    std::vector<const moBspNode*> m_boxLeaves;
    // By box edge: whether its walk entered solid space, or not walked; and
    // whether any edge was walked.
    std::vector<signed char> m_boxEdgeEnters;
    bool m_boxEdgesWalked = false;
    // By box corner pair (start, end): the answer of the box edge walked
    // from one to the other, or not asked; valid while taken in this test.
    signed char m_boxEdgeByCorners[kMostBoxCorners * kMostBoxCorners] = {};
    bool m_boxEdgesTaken = false;
    // By the hull's vertex index: the box corner at its point, or -1.
    std::vector<int> m_cornerOf;
    std::vector<moHullFace*> m_touchedFaces;
    std::vector<moClipPolygon*> m_boxPieces;
    std::vector<moClipPolygon*> m_edgePieces;
    std::vector<moHullVertex*> m_inside;
    std::vector<moHullEdge*> m_crossing;
    std::vector<std::size_t> m_crossingAt; // each crossing edge's index in the hull
    // By the hull's vertex and edge index: the filters' answers, or not asked.
    static constexpr signed char kNotAsked = -1;
    std::vector<signed char> m_vertexInside;
    std::vector<signed char> m_edgeEnters;
    // By the hull's vertex index: the empty leaf vertexInside's walk reached
    // clear of every plane, or null.
    std::vector<const moBspNode*> m_vertexLeaf;
    // Whether m_inside and m_crossing hold the hull's vertex and edge of each
    // index: collect asks for every one of them after every face.
    std::vector<char> m_insideListed;
    std::vector<char> m_crossingListed;
    // Where moreToKeep's scan stands: the vertices' indices, then the edges'
    // after them.
    std::size_t m_keepScan = 0;
    // The surface table, looked up at the first contact of a test: finding
    // it by name costs more than the rest of a contact's values.
    const enSurfaceTypeParser* m_surfaces = nullptr;
    bool m_surfacesFound = false;
    std::vector<const moBspPlane*> m_planePairs;
    std::vector<moHullEdge*> m_lines;
    std::vector<const moBspPlane*> m_cuts; // collect's face cuts of every piece
    std::vector<std::size_t> m_cutStarts;
    std::vector<std::unique_ptr<NearCache>> m_nearTrees;
    std::size_t m_nearBuilds = 0;
    bool m_clipEveryFace = false;
    std::size_t m_facesLeft = 0;
    bool m_walkEveryBox = false;
    bool m_takeBoxAnswers = true;
    std::size_t m_boxAnswersTaken = 0;
    std::size_t m_boxesClear = 0;
};
