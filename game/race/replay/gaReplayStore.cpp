/*
 * Holds the recorded race in one process-wide object and gives recorder and playback the same
 * look-ups for controllers and bodies. The look-ups return null when something is absent, so
 * callers test the result each tick.
 */
#include "game/race/replay/gaReplayStore.h"

#include "core/broker/enBroker.h"
#include "core/broker/enKeptXmlData.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/vehicle/gaVehicle.h"

#include <algorithm>
#include <new>

gaReplayStore& gaReplayStore::instance()
{
    static gaReplayStore* store = new gaReplayStore;
    return *store;
}

void gaReplayStore::clear()
{
    m_cars.reset();
}

gaReplayStore::Sequences* gaReplayStore::allocCars(std::size_t count)
{
    // The old recording is freed before the new one is allocated, so the two never share memory.
    // If allocation fails, carSamples() returns null as well.
    m_cars.reset();
    try
    {
        m_cars = std::make_unique<Sequences>(count);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return m_cars.get();
}

std::int32_t gaReplayStore::raceCarCount()
{
    // The lower bound matters too: callers cast the count to an unsigned size.
    return std::clamp(gaRaceData::instance().getNumCars(), 0, gaRaceStarterAI::kMaxCars);
}

enController_Car* gaReplayStore::controls(enKeptXmlData& kept, enName controllerKey)
{
    // The cast holds only if kept was made with ControllerCarBrokerAccess::kClassName.
    auto* access = static_cast<ControllerCarBrokerAccess*>(kept.find(enBroker::instance(), controllerKey));
    return access ? access->controller : nullptr;
}

gaPhysicsManager* gaReplayStore::physics()
{
    static const enName hostName(gaPhysicsManager::kClassName); // interned once: asked for every tick
    enEntity* host = enEntityManager::instance().findEntity(hostName);
    // The manager must sit in AI slot 0 of its entity; another type there gives null.
    return host ? dynamic_cast<gaPhysicsManager*>(host->getAI(0)) : nullptr;
}

gaRigidBody* gaReplayStore::carBody(gaPhysicsManager* physics, std::size_t car)
{
    if (!physics || car >= physics->vehicles().size())
        return nullptr;
    return &physics->vehicles()[car]->body();
}
