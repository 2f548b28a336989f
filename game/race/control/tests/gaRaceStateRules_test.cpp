// The race rules at a real car's controls: what each race state does to the
// player's inputs, the body, the wheels and the engine.
#include "game/race/control/gaRaceStateRules.h"

#include "physics/vehicle/gaCarModel.h"
#include "physics/vehicle/tests/gaCarTest.h"

#include <gtest/gtest.h>

namespace
{
class gaRaceStateRulesTest : public gaCarTest
{
protected:
    void SetUp() override
    {
        gaCarTest::SetUp();
        // The maker must be in place before a test calls makeCar, as a car's gate comes from the
        // maker installed at that time. The previous one is kept for TearDown to restore.
        m_previousMaker = gaRaceStateGate::installMaker(&gaRaceStateRules::make);
        gaVehicleModel::install(&gaCarModel::instance());
    }
    void TearDown() override
    {
        gaVehicleModel::install(nullptr);
        gaRaceStateGate::installMaker(m_previousMaker);
        gaCarTest::TearDown();
    }

    // The player floors it and asks for a gear; then the controls update.
    static void drive(gaCar& car, std::int32_t state, float accelerator = 1.0f)
    {
        enBroker::instance().setInt(enName("Race/Car0/RaceState"), state);
        enController_Car& c = car.controls().controller();
        c.accelerator = accelerator;
        c.brake = 0.25f;
        c.gearUp = true;
        c.gearDown = true;
        car.controls().update();
    }

    // True only if the body and every wheel are disabled; one free wheel makes it false. The
    // engine is left out because a held car's engine keeps running.
    static bool bodyAndWheelsHeld(gaCar& car)
    {
        bool held = car.body().disabled;
        for (const gaVehicleWheel& wheel : car.wheelSet())
            held = held && wheel.disabled;
        return held;
    }
    // Not the opposite of bodyAndWheelsHeld: a single disabled part, engine included, is enough,
    // so a false here means the whole car is free.
    static bool anyHeld(gaCar& car)
    {
        bool held = car.body().disabled || car.engine().disabled;
        for (const gaVehicleWheel& wheel : car.wheelSet())
            held = held || wheel.disabled;
        return held;
    }

    // The cast to a reference throws std::bad_cast if the gate is of another type. It needs a
    // gate, so it is not for cars made with no maker installed.
    static gaRaceStateRules& rules(gaCar& car) { return dynamic_cast<gaRaceStateRules&>(*car.controls().gate); }

private:
    gaRaceStateGate::Maker m_previousMaker;
};
} // namespace

TEST_F(gaRaceStateRulesTest, TheInstalledRulesReadTheCarsRaceState)
{
    gaCar& car = makeCar();
    EXPECT_EQ(rules(car).key(), enName("Race/Car0/RaceState"));
    EXPECT_EQ(rules(car).previousState(), 0);
    EXPECT_TRUE(rules(car).savedAutoGears());
}

TEST_F(gaRaceStateRulesTest, SetUpBrakesFullyAndTakesNoGearChange)
{
    gaCar& car = makeCar();
    drive(car, gaRaceStateRules::kSetUp);
    const gaVehicleControls& k = car.controls();
    EXPECT_EQ(k.throttle, 0.0f);
    EXPECT_EQ(k.brake, 1.0f);
    EXPECT_FALSE(k.gearUp);
    EXPECT_FALSE(k.gearDown);
    EXPECT_FALSE(anyHeld(car));
    EXPECT_EQ(rules(car).previousState(), 1);
}

TEST_F(gaRaceStateRulesTest, HeldClampsBodyAndWheelsWhileTheEngineRevsWithTheThrottle)
{
    gaCar& car = makeCar({0.0f, 0.5f, 0.0f});
    gaVehicleEngine& engine = car.engine();
    // Starts as true so that the false checked below can only come from the hold.
    engine.autoGears = true;
    // A hold begins only when the tick before was set-up; without this call the next one would
    // clamp nothing.
    drive(car, gaRaceStateRules::kSetUp);
    drive(car, gaRaceStateRules::kHeld, 0.8f);

    EXPECT_TRUE(bodyAndWheelsHeld(car));
    EXPECT_FALSE(engine.disabled) << "the engine stays free";
    EXPECT_FALSE(engine.autoGears);
    EXPECT_EQ(engine.gear, gaVehicleEngine::kNeutral);
    const gaVehicleControls& k = car.controls();
    EXPECT_EQ(k.throttle, 0.8f) << "accelerator and brake stay the player's";
    EXPECT_EQ(k.brake, 0.25f);
    EXPECT_FALSE(k.gearUp);
    EXPECT_FALSE(k.gearDown);
    EXPECT_EQ(engine.driveTorque, engine.torqueAt(0.8f));

    // Stepped held: the body stays put and the engine speeds up.
    const geF3v place = car.body().position;
    gaCarModel::instance().addForces(car);
    // Ten steps of 1/60 s, about 0.17 s in all. The state is driven again before each step, then
    // forces are evaluated, then the car is stepped.
    for (int update = 0; update < 10; ++update)
    {
        drive(car, gaRaceStateRules::kHeld, 1.0f);
        evaluate(car);
        car.forceStep(1.0f / 60.0f);
    }
    // Compared exactly, with no tolerance: a disabled body must not move at all, even with forces
    // added.
    EXPECT_EQ(car.body().position, place);
    EXPECT_GT(engine.angularVelocity, 0.0f);
    EXPECT_TRUE(bodyAndWheelsHeld(car));
    gaCarModel::instance().removeForces(car);
}

TEST_F(gaRaceStateRulesTest, TheStartReleasesTheCarWithTheGearboxOfItsLastSetUpTick)
{
    const bool settings[] = {true, false};
    for (bool automatic : settings)
    {
        SCOPED_TRACE(automatic ? "automatic" : "manual");
        gaCar& car = makeCar();
        // Begins with the opposite setting, so rules that kept the value of the first set-up tick
        // would restore the wrong gearbox.
        car.engine().autoGears = !automatic;
        drive(car, gaRaceStateRules::kSetUp);
        car.engine().autoGears = automatic; // changed on the last set-up tick
        drive(car, gaRaceStateRules::kSetUp);
        drive(car, gaRaceStateRules::kHeld);
        // A second held tick sees autoGears already forced to false; saving it again here would
        // lose the setting and fail the automatic case.
        drive(car, gaRaceStateRules::kHeld);
        EXPECT_FALSE(car.engine().autoGears);
        drive(car, gaRaceStateRules::kRacing, 0.6f);
        EXPECT_FALSE(anyHeld(car));
        EXPECT_EQ(car.engine().autoGears, automatic);
        const gaVehicleControls& k = car.controls();
        EXPECT_EQ(k.throttle, 0.6f) << "racing leaves the controls alone";
        EXPECT_EQ(k.brake, 0.25f);
        EXPECT_TRUE(k.gearUp);
    }
}

TEST_F(gaRaceStateRulesTest, FinishedBrakesFullyAndStepsTheCarInOnePart)
{
    gaCar& car = makeCar();
    drive(car, gaRaceStateRules::kRacing);
    // Repeated to show that the braking and the single part hold on every finished tick, not just
    // on the change from racing.
    for (int tick = 0; tick < 3; ++tick)
    {
        drive(car, gaRaceStateRules::kFinished);
        const gaVehicleControls& k = car.controls();
        EXPECT_EQ(k.throttle, 0.0f);
        EXPECT_EQ(k.brake, 1.0f);
        EXPECT_FALSE(k.gearUp);
        EXPECT_FALSE(k.gearDown);
        EXPECT_TRUE(k.singlePart);
        EXPECT_EQ(car.integrationParts(), 1);
    }
}

TEST_F(gaRaceStateRulesTest, ACarFromSetUpStraightToRacingIsNeverClamped)
{
    gaCar& car = makeCar();
    car.engine().autoGears = true;
    drive(car, gaRaceStateRules::kSetUp);
    // Set-up saw true and the setting is false now. A restore on entering racing would bring back
    // true, so a false shows that only a car that was held gets its saved gearbox back.
    car.engine().autoGears = false;
    drive(car, gaRaceStateRules::kRacing);
    EXPECT_FALSE(anyHeld(car));
    EXPECT_FALSE(car.engine().autoGears) << "its gearbox setting is not touched";

    // Nor is one that was held only after racing: holds come from set-up.
    drive(car, gaRaceStateRules::kHeld);
    EXPECT_FALSE(anyHeld(car));
}

TEST_F(gaRaceStateRulesTest, AnUnknownStateOnlyMovesThePreviousState)
{
    gaCar& car = makeCar();
    drive(car, gaRaceStateRules::kSetUp);
    // State 7 has no rule: throttle 0.5 passes through, yet 7 is remembered as the previous state
    // and so breaks the link from set-up to held.
    drive(car, 7, 0.5f);
    EXPECT_EQ(rules(car).previousState(), 7);
    EXPECT_EQ(car.controls().throttle, 0.5f);
    drive(car, gaRaceStateRules::kHeld);
    EXPECT_FALSE(anyHeld(car)) << "the hold needs the tick before to be set-up";
}

TEST_F(gaRaceStateRulesTest, WithNoMakerInstalledTheControlsPassUnchanged)
{
    // Done before makeCar, so that the car gets no rules; TearDown still puts back the maker saved
    // in SetUp.
    gaRaceStateGate::installMaker(nullptr);
    gaCar& car = makeCar();
    // With the rules in place set-up would give throttle 0 and brake 1; here 0.9 and 0.25 arrive
    // as sent.
    drive(car, gaRaceStateRules::kSetUp, 0.9f);
    EXPECT_EQ(car.controls().throttle, 0.9f);
    EXPECT_EQ(car.controls().brake, 0.25f);
    EXPECT_TRUE(car.controls().gearUp);
}
