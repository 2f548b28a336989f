/*
 * Checks the engine of a car: how its parameters are taken over, the torque it makes and passes
 * through the clutch, and the gear changes made by hand or automatically. The tests build a car
 * through the fixture, set the engine's fields directly and then call updateTorque, torqueAt or
 * updateGears. A gear change runs over several updateGears calls: a request sets targetGear, the
 * clutch stays open for the switch time, and only then does gear follow. Requests that come too
 * soon after another are dropped unless forced, so the tests control requestCounter or let updates
 * pass first.
 */
#include "core/tests/enLogCapture.h"
#include "physics/vehicle/gaCarModel.h"
#include "physics/vehicle/tests/gaCarTest.h"

#include <gtest/gtest.h>

namespace
{
class gaVehicleEngineTest : public gaCarTest
{
protected:
    // An engine engaged in a gear, spinning at omega, wheels at spin.
    gaVehicleEngine& engaged(std::int32_t gear, float omega, float spin)
    {
        gaCar& car = makeCar();
        gaVehicleEngine& engine = car.engine();
        engine.gear = gear;
        // With target and gear equal and the clutch engaged, no change is pending, so the first
        // update sees only what the test asks for.
        engine.targetGear = gear;
        engine.clutchEngaged = true;
        engine.angularVelocity = omega;
        for (gaVehicleWheel& wheel : car.wheelSet())
            wheel.spinRate = spin;
        return engine;
    }
    // Enough updates that an unforced request is heard.
    static void settle(gaVehicleEngine& engine)
    {
        // Runs one update more than the spacing, with no press, so that the next press is far
        // enough from the last request.
        for (int i = 0; i <= gaVehicleEngine::kRequestSpacing; ++i)
            engine.updateGears(false, false, false);
    }
};
} // namespace

TEST_F(gaVehicleEngineTest, ResetTakesTheEngineGroupInRadiansPerSecond)
{
    gaVehicleDescription d = defaultSet();
    // Every gear gets a different value, so that a value stored under the wrong gear would be
    // noticed.
    d.engine.changeUpRevs = {90, 91, 92, 93, 94, 95, 96};
    gaCar& car = makeCar({}, d);
    const gaVehicleEngine& engine = car.engine();
    // The factor turns revolutions per minute into radians per second, so 7000 becomes about 733
    // and the idle of 500 about 52.4.
    const float limit = 7000.0f * 0.10471967f;
    EXPECT_FLOAT_EQ(engine.revLimit, limit);
    EXPECT_FLOAT_EQ(engine.idleSpeed, 500.0f * 0.10471967f);
    EXPECT_FLOAT_EQ(engine.inertia, d.engine.EngineInertia);
    EXPECT_EQ(engine.finalDrive, d.engine.GearRatioDiff);
    ASSERT_EQ(engine.gearCount, 7);
    // Change-up revs are percentages of the rev limit: 94 for gear 4 becomes about 689 rad/s.
    EXPECT_FLOAT_EQ(engine.changeUpSpeeds[4], 94.0f * limit * 0.01f);
    EXPECT_EQ(engine.ratio(6), d.engine.gearRatios[6]);
    // An index one past the last gear gives a ratio of 0 and does not read beyond the table.
    EXPECT_EQ(engine.ratio(7), 0.0f);
    EXPECT_EQ(engine.torqueCurve, d.engine.torqueCurve);
    EXPECT_EQ(engine.gear, gaVehicleEngine::kNeutral);
    EXPECT_FALSE(engine.clutchEngaged);
}

TEST_F(gaVehicleEngineTest, DriveTypesAreStoredFrontAndRearSwapped)
{
    // The first number is the drive type in the description, the second the constant the
    // drivetrain keeps. Values outside 0 to 2, negative ones included, end as kUnset.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, gaVehicleDrivetrain::kAllWheels},
        {1, gaVehicleDrivetrain::kRearWheels},
        {2, gaVehicleDrivetrain::kFrontWheels},
        {3, gaVehicleDrivetrain::kUnset},
        {-1, gaVehicleDrivetrain::kUnset},
    };
    for (const auto& [given, stored] : cases)
    {
        SCOPED_TRACE(given);
        gaVehicleDescription d = defaultSet();
        d.engine.DriveType = given;
        EXPECT_EQ(makeCar({}, d).engine().drivetrain().driveType(), stored);
    }
}

TEST_F(gaVehicleEngineTest, ACarWithFewerThanTwoGearsIsNotBuilt)
{
    gaVehicleDescription d = defaultSet();
    d.engine.Gears = 1;
    // The capture has to exist before the call, since the refusal is reported in the log as well
    // as by the null result.
    enLogCapture log;
    EXPECT_EQ(gaCarModel::instance().makeVehicle(0, enName("Car0"), d), nullptr);
    EXPECT_EQ(log.text(), "gaCarModel: Car0 has fewer than two gears\n");
}

// The clutch pulls engine and drivetrain together with 15 times their speed difference, limited to
// MaxClutchTorque, and then scaled by the coupling. That is 1 up to a tenth of the rev limit of
// slip, down to 0.5 at 0.4 of the limit, no lower at 0.9, and 0 in neutral. Damping runs from the
// lift-off value to the engine value with the throttle, so half throttle gives their mean.
TEST_F(gaVehicleEngineTest, TorqueTermCouplesThroughTheClutchByItsSlip)
{
    const float limit = 7000.0f * 0.10471967f;
    const gaVehicleEngineParams p = defaultSet().engine;
    const float gearing = p.gearRatios[2] * p.GearRatioDiff;
    struct Case
    {
        const char* name;
        std::int32_t gear;
        float omega, throttle, drivetrain; // drivetrain speed, rad/s
        float coupling, damping;           // expected
    };
    const Case cases[] = {
        {"zero slip couples fully", 2, 300.0f, 1.0f, 300.0f, 1.0f, p.EngineDamping},
        {"slip within a tenth of the limit", 2, 300.0f, 1.0f, 300.0f - 0.09f * limit, 1.0f, p.EngineDamping},
        {"slip of 0.4 of the limit", 2, 0.4f * limit + 10.0f, 0.0f, 10.0f, 0.5f, p.LiftOffEngineDamping},
        {"slip beyond", 2, 0.9f * limit, 0.5f, 0.0f, 0.5f, 0.5f * (p.EngineDamping + p.LiftOffEngineDamping)},
        {"neutral spins free", 1, 300.0f, 1.0f, 100.0f, 0.0f, p.EngineDamping},
        {"at the rev limit", 2, limit, 1.0f, limit, 1.0f, p.EngineDamping},
        {"turning backwards is not damped", 2, -20.0f, 0.0f, 0.0f, 1.0f, p.LiftOffEngineDamping},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Wheel spin times gearing is the drivetrain speed, so dividing by the gearing gives the
        // spin that produces the case's speed. The gearing is that of second gear, which is why
        // neutral is left out of the check below.
        gaVehicleEngine& engine = engaged(c.gear, c.omega, c.drivetrain / gearing);
        engine.updateTorque(c.throttle);

        // An engine turning backwards counts as standing still for damping and for clutch slip;
        // only the curve is still read at the real speed.
        const float omegaPlus = std::max(c.omega, 0.0f);
        const float e = engine.drivetrainSpeed();
        if (c.gear != gaVehicleEngine::kNeutral)
        {
            EXPECT_NEAR(e, c.drivetrain, 1e-2f);
        }
        float drive = -c.damping * omegaPlus;
        // At the limit itself the curve gives nothing, so only damping is left even at full
        // throttle.
        if (c.omega < limit)
            drive += engine.torqueCurve.evaluate(c.omega / limit) * p.PeakTorque * c.throttle;
        const float clutch = std::clamp((e - omegaPlus) * 15.0f, -p.MaxClutchTorque, p.MaxClutchTorque);
        EXPECT_NEAR(engine.driveTorque, drive, 1e-2f);
        // The clutch term enters the engine's torque with a plus and the drivetrain's with a
        // minus: what slows the engine drives the wheels, multiplied there by gear ratio and final
        // drive.
        EXPECT_NEAR(engine.torque, c.coupling * clutch + drive, 1e-2f);
        EXPECT_NEAR(engine.drivetrainTorque, (drive - c.coupling * clutch) * engine.ratio(c.gear) * p.GearRatioDiff,
                    0.1f);
        EXPECT_NEAR(engine.clutchSlip, std::fabs(e - omegaPlus), 1e-3f);
    }
}

// While an automatic change has the clutch open, full throttle is treated as none, leaving
// lift-off damping times 200. With autoGears off the same throttle gets through.
TEST_F(gaVehicleEngineTest, AnAutomaticChangeInProgressTakesNoThrottle)
{
    gaVehicleEngine& engine = engaged(2, 200.0f, 0.0f);
    engine.clutchEngaged = false;
    engine.updateTorque(1.0f);
    EXPECT_FLOAT_EQ(engine.driveTorque, -engine.liftOffDamping * 200.0f);
    engine.autoGears = false;
    engine.updateTorque(1.0f);
    EXPECT_GT(engine.driveTorque, 0.0f);
}

TEST_F(gaVehicleEngineTest, TorqueAtClampsTheThrottleOnlyInTheCurve)
{
    const float limit = 7000.0f * 0.10471967f;
    struct Case
    {
        const char* name;
        float omega, throttle;
    };
    const Case cases[] = {
        {"over-full throttle", 300.0f, 1.5f},
        {"negative throttle", 300.0f, -0.5f},
        {"backwards", -50.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gaVehicleEngine& engine = engaged(2, c.omega, 0.0f);
        const float curve = engine.torqueCurve.evaluate(c.omega / limit) * engine.peakTorque;
        // The throttle is used here as given: at 1.5 the damping goes past the engine value, and
        // at -0.5 below the lift-off value. Only the factor on the curve is limited to 0 to 1. At
        // -50 the damping term turns positive, as torqueAt does not hold the speed at zero.
        const float damping = engine.liftOffDamping + c.throttle * (engine.engineDamping - engine.liftOffDamping);
        EXPECT_NEAR(engine.torqueAt(c.throttle), curve * std::clamp(c.throttle, 0.0f, 1.0f) - c.omega * damping, 1e-3f);
    }
    EXPECT_EQ(engaged(2, limit, 0.0f).torqueAt(1.0f), 0.0f);
}

TEST_F(gaVehicleEngineTest, TheClutchEngagesAfterItsSwitchTimePlusOneUpdates)
{
    gaVehicleEngine& engine = makeCar().engine();
    engine.autoGears = false;
    // A new car starts in neutral with the clutch open. It engages on the third update, and
    // justShifted is true for that update alone.
    for (int update = 1; update <= 3; ++update)
    {
        SCOPED_TRACE(update);
        engine.updateGears(false, false, false);
        EXPECT_EQ(engine.clutchEngaged, update == 3);
        EXPECT_EQ(engine.justShifted, update == 3);
        EXPECT_EQ(engine.gear, gaVehicleEngine::kNeutral);
    }
    engine.updateGears(false, false, false);
    EXPECT_FALSE(engine.justShifted);

    // A requested change completes on the third update, its speed kept.
    settle(engine);
    engine.angularVelocity = 100.0f;
    engine.updateGears(true, false, false);
    EXPECT_TRUE(engine.shifting);
    EXPECT_EQ(engine.gear, gaVehicleEngine::kNeutral);
    EXPECT_EQ(engine.targetGear, 2);
    engine.updateGears(false, false, false);
    EXPECT_TRUE(engine.shifting);
    engine.updateGears(false, false, false);
    EXPECT_FALSE(engine.shifting);
    EXPECT_EQ(engine.gear, 2);
    // The inertia depends on the gear, so the momentum must be worked out anew from it; keeping
    // the old momentum would make the engine speed jump at the change.
    const float inertia = engine.driveShaftInertia / engine.ratio(2) + engine.engineInertia;
    EXPECT_FLOAT_EQ(engine.inertia, inertia);
    EXPECT_FLOAT_EQ(engine.angularMomentum, inertia * 100.0f);
}

TEST_F(gaVehicleEngineTest, AManualPressSoonAfterAnotherIsIgnored)
{
    gaVehicleEngine& engine = makeCar().engine();
    engine.autoGears = false;
    // With no switch time a change completes within the update that asked for it, so gear alone
    // shows whether a press was heard.
    engine.clutchSwitchTime = 0;
    settle(engine);
    engine.updateGears(true, false, false);
    EXPECT_EQ(engine.gear, 2);
    engine.updateGears(true, false, false);
    EXPECT_EQ(engine.gear, 2);
    EXPECT_EQ(engine.targetGear, 2);
    settle(engine);
    engine.updateGears(true, false, false);
    EXPECT_EQ(engine.gear, 3);
    settle(engine);
    engine.updateGears(false, true, false);
    EXPECT_EQ(engine.gear, 2);
}

TEST_F(gaVehicleEngineTest, AutomaticDownPressReversesWhenSlowAndIsForcedWhenFast)
{
    const float limit = 7000.0f * 0.10471967f;
    struct Case
    {
        const char* name;
        std::int32_t gear;
        float speed; // m/s forward
        bool down, hold;
        float revs; // of the limit
        bool soon;  // just after another request: only forced ones are heard
        std::int32_t target;
    };
    // At 1 m/s a down press asks for reverse, at 3 m/s for the next gear down, and the latter is
    // forced, so it is heard even right after another request. From second gear down means reverse
    // at any speed shown. Revs of 0.98 lie above the change-up speed and 0.3 below the change-down
    // speed, while 0.8 triggers neither.
    const Case cases[] = {
        {"slow with down reverses", 3, 1.0f, true, false, 0.8f, false, 0},
        {"slow with down, too soon", 3, 1.0f, true, false, 0.8f, true, 3},
        {"fast with down shifts down, forced", 3, 3.0f, true, false, 0.8f, true, 2},
        {"second gear with down reverses", 2, 10.0f, true, false, 0.8f, false, 0},
        {"over the change-up speed", 3, 10.0f, false, false, 0.98f, false, 4},
        {"held gear stays", 3, 10.0f, false, true, 0.98f, false, 3},
        {"under the change-down speed", 4, 10.0f, false, false, 0.3f, false, 3},
        {"under the change-down speed, too soon", 4, 10.0f, false, false, 0.3f, true, 4},
        {"neutral over idle takes first", 1, 0.0f, false, false, 0.3f, false, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gaVehicleEngine& engine = engaged(c.gear, c.revs * limit, 0.0f);
        engine.vehicle->body().velocity = {0.0f, 0.0f, c.speed};
        // The counter holds the updates since the last request: 0 makes an unforced request too
        // early, the full spacing lets it through.
        engine.requestCounter = c.soon ? 0 : gaVehicleEngine::kRequestSpacing;
        engine.updateGears(false, c.down, c.hold);
        EXPECT_EQ(engine.targetGear, c.target);
        // The switch time is left as built, so a change that was accepted is still under way after
        // one update.
        EXPECT_EQ(engine.shifting, c.target != c.gear);
    }
}

TEST_F(gaVehicleEngineTest, ReverseShiftsUpOnlyOnRequest)
{
    gaVehicleEngine& engine = engaged(0, 400.0f, 0.0f);
    // A high counter rules out the spacing as the reason why the down press has no effect.
    engine.requestCounter = 100;
    engine.updateGears(false, true, false);
    EXPECT_FALSE(engine.shifting);
    engine.updateGears(true, false, false);
    // Up from reverse leads to neutral, one step, and not straight to the first forward gear.
    EXPECT_EQ(engine.targetGear, 1);
}
