#include "game/race/replay/gaReplayRecorderAI.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/vehicle/gaVehicle.h"

#include <algorithm>

namespace
{
constexpr std::int32_t kGlobalLevel = 0;

std::uint8_t buttonsOf(const enController_Car& controls)
{
    std::uint8_t buttons = 0;
    if (controls.reset)
        buttons |= gaReplaySample::kReset;
    if (controls.fire)
        buttons |= gaReplaySample::kFire;
    if (controls.gearDown)
        buttons |= gaReplaySample::kGearDown;
    if (controls.gearUp)
        buttons |= gaReplaySample::kGearUp;
    if (controls.gearUpHeld)
        buttons |= gaReplaySample::kGearUpHeld;
    return buttons;
}
} // namespace

gaReplayRecorderAI::gaReplayRecorderAI()
    : enAI(enName(kClassName)),
      m_carCount(std::clamp(gaRaceData::instance().getNumCars(), 0, gaRaceStarterAI::kMaxCars))
{
}

void gaReplayRecorderAI::start(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    m_controllerClass = enName(ControllerCarBrokerAccess::kClassName);
    m_samples = gaReplayStore::instance().allocCars(static_cast<std::size_t>(m_carCount));
    if (!m_samples)
    {
        logPrintf("GaReplayRecorder:  Failed to get replay package\n");
        entity.kill();
    }
    gaBrokerKey key;
    m_cars.assign(static_cast<std::size_t>(m_carCount), Car{});
    for (std::int32_t n = 0; n < m_carCount; ++n)
    {
        Car& car = m_cars[static_cast<std::size_t>(n)];
        car.finishedKey = key.make("Race/Car", n, "/Finished");
        car.timeKey = key.make("Race/Car", n, "/Time");
        car.controllerKey = key.make("Controller/Car", n);
        car.finishPackageKey = key.make("Race/Replay/Car", n, "/FinishPackage");
        car.finishTimeKey = key.make("Race/Replay/Car", n, "/FinishTime");
        // The global level keeps them for the replay's own scene.
        broker.setInt(car.finishPackageKey, 0);
        broker.setLevel(car.finishPackageKey, kGlobalLevel);
        broker.setFloat(car.finishTimeKey, 0.0f);
        broker.setLevel(car.finishTimeKey, kGlobalLevel);
    }
}

void gaReplayRecorderAI::update(enEntity&)
{
    if (!m_samples)
        return;
    enBroker& broker = enBroker::instance();
    gaPhysicsManager* physics = nullptr;
    if (enEntity* host = enEntityManager::instance().findEntity(enName(gaPhysicsManager::kClassName)))
        physics = dynamic_cast<gaPhysicsManager*>(host->getAI(0));
    const std::size_t stored = std::min(m_cars.size(), m_samples->size());
    for (std::size_t n = 0; n < stored; ++n)
    {
        Car& car = m_cars[n];
        std::vector<gaReplaySample>& samples = (*m_samples)[n];
        if (!car.finishStored && broker.getBool(car.finishedKey))
        {
            car.finishStored = true;
            broker.setInt(car.finishPackageKey, static_cast<std::int32_t>(samples.size()));
            broker.setFloat(car.finishTimeKey, broker.getFloat(car.timeKey));
        }
        auto* access = static_cast<ControllerCarBrokerAccess*>(broker.getXmlData(car.controllerKey, m_controllerClass.getText()));
        if (!access || !access->controller)
            continue;
        if (samples.size() >= kMaxSamplesPerCar)
        {
            if (!car.full)
                logPrintf("GaReplayRecorder:  Car %d recording full\n", static_cast<int>(n));
            car.full = true;
            continue;
        }
        const enController_Car& controls = *access->controller;
        gaReplaySample sample;
        sample.accelerator = controls.accelerator;
        sample.steering = controls.steering;
        sample.brake = controls.brake;
        sample.handbrake = controls.handbrake;
        sample.buttons = buttonsOf(controls);
        sample.orientation = geF4q::identity;
        if (physics && n < physics->vehicles().size())
        {
            const gaRigidBody& body = physics->vehicles()[n]->body();
            sample.position = body.position;
            sample.orientation = body.orientation;
        }
        samples.push_back(sample);
    }
}
