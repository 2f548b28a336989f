/*
 * Tests the output record of a car from three sides. The first two tests go through the broker and
 * check when find gives a record and when null. The next two drive a record directly with reset
 * and write, to check what is gathered since a reset and what is taken afresh. The last ones check
 * that force feedback reads the published record and that a new record shows no damage.
 */
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "physics/vehicledata/gaVehicleSampleRegistry.h"
#include "physics/vehicle/tests/gaCarTest.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
class gaVehicleOutputDataTest : public gaCarTest
{
protected:
    // Handed to reset and write by the tests that drive a record directly; no test here calls its
    // sampling methods.
    gaVehicleSampleRegistry samples;
};
} // namespace

TEST_F(gaVehicleOutputDataTest, PublishedUnderTheCarsNameAndFoundOnlyByItsClass)
{
    gaCar& car = makeCar();
    gaVehicleOutputBroker broker;
    broker.publish(car);
    EXPECT_EQ(gaVehicleOutputBroker::find(enName("Car0")), nullptr) << "no car entity, no record";

    // The entity carries the car's name, and that is all that changes between the two publish
    // calls: the first left no record, the second must.
    auto* entity = new enEntity;
    entity->setName(enName("Car0"));
    broker.publish(car);
    gaVehicleOutputData* record = gaVehicleOutputBroker::find(enName("Car0"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(enBroker::instance().getEntry(enName("Car0"))->getLevel(), 0);
    EXPECT_EQ(record->writeParams(), nullptr) << "never saved";
    EXPECT_NE(dynamic_cast<gaVehicleOutputData*>(record->clone().get()), nullptr);

    // The entry still holds XML data under the same name, so find has to check the class of the
    // data and not just its presence.
    enBroker::instance().setXmlData(enName("Car0"), std::make_unique<ControllerCarBrokerAccess>());
    EXPECT_EQ(gaVehicleOutputBroker::find(enName("Car0")), nullptr) << "another class";
}

// find keeps its last answers; each change below must be seen by the next
// find, the answer being what the broker holds then. "Car0" and its
// neighbour are asked in turn, so a kept answer of one never stands for the
// other.
TEST_F(gaVehicleOutputDataTest, FindSeesEveryChangeOfTheRecordOrItsEntry)
{
    enBroker& store = enBroker::instance();
    const enName car("Car0");
    const enName other("Car0 neighbour");
    auto record = [&](enName name) {
        auto data = std::make_unique<gaVehicleOutputData>();
        // Taken before the move, which leaves data null. The pointer is what the next find is
        // compared with.
        gaVehicleOutputData* kept = data.get();
        store.setXmlData(name, std::move(data));
        return kept;
    };
    enBroker copy;
    struct Case
    {
        const char* what;
        std::function<gaVehicleOutputData*()> change; // gives what find must give
    };
    // The cases run in order on one store, each starting from what the last one left. That is why
    // records are put back between the cases that remove them.
    const Case cases[] = {
        {"a record", [&] { return record(car); }},
        {"the record replaced", [&] { return record(car); }},
        {"nothing", [&] { return gaVehicleOutputBroker::find(car); }},
        {"another class", [&]() -> gaVehicleOutputData* {
             store.setXmlData(car, std::make_unique<ControllerCarBrokerAccess>());
             return nullptr;
         }},
        {"a record again", [&] { return record(car); }},
        {"the entry made an Int", [&]() -> gaVehicleOutputData* {
             store.setInt(car, 3);
             return nullptr;
         }},
        {"a record once more", [&] { return record(car); }},
        {"the entry cleared", [&]() -> gaVehicleOutputData* {
             store.clearEntry(car);
             return nullptr;
         }},
        {"a record, then the store cleared", [&]() -> gaVehicleOutputData* {
             record(car);
             EXPECT_NE(gaVehicleOutputBroker::find(car), nullptr);
             store.clear();
             return nullptr;
         }},
        {"a copy from another store", [&] {
             copy.setXmlData(car, std::make_unique<gaVehicleOutputData>());
             store.assign(copy);
             // The expected pointer is asked from the store itself and not from copy, so the case
             // holds whether assign shares the record or makes a new one.
             return static_cast<gaVehicleOutputData*>(store.getXmlData(car));
         }},
        {"the entry's own value moved away", [&]() -> gaVehicleOutputData* {
             enXmlData* entry = store.getEntry(car);
             // The moved-to value ends with this lambda, while the entry stays in the store with
             // its value gone. A pointer kept from before must not be given out.
             enXmlData taken(std::move(*entry));
             return nullptr;
         }},
    };
    gaVehicleOutputData* neighbour = record(other);
    for (const Case& c : cases)
    {
        EXPECT_EQ(gaVehicleOutputBroker::find(other), neighbour) << c.what;
        // Asked for its side effect: it lets find keep an answer from before the change, without
        // which a stale answer could not show up.
        gaVehicleOutputBroker::find(car);
        gaVehicleOutputData* expected = c.change();
        EXPECT_EQ(gaVehicleOutputBroker::find(car), expected) << c.what;
        EXPECT_EQ(gaVehicleOutputBroker::find(car), expected) << c.what << ", asked again";
        // Clearing the store removes the neighbour as well, so it is made anew and its new address
        // is expected from the next case on.
        if (store.getXmlData(other) == nullptr)
            neighbour = record(other); // the store was cleared
    }
}

TEST_F(gaVehicleOutputDataTest, ContactsKeepTheStrongestSinceTheLastReset)
{
    gaCar& car = makeCar();
    gaVehicleOutputData record;
    record.reset(car, samples);
    record.write(car, samples);
    EXPECT_FALSE(record.values.hadContact);
    EXPECT_EQ(record.values.hardestImpact.value, 0.0f);
    EXPECT_EQ(record.values.hardestImpact.idA, -1);
    EXPECT_EQ(record.values.largestImpulse.c, geF3v());

    gaContactSummary landing;
    landing.hardestHit.value = -6.0f;
    landing.hardestHit.a = {1.0f, 0.0f, 0.0f};
    landing.hardestHit.idA = 3;
    landing.strongestPush.c = {0.0f, 900.0f, 0.0f};
    gaContactSummary touchDown;
    // The weaker contact is written second on purpose: keeping the latest would give -0.5 and 50,
    // keeping the strongest gives -6 and 900.
    touchDown.hardestHit.value = -0.5f;
    touchDown.strongestPush.c = {0.0f, 50.0f, 0.0f};
    car.contact = &landing;
    record.write(car, samples);
    car.contact = &touchDown;
    record.write(car, samples);
    EXPECT_TRUE(record.values.hadContact);
    EXPECT_EQ(record.values.hardestImpact.value, -6.0f);
    EXPECT_EQ(record.values.hardestImpact.idA, 3);
    EXPECT_EQ(record.values.largestImpulse.c, geF3v(0.0f, 900.0f, 0.0f));

    // With no contact on the car, the write after the reset has nothing to add, so any value left
    // over from the landing would show.
    car.contact = nullptr;
    record.reset(car, samples);
    record.write(car, samples);
    EXPECT_FALSE(record.values.hadContact);
    EXPECT_EQ(record.values.hardestImpact.value, 0.0f);
}

TEST_F(gaVehicleOutputDataTest, CarAndWheelValuesAreTakenEachWrite)
{
    gaCar& car = makeCar({2.0f, 1.0f, 3.0f});
    car.body().velocity = {1.0f, 0.0f, 10.0f};
    car.engine().gear = 3;
    // Covers forward, backward and no spin. The wheel at rest expects +100, the same sign as one
    // turning backwards, so zero does not count as forward.
    const float spins[] = {5.0f, -5.0f, 0.0f, 5.0f};
    for (int w = 0; w < 4; ++w)
    {
        car.wheel(w).spinRate = spins[w];
        car.wheel(w).brakeTorque = 100.0f;
        // Sets the grip limit to the weight on this corner, 9.81 times its unsprung mass and
        // sprung share, so that gripRatio must come out as 1.
        car.wheel(w).gripLimit = 9.81f * (car.wheel(w).unsprungMass + car.wheel(w).sprungShare);
        // As the physics manager attaches them.
        car.wheels[static_cast<std::size_t>(w)].entityName = gaVehicle::wheelEntityName(car.entityName, w);
    }
    gaVehicleOutputData record;
    record.write(car, samples);
    EXPECT_EQ(record.values.gear, 3);
    EXPECT_EQ(record.values.forwardSpeed, 10.0f);
    EXPECT_EQ(record.values.lateralSpeed, 1.0f);
    EXPECT_EQ(record.values.position, geF3v(2.0f, 1.0f, 3.0f));
    // The position sits in the fourth row of the matrix. The 1 at m[0][0] shows the car is not
    // turned, so its forward speed is the z part of the velocity, 10, and its lateral speed the x
    // part, 1.
    EXPECT_EQ(record.values.transform.m[3][0], 2.0f);
    EXPECT_EQ(record.values.transform.m[3][3], 1.0f);
    EXPECT_EQ(record.values.transform.m[0][0], 1.0f);
    EXPECT_EQ(record.values.entityName, enName("Car0"));
    EXPECT_FLOAT_EQ(record.values.revLimit, car.engine().revLimit);
    const float brakes[] = {-100.0f, 100.0f, 100.0f, -100.0f};
    for (int w = 0; w < 4; ++w)
    {
        SCOPED_TRACE(w);
        const gaWheelOutputValues& out = record.wheels[static_cast<std::size_t>(w)];
        EXPECT_EQ(out.brakeTorque, brakes[w]) << "against the spin";
        EXPECT_EQ(out.spinRate, spins[w]);
        EXPECT_FLOAT_EQ(out.gripRatio, 1.0f);
        EXPECT_EQ(out.wheelName, gaVehicle::wheelEntityName(enName("Car0"), w));
    }
}

TEST_F(gaVehicleOutputDataTest, ForceFeedbackReadsTheFrontWheelsOfTheRecord)
{
    gaCar& car = makeCar();
    // The first update runs with no record under "Car0" and must not create the feedback entry;
    // the same call after the record is stored must.
    car.controls().update();
    EXPECT_FALSE(enBroker::instance().isDefined(enName("ForceFeedback/Car0/SpringStrength")))
        << "no record, no feedback";
    auto record = std::make_unique<gaVehicleOutputData>();
    for (auto& w : record->wheels)
        w.gripRatio = 1.0f;
    enBroker::instance().setXmlData(enName("Car0"), std::move(record));
    car.controls().update();
    EXPECT_EQ(enBroker::instance().getFloat(enName("ForceFeedback/Car0/SpringStrength")), 0.5f);
}

TEST(gaVehicleOutputDataDamage, AFreshRecordReadsNoDamageAnywhere)
{
    // Made without a car, a reset or a write, so the zeros can come only from the record's own
    // initial values.
    const gaVehicleOutputData record;
    EXPECT_EQ(record.values.engineDamage, 0.0f);
    EXPECT_EQ(record.values.steeringDamage, 0.0f);
    EXPECT_EQ(record.values.gearDamage, 0.0f);
    for (const gaWheelOutputValues& wheel : record.wheels)
    {
        EXPECT_EQ(wheel.suspensionDamage, 0.0f);
        EXPECT_EQ(wheel.tyreDamage, 0.0f);
    }
}
