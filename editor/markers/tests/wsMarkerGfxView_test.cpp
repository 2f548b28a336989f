/*
 * Checks which lines and triangles a view draws for a marker list in each mode, and how the holder
 * puts such a view on an entity. Every marker gets its own position, so the corners of a primitive
 * tell which markers it joins. The list, the primitives and the entity live in shared managers,
 * which the fixture empties around each test. A drawing test places a list, runs one update of a
 * new view and compares the primitives that this left behind.
 */
#include "editor/markers/wsMarkerGfxView.h"
#include "editor/markers/wsMarkerGfxViewHolder.h"

#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"

#include <gtest/gtest.h>

namespace
{

constexpr const char* kGfxViewTestList = "GfxViewTestList";

class wsMarkerGfxViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The managers outlive a single test, so they are emptied on both sides: before, against
        // leftovers of other tests, and after, so that nothing is passed on.
        enMarkerManager::instance().clear();
        enDebugPrimitives::instance().clear();
        m_entity = new enEntity; // the entity manager's from now on
    }
    void TearDown() override
    {
        enMarkerManager::instance().clear();
        enDebugPrimitives::instance().clear();
        enEntityManager::instance().clear();
    }

    // Marker i at (i, 2i, -i).
    static void placeGfxList(int count)
    {
        // The table test calls this again and again with the same name, so it counts on createList
        // giving an empty list each time. Otherwise a case with one marker would still see those
        // of the case before.
        enMarkerList* list = enMarkerManager::instance().createList(enName(kGfxViewTestList));
        for (int i = 0; i < count; ++i)
        {
            enMarker marker;
            marker.setPosition(static_cast<float>(i), 2.0f * static_cast<float>(i), -static_cast<float>(i));
            list->append(marker);
        }
    }
    static geF3v gfxPoint(int i)
    {
        return {static_cast<float>(i), 2.0f * static_cast<float>(i), -static_cast<float>(i)};
    }

    std::vector<enDebugPrimitive> draw(std::int32_t mode)
    {
        // Clearing first means that the result holds the primitives of this one update. It is
        // returned by value, so a later clear does not touch it.
        enDebugPrimitives::instance().clear();
        wsMarkerGfxView view;
        view.setList(enName(kGfxViewTestList));
        view.setMode(mode);
        view.update(*m_entity);
        return enDebugPrimitives::instance().getPrimitives();
    }

    enEntity* m_entity = nullptr;
};

TEST_F(wsMarkerGfxViewTest, DrawsEachModeFromTheMarkerPositions)
{
    struct Case
    {
        const char* name;
        std::int32_t mode;
        int markers;
        std::vector<std::vector<int>> shapes; // marker indices of each line or triangle
    };
    // Left-over markers are not drawn: seven markers make 7 / 3 = 2 triangles with marker 6
    // unused, or 7 / 4 = 1 quad with 4 to 6 unused. A quad is split along its diagonal from the
    // first to the third corner, giving 0, 1, 2 and 0, 2, 3.
    const Case cases[] = {
        {"closed line of two goes there and back", wsMarkerGfxView::kClosedLine, 2, {{0, 1}, {1, 0}}},
        {"closed line of one draws nothing", wsMarkerGfxView::kClosedLine, 1, {}},
        {"closed line of three", wsMarkerGfxView::kClosedLine, 3, {{0, 1}, {1, 2}, {2, 0}}},
        {"open line of three", wsMarkerGfxView::kOpenLine, 3, {{0, 1}, {1, 2}}},
        {"open line of one", wsMarkerGfxView::kOpenLine, 1, {}},
        {"triangles over seven", wsMarkerGfxView::kTriangles, 7, {{0, 1, 2}, {3, 4, 5}}},
        {"triangles over two", wsMarkerGfxView::kTriangles, 2, {}},
        {"quads over seven", wsMarkerGfxView::kQuads, 7, {{0, 1, 2}, {0, 2, 3}}},
        {"quads over eight", wsMarkerGfxView::kQuads, 8, {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}}},
        {"markers only", wsMarkerGfxView::kMarkersOnly, 5, {}},
        {"spline", wsMarkerGfxView::kSpline, 5, {}},
        {"area", wsMarkerGfxView::kArea, 5, {}},
        {"unknown mode", 42, 5, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeGfxList(c.markers);
        const std::vector<enDebugPrimitive> drawn = draw(c.mode);
        // This has to stop the test on a mismatch, because the loop below uses the index of a
        // drawn primitive to read the expected shapes.
        ASSERT_EQ(drawn.size(), c.shapes.size());
        for (std::size_t i = 0; i < drawn.size(); ++i)
        {
            const std::vector<int>& corners = c.shapes[i];
            // The number of corners decides what is expected: two mean an opaque red line, three a
            // half transparent white triangle.
            const bool line = corners.size() == 2;
            EXPECT_EQ(drawn[i].kind, line ? enDebugPrimitive::kLine3d : enDebugPrimitive::kTriangle3d);
            EXPECT_EQ(drawn[i].colour, line ? geF4v(1.0f, 0.0f, 0.0f, 1.0f) : geF4v(1.0f, 1.0f, 1.0f, 0.5f));
            EXPECT_EQ(drawn[i].reference, nullptr) << "world space";
            for (std::size_t k = 0; k < corners.size(); ++k)
                EXPECT_EQ(drawn[i].points[k], gfxPoint(corners[k]));
        }
    }
}

TEST_F(wsMarkerGfxViewTest, FollowsTheMarkersEveryStepAndNothingWithoutAList)
{
    placeGfxList(2);
    EXPECT_EQ(draw(wsMarkerGfxView::kOpenLine).size(), 1u);
    // The marker is changed in the manager and not through the view, so the new end point shows
    // that positions are read at each update.
    enMarkerManager::instance().getList(enName(kGfxViewTestList))->get(1).setPosition(5.0f, 5.0f, 5.0f);
    const std::vector<enDebugPrimitive> moved = draw(wsMarkerGfxView::kOpenLine);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].points[1], geF3v(5.0f, 5.0f, 5.0f));
    // The view still gets the name, which now leads to no list, and it must draw nothing.
    enMarkerManager::instance().deleteList(enName(kGfxViewTestList));
    EXPECT_TRUE(draw(wsMarkerGfxView::kClosedLine).empty());
}

TEST_F(wsMarkerGfxViewTest, HolderMakesAnInvisibleEntityWithTheView)
{
    wsMarkerGfxViewHolder holder;
    holder.open();
    ASSERT_TRUE(holder.isOpen());
    // The pointer is taken before close(), as the holder is expected to be closed when the killed
    // flag is read through it.
    enEntity* entity = holder.entity();
    EXPECT_EQ(entity->getName(), enName("enGfxView"));
    // The entity exists just to carry the view as its first AI, so it must not be drawn itself.
    EXPECT_EQ(entity->get3d().flags & en3d::kVisible, 0u);
    EXPECT_EQ(entity->getAI(0), holder.view());
    EXPECT_EQ(holder.view()->getClassName(), enName("wsMarkerGfxView"));
    EXPECT_EQ(holder.view()->getMode(), 0);
    EXPECT_NE(holder.view()->create(), nullptr);
    holder.close();
    EXPECT_TRUE(entity->isKilled());
    EXPECT_FALSE(holder.isOpen());
}

} // namespace
