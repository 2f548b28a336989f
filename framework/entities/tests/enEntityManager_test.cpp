// The entity tick: order by tick priority then by take-in order, entities
// made and killed during the tick, pause, the name map, group operations,
// the hit test and clearing.

#include "framework/entities/enEntityManager.h"

#include "framework/tests/enEntityTestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace
{

using Journal = std::vector<std::string>;

// Runs small worlds through the entity manager and checks what a tick does and in which order.
// Entities made with makeJournalled write their start, updates and destruction to a shared
// journal; takeUpdates hands back the updates so far and empties it. New entities wait on a make
// list until a tick takes them in; killed ones go on a kill list, can still be found, and are
// deleted by a later tick. The lists are rings around a head that holds no entity, so countList
// stops when it is back at the head and gives 0 for an empty list.
int countList(const enEntityLink& head)
{
    int count = 0;
    for (const enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
        ++count;
    return count;
}

// Records the line tests it is offered.
class RecordingQuery : public enGeometryQuery
{
public:
    void reset() override { resets += 1; }
    void testSegment(const geF3v& start, const geF3v& end, enEntity* entity) override
    {
        EXPECT_EQ(start, (geF3v{1.0f, 2.0f, 3.0f}));
        EXPECT_EQ(end, (geF3v{4.0f, 5.0f, 6.0f}));
        // Resets are counted over the life of the object, so one recorder serves a single hitTest;
        // after a second call the count would be 2 and fail here.
        EXPECT_EQ(resets, 1) << "reset before the first test";
        tested.push_back(entity);
    }
    int resets = 0;
    std::vector<enEntity*> tested;
};

using enEntityManagerTest = EntityTest;

// Within a priority the order is that of creation, b6 before d6 and a3 before e3, and the second
// tick shows that ticking does not disturb it.
TEST_F(enEntityManagerTest, RunsPrioritySixDownToZeroThenInTakeInOrder)
{
    makeJournalled("a3", 3);
    makeJournalled("b6", 6);
    makeJournalled("c0", 0);
    makeJournalled("d6", 6);
    makeJournalled("e3", 3);
    makeJournalled("f5", 5);

    manager.tick();
    EXPECT_EQ(takeUpdates(), (Journal{"b6", "d6", "f5", "a3", "e3", "c0"}));
    manager.tick();
    EXPECT_EQ(takeUpdates(), (Journal{"b6", "d6", "f5", "a3", "e3", "c0"}));
}

TEST_F(enEntityManagerTest, RunsEveryPartOfAnEntityInOrder)
{
    enEntity* entity = new enEntity;
    entity->setTicker(std::make_unique<JournalKeeper>(journal, "ticker"));
    entity->get3d().setModelInstance(std::make_unique<JournalKeeper>(journal, "instance"));
    entity->set2d(std::make_unique<en2d>());
    entity->get2d()->setController(std::make_unique<JournalKeeper>(journal, "controller"));
    entity->setAnimation(std::make_unique<enAnimState>());
    entity->get3d().getAnimation()->current.speed = 3.0f;
    entity->setAI(3, std::make_unique<JournalAI>(journal, "slot3"));
    entity->setAI(1, std::make_unique<JournalAI>(journal, "slot1"));
    // Slot 0 sees a time above 0, which proves that the animation advances before the AIs run. The
    // slots were filled as 3, 1, 0 and must still run in rising order.
    entity->setAI(0, std::make_unique<JournalAI>(journal, "slot0",
                         [](enEntity& self) { EXPECT_GT(self.get3d().getAnimation()->current.time, 0.0f); }));
    // Setting an AI starts it at once and journals that; the check below wants the tick's entries
    // alone.
    journal.clear();

    manager.tick();
    EXPECT_EQ(takeUpdates(), (Journal{"ticker", "instance", "controller", "slot0", "slot1", "slot3"}));
    // Speed 3 moves the time by 0.1, so one tick is a step of one thirtieth.
    EXPECT_FLOAT_EQ(entity->get3d().getAnimation()->current.time, 0.1f);
}

TEST_F(enEntityManagerTest, EntityMadeDuringTheTickRunsFirstInTheNextStep)
{
    bool made = false;
    // The maker runs in each tick, so the flag keeps it from making another entity the second
    // time.
    makeJournalled("maker6", 6, [&](enEntity&) {
        if (!made)
            makeJournalled("new0", 0);
        made = true;
    });
    makeJournalled("old0", 0);

    // Priority 0 is walked after 6 in the same tick, yet the new entity waits.
    manager.tick();
    EXPECT_EQ(takeUpdates(), (Journal{"maker6", "old0"}));
    manager.tick();
    EXPECT_EQ(takeUpdates(), (Journal{"maker6", "old0", "new0"}));
}

TEST_F(enEntityManagerTest, KilledEntityIsSkippedStillHitTestedAndDeletedNextTick)
{
    RecordingQuery query;
    enCollisionServices::instance().installGeometryQuery(&query);
    enEntity* victim = makeJournalled("victim3", 3);
    victim->setName(enName("victim"));
    victim->setHitMask(0x2);
    makeJournalled("killer6", 6, [&](enEntity&) {
        // The target is looked up by name each time. In the second tick the victim is already
        // deleted when the killer runs, so the lookup gives null where a kept pointer would
        // dangle.
        if (enEntity* target = manager.findEntity(enName("victim")))
            target->kill();
    });
    manager.tick();
    // Priority 6 runs before 3, so the victim is killed before its own turn in the same tick and
    // has no update.
    EXPECT_EQ(takeUpdates(), (Journal{"killer6"}));

    // Killed but not yet deleted: found by name and offered to the hit test.
    EXPECT_TRUE(victim->isKilled());
    EXPECT_EQ(manager.findEntity(enName("victim")), victim);
    manager.hitTest({1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, 0x3);
    EXPECT_EQ(query.tested, (std::vector<enEntity*>{victim}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "victim3:destroyed"), 0);

    manager.tick();
    // takeUpdates emptied the journal above, so this is the second tick alone: the deletion comes
    // before the updates.
    EXPECT_EQ(journal, (Journal{"victim3:destroyed", "killer6"}));
    EXPECT_EQ(manager.findEntity(enName("victim")), nullptr);
    EXPECT_EQ(countList(manager.getKillList()), 0);
    EXPECT_EQ(countList(manager.getTickList(3)), 0);
}

TEST_F(enEntityManagerTest, EntityThatKillsItselfRunsItsLaterSlotsThenStops)
{
    // The kill takes effect between entities, not between slots: slot1 still runs in this tick,
    // and from the next tick on neither slot does.
    enEntity* entity = makeJournalled("slot0", 3, [](enEntity& self) { self.kill(); });
    entity->setAI(1, std::make_unique<JournalAI>(journal, "slot1"));
    makeJournalled("later", 3);

    manager.tick();
    EXPECT_EQ(takeUpdates(), (Journal{"slot0", "slot1", "later"}));
    manager.tick();
    EXPECT_EQ(takeUpdates(), (Journal{"later"}));
}

TEST_F(enEntityManagerTest, KillingTwicePutsTheEntityOnTheKillListOnce)
{
    enEntity* entity = new enEntity;
    manager.tick();
    entity->kill();
    entity->kill();
    EXPECT_EQ(countList(manager.getKillList()), 1);
    // Link 0 now holds the kill list, so camera 0 no longer lists it.
    EXPECT_EQ(countList(manager.getSorter().getList(0)), 0);
    EXPECT_EQ(countList(manager.getSorter().getList(1)), 1);
}

TEST_F(enEntityManagerTest, EntityKilledBeforeItsFirstTickIsDeletedUnticked)
{
    enEntity* entity = makeJournalled("early", 3);
    entity->kill();
    manager.tick();
    EXPECT_EQ(journal, (Journal{"early:start", "early:destroyed"}));
    for (int camera = 0; camera < enEntitySorter::kListCount; ++camera)
        EXPECT_EQ(countList(manager.getSorter().getList(camera)), 0);
}

TEST_F(enEntityManagerTest, KillDelayKeepsAKilledEntityForThatManySteps)
{
    enEntity* entity = makeJournalled("delayed", 3);
    manager.tick();
    // With a delay of 2 the next two ticks keep the entity and the third deletes it. It is not
    // updated while it waits, so its update count stays at the 1 from before the kill.
    entity->setKillDelay(2);
    entity->kill();
    manager.tick();
    manager.tick();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "delayed:destroyed"), 0);
    manager.tick();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "delayed:destroyed"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "delayed"), 1) << "ticked only before the kill";
}

TEST_F(enEntityManagerTest, PauseSkipsOnlyFreezableEntities)
{
    enEntity* frozen = makeJournalled("freezable", 3);
    frozen->setAnimation(std::make_unique<enAnimState>());
    frozen->get3d().getAnimation()->current.speed = 3.0f;
    enEntity* awake = makeJournalled("awake", 3);
    awake->setFreezable(false);
    awake->setAnimation(std::make_unique<enAnimState>());
    awake->get3d().getAnimation()->current.speed = 3.0f;

    manager.setPaused(true);
    manager.tick();
    EXPECT_EQ(takeUpdates(), (Journal{"awake"}));
    // Pausing stops the entity's animation as well as its AI.
    EXPECT_EQ(frozen->get3d().getAnimation()->current.time, 0.0f);
    EXPECT_FLOAT_EQ(awake->get3d().getAnimation()->current.time, 0.1f);

    manager.setPaused(false);
    manager.tick();
    EXPECT_EQ(takeUpdates(), (Journal{"freezable", "awake"}));
}

TEST_F(enEntityManagerTest, FindEntityReturnsTheFirstToTakeTheName)
{
    const enName car("car");
    enEntity* first = new enEntity;
    enEntity* second = new enEntity;
    enEntity* third = new enEntity;
    // The name goes to second before first, and that order counts, not the order of creation.
    second->setName(car);
    first->setName(car);
    EXPECT_EQ(manager.findEntity(car), second);
    EXPECT_EQ(manager.findEntity(enName()), nullptr) << "id 0 is never found";
    EXPECT_EQ(manager.findEntity(enName("nobody has this name")), nullptr);

    third->setName(car);
    // Renaming second takes it out of the running for "car" and leaves first ahead of third, which
    // took the name last.
    second->setName(enName("renamed"));
    EXPECT_EQ(manager.findEntity(car), first);
    EXPECT_EQ(manager.findEntity(enName("renamed")), second);

    manager.tick();
    // The kill alone does not free the name; the deletion in the next tick does, and third is the
    // one left.
    first->kill();
    manager.tick();
    EXPECT_EQ(manager.findEntity(car), third);
}

// Every change that can change a findEntity answer moves the name
// generation; ticks, kills and new unnamed entities do not.
TEST_F(enEntityManagerTest, TheNameGenerationMovesWithEveryChangeThatCanChangeAnAnswer)
{
    enEntity* named = new enEntity;
    named->setName(enName("first"));
    enEntity* other = new enEntity;
    other->setName(enName("second"));
    manager.tick();
    // Filled by the second case and used by the fourth, so the cases depend on running in the
    // order listed.
    enEntity* unnamed = nullptr;
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    const Case cases[] = {
        {"a tick", [&] { manager.tick(); }, false},
        {"an unnamed entity made", [&] { unnamed = new enEntity; }, false},
        {"the unnamed entity taken in", [&] { manager.tick(); }, false},
        {"the unnamed entity killed and deleted", [&] { unnamed->kill(), manager.tick(); }, false},
        {"an entity named", [&] { (new enEntity)->setName(enName("third")); }, true},
        {"an entity renamed", [&] { named->setName(enName("renamed")); }, true},
        {"an entity killed, not yet deleted", [&] { other->kill(); }, false},
        {"the killed entity deleted", [&] { manager.tick(); }, true},
        {"everything cleared", [&] { manager.clear(); }, true},
    };
    for (const Case& c : cases)
    {
        // The check is for any difference, not for a step of 1, so one change may move the
        // generation several times.
        const std::uint64_t before = manager.nameGeneration();
        c.change();
        EXPECT_EQ(manager.nameGeneration() != before, c.moves) << c.what;
    }
    EXPECT_EQ(manager.findEntity(enName("second")), nullptr);
}

TEST_F(enEntityManagerTest, ClearWhileTickingIsRefused)
{
    // The manager is in the middle of walking its lists here, so the call must leave them alone:
    // both entities run in both ticks.
    makeJournalled("clearer", 6, [&](enEntity&) { manager.clear(); });
    makeJournalled("other", 3);

    manager.tick();
    manager.tick();
    EXPECT_EQ(takeUpdates(), (Journal{"clearer", "other", "clearer", "other"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "other:destroyed"), 0);
}

TEST_F(enEntityManagerTest, ClearDeletesEveryEntityAndForgetsNamesAndPause)
{
    enEntity* live = makeJournalled("live", 2);
    live->setName(enName("live"));
    manager.tick();
    // The three entities are at different stages: live has been taken in, killed is killed before
    // its first tick, and made still waits on the make list. Clear must find them all.
    makeJournalled("killed", 3)->kill();
    makeJournalled("made", 4);
    manager.setPaused(true);
    journal.clear();

    manager.clear();
    // Sorting leaves the order of deletion open; the test asks just that each entity is deleted
    // once.
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (Journal{"killed:destroyed", "live:destroyed", "made:destroyed"}));
    EXPECT_FALSE(manager.isPaused());
    EXPECT_EQ(manager.findEntity(enName("live")), nullptr);
    EXPECT_EQ(countList(manager.getMakeList()), 0);
    EXPECT_EQ(countList(manager.getKillList()), 0);
    for (int priority = 0; priority < enEntityManager::kTickPriorityCount; ++priority)
        EXPECT_EQ(countList(manager.getTickList(priority)), 0);
}

TEST_F(enEntityManagerTest, TickPriorityOutsideZeroToSixIsClampedOnUse)
{
    // Values above 6 count as 6 and those below 0 as 0: 9 and 127 join the 6, -5 and -128 join the
    // 0. Within each list the order of creation still holds, hence "nine" before "six".
    makeJournalled("nine", 9);
    makeJournalled("six", 6);
    makeJournalled("zero", 0);
    makeJournalled("minus5", -5);
    makeJournalled("max", 127);
    makeJournalled("min", -128);

    manager.tick();
    EXPECT_EQ(takeUpdates(), (Journal{"nine", "six", "max", "zero", "minus5", "min"}));
    EXPECT_EQ(countList(manager.getTickList(6)), 3);
    EXPECT_EQ(countList(manager.getTickList(0)), 3);
}

TEST_F(enEntityManagerTest, HitTestOffersMatchingEntitiesFromPrioritySixDown)
{
    RecordingQuery query;
    enCollisionServices::instance().installGeometryQuery(&query);
    enEntity* low = new enEntity;
    low->setTickPriority(1);
    low->setHitMask(0x1);
    enEntity* masked = new enEntity;
    // 0x4 has no bit in common with the test mask 0x3, so this entity is left out, while 0x1 and
    // 0xFFFFFFFF match.
    masked->setHitMask(0x4);
    enEntity* high = new enEntity;
    high->setTickPriority(5);
    high->setHitMask(0xFFFFFFFF);
    manager.tick();
    enEntity* waiting = new enEntity; // still on the make list
    waiting->setHitMask(0x1);

    enGeometryQuery& result = manager.hitTest({1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, 0x3);
    EXPECT_EQ(&result, &query);
    // high comes first though low was made earlier. waiting matches the mask but is not on a tick
    // list yet, so it is not offered.
    EXPECT_EQ(query.tested, (std::vector<enEntity*>{high, low}));
    EXPECT_EQ(query.resets, 1);
}

TEST_F(enEntityManagerTest, HitTestWithoutRendererReportsNoHit)
{
    enEntity* entity = new enEntity;
    entity->setHitMask(0x1);
    manager.tick();
    // With no query installed the caller still gets an object it can read: no hit, -1 for tag and
    // surface, and a position pointer that can be followed.
    const enGeometryQuery& result = manager.hitTest({}, {0.0f, -10.0f, 0.0f}, 0x1);
    EXPECT_FALSE(result.hasHit());
    EXPECT_EQ(result.hitTag(), -1);
    EXPECT_EQ(result.hitSurface(), -1);
    EXPECT_EQ(*result.hitPosition(), geF3v::zero);
}

TEST_F(enEntityManagerTest, GroupOperationsActOnLiveEntitiesOnly)
{
    enEntity* a = makeJournalled("a", 3);
    a->setGroup(1);
    a->set2d(std::make_unique<en2d>());
    enEntity* b = makeJournalled("b", 2);
    b->setGroup(2);
    enEntity* c = makeJournalled("c", 4);
    c->setGroup(1);
    manager.tick();
    enEntity* fresh = makeJournalled("fresh", 3); // still on the make list
    fresh->setGroup(1);

    // The second argument switches the 2D part and the third the 3D part, as the later call with
    // true and false shows. c is given no 2D part, and the call has to cope with that.
    manager.showGroup(1, false, false);
    EXPECT_EQ(a->get2d()->flags & en2d::kVisible, 0);
    EXPECT_EQ(a->get3d().flags & en3d::kVisible, 0u);
    EXPECT_EQ(c->get3d().flags & en3d::kVisible, 0u);
    EXPECT_NE(b->get3d().flags & en3d::kVisible, 0u);
    EXPECT_NE(fresh->get3d().flags & en3d::kVisible, 0u);
    manager.showGroup(1, true, false);
    EXPECT_NE(a->get2d()->flags & en2d::kVisible, 0);
    EXPECT_EQ(a->get3d().flags & en3d::kVisible, 0u);

    // b is the one live entity outside group 1 and is killed here; a and c follow with killGroup.
    // fresh is in group 1 too but still on the make list, so it is spared and the kill list ends
    // with 3.
    manager.killAllBut(1);
    EXPECT_TRUE(b->isKilled());
    EXPECT_FALSE(a->isKilled());
    manager.killGroup(1);
    EXPECT_TRUE(a->isKilled());
    EXPECT_TRUE(c->isKilled());
    EXPECT_FALSE(fresh->isKilled());
    EXPECT_EQ(countList(manager.getKillList()), 3);
}

TEST_F(enEntityManagerTest, ReleaseGraphicsDropsTheRenderersObjectsOfLiveAndKilledEntities)
{
    enEntity* live = new enEntity;
    enEntity* killed = new enEntity;
    for (enEntity* entity : {live, killed})
    {
        entity->setTicker(std::make_unique<JournalKeeper>(journal, "ticker"));
        entity->get3d().setModelInstance(std::make_unique<JournalKeeper>(journal, "instance"));
        entity->set2d(std::make_unique<en2d>());
        entity->get2d()->setController(std::make_unique<JournalKeeper>(journal, "controller"));
    }
    manager.tick();
    // The killed entity is not deleted before a later tick, so it still exists below and would
    // otherwise go on holding renderer objects.
    killed->kill();

    manager.releaseGraphics();
    for (enEntity* entity : {live, killed})
    {
        EXPECT_EQ(entity->getTicker(), nullptr);
        EXPECT_EQ(entity->get3d().getModelInstance(), nullptr);
        // The 2D part itself stays and just loses its controller; the assert stops the test before
        // the next line could follow a null pointer.
        ASSERT_NE(entity->get2d(), nullptr);
        EXPECT_EQ(entity->get2d()->getController(), nullptr);
    }
}

TEST_F(enEntityManagerTest, SetAIReplacesStartsAndRefusesSlotsOutsideZeroToThree)
{
    enEntity* entity = new enEntity;
    entity->setAI(2, std::make_unique<JournalAI>(journal, "first"));
    entity->setAI(2, std::make_unique<JournalAI>(journal, "second"));
    entity->setAI(4, std::make_unique<JournalAI>(journal, "outside"));
    entity->setAI(-1, std::make_unique<JournalAI>(journal, "negative"));
    entity->setAI(1, nullptr);
    // The old AI of slot 2 is destroyed before the new one starts. A refused AI is destroyed
    // without being started, since setAI has taken ownership of it, and a null for an empty slot
    // leaves no trace.
    EXPECT_EQ(journal, (Journal{"first:start", "first:destroyed", "second:start", "outside:destroyed",
                           "negative:destroyed"}));
    EXPECT_EQ(entity->getAI(1), nullptr);
    EXPECT_EQ(entity->getAI(4), nullptr);
}

TEST_F(enEntityManagerTest, EntityDefaultsAndSet3dWithNoneGivesAFreshPart)
{
    enEntity* entity = new enEntity;
    EXPECT_EQ(entity->getFlags(), enEntity::kFreezable);
    EXPECT_EQ(entity->getDrawPriority(), 3);
    EXPECT_EQ(entity->getTickPriority(), 3);
    EXPECT_EQ(entity->getGroup(), -1);
    EXPECT_EQ(entity->getHitMask(), 0u);
    EXPECT_EQ(entity->getKillDelay(), 0);
    EXPECT_EQ(entity->get2d(), nullptr);

    entity->get3d().transform.setPosition({1.0f, 2.0f, 3.0f});
    entity->get3d().flags = 0;
    // Passing null does not leave the entity without a 3D part. It gets a new one with default
    // values, so the position and flags set above are gone.
    entity->set3d(nullptr);
    EXPECT_EQ(entity->get3d().getMatrix(), geF44m::identity);
    EXPECT_EQ(entity->get3d().flags, 0xFu);
    EXPECT_EQ(entity->get3d().renderWords[1], 4);
}

} // namespace

namespace
{
// The entities of the lists, priority 6 down to 0, by their labels.
Journal labelsOf(const enEntityManager& manager, bool emitterLists, const std::map<const enEntity*, std::string>& labels)
{
    // With emitterLists false this walks the tick lists and keeps the entities that have an
    // emitter, so the two modes give the same labels when the emitter lists are right.
    Journal found;
    for (int priority = enEntity::kHighestPriority; priority >= enEntity::kLowestPriority; --priority)
    {
        const enEntityLink& head = emitterLists ? manager.getEmitterList(priority) : manager.getTickList(priority);
        for (const enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
        {
            if (emitterLists || link->getOwner()->getEmitter() != nullptr)
                found.push_back(labels.at(link->getOwner()));
        }
    }
    return found;
}
} // namespace

// The particle pass takes the requests in this order; it feeds the particle
// system's random draws, so the lists must keep the tick lists' order
// whenever a spawn list comes or goes.
TEST_F(enEntityManagerTest, TheEmitterListsHoldTheEntitiesWithSpawnListsInTickOrder)
{
    std::map<const enEntity*, std::string> labels;
    std::map<std::string, enEntity*> entities;
    const auto make = [&](const std::string& label, std::int8_t priority) {
        enEntity* entity = makeJournalled(label, priority);
        labels[entity] = label;
        entities[label] = entity;
    };
    const auto giveSpawnList = [&](const char* label) {
        entities.at(label)->setEmitter(std::make_unique<enParticleSpawnList>());
    };
    for (const auto& [label, priority] : {std::pair{"a3", 3}, {"b6", 6}, {"c3", 3}, {"d3", 3}, {"e0", 0}})
        make(label, static_cast<std::int8_t>(priority));
    // d3 gets its list before a3, but the first step expects a3 first: the place comes from the
    // tick order, not from when the list was given.
    giveSpawnList("d3"); // before the take-in
    giveSpawnList("a3");

    // Each step works on the world the one before left, so they cannot be reordered or run alone.
    const struct
    {
        const char* what;
        std::function<void()> change;
        Journal expected;
    } steps[] = {
        {"taken in with their lists", [&] { manager.tick(); }, {"a3", "d3"}},
        {"a live entity between two others", [&] { giveSpawnList("c3"); }, {"a3", "c3", "d3"}},
        {"the last of the last list", [&] { giveSpawnList("e0"); }, {"a3", "c3", "d3", "e0"}},
        {"the first of the first list", [&] { giveSpawnList("b6"); }, {"b6", "a3", "c3", "d3", "e0"}},
        {"a list taken away", [&] { entities.at("a3")->setEmitter(nullptr); }, {"b6", "c3", "d3", "e0"}},
        {"a list given again", [&] { giveSpawnList("a3"); }, {"b6", "a3", "c3", "d3", "e0"}},
        {"a list replaced", [&] { giveSpawnList("c3"); }, {"b6", "a3", "c3", "d3", "e0"}},
        {"a priority changed after the take-in", [&] { entities.at("c3")->setTickPriority(6); },
         {"b6", "a3", "c3", "d3", "e0"}},
        {"killed, kept until deleted", [&] { entities.at("d3")->kill(); }, {"b6", "a3", "c3", "d3", "e0"}},
        {"deleted, made with a list",
         [&] {
             // f3 joins the list of priority 3 while the tick deletes d3. c3 now has priority 6
             // but was taken in at 3 and keeps its old place, so that list reads a3, c3, f3.
             make("f3", 3);
             giveSpawnList("f3");
             manager.tick();
         },
         {"b6", "a3", "c3", "f3", "e0"}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(labelsOf(manager, true, labels), step.expected);
        // Comparing the two walks alone would miss a wrong order shared by both, which the fixed
        // answer above catches.
        EXPECT_EQ(labelsOf(manager, true, labels), labelsOf(manager, false, labels)) << "the tick lists' order";
    }
    manager.clear();
    for (int priority = enEntity::kLowestPriority; priority <= enEntity::kHighestPriority; ++priority)
        EXPECT_EQ(countList(manager.getEmitterList(priority)), 0);
}
