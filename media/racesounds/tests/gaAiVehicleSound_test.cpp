/*
 * Drives the sounds of one car by hand and checks the engine voice, the table of emitters and the
 * one-shot gear sound. A test usually makes the sound on an entity, stores an output record for
 * car 0 in the broker, steps past the engine's fade-in, then changes the record and steps again to
 * see what the levels do. The choice of engine, horn pitch and curves is made on construction from
 * the car id, so the race double must be set up before the sound is made. The manager that creates
 * one sound entity per car is tested here too.
 */
#include "media/racesounds/gaAiVehicleSound.h"

#include "core/broker/enBroker.h"
#include "core/services/enFader.h"
#include "core/sim/enRandom.h"
#include "core/tests/enLogCapture.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/playback/enSoundManager.h"
#include "media/racesounds/gaAiSoundManager.h"
#include "media/racesounds/gaAiVehicleSound_tables.h"
#include "media/racesounds/gaRaceCarQuery.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace
{
// Gives the same answer whichever car is asked about, so a test sets carId or playerType first and
// makes the sound afterwards.
class RaceDouble : public gaRaceCarQuery
{
public:
    std::int32_t getCarId(std::int32_t) override { return carId; }
    std::int32_t getCarPlayerType(std::int32_t) override { return playerType; }
    std::int32_t carId = 5;
    std::int32_t playerType = 1;
};

// Differs from the effects volume of 1.0, so the expected values show that the engine follows its
// own setting.
constexpr float kEngine = 0.8f;

class VehicleSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        enBroker::instance().clear();
        enEntityManager::instance().clear();
        enSoundManager::instance().reset();
        enRandom::instance().reset();
        gaSurfaceTypes::reset();
        enFader::instance().reset();
        gaRaceCarQuery::install(&race);
        enBroker::instance().setFloat(enName("Sound/SFX/Volume"), 1.0f);
        enBroker::instance().setFloat(enName("Sound/Engine/Volume"), kEngine);
    }
    void TearDown() override
    {
        enEntityManager::instance().clear();
        enSoundManager::instance().reset();
        // The installed pointer refers to a member of this fixture, so it must be dropped before
        // the fixture is destroyed. The entities, whose sounds use the query, are cleared earlier.
        gaRaceCarQuery::install(nullptr);
        gaSurfaceTypes::reset();
        enBroker::instance().clear();
    }

    // The car's sounds started on an entity; the entity manager owns both.
    gaAiVehicleSound& makeSound()
    {
        entity = new enEntity;
        entity->setAI(0, std::make_unique<gaAiVehicleSound>(0));
        return static_cast<gaAiVehicleSound&>(*entity->getAI(0));
    }

    // Stores a new record under the key of car 0 and returns the stored object itself, so a test
    // can change it between steps. The broker owns the record; the reference is good only as long
    // as the broker holds it.
    gaVehicleOutputData& giveOutput()
    {
        enBroker::instance().setXmlData(enName("Car0"), std::make_unique<gaVehicleOutputData>());
        auto* output = static_cast<gaVehicleOutputData*>(
            enBroker::instance().getXmlData(enName("Car0"), gaVehicleOutputData::kClassName));
        for (auto& wheel : output->wheels)
            wheel.compression = 0.0f; // resting on the ground
        return *output;
    }

    // Needs makeSound() first, as update() is given the entity remembered there.
    void step(gaAiVehicleSound& sound, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            sound.update(*entity);
    }

    // Past the engine's fade-in.
    void warmUp(gaAiVehicleSound& sound) { step(sound, gaAiVehicleSound::kFadeInSteps); }

    // Counts the whole list of one-shots, including the silent request made on construction, so
    // callers interested in gear changes compare the count before and after.
    int gearRequests() const
    {
        int count = 0;
        for (const enSoundRequest& request : enSoundManager::instance().getOneShots())
            count += request.sound == enName("vehicles/gear") ? 1 : 0;
        return count;
    }

    RaceDouble race;
    enEntity* entity = nullptr;
};

TEST_F(VehicleSoundTest, ManagerMakesOneSoundEntityPerCarAndFollowsTheMusicSetting)
{
    // Has to be in the broker before setAI(), because the sound entities already exist when that
    // call returns. Three cars give VehicleSound0 to VehicleSound2 and no VehicleSound3.
    enBroker::instance().setInt(enName("Race/NumCars"), 3);
    auto* holder = new enEntity;
    holder->setFreezable(true);
    holder->setAI(0, std::make_unique<gaAiSoundManager>());
    EXPECT_FALSE(holder->isFreezable());
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        enEntity* made = enEntityManager::instance().findEntity(enName(("VehicleSound" + std::to_string(i)).c_str()));
        ASSERT_NE(made, nullptr);
        ASSERT_NE(made->getAI(0), nullptr);
        EXPECT_EQ(made->getAI(0)->getClassName(), enName("gaAiVehicleSound"));
    }
    EXPECT_EQ(enEntityManager::instance().findEntity(enName("VehicleSound3")), nullptr);

    // Two values in turn, because a setting read just once would still pass the first round.
    for (float music : {0.25f, 0.7f})
    {
        enBroker::instance().setFloat(enName("Sound/Music/Volume"), music);
        holder->getAI(0)->update(*holder);
        EXPECT_FLOAT_EQ(enFader::instance().ceiling, music);
    }
}

TEST_F(VehicleSoundTest, CarIdChoosesEngineRatesHornAndCurves)
{
    struct Case
    {
        std::int32_t carId;
        const char* engine;
        float factor;
        float hornPitch;
        int preset;
        bool warns;
    };
    // Cars 8 and 40 get the fallback: rev9 at 1.5, horn pitch 1.0 and preset A, with a warning.
    // Sharing part of that is no reason to warn: car 2 also uses rev9 but has its own factor of
    // 1.6, and car 25 uses preset A with its own engine.
    const Case cases[] = {
        {0, "vehicles/engine3", 1.4f, 0.92f, gaVehicleSoundTables::kPresetB, false},
        {2, "vehicles/rev9", 1.6f, 1.05f, gaVehicleSoundTables::kPresetD, false},
        {8, "vehicles/rev9", 1.5f, 1.0f, gaVehicleSoundTables::kPresetA, true},
        {10, "vehicles/engine4", 1.6f, 0.99f, gaVehicleSoundTables::kPresetC, false},
        {25, "vehicles/ufo", 1.36f, 0.7f, gaVehicleSoundTables::kPresetA, false},
        {40, "vehicles/rev9", 1.5f, 1.0f, gaVehicleSoundTables::kPresetA, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.carId);
        race.carId = c.carId;
        // Must exist before the sound, since the warning is written during construction.
        enLogCapture log;
        gaAiVehicleSound sound(0);
        const std::string warning = "gaAiVehicleSound:  Warning - untuned car engine sound used (CarID " +
                                    std::to_string(c.carId) + ")\n";
        // Compares the whole captured text, so an untuned car has to log this one line and nothing
        // besides.
        EXPECT_EQ(log.text() == warning, c.warns) << log.text();
        const enEngineVoice& voice = sound.getVoice();
        EXPECT_EQ(voice.soundName, enName(c.engine));
        EXPECT_FLOAT_EQ(voice.factor, c.factor);
        EXPECT_FLOAT_EQ(sound.getEmitter(gaAiVehicleSound::kHorn).pitch, c.hornPitch);
        EXPECT_FLOAT_EQ(voice.volume, 0.0f);
        EXPECT_FLOAT_EQ(voice.nearDistance, 5.0f);
        EXPECT_FLOAT_EQ(voice.farDistance, 110.0f);
        EXPECT_EQ(sound.isAlwaysFullRevs(), c.carId == 25);
        EXPECT_EQ(sound.getIceCream(), nullptr);
        // The x values come from one table shared by the presets, the y values from the preset
        // chosen for the car. The voice keeps y six rows after x, so curve 2 has its x in row 2
        // and its y in row 8.
        for (int curve = 0; curve < gaVehicleSoundTables::kCurves; ++curve)
        {
            SCOPED_TRACE(curve);
            EXPECT_EQ(voice.curveValue(curve, 1), gaVehicleSoundTables::kCurveX[curve][1]);
            EXPECT_EQ(voice.curveValue(curve + 6, 8), gaVehicleSoundTables::kCurveY[c.preset][curve][8]);
            // Entry 9 has all sixteen bits set. The cast makes it 65535 even where curveValue()
            // returns it signed, as -1.
            EXPECT_EQ(static_cast<std::uint16_t>(voice.curveValue(curve, 9)), 65535);
            EXPECT_EQ(static_cast<std::uint16_t>(voice.curveValue(curve + 6, 9)), 65535);
        }
    }
    // Spot values of the presets as the car table gives them.
    race.carId = 0; // B
    // The loop above takes its expected values from the tables themselves, so a wrong table entry
    // would pass there. These literal numbers catch it. Row 0 is an x row, rows 6, 8 and 11 are y
    // rows.
    gaAiVehicleSound presetB(0);
    EXPECT_EQ(presetB.getVoice().curveValue(6, 0), 32);
    EXPECT_EQ(presetB.getVoice().curveValue(11, 6), 336);
    EXPECT_EQ(presetB.getVoice().curveValue(8, 8), 400);
    EXPECT_EQ(presetB.getVoice().curveValue(0, 5), 2672);
}

TEST_F(VehicleSoundTest, IceCreamVanLoopsItsTune)
{
    // Set before construction, which is when the tune is started. The cars in the previous test
    // get a null getIceCream() instead.
    race.carId = 24;
    gaAiVehicleSound sound(0);
    const enSoundEmitter* tune = sound.getIceCream();
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(tune->soundName, enName("vehicles/icecream"));
    EXPECT_TRUE(tune->loop);
    EXPECT_TRUE(tune->play);
    EXPECT_FLOAT_EQ(tune->volume, 0.99f);
    EXPECT_FLOAT_EQ(tune->nearDistance, 10.0f);
    EXPECT_FLOAT_EQ(tune->farDistance, 200.0f);
}

TEST_F(VehicleSoundTest, EmittersStartSilentWithTheirDistancesAndLoopsRunning)
{
    // The game's emitter table, written out here so that a slip in the
    // code's own table shows.
    struct Row
    {
        const char* sound;
        float distance;
        float baseVolume;
        bool loops;
    };
    const Row rows[] = {
        {"vehicles/horn", 90, 0.6f, true},       {"vehicles/skid1", 50, 0.64f, true},
        {"vehicles/skid2", 38, 0.54f, true},     {"vehicles/collide7", 60, 1.0f, false},
        {"vehicles/collide2", 66, 1.0f, false},  {"vehicles/collide3", 50, 1.0f, false},
        {"vehicles/collide8", 55, 1.0f, false},  {"vehicles/collide5", 60, 1.0f, false},
        {"vehicles/collide6", 64, 0.9f, false},  {"vehicles/collide9", 58, 0.9f, false},
        {"vehicles/bounce1", 68, 1.0f, false},   {"vehicles/bounce2", 82, 1.0f, false},
        {"vehicles/collide4", 82, 1.0f, false},  {"vehicles/bounce3", 55, 0.7f, false},
        {"vehicles/suspsn", 45, 0.62f, false},   {"vehicles/mud", 28, 0.95f, true},
        {"vehicles/grass", 28, 0.97f, true},     {"vehicles/tarmac", 28, 0.97f, true},
        {"vehicles/dirt", 28, 0.92f, true},      {"vehicles/gravel", 28, 0.93f, true},
        {"vehicles/water1", 100, 0.99f, false},  {"vehicles/water2", 45, 0.15f, true},
        {"vehicles/water3", 60, 0.2f, true},     {"vehicles/windscreen", 60, 0.84f, false},
    };
    // The row number is the emitter number, so a new emitter will not compile here until it has
    // its row.
    static_assert(std::size(rows) == gaAiVehicleSound::kEmitterCount);
    gaAiVehicleSound sound(0);
    for (int i = 0; i < gaAiVehicleSound::kEmitterCount; ++i)
    {
        SCOPED_TRACE(i);
        const Row& row = rows[i];
        const enSoundEmitter& emitter = sound.getEmitter(i);
        EXPECT_EQ(emitter.soundName, enName(row.sound));
        EXPECT_FLOAT_EQ(emitter.nearDistance, row.distance);
        EXPECT_FLOAT_EQ(emitter.farDistance, row.distance);
        EXPECT_FLOAT_EQ(gaAiVehicleSound::baseVolume(i), row.baseVolume);
        EXPECT_FLOAT_EQ(emitter.volume, 0.0f);
        EXPECT_EQ(emitter.loop, row.loops);
        // Loops run from the start at volume 0, so raising the volume is enough to make them
        // heard. The others wait with play off until something triggers them.
        EXPECT_EQ(emitter.play, row.loops);
    }
    // The gear sample is asked for once, silently, to have it loaded.
    ASSERT_EQ(gearRequests(), 1);
    EXPECT_FLOAT_EQ(enSoundManager::instance().getOneShots().back().volume, 0.0f);
}

TEST_F(VehicleSoundTest, WithoutAnOutputRecordNothingHappens)
{
    gaAiVehicleSound& sound = makeSound();
    // Broken windows are already reported, yet without a record for car 0 they cause no sound, and
    // the engine does not fade in either, even over 30 updates.
    enBroker::instance().setInt(enName("Race/Car0/NumberOfSmashedWindows"), 3);
    step(sound, 30);
    EXPECT_FLOAT_EQ(sound.getVoice().volume, 0.0f);
    for (int i = 0; i < gaAiVehicleSound::kEmitterCount; ++i)
        EXPECT_FLOAT_EQ(sound.getEmitter(i).volume, 0.0f) << i;
}

TEST_F(VehicleSoundTest, EngineFadesInThenOutOnceFinished)
{
    gaAiVehicleSound& sound = makeSound();
    gaVehicleOutputData& output = giveOutput();
    output.values.position = {3.0f, 4.0f, 5.0f};
    // Above 1 on purpose, to show further down that the revs are limited to 1.
    output.values.revFraction = 1.7f;
    for (int counter = 0; counter < gaAiVehicleSound::kFadeInSteps; ++counter)
    {
        step(sound);
        // The volume is divided by the steps left, so it creeps at first and jumps at the end: 0.8
        // / 15 is about 0.053 on the first step, 0.8 / 2 = 0.4 when two are left, and the full 0.8
        // on the last.
        EXPECT_FLOAT_EQ(sound.getVoice().volume, kEngine / static_cast<float>(15 - counter)) << counter;
        EXPECT_FLOAT_EQ(sound.getVoice().revs, 0.0f) << "no revs while fading in";
    }
    // Row 3 of the matrix holds the translation, so element 1 is the y of the car's position.
    EXPECT_FLOAT_EQ(entity->get3d().transform.m[3][1], 4.0f);
    // The first step after the fade-in lets the revs through, with 1.7 cut to 1.
    step(sound);
    EXPECT_FLOAT_EQ(sound.getVoice().revs, 1.0f);
    EXPECT_FLOAT_EQ(sound.getVoice().volume, kEngine);

    enBroker::instance().setBool(enName("Race/Car0/Finished"), true);
    step(sound);
    // Finishing starts a straight fade over 90 steps. After one step 89/90 of 0.8 is left, about
    // 0.791. After 89 steps there is still about 0.009, and the last two steps go one past the end
    // to show that the volume stays at 0.
    EXPECT_NEAR(sound.getVoice().volume, kEngine * 89.0f / 90.0f, 1e-5f);
    step(sound, 88);
    EXPECT_GT(sound.getVoice().volume, 0.0f);
    step(sound, 2);
    EXPECT_FLOAT_EQ(sound.getVoice().volume, 0.0f);
}

TEST_F(VehicleSoundTest, AirborneCarLosesItsSkidsAndLandsWithOneSoundAtATime)
{
    gaAiVehicleSound& sound = makeSound();
    gaVehicleOutputData& output = giveOutput();
    warmUp(sound);
    output.values.lateralSpeed = 8.0f; // full slide
    step(sound, 10);
    ASSERT_GT(sound.getSkidLevel1(), 0.8f);
    ASSERT_GT(sound.getSkidLevel2(), 0.8f);

    for (auto& wheel : output.wheels)
        wheel.compression = -1.0f;
    float last1 = sound.getSkidLevel1();
    for (int i = 0; i < 8; ++i)
    {
        step(sound);
        // In the air a level loses 0.15 a step, and whatever falls below 0.1 becomes 0 at once.
        // From 0.9 it goes 0.75, 0.6, 0.45, 0.3, 0.15 and then 0. This happens although
        // lateralSpeed still reports a full slide, so being airborne takes precedence.
        const float expected = last1 - 0.15f < 0.1f ? 0.0f : last1 - 0.15f;
        EXPECT_NEAR(sound.getSkidLevel1(), expected, 1e-5f) << i;
        // Taken from the sound and not from `expected`, so rounding does not add up over the
        // steps.
        last1 = sound.getSkidLevel1();
    }
    EXPECT_FLOAT_EQ(sound.getSkidLevel1(), 0.0f);
    EXPECT_FLOAT_EQ(sound.getSkidLevel2(), 0.0f);

    auto landingPlays = [&]() {
        int playing = 0;
        for (int k = gaAiVehicleSound::kFirstLanding; k <= gaAiVehicleSound::kLastLanding; ++k)
            playing += sound.getEmitter(k).play ? 1 : 0;
        return playing;
    };
    EXPECT_EQ(landingPlays(), 0);
    // One wheel touching down is enough for a landing, and it starts exactly one of the landing
    // sounds.
    output.wheels[2].compression = 0.0f;
    step(sound);
    EXPECT_EQ(landingPlays(), 1);

    // Steps after the first landing: new contacts on steps 1 and 2 stay
    // silent, a lift-off on 3, and a new contact on 4 is heard again.
    struct Change
    {
        int wheel;
        float compression;
        int heard;
    };
    // Wheel states carry over from row to row. In the last row wheels 1 and 2 are still down, so a
    // single wheel coming back counts as a landing even while others already rest on the ground.
    const Change changes[] = {{0, 0.0f, 0}, {1, 0.0f, 0}, {0, -1.0f, 0}, {0, 0.0f, 1}};
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.wheel);
        // Clearing play by hand makes each row count only what its own step started; a sound left
        // over from the first landing would otherwise be counted again.
        for (int k = gaAiVehicleSound::kFirstLanding; k <= gaAiVehicleSound::kLastLanding; ++k)
            const_cast<enSoundEmitter&>(sound.getEmitter(k)).play = false; // the player finished it
        output.wheels[change.wheel].compression = change.compression;
        step(sound);
        EXPECT_EQ(landingPlays(), change.heard);
    }
}

TEST_F(VehicleSoundTest, GearSoundOnlyForTheLocalPlayer)
{
    for (std::int32_t playerType : {1, 0, 2})
    {
        SCOPED_TRACE(playerType);
        enSoundManager::instance().reset();
        enEntityManager::instance().clear();
        // Set before makeSound(), so the new sound sees this player type from the beginning.
        race.playerType = playerType;
        gaAiVehicleSound& sound = makeSound();
        gaVehicleOutputData& output = giveOutput();
        warmUp(sound);
        // Taken after construction, which leaves the silent loading request out of the difference
        // below.
        const int before = gearRequests();
        for (std::int32_t gear : {2, 3, 1, 2})
        {
            output.values.gear = gear;
            step(sound);
        }
        // Four steps give three requests for player type 1, so one of the four passes in silence.
        // The other types ask for nothing.
        EXPECT_EQ(gearRequests() - before, playerType == 1 ? 3 : 0);
    }
}

TEST_F(VehicleSoundTest, HornRisesWhileFireIsHeldAndFallsAfter)
{
    gaAiVehicleSound& sound = makeSound();
    giveOutput();
    // The sound is not handed this controller, so its existence must be enough for update() to see
    // the fire flag.
    enController_Car controller(0, {});
    warmUp(sound);
    controller.fire = true;
    step(sound, 3);
    // The level is still short of 0.6 after three steps and reaches it on the fourth, so it gains
    // less than 0.2 a step on average. 0.6 is the horn's base volume, and holding fire longer does
    // not go beyond it.
    EXPECT_LT(sound.getHornLevel(), 0.6f - 1e-3f);
    step(sound);
    EXPECT_NEAR(sound.getHornLevel(), 0.6f, 1e-5f);
    step(sound, 5);
    EXPECT_NEAR(sound.getHornLevel(), 0.6f, 1e-5f);
    EXPECT_NEAR(sound.getEmitter(gaAiVehicleSound::kHorn).volume, 0.6f, 1e-5f);

    controller.fire = false;
    step(sound, 8);
    // Falling is slower than rising: something is left after eight steps, and the ninth brings it
    // to exactly 0.
    EXPECT_GT(sound.getHornLevel(), 0.0f);
    step(sound);
    EXPECT_FLOAT_EQ(sound.getHornLevel(), 0.0f);
}

TEST_F(VehicleSoundTest, SurfaceSoundFollowsTheGroundAndFadesOffIt)
{
    // Wheels report a surface number, and setGround() says which ground that number means. Here 4
    // stands for gravel and 7 for tarmac.
    gaSurfaceTypes::setGround(gaSurfaceTypes::kGravel, 4);
    gaSurfaceTypes::setGround(gaSurfaceTypes::kTarmac, 7);
    gaAiVehicleSound& sound = makeSound();
    gaVehicleOutputData& output = giveOutput();
    warmUp(sound);
    output.values.forwardSpeed = 12.0f;
    // Only wheel 0 changes its surface, which is enough to choose the loop.
    output.wheels[0].surface = 4;
    step(sound);
    // Gravel plays the dirt loop.
    const float onGravel = (12.0f / 30.0f) * gaAiVehicleSound::baseVolume(gaAiVehicleSound::kDirt);
    // At speed 12 this is 12 / 30 = 0.4, times the dirt loop's 0.92, which gives 0.368.
    EXPECT_NEAR(sound.getEmitter(gaAiVehicleSound::kDirt).volume, onGravel, 1e-5f);
    EXPECT_FLOAT_EQ(sound.getEmitter(gaAiVehicleSound::kGravel).volume, 0.0f);

    output.wheels[0].surface = 7;
    step(sound);
    // The loop left behind drops by a sixth in one step, from 0.368 to about 0.307, while the
    // tarmac loop is already at 0.6 * 0.97 = 0.582. Both are heard during the change.
    EXPECT_NEAR(sound.getEmitter(gaAiVehicleSound::kDirt).volume, onGravel * 0.8333333f, 1e-5f);
    EXPECT_NEAR(sound.getEmitter(gaAiVehicleSound::kTarmac).volume, 0.6f * 0.97f, 1e-5f);
}

TEST_F(VehicleSoundTest, CollisionPicksOneOfTheHitSoundsWithTheUpperBoundExcluded)
{
    gaAiVehicleSound& sound = makeSound();
    gaVehicleOutputData& output = giveOutput();
    warmUp(sound);
    output.values.hadContact = true;
    output.values.hardestImpact.value = -20.0f;
    // A copy, so drawing from it leaves the shared generator untouched. It must be taken after
    // warmUp() and right before the step, and it predicts the index only while the hit sound is
    // the first draw that step makes.
    enRandom expected = enRandom::instance();
    // Gives 3 to 9, from collide7 to collide9 in the emitter table. Index 10 is bounce1, a landing
    // sound, and must not be picked.
    const int index = expected.getIntRange(3, 10);
    step(sound);
    const enSoundEmitter& hit = sound.getEmitter(index);
    EXPECT_TRUE(hit.play);
    // The impact is negative, but the volume is positive. The factor is 10 * 0.1 = 1, so the hit
    // plays at its base volume: 1.0 for emitters 3 to 7, 0.9 for 8 and 9.
    EXPECT_NEAR(hit.volume, 10.0f * 0.1f * gaAiVehicleSound::baseVolume(index), 1e-5f);
}
}
