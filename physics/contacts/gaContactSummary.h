#pragma once
// What one body met in one contact pass: its hardest hit (the most negative
// normal velocity) and its strongest push (the longest contact force), each
// with point, normal towards the body and surface tags. Pooled by the
// contact set and valid until its next pass.

#include "physics/vehicledata/gaVehiclePairRecordWithCount.h"
#include "physics/vehicledata/gaVehiclePairRecordWithVector.h"

class gaRigidBody;

struct gaContactSummary
{
    gaRigidBody* body = nullptr;
    gaVehiclePairRecordWithCount hardestHit;    // value: normal velocity, m/s
    gaVehiclePairRecordWithVector strongestPush; // c: force on the body, N
};
