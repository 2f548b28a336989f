#include "game/drivers/avoidance/gaIContCollisionAvoidance.h"

#include "game/drivers/lookup/gaIContDriverLookUp.h"
#include "game/drivers/tests/gaDriverTestWorld.h"

#include <gtest/gtest.h>

namespace
{
using driverTest::DriverWorld;

// Computer cars 0 .. computers-1 and other cars from there on, registered
// as the manager does.
class AvoidanceTest : public DriverWorld
{
protected:
    void registerCars(int computers, int others)
    {
        enLogCapture quiet;
        for (int i = 0; i < computers; ++i)
        {
            lookUps.push_back(std::make_unique<gaIContDriverLookUp>());
            lookUps.back()->selectDriver(i, -1, enName("DefaultFlow"), 0);
        }
        std::vector<enName> names;
        for (int i = computers; i < computers + others; ++i)
            names.emplace_back(carName(i).c_str());
        avoidance.addComputerCars(lookUps);
        avoidance.addOtherCars(names);
    }

    const geF3v& vectorOf(int entry) const { return avoidance.getEntries()[static_cast<std::size_t>(entry)].avoidance; }

    std::vector<std::unique_ptr<gaIContDriverLookUp>> lookUps;
    gaIContCollisionAvoidance avoidance;
};

void expectNear(const geF3v& actual, const geF3v& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(AvoidanceTest, EntriesCarryTheirMarginsComputerCarsFirst)
{
    enBroker& broker = enBroker::instance();
    broker.setFloat(enName("ICont/CA/Comp/Left"), 1.0f);
    broker.setFloat(enName("ICont/CA/Comp/Right"), 2.0f);
    broker.setFloat(enName("ICont/CA/Comp/Forward"), 3.0f);
    broker.setFloat(enName("ICont/CA/Comp/Back"), 4.0f);
    broker.setFloat(enName("ICont/CA/Human/Left"), 5.0f);
    broker.setFloat(enName("ICont/CA/Human/Back"), 8.0f);
    registerCars(2, 1);

    const auto& entries = avoidance.getEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].entityName, enName("Car0"));
    EXPECT_EQ(entries[1].entityName, enName("Car1"));
    EXPECT_EQ(entries[2].entityName, enName("Car2"));
    EXPECT_EQ(entries[1].left, 1.0f);
    EXPECT_EQ(entries[1].right, 2.0f);
    EXPECT_EQ(entries[1].forward, 3.0f);
    EXPECT_EQ(entries[1].back, 4.0f);
    EXPECT_EQ(entries[2].left, 5.0f);
    EXPECT_EQ(entries[2].back, 8.0f);
    EXPECT_EQ(avoidance.getYieldFactors().size(), 2u);
}

TEST_F(AvoidanceTest, CarsBeyondTheNeighbourDistanceNeverPush)
{
    // Margins so long that the two boxes overlap at any of these distances.
    enBroker::instance().setFloat(enName("ICont/CA/Comp/Forward"), 300.0f);
    enBroker::instance().setFloat(enName("ICont/CA/Human/Back"), 300.0f);
    registerCars(1, 1);
    makeCarEntity(0, {0.0f, 0.0f, 0.0f});
    // Wider, so that the first car's corners fall inside its box, not on its edges.
    enEntity& other = makeCarEntity(1, {0.0f, 0.0f, 150.0f}, {0.0f, 0.0f, 1.0f}, {3.0f, 1.5f, 4.0f});

    avoidance.update();
    EXPECT_EQ(vectorOf(0), geF3v::zero);
    EXPECT_EQ(vectorOf(1), geF3v::zero);

    other.get3d().transform.setPosition({0.0f, 0.0f, 90.0f});
    avoidance.update();
    EXPECT_NE(vectorOf(0), geF3v::zero);
    EXPECT_NE(vectorOf(1), geF3v::zero);
}

TEST_F(AvoidanceTest, OnlyAsFrontCornersInsideBPushesThemApartByTheDeepestCorner)
{
    registerCars(1, 1);
    // A spans x -1..1, z -2..2; B is wider (x -2..2) and spans z 1.5..5.5,
    // so A's front corners lie 0.5 inside B's back edge and B's corners
    // lie outside A.
    makeCarEntity(0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {2.0f, 1.5f, 4.0f});
    enEntity& b = makeCarEntity(1, {0.0f, 0.0f, 3.5f}, {0.0f, 0.0f, 1.0f}, {4.0f, 1.5f, 4.0f});

    avoidance.update();
    expectNear(vectorOf(0), {0.0f, 0.0f, -0.5f});
    expectNear(vectorOf(1), {0.0f, 0.0f, 0.5f});

    avoidance.distribute(lookUps);
    expectNear(lookUps[0]->avoidance, {0.0f, 0.0f, -0.5f});

    // The boxes are made again each step: B moved on, A's corners lie 0.2 deep.
    b.get3d().transform.setPosition({0.0f, 0.0f, 3.8f});
    avoidance.update();
    expectNear(vectorOf(0), {0.0f, 0.0f, -0.2f});
    expectNear(vectorOf(1), {0.0f, 0.0f, 0.2f});
}

TEST_F(AvoidanceTest, BothCarsCornersInsideAverageThePushes)
{
    registerCars(2, 0);
    // Equal boxes overlapping 0.4 across and staggered: each has one corner
    // 0.4 deep in the other, so each is pushed 0.4 away from the other.
    makeCarEntity(0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {2.0f, 1.5f, 4.0f});
    makeCarEntity(1, {1.6f, 0.0f, 0.5f}, {0.0f, 0.0f, 1.0f}, {2.0f, 1.5f, 4.0f});

    avoidance.update();
    const geF3v away = normalised(geF3v{-1.6f, 0.0f, -0.5f});
    expectNear(vectorOf(0), away * 0.4f);
    expectNear(vectorOf(1), away * -0.4f);
}

TEST_F(AvoidanceTest, EachPairsPushReachesBothItsCarsAmongThree)
{
    registerCars(3, 0);
    // The pair of the test above twice in a row: 0 and 1 overlap, 1 and 2
    // overlap the same way, 0 and 2 are clear. Each pair is tested once and
    // its push given to both cars, so the middle car's two pushes cancel.
    makeCarEntity(0, {-1.6f, 0.0f, -0.5f}, {0.0f, 0.0f, 1.0f}, {2.0f, 1.5f, 4.0f});
    makeCarEntity(1, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {2.0f, 1.5f, 4.0f});
    makeCarEntity(2, {1.6f, 0.0f, 0.5f}, {0.0f, 0.0f, 1.0f}, {2.0f, 1.5f, 4.0f});

    for (int step = 0; step < 2; ++step)
    {
        SCOPED_TRACE(step);
        avoidance.update();
        const geF3v away = normalised(geF3v{-1.6f, 0.0f, -0.5f});
        expectNear(vectorOf(0), away * 0.4f);
        expectNear(vectorOf(1), geF3v::zero);
        expectNear(vectorOf(2), away * -0.4f);
    }
}

TEST_F(AvoidanceTest, CarsWithoutEntityModelOrBoundsTakeNoPart)
{
    registerCars(2, 1);
    makeCarEntity(0, {0.0f, 0.0f, 0.0f});
    enEntity& modelless = makeCarEntity(1, {0.0f, 0.0f, 1.0f});
    modelless.get3d().setModelName(enName());
    // Car2 has no entity at all.
    avoidance.update();
    for (int entry = 0; entry < 3; ++entry)
        EXPECT_EQ(vectorOf(entry), geF3v::zero) << "entry " << entry;

    modelless.get3d().setModelName(enName("Cars/Box"));
    renderer.bounds.erase(&modelless.get3d());
    avoidance.update();
    EXPECT_EQ(vectorOf(0), geF3v::zero);
}

TEST_F(AvoidanceTest, AComputerCarYieldsToAHumanCarItClosesInOn)
{
    struct Case
    {
        const char* edge;
        geF3v humanAt;
        float humanSpeed;
        float computerSpeed;
        float factor;
    };
    const Case cases[] = {
        {"10 m behind on one line, 10 m/s faster", {0.0f, 0.0f, 10.0f}, 10.0f, 20.0f, 0.45f},
        {"moving apart, the human faster", {0.0f, 0.0f, 10.0f}, 20.0f, 10.0f, 0.0f},
        {"the human behind", {0.0f, 0.0f, -10.0f}, 10.0f, 20.0f, 0.0f},
        {"the human beside, outside the cone", {10.0f, 0.0f, 0.0f}, 10.0f, 20.0f, 0.0f},
        {"beyond 100 m", {0.0f, 0.0f, 120.0f}, 10.0f, 20.0f, 0.0f},
        {"closing speed counted up to 20 m/s", {0.0f, 0.0f, 50.0f}, 0.0f, 40.0f, 0.5f},
    };
    registerCars(1, 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        giveOutput(0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, c.computerSpeed);
        giveOutput(1, c.humanAt, {0.0f, 0.0f, 1.0f}, c.humanSpeed);
        avoidance.update();
        EXPECT_NEAR(avoidance.getYieldFactors()[0], c.factor, 1e-5f);
    }

    avoidance.distribute(lookUps);
    EXPECT_NEAR(lookUps[0]->yieldFactor, 0.5f, 1e-5f);

    // Without the human car's record nothing is added.
    enBroker::instance().clearEntry(enName("Car1"));
    avoidance.update();
    EXPECT_EQ(avoidance.getYieldFactors()[0], 0.0f);
}
} // namespace
