// The small generic 3D behaviours, each driven by hand on a bare entity.
#include "behaviours/scene/aiArray.h"
#include "behaviours/scene/aiBasicItemController.h"
#include "behaviours/scene/aiBounce.h"
#include "behaviours/scene/aiCircle.h"
#include "behaviours/scene/aiFaceDirectionOfTravel.h"
#include "behaviours/scene/aiFollowMarkerList.h"
#include "behaviours/scene/aiFollowMatrix.h"
#include "behaviours/scene/aiKillEntityGroup.h"
#include "behaviours/screen/aiPlace2d.h"
#include "behaviours/scene/aiRotator.h"
#include "behaviours/scene/aiShadowBoot.h"
#include "behaviours/scene/aiSky.h"
#include "behaviours/scene/aiSnapToFloor.h"
#include "behaviours/scene/aiSpawnParticle.h"
#include "behaviours/scene/aiSuicide.h"
#include "behaviours/scene/aiTrackBoot.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/graphics/enGeometryQuery.h"
#include "core/services/enInputDevices.h"
#include "core/xml/enXmlElement.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/effects/enParticleSystem.h"
#include "framework/tests/enEntityTestTools.h"
#include "render/effects/wsDxTyreTracks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Gives each test one fresh entity and cleared markers, particle records and broker values. Those
// three are singletons that outlive a test, so they are cleared both before and after it.
class SceneBehaviours : public EntityTest
{
protected:
    void SetUp() override
    {
        // The base is set up first here and torn down last below, so the clearing and the new
        // entity fall within its lifetime.
        EntityTest::SetUp();
        enMarkerManager::instance().clear();
        enParticleRecordManager::instance().reset();
        enBroker::instance().clear();
        entity = new enEntity;
    }
    void TearDown() override
    {
        enMarkerManager::instance().clear();
        enParticleRecordManager::instance().reset();
        enBroker::instance().clear();
        EntityTest::TearDown();
    }

    geF3v position() const { return entity->get3d().transform.position(); }
    void placeAt(const geF3v& p) { entity->get3d().transform.setPosition(p); }

    // Compares each component on its own, so a failure shows which axis is off; the default
    // tolerance leaves room for float rounding in sines and normalised steps.
    static void expectNear(const geF3v& actual, const geF3v& expected, float tolerance = 1e-5f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    enEntity* entity = nullptr; // owned by the manager
};

TEST_F(SceneBehaviours, BounceRisesToItsHeightThenTurns)
{
    aiBounce bounce;
    for (int update = 1; update <= 151; ++update)
    {
        const float before = position().y;
        bounce.update(*entity);
        // Both comparisons are strict, so an update that leaves the height unchanged fails on the
        // way up as well as at the turn. With the default settings the climb takes 150 updates and
        // the 151st is the first one down.
        if (update <= 150)
            ASSERT_GT(position().y, before) << "update " << update;
        else
            EXPECT_LT(position().y, before) << "update " << update << " already moves down";
    }
}

TEST_F(SceneBehaviours, SpawnParticleQueuesItsRequestsEveryDelayUpdates)
{
    const int type = enParticleRecordManager::instance().addOrReplace(enParticleRecord(enName("spark")));
    auto owned = std::make_unique<aiSpawnParticle>();
    // setAI takes the ownership below, so this reference is what drives the spawner after the
    // move.
    aiSpawnParticle& spawner = *owned;
    spawner.recordName = enName("spark");
    spawner.spawnDelay = 3;
    spawner.spawnCount = 2;
    spawner.positionOffset = {0.0f, 1.0f, 0.0f};
    spawner.velocity = {3.0f, 0.0f, 0.0f};
    placeAt({10.0f, 0.0f, 0.0f});
    entity->setAI(0, std::move(owned)); // starts the countdown

    // With a delay of 3 the spawns fall on updates 3, 6 and 9, and each adds 2 requests. Nothing
    // takes requests out during the loop, so the counts pile up to 6.
    const int expected[] = {0, 0, 2, 2, 2, 4, 4, 4, 6};
    for (int update = 0; update < 9; ++update)
    {
        spawner.update(*entity);
        // There may be no emitter before the first spawn, which counts as an empty queue.
        const int queued = entity->getEmitter() ? entity->getEmitter()->getCount() : 0;
        EXPECT_EQ(queued, expected[update]) << "update " << update + 1;
    }
    enParticleSpawnList::Entry entry;
    ASSERT_TRUE(entity->getEmitter()->takeOldest(entry));
    EXPECT_EQ(entry.typeIndex, type);
    // The oldest request comes from update 3: the entity's (10, 0, 0) plus the offset (0, 1, 0).
    // The values from countMin down are the class defaults, which this test leaves alone.
    EXPECT_EQ(entry.request.position, (geF3v{10.0f, 1.0f, 0.0f}));
    EXPECT_EQ(entry.request.velocity, (geF3v{3.0f, 0.0f, 0.0f}));
    EXPECT_EQ(entry.request.countMin, 1.0f);
    EXPECT_EQ(entry.request.countMax, 4.0f);
    EXPECT_EQ(entry.request.maxDistance, 5.0f);
    EXPECT_EQ(entry.request.intensity, 1.0f);
    EXPECT_EQ(entry.request.rotationSpeed, 0.5f);
}

// A scene asking two thousand million requests a spawn and the lowest delay:
// one line, a spawn of no more requests than the array has particles, and a
// countdown that never overflows.
TEST_F(SceneBehaviours, SpawnParticleCapsItsRequestsAndClampsItsDelayWhenRead)
{
    auto params = std::make_unique<enXmlElement>(enName(aiSpawnParticle::kClassName));
    enParamNode node(params.get());
    node.setInt("Num Spawns", 2000000000);
    node.setInt("Spawn delay", std::numeric_limits<std::int32_t>::min());

    // The parameters are read before setAI starts the spawner, so the countdown begins from the
    // clamped delay and not from the lowest integer.
    auto owned = std::make_unique<aiSpawnParticle>();
    aiSpawnParticle& spawner = *owned;
    enLogCapture log;
    spawner.readParams(entity, *params);
    EXPECT_EQ(spawner.spawnCount, enParticleSystem::kMaxParticles);
    EXPECT_EQ(spawner.spawnDelay, 0) << "spawns on every update, as any negative delay";

    entity->setAI(0, std::move(owned));
    for (int update = 1; update <= 2; ++update)
    {
        spawner.update(*entity);
        ASSERT_NE(entity->getEmitter(), nullptr);
        // The cap holds for one spawn and not for the queue: with a delay of 0 both updates spawn,
        // so the queue holds one full cap and then two.
        EXPECT_EQ(entity->getEmitter()->getCount(), update * enParticleSystem::kMaxParticles);
    }
    EXPECT_EQ(log.text(), "aiSpawnParticle: 2000000000 spawns at a time are more than 5000 - capped\n")
        << "one line when read, none from the spawns";
}

TEST_F(SceneBehaviours, SpawnParticleWithAnUnknownTypeQueuesMinusOne)
{
    aiSpawnParticle spawner; // never started: the countdown is 0 and falls below it
    spawner.update(*entity);
    ASSERT_NE(entity->getEmitter(), nullptr);
    enParticleSpawnList::Entry entry;
    ASSERT_TRUE(entity->getEmitter()->takeOldest(entry));
    // The request is queued although no record has its name, so whoever takes entries from the
    // list must expect an index of -1.
    EXPECT_EQ(entry.typeIndex, -1);
}

TEST_F(SceneBehaviours, FollowMarkerListHeadsForTheNextMarker)
{
    struct Case
    {
        const char* name;
        std::vector<geF3v> markers;
        geF3v after; // one update from the origin at speed 1
    };
    const Case cases[] = {
        {"one marker is the target from the start", {{0.0f, 0.0f, 5.0f}}, {0.0f, 0.0f, 1.0f}},
        {"a longer list heads for marker 1 first", {{0.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 0.0f}}, {1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enMarkerList* list = enMarkerManager::instance().createList(enName("StandardMarkers"));
        ASSERT_NE(list, nullptr);
        // Emptied first so that only this case's markers count, whatever the list held when it was
        // handed over.
        while (!list->isEmpty())
            list->erase(0);
        for (const geF3v& at : c.markers)
        {
            enMarker marker;
            marker.transform.setPosition(at);
            list->append(marker);
        }
        placeAt({});
        // The follower keeps its defaults, so the list above has to carry the name it looks for. A
        // new follower for each case also starts without a marker index from the case before.
        aiFollowMarkerList follower;
        follower.update(*entity);
        expectNear(position(), c.after);
        // The single marker is 5 units off and the first update covered 1, so twenty more are
        // ample to arrive. After that the follower may step about the marker, hence the tolerance
        // of one step below.
        for (int update = 0; update < 20; ++update)
            follower.update(*entity);
        if (c.markers.size() == 1)
        {
            EXPECT_EQ(follower.markerIndex, 0);
            expectNear(position(), c.markers[0], 1.0f);
        }
    }
}

TEST_F(SceneBehaviours, FaceDirectionOfTravelTurnsOnlyWhenMoved)
{
    geF44m start = geF44m::identity;
    // Row 0 now points the same way as row 2, which no rotation matrix has. A facer that rebuilt
    // the whole basis would change it, and the checks on rows 0 and 1 would show that.
    start.setRow(0, {0.0f, 0.0f, 1.0f});
    start.setPosition({1.0f, 2.0f, 3.0f});
    entity->get3d().transform = start;
    aiFaceDirectionOfTravel facer;
    // The first update counts too: having no earlier position to compare with must not turn the
    // entity.
    for (int update = 0; update < 3; ++update)
        facer.update(*entity);
    EXPECT_EQ(entity->get3d().transform, start) << "an unmoved entity keeps its matrix";

    // The move is (0, 0, 4), which normalises to (0, 0, 1) without rounding, so row 2 can be
    // compared exactly.
    placeAt({1.0f, 2.0f, 7.0f});
    facer.update(*entity);
    const geF44m& m = entity->get3d().transform;
    EXPECT_EQ(m.row(2), (geF3v{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(m.m[2][3], 0.0f);
    EXPECT_EQ(m.row(0), start.row(0)) << "rows 0 and 1 stay";
    EXPECT_EQ(m.row(1), start.row(1));
}

// A floor at height 5 under every line, with the given normal.
class FloorQuery : public enGeometryQuery
{
public:
    explicit FloorQuery(const geF3v& normal) : m_normal(normal) {}
    void reset() override { m_hit = false; }
    // Neither the end of the segment nor the entity is looked at, so a segment of any length hits,
    // even one that starts below the floor. The last segment tested decides the point.
    void testSegment(const geF3v& start, const geF3v&, enEntity*) override
    {
        m_hit = true;
        m_point = {start.x, 5.0f, start.z};
    }
    bool hasHit() const override { return m_hit; }
    void getHitPosition(geF3v& out) const override { out = m_point; }
    void getHitNormal(geF3v& out) const override { out = m_normal; }

private:
    geF3v m_normal;
    geF3v m_point;
    bool m_hit = false;
};

TEST_F(SceneBehaviours, SnapToFloorStandsOnWhatItHits)
{
    aiSnapToFloor snap;
    placeAt({1.0f, 20.0f, 2.0f});
    // Zeroed so that the check below proves update writes 1 here even when it finds no floor.
    entity->get3d().transform.m[3][3] = 0.0f;
    snap.update(*entity);
    EXPECT_EQ(position(), (geF3v{1.0f, 20.0f, 2.0f})) << "nothing below: the position stays";
    EXPECT_EQ(entity->get3d().transform.m[3][3], 1.0f);

    // The square root of one half, so (half, half, 0) has length 1 and leans 45 degrees from the y
    // axis towards x.
    const float half = std::sqrt(0.5f);
    FloorQuery floor({half, half, 0.0f});
    enCollisionServices::instance().installGeometryQuery(&floor);
    entity->setHitMask(1);
    enEntityManager::instance().tick(); // the entity joins the tick lists the query walks
    snap.heightOffset = 0.5f;
    snap.update(*entity);
    // The floor's 5 plus the offset of 0.5 gives 5.5, while x and z stay. Row 1 becomes the
    // normal, and row 2 can stay (0, 0, 1) because it is already at right angles to it.
    expectNear(position(), {1.0f, 5.5f, 2.0f});
    expectNear(entity->get3d().transform.row(1), {half, half, 0.0f});
    expectNear(entity->get3d().transform.row(2), {0.0f, 0.0f, 1.0f});

    snap.alignToNormal = false;
    // Removes the tilt left by the aligned update, so that row 1 can only differ from the y axis
    // if this update turns it.
    entity->get3d().transform = geF44m::identity;
    snap.update(*entity);
    EXPECT_EQ(entity->get3d().transform.row(1), geF3v::unitY) << "not turned";
    // The floor is a local installed by address, so the defaults must return before it goes out of
    // scope. Only EXPECT checks stand in between, and those let the test run on to here after a
    // failure.
    enCollisionServices::instance().restoreDefaults();
}

// A type of its own, so that a dynamic_cast can tell a producer built by this test's maker from
// the renderer's.
class TestTrackMaker : public enTyreTracks
{
public:
    TestTrackMaker(bool producesIn, bool receivesIn)
    {
        // The flags are members of the base, which an initialiser list here could not name, so
        // they are assigned in the body.
        produces = producesIn;
        receives = receivesIn;
    }
};

TEST_F(SceneBehaviours, TrackBootAttachesAProducerOnce)
{
    aiTrackBoot boot;
    boot.producesTracks = true;
    // One flag is on and the other off, so mixing up the two keys or the two maker arguments would
    // show in the checks on the producer.
    const std::unique_ptr<enXmlElement> written = boot.writeParams();

    const aiTrackBoot::Maker before = aiTrackBoot::installMaker(nullptr);
    {
        enLogCapture log;
        // Two separate instances read, yet one line is logged, because the absence notice belongs
        // to the shared maker record and not to an instance.
        aiTrackBoot().readParams(entity, *written);
        aiTrackBoot().readParams(entity, *written);
        EXPECT_EQ(entity->get3d().getTrackMaker(), nullptr);
        EXPECT_EQ(log.text(), "aiTrackBoot: no tyre tracks to attach\n");
    }

    int made = 0;
    aiTrackBoot::installMaker([&made](bool produces, bool receives) {
        ++made;
        return std::make_unique<TestTrackMaker>(produces, receives);
    });
    aiTrackBoot().readParams(entity, *written);
    auto* maker = dynamic_cast<TestTrackMaker*>(entity->get3d().getTrackMaker());
    ASSERT_NE(maker, nullptr);
    EXPECT_TRUE(maker->produces);
    EXPECT_FALSE(maker->receives);

    aiTrackBoot().readParams(entity, *written);
    EXPECT_EQ(entity->get3d().getTrackMaker(), maker) << "an entity with a producer keeps it";
    // Shows that the second read stopped before calling the maker; the unchanged pointer alone
    // would also allow for a producer that was built and dropped.
    EXPECT_EQ(made, 1);
    // The variable is const, so a copy is installed and the original can still be called below. It
    // also replaces the lambda, which refers to the local counter.
    aiTrackBoot::installMaker(before);

    // The game's own maker gives the renderer's tyre tracks.
    const std::unique_ptr<enTyreTracks> tracks = before(false, true);
    ASSERT_NE(dynamic_cast<wsDxTyreTracks*>(tracks.get()), nullptr);
    EXPECT_TRUE(tracks->receives);
}

TEST_F(SceneBehaviours, ShadowBootGivesARecordOnce)
{
    aiShadowBoot boot;
    boot.castsShadows = true;
    boot.attach(*entity);
    ASSERT_NE(entity->get3d().getShadow(), nullptr);
    EXPECT_EQ(entity->get3d().getShadow()->casts, 1u);
    EXPECT_EQ(entity->get3d().getShadow()->receives, 0u);
    en3d::ShadowRecord* first = entity->get3d().getShadow();
    // The second attach asks for receiving as well, but the record from the first one stays as it
    // is, flags included. Changing the behaviour's flags after attaching therefore has no effect
    // on the part.
    boot.receivesShadows = true;
    boot.attach(*entity);
    EXPECT_EQ(entity->get3d().getShadow(), first);
    EXPECT_EQ(first->receives, 0u);
}

TEST_F(SceneBehaviours, SuicideFiresOnlyFromAPositiveCountdown)
{
    enEntityManager::instance().tick();
    // create uses the default countdown of 0, so the five updates test 0, -1, -2, -3 and -4 and
    // never meet 1.
    const std::unique_ptr<enAI> made = aiSuicide().create();
    for (int update = 0; update < 5; ++update)
        made->update(*entity);
    EXPECT_FALSE(entity->isKilled()) << "made by create: never fires";

    // The three updates test 3, 2 and 1, so the kill comes on the third and not one later.
    aiSuicide timed(3);
    timed.update(*entity);
    timed.update(*entity);
    EXPECT_FALSE(entity->isKilled());
    timed.update(*entity);
    EXPECT_TRUE(entity->isKilled());
}

TEST_F(SceneBehaviours, RotatorSpinsAtTheOriginWhereverTheEntityWas)
{
    placeAt({5.0f, 6.0f, 7.0f});
    aiRotator rotator;
    rotator.update(*entity);
    rotator.update(*entity);
    // Six degrees in radians: two updates at the default turn of 3 degrees each.
    const float angle = 6.0f * 0.017453292f;
    const geF44m& m = entity->get3d().transform;
    EXPECT_EQ(m.position(), geF3v{});
    EXPECT_EQ(m.m[3][3], 1.0f);
    // A turn about y: row 1 is untouched, while row 0 swings towards -z and row 2 towards +x.
    expectNear(m.row(0), {std::cos(angle), 0.0f, -std::sin(angle)});
    expectNear(m.row(1), {0.0f, 1.0f, 0.0f});
    expectNear(m.row(2), {std::sin(angle), 0.0f, std::cos(angle)});
}

TEST_F(SceneBehaviours, ArrayRunsItsMembersInOrder)
{
    auto array = std::make_unique<aiArray>();
    array->append(std::make_unique<JournalAI>(journal, "first"));
    // A null member is accepted and leaves no trace: the journal below has entries for the two
    // real members alone.
    array->append(nullptr);
    array->append(std::make_unique<JournalAI>(journal, "second"));
    aiArray* held = array.get();
    entity->setAI(1, std::move(array));
    held->update(*entity);
    // Emptying the slot destroys the array and its members, so held must not be used from here on.
    entity->setAI(1, nullptr);
    // Start, update and destruction each go through the members in the order they were appended,
    // and both starts come before the first update.
    const std::vector<std::string> expected = {"first:start",     "second:start",     "first",
                                               "second",          "first:destroyed", "second:destroyed"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneBehaviours, CircleOrbitsTheStartingPoint)
{
    placeAt({10.0f, 0.0f, 10.0f});
    aiCircle circle;
    circle.radius = 2.0f;
    circle.angleStep = 0.5f;
    for (int update = 1; update <= 3; ++update)
    {
        circle.update(*entity);
        const float angle = 0.5f * static_cast<float>(update);
        // The angle is stepped before it is used, so update 1 is already at 0.5: x is 10 + 2 sin
        // 0.5, about 10.96, and z is 10 - 2 cos 0.5, about 8.24.
        expectNear(position(), {10.0f + 2.0f * std::sin(angle), 0.0f, 10.0f - 2.0f * std::cos(angle)});
    }
    placeAt(position() + geF3v{1.0f, 0.0f, 0.0f}); // moved by something else
    circle.update(*entity);
    // The outside move of 1 along x shifts the centre from 10 to 11, and the orbit goes on from
    // there with its fourth angle, 4 * 0.5 = 2.
    expectNear(position(), {11.0f + 2.0f * std::sin(2.0f), 0.0f, 10.0f - 2.0f * std::cos(2.0f)});
}

TEST_F(SceneBehaviours, FollowMatrixApproachesTheBrokerPosition)
{
    aiFollowMatrix follower;
    follower.speed = 2.0f;
    follower.update(*entity);
    EXPECT_EQ(position(), geF3v{}) << "no broker value: no move";

    geF44m target = geF44m::identity;
    // With the target at 3 and steps of 2 the follower goes to 2, 4 and back to 2. A step is not
    // shortened to the distance left, so it overshoots by one unit each time.
    target.setPosition({0.0f, 0.0f, 3.0f});
    enBroker::instance().setMatrix(enName("MainChar/Transform"), target);
    follower.update(*entity);
    EXPECT_EQ(position(), (geF3v{0.0f, 0.0f, 2.0f}));
    follower.update(*entity);
    EXPECT_EQ(position(), (geF3v{0.0f, 0.0f, 4.0f})) << "more than half a unit away: a full step";
    follower.update(*entity);
    EXPECT_EQ(position(), (geF3v{0.0f, 0.0f, 2.0f}));
    // Only 0.4 from the target, which is inside the half unit where the follower rests.
    placeAt({0.0f, 0.0f, 3.4f});
    follower.update(*entity);
    EXPECT_EQ(position(), (geF3v{0.0f, 0.0f, 3.4f})) << "within half a unit: stays";
}

TEST_F(SceneBehaviours, KillEntityGroupKillsOnlyItsGroup)
{
    enEntity* member = new enEntity;
    member->setGroup(5);
    enEntity* other = new enEntity;
    other->setGroup(6);
    // New entities join the manager's lists in a tick, so this has to come before the killer looks
    // for its group.
    enEntityManager::instance().tick();
    aiKillEntityGroup killer;
    killer.group = 5;
    killer.update(*entity);
    EXPECT_TRUE(member->isKilled());
    EXPECT_FALSE(other->isKilled());
    // The entity that carries the killer was never put in group 5, so it outlives its own update.
    EXPECT_FALSE(entity->isKilled());
}

TEST_F(SceneBehaviours, SkyFollowsTheMainCamera)
{
    enCameraManager::instance().getCamera(0).current.setPosition({4.0f, 5.0f, 6.0f});
    aiSky sky;
    sky.update(*entity);
    EXPECT_EQ(position(), (geF3v{4.0f, 5.0f, 6.0f}));
}

// The arrow keys are plain flags, so a test can hold any combination, opposite keys included.
class ArrowKeys : public enKeyboard
{
public:
    bool isLeftHeld() override { return left; }
    bool isRightHeld() override { return right; }
    bool isUpHeld() override { return up; }
    bool isDownHeld() override { return down; }
    bool left = false, right = false, up = false, down = false;
};

TEST_F(SceneBehaviours, Place2dNudgesWithTheArrowKeys)
{
    ArrowKeys keys;
    enInputDevices::instance().setKeyboard(&keys);
    entity->set2d(std::make_unique<en2d>());
    aiPlace2d place;
    enLogCapture log;

    place.update(*entity);
    EXPECT_EQ(log.text(), "") << "no key: no move, no line";

    // Opposite keys held together do not cancel out: one key of each pair wins, which gives +2 in
    // x and -2 in y instead of 0. Both axes share a single log line.
    keys.right = true;
    keys.left = true;
    keys.down = true;
    keys.up = true;
    place.update(*entity);
    EXPECT_EQ(entity->get2d()->matrix.position(), (geF3v{2.0f, -2.0f, 0.0f})) << "right before left, down before up";
    EXPECT_EQ(log.text(), "x 2.000000 y -2.000000\n");
    // The keyboard is a local handed over by address, so it is taken out before it goes out of
    // scope.
    enInputDevices::instance().setKeyboard(nullptr);
}

TEST_F(SceneBehaviours, BasicItemControllerBouncesSpinsAndPulses)
{
    placeAt({1.0f, 0.0f, 0.0f});
    aiBasicItemController item;
    item.projection = false;
    item.motion.speed = {1.0f, 0.0f, 0.0f};
    item.motion.maxBounds = {2.5f, 0.0f, 0.0f};
    item.motion.scaleMin = 1.0f;
    item.motion.scaleMax = 1.5f;
    item.motion.scaleSpeed = 0.25f;

    // The first update shows the starting place, and each later one shows the step made before it.
    // The offset from x = 1 runs 0, 1, 2 and turns there, because 3 would pass the bound of 2.5;
    // it turns at -2 in the same way.
    const float xs[] = {1.0f, 2.0f, 3.0f, 2.0f, 1.0f, 0.0f, -1.0f, 0.0f};
    // The scale turns at its maximum of 1.5, but goes one step of 0.25 below the minimum of 1, to
    // 0.75, before it rises again.
    const float scales[] = {1.0f, 1.25f, 1.5f, 1.25f, 1.0f, 0.75f, 1.0f, 1.25f};
    for (int update = 0; update < 8; ++update)
    {
        SCOPED_TRACE(update);
        item.update(*entity);
        EXPECT_EQ(position().x, xs[update]);
        EXPECT_FLOAT_EQ(entity->get3d().transform.m[0][0], scales[update]);
    }
    EXPECT_NE(entity->get3d().flags & en3d::kNoProjection, 0u);
}
} // namespace
