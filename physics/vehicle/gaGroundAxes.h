#pragma once
// The unit directions a wheel's ground directions are turned from: along the
// ground, x × n, and across it, n × (x × n), for the body's x axis and the
// ground normal n. A car's wheels worked out one at a time ask in turn with
// the one x axis, and mostly over the same ground, so the last answer is
// kept and given again while x and n are the same to the bit. (The car's
// evaluations take the four wheels' axes together, in lanes.)

#include "core/geometry/geF3v.h"

#include <cstring>

class gaGroundAxes
{
public:
    struct Axes
    {
        geF3v along;  // x × n, unit or zero
        geF3v across; // n × (x × n), unit or zero
    };

    const Axes& of(const geF3v& x, const geF3v& n)
    {
        // By bits: -0 and +0 can give axes of their own sign.
        if (m_taken && std::memcmp(&x, &m_x, sizeof(geF3v)) == 0 && std::memcmp(&n, &m_n, sizeof(geF3v)) == 0)
            return m_axes;
        return take(x, n);
    }
    // asin(n·x), clamped to a sine, of the pair last given to of(): the
    // wheel's tilt across the ground, worked out once for each new pair.
    float lastTilt()
    {
        if (!m_tiltTaken)
        {
            m_tilt = tiltOf(m_x, m_n);
            m_tiltTaken = true;
        }
        return m_tilt;
    }

private:
    const Axes& take(const geF3v& x, const geF3v& n);
    static float tiltOf(const geF3v& x, const geF3v& n);

    geF3v m_x;
    geF3v m_n;
    Axes m_axes;
    bool m_taken = false;
    float m_tilt = 0.0f;
    bool m_tiltTaken = false;
};
