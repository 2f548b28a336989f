/*
 * Tests a car's rigid body and the holder around it: mass and inertia taken from the description,
 * what placing resets, how an impact scales the speeds, and how the hull is cut by water. The
 * water tests add a collision world that holds the body's hull and a ground source whose material
 * and height each case sets. There the ground is set and the car placed before prepareStep, which
 * leaves the water flag, waterline and drag on the holder to be read. The ground source and
 * surface types are installed process-wide, so the fixture takes them out again.
 */
#include "collision/world/enCollisionWorld.h"
#include "collision/hulls/moConvexHullBuilder.h"
#include "collision/testers/moWorkPools.h"
#include "collision/tests/moHandModels.h"
#include "core/collision/enGroundSource.h"
#include "core/collision/enSurfaceCache.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicle/tests/gaCarTest.h"

#include <array>
#include <string>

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
        // Each case also fills in the input it should not use. Had the cuboid case used its radii
        // of 9, it would give 1200 × 81 = 97200 on every axis.
        geF3v dimensions;     // length, width, height
        geF3v radii;          // MomentOfInertia
        float sprungMass;     // kg
        geF3v inertia;        // kg·m²
    };
    // The cuboid's expected values equal mass / 12 times the two sides across the axis: 100 × 4 ×
    // 1 about x, 100 × 4 × 2 about y and 100 × 2 × 1 about z. With radii of gyration they are mass
    // × radius²: 1000 × 2² = 4000 about y.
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
        // An axle's unsprung mass counts twice, once for each of its wheels: 1300 - 2 × 25 - 2 ×
        // 25 leaves the 1200 kg of the first case.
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
        // The product is compared with 1, so the tolerance is relative and holds for small and
        // large inertias alike.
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
    // Velocities are derived from the momenta, so this call is what makes the body really move
    // before it is placed. Without it the zero velocities expected below would prove nothing.
    body.updateDerived();
    body.restCounter = 9;
    body.disabled = true;
    geF44m pose;
    // A turn by 1 about the vertical gives a matrix that differs from its transpose, so mixing up
    // rows and columns would show in the axis check below.
    pose.setRotation({0.0f, 1.0f, 0.0f}, 1.0f);
    pose.setPosition({1.0f, 2.0f, 3.0f});
    car.bodyHolder().setTransform(pose);
    EXPECT_EQ(body.velocity, geF3v());
    EXPECT_EQ(body.angularVelocity, geF3v());
    EXPECT_EQ(body.position, geF3v(1.0f, 2.0f, 3.0f));
    // The saved position has to move along, or the two would differ by the whole jump.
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
    // The car travels along +z. With d as the normal's component along the travel, the factors of
    // the hard hits fit 0.925 + 0.075 × d: head-on d = -1 gives 0.85, from the side d = 0 gives
    // 0.925, along the travel d = 1 gives 1. The size of the normal speed decides what is hard,
    // not its sign: 2 m/s changes nothing, while 3 m/s apart slows the car as much as 5 m/s
    // together.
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
        // One car serves all cases and the response scales its values in place, so every speed is
        // set afresh here. Momenta are set to match their velocities, because both are expected to
        // shrink by the same factor.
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
    // The summary still holds the last case's head-on hit, which would slow the car to 8.5 m/s, so
    // only the missing contact can keep it at 10.
    car.contact = nullptr;
    car.body().velocity = {0.0f, 0.0f, 10.0f};
    car.impactResponse();
    EXPECT_EQ(car.body().velocity.z, 10.0f) << "no contact, no change";
}

TEST_F(gaVehicleBodyTest, ACarNotOverWaterIsDry)
{
    gaCar& car = makeCar();
    // Leftovers of an earlier step, put in by hand: prepareStep has to clear the flag and the
    // points even when it finds no water.
    car.bodyHolder().waterlinePoints.push_back({1.0f, 0.0f, 0.0f});
    car.bodyHolder().inWater = true;
    car.prepareStep();
    EXPECT_FALSE(car.bodyHolder().inWater);
    EXPECT_TRUE(car.bodyHolder().waterlinePoints.empty());
    EXPECT_TRUE(car.bodyHolder().waterlineVelocities.empty());
    EXPECT_EQ(car.bodyHolder().dragForce, geF3v());
}

// A level square of ground at a height, all of one material, under any
// point; it tells its material, so a car skips the water query where that
// is not water.
class gaLevelGround : public enGroundSource
{
public:
    bool materialsOf(enEntity*, enGroundMaterials& out) override
    {
        // The list is rebuilt and stamped anew only when the material has changed, so an unchanged
        // stamp means an unchanged list. The caller receives a pointer to the member, not a copy;
        // its contents change at the next rebuild.
        if (m_listed.empty() || m_listed[0] != material.getId())
        {
            m_listed = {material.getId()};
            m_stamp = enGroundMaterials::newStamp();
        }
        out.ids = &m_listed;
        out.stamp = m_stamp;
        return true;
    }

    // The queried position is ignored: the square reaches 50 m from the world's origin on each
    // side, so cars have to be placed within that. Triangles are added to the caller's list
    // without clearing it.
    void trianglesUnder(enEntity*, const geF3v&, std::vector<enGroundTriangle>& triangles) override
    {
        const geF3v corners[4] = {{-50, height, -50}, {50, height, -50}, {50, height, 50}, {-50, height, 50}};
        // Both wound so that the plane's normal points up.
        for (const auto& [a, b, c] : {std::array{0, 1, 3}, std::array{2, 3, 1}})
        {
            enGroundTriangle t;
            t.material = material.getId();
            t.vertices[0] = corners[a];
            t.vertices[1] = corners[b];
            t.vertices[2] = corners[c];
            triangles.push_back(t);
        }
    }

    enName material;
    float height = 0.0f;

private:
    std::vector<std::int32_t> m_listed;
    std::uint64_t m_stamp = 0;
};

// The working collision world holds the car body's hull; the ground under
// it is water or tarmac.
class gaVehicleWaterTest : public gaCarTest
{
protected:
    static constexpr std::int32_t kTarmac = 0;
    static constexpr std::int32_t kWater = 1;

    void SetUp() override
    {
        gaCarTest::SetUp();
        auto parser = std::make_unique<enSurfaceTypeParser>();
        parser->setSurface(kTarmac, enName("$surfacetype(tarmac)"), 1, 1, 0.2f, enName(), true);
        parser->setSurface(kWater, enName("$surfacetype(water)"), 1, 1, 0.2f, enName(), false);
        enBroker::instance().setXmlData(enName(enSurfaceTypeParser::kBrokerPath), std::move(parser));
        // The parser only names the surfaces; which index counts as water is told separately and
        // must match the one used above.
        gaSurfaceTypes::setWater(kWater);
        previousGround = enSurfaceCache::instance().installGroundSource(&ground);

        // Body box 1.8 x 1 x 4 m, its model origin 0.2 m above its floor.
        moConvexHullBuilder builder;
        builder.setPointCount(8);
        // The bits of i choose the corner: bit 0 the side, bit 1 the height, bit 2 the end. For
        // example i = 5 has bits 0 and 2 set and gives (0.9, -0.2, 2.0).
        for (int i = 0; i < 8; ++i)
            builder.setPoint(i, {i & 1 ? 0.9f : -0.9f, i & 2 ? 0.8f : -0.2f, i & 4 ? 2.0f : -2.0f});
        builder.build("carBody");
        bodyHulls = builder.takeResult();
        ASSERT_TRUE(bodyHulls);
        models.models.emplace_back(enName("carBody"), moModelCollision{nullptr, bodyHulls.get(), nullptr});
        enCollisionServices::instance().installRegistry(&world);
    }
    void TearDown() override
    {
        world.clear();
        moWorkPools::instance().recycleAll();
        // The ground source is a member of this fixture, so the cache must let go of it before the
        // fixture is destroyed.
        enSurfaceCache::instance().installGroundSource(previousGround);
        gaSurfaceTypes::reset();
        gaCarTest::TearDown();
    }

    // Car0 at rest with its centre of mass at the height, its body's hull in
    // the world.
    gaCar& placeCar(float height)
    {
        gaVehicleDescription description = defaultSet();
        description.chassis.AerodynamicDragCoeff = 0.5f; // the default set has none
        gaCar& car = makeCar({0.0f, height, 0.0f}, description);
        auto* landscape = new enEntity;
        landscape->setName(enName("landscape"));
        auto* entity = new enEntity;
        entity->setName(enName("Car0"));
        // This has to be the name SetUp gave the hull in the model list, since that is how the
        // world's models are keyed.
        entity->get3d().setModelName(enName("carBody"));
        car.landscapeName = enName("landscape");
        world.addModelInstance(entity, &car.body(), 0);
        return car;
    }

    gaLevelGround ground;
    enGroundSource* previousGround = nullptr;
    // Members are destroyed in reverse order: the world before the models it points to, and those
    // before the hulls they refer to by plain pointer. Keep these three in this order.
    std::unique_ptr<moCollisionHulls> bodyHulls;
    moHandModels models;
    enCollisionWorld world{&models};
};

TEST_F(gaVehicleWaterTest, ABodyCutByWaterHasItsWaterlineAndOneOverDryGroundOrAboveTheWaterHasNone)
{
    struct Case
    {
        const char* name;
        const char* material; // the test's own names: the surface cache keeps every answer
        float ground;         // m
        float car;            // centre of mass, m
        bool wet;
    };
    // Leaving aside any offset of the centre of mass, the hull reaches from 0.2 m below the car's
    // height to 0.8 m above it. At 1 m it spans 0.8 to 1.8 m and water at 1 m cuts it; at 3 m it
    // starts at 2.8 m and stays clear. The last two cases return to materials already seen, so
    // remembered answers must still switch with the ground.
    const Case cases[] = {
        // Dry ground first: water laid after it must be read as water.
        {"tarmac at the same height", "carWaterTest_$surfacetype(tarmac)", 1.0f, 1.0f, false},
        {"water up to the centre", "carWaterTest_$surfacetype(water)", 1.0f, 1.0f, true},
        {"water below the body", "carWaterTest_$surfacetype(water)", 1.0f, 3.0f, false},
        {"tarmac again", "carWaterTest_$surfacetype(tarmac)", 1.0f, 1.0f, false},
        {"water again", "carWaterTest_$surfacetype(water)", 1.0f, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The world was given pointers to the previous case's entity and car body, so it is
        // emptied before the entities are cleared.
        world.clear();
        enEntityManager::instance().clear();
        ground.material = enName(c.material);
        ground.height = c.ground;
        gaCar& car = placeCar(c.car);
        // Driving forward and sinking.
        gaRigidBody& body = car.body();
        body.velocity = {0.0f, -1.0f, 5.0f};
        body.linearMomentum = body.velocity * body.mass;
        car.prepareStep();

        const gaVehicleBody& holder = car.bodyHolder();
        EXPECT_LT(holder.dragForce.z, 0.0f) << "the hull drags against the motion";
        EXPECT_EQ(holder.inWater, c.wet);
        EXPECT_EQ(holder.waterlinePoints.empty(), !c.wet);
        // The loop below indexes the velocities by waterline point, so unequal sizes must end the
        // test here.
        ASSERT_EQ(holder.waterlineVelocities.size(), holder.waterlinePoints.size());
        if (!c.wet)
            continue;
        EXPECT_EQ(holder.waterNormal, geF3v(0.0f, 1.0f, 0.0f));
        // A level cut through the upright box is a rectangle, so there are at least its four
        // corners. A corner may be listed twice, but a point part-way along a side would fail the
        // checks on x and z.
        EXPECT_GE(holder.waterlinePoints.size(), 4u);
        for (std::size_t i = 0; i < holder.waterlinePoints.size(); ++i)
        {
            const geF3v& q = holder.waterlinePoints[i];
            EXPECT_NEAR(q.y, c.ground, 1e-4f);
            EXPECT_NEAR(std::fabs(q.x), 0.9f, 1e-4f);
            EXPECT_NEAR(std::fabs(q.z), 2.0f, 1e-4f);
            // Sinking: mirrored at the surface.
            EXPECT_NEAR(holder.waterlineVelocities[i].y, 1.0f, 1e-4f);
            // Only the vertical part is mirrored; the 5 m/s forward pass through unchanged.
            EXPECT_NEAR(holder.waterlineVelocities[i].z, 5.0f, 1e-4f);
        }
    }
}
} // namespace
