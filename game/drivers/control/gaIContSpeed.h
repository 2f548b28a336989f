#pragma once

#include "core/geometry/geF3v.h"

#include <cstddef>
#include <vector>

class gaIContDriverLookUp;

// The target-speed law of the computer drivers: from how much the smoothed
// far flow direction turns, slowed over crests and dips of the ground ahead,
// changed by the avoidance push and lowered by the yield factor; never below
// the gear's least speed. Stateless; the smoothing lives in the look-up.
class gaIContSpeed
{
public:
    // A path of fewer points than this has no crest to judge: its heights
    // are not read.
    static constexpr std::size_t kCrestPoints = 4;

    virtual ~gaIContSpeed() = default;

    // m/s; path holds the recorded look-ahead points with ground heights.
    float targetSpeed(gaIContDriverLookUp& lookUp, const geF3v& farDirection, const std::vector<geF3v>& path) const;
};
