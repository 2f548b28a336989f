/*
 * Checks that marker entities and the marker list stay in step through the cursor that a
 * wsMarkerCursorHolder opens. The fixture makes an empty list, opens the holder and gives the
 * list's name to the cursor; tests fill the list through add, and buildEntities makes one entity
 * per marker. From there storeToItems carries entity changes into the markers and loadFromItems
 * carries marker changes into the entities, pairing the two by index. The marker, entity and
 * camera managers are shared singletons, so the fixture clears the first two around a test.
 */
#include "editor/cursor/enCursor.h"
#include "editor/cursor/wsMarkerCursorHolder.h"

#include "core/broker/enBroker.h"
#include "core/graphics/enCameraManager.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"

#include <gtest/gtest.h>

namespace
{

constexpr const char* kMarkerCursorTestList = "MarkerCursorTestList";

class enCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager outlives each test, so markers left by an earlier one would otherwise still
        // be there.
        enMarkerManager::instance().clear();
        list = enMarkerManager::instance().createList(enName(kMarkerCursorTestList));
        holder.open();
        cursor = holder.cursor();
        cursor->setListName(enName(kMarkerCursorTestList));
    }
    void TearDown() override
    {
        // The holder closes first, while the entity it has to kill is still known to the manager.
        holder.close();
        enMarkerManager::instance().clear();
        enEntityManager::instance().clear();
    }

    // Returns the element read back from the end of the list, not the local marker, which is gone
    // on return.
    enMarker& add(const char* type, const geF3v& position)
    {
        enMarker marker;
        marker.type = enName(type);
        marker.setDirection({1.0f, 0.0f, 0.0f});
        marker.setPosition(position);
        list->append(marker);
        return list->get(list->getCount() - 1);
    }

    enMarkerList* list = nullptr;
    wsMarkerCursorHolder holder;
    enCursor* cursor = nullptr;
};

TEST_F(enCursorTest, HolderPutsTheCursorOnItsOwnEntity)
{
    EXPECT_TRUE(holder.isOpen());
    ASSERT_NE(holder.entity(), nullptr);
    EXPECT_EQ(holder.entity()->getName(), enName("enCursor"));
    EXPECT_EQ(holder.entity()->getAI(0), cursor);
    EXPECT_EQ(cursor->getSwitchPath(), enName("Editing/Markers"));
    EXPECT_EQ(cursor->getCursorEntity(), holder.entity());
    // Kept because the holder gives up its cursor on close; killing only marks the entity, so it
    // can still be asked afterwards.
    enEntity* entity = holder.entity();
    holder.open(); // a second open makes nothing new
    EXPECT_EQ(holder.entity(), entity);
    holder.close();
    EXPECT_FALSE(holder.isOpen());
    EXPECT_TRUE(entity->isKilled());
    EXPECT_EQ(holder.cursor(), nullptr);
}

TEST_F(enCursorTest, OneUnfreezableEntityPerMarkerWithItsTypeAsModel)
{
    add("markers\\arrow", {1.0f, 2.0f, 3.0f});
    add("no\\such\\model", {4.0f, 5.0f, 6.0f}); // still gets its entity
    cursor->buildEntities();
    ASSERT_EQ(cursor->entities().size(), 2u);
    EXPECT_TRUE(cursor->entitiesBuilt());
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        // Entity i stands for marker i; the copying in both directions relies on this order.
        const enEntity& entity = *cursor->entities()[static_cast<std::size_t>(i)];
        EXPECT_FALSE(entity.isFreezable());
        EXPECT_EQ(entity.get3d().getModelName(), list->get(i).type);
        EXPECT_EQ(entity.get3d().transform, list->get(i).transform);
    }
}

TEST_F(enCursorTest, MovedEntitiesAndTypesGoBackIntoTheMarkers)
{
    add("markers\\arrow", {1.0f, 2.0f, 3.0f});
    add("markers\\cone", {4.0f, 5.0f, 6.0f});
    cursor->buildEntities();
    en3d& moved = cursor->entities()[1]->get3d();
    moved.transform.setPosition({7.0f, 8.0f, 9.0f});
    moved.setModelName(enName("markers\\flag"));
    list->erase(0); // fewer markers than entities: only shared indices are copied
    // Marker 0 is now the former cone at 4, 5, 6. Entity 0 is still the arrow, so storing writes
    // the arrow and 1, 2, 3 over it, and entity 1, which has no marker left, is skipped.
    cursor->storeToItems();
    ASSERT_EQ(list->getCount(), 1);
    EXPECT_EQ(list->get(0).getPosition(), geF3v(1.0f, 2.0f, 3.0f)); // took entity 0, which did not move
    EXPECT_EQ(list->get(0).type, enName("markers\\arrow"));

    list->get(0).setPosition(-1.0f, -2.0f, -3.0f);
    list->get(0).type = enName("markers\\cone");
    // The same limit holds the other way: entity 0 takes marker 0, while entity 1 has no marker
    // and keeps 7, 8, 9.
    cursor->loadFromItems();
    EXPECT_EQ(cursor->entities()[0]->get3d().transform.position(), geF3v(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(cursor->entities()[0]->get3d().getModelName(), enName("markers\\cone"));
    EXPECT_EQ(cursor->entities()[1]->get3d().transform.position(), geF3v(7.0f, 8.0f, 9.0f));
}

TEST_F(enCursorTest, LookingAtAMarkerPutsTheCameraBesideIt)
{
    add("markers\\arrow", {1.0f, 2.0f, 3.0f});
    add("markers\\arrow", {10.0f, 0.0f, -4.0f});
    enCamera& camera = enCameraManager::instance().getCamera(0);
    // The view comes first and the item index second, so z becomes -4 + 10 = 6 beside the second
    // marker.
    cursor->lookAtItem(2, 1); // front to back: 10 along z
    EXPECT_EQ(camera.current.position(), geF3v(10.0f, 0.0f, 6.0f));
    EXPECT_EQ(holder.entity()->get3d().transform.position(), geF3v(10.0f, 0.0f, -4.0f));

    const geF44m before = camera.current;
    cursor->lookAtItem(0, 5); // past the end
    EXPECT_EQ(camera.current, before);
    // Erased from the back so that index 0 stays valid; after that even index 0 is past the end.
    list->erase(1);
    list->erase(0);
    cursor->lookAtItem(0, 0); // an empty list leaves the camera
    EXPECT_EQ(camera.current, before);
}

TEST_F(enCursorTest, NoListMeansNoEntitiesAndNoChange)
{
    add("markers\\arrow", {1.0f, 2.0f, 3.0f});
    cursor->buildEntities();
    // The old entities go first, so the empty result below can only come from the missing list.
    cursor->killEntities();
    cursor->setListName(enName("MarkerCursorTestMissing"));
    cursor->buildEntities();
    EXPECT_TRUE(cursor->entities().empty());
    // With no list under that name both copies have to do nothing, and the marker in the first
    // list keeps its position.
    cursor->storeToItems();
    cursor->loadFromItems();
    EXPECT_EQ(list->get(0).getPosition(), geF3v(1.0f, 2.0f, 3.0f));
}

} // namespace
