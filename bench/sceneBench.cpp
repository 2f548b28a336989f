// The first tick after a scene load: every entity the load made is taken in
// and placed in the draw lists. No peer; what matters is the growth from
// 5,000 to 10,000 entities, which a linear tick keeps near 2.

#include "benchSupport.h"

#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"

namespace
{
void firstTickRun(benchmark::State& state, int count)
{
    // Only this workload's entities tick: nothing an earlier one loaded.
    benchEmptyWorld();
    enEntityManager& manager = enEntityManager::instance();
    std::vector<enEntity*> entities;
    benchRandom random(5);
    for (auto _ : state)
    {
        state.PauseTiming();
        entities.clear();
        for (int i = 0; i < count; ++i)
        {
            auto* entity = new enEntity;
            // Scenery in front, effects and markers mixed in, as scene files place them.
            entity->setDrawPriority(std::int8_t(random.below(7)));
            entity->get3d().transform.setPosition({float(random.below(1000)), 0.0f, float(random.below(1000))});
            entities.push_back(entity);
        }
        manager.getSorter().setDirty();
        state.ResumeTiming();
        manager.tick();
        state.PauseTiming();
        for (enEntity* entity : entities)
            entity->kill();
        manager.tick(); // deletes them
        state.ResumeTiming();
    }
}

const bool registered = [] {
    benchAdd("scene_first_tick_5000/korlan", firstTickRun, 5000);
    benchAdd("scene_first_tick_10000/korlan", firstTickRun, 10000);
    return true;
}();
}
