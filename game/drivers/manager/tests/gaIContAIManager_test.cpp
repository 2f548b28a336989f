/*
 * Tests how the driver manager builds its look-ups at the start of a race, which cars it drives on
 * which step, and how its data set name travels through parameters and saved eggs. The fixture
 * fills the race data with player types and gives each car an output record and a controller, then
 * attaches the manager to an entity, which starts it at once. Driving is observed by marking the
 * controllers and seeing which marks are overwritten, so the race has to be set up before the
 * manager is started.
 */
#include "game/drivers/manager/gaIContAIManager.h"

#include "core/broker/enParamNode.h"
#include "core/graphics/enCameraManager.h"
#include "core/xml/enXmlElement.h"
#include "framework/app/enPrototypeMakers.h"
#include "framework/entities/enAIList.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/scene/enEggListXml.h"
#include "game/drivers/driversPrototypes.h"
#include "game/drivers/profile/gaIContDriverParams.h"
#include "game/drivers/tests/gaDriverTestWorld.h"
#include "game/race/data/gaRaceData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using driverTest::DriverWorld;

constexpr std::int32_t kHuman = 1;
constexpr std::int32_t kComputer = 2;

// A race of cars by player type, each with an output record and a
// controller, and the manager on an entity of its own.
class ManagerTest : public DriverWorld
{
protected:
    // The registries that only these tests fill are emptied first, then the base class takes down
    // the world they were used in.
    void TearDown() override
    {
        enEggListManager::instance().clear();
        enAIList::instance().clear();
        enCameraManager::instance().reset();
        DriverWorld::TearDown();
    }

    // Controllers are added in car order, so the index into the controller list is the car index
    // that wasDriven relies on. Cars stand 3 apart along x so that they do not share a position.
    void setUpRace(const std::vector<std::int32_t>& playerTypes)
    {
        gaRaceData& race = gaRaceData::instance();
        race.setNumCars(static_cast<std::int32_t>(playerTypes.size()));
        for (std::size_t i = 0; i < playerTypes.size(); ++i)
        {
            const int car = static_cast<int>(i);
            race.setCarPlayerType(car, playerTypes[i]);
            giveOutput(car, {3.0f * static_cast<float>(car), 0.0f, 0.0f});
            giveController(car);
        }
    }

    // Attaching the manager runs its start, so the returned manager already has its look-ups, or
    // has already killed its entity. The log is only silenced until this returns.
    gaIContAIManager& startManager()
    {
        enLogCapture quiet;
        entity = new enEntity;
        entity->setAI(0, std::make_unique<gaIContAIManager>());
        return static_cast<gaIContAIManager&>(*entity->getAI(0));
    }

    // Marks every controller so a step's writes show.
    void markControllers()
    {
        // The mark is a value the tests count on the control law not to write, so any car it
        // drives loses the mark. Marks must be renewed before each step that is checked.
        for (auto& controller : controllers)
            controller->accelerator = -1.0f;
    }
    bool wasDriven(int car) const { return controllers[static_cast<std::size_t>(car)]->accelerator != -1.0f; }

    enEntity* entity = nullptr;
};

TEST_F(ManagerTest, OneComputerCarIsDrivenOnEverySecondStepStartingWithTheSecond)
{
    setUpRace({kComputer});
    gaIContAIManager& manager = startManager();
    ASSERT_FALSE(entity->isKilled());
    enLogCapture quiet;
    for (int step = 1; step <= 6; ++step)
    {
        markControllers();
        manager.update(*entity);
        // The manager switches halves before it drives. The first step therefore takes the odd
        // look-ups, of which a single car has none, and look-up 0 gets its turn on steps 2, 4 and
        // 6.
        EXPECT_EQ(wasDriven(0), step % 2 == 0) << "step " << step;
    }
}

TEST_F(ManagerTest, HalvesOfTheComputerCarsTakeTurns)
{
    setUpRace({kComputer, kComputer, kComputer});
    gaIContAIManager& manager = startManager();
    enLogCapture quiet;
    markControllers();
    manager.update(*entity);
    EXPECT_FALSE(wasDriven(0));
    // With three cars the odd half holds only look-up 1, which is driven through the single-car
    // call. The next step drives 0 and 2 together as a pair.
    EXPECT_TRUE(wasDriven(1));
    EXPECT_FALSE(wasDriven(2));
    markControllers();
    manager.update(*entity);
    EXPECT_TRUE(wasDriven(0));
    EXPECT_FALSE(wasDriven(1));
    EXPECT_TRUE(wasDriven(2));
}

TEST_F(ManagerTest, ComputerCarsGetLookUpsAndTheOthersJoinAvoidanceAfterThem)
{
    setUpRace({kHuman, kComputer, kHuman, kComputer});
    const gaIContAIManager& manager = startManager();

    EXPECT_EQ(manager.getHumanCar(), 0);
    const auto& lookUps = manager.getLookUps();
    ASSERT_EQ(lookUps.size(), 2u);
    // Look-ups are numbered by computer car, not by race car: index 0 is Car1 here because Car0 is
    // human.
    EXPECT_EQ(lookUps[0]->getEntityName(), enName("Car1"));
    EXPECT_EQ(lookUps[1]->getEntityName(), enName("Car3"));
    const auto& entries = manager.getAvoidance().getEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].entityName, enName("Car1"));
    EXPECT_EQ(entries[1].entityName, enName("Car3"));
    EXPECT_EQ(entries[2].entityName, enName("Car0"));
    EXPECT_EQ(entries[3].entityName, enName("Car2"));
    // The field of view of the race cameras, and the grid loaded at start.
    EXPECT_EQ(enCameraManager::instance().getCamera(0).fieldOfView, 90.0f);
    ASSERT_FALSE(flow.asked.empty());
    EXPECT_EQ(flow.asked.front(), enName("DefaultFlow"));
}

TEST_F(ManagerTest, DriverNumbersAreClampedAndDefaultToTheCarIndex)
{
    setUpRace({kComputer, kComputer, kComputer, kComputer});
    gaRaceData& race = gaRaceData::instance();
    // Cars 0 and 1 lie outside the ten profiles on either side: 12 becomes 9 and -3 becomes 0. Car
    // 3 keeps its valid 5, and car 2 is left without a number so that its own index is used.
    race.setCarDriverId(0, 12);
    race.setCarDriverId(1, -3);
    race.setCarDriverId(3, 5);
    const gaIContAIManager& manager = startManager();
    const auto& lookUps = manager.getLookUps();
    ASSERT_EQ(lookUps.size(), 4u);
    EXPECT_EQ(lookUps[0]->getProfileKey(), enName("Drivers/Driver9"));
    EXPECT_EQ(lookUps[1]->getProfileKey(), enName("Drivers/Driver0"));
    EXPECT_EQ(lookUps[2]->getProfileKey(), enName("Drivers/Driver2"));
    EXPECT_EQ(lookUps[3]->getProfileKey(), enName("Drivers/Driver5"));
}

TEST_F(ManagerTest, ARaceWithoutComputerCarsKillsTheManager)
{
    struct Case
    {
        const char* edge;
        std::vector<std::int32_t> playerTypes;
    };
    const Case cases[] = {
        {"human cars only", {kHuman, kHuman}},
        {"no cars", {}},
        {"network cars only", {3, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // Empties the list so that this case's controllers start at index 0 again, and the broker
        // so that no key of the previous race remains.
        controllers.clear();
        enBroker::instance().clear();
        setUpRace(c.playerTypes);
        const gaIContAIManager& manager = startManager();
        EXPECT_TRUE(entity->isKilled());
        EXPECT_TRUE(manager.getLookUps().empty());
        EXPECT_TRUE(manager.getAvoidance().getEntries().empty());
        // The manager gives up before it asks for a grid, so the list stays empty through all the
        // cases.
        EXPECT_TRUE(flow.asked.empty());
    }
}

TEST_F(ManagerTest, TheDataSetNameIsTheManagersParameter)
{
    gaIContAIManager manager;
    EXPECT_EQ(manager.getDataSetName(), enName("DefaultFlow"));
    const std::unique_ptr<enXmlElement> written = manager.writeParams();
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->getTag(), enName("gaIContAIManager"));
    enName stored;
    EXPECT_TRUE(enParamNode(written.get()).getString("AI DataSet Name", stored));
    EXPECT_EQ(stored, enName("DefaultFlow"));

    enXmlElement params(enName("gaIContAIManager"));
    enParamNode(&params).setString("AI DataSet Name", enName("France1Flow"));
    setUpRace({kComputer});
    entity = new enEntity;
    auto behaviour = std::make_unique<gaIContAIManager>();
    // Has to happen before the behaviour is attached, because the start copies the name into the
    // look-ups and requests its grid.
    behaviour->readParams(entity, params);
    {
        enLogCapture quiet;
        entity->setAI(0, std::move(behaviour));
    }
    const auto& started = static_cast<const gaIContAIManager&>(*entity->getAI(0));
    EXPECT_EQ(started.getDataSetName(), enName("France1Flow"));
    EXPECT_EQ(started.getLookUps()[0]->getDataSetName(), enName("France1Flow"));
    ASSERT_FALSE(flow.asked.empty());
    EXPECT_EQ(flow.asked.front(), enName("France1Flow"));
}

TEST_F(ManagerTest, AManagerEggWithoutItsDataSetCarriesTheDefaultThroughASave)
{
    enPrototypeMakers::instance().reset();
    installDriversPrototypes();
    const std::unique_ptr<enAI> prototype =
        enPrototypeMakers::instance().makeBehaviour({"gaIContAIManager", enLibrary::drivers});
    ASSERT_NE(prototype, nullptr);
    // The list gets a fresh instance from create, while the one made by the maker stays with this
    // test.
    enAIList::instance().registerPrototype(prototype->create());
    EXPECT_NE(enPrototypeMakers::instance().makeParams({"gaIContDriverParams", enLibrary::drivers}), nullptr);
    enPrototypeMakers::instance().reset();

    enEgg* egg = enEgg::constructInList(*enEggListManager::instance().createList(enName("Race")));
    egg->name = enName("Drivers");
    // Only the behaviour's name is given and no parameters. The save has to take them from the
    // registered prototype, which is why it was registered first.
    egg->slots[0].name = enName("gaIContAIManager");
    const std::unique_ptr<enXmlElement> saved = writeEggLists();
    ASSERT_NE(saved, nullptr);
    // Removes the egg made above, so what is found afterwards can only have come from the saved
    // element.
    enEggListManager::instance().clear();
    ASSERT_TRUE(readEggListsV4(*saved));

    const enEgg* read = enEggListManager::instance().getList(enName("Race"))->findEgg("Drivers");
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->slots[0].getParams(), nullptr);
    enName stored;
    EXPECT_TRUE(enParamNode(read->slots[0].getParams()).getString("AI DataSet Name", stored));
    EXPECT_EQ(stored, enName("DefaultFlow"));

    // Hatching starts the manager, which would kill its entity if the race had no computer car.
    setUpRace({kComputer});
    enLogCapture quiet;
    enEntity* hatched = read->hatch();
    ASSERT_NE(hatched, nullptr);
    const auto* manager = dynamic_cast<const gaIContAIManager*>(hatched->getAI(0));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getDataSetName(), enName("DefaultFlow"));
}
} // namespace
