#pragma once
// Two points of contact data kept together: a point and a normal with the
// surface tags of both sides. The contact summaries and the car's output
// record are built from it; it owns nothing.

#include "core/geometry/geF3v.h"

#include <cstdint>

class gaVehiclePairRecord
{
public:
    gaVehiclePairRecord() = default;
    gaVehiclePairRecord(const gaVehiclePairRecord&) = default;
    gaVehiclePairRecord& operator=(const gaVehiclePairRecord&) = default;
    virtual ~gaVehiclePairRecord() = default;

    geF3v a;               // the contact point
    geF3v b;               // the contact normal
    std::int32_t idA = -1; // surface tags, -1 for none
    std::int32_t idB = -1;
};
