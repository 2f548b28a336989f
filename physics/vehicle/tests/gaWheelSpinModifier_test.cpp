/*
 * Checks the pose that blend writes for a spinning wheel at three fractions of a step. The
 * position and the axle row must match the input pose, while the other two rows must have turned
 * by the expected angle.
 */
#include "framework/entities/enEntity.h"
#include "physics/vehicle/gaVehicleWheel.h"
#include "physics/vehicle/gaWheelSpinModifier.h"
#include "physics/tests/gaPhysicsTest.h"

#include <cmath>

namespace
{
using gaWheelSpinModifierTest = gaPhysicsTest;

TEST_F(gaWheelSpinModifierTest, TheWheelTurnsAboutItsAxleByItsAngleAndTheSpinStillToCome)
{
    auto* entity = new enEntity;
    geF44m pose;
    pose.setRotation(geF3v::unitY, 0.7f);
    pose.setPosition({3.0f, 0.4f, -2.0f});
    entity->get3d().transform = pose;
    gaVehicleWheel wheel;
    wheel.displayAngle = 0.5f;
    wheel.spinRate = 9.0f; // 0.3 rad a step
    gaWheelSpinModifier modifier(wheel);
    struct Case
    {
        float fraction;
        float angle; // rad
    };
    // The expected angle is displayAngle plus the fraction of one step's turn: at 0.5, 0.5 + 0.5 *
    // 0.3 = 0.65 rad.
    for (const Case& c : {Case{0.0f, 0.5f}, Case{1.0f, 0.8f}, Case{0.5f, 0.65f}})
    {
        SCOPED_TRACE(testing::Message() << "fraction " << c.fraction);
        geF44m out;
        modifier.blend(*entity, c.fraction, pose, out);
        EXPECT_EQ(out.position(), pose.position());
        EXPECT_EQ(out.m[3][3], 1.0f);
        EXPECT_NEAR((out.row(0) - pose.row(0)).length(), 0.0f, 1e-5f) << "the axle stays";
        EXPECT_NEAR(dot(out.row(1), pose.row(1)), std::cos(c.angle), 1e-5f);
        EXPECT_NEAR(dot(out.row(2), pose.row(2)), std::cos(c.angle), 1e-5f);
        // The cosines above are the same for either direction of turn, and fabs drops the sign
        // here too, so the test fixes the size of the turn but not its direction.
        EXPECT_NEAR(std::fabs(dot(out.row(1), pose.row(2))), std::sin(c.angle), 1e-5f);
    }
}
} // namespace
