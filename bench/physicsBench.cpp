// One game step of eight default cars on a flat floor under the physics
// manager: the pre-step, both sub-steps and the post-step of every car, once
// the cars have settled on their springs, standing and at full throttle. No
// peer library; the number to watch is the step against its 1/30 s of game
// time (and a 1/60 s frame, since a frame may have to run one).

#include "benchSupport.h"

#include "core/broker/enBroker.h"
#include "framework/entities/enEntityManager.h"
#include "physics/vehicle/gaTyreTable.h"
#include "physics/vehicle/tests/gaCarScene.h"

namespace
{
constexpr int kCars = 8;
constexpr int kSettleSteps = 90; // 3 s: the drop onto the springs has died away

void emptyWorld()
{
    enEntityManager::instance().clear();
    enBroker::instance().clear();
    gaTyreTable::resetForTests();
}

void carStepRun(benchmark::State& state, bool fullThrottle)
{
    emptyWorld();
    {
        gaCarScene scene(kCars);
        for (int i = 0; i < kSettleSteps; ++i)
            scene.update();
        for (int i = 0; i < scene.carCount(); ++i)
            scene.car(i)->controls().controller().accelerator = fullThrottle ? 1.0f : 0.0f;
        for (auto _ : state)
            scene.update();
        state.counters["cars"] = scene.carCount();
    }
    emptyWorld();
}

const bool registered = [] {
    benchAdd("physics_step_8_cars_standing/korlan", carStepRun, false)->Unit(benchmark::kMicrosecond);
    benchAdd("physics_step_8_cars_full_throttle/korlan", carStepRun, true)->Unit(benchmark::kMicrosecond);
    return true;
}();
} // namespace
