/*
 * Drives the race cars from a stored replay, one sample per car and update. start takes the
 * samples from gaReplayStore and reads each car's finish from the broker; update then feeds the
 * sample at m_tick to the car's controller and rigid body, and m_tick moves on for all cars
 * together. A car whose samples have run out is braked. Once the first car's recording is over and
 * the frontend settings are active, the frontend scene is loaded and playback stops.
 */
#include "game/race/replay/gaReplayPlaybackAI.h"

#include "core/broker/enBroker.h"
#include "core/geometry/geF33m.h"
#include "core/text/enLog.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/enEntity.h"
#include "framework/scene/enSceneManager.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaFrontendSettings.h"
#include "physics/simulation/gaRigidBody.h"

#include <algorithm>

namespace
{
// A car whose recording has run out is held where it is.
constexpr float kHoldBrake = 1.0f;

void playControls(enController_Car& controls, const gaReplaySample& sample)
{
    controls.accelerator = sample.accelerator;
    controls.steering = sample.steering;
    controls.brake = sample.brake;
    controls.handbrake = sample.handbrake;
    // The buttons share one field of the sample, and each is tested with its own mask.
    controls.reset = (sample.buttons & gaReplaySample::kReset) != 0;
    controls.fire = (sample.buttons & gaReplaySample::kFire) != 0;
    controls.gearDown = (sample.buttons & gaReplaySample::kGearDown) != 0;
    controls.gearUp = (sample.buttons & gaReplaySample::kGearUp) != 0;
    controls.gearUpHeld = (sample.buttons & gaReplaySample::kGearUpHeld) != 0;
}

void holdControls(enController_Car& controls)
{
    controls.accelerator = 0.0f;
    controls.steering = 0.0f;
    controls.brake = kHoldBrake;
    controls.handbrake = kHoldBrake;
    controls.gearUpHeld = false;
    controls.gearUp = false;
    controls.gearDown = false;
    controls.fire = false;
}

// The pose is set before the physics step, as recorded, and pinned for its
// end: the recorder took it after a step, and the step in between would
// otherwise move the car by its own velocity, which after a reset, a flip
// or a crash is not the recorded car's.
void playPose(gaRigidBody& body, const gaReplaySample& sample)
{
    body.pinPose(sample.position, sample.orientation);
    body.position = sample.position;
    body.orientation = sample.orientation;
    // The body holds the matrix and the three axes beside the orientation. They are worked out
    // again here, the matrix first as the axes come from it; otherwise they would still describe
    // the pose before.
    sample.orientation.toMatrix33(body.orientationMatrix);
    body.orientationMatrix.transform(body.worldZAxis, geF3v::unitZ);
    body.orientationMatrix.transform(body.worldYAxis, geF3v::unitY);
    body.orientationMatrix.transform(body.worldXAxis, geF3v::unitX);
}
} // namespace

// The car count is taken when the object is made, and start sizes m_cars by it.
gaReplayPlaybackAI::gaReplayPlaybackAI()
    : enAI(enName(kClassName)),
      m_carCount(gaReplayStore::raceCarCount())
{
}

void gaReplayPlaybackAI::start(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    m_tick = 0;
    m_samples = gaReplayStore::instance().carSamples();
    // start goes on after the kill: m_samples stays null, and update does nothing without it.
    if (!m_samples)
    {
        logPrintf("GaReplayPlayback:  Failed to get replay package\n");
        entity.kill();
    }
    gaBrokerKey key;
    m_cars.assign(static_cast<std::size_t>(m_carCount), Car{});
    for (std::int32_t n = 0; n < m_carCount; ++n)
    {
        Car& car = m_cars[static_cast<std::size_t>(n)];
        car.finishPackage = broker.getInt(key.make("Race/Replay/Car", n, "/FinishPackage"));
        car.finishTime = broker.getFloat(key.make("Race/Replay/Car", n, "/FinishTime"));
        car.timeKey = key.make("Race/Car", n, "/Time");
        car.finishedKey = key.make("Race/Car", n, "/Finished");
        car.controllerKey = key.make("Controller/Car", n);
    }
    m_done = false;
}

void gaReplayPlaybackAI::update(enEntity&)
{
    if (m_done || !m_samples)
        return;
    // The first car sets the length for all; a replay without cars has length 0 and is over at
    // once.
    const std::size_t lead = m_samples->empty() ? 0 : m_samples->front().size();
    // Without active frontend settings playback does not end here: m_tick runs on, and each car is
    // held once its own samples are used up.
    if (static_cast<std::size_t>(m_tick) >= lead && gaFrontendSettings::instance().getActive())
    {
        enSceneManager::instance().loadScene(enName(enSceneManager::kFrontendScene), true, true);
        m_done = true;
        return;
    }
    enBroker& broker = enBroker::instance();
    // A replay's car count beyond the recorded one plays the cars recorded.
    const std::size_t stored = std::min(m_cars.size(), m_samples->size());
    gaPhysicsManager* physics = gaReplayStore::physics();
    for (std::size_t n = 0; n < stored; ++n)
    {
        Car& car = m_cars[n];
        // A value of 0 publishes no finish. With 600, the time and the flag are first written at
        // tick 600 and again on the updates after it, whether or not the car has a controller.
        if (car.finishPackage != 0 && m_tick >= car.finishPackage)
        {
            broker.setFloat(car.timeKey, car.finishTime);
            broker.setBool(car.finishedKey, true);
        }
        enController_Car* controller = gaReplayStore::controls(car.controllerAccess, car.controllerKey);
        if (!controller)
            continue;
        const std::vector<gaReplaySample>& samples = (*m_samples)[n];
        if (static_cast<std::size_t>(m_tick) < samples.size())
        {
            const gaReplaySample& sample = samples[static_cast<std::size_t>(m_tick)];
            playControls(*controller, sample);
            if (gaRigidBody* body = gaReplayStore::carBody(physics, n))
                playPose(*body, sample);
        }
        else
            holdControls(*controller);
    }
    ++m_tick;
}
