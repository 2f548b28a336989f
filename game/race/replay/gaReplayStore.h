#pragma once

#include "game/race/replay/gaReplaySample.h"

#include "core/text/enName.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class enController_Car;
class enKeptXmlData;
class gaPhysicsManager;
class gaRigidBody;

// The last recorded race, one sequence of samples per car, kept in memory
// for the rest of the run (replays are never written to disk). Made on
// first use, never destroyed. Main thread only.
class gaReplayStore
{
public:
    using Sequences = std::vector<std::vector<gaReplaySample>>;

    static gaReplayStore& instance();

    // Forgets the recording: afterwards there is none.
    void clear();
    // Replaces the recording with count empty sequences.
    Sequences* allocCars(std::size_t count);
    // The recording, or null when there is none.
    Sequences* carSamples() { return m_cars.get(); }

    // What the recorder and the playback share: the race's car count
    // (limited to the grid), car n's controller record behind
    // "Controller/Car%d", and its body in the physics manager's vehicle list;
    // null when there is none.
    static std::int32_t raceCarCount();
    static enController_Car* controls(enName controllerKey);
    // The same through a reader's kept look-up, for one asking every tick.
    static enController_Car* controls(enKeptXmlData& kept, enName controllerKey);
    static gaRigidBody* carBody(std::size_t car);
    // The same from the physics manager found once for every car of a tick.
    static gaPhysicsManager* physics();
    static gaRigidBody* carBody(gaPhysicsManager* physics, std::size_t car);

private:
    gaReplayStore() = default;

    std::unique_ptr<Sequences> m_cars;
};
