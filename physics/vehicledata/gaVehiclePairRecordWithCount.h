#pragma once
// A pair record with one number beside it: for a hardest hit, the relative
// normal velocity of the contact (m/s, the most negative wins).

#include "physics/vehicledata/gaVehiclePairRecord.h"

class gaVehiclePairRecordWithCount : public gaVehiclePairRecord
{
public:
    float value = 0.0f;
};
