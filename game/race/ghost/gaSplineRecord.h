#pragma once

#include "core/text/enName.h"
#include "game/race/ghost/gaSpline.h"

#include <cstdint>
#include <vector>

class enByteReader;
class enDataBuffer;

// One ghost: who drove which car where, the car's dimensions that place the
// ghost's wheels, the split times and the drive itself. Its payload is the
// body of a ghost file.
class gaSplineRecord
{
public:
    static constexpr float kUnfinishedTime = 99999.0f;

    enName carType;
    enName raceName;
    std::int32_t carIndex = 0;
    std::int32_t startPosition = 0;
    float raceTime = kUnfinishedTime;
    float wheelBase = 0.0f;
    float frontRideHeight = 0.0f;
    float rearRideHeight = 0.0f;
    float frontTrackWidth = 0.0f;
    float rearTrackWidth = 0.0f;
    float frontMaxDroop = 0.0f;
    gaSpline spline;
    std::vector<float> splitTimes;

    // Appends the payload; the split count is a byte, so at most 255 go out.
    void write(enDataBuffer& buffer) const;
    // Fills the record from a payload. False, the record left as it was, for
    // a payload that ends early, has no samples, unequal sample and time
    // counts or a looping drive whose period is not positive. The read
    // drive's cache starts invalid.
    bool read(enByteReader& bytes);
};
