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

    // What the recorder and the playback share, each tick: the race's car
    // count (limited to the grid), car n's controller record behind
    // "Controller/Car%d" through the reader's kept look-up, and its body in
    // the physics manager's vehicle list, the manager found once a tick;
    // null when there is none.
    static std::int32_t raceCarCount();
    static enController_Car* controls(enKeptXmlData& kept, enName controllerKey);
    static gaPhysicsManager* physics();
    static gaRigidBody* carBody(gaPhysicsManager* physics, std::size_t car);

private:
    gaReplayStore() = default;

    std::unique_ptr<Sequences> m_cars;
};
