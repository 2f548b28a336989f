#pragma once

class gaIContDriverLookUp;

// The throttle and brake laws of the computer drivers: full throttle below
// the target speed, less while the car slides, and braking in proportion to
// the excess speed, less while steering; the profile's slide limits choose
// between them by the travel cosine. Stateless.
class gaIContPedals
{
public:
    virtual ~gaIContPedals() = default;

    // [0, 1]
    float throttle(const gaIContDriverLookUp& lookUp, float targetSpeed) const;
    // [0, 0.9]
    float brake(const gaIContDriverLookUp& lookUp, float targetSpeed, float steering) const;
};
