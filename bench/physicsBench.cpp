// One game step of eight default cars under the physics manager: the
// pre-step, both sub-steps and the post-step of every car, once the cars
// have settled on their springs. On a flat floor that only the wheel rays
// meet, standing and at full throttle; and on a landscape through the
// collision world, driving circles over ground, ramp and wall and into each
// other, so the body contacts are found and solved. No peer library; the
// number to watch is the step against its 1/30 s of game time (and a 1/60 s
// frame, since a frame may have to run one).

#include "benchSupport.h"

#include "physics/vehicle/gaTyreTable.h"
#include "physics/vehicle/tests/gaCarScene.h"
#include "physics/vehicle/tests/gaLandscapeScene.h"

#include <vector>

namespace
{
constexpr int kCars = 8;
constexpr int kSettleSteps = 90; // 3 s: the drop onto the springs has died away

void emptyWorld()
{
    benchEmptyWorld();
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

// Near the ramp and the wall, close enough to meet on their circles.
std::vector<gaLandscapeScene::Start> landscapeStarts()
{
    constexpr float h = gaLandscapeScene::kRestHeight;
    return {{{-8.0f, h, 12.0f}}, {{0.0f, h, 8.0f}}, {{8.0f, h, 12.0f}}, {{20.0f, h, 38.0f}},
        {{28.0f, h, 38.0f}, 3.14159265f}, {{-20.0f, h, 28.0f}}, {{-28.0f, h, 28.0f}, 3.14159265f}, {{16.0f, h, 60.0f}}};
}

void landscapeRun(benchmark::State& state)
{
    emptyWorld();
    {
        gaLandscapeScene scene(landscapeStarts());
        for (int i = 0; i < kSettleSteps; ++i)
            scene.update();
        for (int i = 0; i < scene.carCount(); ++i)
            gaLandscapeScene::drive(*scene.car(i), 0.8f, 0.0f, i % 2 == 0 ? 0.3f : -0.3f);
        for (auto _ : state)
            scene.update();
        state.counters["cars"] = scene.carCount();
    }
    emptyWorld();
}

const bool registered = [] {
    benchAdd("physics_step_8_cars_standing/korlan", carStepRun, false)->Unit(benchmark::kMicrosecond);
    benchAdd("physics_step_8_cars_full_throttle/korlan", carStepRun, true)->Unit(benchmark::kMicrosecond);
    benchAdd("physics_step_8_cars_landscape_driving/korlan", landscapeRun)->Unit(benchmark::kMicrosecond);
    return true;
}();
} // namespace
