/*
 * Puts a test car at a set height, speed or tilt, runs steps of the wheel model on it and checks
 * the fields they leave behind. Some tests let a whole evaluation run; others write a wheel's
 * inputs by hand and call one step directly, so an earlier step cannot blur the result. Numeric
 * checks cover load, slip, braking, display angle and axle geometry. The rest compare two routes
 * to the same result bit for bit: primed against fresh, four wheels at once against one at a time.
 * Within a step order counts: mount offsets come first, then compression rate, load, and the
 * suspension or tyre forces that read the load.
 */
#include "physics/vehicle/tests/gaCarTest.h"

#include "framework/entities/enEntity.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <cstring>
#include <vector>

namespace
{
// The default car's rim bottom lies 0.63 m below its centre of mass.
constexpr float kRimDrop = 0.63f;

class gaVehicleWheelTest : public gaCarTest
{
protected:
    // Level, its rims this far above the floor at y = 0 (negative: pressed in),
    // with two evaluations so the compression rate has settled to zero.
    gaCar& carWithGap(float gap, const gaVehicleDescription& d = defaultSet())
    {
        // The body is placed by its centre of mass, so a gap of -0.03 puts it at 0.60 m and
        // presses each rim 0.03 m into the floor.
        gaCar& car = makeCar({0.0f, kRimDrop + gap, 0.0f}, d);
        evaluate(car);
        evaluate(car);
        return car;
    }
    // A wheel on the floor with this load, the car moving with the velocity.
    static void rollOn(gaCar& car, gaVehicleWheel& wheel, const geF3v& velocity, float loadRatio)
    {
        // Must be set before updateMountOffset, which works the mount's velocity out from it; the
        // other way round the tyres would still see the car's former motion.
        car.body().velocity = velocity;
        wheel.updateMountOffset(); // the evaluation's mount velocity, as every evaluation takes it first
        wheel.contactNormal = {0.0f, 1.0f, 0.0f};
        // The load is written directly instead of coming from updateLoad, so a ratio of 1 is
        // exactly the wheel's share of the weight, with no spring or damper part in it.
        wheel.load = loadRatio * (wheel.unsprungMass + wheel.sprungShare) * car.body().gravity;
        wheel.gripCoefficient = wheel.surfaceParams().PeakMu;
        // Flipping the lowest bit of the index gives the other wheel of the same axle: 0 with 1 at
        // the front, 2 with 3 at the rear.
        wheel.updateTyreForces(car.wheel(wheel.index ^ 1));
    }
};

// The arm ratio scales the sprung weight once and the spring force twice, while the unsprung mass
// counts in full. At a ratio of 0.8 the spring adds only 0.64 of rate times compression. The rate
// has to be zero here, as the expected load has no damper term.
TEST_F(gaVehicleWheelTest, ALevelCarAtRestCarriesItsWeightAndItsSpringOnEachWheel)
{
    for (float armRatio : {1.0f, 0.8f})
    {
        SCOPED_TRACE(testing::Message() << "spring arm ratio " << armRatio);
        gaVehicleDescription d = defaultSet();
        d.frontAxle.SpringArmRatio = armRatio;
        d.rearAxle.SpringArmRatio = armRatio;
        const gaCar& car = carWithGap(-0.03f, d);
        for (const gaVehicleWheel& w : car.wheelSet())
        {
            EXPECT_NEAR(w.compression, 0.03f, 1e-4f);
            EXPECT_NEAR(w.compressionRate, 0.0f, 1e-3f);
            const float expected = 9.81f * (w.sprungShare * armRatio + w.unsprungMass) +
                                   w.springRate * w.compression * armRatio * armRatio;
            EXPECT_NEAR(w.load, expected, 0.5f);
        }
    }
}

// The droop is 0.1 m, so a rim 0.05 m up still touches and one 0.15 m up hangs free, with neither
// load nor suspension force.
TEST_F(gaVehicleWheelTest, AWheelReachesTheGroundWithinItsDroop)
{
    struct Case
    {
        const char* name;
        float gap; // m
        bool reaches;
    };
    const Case cases[] = {
        {"rim 0.05 above", 0.05f, true},
        {"rim 0.15 above", 0.15f, false},
        {"pressed in 0.1", -0.1f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const gaCar& car = carWithGap(c.gap);
        for (const gaVehicleWheel& w : car.wheelSet())
        {
            EXPECT_EQ(w.maxDroop, 0.1f);
            // Compression is signed and not cut off at the droop: the hanging wheel reads -0.15,
            // and reachesGround tells it apart by that value.
            EXPECT_NEAR(w.compression, -c.gap, 1e-5f);
            EXPECT_EQ(w.reachesGround(), c.reaches);
            if (!c.reaches)
            {
                // Both wheels of each axle hang.
                EXPECT_EQ(w.load, 0.0f);
                EXPECT_EQ(w.suspensionForce, 0.0f);
            }
        }
    }
}

// Pressed in by 0.3 m, the wheel keeps maxBounce as its compression and moves the remaining 0.05 m
// to bumpExcess, which puts the bump travel at 0.25 m. The first check is exact because a capped
// value is the limit itself.
TEST_F(gaVehicleWheelTest, PressedPastTheBumpStopTheCompressionIsCappedAndTheExcessKept)
{
    const gaCar& car = carWithGap(-0.3f);
    for (const gaVehicleWheel& w : car.wheelSet())
    {
        EXPECT_EQ(w.compression, w.maxBounce);
        EXPECT_NEAR(w.bumpExcess, 0.05f, 1e-4f);
    }
}

// Priming works the ground terms out ahead of the whole evaluation. If an input changes in
// between, the evaluation has to end with the same bits as a car that was never primed, not with
// terms left over from the old input.
TEST_F(gaVehicleWheelTest, AWholeEvaluationWorksTheGroundOutAgainWhenAnInputDiffersFromThePrimedOnes)
{
    // Pressed past the bump stop, so the bump speed reads the body's motion too.
    constexpr float kGap = -0.3f;
    constexpr float kStep = 0.01f;
    struct Case
    {
        const char* name;
        void (*change)(gaCar& car, gaVehicleWheel& wheel);
    };
    // Each row changes one input alone. The body's axes are altered without touching its
    // orientation matrix, so a check that watched only the matrix would miss them. An input newly
    // read by the ground terms needs a row here.
    const Case cases[] = {
        {"nothing", [](gaCar&, gaVehicleWheel&) {}},
        {"body position", [](gaCar& c, gaVehicleWheel&) { c.body().position.y += 0.02f; }},
        {"body orientation", [](gaCar& c, gaVehicleWheel&) { c.body().orientationMatrix.setRotation(0.1f, {0.0f, 0.0f, 1.0f}); }},
        {"centre of mass", [](gaCar& c, gaVehicleWheel&) { c.body().centreOfMassOffset.y += 0.02f; }},
        {"body x axis", [](gaCar& c, gaVehicleWheel&) { c.body().worldXAxis = geF3v(0.8f, 0.6f, 0.0f); }},
        {"body up axis", [](gaCar& c, gaVehicleWheel&) { c.body().worldYAxis = geF3v(0.0f, 0.8f, 0.6f); }},
        {"body velocity", [](gaCar& c, gaVehicleWheel&) { c.body().velocity = geF3v(0.0f, -1.0f, 0.0f); }},
        {"body spin", [](gaCar& c, gaVehicleWheel&) { c.body().angularVelocity = geF3v(0.0f, 0.0f, 2.0f); }},
        {"mount", [](gaCar&, gaVehicleWheel& w) { w.mount.y += 0.02f; }},
        {"probe point", [](gaCar&, gaVehicleWheel& w) { w.probePoint.y += 0.02f; }},
        {"probe normal", [](gaCar&, gaVehicleWheel& w) { w.probeNormal = geF3v(0.6f, 0.8f, 0.0f); }},
        {"radius", [](gaCar&, gaVehicleWheel& w) { w.radius += 0.02f; }},
        {"bump travel", [](gaCar&, gaVehicleWheel& w) { w.maxBounce += 0.02f; }},
    };
    // The compression rate is left out: it depends on the contact of an earlier evaluation, and
    // the two cars have not been through the same number of them.
    const auto termsOf = [](const gaVehicleWheel& w) {
        const geF3v& o = w.mountOffset;
        const geF3v& v = w.mountOffsetVelocity;
        return std::vector<float>{w.compression, w.bumpExcess, w.bumpSpeed, o.x, o.y, o.z, v.x, v.y, v.z};
    };
    // Comparing bits is stricter than comparing floats: 0.0 and -0.0 count as different, and equal
    // NaN patterns count as equal.
    const auto bitsOf = [](const std::vector<float>& values) {
        std::vector<std::uint32_t> bits;
        for (float v : values)
            bits.push_back(std::bit_cast<std::uint32_t>(v));
        return bits;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Primed, then changed before the whole evaluation.
        gaCar& primed = carWithGap(kGap);
        gaVehicleForceRegistrar::primeForces(&primed, primed.body(), 0.0f, kStep);
        const std::vector<float> before = termsOf(primed.wheel(0));
        c.change(primed, primed.wheel(0));
        gaVehicleForceRegistrar::bodyForces(&primed, primed.body(), 0.0f, kStep);
        // The terms are copied out here, so nothing reads the primed car after makeCar builds the
        // next one.
        const std::vector<float> after = termsOf(primed.wheel(0));
        // The same change on a car that was never primed.
        gaCar& fresh = makeCar({0.0f, kRimDrop + kGap, 0.0f});
        fresh.prepareStep();
        c.change(fresh, fresh.wheel(0));
        gaVehicleForceRegistrar::bodyForces(&fresh, fresh.body(), 0.0f, kStep);
        EXPECT_EQ(bitsOf(after), bitsOf(termsOf(fresh.wheel(0))));
        // The row without a change shows that primed terms may stand as they are. For the other
        // rows the terms must move, or a change that had no effect would pass unnoticed. The name
        // goes through std::string because comparing the bare pointers would not compare the text.
        if (std::string(c.name) != "nothing")
        {
            EXPECT_NE(before, after) << "the input should matter";
        }
    }
}

// The factor stays at 1 down to an up.y of 0.95, then falls by 8 for each unit of up.y and stops
// at a quarter. At 0.9 it is 1 - 8 * 0.05 = 0.6, and it meets the floor at 0.85625, since 8 *
// 0.09375 = 0.75.
TEST_F(gaVehicleWheelTest, TheLoadFadesToAQuarterAsTheCarTilts)
{
    gaCar& car = makeCar();
    gaVehicleWheel& wheel = car.wheel(0);
    gaVehicleWheel& partner = car.wheel(1);
    struct Case
    {
        float upY;
        float tilt;
    };
    const Case cases[] = {{1.0f, 1.0f}, {0.95f, 1.0f}, {0.9f, 0.6f}, {0.85625f, 0.25f}, {0.5f, 0.25f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "up.y " << c.upY);
        // The x part keeps the axis at unit length; otherwise the length would change the load
        // along with the tilt.
        const geF3v up(std::sqrt(1.0f - c.upY * c.upY), c.upY, 0.0f);
        car.body().worldYAxis = up;
        // Zero compression and rate take the spring and damper out of the load. The partner is
        // cleared as well because updateLoad is given both wheels of the axle.
        for (gaVehicleWheel* w : {&wheel, &partner})
        {
            w->compression = 0.0f;
            w->compressionRate = 0.0f;
            w->contactNormal = up;
        }
        wheel.updateLoad(partner);
        // The weight already holds its part along the up axis, so the quotient is the fade factor
        // alone.
        const float weight = car.body().gravity * (wheel.sprungShare + wheel.unsprungMass) * c.upY;
        EXPECT_NEAR(wheel.load / weight, c.tilt, 1e-4f);
    }
    car.body().worldYAxis = {0.0f, -1.0f, 0.0f};
    wheel.contactNormal = {0.0f, 1.0f, 0.0f};
    wheel.updateLoad(partner);
    // Not multiplied by up.y, which is -1 here: the load has to stay positive, at the quarter
    // where the fade stops.
    const float weight = car.body().gravity * (wheel.sprungShare + wheel.unsprungMass);
    EXPECT_NEAR(wheel.load / weight, 0.25f, 1e-4f) << "upside down on a floor above";
}

TEST_F(gaVehicleWheelTest, SlidingSidewaysNearStandstillStoresAUnitSlipAngle)
{
    gaCar& car = makeCar();
    // A rear wheel, which has no toe or steer offset in the default set, so the body's x and z
    // speeds are the wheel's own sideways and forward speeds.
    gaVehicleWheel& wheel = car.wheel(2);
    for (float side : {0.5f, -0.5f})
    {
        SCOPED_TRACE(testing::Message() << "side speed " << side);
        // The side speed of 0.5 exceeds the forward 0.2, and the slip angle is then stored as
        // plain 1 or -1 with the sign of the slide, not as an arctangent.
        rollOn(car, wheel, {side, 0.0f, 0.2f}, 1.0f);
        EXPECT_EQ(wheel.slipAngle, side > 0.0f ? 1.0f : -1.0f);
        EXPECT_EQ(wheel.inertia, wheel.baseInertia) << "the raised inertia lasts one evaluation";
    }
    rollOn(car, wheel, {0.1f, 0.0f, 0.5f}, 1.0f);
    // The forward speed carries a small 0.00001, which keeps the quotient finite at standstill.
    // Here 0.1 / 0.50001 gives an angle of about 0.197 rad.
    EXPECT_NEAR(wheel.slipAngle, std::atan(0.1f / 0.50001f), 1e-5f) << "rolling faster than sliding";
}

// The wheel keeps the turn of its last steer angle: after any earlier angles
// the tyre forces at an angle are, bit for bit, those of a wheel that has
// only ever steered at it.
TEST_F(gaVehicleWheelTest, TheTyreForcesFollowEachNewSteerAngle)
{
    struct Forces
    {
        geF3v lateral;
        geF3v longitudinal;
        float aligning = 0.0f;
    };
    // A front wheel of a new car rolled once at each angle in turn.
    const auto steered = [this](const std::vector<float>& angles) {
        gaCar& car = makeCar();
        gaVehicleWheel& wheel = car.wheel(1);
        for (float angle : angles)
        {
            wheel.steerAngle = angle;
            rollOn(car, wheel, {2.0f, 0.0f, 12.0f}, 1.0f);
        }
        return Forces{wheel.lateralForce, wheel.longitudinalForce, wheel.aligningMoment};
    };
    struct Case
    {
        const char* name;
        std::vector<float> before;
        float last;
    };
    // The repeated 0.3 lets a kept turn be used once unchanged before it has to be replaced; the
    // last row returns to an angle whose turn was overwritten in between.
    const Case cases[] = {
        {"straight, then turned", {0.0f}, 0.3f},
        {"turned, then the other way", {0.3f}, -0.2f},
        {"turned twice, then straight", {0.3f, 0.3f}, 0.0f},
        {"back to an earlier angle", {0.1f, 0.25f}, 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<float> angles = c.before;
        angles.push_back(c.last);
        const Forces after = steered(angles);
        const Forces only = steered({c.last});
        EXPECT_EQ(std::memcmp(&after.lateral, &only.lateral, sizeof(geF3v)), 0);
        EXPECT_EQ(std::memcmp(&after.longitudinal, &only.longitudinal, sizeof(geF3v)), 0);
        EXPECT_EQ(std::memcmp(&after.aligning, &only.aligning, sizeof(float)), 0);
        // Without this a wheel that ignored its steer angle altogether would pass the three checks
        // above.
        const Forces previous = steered({c.before.back()});
        EXPECT_NE(std::memcmp(&previous.lateral, &only.lateral, sizeof(geF3v)), 0)
            << "the last angle turns the force away from the one before";
    }
}

TEST_F(gaVehicleWheelTest, ATyreWithoutLoadOrSlipGivesNoForceAndStaysFinite)
{
    gaVehicleDescription flat = defaultSet();
    flat.frontAxle.Camber = 0.0f;
    flat.frontAxle.CamverVsJounce = 0.0f;
    flat.rearAxle.CamverVsJounce = 0.0f;
    gaVehicleDescription stiffless = flat;
    struct Case
    {
        const char* name;
        geF3v velocity;
        float loadRatio;
        bool force;
    };
    // A hundredth of the static load still gives no force and two hundredths do, so the cut-off
    // lies from 0.01 up to below 0.02, with 0.01 itself on the forceless side.
    const Case cases[] = {
        {"sliding, load ratio 0.01", {3.0f, 0.0f, 10.0f}, 0.01f, false},
        {"sliding, load ratio 0.005", {3.0f, 0.0f, 10.0f}, 0.005f, false},
        {"sliding, load ratio 0.02", {3.0f, 0.0f, 10.0f}, 0.02f, true},
        {"at rest, no camber: no slip at all", {0.0f, 0.0f, 0.0f}, 1.0f, false},
        {"sliding fully loaded", {3.0f, 0.0f, 10.0f}, 1.0f, true},
    };
    gaCar& car = makeCar({}, flat);
    gaVehicleWheel& wheel = car.wheel(3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared for each row so that no spin carries over. The row at rest needs it to be free
        // of slip, and in the sliding rows the wheel stands still while the car moves.
        wheel.spinRate = 0.0f;
        rollOn(car, wheel, c.velocity, c.loadRatio);
        // This check has to stand beside the one below: a NaN length is not greater than zero, so
        // it would pass as no force.
        for (float v : {wheel.lateralForce.x, wheel.longitudinalForce.z, wheel.aligningMoment})
            EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(wheel.lateralForce.length() + wheel.longitudinalForce.length() > 0.0f, c.force);
    }
    for (const char* field : {"CorneringCoeff", "PeakMu", "ScaleFactor", "LongitudinalStiffness"})
    {
        SCOPED_TRACE(testing::Message() << field << " 0");
        for (gaTyreParams& p : wheel.tyres)
        {
            // Starting from the defaults each time leaves just one field at zero; otherwise the
            // zeros of earlier rounds would pile up and hide what a single one does. All of the
            // wheel's tyre sets are changed, whichever one the surface picks.
            p = gaTyreParams::makeDefault();
            const std::string name = field;
            (name == "CorneringCoeff" ? p.CorneringCoeff : name == "PeakMu" ? p.PeakMu
                : name == "ScaleFactor" ? p.ScaleFactor : p.LongitudinalStiffness) = 0.0f;
        }
        rollOn(car, wheel, {3.0f, 0.0f, 10.0f}, 1.0f);
        // The wheel is fully loaded and sliding, so a division by the zeroed field would show as
        // an infinity or a NaN. The result must be exactly zero, not just small.
        EXPECT_EQ(wheel.lateralForce, geF3v());
        EXPECT_EQ(wheel.longitudinalForce, geF3v());
        EXPECT_EQ(wheel.aligningMoment, 0.0f);
    }
}

// The car's wheels take their force curves together, a lane each: every
// wheel must come out bit for bit as it does worked out alone, in wheel
// order, whatever the other lanes hold.
TEST_F(gaVehicleWheelTest, TheFourWheelsTogetherGiveWhatEachGivesAloneInTurn)
{
    struct Case
    {
        const char* name;
        geF3v velocity;    // m/s
        geF3v spin;        // rad/s about the body's axes
        float loadRatio;   // of wheel 0; the others a tenth more each
        float wheelSpin;   // rad/s of wheel 0; the others differ
        bool unloadWheel2; // wheel 2 below the load that gives any force
        bool holdWheel1;   // wheel 1 held by its brakes
        bool oneSlope = false; // every wheel on the same tilted plane
    };
    const Case cases[] = {
        {"rolling ahead", {0.3f, 0.0f, 20.0f}, {0.0f, 0.1f, 0.0f}, 1.0f, 60.0f, false, false},
        {"sliding sideways", {8.0f, 0.0f, 12.0f}, {0.0f, 0.8f, 0.0f}, 0.7f, 30.0f, false, false},
        {"near standstill", {0.4f, 0.0f, 0.6f}, {0.0f, 0.2f, 0.0f}, 1.2f, 1.0f, false, true},
        {"one wheel off the ground", {2.0f, 0.0f, 15.0f}, {0.1f, -0.3f, 0.0f}, 0.9f, -5.0f, true, false},
        {"wheels spinning up", {0.5f, 0.0f, 4.0f}, {0.0f, 0.0f, 0.0f}, 1.4f, 200.0f, false, true},
        {"across one slope", {-3.0f, 0.5f, 9.0f}, {0.0f, -0.6f, 0.2f}, 1.1f, 25.0f, false, false, true},
    };
    struct Result
    {
        geF3v lateral;
        geF3v longitudinal;
        float values[9] = {};
    };
    // The primed passes go through primeTyre and primeTyres, and are compared only with each
    // other, not with the full force passes.
    enum class Pass
    {
        Alone,
        Together,
        PrimedAlone,
        PrimedTogether
    };
    // Builds the same state on a new car for each pass, so two results can differ only through the
    // call that was chosen.
    const auto drive = [this](const Case& c, Pass pass) {
        gaCar& car = makeCar();
        car.body().velocity = c.velocity;
        car.body().angularVelocity = c.spin;
        for (gaVehicleWheel& w : car.wheelSet())
        {
            // The wheel number shifts nearly every input, so a lane that took its neighbour's
            // value would show. When rolling ahead, wheel 3 has a load ratio of 1.3 and wheel 2
            // spins at 60 * 1.3 = 78 rad/s.
            const float k = static_cast<float>(w.index);
            w.updateMountOffset();
            w.contactNormal = normalised(c.oneSlope ? geF3v(0.3f, 1.0f, -0.2f) : geF3v(0.02f * k, 1.0f, -0.01f * k));
            // A ratio of 0.005 is below the cut-off where a tyre gives any force, so one lane must
            // come out at zero while the others work on.
            const float ratio = (w.index == 2 && c.unloadWheel2) ? 0.005f : c.loadRatio + 0.1f * k;
            w.load = ratio * (w.unsprungMass + w.sprungShare) * car.body().gravity;
            w.gripCoefficient = w.surfaceParams().PeakMu;
            w.steerAngle = w.front ? 0.05f * (k + 1.0f) : 0.0f;
            w.camberAngle = 0.01f * (k - 1.5f);
            // At 0.5 rad/s wheel 1 is far below a hundredth of its brake torque of 1000, where the
            // brakes stop it dead.
            w.spinRate = (w.index == 1 && c.holdWheel1) ? 0.5f : c.wheelSpin * (1.0f + 0.15f * k);
            w.brakeOnlyTorque = w.index == 1 ? 1000.0f : 0.0f;
            w.wheelTorque = 100.0f * (k - 1.0f);
        }
        // One at a time, wheel 1 is handed wheel 0 already updated, while wheel 0 is handed wheel
        // 1 as it was. The joint call has to reproduce that order's results.
        if (pass == Pass::Together)
            gaVehicleWheel::updateTyreForces(car.wheelSet());
        else if (pass == Pass::Alone)
            for (gaVehicleWheel& w : car.wheelSet())
                w.updateTyreForces(car.wheel(w.index ^ 1));
        else if (pass == Pass::PrimedTogether)
            gaVehicleWheel::primeTyres(car.wheelSet());
        else
            for (gaVehicleWheel& w : car.wheelSet())
                w.primeTyre();
        std::vector<Result> results;
        for (const gaVehicleWheel& w : car.wheelSet())
            results.push_back({w.lateralForce, w.longitudinalForce,
                {w.aligningMoment, w.angularAcceleration, w.spinRate, w.slipAngle, w.slipRatio, w.slopeTorque,
                    w.gripLimit, w.limitedSlipTorque, w.inertia}});
        return results;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::pair<Pass, Pass> pairs[] = {{Pass::Together, Pass::Alone}, {Pass::PrimedTogether, Pass::PrimedAlone}};
        for (const auto& [lanes, scalar] : pairs)
        {
            const std::vector<Result> together = drive(c, lanes);
            const std::vector<Result> alone = drive(c, scalar);
            for (std::size_t w = 0; w < together.size(); ++w)
            {
                SCOPED_TRACE(testing::Message() << "wheel " << w << (lanes == Pass::Together ? "" : ", primed"));
                EXPECT_EQ(std::memcmp(&together[w].lateral, &alone[w].lateral, sizeof(geF3v)), 0);
                EXPECT_EQ(std::memcmp(&together[w].longitudinal, &alone[w].longitudinal, sizeof(geF3v)), 0);
                EXPECT_EQ(std::memcmp(together[w].values, alone[w].values, sizeof(together[w].values)), 0);
            }
        }
        // Two routes that both gave nothing would also agree bit for bit, so wheel 0, loaded in
        // every case, must show a force.
        const std::vector<Result> alone = drive(c, Pass::Alone);
        EXPECT_GT(alone[0].lateral.length() + alone[0].longitudinal.length(), 0.0f) << "the case gives forces";
        if (c.unloadWheel2)
        {
            EXPECT_EQ(alone[2].lateral.length() + alone[2].longitudinal.length(), 0.0f);
        }
    }
}

// The limit is a hundredth of the brake torque's number: 1000 gives 10 rad/s, so 9.9 stops either
// way round and 10.1 goes on. The torque stays at -1000, so in the row with -9.9 it acts along
// with the spin and the wheel is held all the same.
TEST_F(gaVehicleWheelTest, ABrakedWheelBelowOnePercentOfItsBrakeTorqueStopsDead)
{
    gaCar& car = makeCar();
    gaVehicleWheel& wheel = car.wheel(0);
    struct Case
    {
        float spin; // rad/s
        bool held;
    };
    for (const Case& c : {Case{9.9f, true}, Case{-9.9f, true}, Case{10.1f, false}})
    {
        SCOPED_TRACE(testing::Message() << "spin " << c.spin);
        wheel.brakeOnlyTorque = 1000.0f;
        wheel.wheelTorque = -1000.0f;
        wheel.spinRate = c.spin;
        rollOn(car, wheel, {}, 1.0f);
        // A wheel that is not held keeps its spin exactly: the tyre step only sets the angular
        // acceleration and leaves the spin for later.
        EXPECT_EQ(wheel.spinRate, c.held ? 0.0f : c.spin);
        EXPECT_EQ(wheel.angularAcceleration == 0.0f, c.held);
    }
}

// Forty steps of about half a turn make some twenty turns, so the angle has to wrap many times. It
// may lie up to one turn either side of zero, which is the two turns of the name.
TEST_F(gaVehicleWheelTest, TheDisplayAngleWrapsWithinTwoTurns)
{
    gaCar& car = makeCar();
    for (int w : {0, 1})
    {
        gaVehicleWheel& wheel = car.wheel(w);
        wheel.spinRate = 100.0f; // about half a turn a step
        float turned = 0.0f;
        for (int step = 0; step < 40; ++step)
        {
            wheel.writePose();
            EXPECT_LE(std::fabs(wheel.displayAngle), 6.28318f);
            turned += wheel.displayAngle - wheel.previousDisplayAngle;
        }
        // Each wheel turns its own way round, the +x side forward.
        EXPECT_EQ(turned > 0.0f, wheel.side) << "wheel " << w;
    }
}

// The pose key is kept from step to step: it must follow the wheel entity
// when that entity's name changes under the car's link.
TEST_F(gaVehicleWheelTest, ThePoseGoesUnderTheKeyOfTheWheelEntitysNameAsItIsNow)
{
    gaCar& car = makeCar();
    gaVehicleWheel& wheel = car.wheel(0);
    car.wheels[0].entityName = gaVehicle::wheelEntityName(car.entityName, 0); // as the physics manager links it
    auto* entity = new enEntity;
    entity->setName(enName("Car0/Wheel0"));
    enBroker& broker = enBroker::instance();
    // A position far from the car, which stands at the origin, so a matrix still equal to it was
    // not written.
    geF44m untouched = geF44m::identity;
    untouched.setPosition({100.0f, 100.0f, 100.0f});
    const enName first("Physics/Car0/Wheel0/Transform");
    const enName renamed("Physics/Spare/Wheel0/Transform");
    struct Case
    {
        const char* entityName;
        enName written;
        enName left;
    };
    // The second row repeats the name, so the kept key must go on working; the third changes it
    // and the last changes it back.
    const Case cases[] = {
        {"Car0/Wheel0", first, renamed},
        {"Car0/Wheel0", first, renamed},
        {"Spare/Wheel0", renamed, first},
        {"Car0/Wheel0", first, renamed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entityName);
        entity->setName(enName(c.entityName));
        // Both keys are reset for each row; otherwise a pose written in an earlier row would count
        // as written now.
        broker.setMatrix(first, untouched);
        broker.setMatrix(renamed, untouched);
        wheel.writePose();
        EXPECT_FALSE(broker.getMatrix(c.written) == untouched);
        EXPECT_TRUE(broker.getMatrix(c.left) == untouched);
    }
}

// Mounts lie half a track and half a wheelbase from the centre. The toe comes in degrees and is
// kept in radians, with opposite signs on the two front wheels so that both turn inwards or
// outwards together. The steer offset goes the other way, from radians to degrees, and applies to
// the front axle only.
TEST_F(gaVehicleWheelTest, TheWheelsTakeTheirAxlesGeometry)
{
    gaVehicleDescription d = defaultSet();
    d.steering.SteerOffset = 0.01f;
    d.frontAxle.ToeIn = 1.0f;
    const gaCar& car = makeCar({}, d);
    struct Case
    {
        int index;
        geF3v mount;
        float steerOffset;
        float toe;
    };
    const float x = d.dimensions.TrackWidthFront * 0.5f;
    const float z = d.dimensions.WheelBase * 0.5f;
    // One degree with the factor the wheels use. EXPECT_FLOAT_EQ allows four steps of float
    // precision, and a fuller value of pi / 180 lies about seven away, so it would fail here. The
    // steer offset follows from the same factor: 0.01 / 0.01745328.
    const float toe = 0.01745328f;
    const Case cases[] = {
        {0, {-x, 0.0f, z}, 0.57295826f, toe},
        {1, {x, 0.0f, z}, 0.57295826f, -toe},
        {2, {-x, 0.0f, -z}, 0.0f, 0.0f},
        {3, {x, 0.0f, -z}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "wheel " << c.index);
        const gaVehicleWheel& w = car.wheelSet()[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(w.mount, c.mount);
        EXPECT_FLOAT_EQ(w.steerOffset, c.steerOffset);
        EXPECT_FLOAT_EQ(w.staticToe, c.toe);
        EXPECT_EQ(w.maxHandbrakeTorque, w.front ? 0.0f : d.chassis.HandBrakeTorque);
        EXPECT_EQ(w.stateCount, gaVehicleWheel::kStateCount);
    }
}
} // namespace

TEST_F(gaVehicleWheelTest, TheFourSpringsTogetherGiveWhatEachGivesAloneInTurn)
{
    struct Case
    {
        const char* name;
        float compression; // m, of wheel 0; the others differ
        float rise;        // m the contact moved up since the last evaluation
        bool droopWheel3;  // wheel 3 hangs past its droop
        bool droopAxle;    // both front wheels hang past their droop
        geF3v up;          // the body's up axis
    };
    // The last row is there for the sign of zero, which memcmp sees: both routes must return the
    // same one, though 0.0 and -0.0 compare equal as floats.
    const Case cases[] = {
        {"level, pressed in", 0.03f, 0.001f, false, false, {0.0f, 1.0f, 0.0f}},
        {"tilted, one wheel hanging", 0.01f, -0.002f, true, false, normalised(geF3v(0.3f, 0.9f, 0.1f))},
        {"an axle in the air", -0.02f, 0.0f, false, true, normalised(geF3v(-0.1f, 0.8f, 0.4f))},
        {"upside down", 0.05f, 0.003f, false, false, {0.0f, -1.0f, 0.0f}},
        {"signed zeros", -0.0f, -0.0f, false, false, {0.0f, 1.0f, -0.0f}},
    };
    enum class Pass
    {
        Alone,
        Together,
        WithSuspension // the springs and the suspension forces in one pass
    };
    const auto drive = [this](const Case& c, Pass pass) {
        gaCar& car = makeCar();
        car.body().velocity = {1.5f, -0.3f, 12.0f};
        car.body().angularVelocity = {0.2f, -0.4f, 0.1f};
        car.body().worldYAxis = c.up;
        for (gaVehicleWheel& w : car.wheelSet())
        {
            const float k = static_cast<float>(w.index);
            const bool hangs = (w.index == 3 && c.droopWheel3) || (w.front && c.droopAxle);
            // A hanging wheel sits 0.01 m past its droop, so it cannot reach the ground. The
            // others are spread by wheel: 0.03 becomes 0.03, 0.036, 0.042 and 0.048.
            w.compression = hangs ? -w.maxDroop - 0.01f : c.compression * (1.0f + 0.2f * k);
            w.previousContactPoint = {0.1f * k, 0.2f, -0.3f * k};
            // The rise over one step makes the compression rate: 0.001 m in 1/120 s is 0.12 m/s at
            // wheel 0, and a tenth less for each wheel after it.
            w.contactPoint = w.previousContactPoint + geF3v(0.0f, c.rise * (1.0f - 0.1f * k), 0.0f);
            w.contactNormal = normalised(geF3v(0.02f * k, 1.0f, -0.01f * k));
        }
        const float h = 1.0f / 120.0f;
        if (pass == Pass::Together)
        {
            gaVehicleWheel::updateMountOffsets(car.wheelSet(), 0xF);
            gaVehicleWheel::updateSprings(car.wheelSet(), h);
            // The suspension forces are taken singly here, so a difference in this pass points to
            // the joint springs, and one found only in the other pass to the combined call.
            for (gaVehicleWheel& w : car.wheelSet())
                w.updateSuspensionForce(car.wheel(w.index ^ 1));
        }
        else if (pass == Pass::WithSuspension)
        {
            gaVehicleWheel::updateMountOffsets(car.wheelSet(), 0xF);
            gaVehicleWheel::updateSpringsAndSuspensionForces(car.wheelSet(), h);
        }
        else
        {
            // Each step runs over all the wheels before the next begins, because load and
            // suspension force also take the partner. In a single loop wheel 0 would meet a wheel
            // 1 whose rate and load were not yet worked out.
            for (gaVehicleWheel& w : car.wheelSet())
                w.updateMountOffset();
            for (gaVehicleWheel& w : car.wheelSet())
                w.updateCompressionRate(h);
            for (gaVehicleWheel& w : car.wheelSet())
                w.updateLoad(car.wheel(w.index ^ 1));
            for (gaVehicleWheel& w : car.wheelSet())
                w.updateSuspensionForce(car.wheel(w.index ^ 1));
        }
        std::vector<std::array<float, 9>> results;
        for (const gaVehicleWheel& w : car.wheelSet())
            results.push_back({w.mountOffset.x, w.mountOffset.y, w.mountOffset.z, w.mountOffsetVelocity.x,
                w.mountOffsetVelocity.y, w.mountOffsetVelocity.z, w.compressionRate, w.load, w.suspensionForce});
        return results;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto alone = drive(c, Pass::Alone);
        for (const Pass pass : {Pass::Together, Pass::WithSuspension})
        {
            const auto together = drive(c, pass);
            for (std::size_t w = 0; w < together.size(); ++w)
            {
                SCOPED_TRACE(testing::Message() << "wheel " << w << (pass == Pass::Together ? "" : ", one pass"));
                EXPECT_EQ(std::memcmp(together[w].data(), alone[w].data(), sizeof(together[w])), 0);
            }
        }
        // Entry 8 is the suspension force. Wheel 2 is the one to ask, as it never hangs: the cases
        // lift only wheel 3 or the front axle.
        EXPECT_NE(alone[2][8], 0.0f) << "the case gives a suspension force";
    }
}
