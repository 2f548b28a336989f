#pragma once
// A pair record with one number beside it: for a hardest hit, the relative
// normal velocity of the contact (m/s, the most negative wins).

#include "physics/gaVehiclePairRecord.h"

class gaVehiclePairRecordWithCount : public gaVehiclePairRecord
{
public:
    float value = 0.0f;
};
