// The draw order: placement by draw priority when entities arrive, one
// bubble pass per step, a full sort after a scene load, per-camera lists,
// the draw walk and the dump.

#include "framework/entities/enEntitySorter.h"
#include "framework/scene/enSceneListenerList.h"

#include "core/tests/enLogCapture.h"
#include "framework/tests/enEntityTestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace
{

// Checks in which order the sorter keeps and draws entities. Each camera has its own list: a new
// entity is placed by draw priority, then a tick makes one bubble pass over the lists in use, so
// that higher priorities and, among equals, farther entities move to the front. When the sorter is
// marked dirty, as after a scene load, the tick sorts in full. makeAt puts an entity on the x
// axis, so that the size of x is its distance from a camera at the origin, and order() reads a
// list back. DrawRecorder takes the renderer's place and keeps its calls.
class DrawRecorder : public enHardware
{
public:
    void setCamera(enCamera* camera) override { cameras.push_back(camera); }
    void drawEntity(enEntity* entity, bool firstView) override
    {
        drawn.push_back(entity);
        flags.push_back(firstView);
    }
    std::vector<enCamera*> cameras;
    std::vector<enEntity*> drawn;
    std::vector<bool> flags;
};

class enEntitySorterTest : public EntityTest
{
protected:
    // An entity at (x, 0, 0) with the draw priority.
    enEntity* makeAt(float x, std::int8_t drawPriority = enEntity::kDefaultPriority)
    {
        enEntity* entity = new enEntity;
        entity->setDrawPriority(drawPriority);
        entity->get3d().transform.setPosition({x, 0.0f, 0.0f});
        return entity;
    }

    std::vector<enEntity*> order(int camera) const
    {
        std::vector<enEntity*> entities;
        const enEntityLink& head = sorter.getList(camera);
        for (const enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
            entities.push_back(link->getOwner());
        return entities;
    }

    enEntitySorter& sorter = enEntityManager::instance().getSorter();
};

using Order = std::vector<enEntity*>;

TEST_F(enEntitySorterTest, AddPlacesByDrawPriorityInEveryList)
{
    enEntity* a = makeAt(0.0f);
    enEntity* b = makeAt(0.0f);
    manager.tick();
    enEntity* high = makeAt(0.0f, 6);
    // An entity of equal priority goes behind those already there, so equal follows a and b. The
    // distances are all 0 and give the pass nothing to reorder.
    enEntity* equal = makeAt(0.0f, 3);
    enEntity* middle = makeAt(0.0f, 4);
    enEntity* low = makeAt(0.0f, 0);
    manager.tick();

    for (int camera = 0; camera < enEntitySorter::kListCount; ++camera)
    {
        SCOPED_TRACE(camera);
        EXPECT_EQ(order(camera), (Order{high, middle, a, b, equal, low}));
    }
}

TEST_F(enEntitySorterTest, OnePassTurnsANearFarPairIntoFarNear)
{
    enEntity* near = makeAt(1.0f);
    enEntity* far = makeAt(10.0f);
    // One tick takes both entities in, near before far, and then makes the pass, so the swap shows
    // after a single tick.
    manager.tick();
    EXPECT_EQ(order(0), (Order{far, near}));
}

TEST_F(enEntitySorterTest, AFarEntityMovesForwardOnePlacePerPass)
{
    // With distances 1, 2, 3, 4 the first pass carries d1 past each neighbour to the tail. The
    // second carries d2 past d3 and d4 and stops at d1, and the third swaps d3 and d4.
    enEntity* d1 = makeAt(1.0f);
    enEntity* d2 = makeAt(-2.0f);
    enEntity* d3 = makeAt(3.0f);
    enEntity* d4 = makeAt(-4.0f);
    manager.tick();
    // The nearest sinks to the tail in one pass.
    EXPECT_EQ(order(0), (Order{d2, d3, d4, d1}));
    manager.tick();
    EXPECT_EQ(order(0), (Order{d3, d4, d2, d1}));
    manager.tick();
    EXPECT_EQ(order(0), (Order{d4, d3, d2, d1}));
}

TEST_F(enEntitySorterTest, EqualPriorityAndDistanceKeepTheirOrderInThePass)
{
    // All three are 5 away in different directions. Swapping on a tie would make them change
    // places from tick to tick.
    enEntity* first = makeAt(5.0f);
    enEntity* second = makeAt(-5.0f);
    enEntity* third = makeAt(0.0f, 3);
    third->get3d().transform.setPosition({0.0f, 5.0f, 0.0f});
    manager.tick();
    manager.tick();
    EXPECT_EQ(order(0), (Order{first, second, third}));
}

TEST_F(enEntitySorterTest, PriorityOutranksDistanceInThePass)
{
    // The add already puts nearHigh in front; the passes must not let the distance of 100 against
    // 1 undo that.
    enEntity* farLow = makeAt(100.0f, 2);
    enEntity* nearHigh = makeAt(1.0f, 5);
    manager.tick();
    manager.tick();
    EXPECT_EQ(order(0), (Order{nearHigh, farLow}));
}

TEST_F(enEntitySorterTest, PassMeasuresToThe2dPartWhenThereIsOne)
{
    enEntity* far3dNear2d = makeAt(50.0f);
    far3dNear2d->set2d(std::make_unique<en2d>());
    // The 3D part is 50 away but the 2D part just 1, and the pass goes by the 1, which puts the
    // entity behind middle at 10.
    far3dNear2d->get2d()->matrix.setPosition({1.0f, 0.0f, 0.0f});
    enEntity* middle = makeAt(10.0f);
    manager.tick();
    EXPECT_EQ(order(0), (Order{middle, far3dNear2d}));
}

TEST_F(enEntitySorterTest, FullSortAfterASceneLoadThenPasses)
{
    enEntity* d1 = makeAt(1.0f);
    enEntity* d2 = makeAt(2.0f);
    enEntity* d3 = makeAt(3.0f);
    enEntity* d4 = makeAt(4.0f, 4);
    enEntity* d5 = makeAt(5.0f);
    manager.tick();
    // The notification marks the sorter dirty; the sort itself waits for the next tick, which
    // clears the mark.
    enSceneListenerList::instance().notifyLoaded(enName("DataScene/Test.xml"));
    EXPECT_TRUE(sorter.isDirty());
    manager.tick();
    EXPECT_FALSE(sorter.isDirty());
    EXPECT_EQ(order(0), (Order{d4, d5, d3, d2, d1}));

    // Reverse the distances: a pass moves the far ones forward one place only.
    d1->get3d().transform.setPosition({30.0f, 0.0f, 0.0f});
    d2->get3d().transform.setPosition({20.0f, 0.0f, 0.0f});
    d3->get3d().transform.setPosition({10.0f, 0.0f, 0.0f});
    d5->get3d().transform.setPosition({0.0f, 0.0f, 0.0f});
    manager.tick();
    // A full sort would give d4, d1, d2, d3, d5. The single pass carries d5, now at distance 0,
    // from second place to the tail; d4 stays in front by its priority.
    EXPECT_EQ(order(0), (Order{d4, d3, d2, d1, d5}));
}

TEST_F(enEntitySorterTest, FullSortMeasuresToThe3dPart)
{
    enEntity* far3dNear2d = makeAt(50.0f);
    far3dNear2d->set2d(std::make_unique<en2d>());
    enEntity* middle = makeAt(10.0f);
    manager.tick(); // the pass puts the 2D-near entity behind
    sorter.setDirty();
    manager.tick();
    // The full sort takes the 3D distance, 50 against 10, and so reverses what the pass made of
    // the 2D distance.
    EXPECT_EQ(order(0), (Order{far3dNear2d, middle}));
}

TEST_F(enEntitySorterTest, OnlyTheListsOfCamerasInUseAreSorted)
{
    // Seen from x = -100 the entity at x = 10 is the farther one too.
    for (int camera = 1; camera < enCameraManager::kCameraCount; ++camera)
        enCameraManager::instance().getCamera(camera).current.setPosition({-100.0f, 0.0f, 0.0f});
    enEntity* near0 = makeAt(1.0f);
    enEntity* far0 = makeAt(10.0f);
    manager.tick();
    manager.tick();
    EXPECT_EQ(order(0), (Order{far0, near0}));
    // These lists still hold the order of arrival, though a pass from x = -100, with distances 101
    // and 110, would have swapped the two.
    for (int camera = 1; camera < enCameraManager::kCameraCount; ++camera)
        EXPECT_EQ(order(camera), (Order{near0, far0})) << camera;

    enCameraManager::instance().setCamerasInUse(2);
    manager.tick();
    // With two cameras in use, lists 0 and 1 are sorted; 2 and 3 stay as they were.
    EXPECT_EQ(order(1), (Order{far0, near0}));
    EXPECT_EQ(order(2), (Order{near0, far0}));
    EXPECT_EQ(order(3), (Order{near0, far0}));
}

TEST_F(enEntitySorterTest, DrawViewDrawsTheListOfThatCameraWithoutKilledEntities)
{
    DrawRecorder renderer;
    enHardwareServices::instance().install(&renderer, nullptr);
    enEntity* near = makeAt(1.0f);
    enEntity* killed = makeAt(5.0f);
    enEntity* far = makeAt(10.0f);
    manager.tick();
    killed->kill();

    sorter.drawView(2, false);
    sorter.drawView(0, true);
    EXPECT_EQ(renderer.cameras, (std::vector<enCamera*>{&enCameraManager::instance().getCamera(2),
                                    &enCameraManager::instance().getCamera(0)}));
    // List 2 has not been sorted and gives near, far; list 0 gives far, near. A kill takes the
    // entity off list 0 alone, so the draw walk itself has to pass over it in list 2.
    EXPECT_EQ(renderer.drawn, (Order{near, far, far, near}));
    EXPECT_EQ(renderer.flags, (std::vector<bool>{false, false, true, true}));
}

TEST_F(enEntitySorterTest, DumpListsCameraZero)
{
    enEntity* entity = makeAt(1.5f, 5);
    entity->setName(enName("rock"));
    entity->setGroup(7);
    enEntity* unnamed = makeAt(0.0f, 2);
    manager.tick();

    enLogCapture log;
    sorter.dump();
    char expected[256];
    std::snprintf(expected, sizeof expected,
        "enEntitySorter:\n"
        "  Entity [%p] Name [rock] DrawPriority [5] Group [7] Pos [1.500000 0.000000 0.000000]\n"
        "  Entity [%p] Name [Null] DrawPriority [2] Group [-1] Pos [0.000000 0.000000 0.000000]\n",
        static_cast<void*>(entity), static_cast<void*>(unnamed));
    EXPECT_EQ(log.text(), expected);
}

} // namespace

// A scene load adds its entities as one batch; each must land exactly where
// one add at a time would put it, also behind entities whose priority changed
// after they were placed (the list is then not in priority order).
TEST_F(enEntitySorterTest, ABatchOfAddsPlacesLikeSingleAdds)
{
    constexpr int kPlaced = 40;
    constexpr int kAdded = 120;
    // Runs the same scenario with or without the batch calls. The seed starts at 17 each time, so
    // both runs draw the same priorities and differ just in the way of adding.
    const auto build = [&](bool batch) {
        std::uint32_t seed = 17;
        const auto randomPriority = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<std::int8_t>((seed >> 16) % 7);
        };
        std::vector<enEntity*> entities;
        for (int i = 0; i < kPlaced; ++i)
        {
            entities.push_back(makeAt(float(i), randomPriority()));
            // The entities are added by hand and no tick runs, so no pass can change the placement
            // under test.
            sorter.add(*entities.back());
        }
        for (int i = 0; i < kPlaced; i += 3)
            entities[std::size_t(i)]->setDrawPriority(randomPriority());
        if (batch)
            sorter.beginAdding();
        for (int i = 0; i < kAdded; ++i)
        {
            entities.push_back(makeAt(float(i), randomPriority()));
            // This hits i = 0, 37, 74 and 111. These four stay out of the list of camera 0, hence
            // the 4 subtracted below: 156 entities there against 160 in the others.
            if (i % 37 == 0)
                entities.back()->kill(); // its first link is on the kill list
            sorter.add(*entities.back());
        }
        if (batch)
            sorter.endAdding();

        // The orders are kept as indices into entities, since addresses can differ between the two
        // runs.
        std::vector<std::vector<std::size_t>> orders;
        for (int camera = 0; camera < enEntitySorter::kListCount; ++camera)
        {
            orders.emplace_back();
            for (enEntity* entity : order(camera))
                orders.back().push_back(std::size_t(std::find(entities.begin(), entities.end(), entity) - entities.begin()));
        }
        // Gives the next run empty lists to start from; the orders must be read before this.
        resetWorld();
        return orders;
    };

    const auto single = build(false);
    const auto batched = build(true);
    ASSERT_EQ(single.size(), batched.size());
    for (std::size_t camera = 0; camera < single.size(); ++camera)
    {
        SCOPED_TRACE(camera);
        EXPECT_EQ(single[camera].size(), camera == 0 ? std::size_t(kPlaced + kAdded - 4) : std::size_t(kPlaced + kAdded));
        EXPECT_EQ(batched[camera], single[camera]);
    }
}

TEST_F(enEntitySorterTest, FullSortKeepsTheOrderOfAStableSortByPriorityThenDistance)
{
    // Few positions and priorities, so that most entities tie with others,
    // and distances a unit of their last place apart; the extreme priorities;
    // an infinite distance; and a NaN, which the compare orders as it may.
    constexpr int kEntities = 600;
    struct Case
    {
        const char* name;
        bool withInfinity;
        bool withNaN;
    };
    for (const Case& test : {Case{"numbers", false, false}, Case{"infinity", true, false}, Case{"NaN", false, true}})
    {
        SCOPED_TRACE(test.name);
        std::uint32_t seed = 5;
        const auto next = [&seed](std::uint32_t range) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 16) % range;
        };
        constexpr std::int8_t kPriorities[] = {-128, -1, 0, 1, 3, 127};
        for (int i = 0; i < kEntities; ++i)
        {
            // Near the root of 2, the squares of neighbouring floats lie one
            // or two units of their last place apart.
            const float x = next(2) == 0 ? float(next(9)) - 4.0f : 1.4142135f + float(next(16)) * 1.2e-7f;
            // There are at most 9 + 16 = 25 positions and 6 priorities, so 600 entities share no
            // more than 150 combinations and ties are certain. Whole numbers such as 3 and -3 tie
            // as well.
            makeAt(x, kPriorities[next(6)]);
        }
        if (test.withInfinity)
            makeAt(std::numeric_limits<float>::infinity(), 0);
        if (test.withNaN)
            makeAt(std::numeric_limits<float>::quiet_NaN(), 0);
        manager.tick();

        // A stable sort leaves ties in the order it finds them, so the expected order starts from
        // the list as the first tick left it, the same list the full sort starts from.
        std::vector<enEntity*> expected = order(0);
        const geF3v eye = enCameraManager::instance().getCamera(0).current.position();
        const auto distance = [&](const enEntity* entity) {
            return (entity->get3d().getMatrix().position() - eye).lengthSquared();
        };
        std::stable_sort(expected.begin(), expected.end(), [&](const enEntity* a, const enEntity* b) {
            const float da = distance(a);
            const float db = distance(b);
            // Both compares are strict, so entities equal in priority and squared distance count
            // as a tie and keep their order.
            return a->getDrawPriority() > b->getDrawPriority() ||
                   (a->getDrawPriority() == b->getDrawPriority() && da > db);
        });
        sorter.setDirty();
        manager.tick();
        EXPECT_EQ(order(0), expected);
        resetWorld();
    }
}
