// The wheels' particle requests: which types each surface queues at which
// speed, the water splashes that take a wheel, and the switches.

#include "game/race/effects/gaVehicleParticleAI.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/effects/enParticleSpawnList.h"
#include "game/race/effects/tests/gaCarEffectsTest.h"

#include <map>
#include <string>
#include <vector>

namespace
{
// A request together with the name of its particle type, as the spawn list itself holds just a
// type index.
struct Queued
{
    std::string type;
    enParticleSpawnRequest request;
};

class gaVehicleParticleAITest : public gaCarEffectsTest
{
protected:
    void SetUp() override
    {
        gaCarEffectsTest::SetUp();
        // The record manager hands out the type indices. Keeping them with their names lets tick()
        // turn the index of a queued entry back into a readable type.
        enParticleRecordManager& records = enParticleRecordManager::instance();
        for (int i = 0; i < gaVehicleParticleAI::kParticleCount; ++i)
        {
            const char* name = gaVehicleParticleAI::particleName(static_cast<gaVehicleParticleAI::Particle>(i));
            names[records.addOrReplace(enParticleRecord(enName(name)))] = name;
        }
    }

    // Starts a fresh behaviour on the car.
    gaVehicleParticleAI& startEffects()
    {
        // A new object for each case, so switches changed by an earlier case do not carry over.
        // start() also provides the spawn list that tick() empties.
        effects = std::make_unique<gaVehicleParticleAI>();
        effects->start(*car);
        return *effects;
    }

    // One tick's requests, taken off the list.
    std::vector<Queued> tick()
    {
        effects->update(*car);
        std::vector<Queued> queued;
        enParticleSpawnList::Entry entry;
        // Taking the oldest entry first keeps the order in which the wheels queued them, which the
        // tests compare. Emptying the list also means that the next tick begins with none left
        // over. An index without a known name shows up as "?".
        while (car->getEmitter()->takeOldest(entry))
            queued.push_back({names.count(entry.typeIndex) ? names[entry.typeIndex] : "?", entry.request});
        return queued;
    }

    static std::vector<std::string> typesOf(const std::vector<Queued>& queued)
    {
        std::vector<std::string> types;
        for (const Queued& q : queued)
            types.push_back(q.type);
        return types;
    }

    void moveAt(const geF3v& velocity) { data->values.velocity = velocity; }

    std::map<int, std::string> names;
    std::unique_ptr<gaVehicleParticleAI> effects;
};

TEST_F(gaVehicleParticleAITest, StartGivesTheCarASpawnListAndEveryRequestCarriesTheFixedTail)
{
    ASSERT_EQ(car->getEmitter(), nullptr);
    startEffects();
    ASSERT_NE(car->getEmitter(), nullptr);
    // Mud queues requests even for a standing car, so the loop below has something to check.
    standOn(kMud);
    for (const Queued& q : tick())
    {
        EXPECT_EQ(q.request.sleep, 0.0f);
        EXPECT_EQ(q.request.maxDistance, 50.0f);
        EXPECT_FALSE(q.request.flag);
    }
}

TEST_F(gaVehicleParticleAITest, GravelQueuesNothingStandingAndDirtDustAndStonesAtSpeedFiveEveryTick)
{
    startEffects();
    standOn(kGravel);
    EXPECT_TRUE(tick().empty());

    moveAt({0.0f, 0.0f, 5.0f});
    // Two ticks with the same result show that nothing is held back or saved up between updates.
    for (int t = 0; t < 2; ++t)
    {
        SCOPED_TRACE(t);
        const std::vector<Queued> queued = tick();
        ASSERT_EQ(queued.size(), 12u);
        for (int w = 0; w < 4; ++w)
        {
            // The requests come wheel by wheel, three for each, so those of wheel w begin at 3 ×
            // w: wheel 2 has entries 6, 7 and 8.
            const Queued* q = &queued[static_cast<std::size_t>(3 * w)];
            EXPECT_EQ(q[0].type, "particle/dirt_drive");
            EXPECT_FLOAT_EQ(q[0].request.countMin, 1.0f); // D = 0.25, four times
            EXPECT_FLOAT_EQ(q[0].request.countMax, 1.0f);
            // Even wheels are on the positive x side and odd ones on the negative side, and the
            // spin changes its sign with the side.
            EXPECT_FLOAT_EQ(q[0].request.rotationSpeed, w % 2 == 0 ? 0.005f : -0.005f);
            EXPECT_FLOAT_EQ(q[0].request.position.x, w % 2 == 0 ? 0.5f : -0.5f);
            EXPECT_EQ(q[1].type, "particle/dirt_drive_persist");
            // The lasting dust uses D itself, a quarter of the count of the plain dust.
            EXPECT_FLOAT_EQ(q[1].request.countMax, 0.25f);
            EXPECT_EQ(q[2].type, "particle/stones_drive");
            EXPECT_FLOAT_EQ(q[2].request.countMax, 1.0f); // Q = 5 × 0.2
        }
    }
}

TEST_F(gaVehicleParticleAITest, HardDirtDustFollowsItsSwitchAndGrassNeedsSpeed)
{
    struct Case
    {
        const char* name;
        std::int32_t surface;
        bool dust;
        float speed;
        std::vector<std::string> perWheel;
    };
    // Grass is silent at 0.3 and active at 1, so its speed limit lies between the two. A surface
    // without effects of its own stays silent even at speed 20.
    const Case cases[] = {
        {"hard dirt with dust", kHardDirt, true, 5.0f, {"particle/dirt_drive", "particle/dirt_drive_persist"}},
        {"hard dirt without dust", kHardDirt, false, 5.0f, {}},
        {"grass at speed", kGrass, true, 1.0f, {"particle/grass_drive"}},
        {"grass crawling", kGrass, true, 0.3f, {}},
        {"another surface", kOther, true, 20.0f, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        startEffects().enableDirtDust = c.dust;
        standOn(c.surface);
        moveAt({0.0f, 0.0f, c.speed});
        std::vector<std::string> expected;
        // A type list for one wheel, repeated four times, is the order expected from handling the
        // wheels one after the other.
        for (int w = 0; w < 4; ++w)
            expected.insert(expected.end(), c.perWheel.begin(), c.perWheel.end());
        EXPECT_EQ(typesOf(tick()), expected);
    }
}

TEST_F(gaVehicleParticleAITest, WaterHalfAMetreDeepAtSpeedTenSplashesAtFullIntensityAndTakesEveryWheel)
{
    startEffects();
    standOn(kTarmac);
    for (int w = 0; w < 4; ++w)
    {
        data->wheels[static_cast<std::size_t>(w)].waterDepth = 0.5f;
        // With this strength, a wheel that went on to its surface after the splash would add
        // tarmac smoke to the list.
        setStrength(w, 1.0f); // would smoke on dry tarmac
    }
    moveAt({0.0f, 0.0f, 10.0f});
    const std::vector<Queued> queued = tick();
    EXPECT_EQ(typesOf(queued), (std::vector<std::string>{"particle/water_drive_front", "particle/water_drive_front",
                                                          "particle/water_drive_rear", "particle/water_drive_rear"}));
    for (std::size_t w = 0; w < queued.size(); ++w)
    {
        SCOPED_TRACE(w);
        const enParticleSpawnRequest& r = queued[w].request;
        EXPECT_EQ(r.intensity, 1.0f);
        // 0.5 V + L (up - 0.35 x_w) with L cut from 15 to 7.
        EXPECT_FLOAT_EQ(r.velocity.x, -2.45f);
        EXPECT_FLOAT_EQ(r.velocity.y, 7.0f);
        EXPECT_FLOAT_EQ(r.velocity.z, 5.0f);
        // The distribution velocity takes the car's speed in full, while the velocity above takes
        // half of it.
        EXPECT_EQ(r.distributionVelocity, geF3v(0.0f, 0.0f, 10.0f));
        EXPECT_FLOAT_EQ(r.position.y, 0.5f);
        EXPECT_FLOAT_EQ(r.position.z, w % 2 == 0 ? -0.35f : 0.35f);
        // The first two wheels are the front ones, and they throw twice as many particles as the
        // rear ones.
        EXPECT_EQ(r.countMin, w < 2 ? 2.0f : 1.0f);
        EXPECT_EQ(r.countMax, w < 2 ? 4.0f : 2.0f);
    }
}

TEST_F(gaVehicleParticleAITest, ShallowSlowWaterQueuesNothingAtAllAndUpsideDownTheSurfaceStillCounts)
{
    startEffects();
    standOn(kMud);
    for (int w = 0; w < 4; ++w)
        data->wheels[static_cast<std::size_t>(w)].waterDepth = 0.05f;
    // L is 3 × 0.05 × 1 = 0.15, too weak for a splash. The water still claims the wheel, so the
    // mud beneath must not answer in its place.
    moveAt({0.0f, 0.0f, 1.0f}); // L = 0.15
    EXPECT_TRUE(tick().empty()) << "taken by the water: no mud either";

    // Depth and speed below are those that give a full splash on an upright car. With the up axis
    // turned over, the water no longer takes the wheels and the mud effects come through.
    data->values.transform.m[1][1] = -1.0f; // the up axis points down
    for (int w = 0; w < 4; ++w)
        data->wheels[static_cast<std::size_t>(w)].waterDepth = 0.5f;
    moveAt({0.0f, 0.0f, 10.0f});
    EXPECT_EQ(typesOf(tick()), std::vector<std::string>(4, "particle/mud_drive"));
}

TEST_F(gaVehicleParticleAITest, AStandingCarOnMudQueuesOneStillMudRequestPerTouchingWheel)
{
    startEffects();
    standOn(kMud);
    // A negative compression means the wheel does not touch the ground, so three requests remain
    // out of four.
    data->wheels[3].compression = -0.5f; // in the air
    for (int t = 0; t < 2; ++t)
    {
        const std::vector<Queued> queued = tick();
        ASSERT_EQ(typesOf(queued), std::vector<std::string>(3, "particle/mud_drive"));
        for (const Queued& q : queued)
        {
            EXPECT_EQ(q.request.velocity, geF3v());
            EXPECT_EQ(q.request.distributionVelocity, geF3v());
            EXPECT_EQ(q.request.countMin, 3.0f);
            EXPECT_EQ(q.request.countMax, 4.0f);
        }
    }
    // The switch is read at each update, so it works on a running behaviour without another
    // start().
    effects->enableMudSplash = false;
    EXPECT_TRUE(tick().empty());
}

TEST_F(gaVehicleParticleAITest, TarmacSmokeNeedsItsSwitchAndAStrengthAboveOneFifth)
{
    struct Case
    {
        const char* name;
        bool smoke;
        float strength;
        std::size_t expected;
    };
    // The limit is strict: a strength of exactly 0.2 gives no smoke.
    const Case cases[] = {
        {"strong slide", true, 0.5f, 4},
        {"switched off", false, 1.0f, 0},
        {"faint slide", true, 0.2f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        startEffects();
        // Through the parameters, as a scene sets it.
        enXmlElement params{enName(gaVehicleParticleAI::kClassName)};
        enParamNode node(&params);
        // All three switches are written because a missing one is read as off.
        node.setBool("Enable Dirt Dust", true);
        node.setBool("Enable Mud Splash", true);
        node.setBool("Enable Tarmac Smoke", c.smoke);
        effects->readParams(car, params);
        standOn(kTarmac);
        // Mud asks for contact, smoke does not: with wheel 1 in the air, four requests are still
        // expected.
        data->wheels[1].compression = -0.5f; // smoke whether or not it touches
        for (int w = 0; w < 4; ++w)
            setStrength(w, c.strength);
        const std::vector<Queued> queued = tick();
        ASSERT_EQ(queued.size(), c.expected);
        for (const Queued& q : queued)
        {
            EXPECT_EQ(q.type, "particle/tarmac_skid");
            EXPECT_EQ(q.request.intensity, c.strength);
            EXPECT_EQ(q.request.countMin, 4.0f);
        }
    }
}

TEST_F(gaVehicleParticleAITest, BodySplashesRunOncePerWheelWithTheSprayCutToSeven)
{
    startEffects();
    data->values.inWater = true;
    // Points and velocities are parallel lists, one velocity for each point. The single point is
    // handled once for each wheel, which gives four equal requests.
    data->values.submergedPoints = {{1.0f, 0.2f, 2.0f}};
    data->values.submergedVelocities = {{14.0f, 0.0f, 0.0f}};
    const std::vector<Queued> queued = tick();
    ASSERT_EQ(typesOf(queued), std::vector<std::string>(4, "particle/water_drive_front"));
    // The point moves at 14, and the spray keeps its direction but is cut to a length of 7.
    EXPECT_EQ(queued[0].request.velocity, geF3v(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(queued[0].request.intensity, 1.0f);
    EXPECT_EQ(queued[0].request.countMax, 1.0f);
    EXPECT_EQ(queued[0].request.position, geF3v(1.0f, 0.2f, 2.0f));
}

TEST_F(gaVehicleParticleAITest, NoOutputRecordOrAMissingWheelEntityQueuesNothingForIt)
{
    startEffects();
    standOn(kMud);
    wheels[2]->kill();
    // The wheel is renamed as well as killed, so a lookup by its old name finds nothing.
    wheels[2]->setName(enName("gone"));
    EXPECT_EQ(tick().size(), 3u);
    broker.clearEntry(enName("Car0"));
    EXPECT_TRUE(tick().empty());
}

TEST_F(gaVehicleParticleAITest, ParametersRoundTripAndReadMissingAsOff)
{
    gaVehicleParticleAI written;
    // The other two switches keep their default of on, so this one shows that the values are
    // really carried over.
    written.enableMudSplash = false;
    const std::unique_ptr<enXmlElement> element = written.writeParams();
    gaVehicleParticleAI read;
    read.readParams(nullptr, *element);
    EXPECT_TRUE(read.enableDirtDust);
    EXPECT_FALSE(read.enableMudSplash);
    EXPECT_TRUE(read.enableTarmacSmoke);
    // An element without entries turns the switch off, although it was on just before: a missing
    // entry neither keeps the old value nor brings back the default.
    read.readParams(nullptr, enXmlElement(enName(gaVehicleParticleAI::kClassName)));
    EXPECT_FALSE(read.enableDirtDust);
}
}
