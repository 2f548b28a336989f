/*
 * Copies each car's controls and body pose into the replay store, at most one sample per car per
 * update. start() takes fresh sequences from the store, builds the broker keys and zeroes the
 * finish records; update() then appends to those sequences. The store owns them, so the borrowed
 * pointer is good only until the next allocCars() or clear().
 */
#include "game/race/replay/gaReplayRecorderAI.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaBrokerKey.h"
#include "physics/simulation/gaRigidBody.h"

#include <algorithm>

namespace
{
constexpr std::int32_t kReplayRecorderAIGlobalLevel = 0;

// Packs the five flags into one byte: fire and gearUp together give 2 | 8 = 10.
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

// The car count is fixed here, so the race data must hold it before the recorder is made.
gaReplayRecorderAI::gaReplayRecorderAI()
    : enAI(enName(kClassName)),
      m_carCount(gaReplayStore::raceCarCount())
{
}

void gaReplayRecorderAI::start(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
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
        broker.setLevel(car.finishPackageKey, kReplayRecorderAIGlobalLevel);
        broker.setFloat(car.finishTimeKey, 0.0f);
        broker.setLevel(car.finishTimeKey, kReplayRecorderAIGlobalLevel);
    }
}

void gaReplayRecorderAI::update(enEntity&)
{
    // Null after a failed allocation in start().
    if (!m_samples)
        return;
    enBroker& broker = enBroker::instance();
    const std::size_t stored = std::min(m_cars.size(), m_samples->size());
    gaPhysicsManager* physics = gaReplayStore::physics();
    for (std::size_t n = 0; n < stored; ++n)
    {
        Car& car = m_cars[n];
        std::vector<gaReplaySample>& samples = (*m_samples)[n];
        // Runs before this tick's sample is appended, so the count is also that sample's index:
        // with samples 0 to 19 stored, a finish seen now is stored as 20.
        if (!car.finishStored && broker.getBool(car.finishedKey))
        {
            car.finishStored = true;
            broker.setInt(car.finishPackageKey, static_cast<std::int32_t>(samples.size()));
            broker.setFloat(car.finishTimeKey, broker.getFloat(car.timeKey));
        }
        enController_Car* controller = gaReplayStore::controls(car.controllerAccess, car.controllerKey);
        // Without a controller record nothing is appended: the sequence counts recorded ticks, not
        // elapsed ones.
        if (!controller)
            continue;
        // The limit is 524272 samples; the flag keeps the message to one per car. The finish check
        // above still runs for a full car.
        if (samples.size() >= kMaxSamplesPerCar)
        {
            if (!car.full)
                logPrintf("GaReplayRecorder:  Car %d recording full\n", static_cast<int>(n));
            car.full = true;
            continue;
        }
        const enController_Car& controls = *controller;
        gaReplaySample sample;
        sample.accelerator = controls.accelerator;
        sample.steering = controls.steering;
        sample.brake = controls.brake;
        sample.handbrake = controls.handbrake;
        sample.buttons = buttonsOf(controls);
        // Stays the identity when the car has no body.
        sample.orientation = geF4q::identity;
        if (const gaRigidBody* body = gaReplayStore::carBody(physics, n))
        {
            sample.position = body->position;
            sample.orientation = body->orientation;
        }
        samples.push_back(sample);
    }
}
