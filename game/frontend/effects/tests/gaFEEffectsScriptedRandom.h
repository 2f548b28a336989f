#pragma once

#include "game/frontend/effects/gaFEEffectRandom.h"

#include <cmath>
#include <deque>

// The effects' random sources as a test scripts them: each range draw takes
// the next fraction (then the fallback), each coin flip the next coin
// (then false); ranges are formed as the engine forms them.
class gaFEEffectsScriptedRandom : public gaFEEffectRandom
{
public:
    float getFloatRange(float a, float b) override { return a + (b - a) * next(); }
    std::int32_t getIntRange(std::int32_t lo, std::int32_t hi) override
    {
        const auto r = static_cast<std::int32_t>(lo + std::floor(static_cast<double>(hi - lo) * next()));
        return r == hi ? lo : r;
    }
    std::int32_t nextPlain() override
    {
        bool coin = false;
        if (!coins.empty())
        {
            coin = coins.front();
            coins.pop_front();
        }
        return coin ? 16 : 0;
    }

    std::deque<float> fractions;
    std::deque<bool> coins;
    float fallback = 0.5f;

private:
    float next()
    {
        if (fractions.empty())
            return fallback;
        const float f = fractions.front();
        fractions.pop_front();
        return f;
    }
};
