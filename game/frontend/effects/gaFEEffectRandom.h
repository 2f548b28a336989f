#pragma once

#include <cstdint>

// The two random sources of the menu effects: ranges from the engine's
// generator and coin flips from a second, plain linear congruential one
// (15-bit results, as the C library's). Tests derive from it to script both.
class gaFEEffectRandom
{
public:
    virtual ~gaFEEffectRandom() = default;

    // [a, b) from the engine's generator.
    virtual float getFloatRange(float a, float b);
    // lo to hi - 1 from the engine's generator.
    virtual std::int32_t getIntRange(std::int32_t lo, std::int32_t hi);
    // The plain generator's next value, 0 to 32767.
    virtual std::int32_t nextPlain();

    float getFloat() { return getFloatRange(0.0f, 1.0f); }
    // Bit 4 of the plain generator's next value.
    bool coinFlip() { return (nextPlain() & kCoinBit) != 0; }
    // Draws leaning towards a: a range up to a first draw.
    float skewedFloat(float a, float b);
    std::int32_t skewedInt(std::int32_t a, std::int32_t b);

private:
    static constexpr std::int32_t kCoinBit = 16;

    std::uint32_t m_plain = 1; // the plain generator's state
};
