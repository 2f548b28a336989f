/*
 * Tests the egg cursor and its holder against a list registered with the real list manager. The
 * fixture creates that list, opens the holder and points its cursor at the list; tests then add
 * eggs, call rebuild and look at the resulting entities. A controller registered with the
 * behaviour list records the parameters it was given, which makes the output of buildEntities
 * visible. Teardown removes the list and the entities, but the registered prototype stays for the
 * next test.
 */
#include "editor/cursor/enCursorEgg.h"
#include "editor/cursor/wsEggCursorHolder.h"

#include "behaviours/screen/aiBasic2DCursor.h"
#include "behaviours/screen/aiEn2dController.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enAIList.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"

#include <gtest/gtest.h>

// Stands in for the race's editor controllers: keeps what it was told.
class enCursorEggTestController : public enAI
{
public:
    // The cursor's prefix joined to "TestPaceAI", so a slot with that name leads to this
    // controller.
    static constexpr const char* kClassName = "EditControllerTestPaceAI";
    enCursorEggTestController() : enAI(enName(kClassName)) {}
    std::unique_ptr<enAI> create() const override { return std::make_unique<enCursorEggTestController>(); }
    void readParams(enEntity*, const enXmlElement& params) override
    {
        const enParamNode node(&params);
        node.getString("eggListName", listName);
        node.getString("eggName", eggName);
        node.getInt("aiSlot", slot);
        node.getFloat("Gap", gap);
    }
    enName listName;
    enName eggName;
    // Not a valid slot number, so a controller that was never told its slot differs from one told
    // slot 0.
    std::int32_t slot = -1;
    float gap = 0.0f;
};

class enCursorEggTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test while the prototype outlives them, so it is registered only
        // the first time.
        if (!enAIList::instance().find(enName(enCursorEggTestController::kClassName)))
            enAIList::instance().registerPrototype(std::make_unique<enCursorEggTestController>());
        list = enEggListManager::instance().createList(enName("CursorEggTestList"));
        holder.open();
        cursor = holder.cursor();
        cursor->setListName(enName("CursorEggTestList"));
    }
    void TearDown() override
    {
        // Also runs after a test that has closed the holder itself, so close has to accept a
        // holder that is already closed.
        holder.close();
        enEggListManager::instance().deleteList(enName("CursorEggTestList"));
        enEntityManager::instance().clear();
    }

    // Tests go on using the returned reference after adding further eggs, so they rely on the list
    // not moving the eggs it holds.
    enEgg& addEgg(const char* name, const geF3v& position)
    {
        enEgg& egg = *enEgg::constructInList(*list);
        egg.name = enName(name);
        egg.modelName3d = enName("models/box");
        egg.matrix3d.setPosition(position);
        return egg;
    }
    // The order matters: building reads the selection to choose the 2d mode, and it drops the old
    // entities without killing them, so both steps come before it. Loading last puts the
    // path-normalised model names in place.
    void rebuild(const std::vector<std::uint8_t>& selection)
    {
        cursor->setSelection(selection);
        cursor->killEntities();
        cursor->buildEntities();
        cursor->loadFromEggs();
    }
    template <class T>
    T* behaviour(int entity, int slot)
    {
        // Null both for an empty slot and for a behaviour of another type. The entity index is not
        // checked, so a test must know that the entity exists.
        return dynamic_cast<T*>(cursor->entities()[static_cast<std::size_t>(entity)]->getAI(slot));
    }

    // The entity's controller in the slot was told its egg in this list, the
    // slot and the egg's own gap.
    void expectToldOf(int entity, int slot, const char* egg, float gap)
    {
        auto* controller = behaviour<enCursorEggTestController>(entity, slot);
        // Stops this helper before the null pointer is used; the calling test itself carries on.
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->listName, enName("CursorEggTestList"));
        EXPECT_EQ(controller->eggName, enName(egg));
        EXPECT_EQ(controller->slot, slot);
        EXPECT_EQ(controller->gap, gap);
    }

    enEggList* list = nullptr;
    wsEggCursorHolder holder;
    enCursorEgg* cursor = nullptr;
};

TEST_F(enCursorEggTest, HolderMakesOneNamedCursorEntityWithA2dPart)
{
    // SetUp has already opened the holder, so this is a second open, which must still leave one
    // usable cursor entity.
    holder.open();
    ASSERT_TRUE(holder.isOpen());
    enEntity& entity = *holder.entity();
    EXPECT_EQ(entity.getName(), enName("enCursorEgg"));
    EXPECT_EQ(entity.getAI(0), holder.cursor());
    EXPECT_EQ(holder.cursor()->getSwitchPath(), enName("Editing/Eggs"));
    ASSERT_NE(entity.get2d(), nullptr);
    EXPECT_NE(entity.get2d()->drawMode, en2d::kDrawIn3d);
    EXPECT_EQ(entity.get2d()->flags, en2d::kVisible | en2d::kInterpolated);
    holder.close();
    EXPECT_FALSE(holder.isOpen());
    // The entity is read after the close, so this relies on killing to mark it and not free it at
    // once.
    EXPECT_TRUE(entity.isKilled());
}

TEST_F(enCursorEggTest, EachEggGivesAnEntityAndItsEditControllers)
{
    enEgg& pace = addEgg("Pace1", {1.0f, 2.0f, 3.0f});
    pace.slots[1].name = enName("TestPaceAI");
    auto params = std::make_unique<enXmlElement>(enName("TestPaceAI"));
    enParamNode(params.get()).setFloat("Gap", 2.5f);
    pace.slots[1].setParams(std::move(params));
    pace.slots[2].name = enName("testPaceAI"); // another case: no controller
    addEgg("Plain", {4.0f, 5.0f, 6.0f});
    rebuild({0, 0});

    // Fatal, because the lines below index into the entities.
    ASSERT_EQ(cursor->entities().size(), 2u);
    const enEntity& first = *cursor->entities()[0];
    EXPECT_EQ(first.getName(), enName("Pace1"));
    enName model;
    model.setFromPath("models/box"); // the display takes the path-normalised model
    EXPECT_EQ(first.get3d().getModelName(), model);
    EXPECT_EQ(first.get3d().transform, pace.matrix3d);
    expectToldOf(0, 1, "Pace1", 2.5f);
    EXPECT_EQ(first.getAI(2), nullptr);
    // The egg's own element is not changed by the controller's extra keys.
    enName written;
    // The keys go into a new element built by controllerParams, so the egg's own must not have
    // gained an eggName.
    EXPECT_FALSE(enParamNode(pace.slots[1].getParams()).getString("eggName", written));
    EXPECT_TRUE(cursor->entitiesBuilt());
}

// An egg copied from another list, its element still holding the keys that
// named where it came from: its controller is told this egg, not that one.
TEST_F(enCursorEggTest, TheControllerIsToldThisEggWhateverItsElementHeld)
{
    enEgg& pace = addEgg("Pace2", {1.0f, 2.0f, 3.0f});
    pace.slots[2].name = enName("TestPaceAI");
    auto params = std::make_unique<enXmlElement>(enName("TestPaceAI"));
    enParamNode copied(params.get());
    // All three values differ from the expected ones (slot 1 here, slot 2 for the egg), so reading
    // any old key fails the test. Gap has no new value in front of it and must come through as
    // 1.5.
    copied.setString("eggListName", enName("AnotherList"));
    copied.setString("eggName", enName("Pace9"));
    copied.setInt("aiSlot", 1);
    copied.setFloat("Gap", 1.5f);
    pace.slots[2].setParams(std::move(params));
    rebuild({0});

    expectToldOf(0, 2, "Pace2", 1.5f);
}

TEST_F(enCursorEggTest, En2dEggsGetADefaultControllerInThe2dMode)
{
    enEgg& egg = addEgg("Sign", {});
    egg.use2d = 1;
    egg.imageBank2d = enName("Sprites/signs");
    egg.imageIndex2d = 4;
    // Set before the rebuild, since the mode is read while the entities are built. The egg's slots
    // stay empty, so the controller keeps its defaults.
    cursor->setEditMode(1);
    rebuild({0});
    auto* controller = behaviour<aiEn2dController>(0, 0);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->string, enName("Default"));
    EXPECT_EQ(controller->scale, 1.0f);
    EXPECT_FALSE(controller->useText);
    const en2d& part = *cursor->entities()[0]->get2d();
    EXPECT_EQ(part.getRuns().back().imageBank, enName("Sprites/signs"));
    // rebuild appends the code once when building and again when loading, so a count of one shows
    // that loading cleared the text in between.
    ASSERT_EQ(part.getRuns().back().codes.size(), 1u);
    EXPECT_EQ(part.getRuns().back().codes[0], 4);
}

TEST_F(enCursorEggTest, Draw2dEggsGetThePixelCursorScaledBySlotOr320)
{
    enEgg& plain = addEgg("Flat", {});
    plain.flags3d |= enEgg::kDraw2d;
    enEgg& scaled = addEgg("Scaled", {});
    scaled.flags3d |= enEgg::kDraw2d;
    // This slot has a name but no element, so the scan has to go past it to the Scale in slot 2.
    scaled.slots[0].name = enName("SomeAI");
    scaled.slots[2].name = enName("OtherAI");
    auto params = std::make_unique<enXmlElement>(enName("OtherAI"));
    enParamNode(params.get()).setFloat("Scale", 50.0f);
    scaled.slots[2].setParams(std::move(params));
    rebuild({0, 0});
    ASSERT_NE(behaviour<aiBasic2DCursor>(0, 0), nullptr);
    EXPECT_EQ(behaviour<aiBasic2DCursor>(0, 0)->scale, 320.0f);
    ASSERT_NE(behaviour<aiBasic2DCursor>(1, 0), nullptr);
    EXPECT_EQ(behaviour<aiBasic2DCursor>(1, 0)->scale, 50.0f);
}

TEST_F(enCursorEggTest, TheFirstSelectedEggChoosesThePixelMode)
{
    addEgg("Solid", {});
    enEgg& flat = addEgg("Flat", {});
    flat.flags3d |= enEgg::kDraw2d;
    // Only the second egg is selected, so its flag turns the 2d mode on. With both selected, as
    // below, the first egg decides and the mode goes off.
    rebuild({0, 1});
    EXPECT_EQ(holder.entity()->get3d().draw2d, 1);
    rebuild({1, 1});
    EXPECT_EQ(holder.entity()->get3d().draw2d, 0);
}

TEST_F(enCursorEggTest, StoringMovesTheEggButNotItsHatchedEntity)
{
    enEgg& egg = addEgg("Mover", {1.0f, 0.0f, 0.0f});
    // Hatched while the egg is still at x = 1, which is where this entity must stay after the
    // store.
    enEntity* hatched = egg.hatch();
    egg.setEntity(hatched);
    rebuild({1});
    cursor->entities()[0]->get3d().transform.setPosition({9.0f, 8.0f, 7.0f});
    cursor->storeToEggs();
    EXPECT_EQ(egg.matrix3d.position(), (geF3v{9.0f, 8.0f, 7.0f}));
    EXPECT_EQ(hatched->get3d().transform.position(), (geF3v{1.0f, 0.0f, 0.0f}));
}

TEST_F(enCursorEggTest, WithoutTheListNothingHappens)
{
    addEgg("Lost", {});
    cursor->setListName(enName("CursorEggTestMissing"));
    // The missing name is set before anything has been built, so the build returns early with no
    // entities and the built flag unset.
    rebuild({1});
    EXPECT_TRUE(cursor->entities().empty());
    EXPECT_FALSE(cursor->entitiesBuilt());
    // These last two calls have no expectations of their own; the test passes if they return
    // without using the null list.
    cursor->storeToEggs();
    cursor->lookAtEgg(0, 0);
}
