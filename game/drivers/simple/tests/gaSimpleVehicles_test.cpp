/*
 * Runs the simple vehicle behaviours by calling update directly on one entity, so each call is
 * exactly one step. A keyboard with settable keys and a flat ground stand in for the real input
 * and collision geometry. The fixture installs the keyboard for every test, while the ground is
 * installed just where a test needs it and removed again at its end. Before that the hit test
 * finds nothing, which the tests use to check the case without ground.
 */
#include "game/drivers/simple/gaVehicleAiSimple.h"
#include "game/drivers/simple/gaVehicleBouncingAi.h"
#include "game/drivers/simple/gaVehicleInterface.h"
#include "game/drivers/simple/gaVehicleJoystick.h"
#include "game/drivers/simple/gaVehiclePhysicsGlobal.h"
#include "game/drivers/simple/gaVehiclePhysicsLocal.h"

#include "core/services/enInputDevices.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/en3d.h"
#include "framework/tests/enEntityTestTools.h"

#include <cmath>

namespace
{
// Arrow keys held as the test sets them.
class SimpleVehicleKeys : public enKeyboard
{
public:
    bool left = false, right = false, up = false, down = false;
    bool isLeftHeld() override { return left; }
    bool isRightHeld() override { return right; }
    bool isUpHeld() override { return up; }
    bool isDownHeld() override { return down; }
};

// Ground at a fixed height under every segment that reaches it.
class SimpleVehicleGround : public enGeometryQuery
{
public:
    explicit SimpleVehicleGround(float height) : m_height(height) {}
    // A hit stays recorded until this call, since testSegment sets the flag but does not clear it.
    void reset() override { m_hit = false; }
    void testSegment(const geF3v& start, const geF3v& end, enEntity*) override
    {
        // Counts downward segments only, both ends included. A segment from 150 to -50 meets
        // ground at 10, one that ends at 20 does not.
        if (start.y >= m_height && end.y <= m_height)
        {
            m_hit = true;
            m_point = {start.x, m_height, start.z};
        }
    }
    bool hasHit() const override { return m_hit; }
    // Holds a meaningful point only after a hit.
    void getHitPosition(geF3v& out) const override { out = m_point; }

private:
    float m_height;
    geF3v m_point;
    bool m_hit = false;
};

class gaSimpleVehiclesTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        // The keyboard is a member of the fixture and is passed by address, so TearDown resets the
        // devices before the fixture goes away.
        enInputDevices::instance().setKeyboard(&keys);
        entity = new enEntity;
        entity->setHitMask(1);
        enEntityManager::instance().tick(); // the entity joins the lists the hit test walks
    }
    void TearDown() override
    {
        enInputDevices::instance().reset();
        EntityTest::TearDown();
    }

    SimpleVehicleKeys keys;
    enEntity* entity = nullptr;
};

TEST_F(gaSimpleVehiclesTest, HoldingUpReachesTopSpeedAndReleasingCoastsBack)
{
    gaVehicleAiSimple car;
    keys.up = true;
    int steps = 0;
    // The step limit ends the loop if the speed never gets there.
    while (car.getSpeed() < gaVehicleAiSimple::kTopSpeed && steps < 1000)
    {
        car.update(*entity);
        ++steps;
    }
    // 120 / 0.4 is 300; the margin of 2 allows for rounding in the repeated additions.
    EXPECT_NEAR(steps, 300, 2);
    car.update(*entity);
    EXPECT_EQ(car.getSpeed(), 120.0f) << "stays at the top";
    keys.up = false;
    steps = 0;
    while (car.getSpeed() > 0.0f && steps < 1000)
    {
        car.update(*entity);
        ++steps;
    }
    EXPECT_NEAR(steps, 300, 2);
    EXPECT_EQ(car.getSpeed(), 0.0f);
}

TEST_F(gaSimpleVehiclesTest, DownReversesToTwoAndReleasingStopsInSixSteps)
{
    gaVehicleAiSimple car;
    keys.down = true;
    car.update(*entity);
    // One step from rest takes off 1.6; the next would reach -3.2 and is held at -2.
    EXPECT_FLOAT_EQ(car.getSpeed(), -1.6f);
    car.update(*entity);
    EXPECT_EQ(car.getSpeed(), -2.0f);
    car.update(*entity);
    EXPECT_EQ(car.getSpeed(), -2.0f);
    keys.down = false;
    // Coasting adds a third per step, so five steps lead from -2 to about -0.33, still in reverse.
    for (int i = 0; i < 5; ++i)
    {
        car.update(*entity);
        EXPECT_LT(car.getSpeed(), 0.0f) << i;
    }
    car.update(*entity);
    EXPECT_EQ(car.getSpeed(), 0.0f) << "the sixth step stops at 0";
}

TEST_F(gaSimpleVehiclesTest, LeftAndRightTurnAndTogetherKeepTheHeading)
{
    gaVehicleAiSimple car;
    keys.left = true;
    keys.right = true;
    // Ten steps with opposite turns must leave the z axis where it began, apart from rounding.
    for (int i = 0; i < 10; ++i)
        car.update(*entity);
    const geF3v heading = entity->get3d().transform.row(2);
    EXPECT_NEAR(heading.x, 0.0f, 1e-5f);
    EXPECT_NEAR(heading.z, 1.0f, 1e-5f);

    keys.right = false;
    for (int i = 0; i < 45; ++i)
        car.update(*entity);
    // 45 turns of 2 degrees: a quarter turn.
    const geF3v turned = entity->get3d().transform.row(2);
    // The absolute value leaves open to which side the left key turns; just the size of the turn
    // is checked.
    EXPECT_NEAR(std::fabs(turned.x), 1.0f, 1e-4f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-4f);
}

TEST_F(gaSimpleVehiclesTest, TheCarMovesAlongItsAxisAndSitsOnTheGround)
{
    gaVehicleAiSimple car;
    keys.up = true;
    entity->get3d().transform.setPosition({0.0f, 50.0f, 0.0f});
    car.update(*entity);
    geF3v p = entity->get3d().transform.position();
    // The first step already uses the raised speed: 0.4 / 30, about 0.0133 units along z.
    EXPECT_NEAR(p.z, 0.4f * 0.033333335f, 1e-6f);
    EXPECT_EQ(p.y, 50.0f) << "nothing below: the height stays";

    SimpleVehicleGround ground(10.0f);
    // The ground is a local object, so restoreDefaults must come before it goes out of scope.
    enCollisionServices::instance().installGeometryQuery(&ground);
    car.update(*entity);
    p = entity->get3d().transform.position();
    EXPECT_EQ(p.y, 10.0f);
    enCollisionServices::instance().restoreDefaults();
}

TEST_F(gaSimpleVehiclesTest, ABouncingEntityFallsAndIsMirroredAboveTheGround)
{
    gaVehicleBouncingAi bouncer;
    // A step of one second with gravity 10 keeps the numbers round enough to follow by hand.
    bouncer.timeStep = 1.0f;
    entity->get3d().transform.setPosition({0.0f, 12.0f, 0.0f});
    bouncer.update(*entity);
    EXPECT_EQ(entity->get3d().transform.position().y, 12.0f) << "no ground: nothing changes";

    SimpleVehicleGround ground(0.0f);
    enCollisionServices::instance().installGeometryQuery(&ground);
    // Reaching 2 also shows that the update without ground left the speed at 0. Had gravity acted
    // then, the speed would now be -20 and the height 12 - 20 = -8, mirrored to 8.
    bouncer.update(*entity); // v = -10, y = 2
    EXPECT_FLOAT_EQ(entity->get3d().transform.position().y, 2.0f);
    bouncer.update(*entity); // v = -20, y would be -18: mirrored to 18
    EXPECT_FLOAT_EQ(entity->get3d().transform.position().y, 18.0f);
    EXPECT_FLOAT_EQ(bouncer.verticalSpeed, 20.0f);
    enCollisionServices::instance().restoreDefaults();
}

TEST_F(gaSimpleVehiclesTest, TheJoystickAndLocalPhysicsUseTheSlotOneInterface)
{
    entity->setName(enName("SimpleCar"));
    // The interface must be in slot 1 before the joystick runs, as it does nothing without one.
    entity->setAI(1, std::make_unique<gaVehicleInterface>());
    gaVehicleJoystick joystick;
    joystick.update(*entity);
    const auto* vehicle = dynamic_cast<gaVehicleInterface*>(entity->getAI(1));
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->controls[0], 0.5f);
    // Capturing starts just before the two reports, whose order fixes the order of the expected
    // lines.
    enLogCapture log;
    gaVehiclePhysicsLocal().update(*entity);
    // The entity is called SimpleCar, so neither Car0 nor Car1 is found and both indices are
    // logged.
    gaVehiclePhysicsGlobal().update(*entity);
    EXPECT_EQ(log.text(), "gaVehiclePhysicsLocal: Vehicle [SimpleCar] Ticking (Brake 0.50)\n"
                          "gaVehiclePhysicsGlobal: Can't find vehicle # 0\n"
                          "gaVehiclePhysicsGlobal: Can't find vehicle # 1\n");
}
}
