// The car's parts as one object on its integrator: the car moves bit for bit
// as when the same parts are stepped as objects of their own, whichever of
// them are held.

#include "physics/vehicle/tests/gaCarTest.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr float kMotionDrop = 0.1f;       // m above the springs' rest height
constexpr float kMotionRestHeight = 0.63f; // m, the default set's centre of mass on its springs
constexpr float kMotionSubStep = 1.0f / 60.0f;
constexpr int kMotionSteps = 90;
constexpr float kMotionEngineTorque = 40.0f; // N·m
constexpr float kMotionWheelSpin = 5.0f;     // rad/s

class gaCarMotionTest : public gaCarTest
{
protected:
    // Car0 a little above its rest height, in first gear at full throttle
    // with the wheels turned and spinning and a torque on the engine, so
    // that every part moves, even with the body held (its force callback
    // then brings neither the wheels nor the engine up to date).
    static std::unique_ptr<gaCar> driven()
    {
        geF44m start = geF44m::identity;
        start.setPosition({0.0f, kMotionRestHeight + kMotionDrop, 0.0f});
        enBroker::instance().setMatrix(enName("Race/Car0/Transform"), start);
        auto car = std::make_unique<gaCar>(0, enName("Car0"), defaultSet());
        car->controls().throttle = 1.0f;
        car->engine().gear = gaVehicleEngine::kFirstForward;
        car->engine().torque = kMotionEngineTorque;
        for (gaVehicleWheel& w : car->wheelSet())
        {
            w.steeringInput = 0.3f;
            w.spinRate = kMotionWheelSpin;
        }
        return car;
    }
};

// The same parts as objects of their own, each on the integrator as it
// steps any group: the body with the registrar's callbacks, the wheels and
// the engine with none.
struct CarPartByPart
{
    gaIntegrator integrator;

    explicit CarPartByPart(gaCar& car)
    {
        integrator.addObject(&car.body(), &gaVehicleForceRegistrar::bodyForces, &car,
            &gaVehicleForceRegistrar::primeForces);
        for (gaVehicleWheel& wheel : car.wheelSet())
            integrator.addObject(&wheel, nullptr, nullptr, &gaSimObject::nothingToPrime);
        integrator.addObject(&car.engine(), nullptr, nullptr, &gaSimObject::nothingToPrime);
    }

    // gaCar::forceStep's parts, on this integrator.
    void forceStep(gaCar& car, float dt)
    {
        const int parts = car.integrationParts();
        for (int i = 0; i < parts; ++i)
            integrator.integrate(0.0f, dt / static_cast<float>(parts), gaIntegrator::kSave);
    }
};

// Every integrated and derived value of the car that a step writes.
std::vector<float> motionValuesOf(const gaCar& car)
{
    const gaRigidBody& b = car.body();
    std::vector<float> v;
    for (const geF3v* p : {&b.position, &b.linearMomentum, &b.angularMomentum, &b.velocity, &b.angularVelocity,
             &b.worldXAxis, &b.worldYAxis, &b.worldZAxis, &b.force, &b.torque})
        v.insert(v.end(), {p->x, p->y, p->z});
    v.insert(v.end(), {b.orientation.w, b.orientation.x, b.orientation.y, b.orientation.z});
    for (const auto& row : b.orientationMatrix.m)
        v.insert(v.end(), std::begin(row), std::end(row));
    for (const auto& row : b.inverseWorldInertia.m)
        v.insert(v.end(), std::begin(row), std::end(row));
    for (const gaVehicleWheel& w : car.wheelSet())
        v.insert(v.end(), {w.spinAngle, w.spinRate, w.angularAcceleration, w.compression, w.load,
                              w.longitudinalForce.x, w.lateralForce.z, w.slipRatio});
    const gaVehicleEngine& e = car.engine();
    v.insert(v.end(), {e.angle, e.angularMomentum, e.angularVelocity, e.torque});
    return v;
}

TEST_F(gaCarMotionTest, TheCarMovesAsItsPartsSteppedOneByOneWhicheverAreHeld)
{
    struct Case
    {
        const char* what;
        bool body;
        bool wheels[4];
        bool engine;
    };
    const Case cases[] = {
        {"nothing held", false, {false, false, false, false}, false},
        {"body and wheels held, the engine free", true, {true, true, true, true}, false},
        {"the body held", true, {false, false, false, false}, false},
        {"one rear wheel held", false, {false, false, true, false}, false},
        {"the engine held", false, {false, false, false, false}, true},
        {"everything held", true, {true, true, true, true}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<gaCar> whole = driven();
        std::unique_ptr<gaCar> parted = driven();
        gaVehicleForceRegistrar().add(*whole);
        CarPartByPart reference(*parted);
        for (gaCar* car : {whole.get(), parted.get()})
        {
            car->body().disabled = c.body;
            for (int w = 0; w < 4; ++w)
                car->wheel(w).disabled = c.wheels[w];
            car->engine().disabled = c.engine;
        }
        bool moved = false;
        const std::vector<float> start = motionValuesOf(*whole);
        for (int step = 0; step < kMotionSteps; ++step)
        {
            whole->prepareStep();
            whole->forceStep(kMotionSubStep);
            parted->prepareStep();
            reference.forceStep(*parted, kMotionSubStep);
            const std::vector<float> a = motionValuesOf(*whole);
            const std::vector<float> b = motionValuesOf(*parted);
            ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << "step " << step;
            moved = moved || std::memcmp(a.data(), start.data(), a.size() * sizeof(float)) != 0;
        }
        const bool everythingHeld = c.body && c.engine && c.wheels[0] && c.wheels[1] && c.wheels[2] && c.wheels[3];
        EXPECT_NE(moved, everythingHeld) << "a part that is free moves";
    }
}

TEST_F(gaCarMotionTest, RemovedFromTheIntegratorTheCarNoLongerMoves)
{
    std::unique_ptr<gaCar> car = driven();
    gaVehicleForceRegistrar registrar;
    registrar.add(*car);
    EXPECT_EQ(car->integrator().objects(), (std::vector<gaSimObject*>{&car->motion()}));
    EXPECT_EQ(car->integrator().stateSize(), gaCarMotion::kStateCount);
    registrar.remove(*car);
    EXPECT_EQ(car->integrator().objectCount(), 0);
    const std::vector<float> before = motionValuesOf(*car);
    car->prepareStep();
    car->forceStep(kMotionSubStep);
    EXPECT_EQ(std::memcmp(motionValuesOf(*car).data(), before.data(), before.size() * sizeof(float)), 0);
}
} // namespace
