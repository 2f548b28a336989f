// Computer cars under the physics manager, driven by the driver manager
// along a direction grid that turns: the whole chain from the grid to the
// wheels, as a race step runs it (drivers first, then physics).

#include "game/drivers/manager/gaIContAIManager.h"

#include "core/services/enServiceSlot.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/flow/enFlowDataService.h"
#include "framework/flow/enFlowDirMap.h"
#include "framework/flow/enFlowGrid.h"
#include "physics/vehicle/gaTyreTable.h"
#include "physics/vehicle/tests/gaCarScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kCars = 2;
constexpr int kTyreTypes = 5; // one for each difficulty level
constexpr int kSteps = 450;   // 15 s
// Also a cell boundary of the grid: -200 + 4 * 60 = 40, so row 60 is the first that points along
// +x and row 59, at 36, still points along +z.
constexpr float kTurnAtZ = 40.0f;

// +z up to kTurnAtZ, +x beyond it.
class TurningFlow : public enFlowDataService
{
public:
    TurningFlow()
    {
        constexpr int cells = 100;
        constexpr float cellSize = 4.0f;
        // 100 cells of 4 cover 400 in each direction, from -200 to 200, which leaves the cars room
        // on both sides of the turn.
        directions.allocate(cellSize, cells, cells, -200.0f, -200.0f);
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j)
            {
                const float z = -200.0f + cellSize * static_cast<float>(j);
                directions.setDirection(i, j, z < kTurnAtZ ? geF3v{0.0f, 0.0f, 1.0f} : geF3v{1.0f, 0.0f, 0.0f});
            }
    }
    const enFlowGrid& getFlowGrid(enName) override { return flow; }
    const enFlowDirMap& getDirectionGrid(enName) override { return directions; }
    void dropGrids() override {}

    enFlowDirMap directions;
    enFlowGrid flow;
};

// What one race leaves behind, copied out so that it outlives the scene and can be compared with a
// second race.
struct RaceTrace
{
    std::vector<std::vector<geF3v>> positions; // per step, per car
    std::vector<geF3v> headings;               // per car at the end
    std::vector<std::int32_t> tyreTypes;       // of car 0's wheels
    bool finite = true;
};

class DrivenRaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearScene();
        // The slot is given a pointer to a member of this fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        enServiceSlot<enFlowDataService>::instance().install(&flow);
    }
    void TearDown() override
    {
        enServiceSlot<enFlowDataService>::instance().clear();
        clearScene();
    }
    static void clearScene()
    {
        enEntityManager::instance().clear();
        enBroker::instance().clear();
        // The tyre table is shared between races. Without this reset the second race could start
        // from a different state than the first and the exact comparison would mean nothing.
        gaTyreTable::resetForTests();
    }

    RaceTrace race()
    {
        clearScene();
        enLogCapture quiet;
        gaCarScene scene(kCars, gaCarScene::kRestHeight, kTyreTypes, gaCarScene::kComputer);
        // Must come before the manager is attached: attaching it starts it, and selecting the
        // drivers reads the level and sets the tyre types.
        enBroker::instance().setInt(enName("Race/DifficultyLevel"), 1);
        auto* host = new enEntity;
        host->setAI(0, std::make_unique<gaIContAIManager>());
        enAI& drivers = *host->getAI(0);

        RaceTrace run;
        for (int step = 0; step < kSteps; ++step)
        {
            // Drivers before physics, so the controls written in a step act in that same step.
            drivers.update(*host);
            scene.update();
            std::vector<geF3v> now;
            for (int c = 0; c < kCars; ++c)
            {
                const geF3v p = scene.car(c)->body().position;
                // Gathered over all steps, since a value that is not finite would make the later
                // distance checks misleading.
                run.finite = run.finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
                now.push_back(p);
            }
            run.positions.push_back(now);
        }
        for (int c = 0; c < kCars; ++c)
            run.headings.push_back(scene.car(c)->body().worldZAxis);
        for (const gaVehicleWheel& wheel : scene.car(0)->wheelSet())
            run.tyreTypes.push_back(wheel.tyreType);
        return run;
    }

    TurningFlow flow;
};

TEST_F(DrivenRaceTest, ComputerCarsFollowTheFlowRoundTheTurnTheSameEveryTime)
{
    const RaceTrace first = race();
    ASSERT_TRUE(first.finite);
    for (int c = 0; c < kCars; ++c)
    {
        SCOPED_TRACE("car " + std::to_string(c));
        // The position after the first step, not the one the car was placed at.
        const geF3v& start = first.positions.front()[static_cast<std::size_t>(c)];
        const geF3v& end = first.positions.back()[static_cast<std::size_t>(c)];
        EXPECT_GT(end.z, kTurnAtZ - 10.0f) << "it drove up to the turn";
        // Before the turn the flow has no x part, so this distance can only be covered by
        // following it round.
        EXPECT_GT(end.x - start.x, 30.0f) << "it went on along the new direction";
        EXPECT_GT(first.headings[static_cast<std::size_t>(c)].x, 0.8f) << "it faces the new direction";
    }
    for (std::int32_t type : first.tyreTypes)
        EXPECT_EQ(type, 1) << "the wheels took the difficulty level's tyres";

    const RaceTrace second = race();
    ASSERT_EQ(first.positions.size(), second.positions.size());
    // Compared exactly, without a tolerance: the same race has to repeat to the last bit. It stops
    // at the first step that differs, which is where a search for the cause should begin.
    for (std::size_t step = 0; step < first.positions.size(); ++step)
        ASSERT_EQ(first.positions[step], second.positions[step]) << "step " << step;
}
} // namespace
