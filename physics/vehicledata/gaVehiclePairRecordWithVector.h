#pragma once
// A pair record with a third vector: for a strongest push, the contact force
// on the body (the longest wins).

#include "physics/vehicledata/gaVehiclePairRecord.h"

class gaVehiclePairRecordWithVector : public gaVehiclePairRecord
{
public:
    geF3v c;
};
