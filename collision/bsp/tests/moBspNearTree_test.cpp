// The near tree of a sphere answers every walk of points, segments and
// polygons inside the sphere exactly as the whole tree does from the start
// node: the same inside tests, the same hits bit for bit, the same clipped
// pieces with the same cut planes, on random trees with missing children.
// The near trees a tree keeps for its segment queries answer as a fresh walk
// from the start node does, along a path and after jumps, and are made again
// when the sphere leaves them, the thickness changes or the start differs.
// A hull face clips to the same pieces as the polygon of its corners.

#include "collision/bsp/moBspNearTree.h"

#include "collision/bsp/moClipPolygon.h"
#include "collision/hulls/moHullEdge.h"
#include "collision/hulls/moHullFace.h"
#include "collision/hulls/moHullVertex.h"
#include "collision/testers/moHullBspTester.h"
#include "collision/testers/moWorkPools.h"
#include "collision/tests/moBspTestTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr int kNearTreeDepth = 11;
constexpr int kNearTreeNodes = 1 << (kNearTreeDepth + 1);
constexpr float kNearTreeWorld = 40.0f; // m, the half size of the planes' region
constexpr int kNearTreeSpheres = 60;
constexpr int kNearTreeProbes = 40;

class moBspNearTreeTest : public ::testing::Test
{
protected:
    moBspNearTreeTest() : random(20261216u)
    {
        tree.reservePlaneNodes(kNearTreeNodes);
        tree.reserveSolidLeaves(kNearTreeNodes);
        tree.reserveEmptyLeaves(kNearTreeNodes);
    }
    ~moBspNearTreeTest() override { moWorkPools::instance().recycleAll(); }

    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

    geF3v pointNear(const geF3v& centre, float radius)
    {
        for (;;)
        {
            const geF3v offset(uniform(-radius, radius), uniform(-radius, radius), uniform(-radius, radius));
            // Inside by a little, so rounding keeps the point in the sphere.
            if (offset.length() < radius * 0.999f)
                return centre + offset;
        }
    }

    moBspPlane randomPlane(std::int32_t faceId)
    {
        geF3v normal(uniform(-1.0f, 1.0f), uniform(-0.2f, 1.0f), uniform(-1.0f, 1.0f));
        normal = normal / normal.length();
        const geF3v through(uniform(-kNearTreeWorld, kNearTreeWorld), uniform(-5.0f, 5.0f),
                            uniform(-kNearTreeWorld, kNearTreeWorld));
        // Some planes without a face, as the builder's axis splits are.
        return moBspTest::plane(normal.x, normal.y, normal.z, -dot(normal, through), faceId % 5 == 0 ? -1 : faceId);
    }

    // Solid leaves only behind a plane (each with the given chance, else an
    // empty one), empty ones only in front; now and then a child is missing,
    // as in a half-made tree.
    moBspNode* grow(int depth, bool negativePlace, float solidShare)
    {
        if (depth == 0 || uniform(0.0f, 1.0f) < 0.08f)
        {
            if (uniform(0.0f, 1.0f) < 0.05f)
                return nullptr;
            if (negativePlace && uniform(0.0f, 1.0f) < solidShare)
                return tree.takeSolidLeaf();
            return tree.takeEmptyLeaf();
        }
        moBspPlaneNode* node = tree.takePlaneNode();
        node->setPlane(randomPlane(nextFace++));
        node->setNegativeChild(grow(depth - 1, true, solidShare));
        node->setPositiveChild(grow(depth - 1, false, solidShare));
        return node;
    }

    // With a smaller share of solid leaves, many parts of the tree hold
    // nothing solid.
    void growTree(float solidShare = 1.0f)
    {
        tree.setPlane(randomPlane(nextFace++));
        tree.setNegativeChild(grow(kNearTreeDepth, true, solidShare));
        tree.setPositiveChild(grow(kNearTreeDepth, false, solidShare));
    }

    // A sphere among the planes, its start node and its near tree.
    struct Sphere
    {
        geF3v centre;
        float radius;
        const moBspNode* start;
        const moBspNode* copy;
    };
    Sphere randomSphere(float largestRadius)
    {
        const geF3v centre(uniform(-kNearTreeWorld, kNearTreeWorld), uniform(-3.0f, 3.0f),
                           uniform(-kNearTreeWorld, kNearTreeWorld));
        const float radius = uniform(0.3f, largestRadius);
        const moBspNode* start = tree.enclosingNode(centre, radius);
        return {centre, radius, start, near.build(tree, start, centre, radius)};
    }

    moClipPolygon* triangle(const geF3v& a, const geF3v& b, const geF3v& c)
    {
        moWorkPools& pools = moWorkPools::instance();
        geF3v* corners[3] = {pools.points.acquire(), pools.points.acquire(), pools.points.acquire()};
        *corners[0] = a;
        *corners[1] = b;
        *corners[2] = c;
        moClipPolygon* polygon = pools.clipPolygons.acquire();
        for (int k = 0; k < 3; ++k)
        {
            moSegment* segment = pools.segments.acquire();
            segment->set(corners[k], corners[(k + 1) % 3]);
            polygon->appendSegment(segment);
        }
        return polygon;
    }

    // Each piece's corners and its segments' cut planes, as plain numbers.
    static std::vector<float> describe(const std::vector<moClipPolygon*>& pieces)
    {
        std::vector<float> values;
        for (const moClipPolygon* piece : pieces)
        {
            values.push_back(static_cast<float>(piece->segmentCount()));
            for (int k = 0; k < piece->segmentCount(); ++k)
            {
                const geF3v& corner = *piece->vertex(k);
                values.insert(values.end(), {corner.x, corner.y, corner.z});
                const moBspPlane* cut = piece->segments[static_cast<std::size_t>(k)]->cutPlane();
                if (cut)
                    values.insert(values.end(), {cut->normal.x, cut->normal.y, cut->normal.z, cut->distance,
                                                 static_cast<float>(cut->faceId)});
            }
        }
        return values;
    }

    static bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
    {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
    }

    // A depth-first record, negative child first, of the tree below the
    // node as its virtual accessors show it: each plane node's plane bits,
    // each leaf as its address, a missing child as null.
    static void record(const moBspNode* node, std::vector<std::uintptr_t>& out)
    {
        if (!node || node->leafKind() != moBspNode::kPlaneNode)
        {
            out.push_back(reinterpret_cast<std::uintptr_t>(node));
            return;
        }
        const moBspPlane& plane = *node->plane();
        for (const float value : {plane.normal.x, plane.normal.y, plane.normal.z, plane.distance})
        {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            out.push_back(bits);
        }
        out.push_back(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(plane.faceId)));
        record(node->negativeChild(), out);
        record(node->positiveChild(), out);
    }

    // The near tree of the sphere as a plain copy through the virtual
    // accessors makes it: planes passing clear of the sphere are skipped
    // for the child on its side, the rest copied in the same walk, and a
    // copied part without a solid leaf recorded as kHoldsNothing. True when
    // the part holds a solid leaf.
    static constexpr std::uintptr_t kHoldsNothing = 1;
    static bool recordNear(const moBspNode* node, const geF3v& centre, float reach, std::vector<std::uintptr_t>& out)
    {
        while (node && node->leafKind() == moBspNode::kPlaneNode)
        {
            const float s = node->plane()->signedDistance(centre);
            if (s >= reach)
                node = node->positiveChild();
            else if (s <= -reach)
                node = node->negativeChild();
            else
                break;
        }
        if (!node || node->leafKind() != moBspNode::kPlaneNode)
        {
            out.push_back(reinterpret_cast<std::uintptr_t>(node));
            return node && node->leafKind() == moBspNode::kSolidLeaf;
        }
        const std::size_t mark = out.size();
        std::vector<std::uintptr_t> plane;
        record(node, plane);
        out.insert(out.end(), plane.begin(), plane.begin() + 5);
        const bool negativeHolds = recordNear(node->negativeChild(), centre, reach, out);
        const bool positiveHolds = recordNear(node->positiveChild(), centre, reach, out);
        if (negativeHolds || positiveHolds)
            return true;
        out.resize(mark);
        out.push_back(kHoldsNothing);
        return false;
    }
    // The copy's record, with each empty leaf the near tree made (one not
    // among the tree's own leaves) as kHoldsNothing.
    void recordCopy(const moBspNode* node, std::vector<std::uintptr_t>& out) const
    {
        if (!node || node->leafKind() != moBspNode::kPlaneNode)
        {
            const bool made = node && node->leafKind() == moBspNode::kEmptyLeaf && !isLeafOf(&tree, node);
            out.push_back(made ? kHoldsNothing : reinterpret_cast<std::uintptr_t>(node));
            return;
        }
        std::vector<std::uintptr_t> plane;
        record(node, plane);
        out.insert(out.end(), plane.begin(), plane.begin() + 5);
        recordCopy(node->negativeChild(), out);
        recordCopy(node->positiveChild(), out);
    }
    static bool isLeafOf(const moBspNode* node, const moBspNode* leaf)
    {
        if (!node || node->leafKind() != moBspNode::kPlaneNode)
            return node == leaf;
        return isLeafOf(node->negativeChild(), leaf) || isLeafOf(node->positiveChild(), leaf);
    }

    void checkWalks(float solidShare);
    void checkClearJoins(float solidShare);

    moBspTest::StateGuard guard;
    std::mt19937 random;
    moBspTree tree;
    moBspNearTree near;
    std::int32_t nextFace = 0;
};
} // namespace

// Every walk inside a sphere, from its start node and from its near tree,
// on a tree grown with the given share of solid leaves behind planes.
void moBspNearTreeTest::checkWalks(float solidShare)
{
    growTree(solidShare);
    std::size_t fewest = static_cast<std::size_t>(kNearTreeNodes);
    std::size_t madeEmpty = 0;
    for (int sphere = 0; sphere < kNearTreeSpheres; ++sphere)
    {
        const auto [centre, radius, start, copy] = randomSphere(4.0f);
        SCOPED_TRACE("sphere " + std::to_string(sphere));
        fewest = std::min(fewest, near.nodeCount());
        madeEmpty += near.emptyCount();
        for (int probe = 0; probe < kNearTreeProbes; ++probe)
        {
            const geF3v a = pointNear(centre, radius);
            const geF3v b = pointNear(centre, radius);
            const geF3v c = pointNear(centre, radius);
            ASSERT_EQ(tree.isInside(start, a), tree.isInside(copy, a));

            const auto whole = moBspTest::query(tree, a, b, start);
            const auto fromNear = moBspTest::query(tree, a, b, copy);
            ASSERT_EQ(whole.has_value(), fromNear.has_value());
            if (whole)
            {
                const std::vector<float> left = {whole->point.x,  whole->point.y,  whole->point.z,
                                                 whole->normal.x, whole->normal.y, whole->normal.z};
                const std::vector<float> right = {fromNear->point.x,  fromNear->point.y,  fromNear->point.z,
                                                  fromNear->normal.x, fromNear->normal.y, fromNear->normal.z};
                EXPECT_TRUE(sameBits(left, right));
                EXPECT_EQ(whole->faceId, fromNear->faceId);
            }

            std::vector<moClipPolygon*> wholePieces, nearPieces;
            moHullBspTester::clipToSolid(start, triangle(a, b, c), wholePieces);
            moHullBspTester::clipToSolid(copy, triangle(a, b, c), nearPieces);
            ASSERT_TRUE(sameBits(describe(wholePieces), describe(nearPieces)));
            moWorkPools::instance().recycleAll();
        }
    }
    // Small spheres among planes spread over 80 m: some meet only a few.
    EXPECT_LT(fewest, static_cast<std::size_t>(kNearTreeDepth));
    // Where few places behind planes are solid, walks end in the near
    // tree's own empty leaves.
    if (solidShare < 1.0f)
    {
        EXPECT_GT(madeEmpty, 0u);
    }
}

TEST_F(moBspNearTreeTest, WalksInsideTheSphereEndAsTheWholeTreesWalksDo)
{
    checkWalks(1.0f);
}

TEST_F(moBspNearTreeTest, WalksEndAsTheWholeTreesWalksDoWherePartsHoldNothingSolid)
{
    checkWalks(0.4f);
}

TEST_F(moBspNearTreeTest, AHullFaceClipsAsItsPolygonDoesWhereverItsSphereLies)
{
    // The face's clip passes planes clear of the face's sphere without
    // classifying its corners: it must end in the same pieces, cut planes and
    // all, as the clip that classifies at every plane, for faces small and
    // large, near planes and across them, from the whole tree and a near one.
    growTree();
    moWorkPools& pools = moWorkPools::instance();
    for (int sphere = 0; sphere < kNearTreeSpheres; ++sphere)
    {
        const auto [centre, radius, start, copy] = randomSphere(8.0f);
        SCOPED_TRACE("sphere " + std::to_string(sphere));
        for (int probe = 0; probe < kNearTreeProbes; ++probe)
        {
            const geF3v corners[3] = {pointNear(centre, radius), pointNear(centre, radius), pointNear(centre, radius)};
            moHullVertex* vertices[3];
            for (int k = 0; k < 3; ++k)
            {
                geF3v* at = pools.points.acquire();
                *at = corners[k];
                vertices[k] = pools.vertices.acquire();
                vertices[k]->position = at;
            }
            moHullFace* face = pools.faces.acquire();
            for (int k = 0; k < 3; ++k)
            {
                moHullEdge* edge = pools.edges.acquire();
                edge->set(vertices[k], vertices[(k + 1) % 3]);
                face->addEdge(edge);
            }
            for (const moBspNode* from : {start, copy})
            {
                std::vector<moClipPolygon*> classified, faced;
                moHullBspTester::clipToSolid(from, triangle(corners[0], corners[1], corners[2]), classified);
                moHullBspTester::clipFace(tree, from, *face, faced);
                ASSERT_TRUE(sameBits(describe(classified), describe(faced)));
            }
            pools.recycleAll();
        }
    }
}

// The hull test passes by a box edge whose corners reached one empty leaf
// clear of every plane's thickness: the leaf must answer as the inside test
// does, and no segment between two such points may enter the solid, from the
// whole tree or a near one. Points near a plane of the start are not clear.
void moBspNearTreeTest::checkClearJoins(float solidShare)
{
    growTree(solidShare);
    int joined = 0;
    for (int sphere = 0; sphere < kNearTreeSpheres; ++sphere)
    {
        const auto [centre, radius, start, copy] = randomSphere(4.0f);
        SCOPED_TRACE("sphere " + std::to_string(sphere));
        for (const moBspNode* from : {start, copy})
        {
            std::vector<std::pair<geF3v, const moBspNode*>> clearPoints;
            for (int probe = 0; probe < kNearTreeProbes; ++probe)
            {
                const geF3v point = pointNear(centre, radius);
                bool clear = false;
                const moBspNode* leaf = tree.leafOf(from, point, clear);
                ASSERT_EQ(leaf && leaf->isInside(point), tree.isInside(from, point));
                if (clear && leaf && leaf->leafKind() == moBspNode::kEmptyLeaf)
                    clearPoints.emplace_back(point, leaf);
                if (from->splits())
                {
                    const moBspPlane& plane = *from->plane();
                    const geF3v onPlane = point - plane.normal * plane.signedDistance(point);
                    tree.leafOf(from, onPlane, clear);
                    EXPECT_FALSE(clear);
                }
            }
            for (const auto& [a, leafA] : clearPoints)
                for (const auto& [b, leafB] : clearPoints)
                    if (leafA == leafB)
                    {
                        ++joined;
                        ASSERT_FALSE(moBspTest::query(tree, a, b, from).has_value());
                    }
        }
    }
    EXPECT_GT(joined, kNearTreeSpheres);
}

TEST_F(moBspNearTreeTest, PointsClearOfEveryPlaneInOneEmptyLeafJoinWithoutAnEntry)
{
    checkClearJoins(1.0f);
}

TEST_F(moBspNearTreeTest, PointsInOneLeafMadeForAPartHoldingNothingJoinWithoutAnEntry)
{
    // The near tree's own empty leaves stand for whole parts of the tree:
    // two clear points in one must still have nothing solid between them.
    checkClearJoins(0.4f);
}

TEST_F(moBspNearTreeTest, AHalfMadeRootAndAMissingChildAnswerNothing)
{
    // A root without both children stays the start: it answers nothing.
    tree.setPlane(moBspTest::plane(0, 1, 0, 0, 0));
    tree.setNegativeChild(tree.takeSolidLeaf());
    const geF3v below(0.0f, -10.0f, 0.0f);
    EXPECT_EQ(near.build(tree, &tree, below, 1.0f), &tree);
    EXPECT_FALSE(tree.isInside(&tree, below));

    // Behind the floor the child is missing: far below it, nothing is solid,
    // though the start node is not null (a null start would mean the root).
    moBspTree other;
    other.reservePlaneNodes(1);
    other.reserveEmptyLeaves(1);
    other.reserveSolidLeaves(1);
    moBspPlaneNode* floor = other.takePlaneNode();
    floor->setPlane(moBspTest::plane(0, 1, 0, 0, 1));
    floor->setPositiveChild(other.takeEmptyLeaf());
    other.setPlane(moBspTest::plane(1, 0, 0, 100, 2)); // x > -100: the floor's side
    other.setNegativeChild(other.takeSolidLeaf());
    other.setPositiveChild(floor);
    const moBspNode* start = other.enclosingNode(below, 1.0f);
    const moBspNode* copy = near.build(other, start, below, 1.0f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(other.isInside(start, below), other.isInside(copy, below));
    EXPECT_FALSE(other.isInside(copy, below));
    EXPECT_FALSE(moBspTest::query(other, below, below + geF3v(0.5f, 0.0f, 0.0f), copy).has_value());
}

TEST_F(moBspNearTreeTest, KeptNearTreesAnswerAsTheStartNodeAlongAPathAndAfterJumps)
{
    growTree();
    constexpr int kSteps = 240;
    constexpr int kStepsPerJump = 40;
    constexpr float kProbeRadius = 2.0f;   // m, a car's wheel probes
    constexpr float kPadding = 2.0f;       // m
    const geF3v heading = geF3v(0.6f, 0.0f, 0.8f) * 0.25f; // m a step
    geF3v centre;
    for (int step = 0; step < kSteps; ++step)
    {
        if (step % kStepsPerJump == 0)
            centre = geF3v(uniform(-kNearTreeWorld, kNearTreeWorld), uniform(-3.0f, 3.0f),
                           uniform(-kNearTreeWorld, kNearTreeWorld));
        centre = centre + heading;
        SCOPED_TRACE("step " + std::to_string(step));
        const moBspNode* start = step % 2 ? tree.enclosingNode(centre, kProbeRadius) : nullptr;
        const moBspNode* kept = tree.nearStart(start, centre, kProbeRadius, kPadding);
        for (int probe = 0; probe < 4; ++probe)
        {
            const geF3v a = pointNear(centre, kProbeRadius);
            const geF3v b = pointNear(centre, kProbeRadius);
            ASSERT_EQ(tree.isInside(start, a), tree.isInside(kept, a));
            moBspHitRecord whole, fromKept;
            ASSERT_EQ(tree.boundaryQuery(start, true, a, b, whole), tree.boundaryQuery(kept, true, a, b, fromKept));
            const std::vector<float> left = {whole.point.x,  whole.point.y,  whole.point.z,
                                             whole.normal.x, whole.normal.y, whole.normal.z};
            const std::vector<float> right = {fromKept.point.x,  fromKept.point.y,  fromKept.point.z,
                                              fromKept.normal.x, fromKept.normal.y, fromKept.normal.z};
            EXPECT_TRUE(sameBits(left, right));
            EXPECT_EQ(whole.faceId, fromKept.faceId);
        }
    }
    // Two starts each way, a jump now and then, a new tree every few steps.
    EXPECT_GE(tree.nearTreeBuilds(), static_cast<std::size_t>(2 * kSteps / kStepsPerJump));
    EXPECT_LT(tree.nearTreeBuilds(), static_cast<std::size_t>(kSteps / 2));
}

TEST_F(moBspNearTreeTest, ASphereGoingOnOneWayIsHeldLongerByTreesMadeAheadOfIt)
{
    growTree();
    constexpr int kSteps = 160;
    constexpr float kProbeRadius = 2.0f; // m
    constexpr float kPadding = 2.0f;     // m
    constexpr float kStep = 0.25f;       // m
    const geF3v heading(0.6f, 0.0f, 0.8f);
    geF3v centre(-30.0f, 0.0f, -30.0f);
    for (int step = 0; step < kSteps; ++step)
    {
        centre = centre + heading * kStep;
        SCOPED_TRACE("step " + std::to_string(step));
        const moBspNode* kept = tree.nearStart(nullptr, centre, kProbeRadius, kPadding);
        for (int probe = 0; probe < 4; ++probe)
        {
            const geF3v a = pointNear(centre, kProbeRadius);
            const geF3v b = pointNear(centre, kProbeRadius);
            moBspHitRecord whole, fromKept;
            ASSERT_EQ(tree.boundaryQuery(nullptr, true, a, b, whole), tree.boundaryQuery(kept, true, a, b, fromKept));
            EXPECT_EQ(whole.point, fromKept.point);
            EXPECT_EQ(whole.normal, fromKept.normal);
            EXPECT_EQ(whole.faceId, fromKept.faceId);
        }
    }
    // Centred on the sphere that asks, a tree would hold it for the padding
    // (8 steps, 20 trees); made up to 0.8 of the padding ahead, for at most
    // 1.8 paddings.
    const auto centredBuilds = static_cast<std::size_t>(kSteps * kStep / kPadding);
    EXPECT_LE(tree.nearTreeBuilds(), centredBuilds * 3 / 4);
    EXPECT_GE(tree.nearTreeBuilds(), static_cast<std::size_t>(kSteps * kStep / (1.8f * kPadding)));
}

TEST_F(moBspNearTreeTest, AKeptNearTreeIsNotTakenForAnotherPlaceThicknessOrStart)
{
    // Solid below the floor y = 0; a sphere high above it keeps no plane.
    tree.setPlane(moBspTest::plane(0, 1, 0, 0, 7));
    moBspNode* solid = tree.takeSolidLeaf();
    tree.setNegativeChild(solid);
    tree.setPositiveChild(tree.takeEmptyLeaf());
    const geF3v high(0.0f, 10.0f, 0.0f);
    const moBspNode* above = tree.nearStart(nullptr, high, 1.0f, 1.0f);
    EXPECT_FALSE(tree.isInside(above, high));
    EXPECT_EQ(tree.nearStart(nullptr, high + geF3v(0.5f, 0.0f, 0.0f), 1.0f, 1.0f), above) << "inside: kept";

    struct Case
    {
        const char* name;
        float thickness;
        const moBspNode* start;
        geF3v centre;
        geF3v a, b; // a segment in the sphere
    };
    const Case cases[] = {
        // The ray down to below the floor lies outside the kept sphere.
        {"another place", moPlaneThickness::get(), nullptr, {0.0f, 0.0f, 0.0f}, {0, 0.5f, 0}, {0, -0.5f, 0}},
        // Within the new thickness of the floor, a point is in the solid.
        {"a thicker plane", 9.5f, nullptr, high, high - geF3v(0.0f, 0.8f, 0.0f), high},
        // Walks from the solid leaf are all inside.
        {"another start", moPlaneThickness::get(), solid, high, high, high + geF3v(0.0f, 0.5f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        moPlaneThickness::set(c.thickness);
        const moBspNode* kept = tree.nearStart(c.start, c.centre, 1.0f, 1.0f);
        EXPECT_EQ(tree.isInside(c.start, c.a), tree.isInside(kept, c.a));
        moBspHitRecord whole, fromKept;
        EXPECT_EQ(tree.boundaryQuery(c.start, true, c.a, c.b, whole),
                  tree.boundaryQuery(kept, true, c.a, c.b, fromKept));
        EXPECT_EQ(whole.faceId, fromKept.faceId);
        EXPECT_EQ(whole.point, fromKept.point);
    }
}

TEST_F(moBspNearTreeTest, TheCopyHoldsTheNearPlanesNodeForNodeWithTheOriginalLeaves)
{
    // Half the tree's places behind a plane hold an empty leaf, so that many
    // parts of the copy hold nothing solid and become one empty leaf each.
    growTree(0.5f);
    std::size_t madeEmpty = 0;
    for (int sphere = 0; sphere < kNearTreeSpheres; ++sphere)
    {
        const geF3v centre(uniform(-kNearTreeWorld, kNearTreeWorld), uniform(-3.0f, 3.0f),
                           uniform(-kNearTreeWorld, kNearTreeWorld));
        const float radius = uniform(0.3f, 6.0f);
        SCOPED_TRACE("sphere " + std::to_string(sphere));
        // Every other sphere from the root, the rest from their enclosing node.
        const moBspNode* start = sphere % 2 ? tree.enclosingNode(centre, radius) : &tree;
        const moBspNode* copy = near.build(tree, start, centre, radius);
        std::vector<std::uintptr_t> expected, made;
        recordNear(start, centre, radius + moPlaneThickness::get() + moBspNearTree::kMargin, expected);
        // A walk that ends at a missing child answers as an empty leaf.
        if (expected == std::vector<std::uintptr_t>{0})
        {
            EXPECT_EQ(copy->leafKind(), moBspNode::kEmptyLeaf);
            continue;
        }
        recordCopy(copy, made);
        ASSERT_EQ(expected, made);
        madeEmpty += near.emptyCount();
    }
    // One sphere in six or so meets such a part.
    EXPECT_GE(madeEmpty, static_cast<std::size_t>(kNearTreeSpheres / 6));
}
