#pragma once

#include <cstdint>

// The engine's deterministic random generator: a Park-Miller sequence
// (48271 times the state, modulo 2^31 - 1) from the seed 12345, of which the
// low 24 bits feed each result. Every draw is one step, so the sequence
// depends only on the order of calls. No lock; main thread only.
class enRandom
{
public:
    static constexpr std::int32_t kSeed = 12345;

    // The shared generator, made on first use; the per-step services draw
    // from it once every fixed step.
    static enRandom& instance();

    void reset() { m_state = kSeed; }

    float getFloat();                             // [0, 1)
    float getFloatRange(float a, float b);        // a + (b - a) times a fraction
    std::int32_t getIntRange(std::int32_t lo, std::int32_t hi); // [lo, hi) for hi > lo; lo when equal

    std::int32_t getState() const { return m_state; }

private:
    // Advances once and gives the low 24 bits of the new state.
    std::int32_t step();

    std::int32_t m_state = kSeed;
};
