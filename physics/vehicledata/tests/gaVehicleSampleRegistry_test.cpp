// Sample records: made on a vehicle's first sub-step, kept in first-sampled
// order, dropped when the vehicle's entity has gone.

#include "physics/vehicledata/gaVehicleSampleRegistry.h"
#include "physics/simulation/tests/gaPhysicsWorld.h"

namespace
{

class gaVehicleSampleRegistryTest : public gaPhysicsWorldTest
{
protected:
    void SetUp() override
    {
        gaPhysicsWorldTest::SetUp();
        for (int i = 0; i < 3; ++i)
        {
            // Entity and vehicle share one name, which is what lets a vehicle without a link find
            // its entity again.
            const std::string name = "Car" + std::to_string(i);
            cars.push_back(makeEntity(name.c_str()));
            vehicles.push_back(std::make_unique<gaVehicle>(i, enName(name.c_str())));
        }
    }

    // One sub-step's sampling, as the physics manager runs it.
    void sampleAll()
    {
        // Opens the sub-step before any vehicle is sampled; each vehicle then takes its three
        // samples in order.
        registry.beginStep();
        for (auto& vehicle : vehicles)
        {
            registry.sampleFirst(*vehicle);
            registry.sampleSecond(*vehicle);
            registry.sampleThird(*vehicle);
        }
    }

    std::vector<gaVehicle*> sampled() const
    {
        std::vector<gaVehicle*> order;
        for (const auto& record : registry.records())
            order.push_back(&record->vehicle());
        return order;
    }

    gaVehicleSampleRegistry registry;
    std::vector<enEntity*> cars;
    // Held by pointer, so a vehicle keeps its address when the list grows and the records can be
    // compared by address.
    std::vector<std::unique_ptr<gaVehicle>> vehicles;
};

TEST_F(gaVehicleSampleRegistryTest, RecordsAreMadeOnceEachInTheVehiclesOrder)
{
    for (auto& vehicle : vehicles)
        EXPECT_EQ(registry.find(*vehicle), nullptr);
    const std::vector<gaVehicle*> expected{vehicles[0].get(), vehicles[1].get(), vehicles[2].get()};
    sampleAll();
    EXPECT_EQ(sampled(), expected);
    // A second sub-step must reuse the records: no additions and no change of order.
    sampleAll();
    EXPECT_EQ(sampled(), expected);
    EXPECT_EQ(&registry.find(*vehicles[1])->vehicle(), vehicles[1].get());
    EXPECT_EQ(registry.find(*vehicles[2])->window(0).value(), 0.0f) << "an empty window reads 0";
}

TEST_F(gaVehicleSampleRegistryTest, OnlyTheRecordOfAVehicleWhoseEntityIsNotFoundGoes)
{
    sampleAll();
    removeEntity(cars[1]);
    // Without this, a vehicle still linked would be kept with no look-up, and the removed entity
    // would go unnoticed.
    for (auto& vehicle : vehicles)
        vehicle->clearLinks();
    registry.removeVanished();
    EXPECT_EQ(sampled(), (std::vector<gaVehicle*>{vehicles[0].get(), vehicles[2].get()}));
    EXPECT_EQ(registry.find(*vehicles[1]), nullptr);
    EXPECT_EQ(vehicles[2]->entityLink, cars[2]) << "found again by name and linked";
}

TEST_F(gaVehicleSampleRegistryTest, ALinkedVehicleIsKeptWithoutALookUp)
{
    sampleAll();
    EXPECT_EQ(registry.records().size(), 3u);
    // A linked vehicle is kept without a look-up, as the manager has just
    // found every live one again.
    vehicles[0]->entityLink = cars[0];
    // No entity has this name, so a look-up would fail and drop the record. All three staying
    // shows that the link alone was enough.
    vehicles[0]->entityName = enName("Renamed");
    registry.removeVanished();
    EXPECT_EQ(registry.records().size(), 3u);
}

} // namespace
