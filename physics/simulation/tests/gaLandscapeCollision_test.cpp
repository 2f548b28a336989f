// The landscape collision against a scripted registry: the lift out of the
// ground, which pairs are tested, and clamped objects woken by a hit.

#include "core/tests/enLogCapture.h"
#include "physics/contacts/gaContactSet.h"
#include "physics/simulation/gaLandscapeCollision.h"
#include "physics/simulation/tests/gaPhysicsWorld.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>

namespace
{

class gaLandscapeCollisionTest : public gaPhysicsWorldTest
{
protected:
    void SetUp() override
    {
        gaPhysicsWorldTest::SetUp();
        makeEntity("landscape");
        collision.setLandscape(enName("landscape"));
    }

    // A free body of its own entity, at rest, not yet registered.
    gaRigidBody& makeBody(const char* name)
    {
        makeEntity(name);
        bodies.push_back(std::make_unique<gaRigidBody>(enName(name)));
        bodies.back()->reset();
        return *bodies.back();
    }

    gaVehicle& makeCar(std::int32_t index)
    {
        const std::string name = "Car" + std::to_string(index);
        makeEntity(name.c_str());
        vehicles.push_back(std::make_unique<gaVehicle>(index, enName(name.c_str())));
        return *vehicles.back();
    }

    // A car with its four wheel entities, registered.
    gaVehicle& makeCarWithWheels(std::int32_t index)
    {
        gaVehicle& car = makeCar(index);
        for (int w = 0; w < gaVehicle::kWheelCount; ++w)
        {
            const enName wheel = gaVehicle::wheelEntityName(car.entityName, w);
            makeEntity(wheel.getText());
            car.wheels[static_cast<std::size_t>(w)].entityName = wheel;
        }
        collision.addVehicle(&car);
        return car;
    }

    // Car0 and Car1, registered, 100 m apart along x; Car0 returned.
    gaVehicle& twoCarsApart()
    {
        gaVehicle& car0 = makeCar(0);
        gaVehicle& car1 = makeCar(1);
        collision.addVehicle(&car0);
        collision.addVehicle(&car1);
        car1.body().position = {100.0f, 0.0f, 0.0f};
        return car0;
    }

    // One game step of one collision pass; the reaches asked for in it, by
    // entity name, into asked (emptied first).
    void stepAsking(std::map<std::string, int>& asked)
    {
        asked.clear();
        journal.clear();
        collision.beginStep();
        contacts.update(0.01f);
        collision.collide(contacts);
        collision.endStep();
    }

    // A hull of radius 1 at its body's position, placed by that body; a
    // car's with its box.
    enCollisionReach hullOnItsBody(enEntity* entity)
    {
        gaRigidBody* body = bodyOf(entity);
        enCollisionReach reach;
        reach.bounded = true;
        reach.boxed = nameOf(entity).rfind("Car", 0) == 0;
        reach.radius = 1.0f;
        reach.centre = body->position;
        reach.body = body;
        return reach;
    }

    // Every pair of the two named entities meets, with one contact each time.
    void touching(std::vector<std::pair<std::string, std::string>> pairs)
    {
        registry.answer = [pairs, this](enEntity* a, enEntity* b, enContactSink& sink) {
            const auto key = std::make_pair(nameOf(a), nameOf(b));
            if (std::find(pairs.begin(), pairs.end(), key) == pairs.end())
                return false;
            sink.addContact(bodyOf(a), bodyOf(b), geF3v::zero, geF3v::unitY, 0.0f, 0.0f, 0.5f, 0.5f, 0, geF3v::zero,
                geF3v::zero, -1, -1);
            return true;
        };
    }

    gaRigidBody* bodyOf(enEntity* entity)
    {
        for (auto& body : bodies)
            if (body->entityName == entity->getName())
                return body.get();
        for (auto& vehicle : vehicles)
        {
            if (vehicle->entityName == entity->getName())
                return &vehicle->body();
            // A wheel belongs to its car's body.
            for (const gaVehicle::Wheel& wheel : vehicle->wheels)
                if (wheel.entityName == entity->getName())
                    return &vehicle->body();
        }
        return nullptr;
    }

    std::vector<std::string> pairsTested() const
    {
        std::vector<std::string> pairs;
        for (const std::string& entry : journal)
            if (entry.rfind("collidePair ", 0) == 0)
                pairs.push_back(entry.substr(12));
        return pairs;
    }

    gaLandscapeCollision collision;
    gaContactSet contacts;
    std::vector<std::unique_ptr<gaRigidBody>> bodies;
    std::vector<std::unique_ptr<gaVehicle>> vehicles;
};

TEST_F(gaLandscapeCollisionTest, TheLiftGrowsUntilTheObjectIsClearOrTheBoundIsReached)
{
    const struct
    {
        const char* name;
        float start;   // m; the surface is at y = 0, an overhang covers everything
        bool overhang;
        float raised;  // m in all
        const char* log;
    } cases[] = {
        {"already clear", 0.5f, false, 0.0f, ""},
        {"0.05 below", -0.05f, false, 0.1f, ""},
        {"still in after the first lift", -0.15f, false, 0.3f, ""},
        {"under an overhang", -0.05f, true, 21.0f,
            "gaLandscapeCollision: body Rock still in the ground after 20 lifts\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gaPhysicsWorldTest::TearDown();
        gaPhysicsWorldTest::SetUp();
        bodies.clear();
        makeEntity("landscape");
        gaLandscapeCollision landscape;
        landscape.setLandscape(enName("landscape"));
        gaRigidBody& rock = makeBody("Rock");
        rock.position = {1.0f, c.start, 2.0f};
        registry.answer = [&](enEntity* a, enEntity* b, enContactSink&) {
            EXPECT_EQ(nameOf(a), "Rock");
            EXPECT_EQ(nameOf(b), "landscape");
            return c.overhang || rock.position.y < 0.0f;
        };
        enLogCapture log;
        landscape.addRigidBody(&rock);
        EXPECT_NEAR(rock.position.y - c.start, c.raised, 1e-4f);
        EXPECT_EQ(rock.position.x, 1.0f);
        EXPECT_EQ(rock.position.z, 2.0f);
        EXPECT_EQ(log.text(), c.log);
        EXPECT_TRUE(landscape.containsBody(&rock));
    }
}

TEST_F(gaLandscapeCollisionTest, OnlyARegisteredCarIsLiftedAndOnlyWhenTheLandscapeExists)
{
    gaVehicle& car = makeCar(0);
    car.body().position.y = -0.05f;
    registry.answer = [&](enEntity*, enEntity*, enContactSink&) { return car.body().position.y < 0.0f; };
    collision.liftVehicle(&car);
    EXPECT_EQ(car.body().position.y, -0.05f) << "not registered yet";

    collision.addVehicle(&car);
    EXPECT_NEAR(car.body().position.y, 0.05f, 1e-6f);

    gaLandscapeCollision bare; // no landscape set
    gaVehicle& other = makeCar(1);
    other.body().position.y = -0.05f;
    bare.addVehicle(&other);
    EXPECT_EQ(other.body().position.y, -0.05f);
}

TEST_F(gaLandscapeCollisionTest, AClampedBodyHitByAnActiveOneWakesAndKeepsThatPairsContact)
{
    gaRigidBody& active = makeBody("Active");
    gaRigidBody& clamped = makeBody("Clamped");
    gaRigidBody& other = makeBody("Other");
    for (gaRigidBody* body : {&active, &clamped, &other})
        collision.addRigidBody(body);
    clamped.disabled = true;
    clamped.restCounter = 70;
    other.disabled = true;
    touching({{"Active", "Clamped"}, {"Clamped", "Other"}, {"Other", "Clamped"}});
    journal.clear();

    contacts.update(0.01f);
    collision.collide(contacts);
    EXPECT_FALSE(clamped.disabled);
    EXPECT_EQ(clamped.restCounter, 0);
    EXPECT_TRUE(other.disabled) << "two clamped bodies are never tested";
    ASSERT_EQ(contacts.contacts().size(), 1u);
    EXPECT_EQ(contacts.contacts().at(0)->bodyA, &active);
    EXPECT_EQ(contacts.contacts().at(0)->bodyB, &clamped);
    EXPECT_EQ(pairsTested(), (std::vector<std::string>{"landscape Active", "Active Clamped", "Active Other"}));
}

TEST_F(gaLandscapeCollisionTest, ACollisionPassTestsEveryPairThatCanTouchInOrder)
{
    makeCarWithWheels(0);
    makeCarWithWheels(1);
    gaVehicle& car2 = makeCarWithWheels(2);
    gaRigidBody& bale = makeBody("Bale");
    gaRigidBody& rock = makeBody("Rock");
    collision.addRigidBody(&bale);
    collision.addRigidBody(&rock);
    car2.body().disabled = true;
    rock.disabled = true;
    touching({{"Car1", "Car2"}});
    journal.clear();
    registry.thicknessAtPairs.clear();
    collision.contactThreshold = 0.0f;

    contacts.update(0.01f);
    collision.collide(contacts);
    const std::vector<std::string> expected = {
        "landscape Car0", "landscape Car1", "landscape Bale", // clamped ones meet no landscape
        "Car0 Car1", "Car0 Car2", "Car1 Car2",                 // Car2 wakes here
        "Car0 Car1/Wheel0", "Car0 Car1/Wheel1", "Car0 Car1/Wheel2", "Car0 Car1/Wheel3",
        "Car1 Car0/Wheel0", "Car1 Car0/Wheel1", "Car1 Car0/Wheel2", "Car1 Car0/Wheel3",
        "Bale Rock",                                            // active body against clamped
        "Bale Car0", "Bale Car1",                               // against active cars
        "Bale Car2",                                            // against the cars clamped at the start
        "Rock Car0", "Rock Car1",                               // clamped body against each active car
    };
    EXPECT_EQ(pairsTested(), expected);
    EXPECT_FALSE(car2.body().disabled);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "setClamped false 2"), 1);
    EXPECT_EQ(contacts.contacts().size(), 1u) << "the waking pair's contact";
    for (float thickness : registry.thicknessAtPairs)
        EXPECT_EQ(thickness, gaLandscapeCollision::kPlaneThickness);
}

// Reaches by entity name: a car is a boxed hull, a bale a cylinder; both
// of radius 1 at the x given.
std::function<enCollisionReach(enEntity*)> reachesAt(const std::map<std::string, float>* xs, bool carsBoxed = true)
{
    return [xs, carsBoxed](enEntity* entity) {
        enCollisionReach reach;
        const auto found = xs->find(nameOf(entity));
        if (found == xs->end())
            return reach;
        const bool car = found->first.rfind("Car", 0) == 0;
        reach.withoutHull = !car;
        reach.bounded = true;
        reach.boxed = car && carsBoxed;
        reach.centre = {found->second, 0.0f, 0.0f};
        reach.radius = 1.0f;
        return reach;
    };
}

TEST_F(gaLandscapeCollisionTest, ClampedBodiesOutOfReachAreSkippedAndTheRestMetInOrder)
{
    gaVehicle& car0 = makeCar(0);
    gaVehicle& car1 = makeCar(1);
    collision.addVehicle(&car0);
    collision.addVehicle(&car1);
    gaRigidBody& rolling = makeBody("Rolling");
    collision.addRigidBody(&rolling);
    std::vector<gaRigidBody*> bales;
    for (const char* name : {"Bale0", "Bale1", "Bale2", "Bale3"})
    {
        bales.push_back(&makeBody(name));
        collision.addRigidBody(bales.back());
        bales.back()->disabled = true;
    }
    // Car0 at 0 reaches Bale0 (1.5) and Bale2 (-1.9); Car1 at 100 reaches
    // Bale3 (101); the rolling bale at 50 reaches only Bale1 (51), but two
    // bales never meet; nobody reaches what is 2.01 away.
    std::map<std::string, float> xs = {{"Car0", 0.0f}, {"Car1", 100.0f}, {"Rolling", 50.0f}, {"Bale0", 1.5f},
        {"Bale1", 51.0f}, {"Bale2", -1.9f}, {"Bale3", 102.01f}};
    registry.reach = reachesAt(&xs);
    touching({{"Bale2", "Car0"}});
    journal.clear();

    contacts.update(0.01f);
    collision.collide(contacts);
    // The pairs of the bales clamped at the start of the pass.
    auto clampedPairs = [this](const char* woken) {
        std::vector<std::string> pairs;
        for (const std::string& pair : pairsTested())
            if (pair.find("Bale") != std::string::npos && pair.find(woken) == std::string::npos)
                pairs.push_back(pair);
        return pairs;
    };
    EXPECT_EQ(clampedPairs("none"), (std::vector<std::string>{"Bale0 Car0", "Bale2 Car0"}));
    EXPECT_FALSE(bales[2]->disabled) << "a bale a car reaches is still met and woken";
    EXPECT_TRUE(bales[0]->disabled && bales[1]->disabled && bales[3]->disabled);
    ASSERT_EQ(contacts.contacts().size(), 1u);
    EXPECT_EQ(contacts.contacts().at(0)->bodyA, bales[2]);

    // The reaches are asked again every pass: a car that comes near a bale
    // meets it, and a bale gone away is no longer met.
    xs["Car1"] = 101.5f;
    xs["Bale0"] = 10.0f;
    journal.clear();
    collision.collide(contacts);
    EXPECT_EQ(clampedPairs("Bale2"), (std::vector<std::string>{"Bale3 Car1"}));

    // Without an active car that meets every kind of body nothing is skipped.
    registry.reach = reachesAt(&xs, false);
    journal.clear();
    collision.collide(contacts);
    const std::vector<std::string> everyPair = {"Rolling Bale0", "Rolling Bale1", "Rolling Bale3", "Bale0 Car0",
        "Bale1 Car0", "Bale3 Car0", "Bale0 Car1", "Bale1 Car1", "Bale3 Car1"};
    EXPECT_EQ(clampedPairs("Bale2"), everyPair);
}

TEST_F(gaLandscapeCollisionTest, WithinAStepAClampedBodysReachIsMeasuredAgainWhenAnythingItStandsOnChanges)
{
    gaVehicle& car0 = twoCarsApart();
    std::vector<gaRigidBody*> bales;
    for (const char* name : {"Bale0", "Bale1", "Bale2"})
    {
        bales.push_back(&makeBody(name));
        collision.addRigidBody(bales.back());
    }
    // Every entity a hull of radius 1 at its body's position, placed by that
    // body, or by Car0's when Bale1 borrows it; the cars' with their boxes.
    bool borrowed = false;
    std::map<std::string, int> asked;
    registry.reach = [&](enEntity* entity) {
        if (entity == nullptr)
            return enCollisionReach(); // a car's missing wheel
        ++asked[nameOf(entity)];
        enCollisionReach reach = hullOnItsBody(entity);
        if (borrowed && nameOf(entity) == "Bale1")
            reach.body = &car0.body();
        return reach;
    };
    const struct
    {
        const char* name;
        std::function<void()> change; // between the two passes
        bool measuredAgain;
    } cases[] = {
        {"nothing changed", [] {}, false},
        {"moved next to a car", [&] { bales[1]->position.x = 0.5f; }, true},
        {"a zero turned negative", [&] { bales[0]->position.y = -0.0f; }, true},
        {"turned", [&] { bales[0]->orientationMatrix.m[0][1] = 1.0e-7f; }, true},
        {"its centre of mass moved", [&] { bales[0]->centreOfMassOffset.z = 0.25f; }, true},
        {"one woken", [&] { bales[2]->disabled = false; }, true},
        {"placed by another body", [] {}, true},
        {"the step ended", [&] { collision.endStep(); }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (std::size_t k = 0; k < bales.size(); ++k)
        {
            gaRigidBody& bale = *bales[k];
            bale.position = {10.0f * static_cast<float>(k + 1), 0.0f, 0.0f};
            bale.orientationMatrix = geF33m::identity;
            bale.centreOfMassOffset = geF3v::zero;
            bale.disabled = true;
        }
        borrowed = std::string(c.name) == "placed by another body";
        asked.clear();
        collision.beginStep();
        contacts.update(0.01f);
        collision.collide(contacts);
        EXPECT_EQ(asked["Bale0"], 1) << "measured at the step's first pass";
        asked.clear();
        journal.clear();
        c.change();
        collision.collide(contacts);
        EXPECT_EQ(asked["Bale0"], c.measuredAgain ? 1 : 0);
        const std::vector<std::string> pairs = pairsTested();
        const bool bale1Met = std::find(pairs.begin(), pairs.end(), "Bale1 Car0") != pairs.end();
        EXPECT_EQ(bale1Met, bales[1]->position.x == 0.5f) << "the pass meets the bale where it is now";
        collision.endStep();
    }
}

TEST_F(gaLandscapeCollisionTest, TheQuickCheckOnTheGroundPlaneSkipsOnlyPairsTheExactCheckFindsApart)
{
    // Bales around one car, each with its own centre and radius: those just
    // within reach along x, z or the diagonal, or far away with a radius
    // large enough to reach, are met; the rest are not, and what is met
    // comes in list order. A centre that is not a number is never apart.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Bale
    {
        const char* name;
        geF3v centre;
        float radius;
    };
    std::vector<Bale> bales = {
        {"Bale0", {1.99f, 0.0f, 0.0f}, 1.0f},   // within along x
        {"Bale1", {0.0f, 0.0f, -2.99f}, 2.0f},  // within along z
        {"Bale2", {2.5f, 0.0f, 0.0f}, 1.0f},    // out along x
        {"Bale3", {0.0f, 0.0f, 3.1f}, 2.0f},    // out along z
        {"Bale4", {30.0f, 0.0f, 0.0f}, 29.5f},  // far, but its radius reaches
        {"Bale5", {1.4f, 0.0f, 1.4f}, 1.0f},    // within on the diagonal
        {"Bale6", {1.4f, 2.5f, 1.4f}, 1.0f},    // over it: near on the plane, out in height
        {"Bale7", {-1.5f, 0.0f, -1.0f}, 1.0f},  // within on the other diagonal
        {"Bale8", {-40.0f, 0.0f, 40.0f}, 1.0f}, // far on both
    };
    gaVehicle& car = makeCar(0);
    collision.addVehicle(&car);
    std::map<std::string, enCollisionReach> reaches;
    enCollisionReach carReach;
    carReach.bounded = true;
    carReach.boxed = true;
    carReach.radius = 1.0f;
    reaches["Car0"] = carReach;
    for (const Bale& bale : bales)
    {
        collision.addRigidBody(&makeBody(bale.name));
        bodies.back()->disabled = true;
    }
    registry.reach = [&reaches](enEntity* entity) { return reaches.at(nameOf(entity)); };
    // The pairs met in a pass, and those the exact check alone keeps.
    auto pass = [&](std::vector<std::string>& expected) {
        expected.clear();
        for (const Bale& bale : bales)
        {
            enCollisionReach reach;
            reach.withoutHull = true;
            reach.bounded = true;
            reach.centre = bale.centre;
            reach.radius = bale.radius;
            reaches[bale.name] = reach;
            if (!enCollisionReach::apart(carReach, reach))
                expected.push_back(std::string(bale.name) + " Car0");
        }
        journal.clear();
        contacts.update(0.01f);
        collision.collide(contacts);
        std::vector<std::string> met = pairsTested();
        std::erase(met, "landscape Car0");
        return met;
    };
    std::vector<std::string> expected;
    EXPECT_EQ(pass(expected), expected);
    EXPECT_EQ(expected, (std::vector<std::string>{"Bale0 Car0", "Bale1 Car0", "Bale4 Car0", "Bale5 Car0",
                            "Bale7 Car0"}));
    // Without the large bale the check spans only the small reaches.
    bales[4] = {"Bale4", {300.0f, 0.0f, 0.0f}, 1.0f};
    EXPECT_EQ(pass(expected), expected);
    EXPECT_EQ(expected, (std::vector<std::string>{"Bale0 Car0", "Bale1 Car0", "Bale5 Car0", "Bale7 Car0"}));
    // Far along x and z, but its height is not a number: never apart.
    bales[8].centre.y = nan;
    EXPECT_EQ(pass(expected), expected);
    EXPECT_EQ(expected, (std::vector<std::string>{"Bale0 Car0", "Bale1 Car0", "Bale5 Car0", "Bale7 Car0",
                            "Bale8 Car0"}));
}

// Many bales strewn along x (some sharing an x, some unbounded, in some
// passes one with a radius that spans far) and two moving cars, over passes in which bales
// move, are added, and change order along x: each car meets exactly the bales
// the exact check keeps, in list order, whatever order along x they lie in.
TEST_F(gaLandscapeCollisionTest, BalesAlongXAreMetAsTheExactCheckKeepsThemInListOrder)
{
    for (std::int32_t i = 0; i < 2; ++i)
        collision.addVehicle(&makeCar(i));
    std::map<std::string, enCollisionReach> reaches;
    std::vector<std::string> baleNames;
    std::uint32_t state = 7;
    auto draw = [&state]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    auto addBales = [&](int count) {
        for (int k = 0; k < count; ++k)
        {
            const std::string name = "Bale" + std::to_string(baleNames.size());
            baleNames.push_back(name);
            collision.addRigidBody(&makeBody(name.c_str()));
            bodies.back()->disabled = true;
        }
    };
    auto placeBales = [&](bool farReach) {
        for (std::size_t k = 0; k < baleNames.size(); ++k)
        {
            enCollisionReach reach;
            reach.withoutHull = true;
            reach.bounded = k % 11 != 5; // now and then one without bounds: always met
            // Now and then two at one x.
            reach.centre = {k % 7 == 3 ? 4.0f : -60.0f + 120.0f * draw(), 0.0f, -4.0f + 8.0f * draw()};
            reach.radius = k == 9 && farReach ? 40.0f : 0.5f + draw();
            reaches[baleNames[k]] = reach;
        }
    };
    // A bale asked about while it is added has no place yet: never apart.
    registry.reach = [&reaches](enEntity* entity) {
        const auto found = reaches.find(nameOf(entity));
        return found != reaches.end() ? found->second : enCollisionReach();
    };
    int met = 0;
    for (int pass = 0; pass < 12; ++pass)
    {
        if (pass % 4 == 0)
            addBales(pass == 0 ? 30 : 3);
        placeBales(pass % 3 == 2);
        for (int car = 0; car < 2; ++car)
        {
            enCollisionReach reach;
            reach.bounded = true;
            reach.boxed = true;
            reach.radius = 1.0f;
            reach.centre = {-50.0f + 100.0f * draw(), 0.0f, 0.0f};
            reaches["Car" + std::to_string(car)] = reach;
        }
        std::vector<std::string> expected;
        for (const char* car : {"Car0", "Car1"})
            for (const std::string& bale : baleNames)
                if (!enCollisionReach::apart(reaches.at(car), reaches.at(bale)))
                    expected.push_back(bale + " " + car);
        journal.clear();
        contacts.update(0.01f);
        collision.collide(contacts);
        std::vector<std::string> pairs = pairsTested();
        std::erase_if(pairs, [](const std::string& pair) { return pair.rfind("landscape", 0) == 0 || pair == "Car0 Car1"; });
        ASSERT_EQ(pairs, expected) << "pass " << pass;
        met += static_cast<int>(expected.size());
    }
    EXPECT_GT(met, 40); // the cars really meet bales, not only the unbounded ones
}

TEST_F(gaLandscapeCollisionTest, CarPairsOutOfReachAreSkippedAndTheRestMetInOrder)
{
    for (std::int32_t i = 0; i < 4; ++i)
        makeCarWithWheels(i);
    gaVehicle& clamped = *vehicles[2];
    // Car0 at 0 reaches Car1 (1.5) and the clamped Car2 (2.0, just within
    // the margin); Car3 at 50 reaches nobody.
    std::map<std::string, float> xs = {{"Car0", 0.0f}, {"Car1", 1.5f}, {"Car2", 2.0f}, {"Car3", 50.0f}};
    touching({{"Car0", "Car2"}});

    std::vector<std::string> wheelPairs;
    for (const char* car : {"Car0", "Car1", "Car3"})
        for (const char* other : {"Car0", "Car1", "Car3"})
            for (int w = 0; std::string(other) != car && w < gaVehicle::kWheelCount; ++w)
                wheelPairs.push_back(std::string(car) + " " + other + "/Wheel" + std::to_string(w));
    const auto withWheels = [&wheelPairs](std::vector<std::string> pairs) {
        pairs.insert(pairs.end(), wheelPairs.begin(), wheelPairs.end());
        return pairs;
    };
    struct Case
    {
        bool boxed;
        std::vector<std::string> pairs;
    };
    const Case cases[] = {
        {true, withWheels({"Car0 Car1", "Car0 Car2", "Car1 Car2"})},
        // A car that is no boxed hull: no reach is trusted, every pair is met.
        {false, withWheels({"Car0 Car1", "Car0 Car3", "Car0 Car2", "Car1 Car3", "Car1 Car2", "Car3 Car2"})},
    };
    for (const Case& c : cases)
    {
        clamped.body().disabled = true;
        registry.reach = reachesAt(&xs, c.boxed);
        contacts.update(0.01f);
        journal.clear();
        collision.collide(contacts);
        std::vector<std::string> pairs;
        for (const std::string& pair : pairsTested())
            if (pair.rfind("landscape", 0) != 0)
                pairs.push_back(pair);
        EXPECT_EQ(pairs, c.pairs) << "boxed " << c.boxed;
        EXPECT_FALSE(clamped.body().disabled) << "the clamped car a car reaches is woken";
    }
}

TEST_F(gaLandscapeCollisionTest, RefreshRegistersWhatItCanFindWithTheSurfaceTags)
{
    gaVehicle& car = makeCar(0);
    car.wheels[0].entityName = enName("Car0/Wheel0");
    makeEntity("Car0/Wheel0");
    car.wheels[1].entityName = enName("Car0/Wheel1"); // no such entity
    gaRigidBody& rock = makeBody("Rock");
    rock.collisionTag = 7;
    collision.addVehicle(&car);
    collision.addRigidBody(&rock);
    registry.added.clear();

    collision.refresh();
    EXPECT_EQ(registry.added, (std::vector<std::string>{"Car0 -1", "Car0/Wheel0 -1", "Rock 7", "landscape -1"}));
    EXPECT_EQ(collision.getBodySurface(), -1) << "no surface table";

    removeEntity(enEntityManager::instance().findEntity(enName("Rock")));
    journal.clear();
    collision.clearRegistry();
    rock.landscapeLink = nullptr;
    collision.removeVanished();
    EXPECT_FALSE(collision.containsBody(&rock));
    EXPECT_TRUE(collision.containsVehicle(&car));
    EXPECT_EQ(journal, (gaJournal{"registry forgetEntities", "registry removeVanished"}));
}

TEST_F(gaLandscapeCollisionTest, TheRestingThresholdStartsAtOneStepOfGravity)
{
    EXPECT_FLOAT_EQ(collision.contactThreshold, 9.81f * 0.033333335f);
    ASSERT_NE(collision.getLandscapeBody(), nullptr);
    EXPECT_EQ(collision.getLandscapeBody()->inverseMass, 0.0f);
    EXPECT_EQ(collision.getLandscapeBody()->restitution, 1.0f);
}

} // namespace

TEST_F(gaLandscapeCollisionTest, WithinAStepWheelReachesStandWhileNoneIsBoundedAndTheWheelsAreTheSame)
{
    makeCarWithWheels(0);
    gaVehicle& car1 = makeCarWithWheels(1);
    makeEntity("Spare");
    car1.body().position = {10.0f, 0.0f, 0.0f};
    // Cars of radius 1 at their x, wheels without shape, but for Car1's
    // Wheel2 when it is a cylinder near Car0.
    bool cylinder = false;
    std::map<std::string, int> asked;
    registry.reach = [&](enEntity* entity) {
        const std::string name = nameOf(entity);
        ++asked[name];
        enCollisionReach reach;
        if (name.rfind("Car", 0) != 0 || name.find("/Wheel") != std::string::npos || name == "Spare")
        {
            reach.withoutHull = true;
            reach.shapeless = !(cylinder && name == "Car1/Wheel2");
            reach.bounded = !reach.shapeless;
            reach.radius = 0.5f;
            return reach;
        }
        reach.bounded = true;
        reach.boxed = true;
        reach.radius = 1.0f;
        reach.centre = bodyOf(entity)->position;
        return reach;
    };
    const auto wheelsAsked = [&asked] {
        int count = 0;
        for (const auto& [name, times] : asked)
            if (name.find("/Wheel") != std::string::npos || name == "Spare")
                count += times;
        return count;
    };
    const struct
    {
        const char* name;
        bool cylinder;
        std::function<void()> change; // between the two passes
        int askedAgain;
        std::vector<std::string> wheelPairs; // of the second pass
    } cases[] = {
        {"nothing changed", false, [] {}, 0, {}},
        {"one bounded", true, [] {}, 8, {"Car0 Car1/Wheel2"}},
        {"a wheel of another entity", false,
            [&] {
                car1.wheels[0].entityName = enName("Spare");
                car1.wheels[0].entityLink = nullptr;
            },
            8, {}},
        {"the step ended", false, [&] { collision.endStep(); }, 8, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        cylinder = c.cylinder;
        car1.wheels[0].entityName = gaVehicle::wheelEntityName(car1.entityName, 0);
        car1.wheels[0].entityLink = nullptr;
        asked.clear();
        collision.beginStep();
        contacts.update(0.01f);
        collision.collide(contacts);
        EXPECT_EQ(wheelsAsked(), 8) << "measured at the step's first pass";
        asked.clear();
        journal.clear();
        c.change();
        collision.collide(contacts);
        EXPECT_EQ(wheelsAsked(), c.askedAgain);
        std::vector<std::string> wheelPairs;
        for (const std::string& pair : pairsTested())
            if (pair.find("/Wheel") != std::string::npos)
                wheelPairs.push_back(pair);
        EXPECT_EQ(wheelPairs, c.wheelPairs) << "the pass meets the wheels as they are now";
        collision.endStep();
    }
}

TEST_F(gaLandscapeCollisionTest, WheelPairsOutOfReachOrWithoutShapeAreSkippedAndTheRestMetInOrder)
{
    for (std::int32_t i = 0; i < 2; ++i)
        makeCarWithWheels(i);
    // Cars of radius 1 at their x; Car1's wheels are cylinders of radius 0.5
    // at their x, or have no shape at all; Car0's have no shape.
    std::map<std::string, float> xs = {{"Car0", 0.0f}, {"Car1", 10.0f}, {"Car1/Wheel0", 1.4f},
        {"Car1/Wheel1", 1.501f}, {"Car1/Wheel2", 9.0f}};
    bool carsBoxed = true;
    registry.reach = [&xs, &carsBoxed](enEntity* entity) {
        const std::string name = nameOf(entity);
        const bool wheel = name.find("/Wheel") != std::string::npos;
        enCollisionReach reach;
        reach.withoutHull = wheel;
        const auto found = xs.find(name);
        if (found == xs.end())
        {
            reach.shapeless = wheel;
            return reach;
        }
        reach.bounded = true;
        reach.boxed = !wheel && carsBoxed;
        reach.centre = {found->second, 0.0f, 0.0f};
        reach.radius = wheel ? 0.5f : 1.0f;
        return reach;
    };
    // Wheel0 touches Car0; Wheel1 is just within the margin of the reaches.
    touching({{"Car0", "Car1/Wheel0"}});
    const auto wheelPairs = [this] {
        std::vector<std::string> pairs;
        for (const std::string& pair : pairsTested())
            if (pair.find("/Wheel") != std::string::npos)
                pairs.push_back(pair);
        return pairs;
    };
    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> pairs;
        std::size_t contacts;
    };
    const Case cases[] = {
        {"near wheels met, far and shapeless ones skipped", [] {}, {"Car0 Car1/Wheel0", "Car0 Car1/Wheel1"}, 1},
        // The reaches are measured again every pass.
        {"a wheel that came near is met", [&xs] { xs["Car1/Wheel2"] = -1.2f; },
            {"Car0 Car1/Wheel0", "Car0 Car1/Wheel1", "Car0 Car1/Wheel2"}, 1},
        {"a wheel that went away is not", [&xs] { xs["Car1/Wheel0"] = -5.0f; },
            {"Car0 Car1/Wheel1", "Car0 Car1/Wheel2"}, 0},
        // Cars that are no boxed hulls: no wheel's reach is asked, every pair is met.
        {"cars without their box", [&carsBoxed] { carsBoxed = false; },
            {"Car0 Car1/Wheel0", "Car0 Car1/Wheel1", "Car0 Car1/Wheel2", "Car0 Car1/Wheel3", "Car1 Car0/Wheel0",
                "Car1 Car0/Wheel1", "Car1 Car0/Wheel2", "Car1 Car0/Wheel3"},
            1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.change();
        contacts.update(0.01f);
        journal.clear();
        collision.collide(contacts);
        EXPECT_EQ(wheelPairs(), c.pairs);
        EXPECT_EQ(contacts.contacts().size(), c.contacts);
    }
}

TEST_F(gaLandscapeCollisionTest, RegistrationsAreMadeAgainOnlyWhenTheyMightChangeSomething)
{
    gaVehicle& car = makeCarWithWheels(0);
    // Its entity is none until a case names it.
    gaVehicle& car1 = makeCar(1);
    collision.addVehicle(&car1);
    gaRigidBody& rock = makeBody("Rock");
    rock.collisionTag = 7;
    collision.addRigidBody(&rock);
    makeEntity("Spare");
    enEntity* rockEntity = enEntityManager::instance().findEntity(enName("Rock"));
    const std::vector<std::string> all{"Car0 -1", "Car0/Wheel0 -1", "Car0/Wheel1 -1", "Car0/Wheel2 -1",
        "Car0/Wheel3 -1", "Rock 7", "landscape -1"};
    gaScriptedRegistry other{journal};
    const struct
    {
        const char* name;
        std::function<void()> change; // after the registrations that changed nothing
        bool again;
    } cases[] = {
        {"nothing changed", [] {}, false},
        {"the registry's count moved", [&] { ++registry.count; }, true},
        {"the registry uncounted", [&] { registry.count = enCollisionRegistry::kUncounted; }, true},
        {"the registry uncounted, registered once already",
            [&] {
                registry.count = enCollisionRegistry::kUncounted;
                collision.refresh();
                registry.added.clear();
            },
            true},
        {"another registry at the same count",
            [&] {
                other.count = registry.count;
                enCollisionServices::instance().installRegistry(&other);
            },
            true},
        {"the same registry installed again", [&] { enCollisionServices::instance().installRegistry(&registry); },
            true},
        {"a body's model renamed", [&] { rockEntity->get3d().setModelName(enName("boulder")); }, true},
        {"a body's tag changed", [&] { rock.collisionTag = 8; }, true},
        {"a wheel of another entity",
            [&] {
                car.wheels[1].entityName = enName("Spare");
                car.wheels[1].entityLink = nullptr;
            },
            true},
        {"a wheel's entity now the next car's own, under another body",
            [&] {
                car.wheels[3].entityName = enName("Nothing");
                car.wheels[3].entityLink = nullptr;
                car1.entityName = gaVehicle::wheelEntityName(car.entityName, 3);
                car1.clearLinks();
            },
            true},
        {"the landscape's entity not found",
            [&] {
                collision.setLandscape(enName("Nowhere"));
                collision.clearRegistry();
            },
            true},
        {"the last registrations changed something",
            [&] {
                ++registry.count;
                registry.addingChanges = true;
                collision.refresh();
                registry.addingChanges = false;
                registry.added.clear();
            },
            true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        enCollisionServices::instance().installRegistry(&registry);
        registry.count = 5;
        rockEntity->get3d().setModelName(enName("rock"));
        rock.collisionTag = 7;
        for (int w : {1, 3})
        {
            car.wheels[static_cast<std::size_t>(w)].entityName = gaVehicle::wheelEntityName(car.entityName, w);
            car.wheels[static_cast<std::size_t>(w)].entityLink = nullptr;
        }
        car1.entityName = enName("Nobody");
        car1.clearLinks();
        collision.setLandscape(enName("landscape"));
        collision.clearRegistry();
        collision.refresh();
        collision.refresh(); // the first may have registered what changed
        registry.added.clear();
        c.change();
        collision.refresh();
        gaScriptedRegistry& installed = &enCollisionServices::instance().getRegistry() == &other ? other : registry;
        std::vector<std::string> expected = all;
        if (car.wheels[1].entityName == enName("Spare"))
            expected[2] = "Spare -1";
        if (rock.collisionTag == 8)
            expected[5] = "Rock 8";
        if (collision.getLandscapeName() != enName("landscape"))
            expected.pop_back();
        EXPECT_EQ(installed.added, c.again ? expected : std::vector<std::string>{});
        other.added.clear();
    }
}

TEST_F(gaLandscapeCollisionTest, AcrossStepsWheelReachesStandWhileTheRegistrysCountAndTheWheelsModelsStay)
{
    makeCarWithWheels(0);
    gaVehicle& car1 = makeCarWithWheels(1);
    car1.body().position = {10.0f, 0.0f, 0.0f};
    bool countOnMeasure = false;
    std::map<std::string, int> asked;
    // Wheels without shape.
    registry.reach = [&](enEntity* entity) {
        const std::string name = nameOf(entity);
        ++asked[name];
        if (name.find("/Wheel") == std::string::npos)
            return hullOnItsBody(entity);
        if (countOnMeasure)
            ++registry.count;
        enCollisionReach shapeless;
        shapeless.withoutHull = true;
        shapeless.shapeless = true;
        return shapeless;
    };
    enEntity* wheel = enEntityManager::instance().findEntity(enName("Car1/Wheel2"));
    const auto step = [&] {
        stepAsking(asked);
        int count = 0;
        for (const auto& [name, times] : asked)
            if (name.find("/Wheel") != std::string::npos)
                count += times;
        return count;
    };
    const struct
    {
        const char* name;
        bool countOnMeasure; // at the first step
        std::function<void()> change; // between the two steps
        int askedAgain;
    } cases[] = {
        {"nothing changed", false, [] {}, 0},
        {"the registry's count moved", false, [&] { ++registry.count; }, 8},
        {"the registry uncounted", false, [&] { registry.count = enCollisionRegistry::kUncounted; }, 8},
        {"a wheel's model renamed", false, [&] { wheel->get3d().setModelName(enName("bigWheel")); }, 8},
        {"measuring moved the count", true, [] {}, 8},
    };
    std::uint64_t fresh = 3; // a count no step has seen: the first step measures
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        registry.count = fresh += 10;
        wheel->get3d().setModelName(enName("wheel"));
        countOnMeasure = c.countOnMeasure;
        EXPECT_EQ(step(), 8) << "measured at the first step";
        countOnMeasure = false;
        c.change();
        EXPECT_EQ(step(), c.askedAgain);
        EXPECT_EQ(step(), registry.count != enCollisionRegistry::kUncounted ? 0 : 8)
            << "measured again on a counting registry, they stand again";
    }
}

TEST_F(gaLandscapeCollisionTest, AcrossStepsClampedReachesStandWhileTheRegistrysCountAndWhatPlacesThemStay)
{
    twoCarsApart();
    // A rock, a hull placed by its body, and a bale, a cylinder placed by its
    // entity; the bale's body is not where its entity is.
    gaRigidBody& rock = makeBody("Rock");
    gaRigidBody& bale = makeBody("Bale");
    collision.addRigidBody(&rock);
    collision.addRigidBody(&bale);
    enEntity* baleEntity = enEntityManager::instance().findEntity(enName("Bale"));
    bool countOnMeasure = false;
    std::map<std::string, int> asked;
    registry.reach = [&](enEntity* entity) {
        if (entity == nullptr)
            return enCollisionReach(); // a car's missing wheel
        const std::string name = nameOf(entity);
        ++asked[name];
        if (name != "Bale")
            return hullOnItsBody(entity);
        if (countOnMeasure)
            ++registry.count;
        enCollisionReach reach;
        reach.bounded = true;
        reach.radius = 1.0f;
        reach.withoutHull = true;
        reach.centre = entity->get3d().getMatrix().position();
        return reach;
    };
    const auto step = [&] {
        stepAsking(asked);
        return asked["Rock"] + asked["Bale"];
    };
    const auto baleMet = [&] {
        const std::vector<std::string> pairs = pairsTested();
        return std::find(pairs.begin(), pairs.end(), "Bale Car0") != pairs.end();
    };
    const struct
    {
        const char* name;
        bool countOnMeasure; // at the first step
        std::function<void()> change; // between the two steps
        bool measuredAgain;
    } cases[] = {
        {"nothing changed", false, [] {}, false},
        {"the registry's count moved", false, [&] { ++registry.count; }, true},
        {"the registry uncounted", false, [&] { registry.count = enCollisionRegistry::kUncounted; }, true},
        {"measuring moved the count", true, [] {}, true},
        {"the bale's entity moved next to a car", false,
            [&] { baleEntity->get3d().transform.setPosition({0.5f, 0.0f, 0.0f}); }, true},
        {"the rock moved", false, [&] { rock.position.z = 30.0f; }, true},
        {"the bale's model renamed", false, [&] { baleEntity->get3d().setModelName(enName("bigBale")); }, true},
    };
    std::uint64_t fresh = 3; // a count no step has seen: the first step measures
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        registry.count = fresh += 10;
        rock.position = {20.0f, 0.0f, 0.0f};
        bale.position = {-40.0f, 0.0f, 0.0f};
        baleEntity->get3d().transform.setPosition({40.0f, 0.0f, 0.0f});
        baleEntity->get3d().setModelName(enName("bale"));
        for (gaRigidBody* body : {&rock, &bale})
            body->disabled = true;
        countOnMeasure = c.countOnMeasure;
        EXPECT_EQ(step(), 2) << "measured at the first step";
        countOnMeasure = false;
        c.change();
        EXPECT_EQ(step(), c.measuredAgain ? 2 : 0);
        EXPECT_EQ(baleMet(), baleEntity->get3d().getMatrix().position().x == 0.5f)
            << "the pass meets the bale where its entity is now";
        EXPECT_EQ(step(), registry.count != enCollisionRegistry::kUncounted ? 0 : 2)
            << "measured again on a counting registry, they stand again";
    }
}
