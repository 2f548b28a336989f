// The physics manager against a scripted collision registry and recording
// vehicle and network doubles: start, the cars it builds and kills, free
// bodies falling and vanishing, the rest clamp and its limit, the plane
// thickness over a step, and the order of one update's calls; last, a box
// dropped on a flat landscape through the working collision world.

#include "collision/world/enCollisionWorld.h"
#include "collision/hulls/moConvexHullBuilder.h"
#include "collision/primitives/moPrecisionGuard.h"
#include "collision/testers/moWorkPools.h"
#include "collision/tests/moBspTestTools.h"
#include "collision/tests/moHandModels.h"
#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntityManager.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"
#include "physics/simulation/tests/gaPhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{

// Thirty updates make one second in these tests and an update runs two sub-steps, so this is 1/60
// s. Contact times and the rest counter are reckoned in it.
constexpr float kDt = gaPhysicsManager::kSubStep;

// Tests fill the broker and entity list first, then call startManager, since start reads the car
// count, descriptions and limits. The journal, scripted registry and vehicle model double come
// from the base fixture and are shared with the manager's calls.
class gaPhysicsManagerTest : public gaPhysicsWorldTest
{
protected:
    // Started on its own entity but held here, so an entity tick that
    // deletes killed entities does not update it too.
    gaPhysicsManager& startManager()
    {
        // The same entity must serve start and the later updates, so it is kept in the fixture.
        // Starting again within a test destroys the previous manager when held is reassigned,
        // before the new one starts.
        host = makeEntity(gaPhysicsManager::kClassName);
        held = std::make_unique<gaPhysicsManager>();
        held->start(*host);
        return *held;
    }
    // Needs startManager first: host is null until then.
    void update(gaPhysicsManager& manager, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            manager.update(*host);
    }

    // Car i's entity, its description, player type and (if asked) wheels.
    static enEntity* makeCar(std::int32_t i, bool described, bool wheels = false)
    {
        const std::string name = "Car" + std::to_string(i);
        enEntity* car = makeEntity(name.c_str());
        if (described)
        {
            // The description has to be in the broker before the manager starts, because start
            // builds the cars. A car left without one is killed there.
            gaVehicleParamBroker().writeCar(i, gaVehicleDescription::makeDefault(""));
            enBroker::instance().setInt(enName(("Race/Car" + std::to_string(i) + "/PlayerType").c_str()), 1);
        }
        // With wheels false the condition fails at once and no wheel entity is made; the vehicle
        // then keeps empty wheel entity names.
        for (int w = 0; wheels && w < gaVehicle::kWheelCount; ++w)
            makeEntity(gaVehicle::wheelEntityName(car->getName(), w).getText());
        return car;
    }

    static std::vector<std::int32_t> carIndices(const gaPhysicsManager& manager)
    {
        // Keeps the manager's own order, so comparing the result with a list checks the order as
        // well as which cars are left.
        std::vector<std::int32_t> indices;
        for (const auto& vehicle : manager.vehicles())
            indices.push_back(vehicle->carIndex);
        return indices;
    }

    static std::vector<std::string> bodyNames(const gaPhysicsManager& manager)
    {
        std::vector<std::string> names;
        for (const auto& body : manager.freeBodies())
            names.push_back(body->entityName.getText());
        return names;
    }

    // A contact of the body against the landscape, resolved into the set's
    // summaries as the solvers would.
    static void touchGround(gaPhysicsManager& manager, gaRigidBody& body)
    {
        // The body goes first and the landscape second, with the normal pointing up out of the
        // ground. Time and depth are both zero: a touch without penetration.
        gaContactSet& set = manager.contactSet();
        set.contacts().addContact(&body, manager.landscapeCollision().getLandscapeBody(), geF3v::zero, geF3v::unitY,
            0.0f, 0.0f, 0.5f, 0.5f, 0, geF3v::zero, geF3v::zero, -1, -1);
        // The entry just appended is the last one, so this must directly follow addContact.
        set.add(*set.contacts().entries().back());
    }

    // Not owned here; set by startManager.
    enEntity* host = nullptr;
    std::unique_ptr<gaPhysicsManager> held;
};

// Starts with no cars, then adds a body by hand and lets it fall for a second, checking the body
// itself and the transform published in the broker.
TEST_F(gaPhysicsManagerTest, WithoutCarsABodyAddedAfterStartFallsFreely)
{
    makeEntity("landscape");
    enBroker::instance().setInt(enName("Race/NumCars"), 0);
    gaPhysicsManager& manager = startManager();
    EXPECT_TRUE(manager.vehicles().empty());
    // rfind with position 0 can match only at the very start, so this counts entries beginning
    // with "make". The journal has not been cleared, so it covers the whole of start.
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const std::string& e) { return e.rfind("make", 0) == 0; }),
        0);

    gaRigidBody* bale = manager.addRigidBody(*makeEntity("Bale"));
    ASSERT_NE(bale, nullptr);
    update(manager, 30); // one second
    // Half of 9.81 over one second is 4.905. The tolerance demands that constant acceleration is
    // integrated exactly: over 60 sub-steps, moving by the new velocity alone would give 4.987 and
    // by the old one 4.823.
    EXPECT_NEAR(bale->position.y, -4.905f, 1e-3f);
    EXPECT_NEAR(enBroker::instance().getMatrix(enName("Physics/Bale/Transform")).position().y, -4.905f, 1e-3f);
    EXPECT_EQ(bale->position.x, 0.0f);
}

// With no landscape entity there is no landscape body, yet the remaining pairs must still be
// tested and both bodies registered.
TEST_F(gaPhysicsManagerTest, WithoutALandscapeCarsAndBodiesStillMeetEachOther)
{
    enBroker::instance().setInt(enName("Race/NumCars"), 1);
    makeCar(0, true);
    gaPhysicsManager& manager = startManager();
    gaRigidBody& bale = *manager.addRigidBody(*makeEntity("Bale"));
    bale.position.y = -1.0f; // no ground to be lifted out of
    EXPECT_EQ(manager.landscapeCollision().getLandscapeBody(), nullptr);
    // Drops what start and adding the bale recorded, so that the pairs below are those of the step
    // alone.
    journal.clear();
    manager.step();
    gaJournal pairs;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(pairs),
        [](const std::string& e) { return e.rfind("collidePair", 0) == 0; });
    // One step runs both sub-steps, hence the same pair twice, with the free body named before the
    // car.
    EXPECT_EQ(pairs, (gaJournal{"collidePair Bale Car0", "collidePair Bale Car0"}));
    EXPECT_NE(std::find(registry.added.begin(), registry.added.end(), "Bale -1"), registry.added.end());
    for (const std::string& added : registry.added)
        EXPECT_EQ(added.rfind("landscape", 0), std::string::npos) << "the landscape is never registered";
}

// Removes entities behind the manager's back and checks that one pre-step drops the bodies, cars
// and sample records that belonged to them.
TEST_F(gaPhysicsManagerTest, EverythingWhoseEntityVanishedGoesInTheNextPreStepTheRestKeepOrder)
{
    enBroker::instance().setInt(enName("Race/NumCars"), 4);
    for (int i = 0; i < 4; ++i)
        makeCar(i, true);
    gaPhysicsManager& manager = startManager();
    const char* names[] = {"A", "B", "C", "D", "E"};
    std::vector<enEntity*> entities;
    for (const char* name : names)
    {
        entities.push_back(makeEntity(name));
        manager.addRigidBody(*entities.back());
    }
    ASSERT_EQ(manager.sampleRegistry().records().size(), 4u);

    // B and D are apart while Car1 and Car2 are neighbours, so both patterns are covered: a
    // removal loop that skips the element after an erased one would leave Car2 behind.
    removeEntity(entities[1]);
    removeEntity(entities[3]);
    removeEntity(enEntityManager::instance().findEntity(enName("Car1")));
    removeEntity(enEntityManager::instance().findEntity(enName("Car2")));
    journal.clear();
    manager.preStep();
    EXPECT_EQ(bodyNames(manager), (std::vector<std::string>{"A", "C", "E"}));
    EXPECT_EQ(carIndices(manager), (std::vector<std::int32_t>{0, 3}));
    ASSERT_EQ(manager.sampleRegistry().records().size(), 2u);
    // The records shrink together with the cars: the second record now belongs to car 3, not to
    // car 1.
    EXPECT_EQ(manager.sampleRegistry().records()[1]->vehicle().carIndex, 3);
    // Gives an entry's place in the journal. An absent entry gets the journal's size, so it fails
    // wherever it stands on the smaller side of a comparison.
    const auto at = [&](const char* entry) { return std::find(journal.begin(), journal.end(), entry) - journal.begin(); };
    EXPECT_LT(at("removeForces 1"), at("removeForces 2"));
    EXPECT_LT(at("removeForces 2"), at("readInputs 0"));
    // The registry lets go of vanished entities before the forces of the lost cars are removed,
    // and both come before the remaining cars read their inputs.
    EXPECT_LT(at("registry removeVanished"), at("removeForces 1"));
}

// The links found by name stand from one pre-step to the next only while
// no entity was named, renamed or deleted and the registry is the same;
// any of those forgets them, and each is found again as it is now.
TEST_F(gaPhysicsManagerTest, LinksStandUntilAnEntityIsNamedRenamedOrDeletedOrTheRegistryChanges)
{
    makeEntity("landscape");
    enBroker::instance().setInt(enName("Race/NumCars"), 1);
    makeCar(0, true, true);
    gaPhysicsManager& manager = startManager();
    manager.addRigidBody(*makeEntity("Bale"));
    // A whole update first, so the links are already found and the first case, which changes
    // nothing, can show that they are kept.
    update(manager);
    // Writes to the same journal as the fixture's registry, so a forgetEntities entry is seen
    // whichever of the two is installed. It is local, so a later case has to put the first
    // registry back before the test ends.
    gaScriptedRegistry other{journal};
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool forgets;
    };
    // The cases run in order on one manager, each starting from what the one before left. The
    // cases that change nothing show that forgetting happens once and not again on the following
    // pre-step.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"an unnamed entity made", [] { new enEntity; }, false},
        {"an entity named", [&] { makeEntity("Bystander"); }, true},
        {"nothing again", [] {}, false},
        {"the bale deleted and another made under its name",
            [&] {
                // The name is the same afterwards but the entity is another. The body survives
                // because the name is found again by the next pre-step; a kept pointer would refer
                // to the deleted entity.
                removeEntity(enEntityManager::instance().findEntity(enName("Bale")));
                makeEntity("Bale");
            },
            true},
        {"a wheel renamed to the car's name, then back",
            [&] {
                // By the next pre-step the wheel has its old name again, so comparing names then
                // would show no change. The renaming itself must make the manager forget.
                enEntity* wheel = enEntityManager::instance().findEntity(gaVehicle::wheelEntityName(enName("Car0"), 2));
                wheel->setName(enName("Elsewhere"));
                wheel->setName(gaVehicle::wheelEntityName(enName("Car0"), 2));
            },
            true},
        {"another registry installed", [&] { enCollisionServices::instance().installRegistry(&other); }, true},
        {"the first registry back", [&] { enCollisionServices::instance().installRegistry(&registry); }, true},
        {"nothing at last", [] {}, false},
    };
    for (const Case& c : cases)
    {
        c.change();
        journal.clear();
        manager.preStep();
        const bool forgot = std::count(journal.begin(), journal.end(), "registry forgetEntities") > 0;
        EXPECT_EQ(forgot, c.forgets) << c.what;
        // Whether kept or found again, every link is what a search finds now.
        enEntityManager& entities = enEntityManager::instance();
        // Asserted rather than expected, as the next line takes the first vehicle.
        ASSERT_EQ(manager.vehicles().size(), 1u) << c.what;
        gaVehicle& car = *manager.vehicles()[0];
        EXPECT_EQ(car.findEntity(), entities.findEntity(enName("Car0"))) << c.what;
        for (int w = 0; w < gaVehicle::kWheelCount; ++w)
            EXPECT_EQ(car.findWheelEntity(w), entities.findEntity(car.wheels[static_cast<std::size_t>(w)].entityName))
                << c.what << " wheel " << w;
        ASSERT_EQ(manager.freeBodies().size(), 1u) << c.what;
        EXPECT_EQ(manager.freeBodies()[0]->landscapeLink, entities.findEntity(enName("Bale"))) << c.what;
        // Finishes the update that preStep began, so the next case again starts from a complete
        // one.
        manager.step();
    }
}

// A resting body is clamped once its counter has passed the limit; until then the counter goes up.
// With limit 0, counter 0 is not past it and becomes 1, while counter 1 clamps. With one second,
// 59 still settles and 60 is the first to clamp.
TEST_F(gaPhysicsManagerTest, TheClampLimitIsReadOnceAtStartAndTheComparisonIsStrict)
{
    const struct
    {
        const char* name;
        bool defined;
        float limit;
        std::int32_t restCounter;
        bool clamped;
    } cases[] = {
        {"absent limit, counter 0: settles", false, 0.0f, 0, false},
        {"absent limit, counter 1", false, 0.0f, 1, true},
        {"one second, counter 59", true, 1.0f, 59, false},
        {"one second, counter 60", true, 1.0f, 60, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The scene is rebuilt for each case because the one before left a limit of 100 in the
        // broker, and the first two cases need it absent.
        gaPhysicsWorldTest::TearDown();
        gaPhysicsWorldTest::SetUp();
        makeEntity("landscape");
        if (c.defined)
            enBroker::instance().setFloat(enName("Physics/RigidBody/MaxClampTime"), c.limit);
        gaPhysicsManager& manager = startManager();
        // An absent entry reads as 0, which is why those cases carry 0 as their limit.
        EXPECT_EQ(manager.getMaxClampTime(), c.limit);
        enBroker::instance().setFloat(enName("Physics/RigidBody/MaxClampTime"), 100.0f); // too late to count

        gaRigidBody& body = *manager.addRigidBody(*makeEntity("Bale"));
        manager.contactSet().update(kDt);
        touchGround(manager, body);
        // Set by hand in place of simulating that many resting sub-steps.
        body.restCounter = c.restCounter;
        manager.clampBodies(kDt);
        EXPECT_EQ(body.disabled, c.clamped);
        // Clamping leaves the counter as it was; settling adds one.
        EXPECT_EQ(body.restCounter, c.clamped ? c.restCounter : c.restCounter + 1) << "a resting body settles";
    }
}

// For a car the vehicle model says whether it rests, so no contact is needed here. Three calls go
// through clamping, staying clamped, and the counter's reset.
TEST_F(gaPhysicsManagerTest, ACarRestsAndClampsByTheSameRuleAndWakesWhenItMoves)
{
    enBroker::instance().setFloat(enName("Physics/RigidBody/MaxClampTime"), 1.0f);
    enBroker::instance().setInt(enName("Race/NumCars"), 1);
    makeCar(0, true);
    gaPhysicsManager& manager = startManager();
    ASSERT_EQ(manager.vehicles().size(), 1u);
    gaVehicle& car = *manager.vehicles()[0];
    model.resting = true;
    // Sixty sub-steps against a limit of one second, the smallest count that clamps a free body
    // too.
    car.body().restCounter = 60;
    journal.clear();
    manager.clampBodies(kDt);
    EXPECT_TRUE(car.body().disabled);
    // The model is asked first and then told the outcome, so its own state follows the body's.
    EXPECT_EQ(journal, (gaJournal{"isResting 0", "setClamped true 0"}));

    model.resting = false;
    manager.clampBodies(kDt);
    EXPECT_TRUE(car.body().disabled) << "a clamped car that stops resting stays clamped";

    // Released by hand, since not resting does not release a clamped car. An unclamped car that
    // moves then loses its whole count, 5 to 0, and must rest for the full time again.
    car.body().disabled = false;
    car.body().restCounter = 5;
    manager.clampBodies(kDt);
    EXPECT_EQ(car.body().restCounter, 0);
}

// The broker's thickness is put in force by the pre-step, and the step replaces it with its own
// smaller one before the first pair is tested.
TEST_F(gaPhysicsManagerTest, TheBrokersPlaneThicknessHoldsFromThePreStepUntilTheFirstCollisionPass)
{
    makeEntity("landscape");
    enBroker::instance().setFloat(enName("Physics/Plane/Thickness"), 0.001f);
    gaPhysicsManager& manager = startManager();
    manager.addRigidBody(*makeEntity("Bale"));
    // Forgets the thicknesses recorded during the setup, so the loop below judges the pairs of the
    // step.
    registry.thicknessAtPairs.clear();

    manager.preStep();
    EXPECT_EQ(moPlaneThickness::get(), 0.001f);
    manager.step();
    EXPECT_EQ(moPlaneThickness::get(), 0.00001f);
    // Without this an empty list would pass the loop unchecked.
    ASSERT_FALSE(registry.thicknessAtPairs.empty());
    for (float thickness : registry.thicknessAtPairs)
        EXPECT_EQ(thickness, 0.00001f);
}

// Records one update from end to end. The hooks sample the contact count and the precision while
// the update runs, as neither can be told from the journal.
TEST_F(gaPhysicsManagerTest, OneUpdateMakesItsCallsInOrderAtExtendedPrecisionAndRestoresTheCallersState)
{
    makeEntity("landscape");
    enBroker::instance().setInt(enName("Race/NumCars"), 1);
    makeCar(0, true, true);
    gaPhysicsManager& manager = startManager();
    manager.addRigidBody(*makeEntity("Bale"))->position.y = 5.0f;
    ASSERT_EQ(manager.vehicles().size(), 1u);
    gaVehicle& car = *manager.vehicles()[0];
    car.body().position.y = 0.5f;

    // Two contacts at the late limit: the one found at 10 sub-steps stays,
    // the one just after is dropped.
    const float limit = static_cast<float>(10.0L * kDt);
    // Reports a touch for the landscape and the car and for no other pair, so the bale takes part
    // in the pair tests without adding contacts. Both contacts differ in time alone, by one float
    // step.
    registry.answer = [&](enEntity* a, enEntity* b, enContactSink& sink) {
        if (nameOf(a) != "landscape" || nameOf(b) != "Car0")
            return false;
        for (float time : {limit, std::nextafter(limit, 1.0f)})
            sink.addContact(&car.body(), manager.landscapeCollision().getLandscapeBody(), geF3v::zero, geF3v::unitY,
                time, 0.0f, 0.0f, 0.5f, 0, geF3v::zero, geF3v::zero, -1, -1);
        return true;
    };
    std::vector<std::size_t> contactsAfterFiltering;
    // The impact response comes after late contacts are filtered, so it sees what survived. The
    // expected counts are 1 and 1, not 1 and 2: a sub-step does not inherit the contacts of the
    // one before.
    model.onImpactResponse = [&](gaVehicle&) { contactsAfterFiltering.push_back(manager.contactSet().contacts().size()); };
    std::vector<std::uint16_t> precisionInStep;
    // Bits 8 and 9 of the x87 control word select the precision; both set means the 64-bit
    // significand.
    model.onForceStep = [&](gaVehicle&) { precisionInStep.push_back(moPrecisionGuard::controlWord() & 0x0300); };

    const std::uint16_t callers = moPrecisionGuard::controlWord();
    const std::uint16_t lowered = static_cast<std::uint16_t>(callers & ~0x0300); // 24-bit significand
    // The update is entered at a precision other than the one it works in, so restoring the
    // caller's state can be told apart from merely leaving its own behind. For example 0x037F
    // becomes 0x007F.
    moPrecisionGuard::setControlWord(lowered);
    journal.clear();
    update(manager);
    const std::uint16_t after = moPrecisionGuard::controlWord();
    // The test's own precision is put back before the checks, so a failing check cannot leave it
    // lowered.
    moPrecisionGuard::setControlWord(callers);
    EXPECT_EQ(after, lowered);

    // Forces move the bodies first, then the pairs are tested with the landscape's ahead of the
    // rest, then impacts are answered, and the rest clamp comes last because it judges the result.
    const gaJournal subStep = {"forceStep 0", "collidePair landscape Car0", "collidePair landscape Bale",
        "collidePair Bale Car0", "impactResponse 0", "isResting 0", "setClamped false 0"};
    // The pre-step's part. Links are forgotten first since this is the manager's first update and
    // entities were named before it.
    gaJournal expected = {"registry forgetEntities", "resetOutput 0", "registry removeVanished", "driveRemoteCars 1",
        "readInputs 0", "prepareStep 0"};
    // The first sub-step folds in its contacts only; the last writes the whole record.
    expected.insert(expected.end(), subStep.begin(), subStep.end());
    expected.push_back("writeContactOutput 0");
    expected.insert(expected.end(), subStep.begin(), subStep.end());
    // The full output is written before the local cars are sent, and the write-back closes the
    // update.
    expected.insert(expected.end(), {"writeOutput 0", "sendLocalCars", "writeBack 0"});
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(contactsAfterFiltering, (std::vector<std::size_t>{1, 1}));
    if (callers != 0) // a machine with an x87 unit
    {
        EXPECT_EQ(precisionInStep, (std::vector<std::uint16_t>{0x0300, 0x0300}));
    }
}

// Five cars are asked for and three are built: Car2 lacks a description and Car4 an entity. Car3
// shows that a missing player type costs a warning and becomes 0, but not the car.
TEST_F(gaPhysicsManagerTest, ACarWithoutADescriptionIsKilledAndTheOthersAreBuilt)
{
    enBroker::instance().setInt(enName("Race/NumCars"), 5); // Car4 has no entity at all
    makeCar(0, true, true);
    makeCar(1, true);
    enEntity* car2 = makeCar(2, false);
    makeCar(3, true);
    enBroker::instance().clearEntry(enName("Race/Car3/PlayerType"));
    // Must follow makeCar, which writes 1.
    enBroker::instance().setInt(enName("Race/Car1/PlayerType"), 3);

    // Made before the manager so that it catches what start logs.
    enLogCapture log;
    gaPhysicsManager& manager = startManager();
    EXPECT_EQ(carIndices(manager), (std::vector<std::int32_t>{0, 1, 3}));
    EXPECT_TRUE(car2->isKilled());
    // The whole text is compared, so it also proves that the missing Car4 is passed over in
    // silence.
    EXPECT_EQ(log.text(), "Not defined:  Vehicles/Car2/Dimensions/Length \n"
                          "Warning : Player type not defined  :  Race/Car3/PlayerType \n");
    EXPECT_EQ(manager.vehicles()[0]->playerType, 1);
    EXPECT_EQ(manager.vehicles()[1]->playerType, 3);
    EXPECT_EQ(manager.vehicles()[2]->playerType, 0);
    EXPECT_EQ(manager.vehicles()[0]->wheels[3].entityName, enName("Car0/Wheel3"));
    EXPECT_EQ(manager.vehicles()[1]->wheels[0].entityName, enName()) << "no wheel entities";
    // Index 2 is the place in the list and stands for Car3, as Car2 was never added.
    EXPECT_TRUE(manager.landscapeCollision().containsVehicle(manager.vehicles()[2].get()));
    // Both calls are made once for each car built, in index order, and not for the killed one.
    for (const char* call : {"addForces", "createOutput"})
    {
        SCOPED_TRACE(call);
        gaJournal calls;
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(calls),
            [&](const std::string& e) { return e.rfind(call, 0) == 0; });
        const std::string c = call;
        EXPECT_EQ(calls, (gaJournal{c + " 0", c + " 1", c + " 3"}));
    }
}

TEST_F(gaPhysicsManagerTest, OnlyCarFollowedByAPlainIndexNamesACar)
{
    gaPhysicsManager& manager = startManager();
    // Cars 1 and 12 are described so that a refusal can come from the name alone: a looser reading
    // of "Car01", "Car1x" or "Car 1" as index 1 would find a description and build a car.
    gaVehicleParamBroker().writeCar(1, gaVehicleDescription::makeDefault(""));
    gaVehicleParamBroker().writeCar(12, gaVehicleDescription::makeDefault(""));
    const struct
    {
        const char* name;
        bool built;
    } cases[] = {{"Car1", true}, {"Car12", true}, {"Car01", false}, {"Car", false}, {"Car-1", false},
        {"Car1x", false}, {"car1", false}, {"Truck1", false}, {"Car 1", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager.buildVehicle(*makeEntity(c.name)) != nullptr, c.built);
    }
}

// Without a model the described cars are killed just as undescribed ones are, with one notice for
// both.
TEST_F(gaPhysicsManagerTest, WithoutAVehicleModelNoCarIsBuiltAndThatIsSaidOnce)
{
    gaVehicleModel::install(nullptr);
    enBroker::instance().setInt(enName("Race/NumCars"), 2);
    enEntity* car0 = makeCar(0, true);
    enEntity* car1 = makeCar(1, true);
    enLogCapture log;
    gaPhysicsManager& manager = startManager();
    EXPECT_TRUE(manager.vehicles().empty());
    EXPECT_TRUE(car0->isKilled());
    EXPECT_TRUE(car1->isKilled());
    // The notice is the process's: an earlier test may have had it.
    const std::string text = log.text();
    const std::string line = "gaPhysicsManager: no vehicle model - cars are not built\n";
    // First and last occurrence agree if the line stands there once, and also if it is absent,
    // when both are npos. Two occurrences would give different places.
    EXPECT_EQ(text.find(line), text.rfind(line)) << "said at most once";
}

} // namespace

namespace
{

// A flat floor at y = 0 standing in for the collision world: each corner of
// the unit box below it is a point contact, the box penetrating the floor.
bool boxOnFloor(gaRigidBody& box, gaRigidBody& floor, enContactSink& sink)
{
    bool touching = false;
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three bits of the corner number choose the signs of x, y and z: corner 5, binary
        // 101, is (0.5, -0.5, 0.5).
        const geF3v local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
        const geF3v point =
            box.modelOrigin() + box.worldAxis(0) * local.x + box.worldAxis(1) * local.y + box.worldAxis(2) * local.z;
        // A corner exactly at the floor's height is not a contact, so the box has to sink in
        // slightly before it is held.
        if (point.y >= 0.0f)
            continue;
        const float depth = -point.y;
        const float speed = box.velocityAt(point).y;
        // The time the corner needed to get this deep at its present vertical speed: 0.02 m at 2
        // m/s gives 0.01 s. The sign is dropped, so a rising corner gets a positive time too, and
        // zero speed gives 0 instead of a division by zero.
        const float time = speed != 0.0f ? std::fabs(depth / speed) : 0.0f;
        sink.addContact(&box, &floor, point, geF3v::unitY, time, depth, 0.2f, 1.0f, enContactSink::kPointContact,
            geF3v::zero, geF3v::zero, -1, -1);
        touching = true;
    }
    return touching;
}

struct FloorRun
{
    // One position per update, so clampedAtUpdate, a zero-based update number, can index it. It
    // stays -1 if the box was never clamped.
    std::vector<geF3v> positions;
    int clampedAtUpdate = -1;
};

} // namespace

class gaPhysicsFloorTest : public gaPhysicsManagerTest
{
protected:
    // A fresh scene: the box dropped from 1 m above its resting height.
    FloorRun dropBox(int updates)
    {
        // Rebuilds the scene so that one test can call this twice and compare the runs.
        gaPhysicsWorldTest::TearDown();
        gaPhysicsWorldTest::SetUp();
        makeEntity("landscape");
        // Half a second is 15 updates, the bound the test checks against.
        enBroker::instance().setFloat(enName("Physics/RigidBody/MaxClampTime"), 0.5f);
        gaPhysicsManager& manager = startManager();
        gaRigidBody& box = *manager.addRigidBody(*makeEntity("Box"));
        // Set after adding, which may itself move the body. The half edge is 0.5, so 1.5 is one
        // metre above rest.
        box.position.y = 1.5f;
        box.restitution = 0.2f;
        gaRigidBody& floor = *manager.landscapeCollision().getLandscapeBody();
        // Installed once box and floor exist, as it refers to both. The corners are tested for
        // this one pair; the conditions before it cut off all others.
        registry.answer = [&](enEntity* a, enEntity* b, enContactSink& sink) {
            return nameOf(a) == "landscape" && nameOf(b) == "Box" && boxOnFloor(box, floor, sink);
        };
        return run(manager, box, updates);
    }

    // Where the box is after each update, and when it was first clamped.
    FloorRun run(gaPhysicsManager& manager, const gaRigidBody& box, int updates)
    {
        FloorRun trace;
        for (int i = 0; i < updates; ++i)
        {
            update(manager);
            trace.positions.push_back(box.position);
            // The test for a negative value keeps the first clamping and ignores the later updates
            // in which the box is still disabled.
            if (box.disabled && trace.clampedAtUpdate < 0)
                trace.clampedAtUpdate = i;
        }
        return trace;
    }
};

// Drops the box twice through the scripted floor. The first run is checked for a sensible end, the
// second for being identical.
TEST_F(gaPhysicsFloorTest, ADroppedBoxStopsOnTheFloorIsClampedAndTwoRunsAgreeBitForBit)
{
    constexpr int kUpdates = 150; // five seconds
    const FloorRun first = dropBox(kUpdates);
    const geF3v rest = first.positions.back();
    EXPECT_NEAR(rest.y, 0.5f, 0.05f) << "on the floor, not through it";
    EXPECT_NEAR(rest.x, 0.0f, 1e-3f);
    ASSERT_GE(first.clampedAtUpdate, 0) << "clamped once it rested longer than the limit";
    EXPECT_GT(first.clampedAtUpdate, 15) << "not before it rested half a second";
    // Exact equality: a clamped box must not drift at all between its clamping and the last
    // update.
    EXPECT_EQ(first.positions[kUpdates - 1], first.positions[first.clampedAtUpdate]) << "frozen while clamped";

    const FloorRun second = dropBox(kUpdates);
    EXPECT_EQ(second.clampedAtUpdate, first.clampedAtUpdate);
    for (int i = 0; i < kUpdates; ++i)
    {
        SCOPED_TRACE(i);
        // Comparing bytes is stricter than comparing floats, since 0 and -0 differ here. The
        // assertion stops at the first update that disagrees, and the trace gives its number.
        ASSERT_EQ(std::memcmp(&first.positions[static_cast<std::size_t>(i)],
                      &second.positions[static_cast<std::size_t>(i)], sizeof(geF3v)),
            0);
    }
}

namespace
{

// The hull set of the box [-h, h]³ as the model compiler makes it.
std::unique_ptr<moCollisionHulls> buildCube(float h)
{
    moConvexHullBuilder builder;
    // The count is set before the points. The finished hulls are then taken out of the builder,
    // which dies with this function, and belong to the caller.
    builder.setPointCount(8);
    for (int corner = 0; corner < 8; ++corner)
        builder.setPoint(corner, {corner & 1 ? h : -h, corner & 2 ? h : -h, corner & 4 ? h : -h});
    builder.build("Box");
    return builder.takeResult();
}

} // namespace

// The box on a flat landscape through the working collision world: a BSP
// tree solid below y = 0 and the box's own hull.
class gaPhysicsLandscapeTest : public gaPhysicsFloorTest
{
protected:
    void SetUp() override
    {
        gaPhysicsFloorTest::SetUp();
        floorTree.setRoot(
            moBspTest::plane(0, 1, 0, 0, 0), floorTree.tree.takeSolidLeaf(), floorTree.tree.takeEmptyLeaf());
        boxHulls = buildCube(0.5f);
        ASSERT_TRUE(boxHulls);
        // The entries hold plain pointers to the tree and the hulls, so those must stay alive as
        // long as the models are used. The floor has a tree and no hulls, the crate hulls and no
        // tree.
        models.models.emplace_back(enName("flatFloor"), moModelCollision{&floorTree.tree, nullptr, nullptr});
        models.models.emplace_back(enName("crate"), moModelCollision{nullptr, boxHulls.get(), nullptr});
    }
    void TearDown() override
    {
        // The manager goes before the world it works with, and both before the base fixture takes
        // the scene down. The work pools are process-wide, so they are recycled for the next test.
        held.reset();
        world.reset();
        moWorkPools::instance().recycleAll();
        gaPhysicsFloorTest::TearDown();
    }

    // A fresh scene and a fresh world: the box dropped from 1 m above its
    // resting height.
    FloorRun dropBox(int updates)
    {
        held.reset();
        world.reset();
        // Calls the base versions by name: this class's own SetUp would append both models a
        // second time, whereas the tree, hulls and models are meant to serve both runs.
        gaPhysicsWorldTest::TearDown();
        gaPhysicsWorldTest::SetUp();
        world = std::make_unique<enCollisionWorld>(&models);
        // Has to be installed before the manager starts, so that landscape and box are registered
        // with this world and not with the scripted registry.
        enCollisionServices::instance().installRegistry(world.get());
        makeEntity("landscape")->get3d().setModelName(enName("flatFloor"));
        enBroker::instance().setFloat(enName("Physics/RigidBody/MaxClampTime"), 0.5f);
        gaPhysicsManager& manager = startManager();
        enEntity* entity = makeEntity("Box");
        // The model name picks the collision shape, so it is set before the body is added.
        entity->get3d().setModelName(enName("crate"));
        // The box starts centred at y = 0 with its bottom at -0.5. After lifts of 0.1 and 0.2 the
        // bottom is still at -0.2; the third, 0.3, brings the centre to 0.6 and clears the ground.
        gaRigidBody& box = *manager.addRigidBody(*entity);
        // Made in the ground, it was lifted by 0.1, 0.2 and 0.3 until clear.
        EXPECT_NEAR(box.position.y, 0.6f, 1e-5f);
        box.position.y = 1.5f;
        box.restitution = 0.2f;
        const FloorRun fall = run(manager, box, updates);
        // Shows that the world really holds a hull instance for the box.
        EXPECT_NE(world->findHullInstance(entity), nullptr);
        return fall;
    }

    // The order of these members matters: they are destroyed from last to first, so the world goes
    // before the models it was given, and the models before the hulls and the tree they point to.
    moBspTest::HandTree floorTree;
    std::unique_ptr<moCollisionHulls> boxHulls;
    moHandModels models;
    std::unique_ptr<enCollisionWorld> world;
};

TEST_F(gaPhysicsLandscapeTest, ABoxFallsOntoTheLandscapeRestsIsClampedAndTwoWorldsAgreeBitForBit)
{
    constexpr int kUpdates = 150; // five seconds
    const FloorRun first = dropBox(kUpdates);
    // Still falling freely after a third of a second: 1.5 - g t² / 2.
    EXPECT_NEAR(first.positions[9].y, 1.5f - 0.5f * 9.81f * (1.0f / 3.0f) * (1.0f / 3.0f), 1e-3f);
    const geF3v rest = first.positions.back();
    EXPECT_NEAR(rest.y, 0.5f, 0.01f) << "on the floor, not through it";
    EXPECT_NEAR(rest.x, 0.0f, 1e-3f);
    EXPECT_NEAR(rest.z, 0.0f, 1e-3f);
    ASSERT_GE(first.clampedAtUpdate, 0) << "clamped once it rested longer than the limit";
    // A fall of one metre takes about 0.45 s, between 13 and 14 updates, so 9 is a loose allowance
    // on top of the 15 updates of rest.
    EXPECT_GT(first.clampedAtUpdate, 15 + 9) << "not before it fell and rested half a second";
    EXPECT_EQ(first.positions[kUpdates - 1], first.positions[first.clampedAtUpdate]) << "frozen while clamped";

    // The second run has a new world, manager and entities, so equal bits mean that the result
    // does not depend on what the first run left behind.
    const FloorRun second = dropBox(kUpdates);
    EXPECT_EQ(second.clampedAtUpdate, first.clampedAtUpdate);
    for (int i = 0; i < kUpdates; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(std::memcmp(&first.positions[static_cast<std::size_t>(i)],
                      &second.positions[static_cast<std::size_t>(i)], sizeof(geF3v)),
            0);
    }
}
