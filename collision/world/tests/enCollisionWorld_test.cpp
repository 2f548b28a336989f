// The collision world: registration, the pair dispatch, vanished entities,
// probes, hull sections, triangles and the debug drawing; the models' parts
// a pair test keeps, asked again when they may have changed.

#include "collision/world/enCollisionWorld.h"
#include "collision/hulls/moCylinderInstance.h"
#include "collision/testers/moWorkPools.h"
#include "collision/tests/moBspTestTools.h"
#include "collision/tests/moTestHulls.h"
#include "collision/world/wsDxCollisionDebugDraw.h"
#include "core/collision/enSegmentProbe.h"
#include "core/collision/tests/enContactRecorder.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/en3d.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace
{
// Models by name, filled by hand; remembers what it was asked to pin and
// counts the finds. Its generation is what the test sets (none: uncounted).
class FakeModels : public moModelCollisionSource
{
public:
    // The count goes up before the lookup, so a name that is missing counts as an ask too, and the
    // tests that compare finds see each question put to the source. A missing name leaves out
    // untouched and answers false. A model filled in with no parts, such as "plain", is found and
    // answers true with three null pointers, so the world meets both kinds of nothing.
    bool find(enName model, moModelCollision& out) override
    {
        ++finds;
        const auto it = models.find(model.getId());
        if (it == models.end())
            return false;
        out = it->second;
        return true;
    }
    // Both calls append to the same list, so the list also keeps the order in which one model was
    // let go and the next one held.
    void pin(enName model) override { pins.push_back(model.getId()); }
    void unpin(enName model) override { pins.push_back(-model.getId()); }
    // While count is kUncounted the world must ask again every time. A test that sets it to
    // another value takes on the promise of the source: it must raise count itself whenever it
    // changes what a name gives.
    std::uint64_t generation() override { return count; }

    std::uint64_t count = kUncounted;
    int finds = 0;
    std::map<std::int32_t, moModelCollision> models;
    std::vector<std::int32_t> pins; // pinned ids, unpinned ones negated
};

class CollisionWorldTest : public ::testing::Test
{
protected:
    // Builds two half-space trees and one model for each combination of parts the tests need. The
    // tests then pick their geometry by model name alone, through the same find that the world
    // uses for its lookups.
    void SetUp() override
    {
        // The thickness is set through a static call and outlives the fixture, so TearDown has to
        // put kInitial back for whatever runs after.
        moPlaneThickness::set(0.00001f);
        // A plane is the set of points where normal · p + d = 0. With normal (0, 1, 0), d = 0 puts
        // the surface at y = 0, and the d = 1 of the second tree gives y + 1 = 0, so y = -1. The
        // solid leaf is passed first and lies on the side the normal points away from.
        floorTree.setRoot(moBspTest::plane(0, 1, 0, 0, 0), floorTree.tree.takeSolidLeaf(),
            floorTree.tree.takeEmptyLeaf());
        otherTree.setRoot(moBspTest::plane(0, 1, 0, 1, 0), otherTree.tree.takeSolidLeaf(),
            otherTree.tree.takeEmptyLeaf());
        addModel("floor", {&floorTree.tree, nullptr, nullptr});
        addModel("otherFloor", {&otherTree.tree, nullptr, nullptr});
        addModel("crate", {nullptr, crateSet.get(), nullptr});
        addModel("lowCrate", {nullptr, lowCrateSet.get(), nullptr});
        addModel("cube", {nullptr, cubeSet.get(), nullptr});
        addModel("wheel", {nullptr, nullptr, &wheelShape});
        addModel("crateOnWheel", {nullptr, crateSet.get(), &wheelShape});
        // These two models pair a tree with a small hull or cylinder. An entity with such a model
        // can have a bounding sphere far from the crate while its tree still reaches under it,
        // which is where rejecting the pair by spheres would be wrong.
        addModel("floorWithCrate", {&floorTree.tree, crateSet.get(), nullptr});
        addModel("floorWithWheel", {&floorTree.tree, nullptr, &wheelShape});
        // A known model that brings nothing, as opposed to a name the source has never heard of.
        addModel("plain", {});
    }
    // The world is cleared while the entities, trees and hull sets it refers to still exist. The
    // entity manager, debug primitives and work pools are singletons, so what one test leaves in
    // them would otherwise be met by the next.
    void TearDown() override
    {
        world.clear();
        enEntityManager::instance().clear();
        enDebugPrimitives::instance().clear();
        moWorkPools::instance().recycleAll();
        moPlaneThickness::set(moPlaneThickness::kInitial);
    }

    void addModel(const char* name, moModelCollision parts) { models.models[enName(name).getId()] = parts; }

    // The name matters as much as the pointer: instances find their entity by it, so two entities
    // made with the same name compete for the same instances. The tests do not delete the result;
    // to end one they call kill() and tick the entity manager.
    enEntity* entity(const char* name, const char* model, const geF3v& at = geF3v::zero)
    {
        enEntity* made = new enEntity;
        made->setName(enName(name));
        made->get3d().setModelName(enName(model));
        made->get3d().transform.setPosition(at);
        return made;
    }

    moBspTest::HandTree floorTree;  // solid below y = 0
    moBspTest::HandTree otherTree;  // solid below y = -1
    // At the origin the crate spans y from -0.1 to 0.9, so it reaches 0.1 below the floor at y = 0
    // and its top is at 0.9. The low crate spans x from 0.3 to 1.3 and overlaps the crate, which
    // ends at x = 0.5, by 0.2.
    std::unique_ptr<moCollisionHulls> crateSet = makeBoxSet({-0.5f, -0.1f, -0.5f}, {0.5f, 0.9f, 0.5f});
    std::unique_ptr<moCollisionHulls> lowCrateSet = makeBoxSet({0.3f, -0.1f, -0.5f}, {1.3f, 0.9f, 0.5f});
    std::unique_ptr<moCollisionHulls> cubeSet = makeBoxSet({0, 0, 0}, {1, 1, 1});
    // Used with its default values: the caps lie 0.1 to either side of the centre along x, and the
    // radius is 0.4, so a wheel centred at y = 1.29 reaches down to 0.89, just under the crate's
    // top at 0.9.
    moCylinderTemplate wheelShape;
    FakeModels models;
    // Declared after the models, trees and hull sets, so it is destroyed before them. It keeps a
    // bare pointer to the source, which must outlive it.
    enCollisionWorld world{&models};
    enContactRecorder sink;
};

// Goes through the pairings of tree, hull, cylinder and nothing, mostly in both orders. There are
// three pair testers, so pairs such as tree with tree or cylinder with cylinder must come out as
// no contact.
TEST_F(CollisionWorldTest, ThePairsModelsChooseTheTestInEitherOrder)
{
    enTestCollisionBody ground, crateBody, lowCrateBody, wheelBody, otherWheelBody;
    lowCrateBody.velocity = {-1, 0, 0};
    wheelBody.velocity = {0, -1, 0};
    enEntity* floor = entity("Landscape", "floor");
    enEntity* crate = entity("Crate", "crate");
    enEntity* lowCrate = entity("LowCrate", "lowCrate");
    // Its rims sink 0.01 into the crate's top.
    enEntity* wheel = entity("Wheel", "wheel", {0, 1.29f, 0});
    enEntity* otherWheel = entity("OtherWheel", "wheel", {0, 1.2f, 0});
    enEntity* plain = entity("Plain", "plain");
    enEntity* stranger = entity("Stranger", "crate");
    enTestCollisionBody farCrateBody, farFloorBody;
    // A hull is placed by its body's position, so the far crates are moved through their bodies. A
    // cylinder takes its place from the entity's transform, which is why the two far wheels can
    // share one body and still stand 100 apart.
    farCrateBody.position = {50, 0, 0};
    farFloorBody.position = {-50, 0, 0};
    enEntity* farCrate = entity("FarCrate", "crate");
    // Far from the crate, but its model's tree is the ground the crate sinks into.
    enEntity* farFloor = entity("FarFloor", "floorWithCrate");
    world.addModelInstance(farFloor, &farFloorBody, 6);
    // A wheel far from the crate, and one whose model's tree is again the ground.
    enTestCollisionBody farWheelBody;
    enEntity* farWheel = entity("FarWheel", "wheel", {50, 1.29f, 0});
    enEntity* farFloorWheel = entity("FarFloorWheel", "floorWithWheel", {-50, 1.29f, 0});
    world.addModelInstance(farWheel, &farWheelBody, 8);
    world.addModelInstance(farFloorWheel, &farWheelBody, 9);
    world.addModelInstance(farCrate, &farCrateBody, 7);
    // Three entities here bring the same floor tree. This one is registered after the other two,
    // so it is the last to set the scenery.
    world.addModelInstance(floor, &ground, 0);
    world.addModelInstance(crate, &crateBody, 1);
    world.addModelInstance(lowCrate, &lowCrateBody, 2);
    world.addModelInstance(wheel, &wheelBody, 3);
    world.addModelInstance(otherWheel, &otherWheelBody, 4);
    world.addModelInstance(plain, &ground, 5);

    struct Case
    {
        const char* name;
        enEntity* a;
        enEntity* b;
        bool touches;
        // Null means the body is not checked, as for the two crates. Elsewhere body A must stay
        // the same when the arguments are swapped: the hull's against a tree, the cylinder's
        // against a hull.
        const enCollisionBody* penetrating; // body A of the first contact
    };
    // The two wheels overlap, with centres at y 1.29 and 1.2 on the same axis, yet expect no
    // contact because no tester takes that pair. The far floor's hull is 50 away from the crate,
    // but its tree is the ground the crate sinks into, so those pairs must still touch. The
    // stranger's model has a hull, but without registration there is no instance to test.
    const Case cases[] = {
        {"tree with tree", floor, floor, false, nullptr},
        {"tree with hull", floor, crate, true, &crateBody},
        {"hull with tree", crate, floor, true, &crateBody},
        {"tree with cylinder", floor, wheel, false, nullptr},
        {"cylinder with tree", wheel, floor, false, nullptr},
        {"hull with hull", crate, lowCrate, true, nullptr},
        {"hulls far apart", crate, farCrate, false, nullptr},
        {"tree and hull far apart by their spheres", farFloor, crate, true, &crateBody},
        {"hull and tree far apart by their spheres", crate, farFloor, true, &crateBody},
        {"hull with cylinder", crate, wheel, true, &wheelBody},
        {"cylinder with hull", wheel, crate, true, &wheelBody},
        {"cylinder with cylinder", wheel, otherWheel, false, nullptr},
        {"hull and cylinder far apart", crate, farWheel, false, nullptr},
        {"cylinder and hull far apart", farWheel, crate, false, nullptr},
        {"hull and a far cylinder whose model is a tree", crate, farFloorWheel, true, &crateBody},
        {"a far cylinder whose model is a tree and a hull", farFloorWheel, crate, true, &crateBody},
        {"no collision data", plain, crate, false, nullptr},
        {"hull with no collision data", crate, plain, false, nullptr},
        {"unregistered hull", floor, stranger, false, nullptr},
        {"unregistered hull first", stranger, floor, false, nullptr},
        {"no entity", nullptr, crate, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        world.markAllDirty();
        // The recorder keeps adding to its list, so without this an earlier case's contacts would
        // pass for this one's.
        sink.contacts.clear();
        EXPECT_EQ(world.collidePair(c.a, c.b, sink), c.touches);
        EXPECT_EQ(sink.contacts.empty(), !c.touches);
        // The expectations above do not stop the test, so a missing contact gets this far and must
        // not be indexed.
        if (c.penetrating && !sink.contacts.empty())
        {
            EXPECT_EQ(sink.contacts[0].bodyA, c.penetrating);
        }
    }
}

TEST_F(CollisionWorldTest, RegistrationKeepsOneInstanceOfEachKindPerEntity)
{
    enTestCollisionBody body;
    enEntity* first = entity("First", "crateOnWheel");
    enEntity* second = entity("Second", "crateOnWheel");
    world.addModelInstance(first, &body, 6);
    // The same entity again must reuse its two instances. The physics step registers each body
    // anew every time, so adding here would make the lists grow with every step.
    world.addModelInstance(first, &body, 6);
    EXPECT_EQ(world.hullInstances().size(), 1u);
    EXPECT_EQ(world.cylinderInstances().size(), 1u);
    world.addModelInstance(second, &body, 7);
    ASSERT_EQ(world.hullInstances().size(), 2u);
    ASSERT_EQ(world.cylinderInstances().size(), 2u);

    moHullInstance* hull = world.findHullInstance(first);
    ASSERT_NE(hull, nullptr);
    EXPECT_NE(hull, world.findHullInstance(second));
    EXPECT_NE(world.findCylinderInstance(first), world.findCylinderInstance(second));
    EXPECT_EQ(hull->body, &body);
    EXPECT_EQ(hull->tag, 6);
    // The surface index is kept twice, on the instance and on its copy of the hull, and the two
    // must agree.
    EXPECT_EQ(hull->hull->tag(), 6);
    EXPECT_EQ(world.findCylinderInstance(second)->tag, 7);
    // Each instance has its own copy of the model's hull.
    EXPECT_NE(hull->hull.get(), crateSet->hull.get());
    // The model brings a hull and a cylinder but no tree, so the answer is null although the
    // entity is registered.
    EXPECT_EQ(world.bspTreeOf(first), nullptr);
}

TEST_F(CollisionWorldTest, TheSceneryIsTheTreeRegisteredLastAndItsModelStaysPinned)
{
    enTestCollisionBody ground;
    enEntity* floor = entity("Floor", "floor");
    enEntity* other = entity("Other", "otherFloor");
    world.addModelInstance(floor, &ground, 0);
    world.addModelInstance(other, &ground, 0);
    EXPECT_EQ(world.sceneryTree(), &otherTree.tree);
    EXPECT_EQ(otherTree.tree.entityName, enName("Other"));
    EXPECT_EQ(otherTree.tree.body, &ground);
    // The tree asked for through an entity comes from that entity's own model, so the floor still
    // gives its own while the other tree is the scenery.
    EXPECT_EQ(world.bspTreeOf(floor), &floorTree.tree);

    world.addModelInstance(floor, &ground, 0);
    EXPECT_EQ(world.sceneryTree(), &floorTree.tree);
    world.reset();
    EXPECT_EQ(world.sceneryTree(), nullptr);
    const std::int32_t a = enName("floor").getId();
    const std::int32_t b = enName("otherFloor").getId();
    // The old scenery is unpinned before the new one is pinned. Registering floor gives a; other
    // gives -a, b; floor again gives -b, a; reset gives the last -a. Each pin has its unpin, so no
    // model is left held.
    EXPECT_EQ(models.pins, (std::vector<std::int32_t>{a, -a, b, -b, a, -a}));
}

TEST_F(CollisionWorldTest, OneSweepRemovesEveryVanishedInstance)
{
    enTestCollisionBody body;
    enEntity* first = entity("First", "crateOnWheel");
    enEntity* second = entity("Second", "crateOnWheel");
    enEntity* third = entity("Third", "crateOnWheel");
    for (enEntity* e : {first, second, third})
        world.addModelInstance(e, &body, 0);
    enEntityManager::instance().tick();
    // First and Second are neighbours in both lists. A sweep that stepped over the element
    // following a removed one would leave Second behind.
    first->kill();
    second->kill();
    enEntityManager::instance().tick();
    // Must come before the sweep: an instance keeps the entity it found until it is told to
    // forget, and only then looks it up by name again and finds it gone.
    world.forgetEntities();
    world.removeVanished();
    ASSERT_EQ(world.hullInstances().size(), 1u);
    ASSERT_EQ(world.cylinderInstances().size(), 1u);
    EXPECT_EQ(world.hullInstances()[0]->entityName, enName("Third"));
    EXPECT_EQ(world.findHullInstance(third), world.hullInstances()[0].get());
}

// The instances are found through a table of their entities: an entity
// made again under a gone one's name finds the gone one's instances once the
// links are forgotten, and one that appears after its instance is found too.
TEST_F(CollisionWorldTest, AnEntityMadeAgainUnderItsNameFindsItsInstances)
{
    enTestCollisionBody body;
    enEntity* first = entity("Again", "crateOnWheel");
    world.addModelInstance(first, &body, 0);
    ASSERT_EQ(world.hullInstances().size(), 1u);
    moHullInstance* hull = world.hullInstances()[0].get();
    moCylinderInstance* cylinder = world.cylinderInstances()[0].get();
    EXPECT_EQ(world.findHullInstance(first), hull);
    EXPECT_EQ(world.findCylinderInstance(first), cylinder);

    enEntityManager::instance().tick();
    first->kill();
    enEntityManager::instance().tick();
    world.forgetEntities();
    // The instance has no entity now: an entity that appears under its name
    // takes it without a sweep.
    EXPECT_EQ(world.findHullInstance(entity("Stranger", "crateOnWheel")), nullptr);
    // The stranger's lookup ran while the instance had no entity, so a table made then is not
    // complete and a miss in it is no answer. The entity appearing now must be found without
    // another forgetEntities.
    enEntity* again = entity("Again", "crateOnWheel");
    EXPECT_EQ(world.findHullInstance(again), hull);
    EXPECT_EQ(world.findCylinderInstance(again), cylinder);
    // Registering the new entity takes over the instances it found by name and adds none.
    world.addModelInstance(again, &body, 0);
    EXPECT_EQ(world.hullInstances().size(), 1u);
}

// The links are forgotten and found again every step, mostly the same: the
// pairs keep finding each entity's own instances when one is made again
// under its name, with its old self still there, or goes.
TEST_F(CollisionWorldTest, StepAfterStepThePairsFindTheInstancesOfTheirEntities)
{
    enTestCollisionBody ground, crateBody, wheelBody;
    wheelBody.velocity = {0, -1, 0};
    const geF3v onTheCrate{0, 1.29f, 0};
    enEntity* floor = entity("Landscape", "floor");
    enEntity* crate = entity("Crate", "crate");
    enEntity* wheel = entity("Wheel", "wheel", onTheCrate);
    enEntityManager& entities = enEntityManager::instance();
    // The entities go through one tick before the first step registers them.
    entities.tick();
    // As the physics step does: links forgotten, the vanished swept, every
    // body registered again.
    auto step = [&] {
        // Forgetting comes first, so the sweep judges each instance by a fresh lookup of its name.
        // Registering comes last, so an entity that has gone leaves no instance and a new one
        // under an old name takes over what is there.
        world.forgetEntities();
        world.removeVanished();
        world.addModelInstance(floor, &ground, 0);
        world.addModelInstance(crate, &crateBody, 1);
        if (wheel)
            world.addModelInstance(wheel, &wheelBody, 2);
    };
    auto touches = [&](enEntity* a, enEntity* b) {
        world.markAllDirty();
        sink.contacts.clear();
        return world.collidePair(a, b, sink);
    };
    // The new one is made while the old one lives: they cannot share an address.
    auto madeAgain = [&](enEntity*& old, const char* model, const geF3v& at) {
        // Until the tick both entities carry the name. Afterwards only the new one does, at
        // another address, so a table keyed by the old address has to be made again although the
        // list of instances is the same.
        enEntity* again = entity(old->getName().getText(), model, at);
        old->kill();
        entities.tick();
        // Changes the test's own variable through the reference, so the next step registers the
        // new entity and not the killed one.
        old = again;
    };
    // One step before the cases, so that "nothing changed" meets instances and lookups that are
    // already there.
    step();

    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::size_t hulls;
        std::size_t cylinders;
    };
    // The cases build on one another: each change stays in force for those that follow, and the
    // wheel goes last because nothing brings it back.
    const Case cases[] = {
        {"nothing changed", [] {}, 1, 1},
        {"the crate made again", [&] { madeAgain(crate, "crate", geF3v::zero); }, 1, 1},
        {"the wheel made again", [&] { madeAgain(wheel, "wheel", onTheCrate); }, 1, 1},
        {"the wheel gone", [&] {
             wheel->kill();
             entities.tick();
             // Step and the checks below look at this pointer; left as it was, the killed entity
             // would be registered again.
             wheel = nullptr;
         }, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.change();
        step();
        EXPECT_EQ(world.hullInstances().size(), c.hulls);
        EXPECT_EQ(world.cylinderInstances().size(), c.cylinders);
        ASSERT_NE(world.findHullInstance(crate), nullptr);
        EXPECT_EQ(world.findHullInstance(crate)->entityName, enName("Crate"));
        EXPECT_EQ(world.findHullInstance(crate)->body, &crateBody);
        EXPECT_TRUE(touches(crate, floor));
        if (wheel)
        {
            ASSERT_NE(world.findCylinderInstance(wheel), nullptr);
            EXPECT_EQ(world.findCylinderInstance(wheel)->entityName, enName("Wheel"));
            EXPECT_TRUE(touches(wheel, crate));
        }
    }
}

// Neither entity is registered. The tree is reached through the entity's model, so probing works
// without an instance.
TEST_F(CollisionWorldTest, ProbesTakeTheirHitsFromTheEntitysTree)
{
    enEntity* floor = entity("Floor", "floor");
    enEntity* crate = entity("Crate", "crate");
    std::vector<enSegmentProbe> probes(2);
    probes[0].start = {0, 1, 0};
    probes[0].end = {0, -1, 0};
    probes[1].start = {3, 2, 0};
    probes[1].end = {3, 1, 0};
    // Filled with a made-up answer to show two behaviours: an entity without a tree leaves the
    // probe as it was, stale hit included, while one with a tree overwrites a miss with tag -1 and
    // zero vectors.
    probes[1].hit = true;
    probes[1].hitTag = 5;
    probes[1].hitPoint = {1, 1, 1};
    probes[1].hitNormal = {1, 1, 1};

    world.querySegments(probes, crate);
    EXPECT_EQ(probes[1].hitTag, 5) << "no tree: untouched";

    world.querySegments(probes, floor);
    // The first probe goes from y = 1 to y = -1 and meets the surface at y = 0. The second stays
    // between y = 2 and y = 1 and misses.
    EXPECT_TRUE(probes[0].hit);
    EXPECT_EQ(probes[0].hitPoint, (geF3v{0, 0, 0}));
    EXPECT_EQ(probes[0].hitNormal, (geF3v{0, 1, 0}));
    EXPECT_EQ(probes[0].hitTag, 0);
    EXPECT_FALSE(probes[1].hit);
    EXPECT_EQ(probes[1].hitTag, -1);
    EXPECT_EQ(probes[1].hitPoint, geF3v::zero);
    EXPECT_EQ(probes[1].hitNormal, geF3v::zero);
}

TEST_F(CollisionWorldTest, ProbesInsideOneLeafMeetNothingWithoutANearTree)
{
    enEntity* floor = entity("Floor", "floor");
    struct Case
    {
        const char* name;
        float height; // of the probes' common start
        bool crossing; // the first probe reaches through the floor
    };
    // From a start at 0.5 the first probe ends at y = -0.5 and crosses the floor, while the others
    // end at 0.7 and 0.6. From 2 the lowest end is 1, and from -2 the highest is -1.8, so those
    // batches stay in one leaf. Lying wholly inside the solid is no hit: a hit needs a surface to
    // be crossed.
    const Case cases[] = {
        {"open air", 2.0f, false},
        {"inside the solid", -2.0f, false},
        {"one probe through the floor", 0.5f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The tree counts its builds over its whole life, so only the difference says what this
        // batch cost.
        const std::size_t buildsBefore = floorTree.tree.nearTreeBuilds();
        std::vector<enSegmentProbe> probes(3);
        const geF3v reaches[] = {{0, -1, 0}, {0.3f, 0.2f, 0}, {0, 0.1f, -0.4f}};
        for (std::size_t i = 0; i < probes.size(); ++i)
        {
            probes[i].start = {1, c.height, 1};
            probes[i].end = probes[i].start + reaches[i];
            // Last step's answers, which the query must not leave behind.
            probes[i].hit = true;
            probes[i].hitTag = 7;
            probes[i].hitPoint = {1, 1, 1};
            probes[i].hitNormal = {1, 0, 0};
        }

        world.querySegments(probes, floor);
        EXPECT_EQ(probes[0].hit, c.crossing);
        EXPECT_EQ(probes[0].hitPoint, (c.crossing ? geF3v{1, 0, 1} : geF3v::zero));
        EXPECT_EQ(probes[0].hitNormal, (c.crossing ? geF3v{0, 1, 0} : geF3v::zero));
        EXPECT_EQ(probes[0].hitTag, c.crossing ? 0 : -1);
        for (std::size_t i = 1; i < probes.size(); ++i)
        {
            EXPECT_FALSE(probes[i].hit) << i;
            EXPECT_EQ(probes[i].hitTag, -1) << i;
            EXPECT_EQ(probes[i].hitPoint, geF3v::zero) << i;
            EXPECT_EQ(probes[i].hitNormal, geF3v::zero) << i;
        }
        // Only a batch that a plane passes through walks a near tree.
        EXPECT_EQ(floorTree.tree.nearTreeBuilds() - buildsBefore, c.crossing ? 1u : 0u);
    }
}

TEST_F(CollisionWorldTest, ASphereIsClearWhenItLiesInOneLeafWithRoomForTheThicknessAndRounding)
{
    enEntity* floor = entity("Floor", "floor");
    enEntity* crate = entity("Crate", "crate");
    struct Case
    {
        const char* name;
        enEntity* scenery;
        float height; // of the centre; the radius is 0.1
        bool clear;
    };
    // Clear means that no plane comes near, not that the space is empty, so a sphere deep in the
    // solid is clear too. At 0.12 the sphere ends 0.02 above the floor, which is less than the
    // margin, and the answer leans to false. Without a tree the answer is false as well, so a
    // caller cannot take it as proof that something is near.
    const Case cases[] = {
        {"open air", floor, 2.0f, true},
        {"inside the solid", floor, -2.0f, true},
        {"across the floor", floor, 0.05f, false},
        {"clear of the floor only by less than the margin", floor, 0.12f, false},
        {"no tree", crate, 2.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(world.isClearAround({1, c.height, 1}, 0.1f, c.scenery), c.clear);
    }
}

TEST_F(CollisionWorldTest, ASectionThroughACubeIsItsSquareAndTheHullIsWholeAgain)
{
    enTestCollisionBody body;
    enEntity* cube = entity("Cube", "cube");
    world.addModelInstance(cube, &body, 0);
    std::vector<geF3v> outline;
    // The plane is y = 2. The cube's bounding sphere has its centre at 0.5 and a radius of about
    // 0.87, so it ends near 1.37 and the section fails before it adds any point.
    EXPECT_FALSE(world.sectionHull(cube, {0, 1, 0}, -2.0f, outline)) << "misses the sphere";
    EXPECT_TRUE(outline.empty());

    // A distance of -0.5 with normal (0, 1, 0) is the plane y = 0.5, halfway up the cube, so the
    // outline has one corner on each of the four upright edges.
    ASSERT_TRUE(world.sectionHull(cube, {0, 1, 0}, -0.5f, outline));
    ASSERT_EQ(outline.size(), 4u);
    for (const geF3v& p : outline)
    {
        EXPECT_FLOAT_EQ(p.y, 0.5f);
        EXPECT_TRUE((p.x == 0.0f || p.x == 1.0f) && (p.z == 0.0f || p.z == 1.0f));
    }
    moConvexHull& hull = *world.findHullInstance(cube)->hull;
    EXPECT_TRUE(hull.isValid());
    // The section works on the instance's own hull and must put it back. A point left where the
    // cut crossed an edge would give a side face more than four corners.
    for (int f = 0; f < hull.faceCount(); ++f)
        EXPECT_EQ(hull.face(f)->vertices.size(), 4u);

    // A second section in the same step cuts the whole hull again.
    outline.clear();
    // The plane is x = 0.25, across the first cut.
    ASSERT_TRUE(world.sectionHull(cube, {1, 0, 0}, -0.25f, outline));
    EXPECT_EQ(outline.size(), 4u);
    // Marking the instances dirty and updating works out the hull's world geometry anew, and the
    // hull must still be consistent after having been cut twice.
    world.markAllDirty();
    hull.updateWorld();
    EXPECT_TRUE(hull.isValid());
}

TEST_F(CollisionWorldTest, TrianglesAreMeasuredByWhatLiesInTheSolid)
{
    enEntity* floor = entity("Floor", "floor");
    float area = 5.0f;
    float depth = 5.0f;
    // Wholly above the floor: the answer is false and both outputs are written as zero, replacing
    // the 5 they held.
    EXPECT_FALSE(world.testTriangle({0, 1, 0}, {1, 1, 0}, {0, 1, 1}, area, depth, floor));
    EXPECT_EQ(area, 0.0f);
    EXPECT_EQ(depth, 0.0f);

    // The triangle lies flat at y = -1, so all of its area counts: legs of 1 and 1 give 0.5, and
    // the depth is 1.
    EXPECT_TRUE(world.testTriangle({0, -1, 0}, {1, -1, 0}, {0, -1, 1}, area, depth, floor));
    EXPECT_FLOAT_EQ(area, 0.5f);
    EXPECT_FLOAT_EQ(depth, 1.0f);

    // Half of an upright triangle reaches 1 below the floor.
    EXPECT_TRUE(world.testTriangle({-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, area, depth, floor));
    // The base and the height are both 2, so the whole area is 2. The floor cuts off a tip half as
    // wide and half as high, with area 0.5, which leaves 1.5 in the solid.
    EXPECT_FLOAT_EQ(area, 1.5f);
    EXPECT_GT(depth, 0.0f);

    area = 5.0f;
    // Without a tree the result is also false, but the outputs keep their old values. A caller
    // that reads them regardless must set them first.
    EXPECT_FALSE(world.testTriangle({0, -1, 0}, {1, -1, 0}, {0, -1, 1}, area, depth, entity("Crate", "crate")));
    EXPECT_EQ(area, 5.0f) << "no tree: untouched";
}

TEST_F(CollisionWorldTest, WithoutAModelSourceThereAreNoModelsAndThatIsSaidOnce)
{
    enLogCapture log;
    // A world of its own, since the fixture's has a source. Three operations follow that each have
    // use for a model, and the log must hold the notice just once, with nothing about the missing
    // instances.
    enCollisionWorld empty(nullptr);
    enTestCollisionBody body;
    enEntity* crate = entity("Crate", "crate");
    empty.addModelInstance(crate, &body, 0);
    EXPECT_EQ(empty.findHullInstance(crate), nullptr);
    EXPECT_FALSE(empty.collidePair(crate, crate, sink));
    EXPECT_EQ(log.text(), "enCollisionWorld: no model source, so no collision models\n");
}

TEST_F(CollisionWorldTest, CylindersAreDrawnAsCapCentresAndCapNormals)
{
    enTestCollisionBody body;
    world.addModelInstance(entity("Wheel", "wheel", {1, 2, 3}), &body, 0);
    wsDxCollisionDebugDraw drawer(world);
    enDebugPrimitives& primitives = enDebugPrimitives::instance();
    primitives.clear();
    // The argument is an offset added to what is drawn: the wheel's centre at y = 2 comes out at
    // 12.
    drawer.drawCylinders({0, 10, 0});
    // Two primitives for the cap centres come first, then two for the normals. The caps are at x =
    // 1 ± 0.1, and the normals run 0.2 further outwards, to 0.7 and 1.3.
    ASSERT_EQ(primitives.getCount(), 4);
    const std::vector<enDebugPrimitive>& drawn = primitives.getPrimitives();
    EXPECT_EQ(drawn[0].points[0], (geF3v{0.9f, 12, 3}));
    EXPECT_EQ(drawn[1].points[0], (geF3v{1.1f, 12, 3}));
    EXPECT_EQ(drawn[2].points[0], (geF3v{0.9f, 12, 3}));
    // One length (0.2) out along each cap's normal.
    EXPECT_NEAR(drawn[2].points[1].x, 0.7f, 1e-6f);
    EXPECT_NEAR(drawn[3].points[1].x, 1.3f, 1e-6f);
    EXPECT_EQ(drawn[3].points[1].y, 12.0f);
    EXPECT_EQ(drawn[0].colour.x, 1.0f);
    EXPECT_EQ(drawn[3].colour.z, 1.0f);

    primitives.clear();
    world.addModelInstance(entity("Cube", "cube"), &body, 0);
    drawer.drawHulls(geF3v::zero);
    EXPECT_GT(primitives.getCount(), 0);
}
} // namespace

// The source does not count here, so nothing tells the world that a model changed. It has to ask
// at every pair, and a new world on the same source serves as the reference for the right answer.
TEST_F(CollisionWorldTest, APairAsksForTheModelsPartsAgainWhenAModelOrTheListsChange)
{
    enTestCollisionBody ground, crateBody;
    enEntity* floor = entity("Landscape", "floor");
    // It sinks 0.1 into the floor.
    enEntity* crate = entity("Crate", "crate");
    world.addModelInstance(floor, &ground, 0);
    world.addModelInstance(crate, &crateBody, 1);

    // What a world that never answered this pair before says now.
    auto fresh = [&] {
        enCollisionWorld other{&models};
        other.addModelInstance(floor, &ground, 0);
        other.addModelInstance(crate, &crateBody, 1);
        enContactRecorder contacts;
        return other.collidePair(crate, floor, contacts) ? contacts.contacts.size() : 0u;
    };
    auto asked = [&] {
        sink.contacts.clear();
        // A pair that does not touch counts as 0 whatever the recorder holds, so the number
        // compared stands for the answer and the contacts together.
        return world.collidePair(crate, floor, sink) ? sink.contacts.size() : 0u;
    };
    const std::size_t touching = asked();
    ASSERT_GT(touching, 0u);
    EXPECT_EQ(asked(), touching) << "asked again, the same answer";

    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    // After the first change the world still holds the crate's hull instance, but the entity's
    // model is now "plain", so the instance alone must not produce a contact. The last change
    // empties the model and forgets the links, and it stays in force for the check after the loop.
    const Case cases[] = {
        // Its model now brings nothing: the hull it kept is no longer its.
        {"another model name", [&] { crate->get3d().setModelName(enName("plain")); }},
        {"the first model again", [&] { crate->get3d().setModelName(enName("crate")); }},
        // The source's answer for the name changed, then the lists did.
        {"the lists changed", [&] {
             addModel("crate", {});
             world.forgetEntities();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(asked(), fresh());
    }
    EXPECT_EQ(asked(), 0u) << "the crate's model brings no parts now";
}

TEST_F(CollisionWorldTest, FromACountingSourceTheModelsPartsAreAskedAgainOnlyWhenTheCountOrTheNameChanged)
{
    // From here on the source counts, so the world may keep a model's parts and ask less often.
    models.count = 1;
    enTestCollisionBody ground, crateBody;
    enEntity* floor = entity("Landscape", "floor");
    // It sinks 0.1 into the floor.
    enEntity* crate = entity("Crate", "crate");
    // What a step does: the links are forgotten and every entity registered again.
    auto step = [&] {
        world.forgetEntities();
        world.removeVanished();
        world.addModelInstance(floor, &ground, 0);
        world.addModelInstance(crate, &crateBody, 1);
    };
    struct Answer
    {
        std::size_t contacts = 0;
        const moBspSplitNode* tree = nullptr;
        bool hull = false;
        // Compares the number of contacts, the tree's address and whether a hull was found. A tree
        // swapped for another shows up even where the contacts happen to be equal.
        bool operator==(const Answer&) const = default;
    };
    // The tree is read from the second entity and the hull from the first, so the floor has to be
    // passed last.
    auto answer = [](enCollisionWorld& from, enEntity* a, enEntity* b) {
        enContactRecorder contacts;
        Answer out;
        out.contacts = from.collidePair(a, b, contacts) ? contacts.contacts.size() : 0u;
        out.tree = from.bspTreeOf(b);
        out.hull = from.findHullInstance(a) != nullptr;
        return out;
    };
    // What a world that never answered this pair before says now.
    auto fresh = [&] {
        enCollisionWorld other{&models};
        other.addModelInstance(floor, &ground, 0);
        other.addModelInstance(crate, &crateBody, 1);
        return answer(other, crate, floor);
    };
    step();
    const Answer first = answer(world, crate, floor);
    ASSERT_GT(first.contacts, 0u);
    ASSERT_EQ(first.tree, &floorTree.tree);
    ASSERT_TRUE(first.hull);

    struct Case
    {
        const char* name;
        std::function<void()> change;
        bool asksAgain;
    };
    // The changes add up. From the second case on the floor's surface is at y = -1, below the
    // crate's bottom at -0.1, so there are no contacts until the last case brings the first tree
    // back. A renamed model is asked for even though the count stays. Returning to the first name
    // asks again too, because an entity has one kept entry, not one per name.
    const Case cases[] = {
        {"nothing changed", [] {}, false},
        {"the floor's model made again with another tree, counted",
         [&] {
             addModel("floor", {&otherTree.tree, nullptr, nullptr});
             ++models.count;
         },
         true},
        // Made again with nothing, not counted: the source says the parts
        // stay, so the world keeps them (a source that counts must count).
        {"the crate's model changed uncounted", [&] { addModel("crate", {}); }, false},
        {"the crate's model counted", [&] { ++models.count; }, true},
        {"the crate's model back with its hulls, counted",
         [&] {
             addModel("crate", {nullptr, crateSet.get(), nullptr});
             ++models.count;
         },
         true},
        {"another model name", [&] { crate->get3d().setModelName(enName("plain")); }, true},
        {"the first model name again", [&] { crate->get3d().setModelName(enName("crate")); }, true},
        {"the floor's first tree, counted",
         [&] {
             addModel("floor", {&floorTree.tree, nullptr, nullptr});
             ++models.count;
         },
         true},
    };
    Answer before = first;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.change();
        // Read after the change and before the step, so that just the world's own questions are
        // counted.
        const int finds = models.finds;
        step();
        const Answer now = answer(world, crate, floor);
        // Must come before fresh() runs: the reference world asks the same source and would raise
        // the count itself.
        EXPECT_EQ(models.finds > finds, c.asksAgain);
        // When the world does not ask again, the reference is its own previous answer and not a
        // new world. After the uncounted change a new world would find no hull, while this one
        // rightly keeps the parts it has.
        EXPECT_EQ(now, c.asksAgain ? fresh() : before);
        before = now;
    }
    EXPECT_EQ(before, first) << "the first models again";
}

// The registration count stays while the same registrations would change
// nothing, and moves with everything they read or make.
TEST_F(CollisionWorldTest, TheRegistrationCountMovesWithEveryChangeARegistrationReadsOrMakes)
{
    models.count = 1;
    enTestCollisionBody ground, otherGround, body;
    enEntity* floor = entity("Floor", "floor");
    enEntity* crate = entity("Crate", "crate");
    enEntity* doomed = entity("Doomed", "crate");
    enEntity* other = nullptr;
    enEntity* bale = nullptr;
    // Always the same three registrations with the same bodies and indices, so that repeating them
    // has nothing to change.
    const auto registerAll = [&] {
        world.addModelInstance(floor, &ground, 0);
        world.addModelInstance(crate, &body, 1);
        world.addModelInstance(doomed, &body, 1);
    };
    registerAll();
    struct Case
    {
        const char* name;
        std::function<void()> prepare; // before the count is read
        std::function<void()> change;
        bool moves;
    };
    // Work that moves the count itself belongs in prepare. Making the bale names an entity, and
    // forgetting the links counts as a change, so both are done before the count is read and the
    // case measures only what follows. The other scenery is registered and then replaced by the
    // floor for the same reason, so that registering it once more is a real switch.
    const Case cases[] = {
        {"the same registrations again", [] {}, registerAll, false},
        {"the links checked with nothing gone", [] {}, [&] { world.removeVanished(); }, false},
        {"a pair tested", [] {}, [&] { world.collidePair(crate, floor, sink); }, false},
        {"a new entity's instances", [&] { bale = entity("Bale", "wheel"); },
            [&] { world.addModelInstance(bale, &body, 2); }, true},
        {"the links forgotten", [] {}, [&] { world.forgetEntities(); }, true},
        {"the source's count moved", [] {}, [&] { ++models.count; }, true},
        {"an entity named", [] {}, [&] { entity("Late", "plain"); }, true},
        {"a model renamed, then a pair tested", [] {},
            [&] {
                crate->get3d().setModelName(enName("lowCrate"));
                world.collidePair(crate, floor, sink);
            },
            true},
        {"another scenery",
            [&] {
                other = entity("Other", "otherFloor");
                world.addModelInstance(other, &ground, 0);
                world.addModelInstance(floor, &ground, 0);
            },
            [&] { world.addModelInstance(other, &ground, 0); }, true},
        {"the scenery placed by another body", [] {}, [&] { world.addModelInstance(other, &otherGround, 0); }, true},
        {"an instance's entity gone",
            [&] {
                doomed->kill();
                enEntityManager::instance().tick();
                world.forgetEntities();
            },
            [&] { world.removeVanished(); }, true},
        {"cleared", [] {}, [&] { world.clear(); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.prepare();
        const std::uint64_t before = world.registrationCount();
        // kUncounted is kept apart as "register every time", so a count that is to be compared
        // must never take that value.
        ASSERT_NE(before, enCollisionRegistry::kUncounted);
        c.change();
        EXPECT_EQ(world.registrationCount() != before, c.moves);
    }
    // When the source does not count, the world cannot know whether a model's parts are still the
    // same. It then says so instead of giving a number that a caller would wrongly trust to stay.
    models.count = moModelCollisionSource::kUncounted;
    EXPECT_EQ(world.registrationCount(), enCollisionRegistry::kUncounted) << "parts asked again at every ask";
}

// Checks the promise a caller needs to skip a pair by its reaches: apart must mean that
// collidePair finds nothing. The reverse is not required, since reaches may overlap while the
// shapes themselves miss each other.
TEST_F(CollisionWorldTest, APairWhoseReachesAreApartNeverMeetsAndOneThatMeetsIsNotApart)
{
    enTestCollisionBody crateBody, movingBody, wheelBody, floorBody;
    enEntity* crate = entity("Crate", "crate");
    enEntity* movingCrate = entity("MovingCrate", "crate");
    enEntity* wheel = entity("Wheel", "wheel");
    enEntity* floorCrate = entity("FloorCrate", "floorWithCrate");
    world.addModelInstance(crate, &crateBody, 1);
    world.addModelInstance(movingCrate, &movingBody, 2);
    world.addModelInstance(wheel, &wheelBody, 3);
    world.addModelInstance(floorCrate, &floorBody, 4);
    // The wheel is moved through its entity's transform and the crate through its body, since that
    // is where a cylinder and a hull each take their place from.
    auto moveTo = [&](enEntity* mover, float x) {
        if (mover == wheel)
            wheel->get3d().transform.setPosition({x, 1.29f, 0});
        else
            movingBody.position = {x, 0, 0};
    };

    struct Case
    {
        const char* name;
        enEntity* mover;
        enEntity* still;
        bool everApart;
    };
    // The order of the cases matters because movers stay where their sweep ended. The wheel is
    // still at the origin when the moving crate is swept past it in the second case. The first two
    // cases leave that crate at 5.99, and neither of the last two uses it.
    const Case cases[] = {
        {"hull and hull", movingCrate, crate, true},
        {"hull and cylinder", movingCrate, wheel, true},
        {"cylinder and hull", wheel, crate, true},
        {"cylinder and a hull whose model is a tree", wheel, floorCrate, false},
    };
    constexpr float kStep = 0.01f; // m
    // 600 steps of 0.01 carry the mover from 0 to 5.99, well beyond any contact between shapes
    // about 1 across.
    constexpr int kSteps = 600;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int lastMet = -1;
        // Starts at a value no step reaches, so kSteps at the end means that the pair was never
        // apart.
        int firstApart = kSteps;
        for (int i = 0; i < kSteps; ++i)
        {
            moveTo(c.mover, static_cast<float>(i) * kStep);
            world.markAllDirty();
            sink.contacts.clear();
            const bool apart = enCollisionReach::apart(world.reachOf(c.mover), world.reachOf(c.still));
            const bool met = world.collidePair(c.mover, c.still, sink);
            // Tested at every step, because the steps around the distance where contact ends are
            // where too small a reach would show.
            EXPECT_FALSE(apart && (met || !sink.contacts.empty())) << "at step " << i;
            if (met)
                lastMet = i;
            if (apart)
                firstApart = std::min(firstApart, i);
        }
        EXPECT_GE(lastMet, 0) << "they meet near";
        if (c.everApart)
        {
            EXPECT_LT(lastMet, firstApart);
            EXPECT_LT(firstApart, kSteps) << "far ones are found apart";
        }
        else
        {
            // A tree in the model has no bounding sphere to be apart by, so the reach must never
            // rule the pair out, however far the wheel goes.
            EXPECT_EQ(firstApart, kSteps);
        }
    }
    moveTo(wheel, 0);
    moveTo(movingCrate, 0);
    // The wheel against itself, at zero distance: with no tester for two cylinders the pair can be
    // left out wherever they are.
    EXPECT_TRUE(enCollisionReach::apart(world.reachOf(wheel), world.reachOf(wheel))) << "two without a hull";
    // A null entity has an unknown reach, the same as a default one. Unknown must not count as
    // apart, or a pair nobody has judged would be skipped.
    EXPECT_FALSE(enCollisionReach::apart(world.reachOf(crate), world.reachOf(nullptr)));
    EXPECT_FALSE(enCollisionReach::apart(world.reachOf(crate), enCollisionReach())) << "unknown reach";

    // Without a hull or a cylinder only a tree in the model can meet
    // anything; such an entity is apart from every other, however near.
    enEntity* plain = entity("Plain", "plain");
    enEntity* unknown = entity("Unknown", "noSuchModel");
    enEntity* stranger = entity("Stranger", "crate"); // never registered
    enEntity* floor = entity("Landscape", "floor");
    world.addModelInstance(plain, &crateBody, 5);
    world.addModelInstance(floor, &floorBody, 6);
    struct Shape
    {
        enEntity* entity;
        bool shapeless;
    };
    // Shapeless means that there is neither an instance nor a tree: plain brings no parts, unknown
    // has no model, and the stranger was not registered. The floor has no instance either, but its
    // tree keeps it from being shapeless.
    const Shape shapes[] = {{plain, true}, {unknown, true}, {stranger, true}, {floor, false}, {wheel, false},
        {crate, false}, {floorCrate, false}};
    // All 49 ordered pairs, each entity with itself included, so an answer that depends on which
    // side comes first would show.
    for (const Shape& one : shapes)
        for (const Shape& other : shapes)
        {
            SCOPED_TRACE(std::string(one.entity->getName().getText()) + " " + other.entity->getName().getText());
            world.markAllDirty();
            sink.contacts.clear();
            const bool apart = enCollisionReach::apart(world.reachOf(one.entity), world.reachOf(other.entity));
            const bool met = world.collidePair(one.entity, other.entity, sink);
            EXPECT_FALSE(apart && (met || !sink.contacts.empty()));
            if (one.shapeless || other.shapeless)
                EXPECT_TRUE(apart);
        }
    world.markAllDirty();
    sink.contacts.clear();
    // Guards against taking an entity without a hull or cylinder for a shapeless one, which would
    // let the crate fall out of contact with the ground.
    EXPECT_TRUE(world.collidePair(crate, floor, sink)) << "the tree without a hull is still met";
}
