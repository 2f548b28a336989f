// The collision work pools hand out recycled objects first, reset as each
// kind needs, and keep what a kind's reset leaves alone.

#include "collision/testers/moWorkPools.h"

#include <gtest/gtest.h>

namespace
{

// The pools are one shared instance, so they are emptied before and after each test: elements an
// earlier test left in use would change which object the next acquire hands out.
class WorkPoolsTest : public testing::Test
{
protected:
    void SetUp() override { moWorkPools::instance().recycleAll(); }
    void TearDown() override { moWorkPools::instance().recycleAll(); }
};

TEST_F(WorkPoolsTest, RecyclingResetsSegmentsAndTheNextTakeReusesThem)
{
    moWorkPools& pools = moWorkPools::instance();
    geF3v* a = pools.points.acquire();
    geF3v* b = pools.points.acquire();
    *a = geF3v::zero;
    *b = {3, 0, 0};
    const moBspPlane plane{{1, 0, 0}, -3, 5};
    moSegment* first = pools.segments.acquire();
    moSegment* second = pools.segments.acquire();
    first->set(a, b, 77);
    first->planeB = &plane;
    second->source = first;

    // The test goes on holding its four pointers: recycling gives the objects back to their pools
    // without destroying them, so their fields can still be read.
    pools.recycleAll();
    EXPECT_EQ(pools.segments.inUseCount(), 0u);
    // The first taken in a pass comes back first.
    EXPECT_EQ(pools.segments.acquire(), first);
    EXPECT_EQ(pools.segments.acquire(), second);
    EXPECT_EQ(first->a, nullptr);
    EXPECT_EQ(first->b, nullptr);
    EXPECT_EQ(first->planeB, nullptr);
    // A segment's source goes back to the segment itself, not to null. The second one was pointed
    // at the first beforehand, so the check on it shows a real reset.
    EXPECT_EQ(first->source, first);
    EXPECT_EQ(second->source, second);
    // The tag is left for the next owner to set.
    EXPECT_EQ(first->tag, 77);
    // Points keep their value.
    EXPECT_EQ(pools.points.acquire(), a);
    // The second point taken is b, still with its value from before recycling: a taker has to
    // write a point before reading it.
    EXPECT_EQ(*pools.points.acquire(), (geF3v{3, 0, 0}));
}

TEST_F(WorkPoolsTest, EachHullElementKeepsOnlyWhatItsResetLeaves)
{
    moWorkPools& pools = moWorkPools::instance();
    geF3v corner{1, 0, 0}, other{0, 0, 0};
    moHullVertex* vertex = pools.vertices.acquire();
    vertex->position = &corner;
    vertex->side = 1;
    vertex->index = 4;
    vertex->work.id = 8;
    moHullVertex* end = pools.vertices.acquire();
    end->position = &other;
    moHullEdge* edge = pools.edges.acquire();
    edge->set(vertex, end);
    edge->save();
    edge->frontHalf = edge;
    edge->spare[0] = 6;
    edge->dirty = 1;
    moHullFace* face = pools.faces.acquire();
    face->addVertex(vertex);
    face->addEdge(edge);
    face->saveRings();
    face->planeVertices.assign(1, vertex);
    face->normal = {0, 1, 0};
    face->index = 2;
    face->area = 1.5f;
    face->dirty = 1;
    face->backPiece = face;
    edge->face1 = face;
    moBspPlane* plane = pools.planes.acquire();
    EXPECT_EQ(plane->faceId, -1);
    *plane = {{0, 1, 0}, 2, 11};

    // The elements are read below through their old pointers with no new acquire, so the resets
    // have to happen in recycleAll itself.
    pools.recycleAll();

    EXPECT_EQ(vertex->position, nullptr);
    EXPECT_EQ(vertex->side, -1);
    EXPECT_EQ(vertex->index, -1);
    EXPECT_EQ(vertex->work.id, -1);

    EXPECT_EQ(edge->a, nullptr);
    EXPECT_EQ(edge->face1, nullptr);
    EXPECT_EQ(edge->frontHalf, nullptr);
    EXPECT_EQ(edge->spare[0], 0);
    EXPECT_EQ(edge->dirty, 0);
    // The edge ran from (1, 0, 0) to (0, 0, 0), which gives direction (-1, 0, 0) and length 1.
    // Both outlive the reset, although the ends are null by now.
    EXPECT_EQ(edge->direction, (geF3v{-1, 0, 0}));
    EXPECT_EQ(edge->length, 1.0f);
    // The saved end is kept too, and points at a vertex that has itself been reset: it is compared
    // here, not followed.
    EXPECT_EQ(edge->savedA, vertex);

    EXPECT_TRUE(face->vertices.empty());
    EXPECT_TRUE(face->edges.empty());
    EXPECT_TRUE(face->savedVertices.empty());
    EXPECT_TRUE(face->savedEdges.empty());
    EXPECT_EQ(face->dirty, 0);
    EXPECT_EQ(face->backPiece, nullptr);
    EXPECT_EQ(face->normal, (geF3v{0, 1, 0}));
    EXPECT_EQ(face->index, 2);
    EXPECT_EQ(face->area, 1.5f);
    EXPECT_EQ(face->planeVertices.size(), 1u);

    EXPECT_EQ(plane->faceId, -1);
    EXPECT_EQ(plane->distance, 2.0f);
}

} // namespace
