#pragma once

#include "core/geometry/geF3v.h"
#include "core/text/enName.h"
#include "game/frontend/effects/gaFEEffectPool.h"

#include <cstdint>
#include <vector>

class gaFEEffectRandom;

// A strip of 3 to 8 digits, some with a gap between them, that counts up by
// a fixed increment while it crosses the screen across or up and down; the
// digits read left to right or top to bottom whichever way it moves, and
// show only the counter's lowest digits. Vertical strips keep near the
// left or right edge. Takes its digits in construction and gives them back
// when deleted.
class gaFEEffectNumberStrip
{
public:
    // depth 4 to 10 (nearer is bigger and faster); fraction 0 to 1 places
    // the strip across its motion.
    gaFEEffectNumberStrip(gaFEEffectPool& pool, gaFEEffectRandom& random, bool horizontal, bool forward, float depth,
                          float fraction);
    ~gaFEEffectNumberStrip();

    gaFEEffectNumberStrip(const gaFEEffectNumberStrip&) = delete;
    gaFEEffectNumberStrip& operator=(const gaFEEffectNumberStrip&) = delete;

    void update();
    bool isFinished() const { return m_finished; }

    // The counter's lowest digits into the shown ones, the lowest last when
    // reversed; digits beyond the value's length keep what they showed.
    void setDigits(std::int64_t value);

    std::int32_t getDigitCount() const { return static_cast<std::int32_t>(m_digits.size()); }
    const std::vector<std::int32_t>& getDigits() const { return m_digits; }
    const gaFEEntityList& entities() const { return m_entities; }
    bool isReversed() const { return m_reversed; }
    std::int64_t getValue() const { return m_value; }
    std::int64_t getIncrement() const { return m_increment; }

private:
    gaFEEffectPool& m_pool;
    gaFEEntityList m_entities;
    std::int32_t m_updates = 0;
    std::vector<std::int32_t> m_digits; // 0 to 9, in shown order
    std::vector<bool> m_gaps;           // a gap after digit i
    std::int64_t m_value = 0;
    std::int64_t m_increment = 0;
    float m_scale = 0.0f;
    geF3v m_position; // the first digit's
    geF3v m_velocity; // 2D units per update
    geF3v m_trail;    // from one digit to the next
    geF3v m_xAxis;
    geF3v m_yAxis;
    bool m_reversed = false;
    enName m_bank;
    std::int32_t m_life = 0; // updates left
    bool m_finished = false;
};
