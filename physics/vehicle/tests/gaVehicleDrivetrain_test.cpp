/*
 * Checks how the drivetrain turns engine, slope and brake torque into a torque for each wheel. The
 * tests set speeds, grip limits and torques on four loose wheels, call update, and read back
 * wheelTorque and brakeOnlyTorque; the split between two members and the limited-slip torque are
 * also called directly. The drive type decides which axles share the driven torque, and it must be
 * set before update, since the unset type behaves differently. With no engine attached, the driven
 * torque comes from the wheels' slope torque alone, which keeps the expected numbers small.
 */
#include "physics/vehicle/gaVehicleDrivetrain.h"
#include "physics/vehicle/gaVehicleWheel.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// A grip source with a constant value, so that splitPair can be tested without wheels.
class FixedGrip : public gaGripSource
{
public:
    explicit FixedGrip(float g) : grip(g) {}
    float value() const override { return grip; }
    float grip;
};

// Four loose wheels (0, 1 front) wired to a drivetrain with no engine.
class gaVehicleDrivetrainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
        {
            wheels[static_cast<std::size_t>(i)].front = i < 2;
            wheels[static_cast<std::size_t>(i)].radius = 0.3f;
        }
        // The front pair goes in first and the rear pair second, each with its odd index ahead of
        // the even one.
        train.attachWheels(w(1), w(0), w(3), w(2));
        // A bias of 1 makes splitPair share equally whatever the grip. Tests that want grip to
        // matter raise the bias of the axle they look at.
        train.setFrontLSDBias(1.0f);
        train.setRearLSDBias(1.0f);
        train.setCentreLSDBias(1.0f);
    }
    gaVehicleWheel& w(int i) { return wheels[static_cast<std::size_t>(i)]; }

    std::array<gaVehicleWheel, 4> wheels;
    gaVehicleDrivetrain train;
};
} // namespace

// The share of A over B follows grip B over grip A, limited by the bias. With 1000 against 2000
// the ratio is 2, giving 2/3 and 1/3; a bias of 1.5 limits it to 1.5, giving 1.5 / 2.5 = 0.6 and
// 0.4. Grip as low as in the first row counts as being in the air and splits evenly, though its
// ratio would be 2.
TEST(gaVehicleDrivetrainSplit, SharesFollowTheOtherMembersGripUpToTheBias)
{
    struct Case
    {
        const char* name;
        float gA, gB, bias, shareA, shareB;
    };
    const Case cases[] = {
        {"in the air", 40.0f, 20.0f, 3.0f, 0.5f, 0.5f},
        {"bias 1, unequal grip", 1000.0f, 3000.0f, 1.0f, 0.5f, 0.5f},
        {"twice the grip, uncapped", 1000.0f, 2000.0f, 3.0f, 2.0f / 3.0f, 1.0f / 3.0f},
        {"twice the grip, bias 1.5", 1000.0f, 2000.0f, 1.5f, 0.6f, 0.4f},
        {"other way round, bias 1.5", 2000.0f, 1000.0f, 1.5f, 0.4f, 0.6f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FixedGrip a(c.gA);
        const FixedGrip b(c.gB);
        const auto [sA, sB] = gaVehicleDrivetrain::splitPair(600.0f, c.bias, a, b);
        // The torque of 600 is never lost or added to: the shares in each row sum to 1.
        EXPECT_NEAR(sA, 600.0f * c.shareA, 1e-3f);
        EXPECT_NEAR(sB, 600.0f * c.shareB, 1e-3f);
    }
}

// A bias is a ratio of at least 1, so 0.5 is kept as 2 and 0.25 as 4, while 3 stays. The split and
// the limited slip can then use it without asking which way round it was given.
TEST_F(gaVehicleDrivetrainTest, BiasBelowOneIsKeptAsItsReciprocal)
{
    train.setFrontLSDBias(0.5f);
    train.setRearLSDBias(0.25f);
    train.setCentreLSDBias(3.0f);
    EXPECT_EQ(train.frontBias(), 2.0f);
    EXPECT_EQ(train.rearBias(), 4.0f);
    EXPECT_EQ(train.centreBias(), 3.0f);
}

TEST_F(gaVehicleDrivetrainTest, RearDriveSplitsOverTheRearWheelsAndHoldsTheFront)
{
    train.setDriveType(gaVehicleDrivetrain::kRearWheels);
    train.setRearLSDBias(1.5f);
    // The grip ratio of 2 is limited by the rear bias of 1.5, so wheel 3, with less grip, gets 0.6
    // of the torque.
    w(3).gripLimit = 1000.0f;
    w(2).gripLimit = 2000.0f;
    w(0).spinRate = 5.0f;
    w(1).slopeTorque = 7.0f;
    w(2).slopeTorque = 10.0f;
    w(3).slopeTorque = 20.0f;
    // The engine is absent: T is the driven wheels' slope torque.
    train.update();
    // 10 and 20 from the two rear wheels. The 7 of front wheel 1 is not pooled; 30 then splits
    // into 18 for wheel 3 and 12 for wheel 2.
    const float t = 30.0f;
    EXPECT_NEAR(w(3).wheelTorque, 0.6f * t, 1e-4f);
    EXPECT_NEAR(w(2).wheelTorque, 0.4f * t, 1e-4f);
    // The front pair keeps only its own slope torque.
    EXPECT_EQ(w(0).wheelTorque, 0.0f);
    EXPECT_EQ(w(1).wheelTorque, 7.0f);
    EXPECT_EQ(w(1).brakeOnlyTorque, 0.0f);
}

TEST_F(gaVehicleDrivetrainTest, BrakesSplitByBiasAgainstRotation)
{
    train.setDriveType(gaVehicleDrivetrain::kAllWheels);
    train.setBrakeBias(0.6f);
    // One wheel of each axle turns backwards, so the sign must come from each wheel's own rotation
    // and not from the axle or the car.
    const float spins[] = {10.0f, -10.0f, 10.0f, -10.0f};
    for (int i = 0; i < 4; ++i)
    {
        w(i).spinRate = spins[i];
        w(i).brakeTorque = 250.0f;
    }
    train.update();
    // 250 at each wheel is 1000 in all. The bias of 0.6 gives the front axle 600, 300 a wheel, and
    // leaves 400 for the rear, 200 a wheel.
    const float expected[] = {300.0f, 300.0f, 200.0f, 200.0f};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const float opposing = spins[i] > 0.0f ? -1.0f : 1.0f;
        EXPECT_NEAR(w(i).brakeOnlyTorque, opposing * expected[i], 1e-3f);
        EXPECT_NEAR(w(i).wheelTorque, opposing * expected[i], 1e-3f);
    }
}

TEST_F(gaVehicleDrivetrainTest, NoBrakeTorqueLeavesTheDriveSplitAsItIs)
{
    // With no brake torque every share is a zero, whatever the bias's sign,
    // and the drive's totals stay as they were; only a bias that is not
    // finite makes the shares, and so the totals, NaN.
    struct Case
    {
        const char* name;
        float brakeBias;
        bool nan;
    };
    const Case cases[] = {
        {"bias 0.6", 0.6f, false},
        {"bias 1", 1.0f, false},
        {"bias +0", 0.0f, false},
        {"bias -0", -0.0f, false},
        {"negative bias", -0.5f, false},
        {"infinite bias", INFINITY, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        train.setDriveType(gaVehicleDrivetrain::kRearWheels);
        train.setRearLSDBias(1.5f);
        train.setBrakeBias(c.brakeBias);
        // The wheels are shared by all cases, so every input is written again before each update.
        for (gaVehicleWheel& wheel : wheels)
        {
            wheel.brakeTorque = 0.0f;
            wheel.handbrakeTorque = 0.0f;
        }
        w(3).gripLimit = 1000.0f;
        w(2).gripLimit = 2000.0f;
        w(0).spinRate = 5.0f;
        // A negative zero goes in and a positive zero must come out, which happens only if the
        // positive zero of the brake share is really added to it.
        w(0).slopeTorque = -0.0f;
        w(1).slopeTorque = 7.0f;
        w(2).slopeTorque = 10.0f;
        w(3).slopeTorque = 20.0f;
        train.update();
        if (c.nan)
        {
            for (const gaVehicleWheel& wheel : wheels)
                EXPECT_TRUE(std::isnan(wheel.wheelTorque));
            continue;
        }
        EXPECT_EQ(w(0).wheelTorque, 0.0f);
        EXPECT_FALSE(std::signbit(w(0).wheelTorque));
        EXPECT_EQ(w(1).wheelTorque, 7.0f);
        EXPECT_NEAR(w(3).wheelTorque, 0.6f * 30.0f, 1e-4f);
        EXPECT_NEAR(w(2).wheelTorque, 0.4f * 30.0f, 1e-4f);
        for (const gaVehicleWheel& wheel : wheels)
        {
            EXPECT_EQ(wheel.brakeOnlyTorque, 0.0f);
            // EXPECT_EQ treats both zeros as equal, so the sign is checked on its own. A negative
            // bias times a zero torque would give a negative zero.
            EXPECT_FALSE(std::signbit(wheel.brakeOnlyTorque));
        }
    }
}

// The sign rule is strict: only a spin above zero gets a negative torque, so a wheel at rest gets
// +100. Each wheel keeps its own handbrake torque, and under front drive nothing else acts on the
// rear pair.
TEST_F(gaVehicleDrivetrainTest, HandbrakeOpposesSpinAndPushesAWheelAtRestPositive)
{
    train.setDriveType(gaVehicleDrivetrain::kFrontWheels);
    w(2).handbrakeTorque = 100.0f;
    w(3).handbrakeTorque = 100.0f;
    w(2).spinRate = 0.0f;
    w(3).spinRate = 4.0f;
    train.update();
    EXPECT_EQ(w(2).brakeOnlyTorque, 100.0f);
    EXPECT_EQ(w(3).brakeOnlyTorque, -100.0f);
    EXPECT_EQ(w(2).wheelTorque, 100.0f);
}

TEST_F(gaVehicleDrivetrainTest, UnknownDriveTypeDrivesTheFrontWithoutSlopeOrLimitedSlip)
{
    ASSERT_EQ(train.driveType(), gaVehicleDrivetrain::kUnset);
    for (gaVehicleWheel& wheel : wheels)
        wheel.slopeTorque = 10.0f;
    // Speeds of 30 and 1 with a bias of 1 would give a large limited-slip torque on a driven axle,
    // so the zero at the end comes from the drive type.
    w(0).spinRate = 30.0f;
    w(1).spinRate = 1.0f;
    train.update();
    // No slope torque in T, so the front pair gets nothing; the rear keeps its own.
    EXPECT_EQ(w(0).wheelTorque, 0.0f);
    EXPECT_EQ(w(1).wheelTorque, 0.0f);
    EXPECT_EQ(w(2).wheelTorque, 10.0f);
    EXPECT_EQ(w(3).wheelTorque, 10.0f);
    EXPECT_EQ(train.lsdTorque(w(0), w(1)), 0.0f);
}

// The torque is radius times 250 times the speed by which the faster wheel exceeds bias times the
// slower. For 30 against 10 with bias 2 the excess is 10, so 0.3 * 10 * 250 = 750, negative on the
// faster wheel and positive on the slower. 12 against 7 stays under 14 and gives nothing. In
// reverse the signs flip, so the faster wheel is still slowed.
TEST_F(gaVehicleDrivetrainTest, LimitedSlipActsOnlyOnDrivenWheelsAgainstSpeedDifferences)
{
    train.setDriveType(gaVehicleDrivetrain::kRearWheels);
    train.setRearLSDBias(2.0f);
    struct Case
    {
        const char* name;
        float own, partner, expected;
    };
    const Case cases[] = {
        {"equal speeds", 12.0f, 12.0f, 0.0f},
        {"within the bias", 12.0f, 7.0f, 0.0f},
        {"faster wheel slowed", 30.0f, 10.0f, -(30.0f - 2.0f * 10.0f)},
        {"slower wheel pushed", 10.0f, 30.0f, 30.0f - 2.0f * 10.0f},
        {"partner at rest", 10.0f, 0.0f, -10.0f},
        {"both at rest", 0.0f, 0.0f, 0.0f},
        {"reversing, faster backwards slowed", -30.0f, -10.0f, -(-30.0f - 2.0f * -10.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        w(2).spinRate = c.own;
        w(3).spinRate = c.partner;
        // The first argument is the wheel whose torque is wanted, the second its partner on the
        // axle.
        const float t = train.lsdTorque(w(2), w(3));
        EXPECT_FALSE(std::isnan(t));
        EXPECT_NEAR(t, 0.3f * c.expected * 250.0f, 1e-2f);
        EXPECT_EQ(train.lsdTorque(w(0), w(1)), 0.0f); // front undriven
    }
}

TEST_F(gaVehicleDrivetrainTest, EqualSpeedsGiveNoLimitedSlipForAnyBias)
{
    train.setDriveType(gaVehicleDrivetrain::kAllWheels);
    for (float bias : {1.0f, 1.5f, 4.0f})
    {
        SCOPED_TRACE(bias);
        train.setFrontLSDBias(bias);
        train.setCentreLSDBias(bias);
        // All four wheels turn alike, so under all-wheel drive the centre term between the axles
        // has no difference to act on either.
        for (gaVehicleWheel& wheel : wheels)
            wheel.spinRate = 17.0f;
        EXPECT_EQ(train.lsdTorque(w(0), w(1)), 0.0f);
    }
}

TEST_F(gaVehicleDrivetrainTest, AxlePairTorquesAreEachWheelsOwnBitForBit)
{
    // The pair shares the bias test and the centre term; each must still be
    // what the wheel alone gives, signed zeros, infinities and NaN included.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each value is paired with every other and with itself. That covers equal speeds, opposite
    // signs, both zeros, infinity against infinity and a speed barely off zero.
    const float speeds[] = {12.0f, 7.0f, 30.0f, -10.0f, 0.0f, -0.0f, inf, -inf, nan, 1e-30f};
    const std::int32_t types[] = {gaVehicleDrivetrain::kAllWheels, gaVehicleDrivetrain::kRearWheels,
                                  gaVehicleDrivetrain::kFrontWheels};
    for (const std::int32_t type : types)
        for (const float bias : {1.0f, 2.0f, inf})
        {
            train.setDriveType(type);
            train.setFrontLSDBias(bias);
            train.setRearLSDBias(bias);
            train.setCentreLSDBias(bias);
            w(0).radius = 0.31f; // the wheels' radii apart, each its own
            for (const float a : speeds)
                for (const float b : speeds)
                {
                    SCOPED_TRACE(testing::Message() << "type " << type << " bias " << bias << " speeds " << a << ", " << b);
                    w(0).spinRate = a;
                    w(1).spinRate = b;
                    w(2).spinRate = b;
                    // The rear wheels get b and -a, so the axles usually differ in speed and the
                    // centre term takes part in the comparison.
                    w(3).spinRate = -a;
                    for (int first : {0, 2})
                    {
                        const auto [own, partners] = train.lsdTorques(w(first), w(first + 1));
                        const float alone = train.lsdTorque(w(first), w(first + 1));
                        const float partnerAlone = train.lsdTorque(w(first + 1), w(first));
                        // The bits are compared because a float comparison would let +0 pass for
                        // -0 and would fail on two identical NaNs.
                        EXPECT_EQ(std::bit_cast<std::uint32_t>(own), std::bit_cast<std::uint32_t>(alone));
                        EXPECT_EQ(std::bit_cast<std::uint32_t>(partners), std::bit_cast<std::uint32_t>(partnerAlone));
                    }
                }
        }
}
