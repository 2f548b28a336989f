// Eggs and egg lists: construction into lists (and the refusal without one),
// reset and assign, hatching into entities, hatchAll's priority order, and
// the egg's reference to its entity once that entity is gone.

#include "framework/scene/enEgg.h"

#include "core/tests/enLogCapture.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/tests/enEggTestTools.h"

#include <gtest/gtest.h>

namespace
{

// Checks how eggs turn into entities by hatching real ones through the shared list manager and the
// entity manager. A test fills the public fields of eggs, on the stack or in a list, hatches them
// and reads back the entities. The Mover behaviour's journal records each start, so comparing it
// with a list of names checks both which eggs hatched and in what order. Entities outlive the call
// that made them: a kill only marks them, and later ticks or a clear of the manager delete them,
// which is when the egg's reference must go empty.
class enEggTest : public EggTest
{
protected:
    // Enough ticks for a killed entity to be deleted.
    void tickTwice()
    {
        manager.tick();
        manager.tick();
    }
};

TEST_F(enEggTest, DefaultEggWithoutAnyListIsRefusedWithALogLine)
{
    enLogCapture log;
    // The fixture has just cleared the manager, so no list exists; the refusal is a null result
    // plus one log line.
    EXPECT_EQ(enEgg::createInFirstList(), nullptr);
    EXPECT_EQ(log.text(), "enEgg: No egg list to add the egg to\n");

    // An egg on the stack belongs to no list, so making the model needs none. The log is cleared
    // so that the next comparison sees only the copy's own line.
    enEgg model;
    log.clear();
    EXPECT_EQ(enEgg::createCopyInFirstList(model), nullptr);
    EXPECT_EQ(log.text(), "enEgg: No egg list to add the egg to\n");
}

TEST_F(enEggTest, DefaultEggGoesToTheListWithTheLowestNameId)
{
    const enName low("EggTestFirstListLow");
    const enName high("EggTestFirstListHigh");
    // Ids follow the order in which names are first made, and the whole test rests on that, so it
    // is asserted. The lists are then created in the opposite order, high before low; otherwise
    // picking the first created list would pass as well.
    ASSERT_LT(low.getId(), high.getId());
    enEggList* highList = eggLists.createList(high);
    enEggList* lowList = eggLists.createList(low);

    enEgg* egg = enEgg::createInFirstList();
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(lowList->getCount(), 1);
    EXPECT_EQ(lowList->getEgg(0), egg);
    EXPECT_EQ(highList->getCount(), 0);
}

TEST_F(enEggTest, DefaultsAreThoseOfTheDataModel)
{
    const enEgg egg;
    EXPECT_EQ(egg.name.getId(), 0);
    EXPECT_EQ(egg.getEntity(), nullptr);
    EXPECT_EQ(egg.use2d, 0);
    // The flag bytes are compared whole, so a stray extra bit fails too: 0x22 is bits 1 and 5, and
    // 0x1C is bits 2, 3 and 4.
    EXPECT_EQ(egg.flags, 0x22);   // freezable, hitable
    EXPECT_EQ(egg.flags2d, 0x1C); // interpolated, visible, z-buffered
    EXPECT_EQ(egg.flags3d, 0x1C);
    EXPECT_EQ(egg.matrix3d, geF44m::identity);
    EXPECT_EQ(egg.drawPriority, 3);
    EXPECT_EQ(egg.tickPriority, 3);
    EXPECT_EQ(egg.group, 0);
    for (const enEggAISlot& slot : egg.slots)
        EXPECT_TRUE(slot.isEmpty());
}

TEST_F(enEggTest, ResetKeepsNameAndBitSevenOfEachFlagByte)
{
    enEgg egg;
    egg.name = enName("Keeper");
    // Reset keeps only bit 7 and then sets the default bits. 0xFF gives 0x80 | 0x22 = 0xA2, 0x81
    // gives 0x80 | 0x1C = 0x9C, and 0x01 loses its low bit and gives plain 0x1C.
    egg.flags = 0xFF;
    egg.flags2d = 0x81;
    egg.flags3d = 0x01;
    egg.drawPriority = 6;
    egg.group = 9;
    egg.modelName3d = enName("cars\\car1");
    egg.slots[1].name = enName(MoverAI::kClass);
    // The slot gets parameters as well as a name, because reset has to drop both; clearing the
    // name alone would leave an element behind.
    egg.slots[1].setParams(std::make_unique<enXmlElement>(enName("Broker")));

    egg.reset();

    EXPECT_EQ(egg.name, enName("Keeper"));
    EXPECT_EQ(egg.flags, 0xA2);
    EXPECT_EQ(egg.flags2d, 0x9C);
    EXPECT_EQ(egg.flags3d, 0x1C);
    EXPECT_EQ(egg.drawPriority, 3);
    EXPECT_EQ(egg.group, 0);
    EXPECT_EQ(egg.modelName3d.getId(), 0);
    EXPECT_TRUE(egg.slots[1].isEmpty());
    EXPECT_EQ(egg.slots[1].getParams(), nullptr);
}

TEST_F(enEggTest, AssignKeepsTheTargetsNameLeavesItsEntityEmptyAndCopiesSlotsDeeply)
{
    enEggList* list = eggLists.createList(enName("AssignList"));
    enEgg* source = enEgg::constructInList(*list);
    source->name = enName("Source");
    source->group = 4;
    source->matrix3d.m[3][0] = 12.0f;
    source->slots[2].name = enName(MoverAI::kClass);
    auto params = std::make_unique<enXmlElement>(enName("Broker"));
    enParamNode(params.get()).setFloat("Speed", 3.0f);
    source->slots[2].setParams(std::move(params));

    enEgg* target = enEgg::constructInList(*list);
    target->name = enName("Target");
    // Hatching comes before the assignment so that the target really holds an entity. Without it
    // the null check after assign would pass even if assign left the reference untouched.
    list->hatch();
    ASSERT_NE(target->getEntity(), nullptr);

    target->assign(*source);

    EXPECT_EQ(target->name, enName("Target"));
    EXPECT_EQ(target->getEntity(), nullptr);
    EXPECT_EQ(target->group, 4);
    EXPECT_EQ(target->matrix3d.m[3][0], 12.0f);
    EXPECT_EQ(target->slots[2].name, enName(MoverAI::kClass));
    ASSERT_NE(target->slots[2].getParams(), nullptr);
    // Different addresses show that the target owns an element of its own rather than sharing the
    // source's.
    EXPECT_NE(target->slots[2].getParams(), source->slots[2].getParams());

    // The copy does not follow later changes of the source.
    enParamNode(source->slots[2].getParams()).setFloat("Radius", 5.0f);
    // The source now holds Speed and Radius, while the copy still has the single Speed child it
    // was made with.
    EXPECT_EQ(target->slots[2].getParams()->countChildren(), 1);
}

TEST_F(enEggTest, HatchGivesTheEntityEveryFieldOfTheEgg)
{
    // This egg is in no list: hatch works from the egg's own fields alone, and the entity it
    // returns is the caller's only handle to it.
    enEgg egg;
    egg.name = enName("Hatchling");
    egg.modelName3d = enName("props\\tree");
    egg.drawPriority = 5;
    egg.tickPriority = 1;
    egg.group = -7;
    egg.matrix3d.m[3][1] = 4.5f;
    // Each flag byte sets some bits and leaves others clear, so the checks below cover both
    // directions: hitable gives a hit mask of all ones, and the missing freezable bit makes the
    // entity not freezable.
    egg.flags = enEgg::kHitable; // not freezable
    egg.flags3d = enEgg::kDraw2d | enEgg::kZBuffered; // not visible, not interpolated
    egg.slots[1].name = enName(MoverAI::kClass);
    auto params = std::make_unique<enXmlElement>(enName("Broker"));
    // Only Speed is written. Radius then reads as 0 and not as the Mover's default of 2, because
    // readParams passes its member to getFloat, which overwrites it even when the key is absent.
    enParamNode(params.get()).setFloat("Speed", 9.0f);
    egg.slots[1].setParams(std::move(params));
    egg.slots[3].name = enName("NoSuchBehaviour");

    enEntity* entity = egg.hatch();

    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(egg.getEntity(), nullptr) << "hatch alone stores nothing in the egg";
    EXPECT_EQ(entity->getName(), enName("Hatchling"));
    EXPECT_EQ(entity->get3d().getModelName(), enName("props\\tree"));
    EXPECT_EQ(entity->getDrawPriority(), 5);
    EXPECT_EQ(entity->getTickPriority(), 1);
    EXPECT_EQ(entity->getGroup(), 0) << "a negative group becomes 0";
    EXPECT_EQ(entity->get3d().transform.m[3][1], 4.5f);
    EXPECT_EQ(entity->getHitMask(), 0xFFFFFFFFu);
    EXPECT_FALSE(entity->isFreezable());
    EXPECT_EQ(entity->get3d().draw2d, 1);
    EXPECT_EQ(entity->get3d().flags & en3d::kVisible, 0u);
    EXPECT_EQ(entity->get3d().flags & en3d::kInterpolated, 0u);
    EXPECT_NE(entity->get3d().flags & en3d::kZBuffered, 0u);
    EXPECT_NE(entity->get3d().flags & en3d::kFogAllowed, 0u) << "other 3D flag bits stay";
    EXPECT_EQ(entity->get2d(), nullptr);

    // Slot numbers carry over unchanged: the egg filled slot 1, so the behaviour sits at index 1
    // and index 0 stays empty.
    EXPECT_EQ(entity->getAI(0), nullptr);
    auto* mover = dynamic_cast<MoverAI*>(entity->getAI(1));
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->speed, 9.0f);
    EXPECT_EQ(mover->radius, 0.0f) << "a key missing from the element reads as the type's default";
    EXPECT_EQ(entity->getAI(3), nullptr) << "an unknown behaviour leaves the slot empty";
    // No tick has run, so start was called inside hatch, and the entity already had its name by
    // then.
    EXPECT_EQ(MoverAI::starts(), std::vector<std::string>{"Hatchling"});
}

TEST_F(enEggTest, HatchWithoutHitableOrFreezableClearsBoth)
{
    enEgg egg;
    // The opposite pair of flags to the test above: without the hitable bit the hit mask is 0, and
    // the freezable bit carries over.
    egg.flags = enEgg::kFreezable;
    enEntity* entity = egg.hatch();
    EXPECT_EQ(entity->getHitMask(), 0u);
    EXPECT_TRUE(entity->isFreezable());
}

TEST_F(enEggTest, HatchMakesTheTwoDimensionalPartWithItsDrawMode)
{
    struct Case
    {
        const char* name;
        std::uint8_t use2d;
        std::uint8_t flags2d;
        bool hasPart;
        std::int32_t drawMode;
    };
    // The two flag bits choose the draw mode: both give the frame, draw 2D alone the view, and the
    // global pass alone the 3D mode. In the last row use2d is 2, so no part is made and its draw
    // mode of 0 is never compared.
    const Case cases[] = {
        {"draw 2D and global pass", 1, enEgg::kDraw2d | enEgg::kGlobal2d, true, en2d::kDrawOnFrame},
        {"draw 2D only", 1, enEgg::kDraw2d, true, en2d::kDrawOnView},
        {"global pass without draw 2D", 1, enEgg::kGlobal2d, true, en2d::kDrawIn3d},
        {"use 2D part not exactly 1", 2, enEgg::kDraw2d, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEgg egg;
        egg.use2d = c.use2d;
        // Visible is added to every row while z-buffered and interpolated are left out, so the
        // flag checks below see one bit set and two clear whatever the draw mode.
        egg.flags2d = static_cast<std::uint8_t>(c.flags2d | enEgg::kVisible);
        egg.imageBank2d = enName("hud\\digits");
        egg.imageIndex2d = 233;
        egg.matrix2d.m[3][0] = 320.0f;
        enEntity* entity = egg.hatch();
        en2d* part = entity->get2d();
        ASSERT_EQ(part != nullptr, c.hasPart);
        if (part == nullptr)
            continue;
        EXPECT_EQ(part->drawMode, c.drawMode);
        EXPECT_EQ(part->matrix.m[3][0], 320.0f);
        EXPECT_NE(part->flags & en2d::kVisible, 0);
        EXPECT_EQ(part->flags & en2d::kZBuffered, 0);
        EXPECT_EQ(part->flags & en2d::kInterpolated, 0);
        ASSERT_FALSE(part->getRuns().empty());
        EXPECT_EQ(part->getRuns().back().imageBank, enName("hud\\digits"));
        // Starts at a value that is not the expected 233, so the check passes only if lastCode
        // writes its result.
        std::int32_t code = -1;
        ASSERT_TRUE(part->lastCode(code));
        EXPECT_EQ(code, 233);
        // Compared with a fresh part: everything hatching sets on the image counts as one change
        // of appearance, not as one for each field.
        EXPECT_EQ(part->getAppearanceRevision(), en2d().getAppearanceRevision() + 1);
    }
}

TEST_F(enEggTest, HatchAllMakesPriorityFiveFirstAcrossListsThenListOrder)
{
    const enName firstName("HatchOrderListOne");
    const enName secondName("HatchOrderListTwo");
    ASSERT_LT(firstName.getId(), secondName.getId());
    enEggList* first = eggLists.createList(firstName);
    enEggList* second = eggLists.createList(secondName);
    // The eggs are listed out of priority order and the two lists overlap in priority, so neither
    // list order nor creation order alone gives the expected result.
    const struct
    {
        enEggList* list;
        const char* name;
        std::int8_t priority;
    } eggs[] = {
        {first, "first-5", 5}, {first, "first-6", 6}, {first, "first-0", 0},
        {second, "second-6", 6}, {second, "second-5", 5}, {second, "second-6b", 6},
    };
    for (const auto& e : eggs)
    {
        enEgg* egg = enEgg::constructInList(*e.list);
        egg->name = enName(e.name);
        egg->tickPriority = e.priority;
        egg->slots[0].name = enName(MoverAI::kClass);
    }

    eggLists.hatchAll();

    // One priority is finished across both lists before the next begins: 6 gives first-6, second-6
    // and second-6b, 5 gives first-5 and second-5, and 0 comes last. Within a priority the list
    // with the lower name id goes first, then the order inside the list.
    const std::vector<std::string> expected = {"first-6", "second-6", "second-6b", "first-5", "second-5", "first-0"};
    EXPECT_EQ(MoverAI::starts(), expected);
    for (const auto& e : eggs)
    {
        SCOPED_TRACE(e.name);
        const enEgg* egg = e.list->findEgg(e.name);
        ASSERT_NE(egg->getEntity(), nullptr);
        EXPECT_EQ(egg->getEntity()->getName(), enName(e.name));
    }
}

TEST_F(enEggTest, HatchAllKillsTheEntityOfTheLastHatching)
{
    enEggList* list = eggLists.createList(enName("RehatchList"));
    enEgg* egg = enEgg::constructInList(*list);
    eggLists.hatchAll();
    enEntity* old = egg->getEntity();
    ASSERT_NE(old, nullptr);

    eggLists.hatchAll();

    // The old pointer can still be read because no tick has run since the kill. For the same
    // reason the new entity cannot have reused its address, which makes the next comparison
    // meaningful.
    EXPECT_TRUE(old->isKilled());
    EXPECT_NE(egg->getEntity(), old);
    EXPECT_FALSE(egg->getEntity()->isKilled());
}

TEST_F(enEggTest, HatchAllHatchesAnEggWhosePriorityCodeSetOutOfRange)
{
    enEggList* list = eggLists.createList(enName("OutOfRangeList"));
    enEgg* high = enEgg::constructInList(*list);
    high->name = enName("too-high");
    // The egg also stands first in its list, so the expected order holds whether 9 ranks above 6
    // or counts as 6. What the test fixes is that the egg is not left out.
    high->tickPriority = 9;
    enEgg* six = enEgg::constructInList(*list);
    six->name = enName("six");
    six->tickPriority = 6;
    for (enEgg* egg : {high, six})
        egg->slots[0].name = enName(MoverAI::kClass);

    eggLists.hatchAll();

    EXPECT_EQ(MoverAI::starts(), (std::vector<std::string>{"too-high", "six"}));
}

TEST_F(enEggTest, EggForgetsItsEntityWhenTheEntityDies)
{
    enEggList* list = eggLists.createList(enName("DeathList"));
    enEgg* killed = enEgg::constructInList(*list);
    enEgg* cleared = enEgg::constructInList(*list);
    list->hatch();
    ASSERT_NE(killed->getEntity(), nullptr);

    // Two ways for an entity to end are covered: killed and then deleted by the ticks, and deleted
    // directly by the manager's clear. Only the egg whose entity died may forget it, so the second
    // egg is checked in between.
    killed->getEntity()->kill(); // by a behaviour, say
    tickTwice();
    EXPECT_EQ(killed->getEntity(), nullptr);
    EXPECT_NE(cleared->getEntity(), nullptr);

    manager.clear(); // the scene reset deletes without killing
    EXPECT_EQ(cleared->getEntity(), nullptr);

    // Hatching again finds no stale entity to kill.
    eggLists.hatchAll();
    EXPECT_NE(killed->getEntity(), nullptr);
    EXPECT_NE(cleared->getEntity(), nullptr);
}

TEST_F(enEggTest, DeletedEggLeavesItsEntityAlone)
{
    enEggList* list = eggLists.createList(enName("DeletedEggList"));
    enEgg* egg = enEgg::constructInList(*list);
    list->hatch();
    // The entity is fetched before the list is deleted, because the egg goes with its list and
    // can't be asked afterwards.
    enEntity* entity = egg->getEntity();
    eggLists.deleteList(enName("DeletedEggList"));
    EXPECT_FALSE(entity->isKilled());
    manager.clear(); // the entity's death finds no egg to tell
}

TEST_F(enEggTest, ListCloneCopiesNamesWithoutEntities)
{
    enEggList list;
    enEgg* egg = enEgg::constructInList(list);
    egg->name = enName("Original");
    egg->drawPriority = 6;
    // Hatched before cloning, so the original has an entity that the clone must not take over.
    // Unlike assign, the clone does take the name.
    list.hatch();

    std::unique_ptr<enEggList> copy = list.clone();

    ASSERT_EQ(copy->getCount(), 1);
    EXPECT_NE(copy->getEgg(0), egg);
    EXPECT_EQ(copy->getEgg(0)->name, enName("Original"));
    EXPECT_EQ(copy->getEgg(0)->drawPriority, 6);
    EXPECT_EQ(copy->getEgg(0)->getEntity(), nullptr);
}

TEST_F(enEggTest, FindEggIgnoresLetterCaseAndReturnsTheFirst)
{
    enEggList list;
    enEgg* first = enEgg::constructInList(list);
    first->name = enName("StartLine");
    enEgg* second = enEgg::constructInList(list);
    // The two names differ only in letter case, so every spelling matches both and the order in
    // the list decides.
    second->name = enName("STARTLINE");

    EXPECT_EQ(list.findEgg("startline"), first);
    EXPECT_TRUE(list.contains("STARTline"));
    EXPECT_FALSE(list.contains("Finish"));
    EXPECT_EQ(list.findEgg(nullptr), nullptr);

    list.clear();
    EXPECT_EQ(list.getCount(), 0);
}

TEST_F(enEggTest, ManagerFindsListsByNameIdAndReplacesThem)
{
    const enName name("ManagerReplaced");
    enEggList* old = eggLists.createList(name);
    enEgg::constructInList(*old);
    EXPECT_EQ(eggLists.getList(name), old);
    // Lists are looked up by name id, so the slot table has to reach past the largest id in use:
    // an id of 40 needs at least 41 slots.
    EXPECT_GT(eggLists.getSlotCount(), name.getId());

    // Creating under a name already in use puts an empty list in place of the old one; the egg
    // added above is not carried over.
    enEggList* fresh = eggLists.createList(name);
    EXPECT_EQ(eggLists.getList(name), fresh);
    EXPECT_EQ(fresh->getCount(), 0);

    auto given = std::make_unique<enEggList>();
    // The address is kept before the move, since the unique pointer is null afterwards.
    enEggList* stored = given.get();
    eggLists.setList(name, std::move(given));
    EXPECT_EQ(eggLists.getList(name), stored);

    eggLists.deleteList(name);
    EXPECT_EQ(eggLists.getList(name), nullptr);
    EXPECT_EQ(eggLists.firstList(), nullptr);
    // An id far beyond the slot table yields null like an unused one, so callers need no range
    // check of their own.
    EXPECT_EQ(eggLists.getList(enName::fromId(1 << 30)), nullptr);

    eggLists.clear();
    EXPECT_EQ(eggLists.getSlotCount(), 0);
}

} // namespace

namespace
{

// A plain test without the fixture: it uses a local list and hatches nothing, so no shared state
// needs resetting.
TEST(enEggListTakeTest, TakesTheEggOutAndLeavesTheOthersInOrder)
{
    enEggList list;
    for (const char* name : {"a", "b", "c"})
        enEgg::constructInList(list)->name = enName(name);
    std::unique_ptr<enEgg> taken = list.take(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->name, enName("b"));
    ASSERT_EQ(list.getCount(), 2);
    EXPECT_EQ(list.getEgg(0)->name, enName("a"));
    EXPECT_EQ(list.getEgg(1)->name, enName("c"));
    // Two eggs are left, so index 2, valid before the first take, is now one past the end. Bad
    // indexes on either side return null and leave the list as it is.
    EXPECT_EQ(list.take(2), nullptr);
    EXPECT_EQ(list.take(-1), nullptr);
    EXPECT_EQ(list.getCount(), 2);
}

} // namespace
