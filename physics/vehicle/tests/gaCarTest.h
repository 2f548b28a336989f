#pragma once
// A car for the vehicle model's tests: built from a description (the
// default set unless a test changes it) at a start transform in the broker,
// with the tyre table loaded afresh for each test, and a flat ground under
// it that the wheels' rays hit at a chosen height.

#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "physics/vehicle/gaCar.h"
#include "physics/contacts/gaContactSummary.h"
#include "physics/vehicle/gaTyreTable.h"
#include "physics/vehicle/gaVehicleForceRegistrar.h"
#include "physics/vehicle/tests/gaFlatFloorRegistry.h"
#include "physics/tests/gaPhysicsTest.h"

#include <memory>

class gaCarTest : public gaPhysicsTest
{
protected:
    void SetUp() override
    {
        gaPhysicsTest::SetUp();
        gaTyreTable::resetForTests();
        enCollisionServices::instance().installRegistry(&floor);
    }
    void TearDown() override
    {
        m_car.reset();
        enCollisionServices::instance().restoreDefaults();
        gaTyreTable::resetForTests();
        gaPhysicsTest::TearDown();
    }

    // Car0, level, its centre of mass at the position.
    gaCar& makeCar(const geF3v& position = {}, const gaVehicleDescription& description = defaultSet())
    {
        geF44m start = geF44m::identity;
        start.setPosition(position);
        enBroker::instance().setMatrix(enName("Race/Car0/Transform"), start);
        m_car = std::make_unique<gaCar>(0, enName("Car0"), description);
        return *m_car;
    }
    static gaVehicleDescription defaultSet() { return gaVehicleDescription::makeDefault("car"); }

    // The wheels find the floor, then one evaluation of every force term.
    void evaluate(gaCar& car, float h = 0.01f)
    {
        car.prepareStep();
        gaVehicleForceRegistrar::bodyForces(&car, car.body(), 0.0f, h);
    }

    // Term 9 alone, at the wheels' mounts where the body stands now.
    static void sumForces(gaCar& car)
    {
        for (gaVehicleWheel& w : car.wheelSet())
            w.updateMountOffset();
        gaVehicleForceRegistrar::sumBodyForces(car);
    }

    // A contact record the car's body met this sub-step.
    gaContactSummary touch;
    gaFlatFloorRegistry floor;

private:
    std::unique_ptr<gaCar> m_car;
};
