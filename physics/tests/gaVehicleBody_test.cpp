/*
 * Checks how a car's rigid body takes its mass and inertia from the description, and how
 * placement, an impact and the start of a step change it. The tests get their cars from the
 * fixture's makeCar, and those that change a car write its state directly, make the call and read
 * the fields back. Velocity and momentum are stored side by side, so both have to be kept in step.
 * The impact cases share one car, whose state is written afresh for each.
 */
#include "physics/tests/gaCarTest.h"

namespace
{
class gaVehicleBodyTest : public gaCarTest
{
};

TEST_F(gaVehicleBodyTest, MassAndInertiaComeFromTheDescription)
{
    struct Case
    {
        const char* name;
        bool cuboid;
        geF3v dimensions;     // length, width, height
        geF3v radii;          // MomentOfInertia
        float sprungMass;     // kg
        geF3v inertia;        // kg·m²
    };
    // The cuboid figures equal mass / 12 times the product of two sides: 100 * (4 * 1, 4 * 2, 2 *
    // 1). Its radii of 9 would give 97200 if they were used by mistake. The other case is mass
    // times radius squared, so 1000 * 2 * 2 = 4000 about y.
    const Case cases[] = {
        {"cuboid 4 x 2 x 1", true, {4.0f, 2.0f, 1.0f}, {9.0f, 9.0f, 9.0f}, 1200.0f, {400.0f, 800.0f, 200.0f}},
        {"radii of gyration", false, {4.0f, 2.0f, 1.0f}, {1.0f, 2.0f, 1.0f}, 1000.0f, {1000.0f, 4000.0f, 1000.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gaVehicleDescription d = defaultSet();
        d.chassis.UseCuboidMOI = c.cuboid;
        d.dimensions.Length = c.dimensions.x;
        d.dimensions.Width = c.dimensions.y;
        d.dimensions.Height = c.dimensions.z;
        d.chassis.MomentOfInertia = c.radii;
        d.frontAxle.UnsprungMass = 25.0f;
        d.rearAxle.UnsprungMass = 25.0f;
        // The unsprung mass counts once per wheel: four wheels at 25 kg make the 100 kg that is
        // taken off the total again.
        d.chassis.TotalMass = c.sprungMass + 100.0f;
        const gaCar& car = makeCar({}, d);
        const gaRigidBody& body = car.body();
        EXPECT_EQ(car.bodyHolder().sprungMass(), c.sprungMass);
        EXPECT_EQ(body.mass, c.sprungMass);
        EXPECT_FLOAT_EQ(body.inverseMass, 1.0f / c.sprungMass);
        EXPECT_NEAR(body.bodyInertia.m[0][0], c.inertia.x, 0.01f);
        EXPECT_NEAR(body.bodyInertia.m[1][1], c.inertia.y, 0.01f);
        EXPECT_NEAR(body.bodyInertia.m[2][2], c.inertia.z, 0.01f);
        EXPECT_EQ(body.bodyInertia.m[0][1], 0.0f);
        EXPECT_NEAR(body.inverseBodyInertia.m[1][1] * c.inertia.y, 1.0f, 1e-5f);
        EXPECT_EQ(body.gravity, d.chassis.Gravity);
        EXPECT_EQ(body.centreOfMassOffset, d.chassis.CentreOfGravity);
    }
}

TEST_F(gaVehicleBodyTest, PlacingLeavesTheBodyStillAtTheNewPose)
{
    gaCar& car = makeCar();
    gaRigidBody& body = car.body();
    body.linearMomentum = {100.0f, 0.0f, 0.0f};
    body.angularMomentum = {0.0f, 50.0f, 0.0f};
    // Turns the momenta into velocities, so the body really is moving before it is placed and the
    // zero checks mean something.
    body.updateDerived();
    body.restCounter = 9;
    body.disabled = true;
    geF44m pose;
    pose.setRotation({0.0f, 1.0f, 0.0f}, 1.0f);
    pose.setPosition({1.0f, 2.0f, 3.0f});
    car.bodyHolder().setTransform(pose);
    EXPECT_EQ(body.velocity, geF3v());
    EXPECT_EQ(body.angularVelocity, geF3v());
    EXPECT_EQ(body.position, geF3v(1.0f, 2.0f, 3.0f));
    // The saved position has to follow too, or the old place would survive the move.
    EXPECT_EQ(body.savedPosition, body.position);
    EXPECT_EQ(body.restCounter, 0);
    EXPECT_FALSE(body.disabled);
    // The body's axes are the transform's rows.
    for (int r = 0; r < 3; ++r)
    {
        const geF3v axis = r == 0 ? body.worldXAxis : r == 1 ? body.worldYAxis : body.worldZAxis;
        EXPECT_NEAR((axis - pose.row(r)).length(), 0.0f, 1e-5f) << "row " << r;
    }
}

TEST_F(gaVehicleBodyTest, OnlyAHardImpactFromTheFrontSlowsTheCar)
{
    gaCar& car = makeCar();
    struct Case
    {
        const char* name;
        geF3v normal;
        float normalSpeed; // m/s
        float factor;
    };
    // The factors fit 1 - 0.075 * (1 - d), d being the normal's dot product with the direction of
    // travel: -1 gives 0.85, 0 gives 0.925 and 1 gives no loss. The size of the normal speed
    // decides whether the hit counts, not its sign: 2 is too gentle, while 3 slows the car even
    // when separating.
    const Case cases[] = {
        {"head-on", {0.0f, 0.0f, -1.0f}, -5.0f, 0.85f},
        {"from the side", {1.0f, 0.0f, 0.0f}, -5.0f, 0.925f},
        {"normal along the travel", {0.0f, 0.0f, 1.0f}, -5.0f, 1.0f},
        {"gentle head-on", {0.0f, 0.0f, -1.0f}, -2.0f, 1.0f},
        {"separating fast", {0.0f, 0.0f, -1.0f}, 3.0f, 0.85f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gaRigidBody& body = car.body();
        // The response scales these values in place, so without a fresh start the 8.5 left by the
        // first case would carry into the second.
        body.savedVelocity = {0.0f, 0.0f, 10.0f};
        body.velocity = {0.0f, 0.0f, 10.0f};
        body.linearMomentum = body.velocity * body.mass;
        car.engine().angularMomentum = 2.0f * car.engine().inertia;
        car.engine().angularVelocity = 2.0f;
        for (gaVehicleWheel& w : car.wheelSet())
            w.spinRate = 20.0f;
        touch.hardestHit.b = c.normal;
        touch.hardestHit.value = c.normalSpeed;
        car.contact = &touch;
        car.impactResponse();
        EXPECT_NEAR(body.velocity.z, 10.0f * c.factor, 1e-4f);
        EXPECT_NEAR(body.linearMomentum.z, 10.0f * c.factor * body.mass, 0.1f);
        EXPECT_NEAR(car.engine().angularVelocity, 2.0f * c.factor, 1e-5f);
        for (const gaVehicleWheel& w : car.wheelSet())
            EXPECT_NEAR(w.spinRate, 20.0f * c.factor, 1e-4f);
    }
    // The last case left a contact hard enough to cut 10 to 8.5, so it has to be cleared for the
    // null case to show anything.
    car.contact = nullptr;
    car.body().velocity = {0.0f, 0.0f, 10.0f};
    car.impactResponse();
    EXPECT_EQ(car.body().velocity.z, 10.0f) << "no contact, no change";
}

TEST_F(gaVehicleBodyTest, ACarNotOverWaterIsDry)
{
    gaCar& car = makeCar();
    // Leftovers of an earlier wet step, which prepareStep must clear when there is no water under
    // the car.
    car.bodyHolder().waterlinePoints.push_back({1.0f, 0.0f, 0.0f});
    car.bodyHolder().inWater = true;
    car.prepareStep();
    EXPECT_FALSE(car.bodyHolder().inWater);
    EXPECT_TRUE(car.bodyHolder().waterlinePoints.empty());
    EXPECT_TRUE(car.bodyHolder().waterlineVelocities.empty());
    EXPECT_EQ(car.bodyHolder().dragForce, geF3v());
}
} // namespace
