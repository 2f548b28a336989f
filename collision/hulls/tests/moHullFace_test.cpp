// Face rings and planes: edits a pair test makes, the plane corners nearest
// an equilateral corner, the plane turned away from the interior, and point
// containment within the ring.

#include "collision/hulls/moHullEdge.h"
#include "collision/hulls/moHullFace.h"
#include "collision/hulls/moHullVertex.h"
#include "collision/primitives/moPlaneThickness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>

namespace
{

// A face over corners given by position; vertices and edges live here.
class FaceTest : public testing::Test
{
protected:
    // The thickness is global and decides the containment cases, so each test starts from the
    // initial value.
    void SetUp() override { moPlaneThickness::set(moPlaneThickness::kInitial); }

    moHullVertex* corner(const geF3v& position)
    {
        points.push_back(position);
        vertices.emplace_back(&points.back());
        return &vertices.back();
    }
    moHullEdge* edge(moHullVertex* a, moHullVertex* b)
    {
        edges.emplace_back(a, b);
        return &edges.back();
    }
    // The square [0, 1]² at z = 0 with its ring of edges.
    moHullFace& square()
    {
        for (const geF3v p : {geF3v{0, 0, 0}, geF3v{1, 0, 0}, geF3v{1, 1, 0}, geF3v{0, 1, 0}})
            face.addVertex(corner(p));
        for (std::size_t k = 0; k < 4; ++k)
            face.addEdge(edge(face.vertices[k], face.vertices[(k + 1) % 4]));
        face.planeVertices.assign(face.vertices.begin(), face.vertices.begin() + 3);
        // updatePlane leaves a face alone unless it is dirty. The inside point lies at z = -1, so
        // the normal becomes (0, 0, 1).
        face.dirty = 1;
        face.updatePlane({0.5f, 0.5f, -1.0f});
        return face;
    }

    // Vertices keep pointers to the points, and edges and faces keep pointers to the vertices, so
    // the elements must not move. Adding at the end of a deque leaves existing elements in place;
    // a growing vector would not.
    std::deque<geF3v> points;
    std::deque<moHullVertex> vertices;
    std::deque<moHullEdge> edges;
    moHullFace face;
};

// Vertices go in only between ring neighbours, named in either order. The pair v0 and v3 closes
// the ring, so wrap is appended; v0 and v2 are not neighbours and that corner is not taken.
TEST_F(FaceTest, RingEditsGoBetweenTheRightNeighboursOrNowhere)
{
    moHullFace& f = square();
    moHullVertex* v0 = f.vertices[0];
    moHullVertex* v1 = f.vertices[1];
    moHullVertex* v2 = f.vertices[2];
    moHullVertex* v3 = f.vertices[3];
    moHullVertex* wrap = corner({0, 0.5f, 0});
    moHullVertex* inner = corner({1, 0.5f, 0});
    f.insertVertexBetween(v0, v3, wrap); // last and first are neighbours
    f.insertVertexBetween(v2, v1, inner);
    f.insertVertexBetween(v0, v2, corner({9, 9, 9})); // not neighbours
    EXPECT_EQ(f.vertices, (std::vector<moHullVertex*>{v0, v1, inner, v2, v3, wrap}));

    moHullEdge* e01 = f.edges[0];
    moHullEdge* e12 = f.edges[1];
    moHullEdge* e23 = f.edges[2];
    moHullEdge* e30 = f.edges[3];
    moHullEdge* lower = edge(v1, inner);
    moHullEdge* upper = edge(inner, v2);
    // The two halves take the place of e12 in the order given, so the ring still runs v1, inner,
    // v2.
    f.replaceEdge(lower, upper, e12);
    f.replaceEdge(lower, upper, e12); // gone already: nothing
    EXPECT_EQ(f.edges, (std::vector<moHullEdge*>{e01, lower, upper, e23, e30}));

    // An edge from v0 fits between the last and the first edge: appended.
    moHullEdge* atStart = edge(v0, corner({-1, 0, 0}));
    f.insertEdge(atStart);
    // Edges e23 and e30 meet at v3, so this edge belongs between them, although v3 is its second
    // end.
    moHullEdge* atTop = edge(corner({5, 5, 5}), v3);
    f.insertEdge(atTop);
    f.insertEdge(edge(corner({7, 7, 7}), corner({8, 8, 8})));
    EXPECT_EQ(f.edges, (std::vector<moHullEdge*>{e01, lower, upper, e23, atTop, e30, atStart}));
    EXPECT_TRUE(f.hasEdge(atTop));
    EXPECT_TRUE(f.hasVertex(wrap));
}

TEST_F(FaceTest, SavedRingsComeBackWithWorkingFieldsCleared)
{
    moHullFace& f = square();
    const std::vector<moHullVertex*> ring = f.vertices;
    const std::vector<moHullEdge*> edgeRing = f.edges;
    f.saveRings();
    // Changed directly, not through the edit methods; the restore must still bring both rings back
    // and clear frontPiece.
    f.vertices.pop_back();
    f.edges.clear();
    f.frontPiece = &f;
    f.restoreRings();
    EXPECT_EQ(f.vertices, ring);
    EXPECT_EQ(f.edges, edgeRing);
    EXPECT_EQ(f.frontPiece, nullptr);
}

// Every edit method that changes a ring notes it, one that finds no place
// does not, and a save or restore clears the note; a noted edit comes back
// out at the next restore, twice in a row.
TEST_F(FaceTest, RingEditsAreNotedUntilTheNextSaveOrRestore)
{
    struct Case
    {
        const char* name;
        // The corners and edges are looked up when the edit runs, on the face passed in; new ones
        // go into the fixture, so they outlive the call.
        std::function<void(moHullFace&)> edit;
        bool changes;
    };
    const Case cases[] = {
        {"vertex added", [this](moHullFace& f) { f.addVertex(corner({2, 2, 0})); }, true},
        {"edge added", [this](moHullFace& f) { f.addEdge(edge(f.vertices[0], f.vertices[2])); }, true},
        {"edge replaced",
            [this](moHullFace& f) { f.replaceEdge(edge(f.vertices[0], f.vertices[2]), f.edges[1], f.edges[0]); },
            true},
        {"edge to replace absent",
            [this](moHullFace& f) {
                f.replaceEdge(f.edges[0], f.edges[1], edge(f.vertices[0], f.vertices[2]));
            },
            false},
        {"vertex between neighbours",
            [this](moHullFace& f) { f.insertVertexBetween(f.vertices[1], f.vertices[2], corner({1, 0.5f, 0})); },
            true},
        {"vertex between non-neighbours",
            [this](moHullFace& f) { f.insertVertexBetween(f.vertices[0], f.vertices[2], corner({9, 9, 9})); },
            false},
        {"edge inserted", [this](moHullFace& f) { f.insertEdge(edge(f.vertices[0], corner({-1, 0, 0}))); },
            true},
        {"edge with no place",
            [this](moHullFace& f) { f.insertEdge(edge(corner({7, 7, 7}), corner({8, 8, 8}))); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // square adds to the fixture's face, so without a new face the second case would start
        // with eight corners.
        face = moHullFace();
        moHullFace& f = square();
        EXPECT_TRUE(f.ringsChanged()); // built by edits, never saved
        f.saveRings();
        EXPECT_FALSE(f.ringsChanged());
        const std::vector<moHullVertex*> ring = f.vertices;
        const std::vector<moHullEdge*> edgeRing = f.edges;
        // The second round shows that a restore leaves the saved rings intact for the next one.
        for (int round = 0; round < 2; ++round)
        {
            c.edit(f);
            EXPECT_EQ(f.ringsChanged(), c.changes);
            // Checks the note against the rings themselves, so an edit that changed one without
            // noting it would fail.
            EXPECT_EQ(f.vertices != ring || f.edges != edgeRing, c.changes);
            f.restoreRings();
            EXPECT_FALSE(f.ringsChanged());
            EXPECT_EQ(f.vertices, ring);
            EXPECT_EQ(f.edges, edgeRing);
        }
    }
}

TEST_F(FaceTest, PlaneCornersNearestSixtyDegreesAndThePlaneTurnsAwayFromTheInside)
{
    moHullVertex* a = corner({0, 0, 0});
    moHullVertex* b = corner({1, 0, 0});
    // Sides of 1 and sqrt 3 at a right angle give 90 degrees at a, 60 at b and 30 at c.
    moHullVertex* c = corner({0, std::sqrt(3.0f), 0});
    for (moHullVertex* v : {a, b, c})
        face.addVertex(v);
    face.choosePlaneVertices();
    // The 60-degree corner is b's.
    EXPECT_EQ(face.planeVertices, (std::vector<moHullVertex*>{b, c, a}));

    face.updatePlane({0.3f, 0.3f, -1.0f});
    EXPECT_EQ(face.normal, geF3v{}) << "a clean face is not recomputed";
    face.dirty = 1;
    face.updatePlane({0.3f, 0.3f, -1.0f});
    EXPECT_EQ(face.normal, (geF3v{0, 0, 1}));
    // No new mark is needed: updatePlane leaves dirty set, and an inside point on the other side
    // turns the normal over.
    face.updatePlane({0.3f, 0.3f, 1.0f});
    EXPECT_EQ(face.normal, (geF3v{0, 0, -1}));
    EXPECT_EQ(face.distance, 0.0f);

    // Collinear corners give no plane, and nothing to turn.
    moHullFace line;
    for (const geF3v p : {geF3v{0, 0, 0}, geF3v{1, 0, 0}, geF3v{2, 0, 0}})
        line.addPlaneVertex(corner(p));
    // Arbitrary values, so that the zeros afterwards show the plane was overwritten.
    line.normal = {1, 1, 1};
    line.distance = 3.0f;
    line.dirty = 1;
    line.updatePlane({5, 5, 5});
    EXPECT_EQ(line.normal, geF3v::zero);
    EXPECT_EQ(line.distance, 0.0f);
}

// The ring's border counts as inside up to the thickness, so 1.00005 passes and 1.01 does not.
TEST_F(FaceTest, ContainsPointsOfThePlaneWithinTheRing)
{
    moHullFace& f = square();
    ASSERT_EQ(f.normal, (geF3v{0, 0, 1}));
    const struct
    {
        const char* name;
        geF3v point;
        bool inside;
    } cases[] = {
        {"middle", {0.5f, 0.5f, 0}, true},
        {"on an edge", {1.0f, 0.5f, 0}, true},
        {"within the thickness beyond an edge", {1.00005f, 0.5f, 0}, true},
        {"beyond an edge", {1.01f, 0.5f, 0}, false},
        {"beyond a corner", {-0.5f, -0.5f, 0}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.containsPoint(c.point), c.inside);
    }
    EXPECT_TRUE(f.isConvex());
    // Pulling a corner inwards past the diagonal makes a dart.
    *f.vertices[2]->position = {0.2f, 0.2f, 0};
    // Corner 2 at (0.2, 0.2) has x + y = 0.4, below the 1 of the diagonal from corner 1 to corner
    // 3, so the ring turns the other way there.
    EXPECT_FALSE(f.isConvex());
}

// firstSide gives the first side in ring order that is not 0, or 0 when the whole ring lies on the
// plane; straddles needs both signs. With 0, 0, -1, 1 the answers are -1 and true.
TEST_F(FaceTest, SidesOfTheRing)
{
    moHullFace& f = square();
    for (moHullVertex* v : f.vertices)
        v->side = 0;
    EXPECT_EQ(f.firstSide(), 0);
    EXPECT_FALSE(f.straddles());
    f.vertices[2]->side = -1;
    f.vertices[3]->side = 1;
    EXPECT_EQ(f.firstSide(), -1);
    EXPECT_TRUE(f.straddles());
}

} // namespace
