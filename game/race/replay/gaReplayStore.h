#pragma once

#include "game/race/replay/gaReplaySample.h"

#include <cstddef>
#include <memory>
#include <vector>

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

private:
    gaReplayStore() = default;

    std::unique_ptr<Sequences> m_cars;
};
